// The read head that every time effect plays through (readHistory), following the speed curve
// of a stop, against libsamplerate's variable-ratio converters (SRC_SINC_FASTEST and
// SRC_SINC_MEDIUM_QUALITY) following the same curve over the same input, in the same run.
//
// The curve is a two-second linear slow-down from normal speed to 1/50 of it (a converter's
// ratio cannot reach the standstill), stepped every 64 samples so that both readers see exactly
// the same speeds. The input is an exponential sine sweep from 200 Hz to 20 kHz across the part
// of the input the slow-down reads, so the top of the band is read while the speed is low,
// where a poor interpolator leaves images of it in the audible band. After the timings the
// program prints the cost of each converter relative to readHistory and, for each reader, how
// far everything but the swept tone lies below it.

#include "engine/ReadHistory.h"

#include "FastestRunReporter.h"

#include <benchmark/benchmark.h>
#include <samplerate.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double pi = 3.14159265358979323846;
    constexpr int curveSamples = 96000;          // the slow-down: two seconds of output
    constexpr int speedStep = 64;                // the speed holds for this many samples
    constexpr double slowestSpeed = 0.02;        // libsamplerate's ratio stays at or below 50
    constexpr double sweepLowHz = 200.0;
    constexpr double sweepHighHz = 20000.0;
    constexpr int historyLength = 1 << 18;       // more than the lag the slow-down builds

    // The spectral measurement: Blackman-Harris windows, half overlapped, and the band around
    // the tone's expected frequency that counts as the tone.
    constexpr int windowSize = 2048;
    constexpr int toneMarginBins = 6;

    /** The speed for output sample n: falling in a straight line, held over each step. */
    double speedAt (int n)
    {
        const auto stepStart = (n / speedStep) * speedStep;
        return std::max (slowestSpeed, 1.0 - (double) stepStart / curveSamples);
    }

    /** Where each output sample reads, in input samples: the running sum of the speeds. */
    const std::vector<double>& readPositions()
    {
        static const std::vector<double> positions = []
        {
            std::vector<double> list ((size_t) curveSamples);
            auto position = 0.0;

            for (int n = 0; n < curveSamples; ++n)
            {
                list[(size_t) n] = position;
                position += speedAt (n);
            }

            return list;
        }();
        return positions;
    }

    double inputSpan() { return readPositions().back() + 1.0; }

    /** The sweep's frequency at an input position. */
    double sweepHzAt (double position)
    {
        return sweepLowHz * std::pow (sweepHighHz / sweepLowHz, position / inputSpan());
    }

    /** The sweep itself at any input position, whole or not: what a perfect reader returns. */
    double sweepAt (double position)
    {
        static const auto growth = std::log (sweepHighHz / sweepLowHz) / inputSpan();
        const auto phase = 2.0 * pi * sweepLowHz / sampleRate * (std::exp (growth * position) - 1.0) / growth;
        return 0.5 * std::sin (phase);
    }

    /** The input: the exponential sweep over the span the slow-down reads, and some beyond. */
    const std::vector<float>& input()
    {
        static const std::vector<float> samples = []
        {
            std::vector<float> list ((size_t) curveSamples + 1024);

            for (size_t i = 0; i < list.size(); ++i)
                list[i] = (float) sweepAt ((double) i);

            return list;
        }();
        return samples;
    }

    //==============================================================================
    /** The engine's way: write every input sample into the ring, read behind it by the lag. */
    void followWithReadHistory (std::vector<float>& output, std::vector<float>& ring)
    {
        const auto& source = input();
        const auto& positions = readPositions();

        for (int n = 0; n < curveSamples; ++n)
        {
            ring[(size_t) (n % historyLength)] = source[(size_t) n];
            output[(size_t) n] = readHistory (ring.data(), historyLength, positions[(size_t) n], n, speedAt (n));
        }
    }

    /** libsamplerate's way: the ratio (output over input rate) set for each step of the curve. */
    void followWithConverter (int converterType, std::vector<float>& output)
    {
        int error = 0;
        auto* converter = src_new (converterType, 1, &error);
        const auto& source = input();
        long consumed = 0;

        for (int n = 0; n < curveSamples; n += speedStep)
        {
            src_set_ratio (converter, 1.0 / speedAt (n));
            int produced = 0;

            while (produced < speedStep)
            {
                SRC_DATA data {};
                data.data_in = source.data() + consumed;
                data.input_frames = (long) source.size() - consumed;
                data.data_out = output.data() + n + produced;
                data.output_frames = speedStep - produced;
                data.src_ratio = 1.0 / speedAt (n);
                src_process (converter, &data);
                consumed += data.input_frames_used;
                produced += (int) data.output_frames_gen;

                if (data.input_frames_used == 0 && data.output_frames_gen == 0)
                    break;
            }
        }

        src_delete (converter);
    }

    //==============================================================================
    void fft (std::vector<std::complex<double>>& values)
    {
        const auto size = values.size();

        for (size_t i = 1, j = 0; i < size; ++i)
        {
            auto bit = size >> 1;

            for (; (j & bit) != 0; bit >>= 1)
                j ^= bit;

            j ^= bit;

            if (i < j)
                std::swap (values[i], values[j]);
        }

        for (size_t length = 2; length <= size; length <<= 1)
        {
            const auto step = std::polar (1.0, -2.0 * pi / (double) length);

            for (size_t start = 0; start < size; start += length)
            {
                std::complex<double> turn (1.0);

                for (size_t k = 0; k < length / 2; ++k)
                {
                    const auto even = values[start + k];
                    const auto odd = values[start + k + length / 2] * turn;
                    values[start + k] = even + odd;
                    values[start + k + length / 2] = even - odd;
                    turn *= step;
                }
            }
        }
    }

    /** How far a reader's output lies from the perfect one (the sweep read exactly at the same
        positions): in all, and the part of the error away from the tone, which is what aliasing
        and images leave behind. Both in dB against the tone. */
    struct Accuracy
    {
        double errorDb;
        double aliasingDb;
    };

    /** A converter's output may trail the positions by a constant delay; this finds it, to a
        quarter sample, as the one that leaves the least error in the middle of the curve. */
    double delayOf (const std::vector<float>& output)
    {
        const auto& positions = readPositions();
        auto best = 0.0, leastError = 1.0e30;

        for (auto delay = -8.0; delay <= 8.0; delay += 0.25)
        {
            auto error = 0.0;

            for (int n = curveSamples / 4; n < curveSamples / 2; ++n)
                error += std::pow (output[(size_t) n] - sweepAt (positions[(size_t) n] - delay), 2.0);

            if (error < leastError)
            {
                leastError = error;
                best = delay;
            }
        }

        return best;
    }

    Accuracy measureAccuracy (const std::vector<float>& output)
    {
        const auto& positions = readPositions();
        const auto delay = delayOf (output);
        const auto binHz = sampleRate / windowSize;
        auto tone = 0.0, error = 0.0, awayFromTone = 0.0;

        for (int start = 0; start + windowSize <= curveSamples; start += windowSize / 2)
        {
            std::vector<std::complex<double>> ideal ((size_t) windowSize), residual ((size_t) windowSize);
            auto lowestHz = sampleRate, highestHz = 0.0;

            for (int i = 0; i < windowSize; ++i)
            {
                const auto x = 2.0 * pi * i / (windowSize - 1);
                const auto window = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x);
                const auto n = (size_t) (start + i);
                const auto perfect = sweepAt (positions[n] - delay);
                ideal[(size_t) i] = perfect * window;
                residual[(size_t) i] = (output[n] - perfect) * window;

                const auto hz = sweepHzAt (positions[n]) * speedAt (start + i);
                lowestHz = std::min (lowestHz, hz);
                highestHz = std::max (highestHz, hz);
            }

            fft (ideal);
            fft (residual);

            const auto firstToneBin = (int) std::floor (lowestHz / binHz) - toneMarginBins;
            const auto lastToneBin = (int) std::ceil (highestHz / binHz) + toneMarginBins;

            for (int bin = 1; bin < windowSize / 2; ++bin)
            {
                tone += std::norm (ideal[(size_t) bin]);
                error += std::norm (residual[(size_t) bin]);

                if (bin < firstToneBin || bin > lastToneBin)
                    awayFromTone += std::norm (residual[(size_t) bin]);
            }
        }

        const auto decibels = [tone] (double energy) { return 10.0 * std::log10 ((energy + 1.0e-30) / tone); };
        return { decibels (error), decibels (awayFromTone) };
    }

    //==============================================================================

    void readHistoryBenchmark (benchmark::State& state)
    {
        std::vector<float> output ((size_t) curveSamples);
        std::vector<float> ring ((size_t) historyLength, 0.0f);
        prepareHistoryReader();

        for (auto _ : state)
        {
            followWithReadHistory (output, ring);
            benchmark::DoNotOptimize (output.data());
        }
    }

    void converterBenchmark (benchmark::State& state, int converterType)
    {
        std::vector<float> output ((size_t) curveSamples);

        for (auto _ : state)
        {
            followWithConverter (converterType, output);
            benchmark::DoNotOptimize (output.data());
        }
    }


    struct Reader
    {
        const char* name;
        std::vector<float> (*render)();
    };

    void printSummary (const FastestRunReporter& reporter)
    {
        const Reader readers[] = {
            { "read_head/readHistory", []
              {
                  std::vector<float> output ((size_t) curveSamples), ring ((size_t) historyLength, 0.0f);
                  followWithReadHistory (output, ring);
                  return output;
              } },
            { "read_head/SRC_SINC_FASTEST", []
              {
                  std::vector<float> output ((size_t) curveSamples);
                  followWithConverter (SRC_SINC_FASTEST, output);
                  return output;
              } },
            { "read_head/SRC_SINC_MEDIUM_QUALITY", []
              {
                  std::vector<float> output ((size_t) curveSamples);
                  followWithConverter (SRC_SINC_MEDIUM_QUALITY, output);
                  return output;
              } },
        };

        const auto ours = reporter.secondsOf ("read_head/readHistory") / curveSamples;
        std::printf ("\n%-34s %14s %14s %10s %12s\n", "reader", "ns per sample", "x readHistory", "error dB",
                     "aliasing dB");

        for (const auto& reader : readers)
        {
            const auto cost = reporter.secondsOf (reader.name) / curveSamples;
            const auto accuracy = measureAccuracy (reader.render());
            std::printf ("%-34s %14.1f %14.2f %10.1f %12.1f\n", reader.name, cost * 1.0e9, ours > 0.0 ? cost / ours : 0.0,
                         accuracy.errorDb, accuracy.aliasingDb);
        }
    }
}

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("read_head/readHistory", readHistoryBenchmark)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("read_head/SRC_SINC_FASTEST", converterBenchmark, SRC_SINC_FASTEST)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("read_head/SRC_SINC_MEDIUM_QUALITY", converterBenchmark, SRC_SINC_MEDIUM_QUALITY)
        ->Unit (benchmark::kMillisecond);

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    printSummary (reporter);
    return 0;
}
