#include "controls/Timeline.h"
#include "look/Contrast.h"
#include "look/Theme.h"

#include "Pixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <limits>
#include <optional>

namespace
{
    // A lane 640 pixels wide over 64 beats: 10 pixels a beat, beat b at x = 1 + 10 b.
    constexpr int timelineWidth = 642;
    constexpr int timelineHeight = 120;
    constexpr float blockMiddle = 60.0f;   // halfway down the blocks

    float xOf (double beat) { return 1.0f + 10.0f * (float) beat; }

    Cue cue (CueKind kind, double start, double length, int pattern = 1)
    {
        return { kind, start, length, pattern };
    }

    /** A model with the given cues and a timeline over it, counting its callbacks. */
    struct TimelineFixture : testing::Test
    {
        void open (std::initializer_list<Cue> list = {})
        {
            model.setCues (juce::Array<Cue> (list));
            timeline = std::make_unique<Timeline> (model);
            timeline->setSize (timelineWidth, timelineHeight);
            timeline->onChange = [this] { ++changes; };
            timeline->onAddAt = [this] (double beats) { addedAt = beats; };
            timeline->onCueMenu = [this] (int index) { menuFor = index; };
        }

        void dragFrom (juce::Point<float> from, juce::Point<float> to, bool fine = false)
        {
            timeline->press (from, false);
            timeline->dragTo (to, fine);
            timeline->releaseAt (to, fine, true);
        }

        void clickAt (juce::Point<float> position, bool fine = false)
        {
            timeline->press (position, false);
            timeline->releaseAt (position, fine, false);
        }

        bool modelMatches() const
        {
            const auto stored = model.getCues();

            if (stored.size() != timeline->getCues().size())
                return false;

            for (int i = 0; i < stored.size(); ++i)
            {
                const auto& a = stored.getReference (i);
                const auto& b = timeline->getCues().getReference (i);

                if (a.kind != b.kind || a.start != b.start || a.length != b.length || a.pattern != b.pattern)
                    return false;
            }

            return true;
        }

        PatternModel model;
        std::unique_ptr<Timeline> timeline;
        int changes = 0;
        std::optional<double> addedAt;
        int menuFor = -1;
    };
}

TEST_F (TimelineFixture, NewCuesLastABarOrABeatAndArePicked)
{
    open();

    struct Case
    {
        CueKind kind;
        double beatsPerBar, length;
    };

    const Case cases[] = {
        { CueKind::stop, 4.0, 4.0 },
        { CueKind::pattern, 4.0, 4.0 },
        { CueKind::reverse, 4.0, 1.0 },
        { CueKind::stop, 3.0, 3.0 },       // a bar of 3/4
        { CueKind::pattern, 3.5, 3.5 },    // a bar of 7/8
    };

    double start = 0.0;

    for (const auto& c : cases)
    {
        timeline->setBeatsPerBar (c.beatsPerBar);
        timeline->addCue (c.kind, 3, start);
        ASSERT_NE (timeline->selectedCue(), nullptr);
        EXPECT_EQ (timeline->selectedCue()->kind, c.kind);
        EXPECT_EQ (timeline->selectedCue()->length, c.length);
        EXPECT_EQ (timeline->selectedCue()->start, start);
        start += 8.0;
    }

    EXPECT_TRUE (modelMatches());
    EXPECT_EQ (changes, 5);

    // A cue pinned out of sight brings its bar into view, as the second bar shown.
    timeline->setBeatsPerBar (4.0);
    timeline->addCue (CueKind::stop, 1, 201.0);
    EXPECT_EQ (timeline->getViewStart(), 196.0);
    timeline->addCue (CueKind::reverse, 1, -3.0);
    EXPECT_EQ (timeline->selectedCue()->start, 0.0);
    EXPECT_EQ (timeline->getViewStart(), 0.0);
}

TEST_F (TimelineFixture, WithSixtyFourCuesNothingMoreIsPinned)
{
    juce::Array<Cue> full;

    for (int i = 0; i < PatternModel::maxCues; ++i)
        full.add (cue (CueKind::stop, 2.0 * i, 1.0));

    open();
    model.setCues (full);
    timeline->reloadCues();
    ASSERT_EQ (timeline->getCues().size(), 64);

    timeline->addCue (CueKind::reverse, 1, 300.0);
    Timeline::pinMenuHandler (timeline.get(), 301.0) (2);

    EXPECT_EQ (timeline->getCues().size(), 64);
    EXPECT_EQ (model.getCues().size(), 64);
    EXPECT_EQ (model.getCues().getLast().start, 126.0);
}

TEST_F (TimelineFixture, MovingACuePastItsNeighbourResortsAndKeepsItPicked)
{
    open ({ cue (CueKind::stop, 0.0, 4.0), cue (CueKind::reverse, 8.0, 1.0), cue (CueKind::pattern, 16.0, 4.0, 2) });

    // Grab the stop a beat into it and drop it twelve beats later: it passes the reverse.
    dragFrom ({ xOf (1.0), blockMiddle }, { xOf (13.0), blockMiddle });

    ASSERT_EQ (timeline->getCues().size(), 3);
    EXPECT_EQ (timeline->getCues()[0].kind, CueKind::reverse);
    EXPECT_EQ (timeline->getCues()[1].kind, CueKind::stop);
    EXPECT_EQ (timeline->getCues()[1].start, 12.0);
    EXPECT_EQ (timeline->getSelected(), 1);
    EXPECT_TRUE (modelMatches());
    EXPECT_EQ (timeline->infoText(), "Stop at bar 4, beat 1, stopped for 1 bar");

    // While the drag goes on the model keeps the old order; it learns of the move on release.
    timeline->press ({ xOf (13.0), blockMiddle }, false);
    timeline->dragTo ({ xOf (30.6), blockMiddle }, false);
    EXPECT_EQ (model.getCues()[1].start, 12.0);
    EXPECT_TRUE (timeline->isDragging());
    timeline->releaseAt ({ xOf (30.6), blockMiddle }, false, true);
    EXPECT_EQ (timeline->getCues()[2].start, 30.0);   // snapped to the beat grid
    EXPECT_EQ (timeline->getSelected(), 2);
    EXPECT_TRUE (modelMatches());

    // Dragged before the song's start, a cue stops at beat 0; with Alt it moves in 1/16 notes.
    dragFrom ({ xOf (31.0), blockMiddle }, { xOf (-5.0), blockMiddle });
    EXPECT_EQ (timeline->selectedCue()->start, 0.0);
    dragFrom ({ xOf (1.0), blockMiddle }, { xOf (3.3), blockMiddle }, true);
    EXPECT_EQ (timeline->selectedCue()->start, 2.25);
}

TEST_F (TimelineFixture, ResizingNeverGoesBelowTheStep)
{
    struct Case
    {
        double step;
        bool fine;
        double shortest;
    };

    for (const auto& c : { Case { 1.0, false, 1.0 }, Case { 1.0, true, 0.25 }, Case { 4.0, false, 4.0 }, Case { 0.25, false, 0.25 } })
    {
        open ({ cue (CueKind::stop, 8.0, 8.0) });
        timeline->setStep (c.step);
        const juce::Point<float> rightEnd { xOf (16.0) - 2.0f, blockMiddle };

        dragFrom (rightEnd, { xOf (2.0), blockMiddle }, c.fine);
        EXPECT_EQ (timeline->selectedCue()->length, c.shortest) << c.step << (c.fine ? " fine" : "");
        EXPECT_EQ (timeline->selectedCue()->start, 8.0);
        EXPECT_TRUE (modelMatches());
    }

    // Longer works the same way, to the grid line nearest the mouse.
    open ({ cue (CueKind::reverse, 8.0, 1.0) });
    dragFrom ({ xOf (9.0) - 1.0f, blockMiddle }, { xOf (13.4), blockMiddle });
    EXPECT_EQ (timeline->selectedCue()->length, 5.0);
}

TEST_F (TimelineFixture, AShortBlockIsFiveWideAndItsRightEndResizes)
{
    open ({ cue (CueKind::reverse, 8.0, 0.25) });
    timeline->setView (0.0, 1024.0);                 // 0.625 pixels a beat: the cue would be 0.16 wide
    const auto geo = timeline->geometry();
    const auto block = geo.blockOf (timeline->getCues()[0]);
    EXPECT_FLOAT_EQ (block.getWidth(), 5.0f);

    // The margin of 3 pixels on either side picks it; its last 8 pixels plus the margin resize.
    const auto hitAt = [&] (float x) { return Timeline::cueAt (geo, timeline->getCues(), { x, blockMiddle }); };
    EXPECT_EQ (hitAt (block.getX() - 3.0f).index, 0);
    EXPECT_EQ (hitAt (block.getX() - 3.5f).index, -1);
    EXPECT_TRUE (hitAt (block.getRight() + 2.9f).resizeEnd);
    EXPECT_EQ (hitAt (block.getRight() + 3.0f).index, -1);
    EXPECT_TRUE (hitAt (block.getX() - 3.0f).resizeEnd);     // so short, all of it is the resize end
    EXPECT_EQ (Timeline::cueAt (geo, timeline->getCues(), { block.getCentreX(), block.getY() - 1.0f }).index, -1);
}

TEST_F (TimelineFixture, ClicksOnEmptySpaceAskToPinAtTheGridLineLeftOfThem)
{
    struct Case
    {
        float y;
        double step;
        bool fine, dragged;
        std::optional<double> expected;
    };

    const Case cases[] = {
        { blockMiddle, 1.0, false, false, 5.0 },     // 5.9 beats on the Beat grid
        { blockMiddle, 1.0, true, false, 5.75 },     // Alt: 1/16 notes
        { blockMiddle, 4.0, false, false, 4.0 },     // the Bar grid
        { 10.0f, 1.0, false, false, 5.0 },           // on the ruler above the lane
        { blockMiddle, 1.0, false, true, std::nullopt },   // a press that became a drag
    };

    for (const auto& c : cases)
    {
        open ({ cue (CueKind::stop, 20.0, 4.0) });
        timeline->select (0);
        timeline->setStep (c.step);
        addedAt.reset();

        timeline->press ({ xOf (5.9), c.y }, false);
        EXPECT_EQ (timeline->getSelected(), -1);    // the press drops the selection
        timeline->releaseAt ({ xOf (5.9), c.y }, c.fine, c.dragged);
        EXPECT_EQ (addedAt, c.expected) << c.y << " " << c.step << c.fine << c.dragged;
    }

    // A position a hair before a grid line counts as on it.
    EXPECT_EQ (Timeline::gridLineAtOrLeft (8.0 - 1.0e-10, 4.0), 8.0);
    EXPECT_EQ (Timeline::gridLineAtOrLeft (7.99, 4.0), 4.0);
}

TEST_F (TimelineFixture, CtrlWheelZoomKeepsTheBeatUnderTheMouse)
{
    open();
    timeline->setView (8.0, 64.0);
    const juce::Point<float> mouse { 321.0f, blockMiddle };
    const auto beatUnderMouse = [&] { return timeline->geometry().xToBeat (mouse.x); };
    ASSERT_DOUBLE_EQ (beatUnderMouse(), 40.0);

    timeline->wheel (mouse, 0.0f, 0.5f, true);
    EXPECT_DOUBLE_EQ (timeline->getViewLength(), 51.2);
    EXPECT_NEAR (beatUnderMouse(), 40.0, 1.0e-9);

    timeline->wheel (mouse, 0.0f, -0.5f, true);
    timeline->wheel (mouse, 0.0f, -0.5f, true);
    EXPECT_DOUBLE_EQ (timeline->getViewLength(), 80.0);
    EXPECT_NEAR (beatUnderMouse(), 40.0, 1.0e-9);

    // Far out, the view would start before the song: it stops at beat 0; and the length stays in range.
    for (int i = 0; i < 40; ++i)
        timeline->wheel (mouse, 0.0f, -0.5f, true);

    EXPECT_EQ (timeline->getViewStart(), 0.0);
    EXPECT_EQ (timeline->getViewLength(), 1024.0);

    for (int i = 0; i < 40; ++i)
        timeline->wheel (mouse, 0.0f, 0.5f, true);

    EXPECT_EQ (timeline->getViewLength(), 4.0);

    // A sideways swipe with Ctrl neither zooms in nor out.
    timeline->wheel (mouse, 0.7f, 0.0f, true);
    EXPECT_EQ (timeline->getViewLength(), 4.0);

    // Without Ctrl the wheel scrolls by the larger delta, never before beat 0.
    timeline->setView (100.0, 64.0);
    timeline->wheel (mouse, 0.1f, -0.5f, false);
    EXPECT_DOUBLE_EQ (timeline->getViewStart(), 112.8);
    timeline->wheel (mouse, 0.0f, 10.0f, false);
    EXPECT_EQ (timeline->getViewStart(), 0.0);
}

TEST_F (TimelineFixture, TheViewFollowsTheSongPastNinetySevenPercentButNotWhileDragging)
{
    open ({ cue (CueKind::stop, 0.0, 4.0) });

    struct Case
    {
        double position;
        bool playing;
        double viewStart;
    };

    const Case cases[] = {
        { 61.0, true, 0.0 },      // inside the view
        { 62.5, true, 56.0 },     // past 97 %: its bar (60) becomes the second one shown
        { 58.0, true, 56.0 },
        { 30.0, false, 56.0 },    // the host stopped: the view stays
        { 30.0, true, 24.0 },     // before the view while playing
        { -1.0, true, 24.0 },     // no song position
    };

    for (const auto& c : cases)
    {
        timeline->followSong (c.position, c.playing);
        EXPECT_EQ (timeline->getViewStart(), c.viewStart) << c.position;
        EXPECT_EQ (timeline->getPlayhead(), c.position);
    }

    timeline->setView (0.0, 64.0);
    timeline->press ({ xOf (1.0), blockMiddle }, false);
    timeline->followSong (100.0, true);
    EXPECT_EQ (timeline->getViewStart(), 0.0);
    timeline->releaseAt ({ xOf (1.0), blockMiddle }, false, false);
    timeline->followSong (100.0, true);
    EXPECT_EQ (timeline->getViewStart(), 96.0);
}

TEST_F (TimelineFixture, InfoTextsNameThePickedCue)
{
    open ({ cue (CueKind::stop, 0.0, 4.0), cue (CueKind::pattern, 5.5, 2.0, 3), cue (CueKind::reverse, 13.25, 1.5) });
    EXPECT_EQ (timeline->infoText(), "Pick a block to move it, or click the timeline to add one.");

    timeline->select (0);
    EXPECT_EQ (timeline->infoText(), "Stop at bar 1, beat 1, stopped for 1 bar");
    timeline->select (1);
    EXPECT_EQ (timeline->infoText(), "Pattern 3 (Stutter 1/8) at bar 2, beat 2, 1/16 no. 3, for 2 beats");
    timeline->select (2);
    EXPECT_EQ (timeline->infoText(), "Reverse at bar 4, beat 2, 1/16 no. 2, backwards for 1.50 beats");

    // The name follows the slot: an edited slot still says where it came from, a cleared one "Flat".
    model.loadStartingPattern (2, -1);
    timeline->select (1);
    EXPECT_EQ (timeline->infoText(), "Pattern 3 (Flat) at bar 2, beat 2, 1/16 no. 3, for 2 beats");

    struct Case
    {
        double beats, beatsPerBar;
        const char* position;
        const char* length;
    };

    const Case cases[] = {
        { 0.0, 4.0, "bar 1, beat 1", "0 bars" },
        { 4.0, 4.0, "bar 2, beat 1", "1 bar" },
        { 8.0, 4.0, "bar 3, beat 1", "2 bars" },
        { 1.0, 4.0, "bar 1, beat 2", "1 beat" },
        { 3.0, 4.0, "bar 1, beat 4", "3 beats" },
        { 0.25, 4.0, "bar 1, beat 1, 1/16 no. 2", "0.25 beats" },
        { 6.0, 3.0, "bar 3, beat 1", "2 bars" },
        { 7.0, 3.5, "bar 3, beat 1", "2 bars" },
        { 0.95, 4.0, "bar 1, beat 1, 1/16 no. 4", "0.95 beats" },   // never a fifth sixteenth
        { 4.0 - 1.0e-12, 4.0, "bar 2, beat 1", "1 bar" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (Timeline::cuePositionText (c.beats, c.beatsPerBar), c.position) << c.beats;
        EXPECT_EQ (Timeline::cueLengthText (c.beats, c.beatsPerBar), c.length) << c.beats;
    }
}

TEST_F (TimelineFixture, KeysActOnThePickedCueAndLeaveTheRestToTheHost)
{
    open ({ cue (CueKind::stop, 8.0, 4.0), cue (CueKind::reverse, 16.0, 1.0) });
    const juce::KeyPress left (juce::KeyPress::leftKey), right (juce::KeyPress::rightKey);
    const juce::KeyPress fineLeft (juce::KeyPress::leftKey, juce::ModifierKeys::altModifier, 0);
    const juce::KeyPress del (juce::KeyPress::deleteKey), backspace (juce::KeyPress::backspaceKey);
    const juce::KeyPress ctrlDelete (juce::KeyPress::deleteKey, juce::ModifierKeys::ctrlModifier, 0);
    const juce::KeyPress space (juce::KeyPress::spaceKey);

    // Nothing picked: the arrows are used all the same, and nothing moves.
    EXPECT_TRUE (timeline->handleKey (left));
    EXPECT_TRUE (timeline->handleKey (right));
    EXPECT_EQ (model.getCues()[0].start, 8.0);

    timeline->select (0);
    EXPECT_TRUE (timeline->handleKey (right));
    EXPECT_EQ (model.getCues()[0].start, 9.0);
    EXPECT_TRUE (timeline->handleKey (fineLeft));
    EXPECT_EQ (model.getCues()[0].start, 8.75);

    for (int i = 0; i < 12; ++i)
        timeline->handleKey (left);

    EXPECT_EQ (model.getCues()[0].start, 0.0);

    EXPECT_FALSE (timeline->handleKey (ctrlDelete));
    EXPECT_FALSE (timeline->handleKey (space));
    EXPECT_EQ (model.getCues().size(), 2);
    EXPECT_TRUE (timeline->handleKey (del));
    EXPECT_EQ (model.getCues().size(), 1);
    EXPECT_EQ (timeline->getSelected(), -1);
    EXPECT_TRUE (timeline->handleKey (backspace));
    EXPECT_EQ (model.getCues().size(), 1);
}

TEST_F (TimelineFixture, TheCueButtonsDoNothingWithoutAPickAndKeepTheLimits)
{
    open ({ cue (CueKind::stop, 0.5, 0.5) });
    changes = 0;
    timeline->moveSelectedBy (-1.0);
    timeline->resizeSelectedBy (1.0);
    timeline->deleteSelected();
    timeline->setSelectedKind (CueKind::reverse, 1);
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (model.getCues()[0].start, 0.5);

    timeline->select (0);
    timeline->moveSelectedBy (-1.0);
    timeline->resizeSelectedBy (-1.0);
    EXPECT_EQ (model.getCues()[0].start, 0.0);
    EXPECT_EQ (model.getCues()[0].length, Timeline::fineStep);
    timeline->resizeSelectedBy (4.0);
    EXPECT_EQ (model.getCues()[0].length, 4.25);
    EXPECT_EQ (timeline->getSelected(), 0);
}

TEST_F (TimelineFixture, RightClickOpensTheCueMenuAndItsResultsComeThroughASafeReference)
{
    open ({ cue (CueKind::stop, 0.0, 4.0), cue (CueKind::reverse, 8.0, 1.0) });
    timeline->press ({ xOf (8.5), blockMiddle }, true);
    EXPECT_EQ (menuFor, 1);
    EXPECT_EQ (timeline->getSelected(), 1);
    EXPECT_FALSE (timeline->isDragging());

    const auto handler = Timeline::cueMenuHandler (timeline.get());
    handler (0);
    EXPECT_EQ (model.getCues()[1].kind, CueKind::reverse);
    handler (Timeline::menuPatternBase + 6);
    EXPECT_EQ (model.getCues()[1].kind, CueKind::pattern);
    EXPECT_EQ (model.getCues()[1].pattern, 6);
    EXPECT_EQ (model.getCues()[1].start, 8.0);      // start and length stay
    EXPECT_EQ (model.getCues()[1].length, 1.0);
    handler (2);
    EXPECT_EQ (model.getCues()[1].kind, CueKind::stop);
    EXPECT_EQ (model.getCues()[1].pattern, 1);
    handler (1);
    EXPECT_EQ (model.getCues().size(), 1);

    // A right-click on empty space opens nothing.
    menuFor = -1;
    timeline->press ({ xOf (30.0), blockMiddle }, true);
    EXPECT_EQ (menuFor, -1);

    // The pin menu's header names the position; its results pin there.
    juce::StringArray texts;
    const auto pinMenu = timeline->pinMenu (5.5);

    for (juce::PopupMenu::MenuItemIterator it (pinMenu, true); it.next();)
        texts.add (it.getItem().text);

    EXPECT_EQ (texts[0], "Pin to the song at bar 2, beat 2, 1/16 no. 3");
    EXPECT_TRUE (texts.contains ("Pattern 1:  Half speed"));

    const auto pin = Timeline::pinMenuHandler (timeline.get(), 5.5);
    pin (Timeline::menuPatternBase + 2);
    EXPECT_EQ (model.getCues()[1].kind, CueKind::pattern);
    EXPECT_EQ (model.getCues()[1].pattern, 2);
    EXPECT_EQ (model.getCues()[1].start, 5.5);

    // The window closed with the menus open: their late results change nothing.
    timeline.reset();
    handler (1);
    pin (1);
    EXPECT_EQ (model.getCues().size(), 2);
}

TEST_F (TimelineFixture, BlocksAndThePlayheadAreDrawnWhereTheyAre)
{
    open ({ cue (CueKind::stop, 4.0, 4.0), cue (CueKind::pattern, 20.0, 4.0, 2) });
    timeline->setStopLengths (1.0, 2.0);
    timeline->followSong (40.05, true);
    const auto picture = timeline->createComponentSnapshot (timeline->getLocalBounds(), true, 1.0f);
    const auto accent = juce::Colour (glass::defaultAccent);

    // The stop block, right of its slow-down triangle, is the accent, solid so its label reads.
    const auto blockPixel = picture.getPixelAt ((int) xOf (7.5), 100);
    const auto expected = contrast::litFill (accent, accent).from;
    EXPECT_NEAR (blockPixel.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (blockPixel.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (blockPixel.getBlue(), expected.getBlue(), 2);

    // The spin-up tail follows it, fainter; the lane beyond is empty.
    EXPECT_LT (picture.getPixelAt ((int) xOf (9.5), (int) blockMiddle).getBrightness(), blockPixel.getBrightness());
    EXPECT_GT (picture.getPixelAt ((int) xOf (9.5), (int) blockMiddle).getBrightness(), 0.1f);
    EXPECT_EQ (picture.getPixelAt ((int) xOf (11.5), (int) blockMiddle), juce::Colour (0xff0d0d11));

    // The song position is a full-strength accent line while the host plays.
    EXPECT_EQ (picture.getPixelAt ((int) xOf (40.05), 30), accent);
}

TEST_F (TimelineFixture, AbsurdPositionsAndValuesFallBackAndStillDraw)
{
    open ({ cue (CueKind::reverse, 1.0e300, 1.0e300), cue (CueKind::stop, 4.0, std::numeric_limits<double>::infinity()) });

    timeline->setStep (0.0);
    EXPECT_EQ (timeline->getStep(), 1.0);
    timeline->setStep (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (timeline->getStep(), 1.0);
    timeline->setStopLengths (std::numeric_limits<double>::quiet_NaN(), -3.0);

    timeline->followSong (std::numeric_limits<double>::quiet_NaN(), true);
    EXPECT_EQ (timeline->getPlayhead(), -1.0);
    EXPECT_EQ (timeline->getViewStart(), 0.0);

    // Both huge cues reach across the view; then the song is far beyond anything real.
    for (const auto position : { 10.0, 1.0e15, 1.0e300 })
    {
        timeline->followSong (position, true);
        const auto picture = timeline->createComponentSnapshot (timeline->getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (picture.isValid());
    }
}

TEST_F (TimelineFixture, TheTimersFeedSetsTheGridInThisTicksBarAndFollowsTheSong)
{
    open();
    Timeline::Feed f;
    f.gridStep = -1.0;          // "Bar"
    f.beatsPerBar = 3.0;
    f.slowDownBeats = 2.0;
    f.spinUpBeats = 4.0;
    f.songPosition = 100.0;
    f.hostPlaying = true;
    timeline->feed (f);

    EXPECT_EQ (timeline->getStep(), 3.0);
    EXPECT_EQ (timeline->getBeatsPerBar(), 3.0);
    EXPECT_EQ (timeline->getViewStart(), 96.0);     // bar 33 of 3/4 starts at beat 99: the second bar shown
    EXPECT_EQ (timeline->getPlayhead(), 100.0);

    f.gridStep = 0.25;
    f.beatsPerBar = 0.5;                             // never below one beat
    timeline->feed (f);
    EXPECT_EQ (timeline->getStep(), 0.25);
    EXPECT_EQ (timeline->getBeatsPerBar(), 1.0);

    f.beatsPerBar = std::numeric_limits<double>::infinity();
    timeline->feed (f);
    EXPECT_EQ (timeline->getBeatsPerBar(), 4.0);
}

TEST_F (TimelineFixture, ADragStepRepaintsEverythingItChanges)
{
    open ({ cue (CueKind::stop, 4.0, 4.0), cue (CueKind::reverse, 12.0, 2.0), cue (CueKind::pattern, 20.0, 4.0, 2) });
    timeline->setStopLengths (1.0, 2.0);

    const auto stepRepaints = [&] (juce::Point<float> from, juce::Point<float> to)
    {
        timeline->press (from, false);
        auto picture = timeline->createComponentSnapshot (timeline->getLocalBounds(), true, 1.0f);
        const auto before = timeline->drawnArea (*timeline->selectedCue());
        timeline->dragTo (to, false);
        const auto after = timeline->drawnArea (*timeline->selectedCue());

        picture.clear (before.getUnion (after));   // what lies behind, as the window paints it first
        {
            juce::Graphics g (picture);
            g.reduceClipRegion (before.getUnion (after));
            timeline->paintEntireComponent (g, true);
        }

        const auto whole = timeline->createComponentSnapshot (timeline->getLocalBounds(), true, 1.0f);
        timeline->releaseAt (to, false, true);

        return sameRegion (picture, whole, whole.getBounds());
    };

    EXPECT_TRUE (stepRepaints ({ xOf (5.0), blockMiddle }, { xOf (10.0), blockMiddle }));      // a stop, over the reverse
    EXPECT_TRUE (stepRepaints ({ xOf (14.0) - 2.0f, blockMiddle }, { xOf (17.0), blockMiddle })); // a reverse made longer
    EXPECT_TRUE (stepRepaints ({ xOf (21.0), blockMiddle }, { xOf (2.0), blockMiddle }));       // a pattern, far back
}

TEST_F (TimelineFixture, ALaneTooLowForBlocksShowsAndPicksNone)
{
    open ({ cue (CueKind::stop, 0.0, 8.0), cue (CueKind::reverse, 10.0, 4.0) });
    timeline->setSize (timelineWidth, 40);    // a lane 18 high: the blocks would be -10 high
    timeline->select (1);

    const auto picture = timeline->createComponentSnapshot (timeline->getLocalBounds(), true, 1.0f);
    EXPECT_EQ (picture.getPixelAt ((int) xOf (4.5), 30), juce::Colour (0xff0d0d11));
    EXPECT_EQ (Timeline::cueAt (timeline->geometry(), timeline->getCues(), { xOf (4.0), 30.0f }).index, -1);

    // A click there arms an add instead.
    clickAt ({ xOf (4.5), 30.0f });
    EXPECT_EQ (addedAt, 4.0);
}
