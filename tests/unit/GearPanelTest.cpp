/*
 * Drives the gear panel with made-up engine readings, from its bare needle and lamp state up to
 * the painted component. GearPanelState advances one tick at a time, so the first tests feed it
 * readings directly and look at where needles and lamps end up. PanelFixture puts a real GearPanel
 * on an EngineStatus of its own: a test calls open, changes the status, ticks or takes a snapshot,
 * then checks repaint areas, pixels or render counts. Panel state carries over between those
 * steps, so their order matters. Layout and backdrop functions are also called on their own, with
 * odd sizes and missing pictures.
 */
#include "AllocationCounter.h"
#include "EnvironmentVariables.h"
#include "assets/SkinResources.h"
#include "engine/EngineStatus.h"
#include "look/Theme.h"
#include "scenes/GearBackdrop.h"
#include "scenes/GearMeters.h"
#include "scenes/GearPanel.h"
#include "scenes/GearPanelState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
    GearStatusReading reading (StopState state, float speed, float level = 0.0f, bool reversing = false)
    {
        // The fields are filled by position in the order speed, state, reversing, level, which is
        // not the order of the parameters.
        return { speed, state, reversing, level };
    }

    // Holds one reading long enough for the smoothed needles and lamps to settle. The state is not
    // reset first, so a second call continues from where the last one ended.
    void run (GearPanelState& s, const GearStatusReading& r, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            s.tick (r);
    }

    /** Whether a lamp shows lit, tick by tick. */
    std::vector<bool> litPattern (GearPanelState& s, const GearStatusReading& r, int lamp, int ticks)
    {
        std::vector<bool> lit;

        for (int i = 0; i < ticks; ++i)
        {
            s.tick (r);
            // A lamp is a glow that fades between 0 and 1, not a switch, so more than half counts
            // as lit.
            lit.push_back (s.lamps[(size_t) lamp] > 0.5f);
        }

        return lit;
    }

    /** The lengths of the runs of equal values, leaving out the first and last (cut) runs. */
    std::vector<int> innerRuns (const std::vector<bool>& values)
    {
        // A run is stored when the value changes, so the last run is never stored and only the
        // first needs removing. For on, on, off, off, off, on the stored lengths are 2 and 3, and
        // 3 is returned.
        std::vector<int> runs;
        auto length = 1;

        for (size_t i = 1; i < values.size(); ++i)
        {
            if (values[i] == values[i - 1])
            {
                ++length;
                continue;
            }

            runs.push_back (length);
            length = 1;
        }

        // Values that never change store no run, and erasing from an empty vector is undefined.
        if (! runs.empty())
            runs.erase (runs.begin());

        return runs;
    }
}

//==============================================================================
TEST (GearPanelState, AStopLightsSlowingThenStoppedAndTheSpeedNeedleRestsOnZero)
{
    GearPanelState s;
    run (s, reading (StopState::playing, 1.0f), 20);
    EXPECT_GT (s.lamps[GearPanelState::live], 0.99f);
    EXPECT_NEAR (s.speedNeedle, 1.0f, 0.001f);

    // The speed drops by a sixteenth each tick, from 1 to 0.125. The first three ticks go
    // unchecked because the lamps are still fading over.
    for (int i = 0; i < 15; ++i)
    {
        s.tick (reading (StopState::stopping, 1.0f - (float) i / 16.0f));

        if (i >= 3)
        {
            EXPECT_GT (s.lamps[GearPanelState::slowing], 0.9f) << "tick " << i;
            EXPECT_LT (s.lamps[GearPanelState::stopped], 0.01f);
        }
    }

    // The last reading was 0.125; the margin up to 0.25 allows for the needle trailing behind it.
    EXPECT_LT (s.speedNeedle, 0.25f);

    // At a standstill the engine may still report a crawl: the needle still goes to 0.
    run (s, reading (StopState::stopped, 0.03f), 20);
    EXPECT_GT (s.lamps[GearPanelState::stopped], 0.99f);
    EXPECT_LT (s.lamps[GearPanelState::live], 0.01f);
    EXPECT_LT (s.lamps[GearPanelState::slowing], 0.01f);
    EXPECT_LT (s.speedNeedle, 0.001f);
}

TEST (GearPanelState, LiveBlinksWhileSpinningUpAndSlowingBlinksWhileAStopWaits)
{
    struct Case
    {
        StopState state;
        int blinking, steady;
    };

    for (const auto c : { Case { StopState::spinningUp, GearPanelState::live, GearPanelState::stopped },
                          Case { StopState::waiting, GearPanelState::slowing, GearPanelState::live } })
    {
        GearPanelState s;
        // Starting from a settled standstill gives both cases the same lamps before the blinking
        // begins.
        run (s, reading (StopState::stopped, 0.0f), 10);

        const auto lit = litPattern (s, reading (c.state, 0.5f), c.blinking, 60);
        const auto runs = innerRuns (lit);

        // 6 ticks on, 6 off: about 200 ms each at 33 ms ticks. The lamp's glow lags a tick
        // behind the switch, so a lit stretch may read one tick short and a dark one long.
        ASSERT_GE (runs.size(), 4u) << (int) c.state;

        for (const auto length : runs)
            EXPECT_NEAR (length, 6, 1) << (int) c.state;

        // 60 ticks are five whole blinks of 12.
        EXPECT_NEAR ((int) runs.size(), 9, 1) << (int) c.state;

        // The other lamp must hold still: while a stop waits the track still plays, so live stays
        // lit, and while spinning up the stopped lamp is already dark.
        const auto steadyLit = s.lamps[(size_t) c.steady] > 0.5f;
        EXPECT_EQ (steadyLit, c.state == StopState::waiting) << (int) c.state;
    }
}

TEST (GearPanelState, LevelNeedleFollowsTheEnvelopeOnTheLetteredScale)
{
    struct Case
    {
        float envelope, needle;
    };

    // The scale reads "-20" at 0 and "0" at 0.87, in dB of twice the envelope.
    for (const auto c : { Case { 0.5f, 0.87f }, Case { 0.05f, 0.0f }, Case { 0.0f, -0.03f },
                          Case { 2.0f, 1.03f }, Case { NAN, -0.03f }, Case { INFINITY, -0.03f } })
    {
        // An envelope of 0.5 doubles to 1, which is 0 dB and lands on 0.87; 0.05 doubles to 0.1,
        // which is -20 dB and lands on 0. Silence rests at -0.03, just under the scale, and 2.0 is
        // held at 1.03. NaN and infinity both go to the low rest, so a broken level never pins the
        // needle at the top.
        EXPECT_NEAR (GearPanelState::levelTarget (c.envelope), c.needle, 0.002f) << c.envelope;

        GearPanelState s;
        run (s, reading (StopState::playing, 1.0f, c.envelope), 120);
        EXPECT_NEAR (s.levelNeedle, c.needle, 0.003f) << c.envelope;
    }

    // It swings up faster than it falls back.
    GearPanelState rising, falling;
    // Falling starts at 0.87 and aims at 0, while rising aims at 0.87. After one tick each, the
    // height gained is compared with the height lost.
    falling.levelNeedle = 0.87f;
    rising.tick (reading (StopState::playing, 1.0f, 0.5f));
    falling.tick (reading (StopState::playing, 1.0f, 0.05f));
    EXPECT_GT (rising.levelNeedle, 0.87f - falling.levelNeedle);
}

TEST (GearPanelState, ReverseLampAndBadSpeedsStayInRange)
{
    GearPanelState s;
    // The needle shows the size of the speed without its sign, so -0.8 reads as 0.8.
    run (s, reading (StopState::playing, -0.8f, 0.0f, true), 20);
    EXPECT_GT (s.lamps[GearPanelState::reverse], 0.99f);
    EXPECT_NEAR (s.speedNeedle, 0.8f, 0.001f);

    // A speed beyond 1 in either direction is held at full scale. The reverse lamp follows the
    // reversing flag and not the sign of the speed, so it goes out here although the speed is
    // negative.
    run (s, reading (StopState::playing, -3.0f), 20);
    EXPECT_NEAR (s.speedNeedle, 1.0f, 0.001f);
    EXPECT_LT (s.lamps[GearPanelState::reverse], 0.01f);

    // Each needle position builds on the one before, so a NaN let in once would stay there on
    // later ticks.
    run (s, reading (StopState::playing, NAN, NAN), 20);
    EXPECT_TRUE (std::isfinite (s.speedNeedle));
    EXPECT_TRUE (std::isfinite (s.levelNeedle));

    // A state value the panel does not know lights nothing but what it can tell.
    run (s, reading ((StopState) 42, 1.0f), 20);
    for (const auto lamp : s.lamps)
        EXPECT_TRUE (std::isfinite (lamp));
}

TEST (GearPanelState, TalkHookMovesLevelWithNoAudioAndDropsItWhileStopped)
{
    GearPanelState s;
    s.talk = true;

    // Both start outside the needle's range of -0.03 to 1.03, so the first sample taken replaces
    // them.
    auto lowest = 2.0f, highest = -2.0f;

    for (int i = 0; i < 150; ++i)
    {
        s.tick (reading (StopState::playing, 1.0f, 0.0f));

        // The opening ticks are skipped; otherwise the climb from rest would count as movement and
        // hide a needle that then stands still.
        if (i > 30)
        {
            lowest = std::min (lowest, s.levelNeedle);
            highest = std::max (highest, s.levelNeedle);
        }
    }

    EXPECT_GT (highest, 0.6f);
    EXPECT_GT (highest - lowest, 0.3f);

    // Talk is still on here, so it is the stopped state that brings the needle down to its rest
    // below 0.
    run (s, reading (StopState::stopped, 0.0f, 0.0f), 60);
    EXPECT_LT (s.levelNeedle, 0.0f);
}

//==============================================================================
TEST (GearMeters, WideAreasPutTheMetersSideBySideAndTallOnesStackThem)
{
    struct Case
    {
        juce::Rectangle<float> area;
        bool stacked;
    };

    // Both meters must keep this width to height ratio whatever the shape of the area.
    constexpr float aspect = 1140.0f / 575.0f;

    for (const auto c : { Case { { 44, 60, 752, 300 }, false }, Case { { 52, 60, 1696, 900 }, false },
                          Case { { 40, 60, 400, 700 }, true }, Case { { 8, 60, 500, 900 }, true } })
    {
        const auto l = gearMeters::layout (c.area);
        EXPECT_EQ (l.stacked, c.stacked) << c.area.toString();

        for (const auto meter : { l.speed, l.level })
        {
            EXPECT_NEAR (meter.getWidth() / meter.getHeight(), aspect, 0.001f);
            EXPECT_TRUE (c.area.contains (meter)) << meter.toString() << " in " << c.area.toString();
        }

        EXPECT_TRUE (c.area.contains (l.lamps));
        EXPECT_FALSE (l.speed.intersects (l.level));
        EXPECT_FALSE (l.lamps.intersects (l.speed));
        EXPECT_FALSE (l.lamps.intersects (l.level));

        // Stacked meters leave the lamps to the right of the speed meter; side by side, the lamps
        // stand between the two.
        if (c.stacked)
        {
            EXPECT_GT (l.level.getY(), l.speed.getBottom());
            EXPECT_GT (l.lamps.getX(), l.speed.getRight());
        }
        else
        {
            EXPECT_GT (l.lamps.getX(), l.speed.getRight());
            EXPECT_GT (l.level.getX(), l.lamps.getRight());
        }
    }
}

TEST (GearMeters, DegenerateAreasGiveNoMetersAndNoNonsense)
{
    // In turn: an empty area, one too small for a meter, one with negative sides, and one with
    // width but no height.
    for (const auto area : { juce::Rectangle<float>(), juce::Rectangle<float> (10, 10, 5, 3),
                             juce::Rectangle<float> (0, 0, -40, -10), juce::Rectangle<float> (0, 0, 900, 0) })
    {
        const auto l = gearMeters::layout (area);

        for (const auto r : { l.speed, l.level, l.lamps })
        {
            // Infinity would pass the checks for zero or more below, so finite values are asked
            // for first.
            EXPECT_TRUE (std::isfinite (r.getX()) && std::isfinite (r.getY())
                         && std::isfinite (r.getWidth()) && std::isfinite (r.getHeight())) << area.toString();
            EXPECT_GE (r.getWidth(), 0.0f);
            EXPECT_GE (r.getHeight(), 0.0f);
        }

        // A height under one pixel stands for no meter.
        EXPECT_LT (l.speed.getHeight(), 1.0f) << area.toString();
        EXPECT_LT (l.level.getHeight(), 1.0f) << area.toString();
    }
}

//==============================================================================
namespace
{
    /** A Gear panel at the editor's default size, looking at an engine status of its own. */
    struct PanelFixture : testing::Test
    {
        static GearPanelAreas defaultAreas()
        {
            // These fit the 840 by 580 size set in open: the view area, plate and rule run from 44
            // to 796, which leaves 44 on each side, and the logo ends at 796 as well.
            GearPanelAreas a;
            a.viewArea = { 44, 60, 752, 300 };
            a.plate = { 44, 380, 752, 80 };
            a.rule = { 44.0f, 470.0f, 752.0f, 98.0f };
            a.logoArea = { 620.0f, 470.0f, 176.0f, 98.0f };
            a.cheekWidth = 30;
            a.divider = 470.0f;
            return a;
        }

        void open (int finish, bool light, int skin = 0)
        {
            // Each call makes a new panel, so needles, lamps and the render count start afresh,
            // while the status object keeps whatever the test last wrote to it.
            panel = std::make_unique<GearPanel> (status);
            // The panel has no parent in these tests, so the theme flag is set on the panel
            // itself.
            panel->getProperties().set (glass::themeKey::light, light);
            panel->setSize (840, 580);
            panel->setSkin (skin);
            panel->setFinish (finish);
            panel->setAreas (defaultAreas());
        }

        juce::Image snapshot() const
        {
            // At scale 1 a pixel in the picture has the same coordinates as in the panel, which
            // the pixel checks rely on.
            return panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
        }

        void settle (int ticks = 80)
        {
            for (int i = 0; i < ticks; ++i)
                panel->tick();
        }

        // Declared before the panel, which reads it on each tick, so that it is destroyed after
        // the panel.
        EngineStatus status;
        std::unique_ptr<GearPanel> panel;
    };

    float averageBrightness (const juce::Image& image, juce::Rectangle<int> area)
    {
        auto sum = 0.0f;
        auto n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x, ++n)
                sum += image.getPixelAt (x, y).getPerceivedBrightness();

        // An area without pixels gives 0 instead of a division by zero.
        return n > 0 ? sum / (float) n : 0.0f;
    }

    float darkest (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Starts at the brightest value, so an empty area returns 1. Pixels outside the image read
        // as transparent black and would give 0, so the area has to lie inside the picture.
        auto lowest = 1.0f;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                lowest = std::min (lowest, image.getPixelAt (x, y).getPerceivedBrightness());

        return lowest;
    }

    // A stretch of bare face between the meters and the plate.
    const juce::Rectangle<int> bareFace { 60, 364, 300, 10 };
}

TEST_F (PanelFixture, NothingIsRepaintedWhenNothingMoves)
{
    open (0, false);
    // The needles and lamps of a new panel may still be on their way to rest, and that movement
    // would count as repainting.
    settle();

    auto idle = 0;

    for (int i = 0; i < 60; ++i)
        idle += panel->tick().totalArea();

    EXPECT_EQ (idle, 0);

    // A moving SPEED needle repaints its own meter and nothing else.
    status.speed = 0.5f;
    const auto moving = panel->tick();
    // Stops the test here if there is no area, since the first one is read next.
    ASSERT_EQ (moving.count, 1);
    EXPECT_TRUE (moving.areas[0].contains (panel->getMeters().speed.getSmallestIntegerContainer()));
    EXPECT_FALSE (moving.areas[0].intersects (panel->getMeters().level.getSmallestIntegerContainer()));
}

TEST_F (PanelFixture, TickWithMovingNeedlesAndLampsNeverTouchesTheHeap)
{
    open (0, false);
    // A few ticks run before counting starts, so that anything set up on first use is not counted.
    settle (3);

    long long heap = 0;
    auto repainted = 0;
    {
        const ScopedAllocationCounter counter;

        for (int i = 0; i < 40; ++i)
        {
            // The four values repeat after 2, 3, 5 and 4 ticks, so together they repeat only after
            // 60, and each of the 40 ticks has a different mix.
            status.speed = (i % 2) == 0 ? 0.1f : 0.9f;
            status.level = (i % 3) == 0 ? 0.5f : 0.01f;
            status.stopState = i % 5;
            status.reversing = (i % 4) == 0;
            repainted += panel->tick().count;
        }

        // Read inside the block so that the count covers the ticks and not the test's own checks.
        heap = counter.allocations() + counter.frees();
    }

    // More than one area per tick on average shows that the panel really was busy while the heap
    // was watched.
    EXPECT_GT (repainted, 40);
    EXPECT_EQ (heap, 0);
}

TEST_F (PanelFixture, StillPictureIsRenderedOnlyWhenItsInputsChange)
{
    open (0, false);
    // The first snapshot renders the backdrop and the second has to reuse it. The speed change
    // after them moves a needle, which is not part of the still picture.
    snapshot();
    snapshot();
    status.speed = 0.2f;
    settle (5);
    snapshot();

    // The editor hands over the same skin, finish and areas on every layout and look change.
    panel->setSkin (0);
    panel->setFinish (0);
    panel->setAreas (defaultAreas());
    snapshot();
    EXPECT_EQ (panel->getBackdropRenders(), 1);

    // Mono is a property and not a setter call, so the panel has to notice the change by itself
    // when it next paints.
    panel->getProperties().set (glass::themeKey::mono, true);
    const auto grey = snapshot();
    EXPECT_EQ (panel->getBackdropRenders(), 2);

    // One point on the left cheek, which is 30 wide, one inside the view area, and one on the bare
    // face between the view area and the plate.
    for (const auto p : { juce::Point<int> (10, 300), juce::Point<int> (100, 200), juce::Point<int> (420, 368) })
    {
        const auto c = grey.getPixelAt (p.x, p.y);
        EXPECT_EQ (c.getRed(), c.getGreen());
        EXPECT_EQ (c.getGreen(), c.getBlue());
    }

    panel->setSize (900, 600);
    snapshot();
    EXPECT_EQ (panel->getBackdropRenders(), 3);

    panel->setFinish (3);
    snapshot();
    EXPECT_EQ (panel->getBackdropRenders(), 4);

    // Moving the top of the plate from 380 to 390 is enough: a change in one area alone makes the
    // picture out of date.
    auto moved = defaultAreas();
    moved.plate = moved.plate.withTrimmedTop (10);
    panel->setAreas (moved);
    snapshot();
    EXPECT_EQ (panel->getBackdropRenders(), 5);

    panel->setSkin (1);
    snapshot();
    EXPECT_EQ (panel->getBackdropRenders(), 6);
}

TEST_F (PanelFixture, PaleFinishesPrintDarkInkOnALighterFaceAndNavyIsDark)
{
    std::array<float, gearBackdrop::finishCount> face {};

    for (int finish = 0; finish < gearBackdrop::finishCount; ++finish)
    {
        const auto pale = finish == gearBackdrop::silver || finish == gearBackdrop::cream;
        open (finish, pale);
        const auto picture = snapshot();
        // The strip runs from y 364 to 374, between the view area's end at 360 and the plate's
        // start at 380, so neither meters nor plate affect the average.
        face[(size_t) finish] = averageBrightness (picture, bareFace);

        // The lamp captions are lettering in the panel's ink.
        const auto column = panel->getMeters().lamps;
        // Skips the first 45 pixels of the lamp column and takes its top quarter, which keeps to
        // the lettering of one lamp.
        const auto caption = juce::Rectangle<float> (column.getX() + 45.0f, column.getY(), column.getWidth() - 45.0f, column.getHeight() / 4.0f)
                                 .getSmallestIntegerContainer();
        // The darkest pixel stands for the ink, because an average over thin letters would mostly
        // measure the face behind them.
        const auto ink = pale ? darkest (picture, caption) : 0.0f;

        if (pale)
        {
            EXPECT_GT (face[(size_t) finish], 0.45f) << finish;
            EXPECT_LT (ink, 0.25f) << finish;
            EXPECT_LT (ink, face[(size_t) finish] - 0.25f) << finish;
        }

        if (finish == gearBackdrop::navy)
        {
            EXPECT_LT (face[(size_t) finish], 0.4f);
            const auto c = picture.getPixelAt (bareFace.getCentreX(), bareFace.getCentreY());
            EXPECT_GT (c.getBlue(), c.getRed());
        }
    }

    EXPECT_GT (face[gearBackdrop::silver], face[gearBackdrop::bronze] + 0.2f);
    EXPECT_GT (face[gearBackdrop::cream], face[gearBackdrop::black] + 0.3f);
}

TEST (GearBackdrop, MissingFinishedFaceFallsBackToThePlainFace)
{
    GearPictures plain;
    plain.face = skinResources::loadSkinImage (0, "gear_panel_jpg");
    ASSERT_TRUE (plain.face.isValid());

    // Copying shares the face picture, so the two sets differ only in the finished face: one has
    // none, the other uses the plain face.
    auto missing = plain;
    missing.finishedFace = {};
    plain.finishedFace = plain.face;

    const juce::Rectangle<int> bounds (0, 0, 400, 300);
    const GearLook look { 0, gearBackdrop::navy, false, false };
    const auto expected = gearBackdrop::render (bounds, 1.0f, {}, {}, look, plain);
    const auto fallback = gearBackdrop::render (bounds, 1.0f, {}, {}, look, missing);

    // Two pictures that were both black would also match, so at least one sampled point has to be
    // bright enough to be the face.
    auto faceShows = false;

    for (int y = 20; y < 300; y += 37)
        for (int x = 40; x < 360; x += 41)
        {
            EXPECT_EQ (fallback.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB());
            faceShows = faceShows || fallback.getPixelAt (x, y).getPerceivedBrightness() > 0.15f;
        }

    EXPECT_TRUE (faceShows);

    // With no face at all, the panel is left dark under the shade.
    const auto bare = gearBackdrop::render (bounds, 1.0f, {}, {}, look, {});
    EXPECT_LT (bare.getPixelAt (200, 150).getPerceivedBrightness(), 0.1f);
}

TEST (GearBackdrop, FinishesRecolourTheFace)
{
    const auto face = skinResources::loadSkinImage (0, "gear_panel_jpg");
    ASSERT_TRUE (face.isValid());
    // Bronze is the face as it comes: the same pixel data is handed back without a copy.
    EXPECT_EQ (gearBackdrop::finishFace (face, gearBackdrop::bronze).getPixelData(), face.getPixelData());
    EXPECT_TRUE (gearBackdrop::finishFace ({}, gearBackdrop::navy).isNull());

    const auto navy = gearBackdrop::finishFace (face, gearBackdrop::navy);
    ASSERT_EQ (navy.getBounds(), face.getBounds());
    float h = 0, s = 0, b = 0;
    navy.getPixelAt (face.getWidth() / 2, face.getHeight() / 2).getHSB (h, s, b);
    // Hue runs from 0 to 1, so 0.61 is about 220 degrees, a blue.
    EXPECT_NEAR (h, 0.61f, 0.02f);
}

TEST_F (PanelFixture, DegenerateAreasPaintWithoutMeters)
{
    open (0, false);
    GearPanelAreas tiny;
    // The view area is too small for meters, the plate has no width, and cheeks of 2000 are wider
    // than the whole panel, so the face between them would come out negative.
    tiny.viewArea = { 10, 10, 3, 2 };
    tiny.plate = { 0, 0, 0, 40 };
    tiny.cheekWidth = 2000;
    panel->setAreas (tiny);
    settle (3);
    const auto picture = snapshot();
    EXPECT_EQ (picture.getWidth(), 840);

    // A panel without any size must still tick and has nothing to repaint.
    panel->setSize (0, 0);
    settle (3);
    EXPECT_EQ (panel->tick().totalArea(), 0);
}

TEST (GearPanelHook, TalkIsReadOnceWhenThePanelIsMade)
{
    EngineStatus status;
    // The optional lets the variable be withdrawn partway through the test: the first panel is
    // made while it is set, the second after reset has ended it. The first must keep its talk flag
    // even so.
    std::optional<ScopedEnvironmentVariable> talk (std::in_place, "MORVANE_TEST_TALK", "1");
    GearPanel talking (status);
    talk.reset();
    GearPanel quiet (status);

    EXPECT_TRUE (talking.getState().talk);
    EXPECT_FALSE (quiet.getState().talk);
}

TEST (GearBackdrop, PaleFinishesTakeTheLightInTheirOwnColour)
{
    // Where the room's violet and blue lights fall on the face (the middles of the two pools),
    // Silver stays grey and Cream stays cream: neither turns lavender or pink.
    const auto face = skinResources::loadSkinImage (0, "gear_panel_jpg");
    ASSERT_TRUE (face.isValid());

    const juce::Rectangle<int> bounds (0, 0, 400, 300);
    const GearPanelAreas areas;
    const auto faceWidth = (float) (bounds.getWidth() - 2 * areas.cheekWidth);
    // One point lies near the upper left and one near the lower right, each moved a few pixels
    // towards the middle. With a height of 300 they fall at y 49 and 266.
    const std::array<juce::Point<int>, 2> poolMiddles { {
        { areas.cheekWidth + juce::roundToInt (0.08f * faceWidth) + 6, juce::roundToInt (0.15f * 300.0f) + 4 },
        { areas.cheekWidth + juce::roundToInt (0.92f * faceWidth) - 6, juce::roundToInt (0.9f * 300.0f) - 4 } } };

    for (const auto finish : { (int) gearBackdrop::silver, (int) gearBackdrop::cream })
    {
        GearPictures pictures;
        pictures.face = face;
        pictures.finishedFace = gearBackdrop::finishFace (face, finish);
        const auto panel = gearBackdrop::render (bounds, 1.0f, areas, {}, { 0, finish, true, false }, pictures);

        for (const auto at : poolMiddles)
        {
            float h = 0, s = 0, b = 0;
            panel.getPixelAt (at.x, at.y).getHSB (h, s, b);

            // Grey has no meaningful hue, so Silver is judged by how little colour it has. Cream
            // is judged by its hue, where 0.11 is about 40 degrees, a warm yellow.
            if (finish == gearBackdrop::silver)
                EXPECT_LT (s, 0.08f) << at.toString();
            else
                EXPECT_NEAR (h, 0.11f, 0.05f) << at.toString();
        }
    }
}
