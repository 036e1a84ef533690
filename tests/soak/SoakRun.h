#pragma once

#include "SimulatedTransport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <functional>

/** A long, random but repeatable session with a processor, as a busy host and user would give
    it: every block has a new size (1 to 4096 samples), and now and then parameters move, STOP
    and REVERSE are pressed, MIDI notes and all-notes-off arrive, the transport jumps, loops,
    changes tempo and time signature or stops, and a saved state (a good one, or a damaged one)
    is restored. Header-only so that the in-process unit test and the test through the built
    VST3 bundle run exactly the same sequence. It needs only the juce::AudioProcessor interface:
    parameters are moved by their normalised values, in host order. */
class SoakRun final
{
public:
    static constexpr int largestBlock = 4096;

    /** What the run saw. */
    struct Outcome
    {
        juce::int64 samples = 0;
        int blocks = 0;
        int stateRestores = 0;
        juce::String firstFault;       // empty when every output sample was finite

        bool passed() const noexcept { return firstFault.isEmpty(); }
    };

    /** Processes one block: the host's call, which a test may wrap (to count allocations). */
    using BlockCall = std::function<void (juce::AudioBuffer<float>&, juce::MidiBuffer&)>;

    SoakRun (juce::AudioProcessor& processorToSoak, juce::int64 seed)
        : processor (processorToSoak), random (seed)
    {
        processor.setPlayHead (&playHead);
    }

    ~SoakRun() { processor.setPlayHead (nullptr); }

    /** Prepares the processor for a sample rate and plays the given seconds of audio through it. */
    Outcome run (double sampleRate, double seconds, const BlockCall& processBlock)
    {
        Outcome outcome;
        processor.releaseResources();
        processor.setRateAndBufferSizeDetails (sampleRate, largestBlock);
        processor.prepareToPlay (sampleRate, largestBlock);
        playHead.start (SimulatedTransport::Song::at (sampleRate));

        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), largestBlock);
        juce::MidiBuffer midi;
        const auto total = (juce::int64) (seconds * sampleRate);
        auto phase = 0.0;

        while (outcome.samples < total)
        {
            const auto numSamples = (int) std::min ((juce::int64) nextBlockSize(), total - outcome.samples);
            buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
            fillInput (buffer, phase, sampleRate);

            midi.clear();
            disturb (midi, numSamples, outcome);

            processBlock (buffer, midi);

            if (outcome.firstFault.isEmpty())
                outcome.firstFault = findFault (buffer, outcome.samples);

            outcome.samples += numSamples;
            ++outcome.blocks;
            playHead.advance (numSamples);
        }

        return outcome;
    }

private:
    /** Mostly small and medium blocks, now and then a single sample or the largest. */
    int nextBlockSize()
    {
        const auto pick = random.nextInt (20);

        if (pick == 0)
            return 1;

        if (pick == 1)
            return largestBlock;

        return 1 + (int) std::pow (2.0, random.nextDouble() * 12.0) % largestBlock;
    }

    /** A sine with noise, loud enough that drive and machine have something to work on. */
    void fillInput (juce::AudioBuffer<float>& buffer, double& phase, double sampleRate)
    {
        const auto step = juce::MathConstants<double>::twoPi * 110.0 / sampleRate;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto tone = (float) (0.6 * std::sin (phase));
            phase = std::fmod (phase + step, juce::MathConstants<double>::twoPi);

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                buffer.setSample (channel, i, tone + 0.2f * (random.nextFloat() * 2.0f - 1.0f));
        }
    }

    /** The host's and the user's doings between two blocks. */
    void disturb (juce::MidiBuffer& midi, int numSamples, Outcome& outcome)
    {
        const auto& parameters = processor.getParameters();

        if (random.nextInt (4) == 0 && ! parameters.isEmpty())
            parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());

        if (random.nextInt (16) == 0)
            pressButtons (parameters);

        if (random.nextInt (6) == 0)
            addNotes (midi, numSamples);

        if (random.nextInt (40) == 0)
            moveTransport();

        if (random.nextInt (150) == 0)
        {
            restoreState();
            ++outcome.stateRestores;
        }
    }

    void pressButtons (const juce::Array<juce::AudioProcessorParameter*>& parameters)
    {
        // STOP and REVERSE are the first and the eighth parameter in host order.
        constexpr int stopIndex = 0;
        constexpr int reverseIndex = 7;

        for (const auto index : { stopIndex, reverseIndex })
            if (index < parameters.size() && random.nextBool())
                parameters[index]->setValueNotifyingHost (random.nextBool() ? 1.0f : 0.0f);
    }

    void addNotes (juce::MidiBuffer& midi, int numSamples)
    {
        static constexpr int notes[] = { 48, 49, 50, 51, 52, 53, 54, 55, 60, 62, 64 };

        for (int i = 0; i < 1 + random.nextInt (3); ++i)
        {
            const auto at = random.nextInt (numSamples);
            const auto channel = 1 + random.nextInt (16);
            const auto note = notes[random.nextInt ((int) std::size (notes))];

            switch (random.nextInt (5))
            {
                case 0:  midi.addEvent (juce::MidiMessage::allNotesOff (channel), at); break;
                case 1:  midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 0), at); break;
                case 2:  midi.addEvent (juce::MidiMessage::noteOff (channel, note), at); break;
                default: midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + random.nextInt (127))), at); break;
            }
        }
    }

    void moveTransport()
    {
        switch (random.nextInt (6))
        {
            case 0:  playHead.jumpTo (random.nextDouble() * 512.0); break;                          // a jump
            case 1:  playHead.jumpTo (std::max (0.0, playHead.beatNow() - 4.0)); break;              // a loop back
            case 2:  playHead.setTempo (20.0 + random.nextDouble() * 280.0); break;
            case 3:  changeTimeSignature(); break;
            case 4:  playHead.setPlaying (! playHead.getSong().playing); break;
            default: toggleThePosition(); break;
        }
    }

    void changeTimeSignature()
    {
        const auto numerator = 1 + random.nextInt (12);
        playHead.setTimeSignature (numerator, 1 << random.nextInt (4));
    }

    /** A host that stops giving any position, or starts again. */
    void toggleThePosition()
    {
        if (playHead.followsTheSong())
            playHead.answer ({});
        else
            playHead.follow();
    }

    /** Mostly a state saved earlier in the run; sometimes that state cut short or garbled. */
    void restoreState()
    {
        if (savedState.isEmpty() || random.nextInt (3) == 0)
            processor.getStateInformation (savedState);

        auto data = savedState;

        if (random.nextInt (4) == 0 && data.getSize() > 8)
        {
            if (random.nextBool())
                data.setSize ((size_t) random.nextInt ((int) data.getSize()));
            else
                for (int i = 0; i < 8; ++i)
                    data[(size_t) random.nextInt ((int) data.getSize())] = (char) random.nextInt (256);
        }

        processor.setStateInformation (data.getData(), (int) data.getSize());
    }

    static juce::String findFault (const juce::AudioBuffer<float>& buffer, juce::int64 blockStart)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (channel, i)))
                    return "sample " + juce::String (blockStart + i) + " of channel " + juce::String (channel) + " is not finite";

        return {};
    }

    juce::AudioProcessor& processor;
    juce::Random random;
    SimulatedTransport playHead;
    juce::MemoryBlock savedState;
};
