#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The test signals the engine and processor tests are made of, and the filling of blocks with them. */
namespace testSignals
{
    /** A fixed pseudo-random sequence in -0.5..0.5, the same on every machine, so that every
        sample differs from its neighbours. */
    inline double hashNoise (long long n)
    {
        const auto hashed = (unsigned long long) n * 6364136223846793005ull + 1442695040888963407ull;
        return (double) (hashed >> 40) / (double) (1ull << 24) - 0.5;
    }

    inline float noise (long long n) { return (float) hashNoise (n); }

    /** Fills every channel of a block with a signal of the sample index, the block starting at
        firstSample of it. */
    template <typename Signal>
    void fill (juce::AudioBuffer<float>& buffer, long long firstSample, Signal signal)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, signal (firstSample + i));
    }
}
