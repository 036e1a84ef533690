/*
 * Checks readHistory, which reads a ring of samples at a fractional position, against stored
 * samples, separately computed kernels and curves with a known formula. TestRing fills a ring from
 * a function of the absolute sample index and turns a lag behind the newest sample into the
 * position that readHistory takes. The reference kernels read the same float samples but compute
 * in double precision, so a difference comes from the kernel under test. The tests then move
 * through the choices the reader makes: whole positions, few samples ahead, many samples ahead,
 * fast reads and unusable positions.
 */
#include "engine/ReadHistory.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    /** A ring of recent samples whose newest sample has absolute index newest. */
    struct TestRing
    {
        TestRing (int length, long long newestIndex, double (*signal) (long long))
            : samples ((size_t) length), newest (newestIndex)
        {
            // The remainder is taken twice because n can be negative: with length 4096 and newest
            // 700 the first n is -3395, whose remainder plus 4096 gives slot 701.
            for (long long n = newestIndex - length + 1; n <= newestIndex; ++n)
                samples[(size_t) (((n % length) + length) % length)] = (float) signal (n);
        }

        float read (double lag, double rate) const
        {
            return readHistory (samples.data(), (int) samples.size(), (double) newest - lag, (double) newest, rate);
        }

        float at (long long n) const
        {
            const auto length = (long long) samples.size();
            return samples[(size_t) (((n % length) + length) % length)];
        }

        std::vector<float> samples;
        long long newest;
    };

    double fastSine (long long n) { return 0.5 * std::sin (2.0 * pi * 0.4 * (double) n); }

    // With newest at 700 the reads stay below the jump at 1000, so the curve there is plainly x *
    // x / 256; sample 700 has x = 10.9375 and a value near 0.467.
    double parabola (long long n)
    {
        const auto x = (double) (n % 1000) / 64.0;
        return x * x / 256.0;
    }

    // Sums the power series of the Bessel function: term holds (z/2)^k / k!, and its square is
    // added. At z = 9, the largest argument used here, the terms have vanished long before k
    // reaches 40.
    double besselI0 (double z)
    {
        double sum = 0.0, term = 1.0;

        for (int k = 0; k < 40; ++k)
        {
            if (k > 0)
                term *= z * 0.5 / k;

            sum += term * term;
        }

        return sum;
    }

    /** The Kaiser-windowed sinc computed directly in double precision, without a table. */
    double referenceSinc (const TestRing& ring, long long whole, double t)
    {
        double weighted = 0.0, weights = 0.0;

        // The 32 taps reach 16 samples to either side of a t between 0 and 1. At a distance of 16
        // the root becomes 0, and fmax keeps rounding from making it negative.
        for (int k = -15; k <= 16; ++k)
        {
            const auto x = std::abs (k - t);
            const auto sinc = x == 0.0 ? 1.0 : std::sin (pi * x) / (pi * x);
            const auto window = besselI0 (9.0 * std::sqrt (std::fmax (0.0, 1.0 - (x / 16.0) * (x / 16.0)))) / besselI0 (9.0);
            weighted += ring.at (whole + k) * sinc * window;
            weights += sinc * window;
        }

        // Dividing by the summed weights makes a constant signal come back unchanged, whatever t
        // is.
        return weighted / weights;
    }

    // The Catmull-Rom cubic through four neighbours: t = 0 gives y0 and t = 1 gives y1, so
    // adjoining segments meet at the samples.
    double referenceCubic (const TestRing& ring, long long whole, double t)
    {
        const double ym1 = ring.at (whole - 1), y0 = ring.at (whole), y1 = ring.at (whole + 1), y2 = ring.at (whole + 2);
        return ((((y0 - y1) * 1.5 + (y2 - ym1) * 0.5) * t + (ym1 - 2.5 * y0 + 2.0 * y1 - 0.5 * y2)) * t
                + (y1 - ym1) * 0.5) * t + y0;
    }
}

TEST (ReadHistory, WholeNumberLagsAtNormalSpeedReturnTheStoredSample)
{
    // The newest index lies well past the ring's length, so reads wrap around it.
    const TestRing ring (1024, 5000, testSignals::hashNoise);

    // Equality is exact, so at rates up to 1.02 no filter may touch a whole-number read, not even
    // at lag 0, which has no sample ahead of it.
    for (const auto rate : { 0.0, 0.5, 1.0, 1.01, 1.02 })
        for (const auto lag : { 0, 1, 2, 5, 17, 20, 40, 333, 1000 })
            EXPECT_EQ (ring.read (lag, rate), ring.at (ring.newest - lag)) << "lag " << lag << " rate " << rate;
}

TEST (ReadHistory, InterpolationHandsOverWithTheSamplesAhead)
{
    const TestRing ring (1024, 3000, fastSine);
    const auto n = ring.newest;

    // At lag 0.5 only the newest sample lies ahead, too few for the cubic, so a straight line is
    // expected.
    const auto linear = ring.at (n - 1) + (ring.at (n) - ring.at (n - 1)) * 0.5f;
    EXPECT_FLOAT_EQ (ring.read (0.5, 1.0), linear);

    // Lag 1.5 falls between n - 2 and n - 1, and the cubic's last point is then the newest sample
    // itself.
    EXPECT_NEAR (ring.read (1.5, 1.0), referenceCubic (ring, n - 2, 0.5), 1.0e-6);

    // 21 samples ahead of the read point: a quarter of the way from the cubic to the sinc.
    const auto cubic = referenceCubic (ring, n - 21, 0.5);
    const auto sinc = referenceSinc (ring, n - 21, 0.5);
    ASSERT_GT (std::abs (sinc - cubic), 0.05) << "the signal must tell the two kernels apart";
    EXPECT_NEAR (ring.read (20.5, 1.0), cubic + (sinc - cubic) * 0.25, 2.0e-5);

    // With 41 samples ahead the blend is complete and the sinc stands alone.
    EXPECT_NEAR (ring.read (40.5, 1.0), referenceSinc (ring, n - 41, 0.5), 2.0e-5);
}

TEST (ReadHistory, SincFollowsTheTrueWaveBetweenSamples)
{
    // A tone at 0.4 of the sample rate: the cubic loses much of it, the sinc keeps it.
    const TestRing ring (1024, 3000, fastSine);

    for (const auto fraction : { 0.25, 0.5, 0.75 })
    {
        const auto lag = 100.0 + fraction;
        const auto truth = 0.5 * std::sin (2.0 * pi * 0.4 * ((double) ring.newest - lag));
        EXPECT_NEAR (ring.read (lag, 1.0), truth, 0.01) << "lag " << lag;
    }
}

TEST (ReadHistory, CubicIsExactForASmoothCurve)
{
    // A cubic of this kind reproduces a parabola, so the formula itself serves as the expected
    // value. The lags are short to stay where the cubic is in use.
    const TestRing ring (4096, 700, parabola);

    for (const auto lag : { 1.25, 1.5, 1.75, 2.5 })
    {
        const auto x = ((double) ring.newest - lag) / 64.0;
        EXPECT_NEAR (ring.read (lag, 1.0), x * x / 256.0, 1.0e-6) << "lag " << lag;
    }
}

TEST (ReadHistory, FastReadsAreWidenedAgainstAliasing)
{
    // Read four times faster, a tone at 0.4 of the sample rate would fold down; the widened
    // kernel removes it instead of returning the stored samples.
    const TestRing ring (4096, 8000, fastSine);

    double largest = 0.0;

    // Whole lags are the hard case: at normal speed they would return the stored samples, which
    // reach about 0.476 for this tone.
    for (int lag = 200; lag < 260; ++lag)
        largest = std::fmax (largest, std::abs (ring.read (lag, 4.0)));

    EXPECT_LT (largest, 0.01);
}

TEST (ReadHistory, BadPositionsStayFinite)
{
    const TestRing ring (1024, 3000, testSignals::hashNoise);
    const auto newest = (double) ring.newest;
    const auto nan = std::nan ("");
    const auto inf = std::numeric_limits<double>::infinity();

    // 1.0e300 is finite but too large for any integer index, and newest + 5.5 asks for samples
    // that do not exist yet.
    for (const auto position : { nan, inf, -inf, 1.0e300, newest + 5.5 })
        for (const auto rate : { 1.0, 3.0, nan })
            EXPECT_TRUE (std::isfinite (readHistory (ring.samples.data(), 1024, position, newest, rate)));

    // A position that is not a number reads as the newest sample, and an empty ring without data
    // reads as silence.
    EXPECT_EQ (readHistory (ring.samples.data(), 1024, nan, newest, 1.0), ring.at (ring.newest));
    EXPECT_EQ (readHistory (nullptr, 0, newest, newest, 1.0), 0.0f);
}
