#include "EngineHarness.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    using testSignals::noise;

    constexpr double beat = 24000.0;   // samples per beat at 120 bpm and 48 kHz

    /** Counts the samples, one block of one sample at a time, until the engine leaves a state. */
    long long samplesIn (EngineHarness& h, StopState state, long long limit)
    {
        long long count = 0;

        while (h.engine.getStopState() == state && count < limit)
        {
            h.run (1, 1);
            ++count;
        }

        return count;
    }
}

//==============================================================================
TEST (StopEngine, DefaultParametersPassTheInputExactly)
{
    struct Case { double sampleRate; int channels; int blockSize; bool hostPlays; };
    const Case cases[] = {
        { 44100.0, 2, 1, false },   { 48000.0, 2, 64, false }, { 48000.0, 1, 333, true },
        { 96000.0, 2, 512, true },  { 192000.0, 2, 4096, false },
    };

    for (const auto& c : cases)
    {
        EngineHarness h (c.sampleRate, c.channels);

        if (c.hostPlays)
            h.play (2.5);

        const auto output = h.run (20000, c.blockSize, noise);

        for (size_t i = 0; i < output.size(); ++i)
            ASSERT_EQ (output[i], noise ((long long) i)) << "sample " << i << " at " << c.sampleRate << " Hz, block " << c.blockSize;

        EXPECT_EQ (h.status.stopState.load(), 0);
        EXPECT_EQ (h.status.speed.load(), 1.0f);
    }
}

TEST (StopEngine, PreparationSizesTheHistoryAndKeepsItWhenUnchanged)
{
    EngineStatus status;
    StopEngine engine;
    engine.prepare (48000.0, 2, 24.0, status);
    EXPECT_EQ (engine.getHistoryLength(), 48000 * 24 + 16);
    EXPECT_EQ (engine.getMaxLag(), 48000.0 * 24.0);
    EXPECT_EQ (engine.getFadeLength(), 192);

    engine.prepare (0.0, 0, 24.0, status);   // a rate of 0 counts as 48 kHz, channels as 1
    EXPECT_EQ (engine.getSampleRate(), 48000.0);
    EXPECT_EQ (engine.getHistoryLength(), 48000 * 24 + 16);

    engine.prepare (8000.0, 1, 0.01, status);
    EXPECT_EQ (engine.getHistoryLength(), 1024);
}

TEST (StopEngine, DoesNothingBeforePreparation)
{
    StopEngine engine;
    EngineStatus status;
    float samples[4] = { 0.1f, 0.2f, 0.3f, 0.4f };
    float* channels[] = { samples };
    EngineControls controls;
    controls.stopPressed = true;
    engine.process (channels, 1, 0, 4, controls, {}, status);
    EXPECT_EQ (samples[3], 0.4f);
    EXPECT_EQ (engine.getStopState(), StopState::playing);
}

//==============================================================================
TEST (StopMotion, SlowDownFollowsTheShapeAndBuildsItsLag)
{
    // "1 beat" at 120 bpm: 24000 samples from full speed to the standstill.
    struct Case { float shape; double speedHalfWay; double lagAtStandstill; };
    const Case cases[] = {
        { -1.0f, 1.0 - std::pow (0.5, 1.0 / 3.0), beat / (1.0 / 3.0 + 1.0) },
        { 0.0f, 0.5, beat / 2.0 },
        { 1.0f, 0.875, beat / 4.0 },
    };

    for (const auto& c : cases)
    {
        EngineHarness h;
        h.controls.stopShape = c.shape;
        h.controls.stayBeats = -1.0;
        h.controls.stopPressed = true;

        h.run (12000, 1);
        EXPECT_NEAR (h.engine.getSpeed(), c.speedHalfWay, 1.0e-3) << "shape " << c.shape;

        // The lag at every point is the integral of (1 - speed) so far: read it off the ramp,
        // while the speed is still above 12 %, below which every machine fades the level out.
        const auto exponent = std::pow (3.0, (double) c.shape);
        const auto lags = h.runLags (4000, 100);
        const auto t = 16000.0 / beat;
        EXPECT_NEAR (lags.back(), beat * std::pow (t, exponent + 1.0) / (exponent + 1.0), 1.0) << "shape " << c.shape;

        h.run (8100, 1);
        ASSERT_EQ (h.engine.getStopState(), StopState::stopped) << "shape " << c.shape;
        EXPECT_NEAR (h.engine.getStopLag() - 100.0, c.lagAtStandstill, 1.5) << "shape " << c.shape;

        // Standing still, the lag grows by one sample per sample (and the sound is silent).
        const auto before = h.engine.getTotalLag();
        h.run (10, 1);
        EXPECT_EQ (h.engine.getTotalLag() - before, 10.0);
        EXPECT_EQ (h.block[0][0], 0.0f);
    }
}

TEST (StopMotion, LinearStopOverOneBeatStandsStillWithTwelveThousandSamplesOfLag)
{
    EngineHarness h;
    h.controls.stayBeats = -1.0;
    h.controls.stopPressed = true;

    h.run (1, 1);
    EXPECT_EQ (h.engine.getStopState(), StopState::stopping);
    EXPECT_NEAR ((double) samplesIn (h, StopState::stopping, 30000), 23999.0, 1.0);
    EXPECT_NEAR (h.engine.getStopLag(), 12000.0, 1.0);
    EXPECT_NEAR (h.engine.getTotalLag(), 12000.0, 1.0);
}

TEST (StopMotion, StayStoppedLengthsHoldTheStandstill)
{
    struct Case { double stayBeats; long long standstill; };
    const Case cases[] = { { 0.0, 1 }, { 0.25, 6000 }, { 1.0, 24000 }, { 4.0, 96000 } };

    for (const auto& c : cases)
    {
        EngineHarness h;
        h.controls.stayBeats = c.stayBeats;
        h.controls.stopBeats = 0.25;
        h.controls.stopPressed = true;

        h.run (6000, 500);
        samplesIn (h, StopState::stopping, 10);
        ASSERT_EQ (h.engine.getStopState(), StopState::stopped);
        EXPECT_EQ (samplesIn (h, StopState::stopped, 200000), c.standstill) << c.stayBeats << " beats";

        // "Instant": straight back to the song, and the stop runs its course though STOP is held.
        EXPECT_EQ (h.engine.getStopState(), StopState::playing);
        h.run (400, 100);
        EXPECT_EQ (h.lagOfNextSample(), 0.0);
    }
}

TEST (StopMotion, UntilLetGoWithInstantCutsStraightBack)
{
    EngineHarness h;
    h.controls.stayBeats = -1.0;
    h.controls.stopPressed = true;
    h.run (12000, 100);
    EXPECT_NEAR (h.engine.getSpeed(), 0.5, 1.0e-3);

    h.controls.stopPressed = false;
    const auto lags = h.runLags (200, 100);
    EXPECT_EQ (h.engine.getStopState(), StopState::playing);

    // The old read head fades out under the live one over 4 ms, then the output is the input.
    EXPECT_NEAR (lags[0], 3000.0, 1.0);
    EXPECT_NEAR (lags[96], 1500.0, 20.0);
    EXPECT_EQ (lags[192], 0.0);
    EXPECT_EQ (lags[199], 0.0);
}

TEST (StopMotion, SpinUpFromHalfSpeedKeepsTheLagThenDropsItWithACrossfade)
{
    EngineHarness h;
    h.controls.stayBeats = -1.0;
    h.controls.start = StartMode::spinUp;
    h.controls.startBeats = 1.0;
    h.controls.stopPressed = true;
    h.run (12000, 100);

    h.controls.stopPressed = false;
    h.run (1, 1);
    ASSERT_EQ (h.engine.getStopState(), StopState::spinningUp);

    // From half speed the spin-up takes half its time, and adds to the lag built so far.
    EXPECT_NEAR ((double) samplesIn (h, StopState::spinningUp, 30000) + 1.0, 12000.0, 2.0);
    EXPECT_EQ (h.engine.getStopState(), StopState::playing);
    EXPECT_EQ (h.engine.getFadeCount(), h.engine.getFadeLength() - 1);

    const auto lags = h.runLags (300, 1);
    EXPECT_GT (lags[0], 5900.0);
    EXPECT_LT (lags[0], 6000.0);

    for (size_t i = 1; i < 191; ++i)
        EXPECT_LT (lags[i], lags[i - 1]) << "sample " << i;

    EXPECT_EQ (lags[191], 0.0);
}

TEST (StopMotion, StandstillStartSpinsUpFromTheSongsPosition)
{
    EngineHarness h;
    h.controls.stayBeats = 0.0;
    h.controls.start = StartMode::spinUp;
    h.controls.startBeats = 1.0;
    h.controls.stopPressed = true;
    h.run (24000, 100);
    samplesIn (h, StopState::stopping, 10);
    samplesIn (h, StopState::stopped, 10);
    ASSERT_EQ (h.engine.getStopState(), StopState::spinningUp);

    // The lag of the slow-down is dropped at once; a full spin-up then builds half a beat.
    EXPECT_LT (h.engine.getStopLag(), 1.0);
    auto lagBuilt = 0.0;

    while (h.engine.getStopState() == StopState::spinningUp)
        lagBuilt = h.lagOfNextSample();

    EXPECT_NEAR (lagBuilt, beat / 2.0, 2.0);
}

TEST (StopMotion, PressDuringSpinUpSlowsDownFromTheCurrentSpeed)
{
    EngineHarness h;
    h.controls.stayBeats = -1.0;
    h.controls.start = StartMode::spinUp;
    h.controls.startBeats = 1.0;
    h.controls.stopPressed = true;
    h.run (30000, 100);                 // standing still

    h.controls.stopPressed = false;
    h.run (12000, 100);                 // spun up to half speed
    ASSERT_EQ (h.engine.getStopState(), StopState::spinningUp);
    const auto speedAtPress = h.engine.getSpeed();
    EXPECT_NEAR (speedAtPress, 0.5, 1.0e-3);

    h.controls.stopPressed = true;
    h.run (1, 1);
    EXPECT_EQ (h.engine.getStopState(), StopState::stopping);

    // A full slow-down time again, from the speed the spin-up had reached.
    h.run (11999, 100);
    EXPECT_NEAR (h.engine.getSpeed(), speedAtPress * 0.5, 1.0e-3);
    EXPECT_NEAR ((double) samplesIn (h, StopState::stopping, 30000), 12000.0, 2.0);
}

TEST (StopMotion, StopLagIsCappedAtTheHistory)
{
    // A 4-bar slow-down at 20 bpm with a short history would need far more lag than it holds.
    EngineHarness h (48000.0, 1, 0.25);
    h.transport.bpm = 20.0;
    h.controls.stopBeats = 16.0;
    h.controls.stayBeats = -1.0;
    h.controls.stopPressed = true;
    h.run (300000, 1000);
    EXPECT_EQ (h.engine.getStopLag(), h.engine.getMaxLag());
    EXPECT_NEAR (h.lagOfNextSample(), h.engine.getMaxLag(), 0.1);
}

//==============================================================================
TEST (StopEngine, SamplesThatAreNotNumbersAreStoredAsSilence)
{
    EngineHarness h (48000.0, 2);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    auto input = [&] (long long n) -> float
    {
        if (n >= 1000 && n < 1064)
            return (n % 3 == 0) ? nan : (n % 3 == 1 ? inf : -inf);

        return noise (n);
    };

    auto output = h.run (1200, 64, input);

    for (size_t i = 1064; i < output.size(); ++i)
        ASSERT_EQ (output[i], noise ((long long) i)) << "right after the burst, sample " << i;

    // A stop reads back over the bad block: every sample stays a number.
    h.controls.stayBeats = 0.25;
    h.controls.stopPressed = true;
    h.controls.start = StartMode::spinUp;
    output = h.run (60000, 64, input);

    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_TRUE (std::isfinite (output[i])) << "sample " << i;

    for (const auto& channel : h.block)
        for (const auto sample : channel)
            ASSERT_TRUE (std::isfinite (sample));
}
