#pragma once

#include "controls/TimelineGeometry.h"
#include "model/ClipboardText.h"
#include "model/EditHistory.h"
#include "model/PatternModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The Cues page's timeline: the song in beats under a bar ruler, every cue a block in one lane.
    A block is picked with a click, moved by dragging, resized by dragging its right end, removed
    with Delete and nudged with the arrow keys; a click on empty space asks to pin a new cue
    there. The wheel scrolls, Ctrl and the wheel zoom around the beat under the mouse. Every
    change is written to the model at once and read back in its sorted form.

    The mouse handlers only forward to press, dragTo, releaseAt and wheel, so tests drive the
    timeline with positions and no real mouse. Its parts sit in files by concern: the cue edits,
    the view and the song following (Timeline.cpp), the gestures and keys (TimelineGestures),
    the texts (TimelineTexts), the menus (TimelineMenus) and the painting (TimelinePaint); the
    pixel mapping is TimelineGeometry.
*/
class Timeline final : public juce::Component
{
public:
    static constexpr double fineStep = 0.25;        // the Alt grid and the shortest cue
    static constexpr double minimumViewLength = 4.0;
    static constexpr double maximumViewLength = 1024.0;
    static constexpr double followEdge = 0.97;      // how far across the view the song may run
    static constexpr float grabMargin = 3.0f;       // a block is picked this far left and right of it
    static constexpr float resizeEndWidth = 8.0f;
    static constexpr int menuPatternBase = 10;      // menu items 11..18 are patterns 1..8

    explicit Timeline (PatternModel& model);

    std::function<void()> onChange;             // the selection or a cue changed
    std::function<void (double)> onAddAt;       // empty space clicked at this song position
    std::function<void (int)> onCueMenu;        // a cue right-clicked

    /** Where the edits are kept as undo steps (a drag is one); none keeps nothing. */
    void setHistory (EditHistory* newHistory) noexcept { history = newHistory; }

    //==============================================================================
    /** Pins a new cue (a bar long, a beat for a reverse) and picks it; nothing with 64 cues. */
    void addCue (CueKind kind, int pattern, double start);
    void deleteSelected();
    void setSelectedKind (CueKind kind, int pattern);

    /** Moves the picked cue's start by a number of beats (never below 0). */
    void moveSelectedBy (double beats);

    /** Changes the picked cue's length by a number of beats (never below fineStep). */
    void resizeSelectedBy (double beats);

    /** Reads the cue list out of the model again. */
    void reloadCues();

    /** The picked cue as clipboard text, or all of them when none is picked. */
    juce::String copyText() const;

    /** Pastes clipboard text as one undo step: all of a song's cues take the list's place; one
        cue is pinned at playheadPinPosition and picked. Text that is not cues of ours, or one
        cue with no room left, changes nothing. */
    bool pasteText (const juce::String& text);

    const juce::Array<Cue>& getCues() const noexcept { return cues; }
    int getSelected() const noexcept { return selected; }
    const Cue* selectedCue() const noexcept;
    void select (int index);

    //==============================================================================
    /** The grid step in beats; anything but a positive number means one beat. */
    void setStep (double beats) noexcept;
    double getStep() const noexcept { return step; }

    /** The stop's slow-down and spin-up lengths drawn in stop blocks (spin 0: none). */
    void setStopLengths (double slowDownBeats, double spinUpBeats);
    /** The song's bar in beats, at least 1; anything but a finite number means 4. */
    void setBeatsPerBar (double beats);

    /** How much larger than at the default size the ruler and the labels are lettered (the
        window's frame scale). */
    void setTextScale (float scale);
    double getBeatsPerBar() const noexcept { return beatsPerBar; }

    /** The song position (below 0 or not a number: none) and whether the host plays: the view jumps to keep the
        playing song in sight unless a cue is being dragged; repaints when anything changed. */
    void followSong (double songPosition, bool playing);

    double getPlayhead() const noexcept { return playhead; }

    /** Where "Add at playhead..." pins: the song position, or the view's start when the host
        gives none, moved back to the grid line at or left of it. */
    double playheadPinPosition() const noexcept { return gridLineAtOrLeft (playhead >= 0.0 ? playhead : viewStart, step); }
    bool isDragging() const noexcept { return dragMode != DragMode::none; }

    /** Everything the window's timer hands the timeline on every tick. */
    struct Feed
    {
        double gridStep = 1.0;          // beats; below 0 means one bar of the song
        double slowDownBeats = 1.0;     // the stop's slow-down
        double spinUpBeats = 0.0;       // the stop's spin-up, 0 when it cuts straight back in
        double beatsPerBar = 4.0;       // as the host reports it
        double songPosition = -1.0;     // beats, below 0 when the host gives none
        bool hostPlaying = false;
    };

    /** Takes a tick's feed: the bar, the grid (a bar grid in this tick's bar), the stop
        lengths, then the song position with the view following it. Repaints only what changed. */
    void feed (const Feed& f);

    void setView (double start, double length);
    double getViewStart() const noexcept { return viewStart; }
    double getViewLength() const noexcept { return viewLength; }
    TimelineGeometry geometry() const noexcept;

    /** Where a cue's block, its spin-up tail and its selection frame are drawn: what a drag step
        repaints, before and after. */
    juce::Rectangle<int> drawnArea (const Cue& cue) const;

    /** Where the song position line and its ruler marker are drawn. */
    juce::Rectangle<int> playheadArea (double position) const;

    //==============================================================================
    void press (juce::Point<float> position, bool rightButton);
    void dragTo (juce::Point<float> position, bool fine);
    void releaseAt (juce::Point<float> position, bool fine, bool wasDragged);
    void wheel (juce::Point<float> position, float deltaX, float deltaY, bool zoom);

    /** Delete, Backspace and the arrow keys; returns whether the key was used. */
    bool handleKey (const juce::KeyPress& key);

    //==============================================================================
    static TimelineHit cueAt (const TimelineGeometry& geometry, const juce::Array<Cue>& cues, juce::Point<float> position) noexcept;

    /** The nearest multiple of the step. */
    static double snap (double beats, double step) noexcept;

    /** The grid line at or left of a position (never below 0). */
    static double gridLineAtOrLeft (double beats, double step) noexcept;

    /** Where the view starts so that a position's bar is the second bar shown. */
    static double viewStartShowing (double beats, double beatsPerBar) noexcept;

    //==============================================================================
    /** "bar 2, beat 2, 1/16 no. 3". */
    static juce::String cuePositionText (double beats, double beatsPerBar);

    /** "1 bar", "3 beats", "1.50 beats". */
    static juce::String cueLengthText (double beats, double beatsPerBar);

    /** The name of the pattern a pattern cue plays: the slot's starting pattern, or "Flat". */
    static juce::String patternNameOf (const PatternModel& model, int pattern);

    /** The Cues page's status line for the picked cue, or the hint with none picked. */
    juce::String infoText() const;

    /** The picked cue as a screen reader reads it: "Stop cue 2 of 3 at bar 3, beat 1, 2 beats";
        "No cue picked" with none. */
    juce::String spokenText() const;

    /** A block's label for its width in pixels. */
    juce::String blockLabel (const Cue& cue, float width) const;

    //==============================================================================
    /** The cue menu: 1 remove, 2 stop, 3 reverse, 11..18 pattern n. */
    juce::PopupMenu cueMenu() const;

    /** The pin menu for a song position: 1 a stop, 2 a reverse, 11..18 pattern n. */
    juce::PopupMenu pinMenu (double position) const;

    void applyCueMenuChoice (int menuResult);
    void applyPinMenuChoice (int menuResult, double position);

    /** The menus' result handlers hold only a safe reference: a closed timeline is ignored. */
    static std::function<void (int)> cueMenuHandler (juce::Component::SafePointer<Timeline> timeline);
    static std::function<void (int)> pinMenuHandler (juce::Component::SafePointer<Timeline> timeline, double position);

    void showCueMenu();

    /** Shows the pin menu at the mouse, attached to the target when one is given. */
    void showPinMenu (double position, juce::Component* target);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    enum class DragMode
    {
        none,
        move,
        resize
    };

    /** Writes the cues to the model as one undo step under a name, keeping the pick. */
    void commit (const char* stepName);
    void changed();

    double gridStep (bool fine) const noexcept { return fine ? fineStep : step; }

    void paintGrid (juce::Graphics& g, const TimelineGeometry& geo) const;
    void paintBlock (juce::Graphics& g, const TimelineGeometry& geo, const Cue& cue, bool picked);
    void paintRuler (juce::Graphics& g, const TimelineGeometry& geo) const;
    void paintHint (juce::Graphics& g, const TimelineGeometry& geo) const;

    PatternModel& model;
    EditHistory* history = nullptr;
    juce::Array<Cue> cues;
    int selected = -1;

    double step = 1.0;
    double slowBeats = 1.0;
    double spinBeats = 0.0;
    double beatsPerBar = 4.0;
    double viewStart = 0.0;
    double viewLength = 64.0;
    double playhead = -1.0;
    bool hostPlaying = false;
    float textScale = 1.0f;

    DragMode dragMode = DragMode::none;
    double grabOffset = 0.0;
    bool moved = false;
    bool addPending = false;

    juce::Path hatch;      // reused by every paint

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Timeline)
};
