/*
 * Plays blocks through a processor on an audio thread while the test thread, and in one test a
 * host thread as well, edits patterns, cues, parameters, undo history and saved state. Each test
 * prepares the processor first, then starts the threads and works until both sides have done their
 * minimum. The audio thread alone advances the transport and counts blocks in an atomic, which the
 * test thread reads to pace itself. A second atomic flag ends the extra threads, which are joined
 * before the objects they refer to go out of scope.
 */
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

#include "SimulatedTransport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 128;
    // A minimum, like audioBlocks: the loops go on until both numbers are reached, whichever side
    // is faster.
    constexpr int editorRounds = 400;
    constexpr int audioBlocks = 4000;     // the audio side plays at least this long

    /** A playing transport that only the audio thread moves, looping over four bars so that
        cues and patterns keep coming round. */
    SimulatedTransport::Song loopingSong()
    {
        // At 140 beats a minute, 16 beats last about 6.86 seconds, or some 2571 blocks of 128
        // samples at 48 kHz, so 4000 blocks cover the loop about one and a half times.
        auto song = SimulatedTransport::Song::at (sampleRate);
        song.tempo = 140.0;
        song.loopBeats = 16.0;
        return song;
    }

    /** The audio side: blocks of noise with MIDI notes now and then, as fast as it can. */
    void processUntilStopped (MorvaneProcessor& processor, SimulatedTransport& playHead,
                              std::atomic<bool>& running, std::atomic<int>& blocks)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // The fixed seed repeats the same noise and notes in each run; only the interleaving of
        // the threads varies.
        juce::Random random (7);

        while (running.load())
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

            // The buffer is reused, so without this the notes of earlier blocks would be played
            // again.
            midi.clear();

            if (random.nextInt (8) == 0)
            {
                const auto note = random.nextBool() ? 48 + random.nextInt (8) : 60 + 2 * random.nextInt (2);
                // The two positions are drawn separately, so a note's release may fall before its
                // start within the block.
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), random.nextInt (blockSize));
                midi.addEvent (juce::MidiMessage::noteOff (1, note), random.nextInt (blockSize));
            }

            processor.processBlock (buffer, midi);
            // Moved on only after the block, so that the whole block is processed at one transport
            // position.
            playHead.advance (blockSize);
            blocks.fetch_add (1);
        }
    }

    /** Reads every published field, as the editor's timer does. */
    float readStatus (const EngineStatus& status)
    {
        // The sum gives each load a use, and the caller can check the result in one go.
        return status.speed.load() + (float) status.stopState.load() + status.patternProgress.load()
             + (float) status.patternNumber.load() + (status.reversing.load() ? 1.0f : 0.0f)
             + (float) status.playSeconds.load() + (status.hostPlaying.load() ? 1.0f : 0.0f)
             + status.hostTempo.load() + (float) status.songPosition.load() + (float) status.beatsPerBar.load()
             + status.positionInBar.load (std::memory_order_relaxed) + status.level.load (std::memory_order_relaxed);
    }
}

// Under ThreadSanitizer any unsynchronised access between the two sides is reported and ends
// the run; the assertions only make sure both sides really ran together.
TEST (ThreadHandOver, EditorAndStateCallsShareNothingUnsafelyWithTheAudioThread)
{
    MorvaneProcessor processor;
    SimulatedTransport playHead (loopingSong());
    processor.setPlayHead (&playHead);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] { processUntilStopped (processor, playHead, running, blocks); });

    // Waits for the first finished block, so that the edits below meet an audio thread that is
    // already running.
    while (blocks.load() == 0)
        std::this_thread::yield();

    // A generator of this thread's own, as juce::Random has no locking and the audio thread draws
    // from another.
    juce::Random random (11);
    auto statusSum = 0.0f;

    for (int round = 0; round < editorRounds || blocks.load() < audioBlocks; ++round)
    {
        const auto slot = random.nextInt (PatternModel::numSlots);
        // The line is a local copy: the new point reaches the model only through setPatternLine.
        auto line = processor.getPatterns().getPatternLine (slot, PatternModel::timeLine);
        line.addPoint (random.nextFloat(), random.nextFloat() * 0.25f);
        processor.getPatterns().setPatternLine (slot, PatternModel::timeLine, line);

        if (round % 5 == 0)
            processor.getPatterns().loadStartingPattern (slot, random.nextInt (9));

        juce::Array<Cue> cues;
        // The limit is drawn again on each pass, so there are one to six cues, and six come up far
        // less often than two.
        for (int i = 0; i < 1 + random.nextInt (6); ++i)
            cues.add ({ (CueKind) random.nextInt (3), random.nextDouble() * 16.0, 0.25 + random.nextDouble() * 4.0, 1 + random.nextInt (8) });
        processor.getPatterns().setCues (cues);

        processor.setStopPressed (random.nextBool());
        processor.setReversePressed (random.nextInt (4) == 0);
        processor.pulseStop();

        // These are normalised values from 0 to 1, which each parameter maps to its own range.
        for (const auto* id : { ParameterIds::pattern, ParameterIds::machine, ParameterIds::pitch, ParameterIds::drive })
            processor.getParameterState().getParameter (id)->setValueNotifyingHost (random.nextFloat());

        juce::MemoryBlock state;
        // Restoring what was just saved replaces the state while blocks are being processed.
        processor.getStateInformation (state);
        processor.setStateInformation (state.getData(), (int) state.getSize());

        statusSum += readStatus (processor.getStatus());
        std::this_thread::yield();
    }

    running = false;
    audio.join();

    EXPECT_GE (blocks.load(), audioBlocks);
    EXPECT_TRUE (std::isfinite (statusSum));
}

// The window's undo and redo go through the model's hand-over like its edits, while a host
// loads a project (and so clears the history) from a thread of its own.
TEST (ThreadHandOver, UndoAndAProjectLoadOnAnotherThreadShareNothingUnsafely)
{
    MorvaneProcessor processor;
    SimulatedTransport playHead (loopingSong());
    processor.setPlayHead (&playHead);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::MemoryBlock saved;
    // Saved before the threads start, so that the host thread only ever reads this block.
    processor.getStateInformation (saved);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] { processUntilStopped (processor, playHead, running, blocks); });
    std::thread host ([&]
    {
        while (running.load())
        {
            processor.setStateInformation (saved.getData(), (int) saved.getSize());
            std::this_thread::yield();
        }
    });

    auto& history = processor.getEditHistory();
    auto& model = processor.getPatterns();
    juce::Random random (13);

    for (int round = 0; round < editorRounds || blocks.load() < audioBlocks; ++round)
    {
        const auto slot = random.nextInt (PatternModel::numSlots);
        history.perform ("move point", [&]
        {
            auto line = model.getPatternLine (slot, PatternModel::volumeLine);
            line.addPoint (random.nextFloat(), random.nextFloat());
            model.setPatternLine (slot, PatternModel::volumeLine, line);
        });

        // Half the rounds undo, a quarter redo and a quarter do neither. The results are ignored,
        // because a load on the host thread may have emptied the history in between.
        if (random.nextBool())
            history.undo();
        else if (random.nextBool())
            history.redo();

        (void) history.undoName();
        std::this_thread::yield();
    }

    // One flag stops both threads; each finishes the pass it is in before its join returns.
    running = false;
    audio.join();
    host.join();

    EXPECT_GE (blocks.load(), audioBlocks);
}
