/*
 * Averages the channels of each output segment into one value per sample, smooths its magnitude
 * with a fast attack and a slower release, and works out where in the bar the segment's last
 * sample falls. The level and the free-running position carry over between calls, so prepare has
 * to come first and the segments have to follow in playing order.
 */
#include "engine/LevelFollower.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double lowestFollowedRate = 8000.0;
    constexpr double attackSeconds = 0.005;
    constexpr double releaseSeconds = 0.09;

    float smoothingFor (double sampleRate, double seconds) noexcept
    {
        // The share of the remaining distance covered per sample: 5 ms at 48000 Hz spans 240
        // samples, giving 1 - exp (-1/240), about 0.0042.
        return (float) (1.0 - std::exp (-1.0 / (std::max (sampleRate, lowestFollowedRate) * seconds)));
    }
}

void LevelFollower::prepare (double sampleRate, EngineStatus& status) noexcept
{
    attack = smoothingFor (sampleRate, attackSeconds);
    release = smoothingFor (sampleRate, releaseSeconds);
    level = 0.0f;
    freePosition = 0.0;
    status.positionInBar.store (0.0f, std::memory_order_relaxed);
    status.level.store (0.0f, std::memory_order_relaxed);
}

void LevelFollower::process (const float* const* channelData, int numChannels, int startSample, int numSamples,
                             const HostTransport& transport, double samplesPerBeat, EngineStatus& status) noexcept
{
    if (numSamples <= 0 || ! (samplesPerBeat > 0.0))
        return;

    const auto start = transport.playing && std::isfinite (transport.ppq) ? transport.ppq : freePosition;
    const auto beatsPerBar = std::isfinite (transport.beatsPerBar) ? std::max (transport.beatsPerBar, 1.0) : 4.0;

    if (channelData != nullptr && numChannels > 0)
    {
        const auto channelShare = 1.0f / (float) numChannels;

        for (int i = 0; i < numSamples; ++i)
        {
            auto sum = 0.0f;

            for (int channel = 0; channel < numChannels; ++channel)
                sum += channelData[channel][startSample + i];

            // The channels are summed with their signs, so sound in opposite phase cancels and
            // reads as quiet.
            const auto magnitude = std::abs (sum * channelShare);
            level += (magnitude - level) * (magnitude > level ? attack : release);
        }
    }

    // The level feeds back into itself, so a single bad sample would otherwise stick for good.
    if (! std::isfinite (level))
        level = 0.0f;

    const auto last = start + (numSamples - 1) / samplesPerBeat;
    auto phase = std::fmod (last, beatsPerBar) / beatsPerBar;

    // fmod keeps the position's sign: beat -1 of a four-beat bar gives -0.25, which becomes 0.75.
    if (phase < 0.0)
        phase += 1.0;

    // One sample past the last, where the next segment begins if the host gives no position.
    freePosition = start + numSamples / samplesPerBeat;

    if (! std::isfinite (freePosition))
        freePosition = 0.0;

    status.positionInBar.store (std::isfinite (phase) ? (float) phase : 0.0f, std::memory_order_relaxed);
    status.level.store (level, std::memory_order_relaxed);
}
