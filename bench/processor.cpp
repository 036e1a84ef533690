// The whole processor's cost, 48 kHz stereo, at block sizes 32, 128 and 512, for each thing it
// can be asked to do: nothing (pass-through), a stop slowing down, a held reverse, a pattern,
// a stop on the Tape machine, drive 100 %, pitch +12 and all of them at once. Each run reports
// its real-time factor (seconds of audio per second of CPU); after the runs a table gives every
// case as a multiple of the pass-through's cost at the same block size (with
// --benchmark_repetitions, the fastest repetition of each).

#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

#include "FastestRunReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double tempo = 120.0;
    constexpr int channels = 2;
    constexpr int inputSeconds = 4;

    // A held stop or reverse is pressed again this often, so that the runs measure the motion
    // itself and not a standstill or a reverse that has run out of history.
    constexpr double secondsBetweenPresses = 2.0;

    struct Scenario
    {
        const char* name;
        std::vector<std::pair<const char*, float>> settings;   // parameter values in their own units
        bool pressesStop;
        bool holdsReverse;
    };

    // The stop slows down over 4 bars ("Until let go", "Instant"), so it is always mid slow-down.
    const std::vector<std::pair<const char*, float>> slowStop { { ParameterIds::stopLength, 6.0f },
                                                                 { ParameterIds::stayStopped, 0.0f } };

    std::vector<std::pair<const char*, float>> with (std::vector<std::pair<const char*, float>> base,
                                                     std::vector<std::pair<const char*, float>> more)
    {
        base.insert (base.end(), more.begin(), more.end());
        return base;
    }

    const std::vector<Scenario>& scenarios()
    {
        static const std::vector<Scenario> all {
            { "pass-through", {}, false, false },
            { "stop", slowStop, true, false },
            { "reverse", {}, false, true },
            { "pattern", { { ParameterIds::pattern, 1.0f } }, false, false },
            { "tape stop", with (slowStop, { { ParameterIds::machine, 2.0f } }), true, false },
            { "drive 100", { { ParameterIds::drive, 100.0f } }, false, false },
            { "pitch +12", { { ParameterIds::pitch, 12.0f } }, false, false },
            { "all at once", with (slowStop, { { ParameterIds::machine, 2.0f }, { ParameterIds::drive, 100.0f },
                                               { ParameterIds::pitch, 12.0f }, { ParameterIds::pattern, 1.0f } }),
              true, true },
        };
        return all;
    }

    /** A host that plays on at a steady tempo. */
    struct SteadyPlayHead final : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (tempo);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setPpqPosition ((double) samples * tempo / (60.0 * sampleRate));
            info.setTimeInSamples (samples);
            return info;
        }

        juce::int64 samples = 0;
    };

    /** Four seconds of noise with a little structure, fed to the processor over and over. */
    juce::AudioBuffer<float> makeInput()
    {
        juce::AudioBuffer<float> input (channels, (int) sampleRate * inputSeconds);
        juce::Random random (42);

        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                input.setSample (channel, i, 0.3f * (random.nextFloat() * 2.0f - 1.0f)
                                             + 0.5f * std::sin ((float) i * 0.0371f * (float) (channel + 1)));
        return input;
    }

    void setInUnits (MorvaneProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.getParameterState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void processScenario (benchmark::State& state, const Scenario& scenario)
    {
        const auto blockSize = (int) state.range (0);
        static const auto input = makeInput();

        MorvaneProcessor processor;
        SteadyPlayHead playHead;
        processor.setPlayHead (&playHead);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        for (const auto& [id, value] : scenario.settings)
            setInUnits (processor, id, value);

        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;
        const auto pressEvery = (juce::int64) (sampleRate * secondsBetweenPresses);
        int readFrom = 0;

        for (auto _ : state)
        {
            // Release for one block every couple of seconds, then press again.
            const auto pressed = playHead.samples % pressEvery >= blockSize;
            setInUnits (processor, ParameterIds::stop, scenario.pressesStop && pressed ? 1.0f : 0.0f);
            setInUnits (processor, ParameterIds::reverse, scenario.holdsReverse && pressed ? 1.0f : 0.0f);

            if (readFrom + blockSize > input.getNumSamples())
                readFrom = 0;

            for (int channel = 0; channel < channels; ++channel)
                buffer.copyFrom (channel, 0, input, channel, readFrom, blockSize);

            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            playHead.samples += blockSize;
            readFrom += blockSize;
        }

        const auto samples = (double) state.iterations() * blockSize;
        state.counters["realtime"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
    }

    void printSummary (const FastestRunReporter& reporter)
    {
        struct Result
        {
            std::string scenario;
            int blockSize;
            double secondsPerSample;
        };

        std::vector<Result> results;
        std::map<int, double> passThrough;

        for (const auto& run : reporter.fastestRuns())
        {
            const auto blockSize = std::stoi (run.args);
            const Result result { run.name.substr (run.name.rfind ('/') + 1), blockSize, run.seconds / blockSize };
            results.push_back (result);

            if (result.scenario == "pass-through")
                passThrough[blockSize] = result.secondsPerSample;
        }

        std::printf ("\n%-14s %6s %16s %18s\n", "case", "block", "real-time factor", "x pass-through");

        for (const auto& result : results)
        {
            const auto realtime = 1.0 / (result.secondsPerSample * sampleRate);
            const auto base = passThrough.count (result.blockSize) != 0 ? passThrough[result.blockSize] : 0.0;
            std::printf ("%-14s %6d %16.0f %18.2f\n", result.scenario.c_str(), result.blockSize, realtime,
                         base > 0.0 ? result.secondsPerSample / base : 0.0);
        }
    }
}

int main (int argc, char** argv)
{
    for (const auto& scenario : scenarios())
        benchmark::RegisterBenchmark (("processor/" + std::string (scenario.name)).c_str(),
                                      [&scenario] (benchmark::State& state) { processScenario (state, scenario); })
            ->Arg (32)->Arg (128)->Arg (512)->Unit (benchmark::kMicrosecond);

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    printSummary (reporter);
    return 0;
}
