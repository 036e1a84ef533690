#include "unit/ScalarHistoryReader.h"

#include "engine/ReadHistory.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace
{
    // The sinc kernel is tabulated over 16 zero crossings, 512 entries per crossing.
    constexpr int tableZeroCrossings = 16;
    constexpr int tableStepsPerCrossing = 512;
    constexpr int tableLastIndex = tableZeroCrossings * tableStepsPerCrossing;   // 8192
    constexpr double kaiserBeta = 9.0;
    constexpr int besselTerms = 40;

    // Reading up to 2 % fast still counts as normal speed: no widening, exact samples returned.
    constexpr double normalRateLimit = 1.02;

    // Samples of future over which the cubic hands over to the sinc.
    constexpr double sincBlendSamples = 16.0;

    // Positions beyond this cannot be turned into a 64-bit sample index.
    constexpr double largestIndex = 4.0e18;

    using SincTable = std::array<float, (size_t) tableLastIndex + 1>;

    /** Modified Bessel function of the first kind, order 0, as its power series. */
    double besselI0 (double z) noexcept
    {
        double sum = 0.0;
        double term = 1.0;   // (z/2)^k / k!

        for (int k = 0; k < besselTerms; ++k)
        {
            if (k > 0)
                term *= (z * 0.5) / k;

            sum += term * term;
        }

        return sum;
    }

    SincTable buildSincTable() noexcept
    {
        SincTable table {};
        const auto windowNormaliser = besselI0 (kaiserBeta);

        for (int j = 0; j <= tableLastIndex; ++j)
        {
            const auto x = (double) j / tableStepsPerCrossing;
            const auto sinc = j == 0 ? 1.0 : std::sin (std::numbers::pi * x) / (std::numbers::pi * x);
            const auto edge = x / tableZeroCrossings;
            const auto window = besselI0 (kaiserBeta * std::sqrt (std::fmax (0.0, 1.0 - edge * edge))) / windowNormaliser;
            table[(size_t) j] = (float) (sinc * window);
        }

        return table;
    }

    const SincTable& sincTable() noexcept
    {
        // A function-local static is initialised exactly once, even when threads race for it.
        static const SincTable table = buildSincTable();
        return table;
    }

    float kernelWeight (const SincTable& table, double u) noexcept
    {
        const auto j = (int) u;

        if (j >= tableLastIndex)
            return 0.0f;

        const auto below = table[(size_t) j];
        const auto above = table[(size_t) j + 1];
        return below + (above - below) * (float) (u - j);
    }

    struct Ring
    {
        const float* samples;
        int64_t length;
        int64_t base;

        int64_t indexOf (int64_t offset) const noexcept
        {
            const auto index = (base + offset) % length;
            return index < 0 ? index + length : index;
        }

        float at (int64_t offset) const noexcept { return samples[indexOf (offset)]; }
    };

    float catmullRom (const Ring& y, float t) noexcept
    {
        const auto ym1 = y.at (-1), y0 = y.at (0), y1 = y.at (1), y2 = y.at (2);
        return ((((y0 - y1) * 1.5f + (y2 - ym1) * 0.5f) * t
                 + (ym1 - 2.5f * y0 + 2.0f * y1 - 0.5f * y2)) * t
                + (y1 - ym1) * 0.5f) * t
               + y0;
    }

    /** The windowed sinc around the read point, widened by the read speed. */
    float windowedSinc (const Ring& y, double t, double widening, double halfWidth, float fallback) noexcept
    {
        const auto& table = sincTable();
        const auto reach = (int) std::ceil (halfWidth);
        const auto scale = tableStepsPerCrossing / widening;

        double weighted = 0.0;
        double weights = 0.0;

        // Wrap the ring index once and then step it, as the kernel runs over many taps.
        auto index = y.indexOf (1 - reach);

        for (int k = 1 - reach; k <= reach; ++k)
        {
            const auto weight = (double) kernelWeight (table, std::abs (k - t) * scale);
            weighted += (double) y.samples[index] * weight;
            weights += weight;

            if (++index == y.length)
                index = 0;
        }

        return weights != 0.0 ? (float) (weighted / weights) : fallback;
    }
}

float scalarReadHistory (const float* ring, int length, double position, double newest, double rate) noexcept
{
    if (ring == nullptr || length <= 0)
        return 0.0f;

    // A position that is not a number, or too far out to be an index, has no sample to read:
    // fall back to the newest one.
    if (! std::isfinite (newest) || std::abs (newest) > largestIndex)
        newest = 0.0;

    if (! std::isfinite (position) || std::abs (position) > largestIndex)
        position = newest;

    const auto whole = std::floor (position);
    const auto t = position - whole;
    const Ring y { ring, length, (int64_t) whole };

    if (t == 0.0 && rate <= normalRateLimit)
        return y.at (0);

    const auto ahead = newest - whole;

    if (! (ahead > 0.0))
        return y.at (0);

    if (ahead < 2.0)
        return y.at (0) + (y.at (1) - y.at (0)) * (float) t;

    const auto cubic = catmullRom (y, (float) t);

    const auto widening = rate > normalRateLimit ? std::fmin (rate, readerWidestRate) : 1.0;
    const auto halfWidth = readerKernelHalfWidth * widening;
    const auto blend = (ahead - (halfWidth + 1.0)) / sincBlendSamples;

    if (blend <= 0.0)
        return cubic;

    const auto sinc = windowedSinc (y, t, widening, halfWidth, cubic);

    if (blend >= 1.0)
        return sinc;

    return cubic + (sinc - cubic) * (float) blend;
}
