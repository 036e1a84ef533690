// The whole processor's cost, 48 kHz stereo, at block sizes 32, 128 and 512, for each thing it
// can be asked to do: nothing (pass-through), a stop slowing down, a held reverse, a pattern,
// a stop on the Tape machine, drive 100 %, pitch +7, +12 and all of them at once, and "everything"
// (pattern 7, Tape, drive 50, pitch +7, a two-bar stop pressed again every 4 s). Two references run
// in the same harness: a plain copy of the same buffers, and libsamplerate's SRC_SINC_FASTEST
// following the speed curve of the Clean stop (recorded from the processor, block by block).
// Each run reports its real-time factor (seconds of audio per second of CPU); after the runs a
// table gives every case as a multiple of the pass-through's cost at the same block size and of
// the references' (with --benchmark_repetitions, the fastest repetition of each).

#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

#include "FastestRunReporter.h"
#include "SimulatedHost.h"

#include <benchmark/benchmark.h>
#include <samplerate.h>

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
    constexpr double defaultSecondsBetweenPresses = 2.0;

    constexpr const char* copyName = "copy (reference)";
    constexpr const char* converterName = "SRC_SINC_FASTEST stop";

    struct Scenario
    {
        const char* name;
        std::vector<std::pair<const char*, float>> settings;   // parameter values in their own units
        bool pressesStop;
        bool holdsReverse;
        double secondsBetweenPresses = defaultSecondsBetweenPresses;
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
            { "pitch +7", { { ParameterIds::pitch, 7.0f } }, false, false },
            { "pitch +12", { { ParameterIds::pitch, 12.0f } }, false, false },
            { "all at once", with (slowStop, { { ParameterIds::machine, 2.0f }, { ParameterIds::drive, 100.0f },
                                               { ParameterIds::pitch, 12.0f }, { ParameterIds::pattern, 1.0f } }),
              true, true },
            // A two-bar stop (4 s at 120 bpm) that runs down to the standstill and starts again.
            { "everything", { { ParameterIds::stopLength, 5.0f }, { ParameterIds::stayStopped, 0.0f },
                              { ParameterIds::pattern, 7.0f }, { ParameterIds::machine, 2.0f },
                              { ParameterIds::drive, 50.0f }, { ParameterIds::pitch, 7.0f } },
              true, false, 4.0 },
        };
        return all;
    }

    /** A host that plays on at a steady tempo. */
    SimulatedTransport::Song steadySong()
    {
        auto song = SimulatedTransport::Song::at (sampleRate);
        song.tempo = tempo;
        return song;
    }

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
        ::setInUnits (*processor.getParameterState().getParameter (id), value);
    }

    void processScenario (benchmark::State& state, const Scenario& scenario)
    {
        const auto blockSize = (int) state.range (0);
        static const auto input = makeInput();

        MorvaneProcessor processor;
        SimulatedHost host (processor, steadySong());
        host.prepare (blockSize);

        for (const auto& [id, value] : scenario.settings)
            setInUnits (processor, id, value);

        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;
        const auto pressEvery = (juce::int64) (sampleRate * scenario.secondsBetweenPresses);
        int readFrom = 0;
        auto wasPressed = false;

        for (auto _ : state)
        {
            // Release for one block every couple of seconds, then press again; a host sets a
            // parameter only when it changes.
            const auto pressed = host.samplesPlayed() % pressEvery >= blockSize;

            if (pressed != wasPressed)
            {
                setInUnits (processor, ParameterIds::stop, scenario.pressesStop && pressed ? 1.0f : 0.0f);
                setInUnits (processor, ParameterIds::reverse, scenario.holdsReverse && pressed ? 1.0f : 0.0f);
                wasPressed = pressed;
            }

            if (readFrom + blockSize > input.getNumSamples())
                readFrom = 0;

            for (int channel = 0; channel < channels; ++channel)
                buffer.copyFrom (channel, 0, input, channel, readFrom, blockSize);

            host.play (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            readFrom += blockSize;
        }

        const auto samples = (double) state.iterations() * blockSize;
        state.counters["realtime"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
    }

    /** The reference for doing nothing: the same input copied into the block, then the block
        copied out, as a host's plain copy of its buffers would. */
    void copyReference (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        static const auto input = makeInput();
        juce::AudioBuffer<float> buffer (channels, blockSize), copied (channels, blockSize);
        int readFrom = 0;

        for (auto _ : state)
        {
            if (readFrom + blockSize > input.getNumSamples())
                readFrom = 0;

            for (int channel = 0; channel < channels; ++channel)
                buffer.copyFrom (channel, 0, input, channel, readFrom, blockSize);

            for (int channel = 0; channel < channels; ++channel)
                copied.copyFrom (channel, 0, buffer, channel, 0, blockSize);

            benchmark::DoNotOptimize (copied.getReadPointer (0));
            benchmark::ClobberMemory();
            readFrom += blockSize;
        }

        const auto samples = (double) state.iterations() * blockSize;
        state.counters["realtime"] = benchmark::Counter (samples / sampleRate, benchmark::Counter::kIsRate);
    }

    /** The speed the Clean stop scenario plays at in each block of its first eight seconds, as
        the processor publishes it. */
    std::vector<double> stopSpeeds (int blockSize)
    {
        const auto& stop = scenarios()[1];
        MorvaneProcessor processor;
        SimulatedHost host (processor, steadySong());
        host.prepare (blockSize);

        for (const auto& [id, value] : stop.settings)
            setInUnits (processor, id, value);

        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;
        const auto pressEvery = (juce::int64) (sampleRate * stop.secondsBetweenPresses);
        std::vector<double> speeds;

        for (int block = 0; block < (int) (8.0 * sampleRate) / blockSize; ++block)
        {
            setInUnits (processor, ParameterIds::stop, host.samplesPlayed() % pressEvery >= blockSize ? 1.0f : 0.0f);
            buffer.clear();
            host.play (buffer, midi);
            speeds.push_back (std::clamp ((double) processor.getStatus().speed.load(), 0.05, 1.0));
        }

        return speeds;
    }

    /** libsamplerate following the same speeds: each block's output read from the input at
        that block's speed, stereo, with SRC_SINC_FASTEST. */
    void converterReference (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        static const auto input = makeInput();
        const auto speeds = stopSpeeds (blockSize);

        std::vector<float> interleaved ((size_t) input.getNumSamples() * channels);

        for (int i = 0; i < input.getNumSamples(); ++i)
            for (int channel = 0; channel < channels; ++channel)
                interleaved[(size_t) (i * channels + channel)] = input.getSample (channel, i);

        int error = 0;
        auto* converter = src_new (SRC_SINC_FASTEST, channels, &error);
        std::vector<float> output ((size_t) blockSize * channels);
        juce::AudioBuffer<float> buffer (channels, blockSize);
        const auto totalFrames = (long) input.getNumSamples();
        long consumed = 0;
        size_t block = 0;

        for (auto _ : state)
        {
            const auto ratio = 1.0 / speeds[block];
            block = (block + 1) % speeds.size();
            int produced = 0;

            while (produced < blockSize)
            {
                if (consumed >= totalFrames - 64)
                    consumed = 0;

                SRC_DATA data {};
                data.data_in = interleaved.data() + consumed * channels;
                data.input_frames = totalFrames - consumed;
                data.data_out = output.data() + produced * channels;
                data.output_frames = blockSize - produced;
                data.src_ratio = ratio;
                src_process (converter, &data);
                consumed += data.input_frames_used;
                produced += (int) data.output_frames_gen;
            }

            // Into the host's buffers, as the processor leaves its output.
            for (int channel = 0; channel < channels; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, output[(size_t) (i * channels + channel)]);

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        src_delete (converter);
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
        std::map<int, double> passThrough, copy, converter;

        for (const auto& run : reporter.fastestRuns())
        {
            const auto blockSize = std::stoi (run.args);
            const Result result { run.name.substr (run.name.rfind ('/') + 1), blockSize, run.seconds / blockSize };
            results.push_back (result);

            if (result.scenario == "pass-through")
                passThrough[blockSize] = result.secondsPerSample;
            else if (result.scenario == copyName)
                copy[blockSize] = result.secondsPerSample;
            else if (result.scenario == converterName)
                converter[blockSize] = result.secondsPerSample;
        }

        std::printf ("\n%-22s %6s %16s %16s %10s %18s\n", "case", "block", "real-time factor", "x pass-through",
                     "x copy", "x SRC_SINC_FASTEST");

        const auto ratio = [] (double seconds, std::map<int, double>& base, int blockSize)
        { return base.count (blockSize) != 0 && base[blockSize] > 0.0 ? seconds / base[blockSize] : 0.0; };

        for (const auto& result : results)
        {
            const auto realtime = 1.0 / (result.secondsPerSample * sampleRate);
            std::printf ("%-22s %6d %16.0f %16.2f %10.2f %18.2f\n", result.scenario.c_str(), result.blockSize, realtime,
                         ratio (result.secondsPerSample, passThrough, result.blockSize),
                         ratio (result.secondsPerSample, copy, result.blockSize),
                         ratio (result.secondsPerSample, converter, result.blockSize));
        }
    }
}

int main (int argc, char** argv)
{
    for (const auto& scenario : scenarios())
        benchmark::RegisterBenchmark (("processor/" + std::string (scenario.name)).c_str(),
                                      [&scenario] (benchmark::State& state) { processScenario (state, scenario); })
            ->Arg (32)->Arg (128)->Arg (512)->Unit (benchmark::kMicrosecond);

    benchmark::RegisterBenchmark ((std::string ("processor/") + copyName).c_str(), copyReference)
        ->Arg (32)->Arg (128)->Arg (512)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ((std::string ("processor/") + converterName).c_str(), converterReference)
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
