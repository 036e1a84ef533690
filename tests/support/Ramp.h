#pragma once

/** The test ramp x[n] = n / 2^21: exact in float for the first 2^24 samples, so the lag of an
    output sample y at index n reads straight off it as n - y * 2^21. */
namespace ramp
{
    inline constexpr double scale = 2097152.0;   // 2^21

    inline float at (long long n) { return (float) ((double) n / scale); }

    /** How many samples behind its input the output y at sample index n is. */
    inline double lagOf (long long n, float y) { return (double) n - (double) y * scale; }
}
