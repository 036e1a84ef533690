#include "host/RampRun.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;
    constexpr double beat = 24000.0;          // samples per beat at 120 bpm
}

TEST (HostSound, HalfSpeedPatternFollowsThePlayingTransport)
{
    auto plugin = loadMorvane (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    RampRun run (*plugin, blockSize, sampleRate);

    // Slot 1 holds "Half speed" from the start; the song plays from its first bar.
    setParameter (*plugin, "pattern", 1);
    run.playHead.restart (true, 0.0);
    const auto bar = (size_t) (4 * beat);
    const auto lags = run.lags (2 * (int) bar / blockSize + 1);

    // Half speed through each bar: a beat behind at mid-bar, two beats at its end.
    for (const auto start : { (size_t) 0, bar })
    {
        EXPECT_NEAR (lags[start + bar / 2], beat, 1.0) << "bar at " << start;
        EXPECT_NEAR (lags[start + bar - 1], 2.0 * beat, 1.0) << "bar at " << start;
        EXPECT_NEAR (lags[start + bar / 4 + 1] - lags[start + bar / 4], 0.5, 0.01) << "bar at " << start;
    }

    // At the bar line the sound crossfades back to the song within 4 ms.
    EXPECT_GT (lags[bar], beat);
    EXPECT_NEAR (lags[bar + 192], 96.0, 1.0);
}

TEST (HostSound, NoPatternPlaysWhileTheTransportIsStopped)
{
    auto plugin = loadMorvane (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    RampRun run (*plugin, blockSize, sampleRate);

    setParameter (*plugin, "pattern", 1);
    run.playHead.restart (false, 2.0);

    for (const auto lag : run.lags (100))
        ASSERT_EQ (lag, 0.0);
}
