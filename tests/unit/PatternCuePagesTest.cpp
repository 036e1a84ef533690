#include "controls/PatternEditor.h"
#include "controls/Timeline.h"
#include "controls/TimelineGeometry.h"
#include "editor/EditorLayout.h"
#include "editor/PatternCuePages.h"
#include "look/SleeveLook.h"

#include <gtest/gtest.h>

namespace
{
    PatternCuePages pagesFor (int width, int height, EditorPage page, float shareTop = 1.0f,
                              LayoutMode mode = LayoutMode::viewOnTop)
    {
        LayoutInput input;
        input.width = width;
        input.height = height;
        input.page = page;
        input.shareTop = shareTop;
        input.layout = mode;
        const auto layout = EditorLayout::compute (input);
        return PatternCuePages::compute (layout.controlsArea, layout.uiScale, layout.scaled (pageMeasure::caption),
                                         layout.scaled (pageMeasure::button));
    }

    juce::Rectangle<int> areaFor (int width, int height, EditorPage page)
    {
        LayoutInput input;
        input.width = width;
        input.height = height;
        input.page = page;
        return EditorLayout::compute (input).controlsArea;
    }

    /** Rectangles in a row from left to right: none overlaps the next. */
    bool inOrder (std::initializer_list<juce::Rectangle<int>> row)
    {
        const juce::Rectangle<int>* previous = nullptr;

        for (const auto& r : row)
        {
            if (previous != nullptr && previous->getRight() > r.getX())
                return false;

            previous = &r;
        }

        return true;
    }
}

TEST (PatternCuePages, EveryControlSitsInsideTheControlsAreaWithoutOverlapping)
{
    const std::pair<int, int> sizes[] = { { 840, 580 }, { 740, 520 }, { 1800, 1300 }, { 1200, 700 } };

    for (const auto& [width, height] : sizes)
    {
        SCOPED_TRACE (testing::Message() << width << " x " << height);

        for (const auto page : { EditorPage::patterns, EditorPage::cues })
        {
            const auto area = areaFor (width, height, page);
            const auto p = pagesFor (width, height, page);

            for (const auto& r : p.patternButtons)
                EXPECT_TRUE (area.contains (r));

            for (const auto& r : { p.loadPattern, p.clear, p.slotTitle, p.slotDescription, p.help, p.patternEditor, p.addAtPlayhead,
                                   p.gridButtons[0], p.gridButtons[1], p.gridButtons[2], p.earlier, p.later, p.shorter, p.longer,
                                   p.deleteCue, p.cueStatus, p.timeline, p.tools, p.patternUndo, p.patternRedo, p.cueUndo,
                                   p.cueRedo, p.cueCopy, p.cuePaste })
                EXPECT_TRUE (area.contains (r)) << r.toString();

            // The editing buttons end the rows they share, after the texts there.
            EXPECT_TRUE (inOrder ({ p.loadPattern, p.clear, p.tools }));
            EXPECT_TRUE (inOrder ({ p.slotTitle, p.slotDescription, p.patternUndo, p.patternRedo }));
            EXPECT_TRUE (inOrder ({ p.cueStatus, p.cueUndo, p.cueRedo, p.cueCopy, p.cuePaste }));
            EXPECT_EQ (p.tools.getRight(), area.getRight());
            EXPECT_EQ (p.patternRedo.getRight(), area.getRight());
            EXPECT_EQ (p.cuePaste.getRight(), area.getRight());
            EXPECT_GT (p.slotDescription.getWidth(), 240);

            const auto& b = p.patternButtons;
            EXPECT_TRUE (inOrder ({ b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], p.loadPattern, p.clear }));
            EXPECT_TRUE (inOrder ({ p.addAtPlayhead, p.gridButtons[0], p.gridButtons[1], p.gridButtons[2], p.earlier, p.later,
                                    p.shorter, p.longer, p.deleteCue }));

            // The two drawing surfaces take what is left, right down to the help line or the bottom.
            EXPECT_EQ (p.patternEditor.getBottom(), p.help.getY() - 2);
            EXPECT_EQ (p.help.getBottom(), area.getBottom());
            EXPECT_EQ (p.timeline.getBottom(), area.getBottom());
            EXPECT_GT (p.patternEditor.getHeight(), 80) << area.toString();
            EXPECT_GT (p.timeline.getHeight(), 80) << area.toString();
        }
    }
}

TEST (PatternCuePages, ButtonsGrowWithTheWindowOnlyUpToOneAndAHalfTimes)
{
    const auto small = pagesFor (840, 580, EditorPage::cues);
    const auto large = pagesFor (1800, 1300, EditorPage::cues, 0.0f);   // the controls at their largest

    EXPECT_EQ (small.clear.getWidth(), 70);
    EXPECT_EQ (small.addAtPlayhead.getWidth(), 150);
    EXPECT_EQ (small.patternButtons[0].getWidth(), 48);    // a 50-pixel slot less a pixel each side
    EXPECT_EQ (large.clear.getWidth(), 91);                 // 70 x 1.3
    EXPECT_EQ (large.addAtPlayhead.getWidth(), 195);
    EXPECT_EQ (PatternCuePages::pageScaled (36.0f, 2.0f), 47);
    EXPECT_EQ (PatternCuePages::pageScaled (36.0f, 1.1f), 40);

    // A cramped area gives every control a place, possibly empty, but never a negative size.
    const auto tiny = PatternCuePages::compute ({ 10, 10, 60, 30 }, 1.0f, 20, 26);
    for (const auto& r : { tiny.loadPattern, tiny.clear, tiny.patternEditor, tiny.earlier, tiny.deleteCue, tiny.timeline })
        EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0);
}

TEST (PatternCuePages, PatternButtonsChooseTheSlotAndTheGridFollowsTheBar)
{
    EXPECT_EQ (PatternCuePages::slotAfterPatternButton (0, 5), 5);    // "Off" keeps the edited slot
    EXPECT_EQ (PatternCuePages::slotAfterPatternButton (3, 5), 2);
    EXPECT_EQ (PatternCuePages::slotAfterPatternButton (8, 0), 7);
    EXPECT_EQ (PatternCuePages::patternButtonText (0), "Off");
    EXPECT_EQ (PatternCuePages::patternButtonTooltip (4), "Play pattern 4 while the DAW plays (or hold its MIDI note)");
    EXPECT_EQ (PatternCuePages::gridButtonTooltip (2), "Place and move cues in whole bars. Holding Alt while dragging always moves in 1/16 notes.");

    EXPECT_EQ (PatternCuePages::gridStepInBeats (0.25, 4.0), 0.25);
    EXPECT_EQ (PatternCuePages::gridStepInBeats (-1.0, 3.0), 3.0);
}

TEST (PatternCuePages, AddAtPlayheadPinsOnTheGridLineAtOrLeftOfTheSong)
{
    PatternModel model;
    Timeline timeline (model);
    timeline.setSize (642, 120);

    struct Case
    {
        double storedStep, songPosition, viewStart, expected;
    };

    const Case cases[] = {
        { -1.0, 14.7, 0.0, 12.0 },               // Bar grid in 4/4: the start of the bar
        { 1.0, 14.7, 0.0, 14.0 },
        { 0.25, 14.7, 0.0, 14.5 },
        { 1.0, 15.0 - 1.0e-10, 0.0, 15.0 },      // a hair before a grid line counts as on it
        { 1.0, -1.0, 33.5, 33.0 },               // no song position: the view's start
    };

    for (const auto& c : cases)
    {
        timeline.setView (c.viewStart, 64.0);
        timeline.setStep (PatternCuePages::gridStepInBeats (c.storedStep, timeline.getBeatsPerBar()));
        timeline.followSong (c.songPosition, false);
        EXPECT_EQ (timeline.playheadPinPosition(), c.expected) << c.storedStep << " " << c.songPosition;
    }
}

// Large controls in the narrowest window: the Cues row shrinks toward scale 1 until all of it
// fits, so "<" and ">" keep their place beside "Shorter", "Longer" and "Delete".
TEST (PatternCuePages, TheCuesRowFitsWithLargeControlsInTheNarrowestWindow)
{
    for (const auto& [width, height] : { std::pair { 740, 520 }, std::pair { 760, 1300 }, std::pair { 900, 1300 } })
    {
        SCOPED_TRACE (testing::Message() << width << " x " << height);
        const auto p = pagesFor (width, height, EditorPage::cues, 0.0f);
        const auto area = areaFor (width, height, EditorPage::cues);

        for (const auto& r : { p.earlier, p.later })
            EXPECT_GE (r.getWidth(), 36) << r.toString();

        EXPECT_GE (p.shorter.getWidth(), 74);
        EXPECT_GE (p.addAtPlayhead.getWidth(), 150);
        EXPECT_TRUE (inOrder ({ p.addAtPlayhead, p.gridButtons[0], p.gridButtons[1], p.gridButtons[2], p.earlier, p.later,
                                p.shorter, p.longer, p.deleteCue }));
        EXPECT_LE (p.deleteCue.getRight(), area.getRight());
    }
}

// The rows under the buttons (the slot's title with Undo and Redo, the help line, the cue status
// with Undo, Redo, Copy and Paste), the two drawing surfaces' rulers and their lettering grow with
// the frame as the rows of buttons above them do; at the default size they keep their own heights.
TEST (PatternCuePages, TheTitleHelpAndStatusRowsAndTheRulersGrowWithTheFrame)
{
    struct Case
    {
        int width, height;
        LayoutMode mode;
        float frameScale;
        int title, help, status;         // the rows' heights
        float titleLettering, statusLettering;      // the text of the buttons on those rows
    };

    // 1800 x 1300 takes the largest frame scale, 1.8; 1200 x 700 is 700 / 580 of the default.
    const Case cases[] = {
        { 840, 580, LayoutMode::viewOnTop, 1.0f, 24, 18, 22, 11.52f, 10.56f },
        { 840, 580, LayoutMode::viewAtSide, 1.0f, 24, 18, 22, 11.52f, 10.56f },
        { 1200, 700, LayoutMode::viewOnTop, 700.0f / 580.0f, 29, 22, 27, 13.92f, 12.96f },
        { 1800, 1300, LayoutMode::viewOnTop, 1.8f, 43, 32, 40, 19.0f, 19.0f },     // the look's largest button text
        { 1800, 1300, LayoutMode::viewAtSide, 1.8f, 43, 32, 40, 19.0f, 19.0f },
    };

    sleeve::SleeveLook look (glass::GlassLook::InterTypefaces {}, {});
    juce::TextButton button;
    const auto lettering = [&] (juce::Rectangle<int> r) { return look.getTextButtonFont (button, r.getHeight()).getHeight(); };

    for (const auto& c : cases)
    {
        for (const auto page : { EditorPage::patterns, EditorPage::cues })
        {
            SCOPED_TRACE (testing::Message() << c.width << " x " << c.height << (c.mode == LayoutMode::viewAtSide ? " side" : " top")
                                             << (page == EditorPage::cues ? " cues" : " patterns"));
            const auto p = pagesFor (c.width, c.height, page, 1.0f, c.mode);

            for (const auto& r : { p.slotTitle, p.slotDescription, p.patternUndo, p.patternRedo })
                EXPECT_EQ (r.getHeight(), c.title) << r.toString();

            for (const auto& r : { p.cueStatus, p.cueUndo, p.cueRedo, p.cueCopy, p.cuePaste })
                EXPECT_EQ (r.getHeight(), c.status) << r.toString();

            EXPECT_EQ (p.help.getHeight(), c.help);
            EXPECT_NEAR (lettering (p.patternUndo), c.titleLettering, 1.0e-3f);
            EXPECT_NEAR (lettering (p.cueUndo), c.statusLettering, 1.0e-3f);

            // At the largest frame the history buttons letter as the row of buttons above them.
            if (c.frameScale >= 1.8f)
            {
                EXPECT_EQ (lettering (p.cuePaste), lettering (p.clear));
            }

            EXPECT_NEAR (p.text.slotTitle, 16.5f * c.frameScale, 1.0e-3f);
            EXPECT_NEAR (p.text.slotDescription, 13.5f * c.frameScale, 1.0e-3f);
            EXPECT_NEAR (p.text.help, 12.5f * c.frameScale, 1.0e-3f);
            EXPECT_NEAR (p.text.cueStatus, 14.0f * c.frameScale, 1.0e-3f);

            // The lettering stays inside its row.
            EXPECT_LE (p.text.slotTitle, (float) p.slotTitle.getHeight());
            EXPECT_LE (p.text.help, (float) p.help.getHeight());
            EXPECT_LE (p.text.cueStatus, (float) p.cueStatus.getHeight());

            // The pattern editor's ruler, label column and "VOLUME" row, and the timeline's ruler,
            // grow with their lettering; the time pane still keeps the larger part.
            EXPECT_NEAR (p.textScale, c.frameScale, 1.0e-3f);
            const auto panes = PatternPanes::layout ((float) p.patternEditor.getWidth(), (float) p.patternEditor.getHeight(), p.textScale);
            EXPECT_NEAR (panes.ruler.getHeight(), PatternPanes::rulerHeight * c.frameScale, 1.0e-3f);
            EXPECT_NEAR (panes.ruler.getX(), PatternPanes::labelColumn * c.frameScale, 1.0e-3f);
            EXPECT_GE (panes.volume.getY() - panes.time.getBottom(), PatternPanes::leastPaneGap * c.frameScale - 0.01f);
            EXPECT_GE (panes.time.getHeight(), panes.volume.getHeight());
            const auto timeline = TimelineGeometry::compute ((float) p.timeline.getWidth(), (float) p.timeline.getHeight(), 0.0, 64.0,
                                                             p.textScale);
            EXPECT_NEAR (timeline.ruler.getHeight(), TimelineGeometry::rulerHeight * c.frameScale, 1.0e-3f);
        }
    }
}
