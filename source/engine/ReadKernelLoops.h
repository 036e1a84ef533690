#pragma once

// The reader's inner loops, written once over xsimd's batches and compiled by one source file
// per instruction set (with that set's compiler flags), so that nothing here may be shared
// between them: everything lives in an unnamed namespace and depends on the architecture.
// Those files never fuse a multiply and an add on their own: only where a loop asks for it.

#include "engine/ReadKernels.h"

#include <xsimd/xsimd.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
    /** Arch for the reader's loops; QuadArch for the search's four running sums, an instruction
        set whose double batches hold four lanes or a divisor of four. */
    template <class Arch, class QuadArch>
    struct ReadLoops
    {
        using Floats = xsimd::batch<float, Arch>;
        using Doubles = xsimd::batch<double, Arch>;
        using Indices = xsimd::batch<int64_t, Arch>;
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

        /** Polyphase reads of one or two channels in one pass, Reads of them side by side (a
            held shift's run, a splice's two voices) so that their sums do not wait on one
            another: each batch of weights is worked out and weighed at once, with the same
            operations in the same order as working all the weights out first and weighing them
            after, read by read. */
        template <int Channels, int Reads>
        static void polyphaseInOnePass (const PolyphaseRead* reads, int taps, float* totals) noexcept
        {
            std::array<Floats, (size_t) Reads> f, total;
            std::array<std::array<Floats, (size_t) Channels>, (size_t) Reads> even, odd;

            for (size_t r = 0; r < (size_t) Reads; ++r)
            {
                f[r] = Floats (reads[r].fraction);
                total[r] = Floats (0.0f);
                even[r].fill (Floats (0.0f));
                odd[r].fill (Floats (0.0f));
            }

            int i = 0;

            for (; i + 2 * floatLanes <= taps; i += 2 * floatLanes)
            {
                for (size_t r = 0; r < (size_t) Reads; ++r)
                {
                    const auto& read = reads[r];
                    const auto first = xsimd::fma (Floats::load_aligned (read.step + i), f[r], Floats::load_aligned (read.below + i));
                    total[r] += first;
                    const auto second = xsimd::fma (Floats::load_aligned (read.step + i + floatLanes), f[r],
                                                    Floats::load_aligned (read.below + i + floatLanes));
                    total[r] += second;

                    for (size_t c = 0; c < (size_t) Channels; ++c)
                    {
                        even[r][c] = xsimd::fma (Floats::load_unaligned (read.runs[c] + i), first, even[r][c]);
                        odd[r][c] = xsimd::fma (Floats::load_unaligned (read.runs[c] + i + floatLanes), second, odd[r][c]);
                    }
                }
            }

            for (size_t r = 0; r < (size_t) Reads; ++r)
            {
                const auto& read = reads[r];

                if (i < taps)
                {
                    const auto last = xsimd::fma (Floats::load_aligned (read.step + i), f[r], Floats::load_aligned (read.below + i));
                    total[r] += last;

                    for (size_t c = 0; c < (size_t) Channels; ++c)
                        even[r][c] = xsimd::fma (Floats::load_unaligned (read.runs[c] + i), last, even[r][c]);
                }

                for (size_t c = 0; c < (size_t) Channels; ++c)
                    read.weighted[c] = xsimd::hadd (even[r][c] + odd[r][c]);

                totals[r] = xsimd::hadd (total[r]);
            }
        }

        /** The polyphase reads side by side: two keep their sums in registers on every set (four
            measured slower on AVX-512, spilling them). */
        static constexpr int readsTogether = 2;

        /** count polyphase reads, readsTogether at a time, each exactly what polyphase gives
            for it; those the one-pass loop does not cover, one after the other. */
        static void polyphaseReads (const PolyphaseRead* reads, int count, int channels, int taps, float* totals) noexcept
        {
            if (taps % floatLanes != 0 || (channels != 1 && channels != 2))
            {
                for (int r = 0; r < count; ++r)
                    totals[r] = polyphase (reads[r].runs, channels, taps, reads[r].below, reads[r].step,
                                           reads[r].fraction, reads[r].weighted);

                return;
            }

            int r = 0;

            for (; r + readsTogether <= count; r += readsTogether)
            {
                if (channels == 1)
                    polyphaseInOnePass<1, readsTogether> (reads + r, taps, totals + r);
                else
                    polyphaseInOnePass<2, readsTogether> (reads + r, taps, totals + r);
            }

            for (; r < count; ++r)
            {
                if (channels == 1)
                    polyphaseInOnePass<1, 1> (reads + r, taps, totals + r);
                else
                    polyphaseInOnePass<2, 1> (reads + r, taps, totals + r);
            }
        }

        static float polyphase (const float* const* runs, int channels, int taps, const float* below,
                                const float* step, float fraction, float* weighted) noexcept
        {
            // Rows are whole vectors long, so the one-pass loop covers every tap.
            if (taps % floatLanes == 0 && (channels == 1 || channels == 2))
            {
                const PolyphaseRead read { runs, below, step, fraction, weighted };
                float total = 0.0f;

                if (channels == 1)
                    polyphaseInOnePass<1, 1> (&read, taps, &total);
                else
                    polyphaseInOnePass<2, 1> (&read, taps, &total);

                return total;
            }

            alignas (64) float weights[widestKernelTaps];
            const Floats f (fraction);
            Floats total (0.0f);

            for (int i = 0; i < taps; i += floatLanes)
            {
                const auto w = xsimd::fma (Floats::load_aligned (step + i), f, Floats::load_aligned (below + i));
                w.store_aligned (weights + i);
                total += w;
            }

            weigh (runs, channels, weights, taps, weighted);
            return xsimd::hadd (total);
        }

        static float widened (const float* const* runs, int channels, int taps, double firstTap, double t, double scale,
                              const float* table, float* weighted) noexcept
        {
            alignas (64) int64_t indices[(size_t) widestKernelTaps + Doubles::size];
            alignas (64) double fractions[(size_t) widestKernelTaps + Doubles::size];
            alignas (64) float weights[(size_t) widestKernelTaps + Floats::size];
            alignas (64) double ramp[Doubles::size];

            for (int lane = 0; lane < doubleLanes; ++lane)
                ramp[lane] = (double) lane;

            // Past the table's end the weight is zero: such taps read the zeros after it.
            const Doubles beyond ((double) sincLastIndex), zeros ((double) (sincLastIndex + 1));
            const Doubles readPoint (t), stretch (scale), laneStep ((double) doubleLanes);

            // A whole number below 2^52 added to 2^52 sits in the low bits of the sum's mantissa.
            const Doubles wholeBias (4503599627370496.0);
            const auto biasBits = xsimd::bitwise_cast<Indices> (wholeBias);

            // Where each tap falls in the table, in double precision as the scalar reader had it.
            auto tap = Doubles::load_aligned (ramp) + Doubles (firstTap);

            for (int i = 0; i < taps; i += doubleLanes)
            {
                const auto u = xsimd::abs (tap - readPoint) * stretch;
                const auto clamped = xsimd::select (u >= beyond, zeros, u);
                const auto whole = xsimd::floor (clamped);
                (xsimd::bitwise_cast<Indices> (whole + wholeBias) - biasBits).store_aligned (indices + i);
                (clamped - whole).store_aligned (fractions + i);
                tap += laneStep;
            }

            // The table lookups one by one (a gather is no faster), then the sums in vectors.
            for (int i = 0; i < taps; ++i)
            {
                const auto* entry = table + 2 * indices[i];
                weights[i] = entry[0] + entry[1] * (float) fractions[i];
            }

            for (int i = taps; i < taps + floatLanes; ++i)
                weights[i] = 0.0f;

            Floats total (0.0f);

            for (int i = 0; i < taps; i += floatLanes)
                total += Floats::load_aligned (weights + i);

            weigh (runs, channels, weights, taps, weighted);
            return xsimd::hadd (total);
        }

        /** For each of candidates windows b + q, the sum of a[i] * b[q + i] over count taps: four
            running sums of lanes 0..3 side by side, the rest added to the first, then combined as
            (0 + 1) + (2 + 3), the same additions in the same order as one sum after another would
            make them, so every instruction set finds the same best match. Four candidates run
            side by side, so their additions do not wait on one another and share a's loads. */
        static void matchProducts (const double* a, const double* b, int count, int candidates, double* out) noexcept
        {
            using Quad = xsimd::batch<double, QuadArch>;
            constexpr int quadLanes = (int) Quad::size;
            static_assert (4 % quadLanes == 0);
            constexpr size_t parts = 4 / quadLanes;
            constexpr size_t together = 4;
            const auto whole = count - count % 4;

            int q = 0;

            for (; q + (int) together <= candidates; q += (int) together)
            {
                std::array<std::array<Quad, parts>, together> sums;

                for (auto& candidate : sums)
                    candidate.fill (Quad (0.0));

                for (int i = 0; i < whole; i += 4)
                {
                    for (size_t p = 0; p < parts; ++p)
                    {
                        const auto heard = Quad::load_unaligned (a + i + (int) p * quadLanes);

                        for (size_t c = 0; c < together; ++c)
                            sums[c][p] = sums[c][p] + heard * Quad::load_unaligned (b + q + (int) c + i + (int) p * quadLanes);
                    }
                }

                for (size_t c = 0; c < together; ++c)
                    out[q + (int) c] = finish (sums[c], a, b + q + (int) c, whole, count);
            }

            for (; q < candidates; ++q)
            {
                std::array<Quad, parts> sums;
                sums.fill (Quad (0.0));

                for (int i = 0; i < whole; i += 4)
                    for (size_t p = 0; p < parts; ++p)
                        sums[p] = sums[p] + Quad::load_unaligned (a + i + (int) p * quadLanes)
                                                * Quad::load_unaligned (b + q + i + (int) p * quadLanes);

                out[q] = finish (sums, a, b + q, whole, count);
            }
        }

        /** The rest of the taps into the first sum, then the four combined. */
        template <class Sums>
        static double finish (const Sums& sums, const double* a, const double* b, int whole, int count) noexcept
        {
            alignas (64) double lanes[4];

            for (size_t p = 0; p < sums.size(); ++p)
                sums[p].store_aligned (lanes + p * sums[0].size);

            for (int i = whole; i < count; ++i)
                lanes[0] += a[i] * b[i];

            return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
        }

        /** f of every value, a batch at a time, the last one filled out with zeros so that
            every value goes through the same lanes' arithmetic. Two double lanes (the baseline,
            with no fused multiply-add nor rounding instruction) take the library's own
            functions one by one instead, which is faster there. */
        template <class Vector, class Scalar>
        static void eachValue (const double* x, int count, double* out, Vector vector, Scalar scalar) noexcept
        {
            if constexpr (doubleLanes <= 2)
            {
                for (int i = 0; i < count; ++i)
                    out[i] = scalar (x[i]);
            }
            else
            {
                int i = 0;

                for (; i + doubleLanes <= count; i += doubleLanes)
                    vector (Doubles::load_unaligned (x + i)).store_unaligned (out + i);

                if (i < count)
                {
                    alignas (64) std::array<double, (size_t) doubleLanes> in {}, result;

                    for (int k = i; k < count; ++k)
                        in[(size_t) (k - i)] = x[k];

                    vector (Doubles::load_aligned (in.data())).store_aligned (result.data());

                    for (int k = i; k < count; ++k)
                        out[k] = result[(size_t) (k - i)];
                }
            }
        }

        static void exponentials (const double* x, int count, double* out) noexcept
        {
            eachValue (x, count, out, [] (Doubles v) { return xsimd::exp (v); }, [] (double v) { return std::exp (v); });
        }

        static void logCoshes (const double* x, int count, double* out) noexcept
        {
            constexpr double ln2 = 0.69314718055994530942;

            eachValue (x, count, out,
                       [] (Doubles v)
                       {
                           const auto magnitude = xsimd::abs (v);
                           return magnitude + xsimd::log1p (xsimd::exp (Doubles (-2.0) * magnitude)) - Doubles (ln2);
                       },
                       [] (double v)
                       {
                           const auto magnitude = std::abs (v);
                           return magnitude + std::log1p (std::exp (-2.0 * magnitude)) - ln2;
                       });
        }

        static ReadKernels kernels() noexcept
        {
            return { &polyphase, &polyphaseReads, &widened, &matchProducts, &exponentials, &logCoshes };
        }
    };
}
