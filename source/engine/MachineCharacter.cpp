/*
 * Works out how a slowing stop sounds from its speed and machine: a gain curve, a low-pass that
 * closes with the speed and, for tape, a wobbling lag. Those curves depend on their inputs alone,
 * while the ramped gain, the scratch blend, the filter memories and the two wobble waves are state
 * that moves on sample by sample. The stepping calls therefore have to come once per sample and in
 * order, after prepare has set the step sizes. Settings from filterFor or filtersFor feed
 * filterSample or filterRun, which share one memory per channel.
 */
#include "engine/MachineCharacter.h"

#include "engine/ReadKernels.h"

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

    /** The wobble's depth in samples for the speed lost: lost^1.5 as lost times its square root,
        which is within a rounding of the power and a fraction of its cost. */
    double wobbleDepth (double lost, double rate) noexcept
    {
        // The square root below holds for an exponent of 1.5 alone, so another value has to stop
        // the build. A loss of 0.25 gives 0.25 * 0.5 = 0.125 of the full depth.
        static_assert (wobbleDepthExponent == 1.5);
        return lost * std::sqrt (lost) * wobbleDepthSeconds * rate;
    }

    double wobbleWaves (double slowSine, double fastSine) noexcept
    {
        // The two depths add up to 1, so the result stays between 0 and 2 and the lag cannot turn
        // negative.
        return 1.0 + slowWobbleDepth * slowSine + fastWobbleDepth * fastSine;
    }
}

void MachineCharacter::Rotation::setFrequency (double radiansPerSample) noexcept
{
    stepSine = std::sin (radiansPerSample);
    stepCosine = std::cos (radiansPerSample);
}

void MachineCharacter::Rotation::seed (double phase) noexcept
{
    sine = std::sin (phase);
    cosine = std::cos (phase);
}

void MachineCharacter::Rotation::turn() noexcept
{
    // Adds one step to the phase by the angle-sum formulas. The new sine waits in a local because
    // the cosine still needs the old one.
    const auto s = sine * stepCosine + cosine * stepSine;
    cosine = cosine * stepCosine - sine * stepSine;
    sine = s;
}

bool MachineCharacter::isFiltering (Machine machine) noexcept
{
    return machine == Machine::vinyl || machine == Machine::tape;
}

void MachineCharacter::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : fallbackSampleRate;
    samplePeriod = 1.0 / sampleRate;
    // At 48000 Hz the ramp is 96 samples, so each step is 1/96. The lower bound of one sample
    // keeps the step from exceeding the whole range at very low rates.
    gainStep = (float) (1.0 / std::max (sampleRate * gainRampSeconds, 1.0));
    scratchStep = (float) (1.0 / std::max (sampleRate * scratchRampSeconds, 1.0));
    slowWave.setFrequency (twoPi * slowWobbleHz / sampleRate);
    fastWave.setFrequency (twoPi * fastWobbleHz / sampleRate);
    reset();
}

void MachineCharacter::reset() noexcept
{
    gain = 1.0f;
    scratchMix = 0.0f;
    filterState.fill (0.0f);
    // A negative time marks the waves as not started, so the next stepTapeWobble seeds them from
    // their sines.
    wobbleSeconds = -1.0;
    wobbleTurns = 0;
}

double MachineCharacter::machineGain (double speed, Machine machine) noexcept
{
    auto level = 1.0;

    if (speed < fadeOutSpeed)
    {
        const auto c = std::max (speed / fadeOutSpeed, 0.0);
        // A smooth curve that is level at both ends, so the fade joins full gain without a corner:
        // speed 0.06 gives c = 0.5 and a level of 0.5.
        level = (3.0 - 2.0 * c) * c * c;
    }

    // Multiplies with the fade above; half speed gives 0.5^0.6, about 0.66. A negative speed is
    // raised to 0 first, since a fractional power of it would not be a number.
    if (machine == Machine::vinyl && speed < 1.0)
        level *= std::pow (std::max (speed, 0.0), vinylLevelExponent);

    return level;
}

double MachineCharacter::tapeWobble (double speed, double seconds, Machine machine, double rate) noexcept
{
    if (machine != Machine::tape)
        return 0.0;

    const auto lost = std::clamp (1.0 - speed, 0.0, 1.0);

    // Written as a negation so that a speed that is not a number also gives no wobble.
    if (! (lost > 0.0))
        return 0.0;

    const auto theta = twoPi * seconds;
    return wobbleDepth (lost, rate) * wobbleWaves (std::sin (slowWobbleHz * theta), std::sin (fastWobbleHz * theta + fastWobblePhase));
}

double MachineCharacter::stepTapeWobble (double speed, double seconds, Machine machine) noexcept
{
    if (machine != Machine::tape)
        return 0.0;

    // The seconds step as StopMotion steps them, so one sample on is exactly this sum.
    if (wobbleSeconds >= 0.0 && seconds == wobbleSeconds + samplePeriod && ++wobbleTurns < wobbleReseedSamples)
    {
        slowWave.turn();
        fastWave.turn();
    }
    else
    {
        const auto theta = twoPi * seconds;
        slowWave.seed (slowWobbleHz * theta);
        fastWave.seed (fastWobbleHz * theta + fastWobblePhase);
        wobbleTurns = 0;
    }

    // Stored ahead of the full-speed return, so samples without wobble still count as followed and
    // the waves keep turning through them.
    wobbleSeconds = seconds;
    const auto lost = std::clamp (1.0 - speed, 0.0, 1.0);

    if (! (lost > 0.0))
        return 0.0;

    return wobbleDepth (lost, sampleRate) * wobbleWaves (slowWave.sine, fastWave.sine);
}

MachineFilter MachineCharacter::filterFor (double speed, Machine machine) const noexcept
{
    // The default setting is open, with coefficient 1 and mix 0: the memory then follows the dry
    // sample, and a filter that starts to close does so from the current signal.
    if (! isFiltering (machine) || ! (speed < openFilterSpeed))
        return {};

    const auto topCutoff = machine == Machine::vinyl ? vinylCutoffHz : tapeCutoffHz;
    // Tape at half speed cuts at 6000 Hz; vinyl at speed 0.01 would come to 90 Hz and is held at
    // 150.
    const auto cutoff = std::clamp (topCutoff * speed, lowestCutoffHz, highestCutoffHz);

    MachineFilter filter;
    filter.coefficient = (float) (1.0 - std::exp (-twoPi * cutoff / sampleRate));
    // Speed 0.9 gives a mix of 0.5, so the filter blends in gradually instead of switching on.
    filter.mix = (float) std::clamp ((1.0 - speed) * filterMixPerSpeedLost, 0.0, 1.0);
    return filter;
}

void MachineCharacter::filtersFor (const double* speeds, int count, Machine machine, float* coefficients,
                                   float* mixes) const noexcept
{
    if (! isFiltering (machine))
    {
        // Both arrays are filled even without a filter, so the caller can read them whatever the
        // machine.
        std::fill_n (coefficients, count, 1.0f);
        std::fill_n (mixes, count, 0.0f);
        return;
    }

    const auto topCutoff = machine == Machine::vinyl ? vinylCutoffHz : tapeCutoffHz;
    // Runs of any length go through in pieces of 64, which keeps the work arrays on the stack.
    constexpr int together = 64;
    std::array<double, together> exponents, decays;

    for (int first = 0; first < count; first += together)
    {
        const auto here = std::min (together, count - first);

        for (int i = 0; i < here; ++i)
        {
            // A speed that is not a number leaves the filter open, so its decay goes unused; it
            // still needs a number to take the exponential of, which the vector form demands.
            const auto speed = speeds[first + i];
            const auto cutoff = std::isnan (speed) ? highestCutoffHz
                                                   : std::clamp (topCutoff * speed, lowestCutoffHz, highestCutoffHz);
            exponents[(size_t) i] = -twoPi * cutoff / sampleRate;
        }

        readKernels().exponentials (exponents.data(), here, decays.data());

        for (int i = 0; i < here; ++i)
        {
            // Open at full speed, and where the speed is not a number.
            const auto speed = speeds[first + i];
            const auto open = ! (speed < openFilterSpeed);
            coefficients[first + i] = open ? 1.0f : (float) (1.0 - decays[(size_t) i]);
            mixes[first + i] = open ? 0.0f : (float) std::clamp ((1.0 - speed) * filterMixPerSpeedLost, 0.0, 1.0);
        }
    }
}

void MachineCharacter::updateGain (double target) noexcept
{
    const auto wanted = (float) target;

    // Both branches stop at the target, so the last step is shortened instead of overshooting.
    if (wanted > gain)
        gain = std::min (gain + gainStep, wanted);
    else
        gain = std::max (gain - gainStep, wanted);
}

float MachineCharacter::scratchFactor (bool moved, float scratch) noexcept
{
    scratchMix = moved ? std::min (scratchMix + scratchStep, 1.0f)
                       : std::max (scratchMix - scratchStep, 0.0f);

    // The blend moves the factor from 1 toward the scratch volume: a scratch of 0.5 at half blend
    // gives 0.75, and a scratch of 1 changes nothing.
    return 1.0f + (std::clamp (scratch, 0.0f, largestScratch) - 1.0f) * scratchMix;
}

float MachineCharacter::filterSample (int channel, float y, Machine machine, MachineFilter filter) noexcept
{
    if (! isFiltering (machine) || channel < 0 || channel >= maxFilteredChannels)
        return y;

    auto& state = filterState[(size_t) channel];
    // The memory moves on even when the mix is 0, so it has to see every sample of its channel in
    // order.
    state += (y - state) * filter.coefficient;
    return y + (state - y) * filter.mix;
}

void MachineCharacter::filterRun (int channel, float* samples, int count, Machine machine, const float* coefficients,
                                  const float* mixes) noexcept
{
    if (! isFiltering (machine) || channel < 0 || channel >= maxFilteredChannels)
        return;

    // Kept in a local through the loop and written back at the end, so the next run or
    // filterSample call carries on from the last sample here.
    auto state = filterState[(size_t) channel];

    for (int i = 0; i < count; ++i)
    {
        const auto y = samples[i];
        state += (y - state) * coefficients[i];
        samples[i] = y + (state - y) * mixes[i];
    }

    filterState[(size_t) channel] = state;
}
