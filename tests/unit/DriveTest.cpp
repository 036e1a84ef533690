#include "EngineHarness.h"
#include "engine/Drive.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <complex>
#include <vector>

namespace
{
    using testSignals::noise;

    constexpr double twoPi = 6.283185307179586;

    /** A loud sine with noise on top: every sample differs from the one before. */
    float busy (long long n)
    {
        return 0.8f * (float) std::sin (0.031 * (double) n) + 0.2f * noise (n);
    }

    /** What a drive that had been at this setting all along gives for the pair (before, now). */
    float steadyOutput (float amount, float before, float now)
    {
        Drive reference;
        reference.setDrive (amount);
        reference.processSample (0, before);
        reference.endSample();
        return reference.processSample (0, now);
    }

    /** The largest level a steady setting can give either of two samples: tanh is monotonic, so
        the curve's mean between them lies between their levels, and none of those exceeds the
        louder sample or 0.355. */
    float steadyBound (float before, float now)
    {
        return std::max ({ std::abs (before), std::abs (now), 0.355f });
    }

    /** In-place radix-2 transform of a power-of-two length. */
    void fft (std::vector<std::complex<double>>& data)
    {
        const auto n = data.size();

        for (size_t i = 1, j = 0; i < n; ++i)
        {
            auto bit = n >> 1;

            for (; (j & bit) != 0; bit >>= 1)
                j ^= bit;

            j ^= bit;

            if (i < j)
                std::swap (data[i], data[j]);
        }

        for (size_t length = 2; length <= n; length <<= 1)
        {
            const auto step = std::polar (1.0, -twoPi / (double) length);

            for (size_t start = 0; start < n; start += length)
            {
                std::complex<double> w (1.0);

                for (size_t k = 0; k < length / 2; ++k)
                {
                    const auto a = data[start + k], b = data[start + k + length / 2] * w;
                    data[start + k] = a + b;
                    data[start + k + length / 2] = a - b;
                    w *= step;
                }
            }
        }
    }

    /** Energy outside the true harmonics of a sine on an exact bin, against the fundamental's,
        in dB: whatever the curve folds back below the Nyquist frequency, or only what lands
        below the fundamental, where nothing of the sound's own belongs. */
    double aliasedLevelDb (const std::vector<float>& period, size_t fundamentalBin, bool onlyBelowFundamental)
    {
        std::vector<std::complex<double>> spectrum (period.begin(), period.end());
        fft (spectrum);

        const auto top = onlyBelowFundamental ? fundamentalBin : spectrum.size() / 2;
        double aliased = 0.0;

        for (size_t bin = 1; bin < top; ++bin)
            if (bin % fundamentalBin != 0)
                aliased += std::norm (spectrum[bin]);

        return 10.0 * std::log10 (aliased / std::norm (spectrum[fundamentalBin]));
    }
}

//==============================================================================
TEST (Drive, PreGainAndMakeUpOfASetting)
{
    struct Case { float amount; bool on; double preGain; double makeUp; };
    const Case cases[] = {
        { 0.0f, false, 0.001, 0.355 / std::tanh (0.000355) },   { 0.0005f, false, 0.001, 0.355 / std::tanh (0.000355) },
        { 0.05f * 0.01f, false, 0.001, 0.355 / std::tanh (0.000355) },
        { 0.001f, true, 0.001, 0.355 / std::tanh (0.000355) },  { 0.25f, true, 1.0, 0.355 / std::tanh (0.355) },
        { 1.0f, true, 8.0, 0.355 / std::tanh (2.84) },          { 3.0f, true, 8.0, 0.355 / std::tanh (2.84) },
        { -1.0f, false, 0.001, 0.355 / std::tanh (0.000355) },  { std::nanf (""), false, 0.001, 0.355 / std::tanh (0.000355) },
    };

    for (const auto& c : cases)
    {
        Drive drive;
        drive.setDrive (c.amount);
        EXPECT_EQ (drive.isOn(), c.on) << c.amount;
        EXPECT_NEAR (drive.getPreGain(), c.preGain, 1.0e-6 * c.preGain) << c.amount;
        EXPECT_NEAR (drive.getMakeUp(), c.makeUp, 1.0e-6 * c.makeUp) << c.amount;
    }

    EXPECT_NEAR (0.355 / std::tanh (2.84), 0.3575, 1.0e-4);
}

TEST (Drive, SteadyLevelsThroughTheEngine)
{
    // The drive is the last stage, so a steady input leaves at the curve's level for it; full
    // scale at full drive is tanh (8) times the make-up.
    const auto fullScale = (float) (std::tanh (8.0) * 0.355 / std::tanh (2.84));
    EXPECT_NEAR (fullScale, 0.357, 0.001);

    struct Case { float drive; float input; float output; float tolerance; };
    const Case cases[] = {
        { 1.0f, 0.355f, 0.355f, 1.0e-6f },   { 0.5f, 0.355f, 0.355f, 1.0e-6f },  { 0.001f, 0.355f, 0.355f, 1.0e-6f },
        { 1.0f, 1.0f, fullScale, 1.0e-6f },  { 1.0f, -1.0f, -fullScale, 1.0e-6f }, { 1.0f, 0.1f, 0.2374f, 1.0e-3f },
        { 0.001f, 1.0f, 1.0f, 1.0e-6f },     { 0.001f, 0.01f, 0.01f, 1.0e-8f },
    };

    for (const auto& c : cases)
    {
        EngineHarness h;
        h.controls.drive = c.drive;
        const auto output = h.run (500, 100, [&] (long long) { return c.input; });

        for (const auto y : output)
            ASSERT_NEAR (y, c.output, c.tolerance) << "drive " << c.drive << ", input " << c.input;
    }
}

TEST (Drive, OffSettingsLeaveTheSoundBitExact)
{
    for (const auto amount : { 0.0f, 0.0005f, 0.05f * 0.01f, -0.2f, std::nanf ("") })
    {
        EngineHarness h (44100.0, 2);
        h.controls.drive = amount;
        const auto output = h.run (20000, 333, busy);

        for (size_t i = 0; i < output.size(); ++i)
            ASSERT_EQ (output[i], busy ((long long) i)) << "drive " << amount << ", sample " << i;
    }
}

TEST (Drive, LowestSettingIsTheCurvesTwoSampleMeanAndNothingMore)
{
    // At 0.1 % the curve is a straight line to within rounding, so all that is left is what the
    // antiderivative form always does: each output is the mean of the curve between two driven
    // samples, here the mean of the two samples (a steady input comes out unchanged).
    EngineHarness h (44100.0, 2);
    h.controls.drive = 0.001f;
    const auto output = h.run (20000, 333, busy);
    EXPECT_NEAR (output[0], busy (0), 1.0e-7f);

    for (size_t i = 1; i < output.size(); ++i)
    {
        const auto mean = 0.5f * (busy ((long long) i - 1) + busy ((long long) i));
        ASSERT_NEAR (output[i], mean, 1.0e-6f) << "sample " << i;
    }
}

TEST (Drive, ARunIsTheSamplesOneByOne)
{
    // Runs of many lengths, across the first sample after turning on, against one sample at a
    // time: the antiderivatives side by side give every sample the same bits wherever it falls.
    for (const auto amount : { 0.05f, 0.5f, 1.0f })
    {
        Drive byRun, bySample;
        byRun.setDrive (0.0f);
        byRun.endSample();
        bySample.setDrive (0.0f);
        bySample.endSample();
        byRun.setDrive (amount);
        bySample.setDrive (amount);

        std::vector<float> samples;

        for (long long n = 0; n < 3000; ++n)
            samples.push_back (n % 500 < 20 ? 0.25f : busy (n));   // a stretch held still, for the midpoint

        auto expected = samples;

        for (auto& y : expected)
        {
            y = bySample.processSample (0, y);
            bySample.endSample();
        }

        size_t done = 0;

        for (const auto length : { 1, 7, 300, 256, 1000, 3 })
        {
            for (int k = 0; k < 3 && done < samples.size(); ++k)
            {
                const auto count = std::min (samples.size() - done, (size_t) length);
                byRun.processRun (0, samples.data() + done, (int) count);
                byRun.endSample();
                done += count;
            }
        }

        byRun.processRun (0, samples.data() + done, (int) (samples.size() - done));

        for (size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ (samples[i], expected[i]) << "sample " << i << " at " << amount;
    }
}

TEST (Drive, NearlyEqualSamplesUseTheMidpoint)
{
    // 1e-5 apart after the pre-gain of 8: too close for the difference quotient.
    Drive drive;
    drive.setDrive (1.0f);
    drive.processSample (0, 0.5f);
    drive.endSample();
    const auto next = 0.5f + 1.0e-6f;
    const auto expected = std::tanh ((0.5 * 8.0 + (double) next * 8.0) * 0.5) * drive.getMakeUp();
    EXPECT_NEAR (drive.processSample (0, next), expected, 1.0e-7);
}

TEST (Drive, FirstSampleAfterTurningOnUsesThePlainCurve)
{
    Drive drive;
    drive.setDrive (0.0f);
    drive.endSample();
    drive.setDrive (1.0f);
    EXPECT_NEAR (drive.processSample (0, 0.9f), std::tanh (0.9 * 8.0) * drive.getMakeUp(), 1.0e-7);
}

//==============================================================================
TEST (DriveAutomation, JumpsComeOutAsASteadySettingWould)
{
    // Before the memory followed the pre-gain, 100 % down to 0.1 % on a half-scale input gave
    // a first sample near 800.
    struct Case { float from; float to; float before; float now; };
    const Case cases[] = {
        { 1.0f, 0.001f, 0.5f, 0.5f },   { 1.0f, 0.001f, 0.5f, 0.45f },  { 0.001f, 1.0f, 0.5f, 0.5f },
        { 0.001f, 1.0f, 0.5f, -0.3f },  { 1.0f, 0.3f, 0.9f, 0.8f },     { 0.2f, 0.9f, -0.1f, 0.7f },
        { 0.7f, 0.0006f, 1.0f, 0.99f }, { 0.0006f, 0.7f, 1.0f, 0.99f },
    };

    for (const auto& c : cases)
    {
        Drive drive;
        drive.setDrive (c.from);

        for (int i = 0; i < 10; ++i)
        {
            drive.processSample (0, c.before);
            drive.endSample();
        }

        drive.setDrive (c.to);
        const auto out = drive.processSample (0, c.now);
        const auto steady = steadyOutput (c.to, c.before, c.now);

        EXPECT_NEAR (out, steady, 1.0e-5 * std::max (1.0f, std::abs (steady))) << c.from << " to " << c.to;
        EXPECT_LE (std::abs (out), steadyBound (c.before, c.now) + 1.0e-6f) << c.from << " to " << c.to;
    }
}

TEST (DriveAutomation, SweepsNeverLeaveTheSteadyCurves)
{
    // Segments of varying length, the drive swept up and down and jumping, on both channels.
    Drive drive;
    float before[2] = { 0.0f, 0.0f };
    long long n = 0;
    auto wasOn = false;

    for (int segment = 0; segment < 3000; ++segment)
    {
        const auto sweep = (float) (0.5 + 0.5 * std::sin (segment * 0.01));
        const auto amount = segment % 7 == 3 ? 0.001f : (segment % 11 == 5 ? 1.0f : sweep * sweep);
        drive.setDrive (amount);
        const auto length = 1 + segment % 37;

        for (int i = 0; i < length; ++i, ++n)
        {
            for (int c = 0; c < 2 && drive.isOn(); ++c)
            {
                const auto y = busy (n + c * 1000);
                const auto out = drive.processSample (c, y);
                const auto steady = wasOn ? steadyOutput (amount, before[c], y) : steadyOutput (amount, y, y);

                ASSERT_NEAR (out, steady, 1.0e-5 * std::max (1.0f, std::abs (steady))) << "segment " << segment;
                ASSERT_LE (std::abs (out), steadyBound (before[c], y) + 1.0e-6f) << "segment " << segment;
                before[c] = y;
            }

            if (! drive.isOn())
                for (int c = 0; c < 2; ++c)
                    before[c] = busy (n + c * 1000);

            drive.endSample();
            wasOn = drive.isOn();
        }
    }
}

TEST (DriveAutomation, EngineBlocksWithAChangingDriveStayBounded)
{
    EngineHarness h (48000.0, 2);
    const auto& input = busy;
    float largestExcess = -1.0f;

    for (int block = 0; block < 2000; ++block)
    {
        h.controls.drive = block % 2 == 0 ? 1.0f : (float) (0.001 + 0.999 * (block % 13) / 12.0);
        const auto first = h.written;
        const auto output = h.run (1 + block % 64, 64, input);

        for (size_t i = 0; i < output.size(); ++i)
        {
            const auto n = first + (long long) i;
            const auto bound = steadyBound (n > 0 ? input (n - 1) : 0.0f, input (n));
            largestExcess = std::max (largestExcess, std::abs (output[i]) - bound);
        }
    }

    EXPECT_LE (largestExcess, 1.0e-6f);
}

//==============================================================================
TEST (DriveAliasing, AntiderivativeCurveFoldsBackFarLessThanAPlainTanh)
{
    // A loud 5 kHz sine at full drive: the harmonics from the fifth on lie above the Nyquist
    // frequency and fold back. The sine sits on an exact bin, so the spectrum has no leakage.
    constexpr size_t length = 16384;
    constexpr size_t bin = 1709;
    constexpr double amplitude = 0.9;

    Drive drive;
    drive.setDrive (1.0f);
    std::vector<float> smooth, plain;

    for (size_t n = 0; n < 2 * length; ++n)
    {
        const auto x = (float) (amplitude * std::sin (twoPi * (double) (bin * n % length) / (double) length));
        const auto y = drive.processSample (0, x);
        drive.endSample();

        if (n >= length)
        {
            smooth.push_back (y);
            plain.push_back ((float) (std::tanh (x * drive.getPreGain()) * drive.getMakeUp()));
        }
    }

    // Folded components near the Nyquist frequency are barely touched by a first-order curve;
    // those that land low, below the fundamental, drop by far more.
    struct Band { bool onlyBelowFundamental; double leastReductionDb; };

    for (const auto& band : { Band { false, 5.0 }, Band { true, 20.0 } })
    {
        const auto smoothDb = aliasedLevelDb (smooth, bin, band.onlyBelowFundamental);
        const auto plainDb = aliasedLevelDb (plain, bin, band.onlyBelowFundamental);
        const auto name = std::string (band.onlyBelowFundamental ? "BelowFundamental" : "AllBands");
        RecordProperty ("aliasedPlainDb" + name, std::to_string (plainDb));
        RecordProperty ("aliasedAntiderivativeDb" + name, std::to_string (smoothDb));

        EXPECT_LT (smoothDb, plainDb - band.leastReductionDb)
            << name << ": plain tanh " << plainDb << " dB, antiderivative " << smoothDb << " dB";
    }
}
