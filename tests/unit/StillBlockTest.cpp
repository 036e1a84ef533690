// A block in which nothing moves the sound takes a shorter path through the stop engine and the
// pitch shifter; it must give what the sample-by-sample path gives. The still path is decided per
// block, so running the same timeline in blocks of one sample and in long blocks takes the two
// paths over different stretches of it: their outputs must agree sample for sample.
#include "unit/EngineHarness.h"

#include "engine/PitchShifter.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
    float noisyTone (long long n)
    {
        const auto noise = testSignals::hashNoise (n);
        return (float) (0.5 * std::sin (0.013 * (double) n) + 0.2 * noise);
    }

    /** One stretch of a timeline: the controls as they are set, then samples played with them. */
    struct Stretch
    {
        std::function<void (EngineControls&)> set;
        long long samples;
    };

    std::vector<float> runTimeline (const std::vector<Stretch>& timeline, Machine machine, bool hostPlays, int blockSize)
    {
        EngineHarness h (48000.0, 2);
        h.controls.machine = machine;
        h.controls.stopBeats = 0.25;
        h.controls.startBeats = 0.25;
        h.controls.stayBeats = -1.0;

        if (hostPlays)
            h.play (0.0);

        std::vector<float> output;

        for (const auto& stretch : timeline)
        {
            stretch.set (h.controls);
            const auto part = h.run (stretch.samples, blockSize, noisyTone);
            output.insert (output.end(), part.begin(), part.end());
        }

        return output;
    }

    const std::vector<Stretch>& everyMotion()
    {
        static const std::vector<Stretch> timeline {
            { [] (EngineControls&) {}, 2048 },
            { [] (EngineControls& c) { c.stopPressed = true; }, 12288 },
            { [] (EngineControls& c) { c.stopPressed = false; }, 8192 },
            { [] (EngineControls& c) { c.reversePressed = true; }, 4096 },
            { [] (EngineControls& c) { c.reversePressed = false; }, 4096 },
            { [] (EngineControls& c) { c.drive = 1.0f; }, 2048 },
            { [] (EngineControls& c) { c.drive = 0.0f; }, 4096 },
            { [] (EngineControls& c) { c.scratch = 1.5f; c.stopPressed = true; }, 4096 },
            { [] (EngineControls& c) { c.stopPressed = false; }, 8192 },
            { [] (EngineControls& c) { c.patternChoice = 1; }, 4096 },
            { [] (EngineControls& c) { c.patternChoice = 0; }, 4096 },
        };
        return timeline;
    }
}

TEST (StillBlock, StopEngineGivesTheSameSamplesInShortAndLongBlocks)
{
    struct Case
    {
        Machine machine;
        bool hostPlays;
    };

    for (const auto& c : { Case { Machine::clean, false }, Case { Machine::tape, false }, Case { Machine::vinyl, false },
                           Case { Machine::clean, true }, Case { Machine::tape, true } })
    {
        const auto perSample = runTimeline (everyMotion(), c.machine, c.hostPlays, 1);

        for (const auto blockSize : { 97, 512 })
        {
            const auto blocks = runTimeline (everyMotion(), c.machine, c.hostPlays, blockSize);
            ASSERT_EQ (blocks.size(), perSample.size());
            auto mismatches = 0;

            // A playing host's song position is summed per block, so a pattern's lag may differ in
            // its last bits; with the host stopped every sample must be identical.
            for (size_t i = 0; i < blocks.size(); ++i)
                if (c.hostPlays ? std::abs (blocks[i] - perSample[i]) > 1.0e-6f : blocks[i] != perSample[i])
                    ++mismatches;

            EXPECT_EQ (mismatches, 0) << "machine " << (int) c.machine << (c.hostPlays ? " playing" : " stopped")
                                      << ", blocks of " << blockSize;
        }
    }
}

TEST (StillBlock, PitchShifterGivesTheSameSamplesInShortAndLongBlocks)
{
    const auto run = [] (int blockSize)
    {
        PitchShifter shifter;
        shifter.prepare (48000.0, 2);
        std::vector<float> left (48000), right (48000);

        for (size_t n = 0; n < left.size(); ++n)
        {
            left[n] = noisyTone ((long long) n);
            right[n] = noisyTone ((long long) n + 999);
        }

        // Shifted, then let go until it rests, then shifted again from the rest.
        const auto pitchAt = [] (int n) { return n < 12000 ? 7.0f : (n < 30000 ? 0.0f : -12.0f); };

        for (int start = 0; start < (int) left.size(); start += blockSize)
        {
            const auto n = std::min (blockSize, (int) left.size() - start);
            float* channels[] = { left.data() + start, right.data() + start };
            shifter.process (channels, 2, n, pitchAt (start));
        }

        left.insert (left.end(), right.begin(), right.end());
        return left;
    };

    const auto perSample = run (1);

    for (const auto blockSize : { 100, 1000 })
        EXPECT_TRUE (run (blockSize) == perSample) << "blocks of " << blockSize;
}
