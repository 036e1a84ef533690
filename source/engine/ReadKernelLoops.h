#pragma once

// The reader's inner loops, written once over xsimd's batches and compiled by one source file
// per instruction set (with that set's compiler flags), so that nothing here may be shared
// between them: everything lives in an unnamed namespace and depends on the architecture.

#include "engine/ReadKernels.h"

#include <xsimd/xsimd.hpp>

#include <cstddef>

namespace
{
    template <class Arch>
    struct ReadLoops
    {
        using Floats = xsimd::batch<float, Arch>;
        using Doubles = xsimd::batch<double, Arch>;
        static constexpr int floatLanes = (int) Floats::size;
        static constexpr int doubleLanes = (int) Doubles::size;

        /** Each channel's run against the weights, two running sums per channel so that the
            multiply-adds do not wait on one another. */
        static void weigh (const float* const* runs, int channels, const float* weights, int taps, float* weighted) noexcept
        {
            const auto whole = taps - taps % floatLanes;

            for (int c = 0; c < channels; ++c)
            {
                const auto* run = runs[c];
                Floats even (0.0f), odd (0.0f);
                int i = 0;

                for (; i + 2 * floatLanes <= whole; i += 2 * floatLanes)
                {
                    even = xsimd::fma (Floats::load_unaligned (run + i), Floats::load_aligned (weights + i), even);
                    odd = xsimd::fma (Floats::load_unaligned (run + i + floatLanes),
                                      Floats::load_aligned (weights + i + floatLanes), odd);
                }

                if (i < whole)
                    even = xsimd::fma (Floats::load_unaligned (run + i), Floats::load_aligned (weights + i), even);

                auto sum = xsimd::hadd (even + odd);

                for (int k = whole; k < taps; ++k)
                    sum += run[k] * weights[k];

                weighted[c] = sum;
            }
        }

        static float polyphase (const float* const* runs, int channels, const float* below, const float* step,
                                float fraction, float* weighted) noexcept
        {
            static_assert (polyphaseTaps % floatLanes == 0);
            alignas (64) float weights[polyphaseTaps];
            const Floats f (fraction);
            Floats total (0.0f);

            for (int i = 0; i < polyphaseTaps; i += floatLanes)
            {
                const auto w = xsimd::fma (Floats::load_aligned (step + i), f, Floats::load_aligned (below + i));
                w.store_aligned (weights + i);
                total += w;
            }

            weigh (runs, channels, weights, polyphaseTaps, weighted);
            return xsimd::hadd (total);
        }

        static float widened (const float* const* runs, int channels, int taps, double firstTap, double t, double scale,
                              const double* table, float* weighted) noexcept
        {
            alignas (64) double exact[widestKernelTaps + 16];
            alignas (64) float weights[widestKernelTaps + 16];

            alignas (64) double ramp[Doubles::size];

            for (int lane = 0; lane < doubleLanes; ++lane)
                ramp[lane] = (double) lane;

            // Past the table's end the weight is zero: such taps read the zeros after it.
            const Doubles beyond ((double) sincLastIndex), zeros ((double) (sincLastIndex + 1));
            const Doubles readPoint (t), stretch (scale), laneStep ((double) doubleLanes);
            auto tap = Doubles::load_aligned (ramp) + Doubles (firstTap);

            for (int i = 0; i < taps; i += doubleLanes)
            {
                const auto u = xsimd::abs (tap - readPoint) * stretch;
                const auto clamped = xsimd::select (u >= beyond, zeros, u);
                const auto index = xsimd::to_int (clamped);
                const auto below = Doubles::gather (table, index);
                const auto above = Doubles::gather (table + 1, index);
                const auto w = below + (above - below) * (clamped - xsimd::to_float (index));
                w.store_aligned (exact + i);
                tap += laneStep;
            }

            // The weights are single precision, as the table's entries are.
            float total = 0.0f;

            for (int i = 0; i < taps; ++i)
            {
                weights[i] = (float) exact[i];
                total += weights[i];
            }

            weigh (runs, channels, weights, taps, weighted);
            return total;
        }

        static ReadKernels kernels() noexcept { return { &polyphase, &widened }; }
    };
}
