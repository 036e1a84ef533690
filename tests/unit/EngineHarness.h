#pragma once

#include "engine/StopEngine.h"
#include "support/Ramp.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

/** Drives a StopEngine the way the processor does, block by block, with a ramp as input.

    The ramp x[n] = n * 2^-21 is exact in float, so the total lag of every output sample can be
    read straight off it: lag = n - y * 2^21. The song position of a playing host follows the
    samples played, and can be moved (a loop or a jump) between blocks. */
struct EngineHarness
{
    static constexpr double rampScale = ramp::scale;

    explicit EngineHarness (double rate = 48000.0, int numChannels = 1, double historySeconds = 24.0)
        : sampleRate (rate), channels (numChannels)
    {
        engine.prepare (sampleRate, channels, historySeconds, status);
        block.assign ((size_t) channels, {});
    }

    static float ramp (long long n) { return ramp::at (n); }

    double samplesPerBeat() const { return sampleRate * 60.0 / transport.bpm; }

    /** Starts the host playing at a song position (beats). */
    void play (double ppq)
    {
        transport.playing = true;
        transport.ppq = ppq;
    }

    void stopHost() { transport.playing = false; }

    /** Moves the song position without playing the samples in between. */
    void jumpTo (double ppq) { transport.ppq = ppq; }

    /** Runs numSamples samples in blocks of blockSize and returns channel 0's output. The
        optional input replaces the ramp (called with the absolute sample index). */
    std::vector<float> run (long long numSamples, int blockSize = 64,
                            const std::function<float (long long)>& input = {})
    {
        std::vector<float> output;
        output.reserve ((size_t) numSamples);

        for (long long done = 0; done < numSamples;)
        {
            const auto n = (int) std::min<long long> (blockSize, numSamples - done);
            std::vector<float*> pointers;

            for (auto& channel : block)
            {
                channel.resize ((size_t) n);

                for (int i = 0; i < n; ++i)
                    channel[(size_t) i] = input ? input (written + i) : ramp (written + i);

                pointers.push_back (channel.data());
            }

            engine.process (pointers.data(), channels, 0, n, controls, transport, status);

            for (int i = 0; i < n; ++i)
                output.push_back (block[0][(size_t) i]);

            written += n;
            done += n;

            if (transport.playing)
                transport.ppq += n / samplesPerBeat();
        }

        return output;
    }

    /** Runs and returns the lag of every output sample, read off the ramp. */
    std::vector<double> runLags (long long numSamples, int blockSize = 64)
    {
        const auto first = written;
        const auto output = run (numSamples, blockSize);
        std::vector<double> lags (output.size());

        for (size_t i = 0; i < output.size(); ++i)
            lags[i] = ramp::lagOf (first + (long long) i, output[i]);

        return lags;
    }

    /** Runs one sample and returns its lag. */
    double lagOfNextSample() { return runLags (1, 1).front(); }

    double sampleRate;
    int channels;
    StopEngine engine;
    EngineStatus status;
    EngineControls controls;
    HostTransport transport;
    long long written = 0;
    std::vector<std::vector<float>> block;
};
