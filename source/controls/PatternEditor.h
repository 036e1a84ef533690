#pragma once

#include "model/ClipboardText.h"
#include "model/EditHistory.h"
#include "model/PatternModel.h"
#include "model/PatternTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** Where the pattern editor draws: the beat ruler, the time pane above and the volume pane below.
    Pure arithmetic on the component's size. */
struct PatternPanes
{
    static constexpr float labelColumn = 64.0f;    // the axis labels left of the panes
    static constexpr float bottomSpace = 10.0f;
    static constexpr float rulerHeight = 20.0f;
    static constexpr float paneGap = 22.0f;        // room for the "VOLUME" caption
    static constexpr float leastPaneGap = 14.0f;   //     and the least it is squeezed to
    static constexpr float paneGapShare = 0.12f;   //     of the height under the ruler
    static constexpr float volumeShare = 0.3f;     // the volume pane's share of that height,
    static constexpr float leastVolume = 16.0f;    //     between these two
    static constexpr float mostVolume = 120.0f;
    static constexpr float leastTimeShare = 0.5f;  // the time pane keeps at least this share

    /** textScale grows the ruler, the label column, the caption gap and their lettering, as
        the window's frame grows. */
    static PatternPanes layout (float width, float height, float textScale = 1.0f) noexcept;

    /** The pane of a line (PatternModel::volumeLine, any other number the time line). */
    juce::Rectangle<float> pane (int line) const noexcept;

    juce::Rectangle<float> ruler, time, volume;
    float textScale = 1.0f;
};

/** A point of one of the two lines; (-1, -1) is none. */
struct PatternPointRef
{
    int line = -1;
    int index = -1;

    bool isValid() const noexcept { return line >= 0 && index >= 0; }
    bool operator== (const PatternPointRef&) const noexcept = default;
};

/** The drawing surface of the Patterns page: one pattern slot as its time line (how far the
    sound lags, growing downward) over its volume line. Points are added with a click, dragged,
    and removed with a double-click or a right-click; every edit goes straight into the model.

    The mouse handlers only forward to press, dragTo, release, doubleClickAt and hoverAt, so
    tests drive every edit with positions and no real mouse. With a history given, every edit
    is one undo step: a point added or moved with its whole drag, a point removed, a pattern
    loaded, a line tool, a paste. The line tools, the clipboard and their menu are in
    PatternEditorTools.cpp.
*/
class PatternEditor final : public juce::Component
{
public:
    static constexpr float hitRadius = 9.0f;        // how near a point the mouse must be to pick it
    static constexpr float paneTolerance = 4.0f;    // a click this far outside a pane still adds
    static constexpr float xSnap = 16.0f;           // sixteenths of the bar
    static constexpr float timeSnap = 64.0f;        // 1/64 of a bar of lag
    static constexpr float volumeSnap = 20.0f;      // steps of 0.05 in gain

    explicit PatternEditor (PatternModel& model);

    /** Called after every edit that was written to the model. */
    std::function<void()> onChange;

    /** A right-click on an empty spot of a line (PatternModel::timeLine or volumeLine). */
    std::function<void (int)> onLineMenu;

    /** Where the edits are kept as undo steps; none keeps nothing. */
    void setHistory (EditHistory* newHistory) noexcept { history = newHistory; }

    //==============================================================================
    /** Shows a slot (clamped to 0..7) and reads its lines. */
    void setSlot (int newSlot);
    int getSlot() const noexcept { return slot; }

    /** Reads the slot's two lines out of the model again, dropping drag and hover. */
    void reload();

    /** The playing pattern's progress through its bar (below 0 none) and whether it is this slot;
        repaints only when either changed. */
    void setPlayhead (float progress, bool activeSlot);

    /** How much larger than at the default size the ruler, the axis labels and the captions
        are lettered (the window's frame scale). */
    void setTextScale (float scale);

    const PatternLine& getLine (int line) const noexcept;
    const PatternPanes& getPanes() const noexcept { return panes; }
    PatternPointRef getDragged() const noexcept { return dragged; }
    PatternPointRef getHovered() const noexcept { return hovered; }

    //==============================================================================
    /** A press at a position: right button removes the point under it; otherwise it picks the
        point under it, or adds one to the pane under it (snapped unless free) and picks that. */
    void press (juce::Point<float> position, bool rightButton, bool free);

    /** Moves the picked point toward a position, between its neighbours; end points keep x. */
    void dragTo (juce::Point<float> position, bool free);

    void release();
    void doubleClickAt (juce::Point<float> position);
    void hoverAt (juce::Point<float> position);

    /** What moving a point can change: its pane between its neighbours, with room for the dots. */
    juce::Rectangle<int> dragArea (PatternPointRef point) const;

    //==============================================================================
    /** The point the keyboard picked (none until a key picks one; a click picks too). */
    PatternPointRef getKeyPoint() const noexcept { return keyPoint; }

    /** The keys: the arrows pick a point (left and right along its line, up and down to the other
        line), Home and End the line's ends, Shift with an arrow moves the picked point one snap
        step, Insert adds a point after it, Delete removes it. False for any other key. */
    bool handleKey (const juce::KeyPress& key);

    /** "Time point 3 of 6: at 1 beat, lag 0.25 beats", "Volume point 2 of 3: at 2 beats,
        volume 80 %"; "No point picked" with none. */
    static juce::String pointText (const PatternLine& line, int lineNumber, int index);

    /** The picked point's text, as a screen reader reads it. */
    juce::String keyPointText() const;

    /** Removes an inner point; the first and last points of a line stay. */
    void removePoint (PatternPointRef point);

    //==============================================================================
    /** The nearest point less than hitRadius away; time points first, a later one wins only when
        strictly nearer. */
    static PatternPointRef pointAt (const PatternPanes& panes, const PatternLine& time, const PatternLine& volume,
                                    juce::Point<float> position) noexcept;

    /** A position as a value of a line, clamped to 0..1, snapped unless free. */
    static PatternLine::Point valueAt (const PatternPanes& panes, int line, juce::Point<float> position, bool snap) noexcept;

    /** Where a point of a line sits on the screen. */
    static juce::Point<float> screenPosition (const PatternPanes& panes, int line, PatternLine::Point point) noexcept;

    /** The line whose pane, grown by paneTolerance, holds the position (time first), or -1. */
    static int lineAt (const PatternPanes& panes, juce::Point<float> position) noexcept;

    /** Where a dragged point goes: x between its neighbours, 0 for the first, 1 for the last. */
    static PatternLine::Point dragLimited (const PatternLine& line, int index, PatternLine::Point value) noexcept;

    //==============================================================================
    /** "Pattern 3:  Stutter 1/8", with "  (edited)" when the slot was changed. */
    static juce::String titleText (const PatternModel& model, int slot);
    static juce::String descriptionText (const PatternModel& model, int slot);

    /** The "Load pattern..." menu for a slot: items 1..8 the starting patterns, 100 flat. */
    static juce::PopupMenu loadPatternMenu (int slot);
    static constexpr int flatMenuItem = 100;

    /** Loads a menu result into the shown slot, reloads and reports the change; 0 does nothing. */
    void applyLoadPatternChoice (int menuResult);

    /** The menu's result handler: holds only a safe reference, so a closed editor is ignored. */
    static std::function<void (int)> loadPatternHandler (juce::Component::SafePointer<PatternEditor> editor);

    /** Shows the "Load pattern..." menu asynchronously at the mouse. */
    void showLoadPatternMenu();

    //==============================================================================
    enum class LineTool
    {
        clear,
        randomise,
        shiftEarlier,
        shiftLater,
        reverse
    };

    static constexpr std::array<LineTool, 5> lineTools { LineTool::clear, LineTool::randomise, LineTool::shiftEarlier,
                                                         LineTool::shiftLater, LineTool::reverse };

    /** The editor's snap grid for a line: sixteenths across, timeSnap or volumeSnap up. */
    static patternTools::Grid snapGrid (int line) noexcept;

    /** Applies a tool to a line of the shown slot as one undo step; false when it changed nothing. */
    bool applyLineTool (int line, LineTool tool);

    /** "clear time line": what the undo button then says it would undo. */
    static juce::String lineToolStepName (int line, LineTool tool);

    /** The tools menu for one line under its name, or for both (line -1) as two submenus;
        items are lineToolsMenuItem (line, tool). */
    static juce::PopupMenu lineToolsMenu (int line);
    static int lineToolsMenuItem (int line, LineTool tool) noexcept;

    /** Applies a tools menu result to the shown slot; 0 does nothing. */
    void applyLineToolsChoice (int menuResult);
    static std::function<void (int)> lineToolsHandler (juce::Component::SafePointer<PatternEditor> editor);

    /** Shows the tools menu asynchronously at the mouse, attached to the target when given. */
    void showLineToolsMenu (int line, juce::Component* target);

    /** The shown slot's pattern, both lines, as clipboard text. */
    juce::String copyText() const;

    /** Puts a pattern from clipboard text into the shown slot as one undo step; text that is
        not a whole pattern of ours changes nothing. */
    bool pasteText (const juce::String& text);

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void pickByKey (PatternPointRef point);
    void nudgeKeyPoint (float dx, float dy);
    void insertAfterKeyPoint();
    PatternLine& lineRef (int line) noexcept;
    void repaintDot (PatternPointRef point);
    void repaintPlayhead();
    void commit();
    void edited();

    /** Runs an edit as one undo step under a name, or just runs it with no history. */
    template <typename Edit>
    void asStep (const juce::String& name, Edit&& edit)
    {
        if (history != nullptr)
            history->perform (name, edit);
        else
            edit();
    }

    void paintRuler (juce::Graphics& g) const;
    void paintPane (juce::Graphics& g, int line);
    void paintPoints (juce::Graphics& g, int line) const;
    void paintPlayhead (juce::Graphics& g) const;

    PatternModel& model;
    EditHistory* history = nullptr;
    juce::Random random;        // seeded anew for every editor: randomise gives a new line each time
    int slot = 0;
    PatternLine timeLine, volumeLine;
    PatternPanes panes;
    float textScale = 1.0f;
    PatternPointRef dragged, hovered, keyPoint;
    float playhead = -1.0f;
    bool playheadActive = false;

    juce::Path linePath, fillPath;     // reused by every paint

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternEditor)
};
