#pragma once

#include "host/PluginHost.h"
#include "support/Ramp.h"
#include "support/TestSignals.h"

#include <vector>

/** Plays a ramp x[n] = n / 2^21 (exact in float) through a hosted plug-in, with a transport that
    moves on with every block while it plays, and reads the lag of every output sample off it:
    lag = n - y * 2^21. */
struct RampRun
{
    RampRun (juce::AudioPluginInstance& p, int samplesPerBlock, double rate = 48000.0)
        : plugin (p), blockSize (samplesPerBlock), sampleRate (rate), playHead (SimulatedTransport::Song::at (rate))
    {
        playHead.restart (false, 0.0);
        plugin.setPlayHead (&playHead);
    }

    ~RampRun() { plugin.setPlayHead (nullptr); }

    /** Plays a note on (velocity above 0) or off at a sample of the next run's first block. */
    void note (int noteNumber, int velocity, int sample = 0)
    {
        notes.addEvent (velocity > 0 ? juce::MidiMessage::noteOn (1, noteNumber, (juce::uint8) velocity)
                                     : juce::MidiMessage::noteOff (1, noteNumber),
                        sample);
    }

    /** Processes blocks and returns channel 0's output; lags, when given, receives each sample's lag. */
    std::vector<float> run (int numBlocks, std::vector<double>* lags = nullptr)
    {
        std::vector<float> output;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.swapWith (notes);

        for (int b = 0; b < numBlocks; ++b)
        {
            if (b == 1)
                midi.clear();

            testSignals::fill (buffer, written, ramp::at);

            plugin.processBlock (buffer, midi);

            for (int i = 0; i < blockSize; ++i)
            {
                const auto y = buffer.getSample (0, i);
                output.push_back (y);

                if (lags != nullptr)
                    lags->push_back (ramp::lagOf (written + i, y));
            }

            written += blockSize;
            playHead.advance (blockSize);
        }

        return output;
    }

    /** The lag of every output sample over a number of blocks. */
    std::vector<double> lags (int numBlocks)
    {
        std::vector<double> result;
        run (numBlocks, &result);
        return result;
    }

    juce::AudioPluginInstance& plugin;
    const int blockSize;
    const double sampleRate;
    SimulatedTransport playHead;
    juce::MidiBuffer notes;
    long long written = 0;
};
