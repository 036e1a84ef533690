/*
 * Drives the processor one block at a time and checks that notes, the host's position and cues
 * take effect at the right sample. The input is a function of the sample number, so one output
 * sample of a ramp tells how far playback lags behind. Because processBlock works in place, the
 * buffer is refilled with the next stretch of input before a block whose sound is measured.
 * Results that are not audio are read from getStatus().
 */
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"
#include "SimulatedTransport.h"
#include "support/Ramp.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    using testSignals::noise;

    using Signal = float (*) (long long);

    void fill (juce::AudioBuffer<float>& buffer, long long first, Signal signal = ramp::at)
    {
        testSignals::fill (buffer, first, signal);
    }

    /** The first sample of channel 0 that is not the input, or -1. */
    int firstMovedSample (const juce::AudioBuffer<float>& buffer, long long first, Signal signal)
    {
        // Compares for exact equality: while nothing is triggered, the processor must pass its
        // input through bit for bit.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (buffer.getSample (0, i) != signal (first + i))
                return i;

        return -1;
    }
}

TEST (ProcessorEngine, StopNoteActsFromItsOwnSample)
{
    // A note at sample 0 is one segment, processed after the note is applied. Noise shows the
    // very first moved sample; the ramp shows how far the stop has gone.
    for (const auto signal : { noise, ramp::at })
    for (const auto notePosition : { 0, 1, 100, 511 })
    {
        MorvaneProcessor processor;
        processor.prepareToPlay (48000.0, 512);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        long long written = 0;

        // Three untouched blocks first, 1536 samples, which also give the engine some past audio
        // before the note arrives.
        for (int block = 0; block < 3; ++block, written += 512)
        {
            fill (buffer, written, signal);
            processor.processBlock (buffer, midi);
            ASSERT_EQ (firstMovedSample (buffer, written, signal), -1);
        }

        fill (buffer, written, signal);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), notePosition);
        processor.processBlock (buffer, midi);
        EXPECT_EQ (processor.getStatus().stopState.load(), (int) StopState::stopping);

        if (signal == noise)
        {
            EXPECT_EQ (firstMovedSample (buffer, written, signal), notePosition);
            continue;
        }

        // m samples into a linear one-beat slow-down the lag is m (m + 1) / 2 / 24000.
        const auto m = 511.0 - notePosition + 1.0;
        // With the note at 100, m is 412 and the lag is 412 * 413 / 48000, about 3.54 samples.
        // With the note at 511 it is below 0.0001, too little to see on the ramp, hence the noise
        // pass.
        const auto lag = ramp::lagOf (written + 511, buffer.getSample (0, 511));
        EXPECT_NEAR (lag, m * (m + 1.0) / 48000.0, 1.0e-3) << "note at " << notePosition;
    }
}

TEST (ProcessorEngine, PreparationSetsUpTheEngineAndTheFollower)
{
    MorvaneProcessor processor;
    processor.setPlayConfigDetails (1, 1, 0.0, 256);
    processor.prepareToPlay (0.0, 256);   // a rate of 0 counts as 48 kHz

    juce::AudioBuffer<float> buffer (1, 256);
    juce::MidiBuffer midi;
    // Note 62 starts the reverse, as note 60 does the stop in the other tests.
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 0);
    fill (buffer, 0);
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (processor.getStatus().reversing.load());
    EXPECT_GT (processor.getStatus().level.load(), 0.0f);

    // Preparing again must clear what the note and the input left behind, since a host may do so
    // in the middle of a reverse.
    processor.prepareToPlay (48000.0, 256);
    EXPECT_FALSE (processor.getStatus().reversing.load());
    EXPECT_EQ (processor.getStatus().level.load(), 0.0f);
    EXPECT_EQ (processor.getStatus().playSeconds.load(), 0.0);
}

TEST (ProcessorEngine, HostWithoutAPositionPlaysAsAStoppedHost)
{
    MorvaneProcessor processor;
    SimulatedTransport playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 512);

    playHead.answer (SimulatedTransport::playingAt (6.5, 100.0, 3, 4));

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (processor.getStatus().hostPlaying.load());
    EXPECT_EQ (processor.getStatus().beatsPerBar.load(), 3.0);

    // With no position, a quantized press acts at once, as with a stopped host.
    playHead.answer ({});
    // Quantizing would normally hold a press back until the beat grid allows it, which needs a
    // song position.
    processor.getParameterState().getParameter (ParameterIds::quantize)->setValueNotifyingHost (1.0f);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
    EXPECT_FALSE (processor.getStatus().hostPlaying.load());
    EXPECT_EQ (processor.getStatus().beatsPerBar.load(), 4.0);
    // The position stays at the last one the host gave, while the bar length goes back to 4.
    EXPECT_EQ (processor.getStatus().songPosition.load(), 6.5);
    EXPECT_EQ (processor.getStatus().stopState.load(), (int) StopState::stopping);
    EXPECT_EQ (processor.getStatus().patternProgress.load(), -1.0f);

    // Detached by hand because the play head is declared after the processor and is therefore
    // destroyed first.
    processor.setPlayHead (nullptr);
}

TEST (ProcessorEngine, CuesFromTheModelReachTheEngine)
{
    MorvaneProcessor processor;
    SimulatedTransport playHead { SimulatedTransport::Song::at (48000.0) };
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 480);

    juce::Array<Cue> cues;
    // Begins at beat 1, which is sample 24000 here and falls exactly on a block start, as 24000 /
    // 480 = 50.
    cues.add ({ CueKind::reverse, 1.0, 2.0, 1 });
    processor.getPatterns().setCues (cues);

    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;
    long long written = 0;

    // Play from beat 0 to just before beat 2: the reverse cue has run for almost a beat.
    for (; written < 48000; written += 480)
    {
        playHead.moveTo (written);

        fill (buffer, written);
        processor.processBlock (buffer, midi);
    }

    EXPECT_TRUE (processor.getStatus().reversing.load());
    const auto lag = ramp::lagOf (written - 1, buffer.getSample (0, 479));
    // Playback runs backwards while the input runs forwards, so the lag grows by 2 with each
    // sample: 2 * 23999 = 47998 at the last one.
    EXPECT_NEAR (lag, 2.0 * (47999.0 - 24000.0), 0.1);

    processor.setPlayHead (nullptr);
}
