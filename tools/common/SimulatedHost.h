#pragma once

#include "SimulatedTransport.h"

/** A parameter set in its own units, as a host sets one from a typed value: held to the
    parameter's range and steps. */
inline void setInUnits (juce::RangedAudioParameter& parameter, float value)
{
    const auto& range = parameter.getNormalisableRange();
    parameter.setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
}

/** The host the tools simulate around a processor: it hands the processor its transport,
    prepares it at the song's rate and a block size, and plays blocks into it one after another,
    each at the transport's place in the song. */
class SimulatedHost
{
public:
    SimulatedHost (juce::AudioProcessor& hosted, const SimulatedTransport::Song& song)
        : processor (hosted), transport (song)
    {
    }

    ~SimulatedHost()
    {
        if (prepared)
        {
            processor.setPlayHead (nullptr);
            processor.releaseResources();
        }
    }

    SimulatedHost (const SimulatedHost&) = delete;
    SimulatedHost& operator= (const SimulatedHost&) = delete;

    void prepare (int blockSize)
    {
        const auto sampleRate = transport.getSong().sampleRate;
        processor.setPlayHead (&transport);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        prepared = true;
    }

    /** Plays the next block of the song, in place. */
    void play (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
    {
        transport.moveTo (played);
        processor.processBlock (audio, midi);
        played += audio.getNumSamples();
    }

    /** The sample of the song the next block starts at. */
    juce::int64 samplesPlayed() const noexcept { return played; }

    juce::AudioProcessor& processor;
    SimulatedTransport transport;

private:
    juce::int64 played = 0;
    bool prepared = false;
};

/** Fills every channel of a block with a sine, the block starting at firstSample of it: what the
    tools and the window tests play into the processor so that its speed shows in the sound. */
inline void fillWithTone (juce::AudioBuffer<float>& buffer, juce::int64 firstSample, double hz, double sampleRate, float level)
{
    const auto step = juce::MathConstants<double>::twoPi * hz / sampleRate;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto value = level * (float) std::sin (step * (double) (firstSample + i));

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.setSample (c, i, value);
    }
}
