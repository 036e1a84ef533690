#include "host/PluginHost.h"
#include "soak/SoakRun.h"

#include <gtest/gtest.h>

namespace
{
    // Ten minutes of audio in all, spread over three sample rates.
    constexpr double sampleRates[] = { 44100.0, 48000.0, 96000.0 };
    constexpr double secondsPerRate = 200.0;
    constexpr juce::int64 seed = 20261220;

    juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }
}

// The built bundle through a host's eyes: a long session of random block sizes, parameter moves,
// presses, notes, transport jumps and state restores never crashes it or makes it put out
// anything but finite samples, and the state it ends with restores to itself exactly.
TEST (HostSoak, TenMinutesOfRandomHostingStayFiniteAndKeepTheState)
{
    auto plugin = loadMorvane (sampleRates[0], SoakRun::largestBlock);
    ASSERT_NE (plugin, nullptr);

    SoakRun soak (*plugin, seed);
    int blocks = 0;

    for (const auto sampleRate : sampleRates)
    {
        SCOPED_TRACE (sampleRate);
        const auto outcome = soak.run (sampleRate, secondsPerRate, [&plugin] (auto& buffer, auto& midi)
                                       { plugin->processBlock (buffer, midi); });
        EXPECT_TRUE (outcome.passed()) << outcome.firstFault;
        EXPECT_GT (outcome.stateRestores, 10);
        blocks += outcome.blocks;
    }

    EXPECT_GT (blocks, 1000);

    const auto finalState = stateOf (*plugin);
    plugin->setStateInformation (finalState.getData(), (int) finalState.getSize());
    EXPECT_EQ (stateOf (*plugin), finalState);

    auto fresh = loadMorvane (sampleRates[0], SoakRun::largestBlock);
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (finalState.getData(), (int) finalState.getSize());
    EXPECT_EQ (stateOf (*fresh), finalState);
}
