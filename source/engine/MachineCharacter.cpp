#include "engine/MachineCharacter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
    constexpr double fallbackSampleRate = 48000.0;
    constexpr double gainRampSeconds = 0.002;
    constexpr double scratchRampSeconds = 0.01;

    // Below this speed every machine fades smoothly to silence.
    constexpr double fadeOutSpeed = 0.12;
    constexpr double vinylLevelExponent = 0.6;

    constexpr double vinylCutoffHz = 9000.0;
    constexpr double tapeCutoffHz = 12000.0;
    constexpr double lowestCutoffHz = 150.0;
    constexpr double highestCutoffHz = 20000.0;
    constexpr double openFilterSpeed = 0.999;
    constexpr double filterMixPerSpeedLost = 5.0;   // fully mixed in once the speed is below 0.8

    // The wobble: up to 0.3 ms of lag at a standstill, doubled at the peaks of two slow waves.
    constexpr double wobbleDepthSeconds = 0.0003;
    constexpr double wobbleDepthExponent = 1.5;
    constexpr double slowWobbleHz = 6.5;
    constexpr double slowWobbleDepth = 0.7;
    constexpr double fastWobbleHz = 17.0;
    constexpr double fastWobbleDepth = 0.3;
    constexpr double fastWobblePhase = 1.0;

    constexpr float largestScratch = 1.5f;
    constexpr double twoPi = 2.0 * std::numbers::pi;
}

bool MachineCharacter::isFiltering (Machine machine) noexcept
{
    return machine == Machine::vinyl || machine == Machine::tape;
}

void MachineCharacter::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : fallbackSampleRate;
    gainStep = (float) (1.0 / std::max (sampleRate * gainRampSeconds, 1.0));
    scratchStep = (float) (1.0 / std::max (sampleRate * scratchRampSeconds, 1.0));
    reset();
}

void MachineCharacter::reset() noexcept
{
    gain = 1.0f;
    scratchMix = 0.0f;
    filterState.fill (0.0f);
}

double MachineCharacter::machineGain (double speed, Machine machine) noexcept
{
    auto level = 1.0;

    if (speed < fadeOutSpeed)
    {
        const auto c = std::max (speed / fadeOutSpeed, 0.0);
        level = (3.0 - 2.0 * c) * c * c;
    }

    if (machine == Machine::vinyl && speed < 1.0)
        level *= std::pow (std::max (speed, 0.0), vinylLevelExponent);

    return level;
}

double MachineCharacter::tapeWobble (double speed, double seconds, Machine machine, double rate) noexcept
{
    if (machine != Machine::tape)
        return 0.0;

    const auto lost = std::clamp (1.0 - speed, 0.0, 1.0);

    if (! (lost > 0.0))
        return 0.0;

    const auto theta = twoPi * seconds;
    const auto waves = 1.0 + slowWobbleDepth * std::sin (slowWobbleHz * theta)
                           + fastWobbleDepth * std::sin (fastWobbleHz * theta + fastWobblePhase);

    return std::pow (lost, wobbleDepthExponent) * wobbleDepthSeconds * rate * waves;
}

MachineFilter MachineCharacter::filterFor (double speed, Machine machine) const noexcept
{
    if (! isFiltering (machine) || ! (speed < openFilterSpeed))
        return {};

    const auto topCutoff = machine == Machine::vinyl ? vinylCutoffHz : tapeCutoffHz;
    const auto cutoff = std::clamp (topCutoff * speed, lowestCutoffHz, highestCutoffHz);

    MachineFilter filter;
    filter.coefficient = (float) (1.0 - std::exp (-twoPi * cutoff / sampleRate));
    filter.mix = (float) std::clamp ((1.0 - speed) * filterMixPerSpeedLost, 0.0, 1.0);
    return filter;
}

void MachineCharacter::updateGain (double target) noexcept
{
    const auto wanted = (float) target;

    if (wanted > gain)
        gain = std::min (gain + gainStep, wanted);
    else
        gain = std::max (gain - gainStep, wanted);
}

float MachineCharacter::scratchFactor (bool moved, float scratch) noexcept
{
    scratchMix = moved ? std::min (scratchMix + scratchStep, 1.0f)
                       : std::max (scratchMix - scratchStep, 0.0f);

    return 1.0f + (std::clamp (scratch, 0.0f, largestScratch) - 1.0f) * scratchMix;
}

float MachineCharacter::filterSample (int channel, float y, Machine machine, MachineFilter filter) noexcept
{
    if (! isFiltering (machine) || channel < 0 || channel >= maxFilteredChannels)
        return y;

    auto& state = filterState[(size_t) channel];
    state += (y - state) * filter.coefficient;
    return y + (state - y) * filter.mix;
}
