#include "EngineHarness.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int bendSamples = 1440;   // 30 ms at 48 kHz
}

TEST (Reverse, BendsIntoPlayingBackwardsOverThirtyMilliseconds)
{
    EngineHarness h;
    h.run (10000, 500);
    h.controls.reversePressed = true;

    // Held for 5 ms, the rate has bent a third of the way and about 40 samples of lag are built.
    const auto lags = h.runLags (240, 16);
    EXPECT_NEAR (h.engine.getReverseRate(), 1.0 - 240.0 / 720.0, 1.0e-9);
    EXPECT_NEAR (h.engine.getReverseLag(), 240.0 * 241.0 / 2.0 / 720.0, 1.0e-6);
    EXPECT_NEAR (lags.back(), 240.0 * 241.0 / 2.0 / 720.0, 0.02);

    // Once bent, the sound runs backwards at normal speed: two samples of lag per sample.
    h.run (bendSamples, 64);
    EXPECT_EQ (h.engine.getReverseRate(), -1.0);
    EXPECT_EQ (h.status.speed.load(), -1.0f);
    EXPECT_TRUE (h.status.reversing.load());

    const auto backwards = h.run (100, 100);

    for (size_t i = 1; i < backwards.size(); ++i)
        EXPECT_FLOAT_EQ (backwards[i - 1] - backwards[i], (float) (1.0 / EngineHarness::rampScale)) << i;
}

TEST (Reverse, LagStopsAtTheHistoryAndTheSoundPlaysOnForward)
{
    EngineHarness h (48000.0, 1, 0.25);
    const auto maxLag = h.engine.getMaxLag();
    h.run (20000, 500);
    h.controls.reversePressed = true;
    h.run ((long long) (maxLag / 2.0) + bendSamples + 1000, 256);

    EXPECT_EQ (h.engine.getReverseLag(), maxLag);
    const auto lags = h.runLags (50, 10);

    for (const auto lag : lags)
        EXPECT_NEAR (lag, maxLag, 0.02);

    EXPECT_EQ (h.status.speed.load(), 1.0f);
}

TEST (Reverse, ReleaseJumpsBackToTheSongWithACrossfade)
{
    EngineHarness h;
    h.run (10000, 500);
    h.controls.reversePressed = true;
    h.run (3000, 100);
    const auto heldLag = h.engine.getTotalLag();

    h.controls.reversePressed = false;
    const auto lags = h.runLags (300, 100);
    const auto fade = h.engine.getFadeLength();
    ASSERT_EQ (fade, 192);

    // The old read head keeps moving forward from where it was and fades out under the live one.
    for (int k = 0; k < fade; ++k)
        EXPECT_NEAR (lags[(size_t) k], heldLag * (fade - k) / fade, 0.05) << k;

    for (size_t k = (size_t) fade; k < lags.size(); ++k)
        ASSERT_EQ (lags[k], 0.0) << k;

    EXPECT_FALSE (h.status.reversing.load());
}

TEST (Reverse, LagChangesUpToEightSamplesArePlayedLargerOnesCrossfaded)
{
    // 32768 samples per beat keeps every song position exact in binary. A reverse cue adds two
    // samples of lag per sample; a forward jump of the host of j samples adds 2 j more.
    struct Case { double jumpSamples; bool crossfades; };
    const Case cases[] = { { 2.0, false }, { 3.0, false }, { 3.5, true }, { 10.0, true } };

    for (const auto& c : cases)
    {
        EngineHarness h;
        h.transport.bpm = 48000.0 * 60.0 / 32768.0;
        auto& cues = h.engine.modelCopy();
        cues.cues[0] = { CueKind::reverse, 1.0, 8.0, 1 };
        cues.cueCount = 1;

        h.play (1.0);
        h.run (1000, 100);
        const auto before = h.engine.getTotalLag();

        h.jumpTo (h.transport.ppq + c.jumpSamples / 32768.0);
        h.run (1, 1);
        EXPECT_EQ (h.engine.getTotalLag() - before, 2.0 + 2.0 * c.jumpSamples) << c.jumpSamples;
        EXPECT_EQ (h.engine.getFadeCount() > 0, c.crossfades) << c.jumpSamples;
    }
}

TEST (Reverse, NoCrossfadeWhileTheSoundIsSilent)
{
    // Cutting back from a stop: with sound playing the jump is crossfaded; from the silent
    // standstill it is not, and the level comes back up instead.
    struct Case { long long heldFor; bool crossfades; };
    const Case cases[] = { { 12000, true }, { 30000, false } };

    for (const auto& c : cases)
    {
        EngineHarness h;
        h.controls.stayBeats = -1.0;
        h.controls.stopPressed = true;
        h.run (c.heldFor, 100);

        h.controls.stopPressed = false;
        h.run (1, 1);
        EXPECT_EQ (h.engine.getTotalLag(), 0.0);
        EXPECT_EQ (h.engine.getFadeCount() > 0, c.crossfades) << c.heldFor;
    }
}

TEST (Reverse, WaitsForTheGridWhenQuantized)
{
    EngineHarness h;
    h.controls.quantize = Quantize::nextBeat;
    h.play (0.5);
    h.controls.reversePressed = true;
    h.run (12000, 1000);
    EXPECT_TRUE (h.engine.isReverseArmed());
    EXPECT_EQ (h.engine.getReverseLag(), 0.0);

    h.run (1, 1);
    EXPECT_FALSE (h.engine.isReverseArmed());
    EXPECT_TRUE (h.engine.isReverseActive());
    EXPECT_GT (h.engine.getReverseLag(), 0.0);
}
