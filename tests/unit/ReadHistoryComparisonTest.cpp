// The vectorised history reader against the scalar one it replaced, over the read paths the
// engine and the pitch shifter take: they must agree to float rounding everywhere.
#include "unit/ScalarHistoryReader.h"

#include "engine/ReadHistory.h"
#include "engine/ReadKernels.h"
#include "engine/WidenedSincTable.h"

#include "TestSignals.h"

#include <gtest/gtest.h>
#include <xsimd/xsimd.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    // Float rounding of a 32- to 256-tap sum of samples below 1: a few units in the last place.
    constexpr float roundingTolerance = 1.0e-6f;

    /** Music-like test input: two tones, one of them near the top of the band, and noise. */
    float inputAt (long long n, int channel)
    {
        const auto noise = testSignals::hashNoise (n * 3 + channel);
        const auto x = (double) n;
        return (float) (0.4 * std::sin (0.031 * x + channel) + 0.25 * std::sin (2.9 * x) + 0.3 * noise);
    }

    /** One read per input sample: the lag behind the newest sample and the read rate. */
    struct Read
    {
        double lag;
        double rate;
    };

    struct Path
    {
        std::string name;
        int ringLength;
        int samples;
        std::function<Read (int)> readAt;
    };

    /** The largest difference between the two readers as the path is written and read, the way
        the engine writes a sample and then reads behind it. */
    float largestDifference (const Path& path)
    {
        std::vector<float> ring ((size_t) path.ringLength, 0.0f);
        float largest = 0.0f;

        for (int n = 0; n < path.samples; ++n)
        {
            ring[(size_t) (n % path.ringLength)] = inputAt (n, 0);
            const auto read = path.readAt (n);
            const auto position = (double) n - read.lag;
            const auto vectorised = readHistory (ring.data(), path.ringLength, position, n, read.rate);
            const auto scalar = scalarReadHistory (ring.data(), path.ringLength, position, n, read.rate);
            largest = std::max (largest, std::abs (vectorised - scalar));
        }

        return largest;
    }

    /** A stop over stopSamples: the speed falls from 1 to standstill as (1 - x)^exponent, then
        stays there; the lag is what the slowed read falls behind. */
    Path stopCurve (double sampleRate, double exponent)
    {
        const auto stopSamples = (int) (sampleRate * 0.5);
        const auto lags = std::make_shared<std::vector<double>> ((size_t) stopSamples * 2);
        double lag = 0.0, previous = 0.0;

        for (size_t n = 0; n < lags->size(); ++n)
        {
            const auto x = std::min (1.0, (double) n / stopSamples);
            lag += 1.0 - std::pow (1.0 - x, exponent);
            (*lags)[n] = lag;
        }

        return { "stop at " + std::to_string ((int) sampleRate) + " Hz, shape " + std::to_string (exponent),
                 1 << 17, (int) lags->size(),
                 [lags, previous] (int n) mutable
                 {
                     const auto now = (*lags)[(size_t) n];
                     const auto rate = std::abs (1.0 - (now - previous));
                     previous = now;
                     return Read { now, rate };
                 } };
    }

    /** A reverse: the rate bends from forward to backward over 30 ms and stays there. */
    Path reverse (double sampleRate)
    {
        const auto step = 2.0 / (sampleRate * 0.03);
        return { "reverse at " + std::to_string ((int) sampleRate) + " Hz", 1 << 16, (int) (sampleRate * 0.3),
                 [step, rate = 1.0, lag = 0.0] (int) mutable
                 {
                     rate = std::max (rate - step, -1.0);
                     lag += 1.0 - rate;
                     return Read { lag, std::abs (rate) };
                 } };
    }

    /** A scratch-like pattern: the speed swings between -2.5 and 3.5 around a held lag, so the
        reads widen their kernel and run both ways. */
    Path pattern (double sampleRate)
    {
        const auto period = sampleRate * 0.25;
        return { "pattern at " + std::to_string ((int) sampleRate) + " Hz", 1 << 16, (int) (sampleRate * 0.6),
                 [period] (int n)
                 {
                     const auto phase = 2.0 * pi * n / period;
                     const auto speed = 1.0 + 2.5 * std::sin (phase);
                     const auto lag = 4000.0 + 2.5 * period / (2.0 * pi) * (std::cos (phase) - 1.0) + 2.5 * period / pi;
                     return Read { lag, std::abs (speed) };
                 } };
    }

    /** The pitch shifter's read: a delay that drifts by 1 - ratio per sample, spliced back when
        it runs out of room, read at the ratio. */
    Path pitch (double sampleRate, double semitones)
    {
        const auto ratio = std::exp2 (semitones / 12.0);
        const auto shortest = 34.0 + std::min (ratio, 8.0) * 16.0 + 18.0;
        const auto longest = shortest + sampleRate * 0.02;
        return { "pitch " + std::to_string ((int) semitones) + " at " + std::to_string ((int) sampleRate) + " Hz",
                 1 << 15, (int) (sampleRate * 0.3),
                 [ratio, shortest, longest, delay = ratio > 1.0 ? longest : shortest] (int) mutable
                 {
                     delay += 1.0 - ratio;

                     if (delay < shortest)
                         delay = longest;
                     else if (delay > longest)
                         delay = shortest;

                     return Read { delay, ratio };
                 } };
    }

    /** Slowly through the newest samples, where the reader hands over from linear to cubic to sinc. */
    Path nearTheNewest()
    {
        return { "near the newest sample", 4096, 20000, [] (int n) { return Read { 0.003 * n, n % 2 == 0 ? 1.0 : 1.6 }; } };
    }

    /** A ring shorter than the widest kernel, so every wide read wraps round it. */
    Path shortRing()
    {
        return { "ring shorter than the kernel", 200, 5000, [] (int n) { return Read { 150.37 + 0.01 * n, 9.0 }; } };
    }

    /** The plain kernels first, then every vectorised set this processor can run. */
    std::vector<ReadKernels> kernelSetsThisProcessorRuns()
    {
        const auto available = xsimd::available_architectures();
        std::vector<ReadKernels> sets { baselineReadKernels() };

        if (available.fma3_avx2)
            sets.push_back (avx2ReadKernels());

        if (available.avx512f && available.avx512dq)
            sets.push_back (avx512ReadKernels());

        return sets;
    }
}

TEST (ReadHistoryComparison, VectorisedReaderEqualsTheScalarOneOnEveryReadPath)
{
    std::vector<Path> paths;

    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const auto exponent : { 0.5, 1.0, 2.0 })
            paths.push_back (stopCurve (sampleRate, exponent));

        paths.push_back (reverse (sampleRate));
        paths.push_back (pattern (sampleRate));

        for (const auto semitones : { -24.0, -12.0, -5.0, 7.0, 12.0, 24.0 })
            paths.push_back (pitch (sampleRate, semitones));
    }

    paths.push_back (nearTheNewest());
    paths.push_back (shortRing());

    for (const auto& path : paths)
        EXPECT_LE (largestDifference (path), roundingTolerance) << path.name;
}

TEST (ReadHistoryComparison, OneFrameReadsEveryChannelAsReadingEachAlone)
{
    constexpr int channels = 11;   // more than one pass of the kernel's eight
    constexpr int length = 2048;
    std::vector<std::vector<float>> rings (channels, std::vector<float> (length));
    std::array<const float*, channels> pointers {};

    for (int c = 0; c < channels; ++c)
    {
        for (int n = 0; n < length; ++n)
            rings[(size_t) c][(size_t) n] = inputAt (n, c);

        pointers[(size_t) c] = rings[(size_t) c].data();
    }

    const double newest = 5.0 * length - 1.0;

    // Whole-number widenings read from tables of their own, also a rounding step either side.
    for (const auto rate : { 0.3, 1.0, 1.5, 2.0, std::nextafter (2.0, 0.0), std::nextafter (2.0, 3.0), 4.0, 7.9, 8.0, 12.0 })
    {
        for (const auto lag : { 0.0, 1.25, 9.5, 40.0, 300.61, 1500.123 })
        {
            std::array<float, channels> frame {};
            readHistoryFrame (pointers.data(), channels, length, newest - lag, newest, rate, frame.data());

            for (int c = 0; c < channels; ++c)
            {
                const auto alone = readHistory (pointers[(size_t) c], length, newest - lag, newest, rate);
                EXPECT_EQ (frame[(size_t) c], alone) << "rate " << rate << " lag " << lag << " channel " << c;
                EXPECT_NEAR (alone, scalarReadHistory (pointers[(size_t) c], length, newest - lag, newest, rate), roundingTolerance);
            }
        }
    }
}

TEST (ReadHistoryComparison, EveryInstructionSetThisProcessorRunsWeighsAlike)
{
    const auto sets = kernelSetsThisProcessorRuns();

    alignas (64) std::array<float, polyphaseTaps> below {}, step {};
    // The widened kernel's table: each entry beside the step to the next, zeros past the end.
    std::vector<float> table (2 * ((size_t) sincLastIndex + 2), 0.0f);
    std::array<std::vector<float>, 3> runs;
    std::array<const float*, 3> pointers {};

    for (int i = 0; i < polyphaseTaps; ++i)
    {
        below[(size_t) i] = inputAt (i, 5) + 0.5f;
        step[(size_t) i] = 0.01f * inputAt (i, 6);
    }

    const auto entryAt = [] (int j) { return j <= sincLastIndex ? (float) std::cos (j * pi / (2.0 * sincLastIndex)) : 0.0f; };

    for (int j = 0; j <= sincLastIndex + 1; ++j)
    {
        table[2 * (size_t) j] = entryAt (j);
        table[2 * (size_t) j + 1] = entryAt (j + 1) - entryAt (j);
    }

    for (size_t c = 0; c < runs.size(); ++c)
    {
        runs[c].resize (widestKernelTaps);

        for (int i = 0; i < widestKernelTaps; ++i)
            runs[c][(size_t) i] = inputAt (i, (int) c);

        pointers[c] = runs[c].data();
    }

    std::array<float, 3> expected {}, weighted {};
    const auto expectedPolyphase = sets[0].polyphase (pointers.data(), 3, polyphaseTaps, below.data(), step.data(), 0.37f, expected.data());

    for (const auto& set : sets)
    {
        EXPECT_NEAR (set.polyphase (pointers.data(), 3, polyphaseTaps, below.data(), step.data(), 0.37f, weighted.data()), expectedPolyphase, 1.0e-5f);

        for (size_t c = 0; c < weighted.size(); ++c)
            EXPECT_NEAR (weighted[c], expected[c], 1.0e-5f);
    }

    // Odd tap counts leave a tail after the last whole vector; far taps read past the table's end.
    for (const auto taps : { 35, 64, 97, 256 })
    {
        const auto reach = taps / 2;
        const auto scale = sincLastIndex / (reach - 0.5);
        const auto expectedWidened = sets[0].widened (pointers.data(), 3, taps, 1.0 - reach, 0.29, scale, table.data(), expected.data());

        for (const auto& set : sets)
        {
            EXPECT_NEAR (set.widened (pointers.data(), 3, taps, 1.0 - reach, 0.29, scale, table.data(), weighted.data()),
                         expectedWidened, 1.0e-4f) << taps;

            for (size_t c = 0; c < weighted.size(); ++c)
                EXPECT_NEAR (weighted[c], expected[c], 1.0e-5f) << taps;
        }
    }
}

TEST (ReadHistoryComparison, EveryInstructionSetFindsTheSameMatchScore)
{
    const auto sets = kernelSetsThisProcessorRuns();

    std::vector<double> a (403), b (403 + 9);

    for (size_t i = 0; i < a.size(); ++i)
        a[i] = inputAt ((long long) i, 1) * 1.0e3 + 1.0e-7 * (double) i;

    for (size_t i = 0; i < b.size(); ++i)
        b[i] = inputAt ((long long) i, 2) / 7.0;

    // The scalar search's additions: four running sums side by side, the rest into the first.
    const auto scalarProduct = [&] (int count, size_t offset)
    {
        std::array<double, 4> sums {};
        int i = 0;

        for (; i + 4 <= count; i += 4)
            for (size_t lane = 0; lane < sums.size(); ++lane)
                sums[lane] += a[(size_t) i + lane] * b[offset + (size_t) i + lane];

        for (; i < count; ++i)
            sums[0] += a[(size_t) i] * b[offset + (size_t) i];

        return (sums[0] + sums[1]) + (sums[2] + sums[3]);
    };

    // Nine candidates: two runs of four side by side and one alone.
    for (const auto count : { 3, 8, 384, 403 })
    {
        for (const auto& set : sets)
        {
            std::array<double, 9> products {};
            set.matchProducts (a.data(), b.data(), count, (int) products.size(), products.data());

            for (size_t q = 0; q < products.size(); ++q)
                EXPECT_EQ (products[q], scalarProduct (count, q)) << count << " candidate " << q;
        }
    }
}

TEST (ReadHistoryComparison, EveryInstructionSetWorksOutTheExponentialsWithinARounding)
{
    // Values over the ranges the filter and the drive give them, in runs that end part of the way
    // into a batch; the library's functions as the reference, to a few roundings.
    std::vector<double> exponents, inputs;

    for (int n = 0; n < 1001; ++n)
    {
        exponents.push_back (-3.0 * n / 1000.0);
        inputs.push_back ((n - 500) * 0.02 + (n % 3) * 1.0e-7);
    }

    inputs.push_back (1.0e6);
    inputs.push_back (-1.0e6);

    for (const auto& set : kernelSetsThisProcessorRuns())
    {
        std::vector<double> exponentials (exponents.size()), logCoshes (inputs.size());
        set.exponentials (exponents.data(), (int) exponents.size(), exponentials.data());
        set.logCoshes (inputs.data(), (int) inputs.size(), logCoshes.data());

        for (size_t i = 0; i < exponents.size(); ++i)
            ASSERT_NEAR (exponentials[i], std::exp (exponents[i]), std::exp (exponents[i]) * 4.0e-16) << exponents[i];

        for (size_t i = 0; i < inputs.size(); ++i)
        {
            const auto x = std::abs (inputs[i]);
            const auto expected = x + std::log1p (std::exp (-2.0 * x)) - 0.69314718055994530942;
            ASSERT_NEAR (logCoshes[i], expected, std::max (x, 1.0) * 4.0e-16) << inputs[i];
        }

        // A value gives the same wherever it falls in a run.
        std::vector<double> alone (1);

        for (size_t i = 0; i < inputs.size(); i += 97)
        {
            set.logCoshes (inputs.data() + i, 1, alone.data());
            ASSERT_EQ (alone[0], logCoshes[i]) << inputs[i];
        }
    }
}

// A narrower level never picks a wider set than it allows; the widest allowed is what the
// processor and its system offer.
TEST (ReadHistoryComparison, ChoosingALevelNeverGoesWiderThanIt)
{
    const auto available = xsimd::available_architectures();
    const auto baseline = baselineReadKernels();
    EXPECT_EQ (chooseReadKernels (ReadKernelLevel::baseline).polyphase, baseline.polyphase);
    EXPECT_EQ (chooseReadKernels (ReadKernelLevel::baseline).matchProducts, baseline.matchProducts);

    const auto avx2 = chooseReadKernels (ReadKernelLevel::avx2).widened;
    EXPECT_TRUE (avx2 == baseline.widened || (available.fma3_avx2 && avx2 == avx2ReadKernels().widened));

    // The plug-in itself goes as wide as the machine does.
    EXPECT_EQ (readKernels().polyphase, chooseReadKernels (ReadKernelLevel::avx512).polyphase);
}

TEST (ReadHistoryComparison, APairOfReadsIsExactlyTwoReadsOnEveryInstructionSet)
{
    // The second read's rows start a vector in, so the rows hold the widest read past that.
    constexpr size_t secondRows = 16;
    alignas (64) std::array<float, 2 * polyphaseTaps + secondRows> below {}, step {};
    std::array<std::vector<float>, 3> runs;
    std::array<const float*, 3> first {}, second {};

    for (size_t i = 0; i < below.size(); ++i)
    {
        below[i] = inputAt ((long long) i, 5) + 0.5f;
        step[i] = 0.01f * inputAt ((long long) i, 6);
    }

    for (size_t c = 0; c < runs.size(); ++c)
    {
        runs[c].resize (widestKernelTaps + 40);

        for (size_t i = 0; i < runs[c].size(); ++i)
            runs[c][i] = inputAt ((long long) i, (int) c);

        first[c] = runs[c].data() + 3;
        second[c] = runs[c].data() + 37;
    }

    // One and two channels take the side-by-side loop, three the reads one after the other.
    for (const auto& set : kernelSetsThisProcessorRuns())
    {
        for (const auto channels : { 1, 2, 3 })
        {
            for (const auto taps : { polyphaseTaps, 2 * polyphaseTaps })
            {
                std::array<float, 3> aloneFirst {}, aloneSecond {}, pairFirst {}, pairSecond {};
                const auto firstWeights = set.polyphase (first.data(), channels, taps, below.data(), step.data(), 0.37f, aloneFirst.data());
                const auto secondWeights = set.polyphase (second.data(), channels, taps, below.data() + secondRows, step.data() + secondRows,
                                                          0.81f, aloneSecond.data());

                const PolyphaseRead reads[2] { { first.data(), below.data(), step.data(), 0.37f, pairFirst.data() },
                                               { second.data(), below.data() + secondRows, step.data() + secondRows, 0.81f, pairSecond.data() } };
                float totals[2] {};
                set.polyphaseReads (reads, 2, channels, taps, totals);

                EXPECT_EQ (totals[0], firstWeights) << channels << " channels, " << taps << " taps";
                EXPECT_EQ (totals[1], secondWeights) << channels << " channels, " << taps << " taps";
                EXPECT_EQ (pairFirst, aloneFirst) << channels << " channels, " << taps << " taps";
                EXPECT_EQ (pairSecond, aloneSecond) << channels << " channels, " << taps << " taps";
            }
        }
    }
}

TEST (ReadHistoryComparison, APairOfFrameReadsIsExactlyTwoFrameReads)
{
    constexpr int length = 4096;
    constexpr int channels = 2;
    std::array<std::vector<float>, channels> rings;
    std::array<const float*, channels> pointers {};

    for (int c = 0; c < channels; ++c)
    {
        rings[(size_t) c].resize (length);

        for (int n = 0; n < length; ++n)
            rings[(size_t) c][(size_t) n] = inputAt (n, c);

        pointers[(size_t) c] = rings[(size_t) c].data();
    }

    const double newest = 3.0 * length - 1.0;
    const WidenedSincRows none;

    // Whole widenings' rows, reads near the newest sample (the full read) and at the ring's end,
    // one of the two of each pair also taking the other path.
    for (const auto rate : { 1.0, 1.5, 2.0, 4.0 })
    {
        for (const auto lags : { std::array { 300.61, 1200.25 }, std::array { 40.5, 3.25 }, std::array { 0.0, 700.0 },
                                 std::array { 4090.3, 4080.9 }, std::array { 95.0, 95.0 } })
        {
            std::array<float, channels> aloneFirst {}, aloneSecond {}, pairFirst {}, pairSecond {};
            readHistoryFrame (pointers.data(), channels, length, newest - lags[0], newest, rate, none, aloneFirst.data());
            readHistoryFrame (pointers.data(), channels, length, newest - lags[1], newest, rate, none, aloneSecond.data());
            const FrameRead pair[2] { { newest - lags[0], newest, pairFirst.data() }, { newest - lags[1], newest, pairSecond.data() } };
            readHistoryFrames (pointers.data(), channels, length, pair, 2, rate, none);

            EXPECT_EQ (pairFirst, aloneFirst) << "rate " << rate << " lag " << lags[0];
            EXPECT_EQ (pairSecond, aloneSecond) << "rate " << rate << " lag " << lags[1];
        }
    }
}

TEST (ReadHistoryComparison, ARunOfReadsIsExactlyEachReadOnEveryInstructionSet)
{
    // Read r's rows start r vectors in, so the rows hold the widest read past the last one's.
    constexpr int mostReads = 9;
    constexpr size_t rowShift = 16;
    alignas (64) std::array<float, 2 * polyphaseTaps + rowShift * mostReads> below {}, step {};
    std::array<std::vector<float>, 3> runs;

    for (size_t i = 0; i < below.size(); ++i)
    {
        below[i] = inputAt ((long long) i, 5) + 0.5f;
        step[i] = 0.01f * inputAt ((long long) i, 6);
    }

    for (size_t c = 0; c < runs.size(); ++c)
    {
        runs[c].resize (widestKernelTaps + 10 * mostReads);

        for (size_t i = 0; i < runs[c].size(); ++i)
            runs[c][i] = inputAt ((long long) i, (int) c);
    }

    // One and two channels take the side-by-side loop, three the reads one after the other; the
    // counts cover whole groups and what is left over on every set.
    for (const auto& set : kernelSetsThisProcessorRuns())
    {
        for (const auto channels : { 1, 2, 3 })
        {
            for (const auto taps : { polyphaseTaps, 48, 2 * polyphaseTaps })
            {
                for (int count = 1; count <= mostReads; ++count)
                {
                    std::array<std::array<const float*, 3>, mostReads> starts {};
                    std::array<std::array<float, 3>, mostReads> alone {}, together {};
                    std::array<PolyphaseRead, mostReads> reads {};
                    std::array<float, mostReads> aloneWeights {}, totals {};

                    for (int r = 0; r < count; ++r)
                    {
                        for (size_t c = 0; c < 3; ++c)
                            starts[(size_t) r][c] = runs[c].data() + 7 * r + 3;

                        const auto* rowBelow = below.data() + rowShift * (size_t) r;
                        const auto* rowStep = step.data() + rowShift * (size_t) r;
                        const auto fraction = 0.1f + 0.09f * (float) r;
                        aloneWeights[(size_t) r] = set.polyphase (starts[(size_t) r].data(), channels, taps, rowBelow, rowStep,
                                                                  fraction, alone[(size_t) r].data());
                        reads[(size_t) r] = { starts[(size_t) r].data(), rowBelow, rowStep, fraction, together[(size_t) r].data() };
                    }

                    set.polyphaseReads (reads.data(), count, channels, taps, totals.data());

                    EXPECT_EQ (totals, aloneWeights) << channels << " channels, " << taps << " taps, " << count << " reads";
                    EXPECT_EQ (together, alone) << channels << " channels, " << taps << " taps, " << count << " reads";
                }
            }
        }
    }
}

TEST (ReadHistoryComparison, ARunOfFrameReadsIsExactlyEachFrameRead)
{
    constexpr int channels = 2;
    constexpr int reads = 40;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();

    WidenedSincTable tuned;
    tuned.prepare (4.0);
    tuned.request (1.5);
    tuned.build (WidenedSincTable::phases + 1);

    // A power-of-two ring (the shifter's) and one that is not; a run stepping through the ring's
    // end, one reaching up to the newest sample (the full read), whole positions at normal speed,
    // and positions that are not numbers.
    for (const auto length : { 4096, 3001 })
    {
        std::array<std::vector<float>, channels> rings;
        std::array<const float*, channels> pointers {};

        for (int c = 0; c < channels; ++c)
        {
            rings[(size_t) c].resize ((size_t) length);

            for (int n = 0; n < length; ++n)
                rings[(size_t) c][(size_t) n] = inputAt (n, c);

            pointers[(size_t) c] = rings[(size_t) c].data();
        }

        const auto newest = 3.0 * length - 1.0;

        for (const auto& table : { WidenedSincRows {}, tuned.rows() })
        {
            for (const auto rate : { 1.0, 1.5, 2.0, 4.0 })
            {
                for (const auto [firstLag, lagStep] : { std::array { (double) length - 30.7, 0.5 }, std::array { 50.3, -1.1 },
                                                        std::array { 700.0, 1.0 }, std::array { 300.61, 0.37 } })
                {
                    std::array<std::array<float, channels>, reads> alone {}, together {};
                    std::array<FrameRead, reads> run {};

                    for (int r = 0; r < reads; ++r)
                    {
                        const auto readNewest = newest + r;
                        const auto position = r == 17 ? nan : readNewest - (firstLag + lagStep * r);
                        readHistoryFrame (pointers.data(), channels, length, position, readNewest, rate, table, alone[(size_t) r].data());
                        run[(size_t) r] = { position, readNewest, together[(size_t) r].data() };
                    }

                    readHistoryFrames (pointers.data(), channels, length, run.data(), reads, rate, table);

                    for (int r = 0; r < reads; ++r)
                        EXPECT_EQ (together[(size_t) r], alone[(size_t) r])
                            << "ring " << length << " rate " << rate << " lag " << firstLag << " read " << r;
                }
            }
        }
    }
}
