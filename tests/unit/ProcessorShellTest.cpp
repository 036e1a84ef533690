/*
 * Checks what a host sees of the processor: what it declares about itself, the bus layouts it
 * takes, how it consumes MIDI and how it reads the transport. The rules for held notes and for
 * missing transport values are tested directly on MidiNoteState and HostPosition, with hand-made
 * messages and positions. The last test sends positions through processBlock and reads the outcome
 * from getStatus. Every test builds its own objects, so none depends on another having run, and
 * prepareToPlay comes before the first processBlock.
 */
#include "processor/HostPosition.h"
#include "processor/MidiNoteState.h"
#include "processor/MorvaneProcessor.h"
#include "SimulatedTransport.h"

#include <gtest/gtest.h>

namespace
{
    using Set = juce::AudioChannelSet;

    // One bus each way, because JUCE turns down a layout whose bus counts differ from the
    // processor's before it looks at the channel sets.
    juce::AudioProcessor::BusesLayout layoutOf (Set in, Set out)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return layout;
    }

    // The velocity must stay above 0, since JUCE treats a note-on with velocity 0 as a note-off.
    juce::MidiMessage noteOn (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); }
    juce::MidiMessage noteOff (int note) { return juce::MidiMessage::noteOff (1, note); }
}

TEST (ProcessorShell, Identity)
{
    MorvaneProcessor processor;
    EXPECT_EQ (processor.getName(), "Morvane");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    processor.changeProgramName (0, "renamed");
    EXPECT_EQ (processor.getProgramName (0), "Default");   // named for hosts, and not renamed
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
}

TEST (ProcessorShell, AcceptsMatchingMonoOrStereoOnly)
{
    MorvaneProcessor processor;

    struct Case { Set in, out; bool accepted; };
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::mono(), Set::stereo(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::disabled(), Set::stereo(), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST (ProcessorShell, MidiBufferIsEmptyAfterEveryBlockAndAudioPassesThrough)
{
    MorvaneProcessor processor;
    processor.prepareToPlay (48000.0, 64);

    juce::AudioBuffer<float> buffer (2, 64);
    // Dividing by 1024 keeps the values exact in float. Channel 0 runs from 0 to 63/1024 and
    // channel 1 from 100/1024 to 163/1024, so swapped channels or shifted samples would show.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (c, i, (float) (i + 100 * c) / 1024.0f);

    // The buffer owns its samples, so this is a deep copy that processBlock, working in place,
    // cannot change.
    const auto original = buffer;
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (64), 0);     // a note that holds nothing: the sound is untouched
    midi.addEvent (noteOn (50), 500);   // beyond the block: clamped to its end
    processor.processBlock (buffer, midi);

    EXPECT_TRUE (midi.isEmpty());
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (buffer.getSample (c, i), original.getSample (c, i));
}

//==============================================================================
TEST (MidiNotes, StopAndReverseNotesCountAndNeverGoNegative)
{
    MidiNoteState state;
    // A release with nothing held must leave the count at 0. If it went to -1, the on, on, off
    // below would end at 0 instead of 1 and stopHeld would be false.
    state.apply (noteOff (60));
    EXPECT_FALSE (state.stopHeld());

    state.apply (noteOn (60));
    state.apply (noteOn (60));
    state.apply (noteOff (60));
    EXPECT_TRUE (state.stopHeld());
    // The presses came on channel 1 and this release on channel 3, so one count serves all
    // channels.
    state.apply (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 0));   // velocity 0 is an off
    EXPECT_FALSE (state.stopHeld());

    state.apply (noteOn (62));
    EXPECT_TRUE (state.reverseHeld());
    // The second release is the surplus one: the count goes 1, 0, 0, and the next press brings it
    // to 1 rather than back to 0.
    state.apply (noteOff (62));
    state.apply (noteOff (62));
    state.apply (noteOn (62));
    EXPECT_TRUE (state.reverseHeld());
}

TEST (MidiNotes, PatternNotesHandOverToTheLowestStillHeld)
{
    // The expected pattern is the note less 47 for notes 48 to 55, so 50 gives 3, and 0 when no
    // pattern note is held.
    struct Step { bool on; int note; int expectedPattern; };
    // A new press takes over even from a lower note, as 51 does from 48. Releasing the note in
    // charge falls back to the lowest one held, 48 rather than 55, while releasing another note
    // changes nothing. Notes 47 and 56 lie just outside the range.
    const std::vector<std::vector<Step>> scripts {
        { { true, 50, 3 }, { true, 52, 5 }, { false, 52, 3 }, { false, 50, 0 } },
        { { true, 52, 5 }, { true, 50, 3 }, { false, 52, 3 }, { false, 50, 0 } },
        { { true, 55, 8 }, { true, 48, 1 }, { true, 51, 4 }, { false, 51, 1 }, { false, 48, 8 } },
        { { true, 47, 0 }, { true, 56, 0 }, { false, 49, 0 } },
    };

    for (const auto& script : scripts)
    {
        // A fresh state for each script matters: the third ends with 55 still held, which would
        // make the fourth start at pattern 8 instead of 0.
        MidiNoteState state;
        for (const auto& step : script)
        {
            state.apply (step.on ? noteOn (step.note) : noteOff (step.note));
            EXPECT_EQ (state.midiPattern(), step.expectedPattern) << (step.on ? "on " : "off ") << step.note;
        }
    }
}

TEST (MidiNotes, AllNotesOffAndAllSoundOffReleaseEverythingOnAnyChannel)
{
    for (const int controller : { 120, 123 })
    {
        MidiNoteState state;
        state.apply (noteOn (60));
        state.apply (noteOn (62));
        state.apply (noteOn (53));
        // The notes were pressed on channel 1, so a release that only looked at its own channel
        // would leave them held.
        state.apply (juce::MidiMessage::controllerEvent (16, controller, 0));
        EXPECT_FALSE (state.stopHeld());
        EXPECT_FALSE (state.reverseHeld());
        EXPECT_EQ (state.midiPattern(), 0);

        state.apply (noteOff (53));   // the held flag went too: nothing comes back
        EXPECT_EQ (state.midiPattern(), 0);
    }

    // Other controllers and the pitch wheel must not release anything, or moving the volume would
    // let go of a held stop.
    MidiNoteState state;
    state.apply (noteOn (60));
    state.apply (juce::MidiMessage::controllerEvent (1, 7, 100));
    state.apply (juce::MidiMessage::pitchWheel (1, 100));
    EXPECT_TRUE (state.stopHeld());
}

//==============================================================================
TEST (HostPositionReading, FallsBackForEverythingTheHostLeavesOut)
{
    // The transport gets usable defaults, 120 bpm and four beats to the bar, while a reportedTempo
    // of 0 still tells that the host gave no tempo.
    const auto none = HostPosition::read (nullptr);
    EXPECT_FALSE (none.hasPosition);
    EXPECT_FALSE (none.transport.playing);
    EXPECT_EQ (none.transport.bpm, 120.0);
    EXPECT_EQ (none.transport.ppq, 0.0);
    EXPECT_EQ (none.transport.beatsPerBar, 4.0);
    EXPECT_EQ (none.reportedTempo, 0.0f);

    SimulatedTransport head;
    EXPECT_FALSE (HostPosition::read (&head).hasPosition);

    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);               // playing without a song position is not playing
    head.answer (info);
    auto bare = HostPosition::read (&head);
    EXPECT_TRUE (bare.hasPosition);
    EXPECT_FALSE (bare.transport.playing);
    // -1 marks a missing song position, as 0 would be a real place in the song.
    EXPECT_EQ (bare.songPosition, -1.0);
    EXPECT_EQ (bare.transport.bpm, 120.0);

    // The playing flag set earlier is still in info, so adding a song position is enough to turn
    // playing on.
    info.setPpqPosition (7.5);
    // A tempo of 0 and a time signature with 0 beats count as left out, so both fall back to the
    // defaults.
    info.setBpm (0.0);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 0, 4 });
    head.answer (info);
    auto partial = HostPosition::read (&head);
    EXPECT_TRUE (partial.transport.playing);
    EXPECT_EQ (partial.transport.ppq, 7.5);
    EXPECT_EQ (partial.songPosition, 7.5);
    EXPECT_EQ (partial.transport.bpm, 120.0);
    EXPECT_EQ (partial.reportedTempo, 0.0f);
    EXPECT_EQ (partial.transport.beatsPerBar, 4.0);

    info.setBpm (90.0);
    // Beats are quarter notes: 6/8 gives 6 * 4 / 8 = 3 to the bar.
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 6, 8 });
    head.answer (info);
    auto full = HostPosition::read (&head);
    EXPECT_EQ (full.transport.bpm, 90.0);
    EXPECT_EQ (full.reportedTempo, 90.0f);
    EXPECT_EQ (full.transport.beatsPerBar, 3.0);
}

TEST (HostPositionReading, PublishedSongPositionKeepsItsValueWithoutAPosition)
{
    MorvaneProcessor processor;
    processor.prepareToPlay (48000.0, 32);
    SimulatedTransport head;
    processor.setPlayHead (&head);

    head.answer (SimulatedTransport::playingAt (12.0, 100.0, 3, 4));

    juce::AudioBuffer<float> buffer (2, 32);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_TRUE (processor.getStatus().hostPlaying.load());
    EXPECT_EQ (processor.getStatus().hostTempo.load(), 100.0f);
    EXPECT_EQ (processor.getStatus().songPosition.load(), 12.0);
    EXPECT_EQ (processor.getStatus().beatsPerBar.load(), 3.0);

    // Playing, tempo and bar length drop to their fallbacks, but the published position stays at
    // 12 and the -1 marker does not reach the status.
    head.answer ({});
    processor.processBlock (buffer, midi);
    EXPECT_FALSE (processor.getStatus().hostPlaying.load());
    EXPECT_EQ (processor.getStatus().hostTempo.load(), 0.0f);
    EXPECT_EQ (processor.getStatus().songPosition.load(), 12.0);
    EXPECT_EQ (processor.getStatus().beatsPerBar.load(), 4.0);
    // The processor keeps a plain pointer to head, which is declared later and so destroyed first;
    // clearing it leaves no dangling pointer.
    processor.setPlayHead (nullptr);
}
