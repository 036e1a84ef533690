#include "host/RampRun.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int blockSize = 512;
}

TEST (HostEngine, StopSlowsDownStandsStillAndCutsBackIn)
{
    auto plugin = loadMorvane (48000.0, blockSize);
    ASSERT_NE (plugin, nullptr);
    RampRun ramp (*plugin, blockSize);
    ramp.run (50);

    // "1 beat" at 120 bpm, held until let go, "Instant".
    setParameter (*plugin, "stayStopped", 0);
    setParameter (*plugin, "stop", 1);

    std::vector<double> lags;
    ramp.run (48, &lags);

    // Half a beat into a linear slow-down the sound is a quarter of a beat behind (3000 samples).
    EXPECT_NEAR (lags[12000], 3000.0, 30.0);

    for (size_t i = 1; i < 12000; ++i)
        ASSERT_GE (lags[i], lags[i - 1]) << i;

    // Standing still: silence.
    const auto still = ramp.run (20);

    for (size_t i = 0; i < still.size(); ++i)
        ASSERT_EQ (still[i], 0.0f) << i;

    // Let go: straight back to the song.
    setParameter (*plugin, "stop", 0);
    ramp.run (1);
    lags.clear();
    ramp.run (4, &lags);

    for (const auto lag : lags)
        ASSERT_EQ (lag, 0.0);
}

TEST (HostEngine, NotesReachThePluginThroughTheVst3Wrapper)
{
    // The wrapper adds no stand-in parameters for MIDI controllers; notes come as note events.
    auto plugin = loadMorvane (48000.0, blockSize);
    ASSERT_NE (plugin, nullptr);
    RampRun ramp (*plugin, blockSize);
    ramp.run (20);

    // Note 60 holds STOP ("1 beat" by default, then standing still).
    setParameter (*plugin, "stayStopped", 0);
    ramp.note (60, 100, 100);
    std::vector<double> lags;
    ramp.run (30, &lags);

    EXPECT_EQ (lags[99], 0.0);
    EXPECT_GT (lags[6000], 100.0);

    for (size_t i = 101; i < lags.size(); ++i)
        ASSERT_GE (lags[i], lags[i - 1]) << i;

    // Let go: straight back to the song.
    ramp.note (60, 0);
    ramp.run (1);
    lags.clear();
    ramp.run (4, &lags);

    for (const auto lag : lags)
        ASSERT_EQ (lag, 0.0);
}

TEST (HostEngine, ReversePlaysBackwardsAndReturnsToTheSong)
{
    auto plugin = loadMorvane (48000.0, blockSize);
    ASSERT_NE (plugin, nullptr);
    RampRun ramp (*plugin, blockSize);
    ramp.run (100);

    setParameter (*plugin, "reverse", 1);
    std::vector<double> lags;
    const auto reversing = ramp.run (20, &lags);

    // After the 30 ms bend the ramp runs backwards: two samples of lag per sample.
    for (size_t i = 2000; i < reversing.size(); ++i)
    {
        ASSERT_LT (reversing[i], reversing[i - 1]) << i;
        ASSERT_NEAR (lags[i] - lags[i - 1], 2.0, 0.05) << i;
    }

    setParameter (*plugin, "reverse", 0);
    lags.clear();
    ramp.run (2, &lags);

    // A 4 ms crossfade back to the live sound, then the input exactly.
    EXPECT_GT (lags[0], 1000.0);

    for (size_t i = 192; i < lags.size(); ++i)
        ASSERT_EQ (lags[i], 0.0) << i;
}
