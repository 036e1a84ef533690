#pragma once

#include "editor/PageMeasures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** Where the Patterns and Cues pages put their controls inside the window's controls area, and
    the small decisions their buttons make. Pure arithmetic: the editor places its buttons,
    labels, pattern editor and timeline from it on every layout, whichever page shows, so that a
    page switch shows everything in place at once.

    Widths grow with the interface scale up to 1.3 times, t(n) = round(n x min(uiScale, 1.3)),
    so that a large window does not blow the buttons up past their texts. Heights and the
    labels' lettering grow with the interface scale itself, as the page's rows of buttons do,
    so the title, help and status rows stand in proportion to the rest of a large window.
*/
struct PatternCuePages
{
    static constexpr float widestScale = 1.3f;
    static constexpr int patternButtonCount = 9;     // "Off", "1" .. "8"

    /** rowOffset and rowHeight are the window's scaled caption row and button height (pageMeasure). */
    static PatternCuePages compute (juce::Rectangle<int> controlsArea, float uiScale, int rowOffset, int rowHeight);

    /** n at the page scale. */
    static int pageScaled (float n, float uiScale) noexcept;

    /** The labels' font heights at scale 1: the slot's title and description, the help line
        and the Cues page's status line. */
    static constexpr float slotTitleText = 16.5f, slotDescriptionText = 13.5f, helpText = 12.5f, cueStatusText = 14.0f;

    /** The labels' font heights in this layout. */
    struct TextHeights
    {
        float slotTitle = slotTitleText, slotDescription = slotDescriptionText, help = helpText, cueStatus = cueStatusText;
    };

    TextHeights text;
    float textScale = 1.0f;     // the pattern editor's and the timeline's lettering against the default size

    // Patterns page
    std::array<juce::Rectangle<int>, patternButtonCount> patternButtons;
    juce::Rectangle<int> loadPattern, clear, tools, slotTitle, slotDescription, help, patternEditor;
    juce::Rectangle<int> patternUndo, patternRedo;      // at the right of the title row

    // Cues page
    juce::Rectangle<int> addAtPlayhead;
    std::array<juce::Rectangle<int>, 3> gridButtons;    // "1/16", "Beat", "Bar"
    juce::Rectangle<int> earlier, later, shorter, longer, deleteCue, cueStatus, timeline;
    juce::Rectangle<int> cueUndo, cueRedo, cueCopy, cuePaste;     // at the right of the status row

    //==============================================================================
    /** The slot a pattern button shows: button n plays pattern n and edits slot n - 1; "Off"
        (button 0) keeps the slot that is being edited. */
    static int slotAfterPatternButton (int button, int editingSlot) noexcept;

    /** The grid buttons' steps in beats; "Bar" is stored as -1 and follows the song's bar
        (Timeline::Feed takes the stored value as it is). */
    static constexpr std::array<double, 3> gridSteps { 0.25, 1.0, -1.0 };
    static double gridStepInBeats (double storedStep, double beatsPerBar) noexcept;

    static juce::String patternButtonText (int button);
    static juce::String patternButtonTooltip (int button);
    static juce::String gridButtonTooltip (int index);

    /** "Undo: move point (Ctrl+Z)", or that there is nothing to undo; the same for redo. */
    static juce::String undoTooltip (const juce::String& stepName);
    static juce::String redoTooltip (const juce::String& stepName);

    /** The fixed texts and tooltips of the two pages. */
    struct Texts
    {
        static constexpr const char* help = "Click a line to add a point, drag to move it, double-click to remove it. "
                                            "Alt: place freely. MIDI: C4 to G4 play patterns 1 to 8.";
        static constexpr const char* loadPattern = "Load pattern...";
        static constexpr const char* loadPatternTip = "Put one of the starting patterns into this slot";
        static constexpr const char* clear = "Clear";
        static constexpr const char* clearTip = "Make this slot flat: live, at full volume. Then draw your own.";
        static constexpr const char* tools = "Tools...";
        static constexpr const char* toolsTip = "Clear, randomise, shift or reverse one line, copy or paste the pattern "
                                                "(a right-click on an empty spot of a line has the line's tools)";
        static constexpr const char* undo = "Undo";
        static constexpr const char* redo = "Redo";
        static constexpr const char* nothingToUndo = "Nothing to undo";
        static constexpr const char* nothingToRedo = "Nothing to redo";
        static constexpr const char* copy = "Copy";
        static constexpr const char* copyCuesTip = "Copy the picked cue, or all of them when none is picked, as text (Ctrl+C)";
        static constexpr const char* paste = "Paste";
        static constexpr const char* pasteCuesTip = "Paste cues copied from Morvane (Ctrl+V): a whole song's take the place of "
                                                    "these, one cue lands at the playhead";
        static constexpr const char* copyPattern = "Copy the pattern";
        static constexpr const char* pastePattern = "Paste a pattern into this slot";
        static constexpr const char* notAPattern = "The clipboard holds no Morvane pattern: nothing changed.";
        static constexpr const char* notCues = "The clipboard holds no Morvane cues, or no room is left for them: nothing changed.";
        static constexpr const char* addAtPlayhead = "Add at playhead...";
        static constexpr const char* addAtPlayheadTip = "Pin a stop, a reverse or a pattern to where the song is now "
                                                        "(stop the song where you want it first)";
        static constexpr std::array<const char*, 3> grid { "1/16", "Beat", "Bar" };
        static constexpr const char* earlier = "<";
        static constexpr const char* earlierTip = "Move the picked cue earlier by one step (the left arrow key does the same)";
        static constexpr const char* later = ">";
        static constexpr const char* laterTip = "Move the picked cue later by one step (the right arrow key does the same)";
        static constexpr const char* shorter = "Shorter";
        static constexpr const char* shorterTip = "Make the picked cue one step shorter";
        static constexpr const char* longer = "Longer";
        static constexpr const char* longerTip = "Make the picked cue one step longer";
        static constexpr const char* deleteCue = "Delete";
        static constexpr const char* deleteCueTip = "Remove the picked cue (the Delete key does the same)";
    };
};
