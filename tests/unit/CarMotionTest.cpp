#include "AllocationCounter.h"

#include "assets/SkinResources.h"
#include "engine/EngineStatus.h"
#include "scenes/CarMotion.h"
#include "scenes/CarPaint.h"
#include "scenes/SceneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    CarStatus playing (float speed = 1.0f)
    {
        CarStatus s;
        s.speed = speed;
        s.hostPlaying = true;
        s.hostTempo = 120.0f;
        return s;
    }

    CarStatus inState (StopState state, float speed)
    {
        auto s = playing (speed);
        s.stopState = state;
        return s;
    }

    void run (CarMotion& motion, const CarStatus& status, int ticks, int camera = CarMotion::top)
    {
        for (int i = 0; i < ticks; ++i)
            motion.tick (status, camera);
    }

    /** How often the car crosses from one side of its swing to the other over a number of ticks,
        with the bar's progress following a host at 120 bpm in 4/4 (or the hook's own clock).
    */
    int swingCrossings (CarMotion& motion, CarStatus status, int ticks, bool followHost)
    {
        int crossings = 0;
        float previousSide = 0.0f;

        for (int i = 0; i < ticks; ++i)
        {
            if (followHost)
                status.patternProgress = std::fmod (motion.clock * 2.0f / 4.0f, 1.0f);

            motion.tick (status, CarMotion::top);

            // The swing is centred 42.5 units up the road when fully drifting.
            const auto side = motion.lateral + 42.5f * motion.drift;

            if (previousSide != 0.0f && (side > 0.0f) != (previousSide > 0.0f))
                ++crossings;

            previousSide = side;
        }

        return crossings;
    }
}

TEST (CarMotion, StandsStillWhileNothingRunsAndFollowsTheSpeedWhilePlaying)
{
    CarMotion motion;
    auto idle = playing (1.0f);
    idle.hostPlaying = false;
    run (motion, idle, 30);
    EXPECT_EQ (motion.speed, 0.0f);
    EXPECT_EQ (motion.distance, 0.0f);
    EXPECT_EQ (motion.wheelAngle, 0.0f);

    // A reverse or scratch moves the car even with the host stopped.
    auto scratching = idle;
    scratching.reversing = true;
    scratching.speed = -1.0f;
    run (motion, scratching, 1);
    EXPECT_NEAR (motion.speed, -0.55f, 1.0e-6f);

    CarMotion driving;
    run (driving, playing (1.0f), 1);
    EXPECT_NEAR (driving.speed, 0.55f, 1.0e-6f);
    run (driving, playing (1.0f), 1);
    EXPECT_NEAR (driving.speed, 0.7975f, 1.0e-6f);
    EXPECT_NEAR (driving.distance, (0.55f + 0.7975f) * 470.0f / 30.0f, 1.0e-3f);

    // Out-of-range and broken speeds are clamped or ignored.
    CarMotion wild;
    run (wild, playing (40.0f), 60);
    EXPECT_NEAR (wild.speed, 1.5f, 1.0e-4f);
    run (wild, playing (std::nanf ("")), 60);
    EXPECT_TRUE (std::isfinite (wild.speed));
}

TEST (CarMotion, BrakesInAStopWhileStillRollingWithSmokeFromAllFourTyres)
{
    CarMotion motion;
    run (motion, playing (1.0f), 30);
    ASSERT_EQ (motion.brake, 0.0f);

    const auto stopping = inState (StopState::stopping, 0.8f);
    run (motion, stopping, 1);
    EXPECT_NEAR (motion.brake, 0.5f, 1.0e-6f);
    run (motion, stopping, 1);
    EXPECT_NEAR (motion.brake, 0.75f, 1.0e-6f);
    EXPECT_GT (motion.brakeLights, 0.5f);
    run (motion, stopping, 10);

    // Smoke and marks from the front tyres too: some particles lie ahead of the rear axle line.
    const auto rearX = 290.0f + sceneGeometry::topCar::rearAxle * 178.0f + motion.distance;
    int aheadOfRear = 0, alive = 0;

    for (const auto& p : motion.smoke)
        if (p.life > 0.0f)
        {
            ++alive;
            aheadOfRear += p.x > rearX + 40.0f ? 1 : 0;
        }

    EXPECT_GT (alive, 20);
    EXPECT_GT (aheadOfRear, 5);

    // Once the car has all but stopped, the brake lets go by 0.15 a tick; the lights stay on.
    const auto standing = inState (StopState::stopping, 0.0f);
    run (motion, standing, 8);
    ASSERT_LE (motion.speed, 0.04f);
    const auto before = motion.brake;
    run (motion, standing, 1);
    EXPECT_NEAR (motion.brake, before * 0.85f, 1.0e-6f);
    EXPECT_GT (motion.brakeLights, 0.9f);
}

TEST (CarMotion, BurnsOutInASpinUpUntilNearlyBackToSpeed)
{
    CarMotion motion;
    const auto spinning = inState (StopState::spinningUp, 0.5f);
    run (motion, spinning, 1);
    EXPECT_NEAR (motion.burnout, 0.35f, 1.0e-6f);
    run (motion, spinning, 1);
    EXPECT_NEAR (motion.burnout, 0.35f + 0.65f * 0.35f, 1.0e-6f);

    run (motion, spinning, 40);
    EXPECT_GT (motion.burnout, 0.999f);
    EXPECT_LT (motion.launch, 0.01f);
    EXPECT_NEAR (motion.rearSpinRate, 40.0f, 0.1f);

    // The rear wheels run 40 radians a second ahead of the front ones.
    const auto rearAhead = motion.rearExtraAngle;
    run (motion, spinning, 30);
    EXPECT_NEAR (motion.rearExtraAngle - rearAhead, 40.0f, 0.2f);

    // Back at 0.97 and above, the burnout fades even while the state still says spinning up.
    const auto nearlyThere = inState (StopState::spinningUp, 1.0f);
    int ticks = 0;

    while (motion.speed < 0.97f && ticks < 30)
    {
        motion.tick (nearlyThere, CarMotion::top);
        ++ticks;
    }

    const auto atSpeed = motion.burnout;
    run (motion, nearlyThere, 1);
    EXPECT_NEAR (motion.burnout, atSpeed * 0.65f, 1.0e-6f);
}

TEST (CarMotion, LaunchesWhenTheSoundCutsBackInAndSettlesBy086)
{
    CarMotion motion;
    run (motion, inState (StopState::stopped, 0.0f), 20);
    ASSERT_EQ (motion.launch, 0.0f);

    const auto cutIn = playing (1.0f);
    run (motion, cutIn, 1);
    EXPECT_EQ (motion.launch, 1.0f);
    EXPECT_NEAR (motion.rearSpinRate, 18.0f, 1.0e-4f);
    EXPECT_LT (motion.surge, 0.0f);      // thrown back by the pull

    // The launch holds while the speed still climbs faster than 4 a second, then decays.
    float previous = motion.launch;

    for (int tick = 0; tick < 12; ++tick)
    {
        const auto speedBefore = motion.speed;
        motion.tick (cutIn, CarMotion::top);
        const auto acceleration = (motion.speed - speedBefore) * 30.0f;

        if (acceleration > 4.0f)
            EXPECT_EQ (motion.launch, 1.0f);
        else
            EXPECT_NEAR (motion.launch, previous * 0.86f, 1.0e-6f);

        previous = motion.launch;
    }
}

TEST (CarMotion, SwingsOncePerBeatWithAPatternOrTheDriftHook)
{
    // 120 bpm in 4/4: 8 beats take 4 seconds, 120 ticks.
    CarMotion host;
    auto pattern = playing (1.0f);
    pattern.patternNumber = 3;
    pattern.beatsPerBar = 4.0;
    swingCrossings (host, pattern, 60, true);   // the drift builds up
    EXPECT_GT (host.drift, 0.99f);
    const auto crossings = swingCrossings (host, pattern, 120, true);
    EXPECT_GE (crossings, 7);
    EXPECT_LE (crossings, 9);
    EXPECT_GT (std::abs (host.heading), 0.01f);
    EXPECT_LE (std::abs (host.heading), 0.55f + 0.1f);

    // Without a pattern the drift dies away and the car runs straight.
    CarMotion plain;
    run (plain, playing (1.0f), 60);
    EXPECT_EQ (plain.drift, 0.0f);
    EXPECT_EQ (plain.lateral, 0.0f);

    // The hook drifts with no host at all.
    CarMotion hooked;
    hooked.testDrift = true;
    CarStatus noHost;
    noHost.patternProgress = -1.0f;
    swingCrossings (hooked, noHost, 60, false);
    EXPECT_GT (hooked.drift, 0.99f);
    const auto hookedCrossings = swingCrossings (hooked, noHost, 120, false);
    EXPECT_GE (hookedCrossings, 7);
    EXPECT_LE (hookedCrossings, 9);
}

TEST (CarMotion, RingsKeepTheirSizeAndOverwriteTheOldestWithoutAllocating)
{
    CarMotion motion;
    run (motion, playing (1.0f), 10);

    long long heapCalls = 0;
    {
        const ScopedAllocationCounter counter;

        for (int round = 0; round < 20; ++round)
        {
            run (motion, inState (StopState::stopping, 1.0f), 50, CarMotion::chase);
            run (motion, inState (StopState::spinningUp, 0.5f), 50, CarMotion::side);
        }

        heapCalls = counter.allocations() + counter.frees();
    }

    EXPECT_EQ (heapCalls, 0);

    // Every slot of each ring has been used, and nothing older than the ring can hold survives:
    // braking hard, all four tyres mark every tick and fill the 700 slots in 175 ticks.
    run (motion, inState (StopState::stopping, 1.0f), 200);
    float oldestMark = 0.0f;

    for (const auto& mark : motion.skids)
    {
        EXPECT_GT (mark.alpha, 0.0f);
        oldestMark = juce::jmax (oldestMark, mark.age);
    }

    EXPECT_LE (oldestMark, 176.0f / 30.0f);

    for (const auto& p : motion.smoke)
        EXPECT_NE (p.lifetime, 1.0f);           // every particle was born at least once

    int livePuffs = 0;

    for (const auto& p : motion.puffs)
        livePuffs += p.life > 0.0f ? 1 : 0;

    EXPECT_GT (livePuffs, 40);
    motion.clearPuffs();

    for (const auto& p : motion.puffs)
        EXPECT_LE (p.life, 0.0f);
}

TEST (CarMotion, RunsTheSameWayEveryTime)
{
    CarMotion a, b;
    const auto stopping = inState (StopState::stopping, 0.9f);
    run (a, stopping, 40, CarMotion::chase);
    run (b, stopping, 40, CarMotion::chase);
    EXPECT_EQ (a.smokeNext, b.smokeNext);
    EXPECT_EQ (a.smoke[5].x, b.smoke[5].x);
    EXPECT_EQ (a.puffs[7].vx, b.puffs[7].vx);
    EXPECT_EQ (a.shakeX, b.shakeX);
}

TEST (CarMotion, PicksWheelRoadAndPoseFrames)
{
    // Above 32 radians a second the wheel shows its blurred frame.
    EXPECT_EQ (CarMotion::wheelFrame (0.0f, 32.5f), 12);
    EXPECT_EQ (CarMotion::wheelFrame (0.0f, -33.0f), 12);
    EXPECT_EQ (CarMotion::wheelFrame (0.0f, 31.5f), 0);
    EXPECT_EQ (CarMotion::wheelFrame (0.10471976f * 3.5f, 10.0f), 3);
    EXPECT_EQ (CarMotion::wheelFrame (-0.05f, 10.0f), 11);
    EXPECT_EQ (CarMotion::wheelFrame (0.10471976f * 12.5f, 10.0f), 0);

    // At speed 1 the wheels roll at 68 rad/s (blurred); the blur starts near speed 0.47; in a
    // burnout the rear wheel blurs at lower speeds.
    CarMotion motion;
    run (motion, playing (1.0f), 30);
    EXPECT_GT (motion.rollingRadiansPerSecond(), 32.0f);
    run (motion, playing (0.45f), 30);
    EXPECT_LT (motion.rollingRadiansPerSecond(), 32.0f);
    run (motion, inState (StopState::spinningUp, 0.3f), 30);
    EXPECT_EQ (CarMotion::wheelFrame (0.0f, motion.rollingRadiansPerSecond() + motion.rearSpinRate), 12);

    // The chase road runs through its 36 frames once per 20 m (400 stage units).
    CarMotion road;
    EXPECT_EQ (road.chaseRoadFrame (36), 0);
    road.distance = 200.0f;
    EXPECT_EQ (road.chaseRoadFrame (36), 18);
    road.distance = -1.0f;
    EXPECT_EQ (road.chaseRoadFrame (36), 35);

    // Hours of driving later the road still moves by the frame: 10^9 units is a whole number of loops.
    road.distance = 1.0e9 + 200.0;
    EXPECT_EQ (road.chaseRoadFrame (36), 18);
    road.distance = 1.0e9 + 200.0 + 400.0 / 36.0;
    EXPECT_EQ (road.chaseRoadFrame (36), 19);
    road.speed = 0.3f;
    EXPECT_FALSE (road.chaseRoadBlurred());
    road.speed = -0.4f;
    EXPECT_TRUE (road.chaseRoadBlurred());

    // Turned more than 5 degrees in the picture shows the turned pose, with a little roll.
    CarMotion pose;
    EXPECT_EQ (pose.chasePose(), 1);
    pose.heading = juce::degreesToRadians (10.0f);
    EXPECT_EQ (pose.chasePose(), 0);
    pose.heading = juce::degreesToRadians (-10.0f);
    EXPECT_EQ (pose.chasePose(), 2);
    EXPECT_NEAR (pose.chaseTilt(), juce::degreesToRadians ((6.5f - 10.0f) * -0.35f), 1.0e-5f);
}

//==============================================================================
namespace
{
    /** A picture with a shaded red panel, grey trim, a blue light and a transparent corner. */
    juce::Image paintedPanel()
    {
        juce::Image image (juce::Image::ARGB, 40, 4, true);

        for (int x = 0; x < 40; ++x)
        {
            const auto shade = (juce::uint8) (60 + x * 4);
            image.setPixelAt (x, 0, juce::Colour (shade, (juce::uint8) (shade / 10), (juce::uint8) (shade / 8)));
            image.setPixelAt (x, 1, juce::Colour (shade, shade, shade));
            image.setPixelAt (x, 2, juce::Colour ((juce::uint8) 20, (juce::uint8) 40, shade));
        }

        return image;
    }

    float brightnessOf (juce::Colour c)
    {
        return (float) juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) / 255.0f;
    }
}

TEST (CarPaint, PaintZeroLeavesThePicturesAsDelivered)
{
    const auto panel = paintedPanel();
    EXPECT_EQ (carPaint::paintTopView (panel, 0).getPixelData(), panel.getPixelData());
    EXPECT_EQ (carPaint::paintMasked (panel, panel, 0).getPixelData(), panel.getPixelData());
    EXPECT_EQ (carPaint::paintMasked (panel, {}, 5).getPixelData(), panel.getPixelData());
    EXPECT_FALSE (carPaint::paintTopView ({}, 3).isValid());
}

TEST (CarPaint, BlackKeepsTheShadingAndOnlyRedChangesOnTheTopView)
{
    const auto panel = paintedPanel();
    const auto black = carPaint::paintTopView (panel, carPaint::black);
    ASSERT_NE (black.getPixelData(), panel.getPixelData());

    float previous = -1.0f;

    for (int x = 0; x < 40; ++x)
    {
        const auto painted = black.getPixelAt (x, 0);
        EXPECT_LE (brightnessOf (painted), 0.25f) << x;
        EXPECT_GE (brightnessOf (painted), previous - 1.0e-3f) << x;   // darker stays darker
        previous = brightnessOf (painted);

        EXPECT_EQ (black.getPixelAt (x, 1), panel.getPixelAt (x, 1)) << x;     // grey trim
        EXPECT_EQ (black.getPixelAt (x, 2), panel.getPixelAt (x, 2)) << x;     // the blue light
        EXPECT_EQ (black.getPixelAt (x, 3).getAlpha(), 0) << x;
    }

    EXPECT_GT (brightnessOf (black.getPixelAt (39, 0)) - brightnessOf (black.getPixelAt (0, 0)), 0.05f);

    // Blue turns the hue of red toward blue; white lifts it.
    EXPECT_GT (carPaint::paintedColour (juce::Colour (0xffd01c24), 5).getBlue(), 150);
    EXPECT_GT (brightnessOf (carPaint::paintedColour (juce::Colour (0xff601010), carPaint::white)), 0.7f);
}

TEST (CarPaint, MaskedPaintChangesOnlyMaskedPixels)
{
    const auto body = paintedPanel();
    juce::Image mask (juce::Image::ARGB, 40, 4, true);
    mask.clear ({ 0, 0, 20, 4 }, juce::Colours::white);

    const auto painted = carPaint::paintMasked (body, mask, 5);

    for (int y = 0; y < 4; ++y)
        for (int x = 20; x < 40; ++x)
            EXPECT_EQ (painted.getPixelAt (x, y), body.getPixelAt (x, y));

    // Under the mask even the grey and blue rows move toward the paint (the mask says what is paint).
    EXPECT_NE (painted.getPixelAt (5, 0), body.getPixelAt (5, 0));
    EXPECT_GT (painted.getPixelAt (5, 0).getBlue(), painted.getPixelAt (5, 0).getRed());
    EXPECT_EQ (painted.getPixelAt (5, 3).getAlpha(), 0);
}

TEST (CarPaint, TopViewCarsTurnBlackButKeepTheirGlassAndTyres)
{
    for (int car = 0; car < sceneGeometry::topCar::count; ++car)
    {
        const auto raw = skinResources::loadImage ("car_" + juce::String (car) + "_png");
        ASSERT_TRUE (raw.isValid()) << car;
        const auto black = carPaint::paintTopView (raw, carPaint::black);

        int red = 0, changed = 0, changedNotRed = 0;

        for (int y = 0; y < raw.getHeight(); y += 3)
            for (int x = 0; x < raw.getWidth(); x += 3)
            {
                const auto before = raw.getPixelAt (x, y), after = black.getPixelAt (x, y);
                const auto isRed = before.getAlpha() > 200 && before.getSaturation() > 0.5f
                                && juce::jmin (before.getHue(), 1.0f - before.getHue()) < 0.04f;
                red += isRed ? 1 : 0;

                if (before != after)
                {
                    ++changed;
                    changedNotRed += before.getSaturation() < 0.2f ? 1 : 0;
                    EXPECT_EQ (before.getAlpha(), after.getAlpha());
                }
            }

        EXPECT_GT (red, 1000) << car;
        EXPECT_GE (changed, red) << car;
        EXPECT_EQ (changedNotRed, 0) << car;
    }
}
