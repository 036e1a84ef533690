#include "AllocationCounter.h"
#include "processor/MorvaneProcessor.h"
#include "soak/SoakRun.h"

#include <gtest/gtest.h>

namespace
{
    // The same sequence as the soak through the VST3 bundle (same seed), but only its first
    // minute at each rate, so that the unit tests stay quick, also under the sanitizers.
    constexpr double sampleRates[] = { 44100.0, 48000.0, 96000.0 };
    constexpr double secondsPerRate = 20.0;
    constexpr juce::int64 seed = 20261220;
}

// In-process the heap can be watched: through the whole random session (every block size from
// 1 to 4096, presses, notes, jumps, restores between the blocks) processBlock never allocates
// or frees, and the output stays finite.
TEST (ProcessorSoak, RandomSessionNeverAllocatesInProcessBlock)
{
    MorvaneProcessor processor;
    SoakRun soak (processor, seed);
    long long heapCalls = 0;

    for (const auto sampleRate : sampleRates)
    {
        SCOPED_TRACE (sampleRate);
        const auto outcome = soak.run (sampleRate, secondsPerRate, [&] (auto& buffer, auto& midi)
                                       {
                                           const ScopedAllocationCounter counter;
                                           processor.processBlock (buffer, midi);
                                           heapCalls += counter.allocations() + counter.frees();
                                       });
        EXPECT_TRUE (outcome.passed()) << outcome.firstFault;
        EXPECT_GT (outcome.blocks, 100);
    }

    EXPECT_EQ (heapCalls, 0);
}
