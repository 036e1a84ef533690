/*
 * Turns the tempo and sample rate a host reports into usable numbers, so the beat length worked
 * out from them never divides by zero.
 */
#include "engine/EngineControls.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double fallbackBpm = 120.0;
    constexpr double slowestBpm = 20.0;
    constexpr double fastestBpm = 999.0;
    constexpr double fallbackSampleRate = 48000.0;
    constexpr double secondsPerMinute = 60.0;
}

double cleanTempo (double bpm) noexcept
{
    // An infinite tempo clamps to 999; not-a-number fails the comparison and gives 120.
    return bpm > 0.0 ? std::clamp (bpm, slowestBpm, fastestBpm) : fallbackBpm;
}

double cleanSampleRate (double sampleRate) noexcept
{
    return sampleRate > 0.0 && std::isfinite (sampleRate) ? sampleRate : fallbackSampleRate;
}

double samplesPerBeatAt (double sampleRate, double bpm) noexcept
{
    return cleanSampleRate (sampleRate) * secondsPerMinute / cleanTempo (bpm);
}
