#include "AllocationCounter.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"
#include "SimulatedHost.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    /** Runs a processor through blocks with the heap watched only inside processBlock. */
    struct WatchedProcessor
    {
        WatchedProcessor()
        {
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (48000.0, blockSize);
            midi.ensureSize (1024);
            play (0.0);
        }

        ~WatchedProcessor() { processor.setPlayHead (nullptr); }

        /** A playing host, from a song position on. */
        void play (double ppq)
        {
            playHead.setPlaying (true);
            playHead.jumpTo (ppq);
        }

        void set (const char* id, float plainValue)
        {
            setInUnits (*processor.getParameterState().getParameter (id), plainValue);
        }

        /** Processes blocks and returns the heap calls made inside processBlock. */
        long long run (int blocks, std::initializer_list<std::pair<int, int>> notesOn = {})
        {
            long long heapCalls = 0;

            for (int b = 0; b < blocks; ++b)
            {
                testSignals::fill (buffer, written, [] (long long n) { return std::sin (0.01f * (float) n) * 0.5f; });

                if (b == 0)
                    for (const auto& [note, position] : notesOn)
                        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), position);

                {
                    const ScopedAllocationCounter counter;
                    processor.processBlock (buffer, midi);
                    heapCalls += counter.allocations() + counter.frees();
                }

                written += blockSize;
                playHead.advance (blockSize);
            }

            return heapCalls;
        }

        static constexpr int blockSize = 480;
        MorvaneProcessor processor;
        SimulatedTransport playHead { SimulatedTransport::Song {} };
        juce::AudioBuffer<float> buffer { 2, blockSize };
        juce::MidiBuffer midi;
        long long written = 0;
    };
}

TEST (RealTimeSafety, CountingHookSeesAllocations)
{
    long long counted = 0;
    {
        const ScopedAllocationCounter counter;
        auto* allocated = ::operator new (64);
        ::operator delete (allocated);
        counted = counter.allocations() + counter.frees();
    }
    EXPECT_EQ (counted, 2);
}

TEST (RealTimeSafety, ProcessBlockNeverTouchesTheHeap)
{
    WatchedProcessor w;
    EXPECT_EQ (w.run (20), 0) << "normal play";

    // Stop with a quantized press, a spin-up, a MIDI stop note and the stop pulse.
    w.set (ParameterIds::quantize, 1.0f);
    w.set (ParameterIds::start, 1.0f);
    w.set (ParameterIds::stop, 1.0f);
    EXPECT_EQ (w.run (150), 0) << "stop";
    w.set (ParameterIds::stop, 0.0f);
    w.processor.pulseStop();
    EXPECT_EQ (w.run (150, { { 60, 17 } }), 0) << "stop note";

    // Reverse from the parameter and the note, with the machine, drive, scratch and pitch set.
    w.set (ParameterIds::machine, 2.0f);
    w.set (ParameterIds::drive, 60.0f);
    w.set (ParameterIds::scratch, 40.0f);
    w.set (ParameterIds::pitch, 7.0f);
    w.set (ParameterIds::reverse, 1.0f);
    EXPECT_EQ (w.run (100, { { 62, 100 } }), 0) << "reverse";
    w.set (ParameterIds::reverse, 0.0f);

    // Patterns from the parameter and the MIDI notes, and a changed model taken over.
    w.set (ParameterIds::pattern, 3.0f);
    EXPECT_EQ (w.run (100, { { 49, 0 }, { 53, 200 } }), 0) << "patterns";

    juce::Array<Cue> cues;
    cues.add ({ CueKind::stop, 100.0, 4.0, 1 });
    cues.add ({ CueKind::reverse, 106.0, 2.0, 1 });
    cues.add ({ CueKind::pattern, 109.0, 4.0, 6 });
    w.processor.getPatterns().setCues (cues);
    w.processor.getPatterns().loadStartingPattern (5, 2);
    w.play (99.0);
    EXPECT_EQ (w.run (400), 0) << "cues";

    // No play head at all, then a host that stops.
    w.processor.setPlayHead (nullptr);
    EXPECT_EQ (w.run (20), 0) << "no play head";
    w.processor.setPlayHead (&w.playHead);
    w.playHead.setPlaying (false);
    EXPECT_EQ (w.run (20), 0) << "host stopped";
}

TEST (RealTimeSafety, PatternsMachinesAndDriveNeverTouchTheHeap)
{
    WatchedProcessor w;

    // Every pattern slot over a whole bar (200 blocks of 480 samples at 120 bpm), the drive
    // moved on every block.
    for (int pattern = 1; pattern <= 8; ++pattern)
    {
        w.set (ParameterIds::pattern, (float) pattern);
        long long heapCalls = 0;

        for (int block = 0; block < 200; ++block)
        {
            w.set (ParameterIds::drive, (float) ((block * 7) % 101));
            heapCalls += w.run (1);
        }

        EXPECT_EQ (heapCalls, 0) << "pattern " << pattern;
    }

    w.set (ParameterIds::pattern, 0.0f);

    // A stop and a reverse on each machine, at no and at full scratch volume.
    for (int machine = 0; machine < 3; ++machine)
    {
        for (const auto scratch : { 0.0f, 150.0f })
        {
            w.set (ParameterIds::machine, (float) machine);
            w.set (ParameterIds::scratch, scratch);
            w.set (ParameterIds::stop, 1.0f);
            EXPECT_EQ (w.run (120), 0) << "stop, machine " << machine << ", scratch " << scratch;
            w.set (ParameterIds::stop, 0.0f);
            w.set (ParameterIds::reverse, 1.0f);
            EXPECT_EQ (w.run (20), 0) << "reverse, machine " << machine << ", scratch " << scratch;
            w.set (ParameterIds::reverse, 0.0f);
        }
    }

    // Pattern notes pressed inside a block, over a pattern cue and a stop cue, with full drive.
    juce::Array<Cue> cues;
    cues.add ({ CueKind::pattern, 500.0, 8.0, 5 });
    cues.add ({ CueKind::stop, 509.0, 2.0, 1 });
    w.processor.getPatterns().setCues (cues);
    w.set (ParameterIds::drive, 100.0f);
    w.play (499.0);
    EXPECT_EQ (w.run (60, { { 50, 30 }, { 55, 300 } }), 0) << "pattern notes over a cue";
}

TEST (RealTimeSafety, HeldPitchTablesNeverTouchTheHeap)
{
    WatchedProcessor w;

    // Each shift held long enough for its kernel table to be built and read (the one before it
    // still read while the next is built), then changed; whole octaves have tables of their own.
    for (const auto semitones : { 7.0f, 5.0f, -3.0f, 19.0f, 12.0f, 23.5f, -24.0f })
    {
        w.set (ParameterIds::pitch, semitones);
        EXPECT_EQ (w.run (40), 0) << "pitch " << semitones;
    }

    // A stop under a held shift, with a pattern and the Tape machine.
    w.set (ParameterIds::pitch, 7.0f);
    w.set (ParameterIds::pattern, 7.0f);
    w.set (ParameterIds::machine, 2.0f);
    w.set (ParameterIds::stop, 1.0f);
    EXPECT_EQ (w.run (100), 0) << "stop under a held shift";
}
