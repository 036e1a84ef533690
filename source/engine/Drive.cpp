#include "engine/Drive.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Full drive is a pre-gain of 8; the curve rises with the 1.5th power of the knob.
    constexpr double largestPreGain = 8.0;
    constexpr double preGainExponent = 1.5;
    constexpr double smallestPreGain = 0.001;

    // The level that every setting leaves unchanged.
    constexpr double unchangedLevel = 0.355;

    constexpr float lowestAudibleDrive = 0.0005f;

    // Two driven samples closer than this use tanh of their midpoint: the difference quotient
    // would divide rounding noise.
    constexpr double nearlyEqualInputs = 1.0e-5;

    // tanh is flat far beyond this; clamping keeps the antiderivative finite for any sample.
    constexpr double largestDrivenInput = 1.0e6;

    constexpr double ln2 = 0.69314718055994530942;

    double boundedInput (double x) noexcept
    {
        if (std::abs (x) <= largestDrivenInput)
            return x;

        return std::isnan (x) ? 0.0 : std::copysign (largestDrivenInput, x);
    }
}

void Drive::reset() noexcept
{
    preGain = makeUp = 1.0;
    on = wasOn = false;
    previousInput.fill (0.0);
    previousIntegral.fill (0.0);
}

double Drive::logCosh (double x) noexcept
{
    const auto magnitude = std::abs (x);
    return magnitude + std::log1p (std::exp (-2.0 * magnitude)) - ln2;
}

void Drive::setDrive (float amount) noexcept
{
    const auto d = std::isnan (amount) ? 0.0f : std::clamp (amount, 0.0f, 1.0f);
    const auto newPreGain = std::max (largestPreGain * std::pow ((double) d, preGainExponent), smallestPreGain);

    on = d > lowestAudibleDrive;

    if (on && wasOn && newPreGain != preGain)
        carryMemoryTo (newPreGain);

    preGain = newPreGain;
    makeUp = unchangedLevel / std::tanh (unchangedLevel * preGain);
}

void Drive::carryMemoryTo (double newPreGain) noexcept
{
    // The stored sample was driven by the old pre-gain; left as it is, the difference quotient
    // would span two curves and the make-up would blow the result up (from full drive to the
    // lowest, a half-scale input would leave near 800).
    const auto ratio = newPreGain / preGain;

    for (size_t c = 0; c < (size_t) maxChannels; ++c)
    {
        previousInput[c] *= ratio;
        previousIntegral[c] = logCosh (previousInput[c]);
    }
}

float Drive::processSample (int channel, float y) noexcept
{
    const auto c = (size_t) std::clamp (channel, 0, maxChannels - 1);
    const auto x = boundedInput ((double) y * preGain);
    const auto integral = logCosh (x);
    auto& x0 = previousInput[c];

    double out;

    if (! wasOn)
        out = std::tanh (x);                          // the stored sample is stale
    else if (std::abs (x - x0) > nearlyEqualInputs)
        out = (integral - previousIntegral[c]) / (x - x0);
    else
        out = std::tanh ((x0 + x) * 0.5);

    x0 = x;
    previousIntegral[c] = integral;
    return (float) (out * makeUp);
}
