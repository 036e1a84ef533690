#include "editor/PatternCuePages.h"

#include <cmath>

namespace
{
    using Rect = juce::Rectangle<int>;

    constexpr int buttonGap = 8;           // between "Load pattern..." and "Clear", and below row 1
    constexpr int groupGap = 16;           // between a row's groups of buttons
    constexpr int titleHeight = 24;
    constexpr int titleWidest = 280;
    constexpr int helpHeight = 18;
    constexpr int statusHeight = 22;
    constexpr int statusGap = 6;
    constexpr int editorBottomGap = 2;
    constexpr int historyButtonWidth = 54;      // "Undo", "Redo", "Copy" and "Paste" on the second rows
    constexpr int historyButtonGap = 4;

    // The Cues page's row at scale 1: "Add at playhead...", the gap, the grid, then "<", ">",
    // "Shorter", "Longer" and "Delete" with their gaps.
    constexpr int cueRowAtOne = 150 + 16 + 162 + 36 + 6 + 36 + 10 + 74 + 6 + 70 + 6 + 70;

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
    const auto x = area.getX(), w = area.getWidth();
    const auto rowY = area.getY() + rowOffset;
    const auto rh = juce::jmin (juce::jmax (area.getHeight() - rowOffset, 0), rowHeight);
    const auto belowRow = rowY + rh + buttonGap;

    // Patterns page: the pattern buttons from the left, "Load pattern...", "Clear" and
    // "Tools..." on the right.
    auto rowRight = x + w;
    p.tools = takeRight (rowRight, x, rowY, rh, t (70), buttonGap);
    p.clear = takeRight (rowRight, x, rowY, rh, t (70), buttonGap);
    p.loadPattern = takeRight (rowRight, x, rowY, rh, t (130), 0);

    const auto buttonsWidth = juce::jmax (0, p.loadPattern.getX() - groupGap - x);
    const auto slotWidth = juce::jmin (buttonsWidth / patternButtonCount, t (50));

    for (int i = 0; i < patternButtonCount; ++i)
        p.patternButtons[(size_t) i] = inSlot (x + i * slotWidth, rowY, slotWidth, rh);

    const auto titleBottom = juce::jmin (belowRow + titleHeight, area.getBottom());
    auto titleRight = x + w;
    p.patternRedo = takeRight (titleRight, x, belowRow, titleHeight, t (historyButtonWidth), historyButtonGap);
    p.patternUndo = takeRight (titleRight, x, belowRow, titleHeight, t (historyButtonWidth), buttonGap);
    p.slotTitle = { x, belowRow, juce::jmin (w / 2, titleWidest), titleHeight };
    p.slotDescription = { p.slotTitle.getRight() + buttonGap, belowRow,
                          juce::jmax (0, titleRight - p.slotTitle.getRight() - buttonGap), titleHeight };

    const auto helpH = juce::jmin (juce::jmax (0, area.getBottom() - titleBottom), helpHeight);
    p.help = { x, area.getBottom() - helpH, w, helpH };
    p.patternEditor = { x, titleBottom, w, juce::jmax (0, p.help.getY() - editorBottomGap - titleBottom) };

    // Cues page: "Add at playhead..." and the grid on the left, the cue buttons on the right.
    // The row grows with the page only as far as all of it fits: large controls in a narrow
    // window would otherwise leave "<" and ">" no room at all.
    const auto cueScale = juce::jmin (juce::jmin (uiScale, widestScale), juce::jmax (1.0f, (float) w / (float) cueRowAtOne));
    const auto tc = [cueScale] (float n) { return pageScaled (n, cueScale); };
    const auto addWidth = juce::jmin (w, tc (150));
    p.addAtPlayhead = { x, rowY, addWidth, rh };

    const auto groupX = x + addWidth + groupGap;
    const auto groupWidth = juce::jmin (juce::jmax (0, w - addWidth - groupGap), tc (162));
    const auto gridSlot = juce::jmin (groupWidth, tc (54));
    p.gridButtons[0] = inSlot (groupX, rowY, gridSlot, rh);
    p.gridButtons[1] = inSlot (groupX + gridSlot, rowY, gridSlot, rh);
    p.gridButtons[2] = inSlot (groupX + 2 * gridSlot, rowY, juce::jmax (0, groupWidth - 2 * gridSlot), rh);

    const auto leftLimit = juce::jmin (x + w, groupX + groupWidth);
    auto right = x + w;
    p.deleteCue = takeRight (right, leftLimit, rowY, rh, tc (70), 6);
    p.longer = takeRight (right, leftLimit, rowY, rh, tc (70), 6);
    p.shorter = takeRight (right, leftLimit, rowY, rh, tc (74), 10);
    p.later = takeRight (right, leftLimit, rowY, rh, tc (36), 6);
    p.earlier = takeRight (right, leftLimit, rowY, rh, tc (36), 0);

    const auto statusH = juce::jmin (juce::jmax (0, area.getBottom() - belowRow), statusHeight);
    auto statusRight = x + w;
    p.cuePaste = takeRight (statusRight, x, belowRow, statusH, t (historyButtonWidth), historyButtonGap);
    p.cueCopy = takeRight (statusRight, x, belowRow, statusH, t (historyButtonWidth), buttonGap);
    p.cueRedo = takeRight (statusRight, x, belowRow, statusH, t (historyButtonWidth), historyButtonGap);
    p.cueUndo = takeRight (statusRight, x, belowRow, statusH, t (historyButtonWidth), buttonGap);
    p.cueStatus = { x, belowRow, juce::jmax (0, statusRight - x), statusH };
    const auto timelineY = p.cueStatus.getBottom() + statusGap;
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
