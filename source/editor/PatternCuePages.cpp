#include "editor/PatternCuePages.h"

#include <cmath>

namespace
{
    using Rect = juce::Rectangle<int>;

    constexpr int buttonGap = 8;           // between "Load pattern..." and "Clear", and below row 1
    constexpr int groupGap = 16;           // between a row's groups of buttons
    // The rows under the buttons, at scale 1: the slot's title, the help line and the cue status.
    constexpr float titleHeight = 24;
    constexpr float titleWidest = 280;
    constexpr float helpHeight = 18;
    constexpr float statusHeight = 22;
    constexpr float statusGap = 6;         // between the status row and the timeline
    constexpr int editorBottomGap = 2;
    constexpr float historyButtonWidth = 54;    // "Undo", "Redo", "Copy" and "Paste" on the second rows
    constexpr int historyButtonGap = 4;

    // The buttons' widths at scale 1 (a pattern button's and a grid button's with their slot).
    constexpr float clearWidth = 70, toolsWidth = 70, loadWidth = 130, patternSlot = 50;
    constexpr float addWidth = 150, gridWidth = 162, gridSlot = 54;
    constexpr float stepWidth = 36, shorterWidth = 74, longerWidth = 70, deleteWidth = 70;

    // Between the cue buttons: "<" and ">" sit together, the rest a little apart.
    constexpr int stepGap = 6, cueButtonGap = 6, stepsToLengthsGap = 10;

    // The Cues page's row at scale 1: "Add at playhead...", the gap, the grid, then "<", ">",
    // "Shorter", "Longer" and "Delete" with their gaps.
    constexpr int cueRowAtOne = (int) (addWidth + groupGap + gridWidth + stepWidth + stepGap + stepWidth + stepsToLengthsGap
                                       + shorterWidth + cueButtonGap + longerWidth + cueButtonGap + deleteWidth);

    /** n at the interface scale, rounded as the window's own rows are (ties to even). */
    int rowScaled (float n, float uiScale) noexcept
    {
        return (int) std::nearbyint (n * uiScale);
    }

    /** A button in its slot: one pixel of air on either side. */
    Rect inSlot (int x, int y, int slotWidth, int height)
    {
        return { x + 1, y, juce::jmax (0, slotWidth - 2), height };
    }

    /** Takes a button of at most `wanted` pixels off the right end of a row, then a gap. */
    Rect takeRight (int& right, int left, int y, int height, int wanted, int gapAfter)
    {
        const auto width = juce::jmin (juce::jmax (0, right - left), wanted);
        right -= width;
        const Rect button { right, y, width, height };
        right = juce::jmax (left, right - gapAfter);
        return button;
    }
}

int PatternCuePages::pageScaled (float n, float uiScale) noexcept
{
    return (int) std::lround (n * juce::jmin (uiScale, widestScale));
}

PatternCuePages PatternCuePages::compute (Rect area, float uiScale, int rowOffset, int rowHeight)
{
    PatternCuePages p;
    const auto t = [uiScale] (float n) { return pageScaled (n, uiScale); };
    const auto r = [uiScale] (float n) { return rowScaled (n, uiScale); };
    const auto x = area.getX(), w = area.getWidth();
    const auto rowY = area.getY() + rowOffset;
    const auto rh = juce::jmin (juce::jmax (area.getHeight() - rowOffset, 0), rowHeight);
    const auto belowRow = rowY + rh + r (buttonGap);
    const auto titleH = r (titleHeight);

    p.textScale = uiScale;
    p.text = { slotTitleText * uiScale, slotDescriptionText * uiScale, helpText * uiScale, cueStatusText * uiScale };

    // Patterns page: the pattern buttons from the left, "Load pattern...", "Clear" and
    // "Tools..." on the right.
    auto rowRight = x + w;
    p.tools = takeRight (rowRight, x, rowY, rh, t (toolsWidth), buttonGap);
    p.clear = takeRight (rowRight, x, rowY, rh, t (clearWidth), buttonGap);
    p.loadPattern = takeRight (rowRight, x, rowY, rh, t (loadWidth), 0);

    const auto buttonsWidth = juce::jmax (0, p.loadPattern.getX() - groupGap - x);
    const auto slotWidth = juce::jmin (buttonsWidth / patternButtonCount, t (patternSlot));

    for (int i = 0; i < patternButtonCount; ++i)
        p.patternButtons[(size_t) i] = inSlot (x + i * slotWidth, rowY, slotWidth, rh);

    const auto titleBottom = juce::jmin (belowRow + titleH, area.getBottom());
    auto titleRight = x + w;
    p.patternRedo = takeRight (titleRight, x, belowRow, titleH, t (historyButtonWidth), historyButtonGap);
    p.patternUndo = takeRight (titleRight, x, belowRow, titleH, t (historyButtonWidth), buttonGap);
    p.slotTitle = { x, belowRow, juce::jmin (w / 2, r (titleWidest)), titleH };
    p.slotDescription = { p.slotTitle.getRight() + buttonGap, belowRow,
                          juce::jmax (0, titleRight - p.slotTitle.getRight() - buttonGap), titleH };

    const auto helpH = juce::jmin (juce::jmax (0, area.getBottom() - titleBottom), r (helpHeight));
    p.help = { x, area.getBottom() - helpH, w, helpH };
    p.patternEditor = { x, titleBottom, w, juce::jmax (0, p.help.getY() - editorBottomGap - titleBottom) };

    // Cues page: "Add at playhead..." and the grid on the left, the cue buttons on the right.
    // The row grows with the page only as far as all of it fits: large controls in a narrow
    // window would otherwise leave "<" and ">" no room at all.
    const auto cueScale = juce::jmin (juce::jmin (uiScale, widestScale), juce::jmax (1.0f, (float) w / (float) cueRowAtOne));
    const auto tc = [cueScale] (float n) { return pageScaled (n, cueScale); };
    const auto addW = juce::jmin (w, tc (addWidth));
    p.addAtPlayhead = { x, rowY, addW, rh };

    const auto groupX = x + addW + groupGap;
    const auto groupWidth = juce::jmin (juce::jmax (0, w - addW - groupGap), tc (gridWidth));
    const auto slot = juce::jmin (groupWidth, tc (gridSlot));
    p.gridButtons[0] = inSlot (groupX, rowY, slot, rh);
    p.gridButtons[1] = inSlot (groupX + slot, rowY, slot, rh);
    p.gridButtons[2] = inSlot (groupX + 2 * slot, rowY, juce::jmax (0, groupWidth - 2 * slot), rh);

    // From the right end: each button, then the gap to its left neighbour.
    const auto leftLimit = juce::jmin (x + w, groupX + groupWidth);
    auto right = x + w;
    p.deleteCue = takeRight (right, leftLimit, rowY, rh, tc (deleteWidth), cueButtonGap);
    p.longer = takeRight (right, leftLimit, rowY, rh, tc (longerWidth), cueButtonGap);
    p.shorter = takeRight (right, leftLimit, rowY, rh, tc (shorterWidth), stepsToLengthsGap);
    p.later = takeRight (right, leftLimit, rowY, rh, tc (stepWidth), stepGap);
    p.earlier = takeRight (right, leftLimit, rowY, rh, tc (stepWidth), 0);

    const auto statusH = juce::jmin (juce::jmax (0, area.getBottom() - belowRow), r (statusHeight));
    auto statusRight = x + w;
    p.cuePaste = takeRight (statusRight, x, belowRow, statusH, t (historyButtonWidth), historyButtonGap);
    p.cueCopy = takeRight (statusRight, x, belowRow, statusH, t (historyButtonWidth), buttonGap);
    p.cueRedo = takeRight (statusRight, x, belowRow, statusH, t (historyButtonWidth), historyButtonGap);
    p.cueUndo = takeRight (statusRight, x, belowRow, statusH, t (historyButtonWidth), buttonGap);
    p.cueStatus = { x, belowRow, juce::jmax (0, statusRight - x), statusH };
    const auto timelineY = p.cueStatus.getBottom() + r (statusGap);
    p.timeline = { x, timelineY, w, juce::jmax (0, area.getBottom() - timelineY) };
    return p;
}

//==============================================================================
int PatternCuePages::slotAfterPatternButton (int button, int editingSlot) noexcept
{
    return button > 0 ? juce::jmin (button, patternButtonCount - 1) - 1 : editingSlot;
}

double PatternCuePages::gridStepInBeats (double storedStep, double beatsPerBar) noexcept
{
    return storedStep < 0.0 ? beatsPerBar : storedStep;
}

juce::String PatternCuePages::patternButtonText (int button)
{
    return button == 0 ? juce::String ("Off") : juce::String (button);
}

juce::String PatternCuePages::patternButtonTooltip (int button)
{
    if (button == 0)
        return "No pattern: the sound plays straight through";

    return "Play pattern " + juce::String (button) + " while the DAW plays (or hold its MIDI note)";
}

juce::String PatternCuePages::gridButtonTooltip (int index)
{
    static constexpr std::array<const char*, 3> starts { "Place and move cues in 1/16 notes", "Place and move cues in beats",
                                                         "Place and move cues in whole bars" };
    return juce::String (starts[(size_t) juce::jlimit (0, 2, index)]) + ". Holding Alt while dragging always moves in 1/16 notes.";
}

juce::String PatternCuePages::undoTooltip (const juce::String& stepName)
{
    return stepName.isEmpty() ? juce::String (Texts::nothingToUndo) : "Undo: " + stepName + " (Ctrl+Z)";
}

juce::String PatternCuePages::redoTooltip (const juce::String& stepName)
{
    return stepName.isEmpty() ? juce::String (Texts::nothingToRedo) : "Redo: " + stepName + " (Ctrl+Shift+Z)";
}
