#pragma once

/** The test signals the engine, processor and benchmark inputs are made of. */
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
}
