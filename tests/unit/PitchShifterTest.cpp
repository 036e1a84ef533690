/*
 * Feeds tones, bursts, ramps, silence and damaged samples through the pitch shifter and compares
 * the output with figures worked out here for pitch, timing and bits. The shifter works in place
 * and reads behind its input at a delay that shrinks while the pitch is raised and grows while it
 * is lowered; at a limit it splices, crossfading to a new delay. The helpers make a signal, run it
 * through in blocks and then measure it, or step one sample at a time to watch the splices. Delay,
 * ratio and wet level carry over from call to call, so a test that compares settings starts each
 * with a newly prepared shifter. The last test goes through the whole processor instead, with the
 * shift set by its parameter.
 */
#include "engine/PitchShifter.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

#include "SimulatedHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
    constexpr double pi = 3.14159265358979323846;
    constexpr double testRate = 48000.0;
    constexpr double toneHz = 440.0;

    // The phase is worked out from the sample index, not added up, so long signals gather no
    // rounding error. The tone starts at zero on sample 0, and level is its peak.
    std::vector<float> sine (double frequency, double sampleRate, int numSamples, float level = 0.5f)
    {
        std::vector<float> samples ((size_t) numSamples);

        for (int i = 0; i < numSamples; ++i)
            samples[(size_t) i] = level * (float) std::sin (2.0 * pi * frequency * i / sampleRate);

        return samples;
    }

    /** Gated bursts of a tone: burstSeconds on, then silence, every periodSeconds. */
    std::vector<float> burstTrain (double sampleRate, int numSamples, double periodSeconds, double burstSeconds)
    {
        // The tone runs on under the gate and is not restarted for each burst. At 48 kHz with 0.25
        // s and 0.05 s, the period is 12000 samples and the burst 2400, so samples 2400 to 11999
        // of each period become zero. The period must come to at least one sample, as it is a
        // divisor below.
        auto samples = sine (toneHz, sampleRate, numSamples);
        const auto period = (int) (sampleRate * periodSeconds);
        const auto burst = (int) (sampleRate * burstSeconds);

        for (int i = 0; i < numSamples; ++i)
            if (i % period >= burst)
                samples[(size_t) i] = 0.0f;

        return samples;
    }

    /** Runs one channel through the shifter in blocks of blockSize samples. */
    std::vector<float> shifted (PitchShifter& shifter, std::vector<float> signal, float semitones, int blockSize = 512)
    {
        // The signal was passed by value, so working in place leaves the caller's samples as they
        // were for a later comparison. The shifter keeps its state, so a second call carries on
        // where the first ended.
        const auto total = (int) signal.size();

        for (int start = 0; start < total; start += blockSize)
        {
            float* channel[] = { signal.data() + start };
            // The last block is cut to what is left: 9000 samples in blocks of 512 end with one of
            // 296.
            shifter.process (channel, 1, std::min (blockSize, total - start), semitones);
        }

        return signal;
    }

    /** The frequency of a tone from its rising zero crossings between two sample indices. */
    double measuredFrequency (const std::vector<float>& samples, int from, int to, double sampleRate)
    {
        // A negative position means that no crossing has been seen yet.
        double first = -1.0, last = -1.0;
        int crossings = 0;

        for (int i = from + 1; i < to; ++i)
        {
            const auto before = samples[(size_t) i - 1], after = samples[(size_t) i];

            // One side is strict and the other is not, so a sample of exactly zero counts once, as
            // the end of a rise.
            if (before < 0.0f && after >= 0.0f)
            {
                // A straight line between the two samples places the crossing: from -0.1 to 0.3 it
                // lies -0.1 / -0.4 = 0.25 of a sample after the first.
                const auto at = (double) (i - 1) + before / (before - after);

                if (first < 0.0)
                    first = at;

                last = at;
                ++crossings;
            }
        }

        // The span between the first and last crossing holds one period fewer than there are
        // crossings. With fewer than two there is no span to divide by, and the result is 0.
        return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
    }

    bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
    {
        // Comparing bytes lets a NaN match the same NaN and tells -0 from +0, neither of which ==
        // on floats would do.
        return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
    }

    /** One splice as seen from outside: the delay that set it off, where it aimed, and the delay
        the reader was left at when its crossfade ended. */
    struct Splice
    {
        double trigger = 0.0;
        double target = 0.0;
        // Stays NaN when the signal ends before the crossfade does, so callers must test for that
        // first.
        double landed = std::numeric_limits<double>::quiet_NaN();
        double ratio = 1.0;
    };

    /** Feeds the signal one sample at a time and notes every splice that starts after `settle`. */
    std::vector<Splice> splicesOf (PitchShifter& shifter, std::vector<float> signal, float semitones, int settle)
    {
        std::vector<Splice> splices;
        bool wasSplicing = false;
        // True while the splice in progress is one that was stored. The end of an earlier, skipped
        // splice must not write to splices.back(), which may not exist yet.
        bool noting = false;

        for (size_t i = 0; i < signal.size(); ++i)
        {
            float* channel[] = { signal.data() + i };
            // One sample per call, because the shifter's state can only be read between calls and
            // a longer block would hide the moment a splice starts.
            shifter.process (channel, 1, 1, semitones);

            // The delay read here is the one left after the sample that began the splice, so it
            // can lie up to one sample's movement past the limit.
            if (! wasSplicing && shifter.isSplicing())
            {
                noting = (int) i >= settle;

                if (noting)
                    splices.push_back ({ shifter.getDelay(), shifter.getSpliceDelay(), std::numeric_limits<double>::quiet_NaN(), shifter.getRatio() });
            }
            else if (wasSplicing && ! shifter.isSplicing() && noting)
            {
                splices.back().landed = shifter.getDelay();
            }

            wasSplicing = shifter.isSplicing();
        }

        return splices;
    }
}

//==============================================================================
TEST (PitchShifter, SizesFollowTheSampleRate)
{
    struct Case { double rate; double expectedRate; int ring, step, range, window, fade, margin; };
    // The expected lengths follow the rate: range 12.5 ms, window and fade 8 ms, margin 12 ms,
    // with fractions dropped, so 8 ms at 44100 is 352.8 and becomes 352. A rate of zero or below
    // falls back to 48000. At 400 the range and window would be 5 and 3 samples and the fade 3,
    // and the table expects 8, 8 and 4 instead.
    const Case cases[] = {
        { 44100.0, 44100.0, 32768, 1, 551, 352, 352, 529 },
        { 48000.0, 48000.0, 32768, 1, 600, 384, 384, 576 },
        { 96000.0, 96000.0, 65536, 2, 1200, 768, 768, 1152 },
        { 192000.0, 192000.0, 131072, 2, 2400, 1536, 1536, 2304 },
        { 0.0, 48000.0, 32768, 1, 600, 384, 384, 576 },
        { -44100.0, 48000.0, 32768, 1, 600, 384, 384, 576 },
        { 400.0, 400.0, 1024, 1, 8, 8, 4, 4 },
    };

    for (const auto& c : cases)
    {
        PitchShifter shifter;
        shifter.prepare (c.rate, 2);
        SCOPED_TRACE (c.rate);
        EXPECT_EQ (shifter.getSampleRate(), c.expectedRate);
        EXPECT_EQ (shifter.getRingLength(), c.ring);
        EXPECT_EQ (shifter.getSearchStep(), c.step);
        EXPECT_EQ (shifter.getSearchRange(), c.range);
        EXPECT_EQ (shifter.getWindowLength(), c.window);
        EXPECT_EQ (shifter.getFadeLength(), c.fade);
        EXPECT_EQ (shifter.getMargin(), c.margin);
        EXPECT_EQ (shifter.getDelay(), PitchShifter::baseDelay);
        EXPECT_EQ (shifter.getRatio(), 1.0);
        EXPECT_EQ (shifter.getWet(), 0.0f);
    }

    // The channel count is held between 1 and maxChannels, and preparing the same shifter again
    // replaces the earlier count.
    PitchShifter shifter;
    shifter.prepare (testRate, 0);
    EXPECT_EQ (shifter.getNumChannels(), 1);
    shifter.prepare (testRate, 12);
    EXPECT_EQ (shifter.getNumChannels(), PitchShifter::maxChannels);
}

TEST (PitchShifter, UnpreparedLeavesTheSoundAlone)
{
    PitchShifter shifter;
    const auto input = sine (toneHz, testRate, 4096);
    // A whole octave is asked for without a call to prepare, so any processing at all would change
    // the bits.
    EXPECT_TRUE (bitIdentical (shifted (shifter, input, 12.0f), input));
}

TEST (PitchShifter, NoShiftIsBitExact)
{
    // A signal with everything a pass-through could spoil: full scale, tiny values, a NaN, an inf.
    auto input = sine (toneHz, testRate, 9000, 1.0f);
    // This value is below the smallest normal float, so flushing such values to zero would change
    // its bits.
    input[100] = 1.0e-38f;
    input[200] = std::numeric_limits<float>::quiet_NaN();
    input[300] = std::numeric_limits<float>::infinity();

    // Shifts of up to 0.004 semitones either way have to count as none: the delay stays at its
    // base and no splice starts.
    for (const auto semitones : { 0.0f, 0.003f, -0.003f, 0.004f, -0.004f })
    {
        PitchShifter shifter;
        shifter.prepare (testRate, 1);
        EXPECT_TRUE (bitIdentical (shifted (shifter, input, semitones), input)) << semitones;
        EXPECT_EQ (shifter.getDelay(), PitchShifter::baseDelay);
        EXPECT_FALSE (shifter.isSplicing());
    }
}

//==============================================================================
struct IntervalCase
{
    double rate;
    float semitones;
    // Only the tempo test reads this; it bounds both how late a burst may start and how long it
    // may ring on.
    double longestDelaySeconds;   // the longest delay a splice can aim for, rounded up
};

class PitchShifterInterval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P (PitchShifterInterval, ShiftsTheTone)
{
    const auto rate = GetParam().rate;
    const auto semitones = GetParam().semitones;
    PitchShifter shifter;
    shifter.prepare (rate, 1);

    // The run is 1.6 s, but the pitch is measured from 0.5 s to 1.5 s, so the fade-in at the start
    // is left out.
    const auto total = (int) (rate * 1.6);
    const auto output = shifted (shifter, sine (toneHz, rate, total), semitones);
    // Twelve semitones double the frequency: +12 gives 880 Hz, -12 gives 220 Hz and +7 about 659
    // Hz. The tolerance is half a percent, or 4.4 Hz at 880.
    const auto expected = toneHz * std::exp2 (semitones / 12.0);

    EXPECT_NEAR (measuredFrequency (output, (int) (rate * 0.5), (int) (rate * 1.5), rate), expected, expected * 0.005);
}

TEST_P (PitchShifterInterval, KeepsTheTempo)
{
    // Bursts of a tone every 250 ms: each must come out no more than the shifter's longest delay
    // after it went in, and the gaps must stay silent, however long it runs.
    const auto [rate, semitones, longestDelaySeconds] = GetParam();
    PitchShifter shifter;
    shifter.prepare (rate, 1);

    constexpr double periodSeconds = 0.25, burstSeconds = 0.05;
    // Twelve bursts last 3 s. Reading at half speed without splices would end 1.5 s behind, far
    // beyond the allowance, so a lag that builds up shows in the later bursts.
    constexpr int bursts = 12;
    const auto period = (int) (rate * periodSeconds);
    const auto burst = (int) (rate * burstSeconds);
    const auto longestDelay = (int) (rate * longestDelaySeconds);

    const auto output = shifted (shifter, burstTrain (rate, period * bursts, periodSeconds, burstSeconds), semitones);

    for (int k = 0; k < bursts; ++k)
    {
        const auto start = k * period;
        int onset = -1;
        float gapPeak = 0.0f;

        for (int i = start; i < start + period; ++i)
        {
            const auto level = std::abs (output[(size_t) i]);

            if (onset < 0 && level > 0.05f)
                onset = i - start;

            // The gap counts as silent only after the burst has had time to leave the shifter. At
            // 48 kHz with 0.045 s that is about 2400 + 2160 samples into the period.
            if (i >= start + burst + longestDelay)
                gapPeak = std::max (gapPeak, level);
        }

        SCOPED_TRACE (k);
        // An onset of -1 means that no sample of the period passed 0.05, a tenth of the tone's
        // peak, so a lost burst stops the test here.
        ASSERT_GE (onset, 0);
        EXPECT_LE (onset, longestDelay);
        EXPECT_LT (gapPeak, 1.0e-6f);
    }
}

// An octave up at 48 kHz aims at most 1010 + 600 = 1610 samples back, about 34 ms, which fits in
// 0.045 s. Two octaves up use up 3 samples of delay per sample instead of 1, so a splice has to
// reach further back and the allowance is 0.08 s.
INSTANTIATE_TEST_SUITE_P (SampleRates, PitchShifterInterval,
                          ::testing::Values (IntervalCase { 44100.0, 12.0f, 0.045 }, IntervalCase { 44100.0, -12.0f, 0.045 },
                                             IntervalCase { 48000.0, 12.0f, 0.045 }, IntervalCase { 48000.0, -12.0f, 0.045 },
                                             IntervalCase { 96000.0, 12.0f, 0.045 }, IntervalCase { 96000.0, -12.0f, 0.045 },
                                             IntervalCase { 192000.0, 12.0f, 0.045 }, IntervalCase { 192000.0, -12.0f, 0.045 },
                                             IntervalCase { 48000.0, 24.0f, 0.08 }, IntervalCase { 48000.0, -24.0f, 0.045 },
                                             IntervalCase { 48000.0, 7.0f, 0.045 }));

//==============================================================================
TEST (PitchShifter, SplicesAtTheDelayLimitsAndLandsInPhase)
{
    // The delay moves in steps of triggerSpan, so a splice may start anywhere from the trigger to
    // one step past it: 433 to 434 when raised, 922 to 922.5 when lowered. The base is the nearest
    // delay the search may pick.
    struct Case { float semitones; double trigger; double triggerSpan; double base; };
    const Case cases[] = {
        // Raised: the delay shrinks by 1 a sample to 384 + 2 * 16 + 18, then aims (384 + 576) + 50 on.
        { 12.0f, 434.0, -1.0, 1010.0 },
        // Lowered: the delay grows by 0.5 a sample to 600 + 34 + 288, then aims 34 on.
        { -12.0f, 922.0, 0.5, 34.0 },
    };

    // About 109 samples, so the search range of 600 holds more than five periods and a candidate
    // in phase can be found.
    const auto period = testRate / toneHz;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.semitones);
        PitchShifter shifter;
        shifter.prepare (testRate, 1);
        const auto splices = splicesOf (shifter, sine (toneHz, testRate, (int) testRate * 2), c.semitones, (int) (testRate * 0.1));
        // Guards the loop below, which would pass without checking anything if there were no
        // splices.
        ASSERT_GT (splices.size(), 20u);

        const auto range = shifter.getSearchRange();
        // How far the target moves during the crossfade: 383 steps of 1 minus the ratio, which is
        // -383 an octave up and +191.5 an octave down.
        const auto drift = (shifter.getFadeLength() - 1) * (1.0 - std::exp2 (c.semitones / 12.0));

        for (const auto& splice : splices)
        {
            const auto lowest = std::min (c.trigger, c.trigger + c.triggerSpan);
            const auto highest = std::max (c.trigger, c.trigger + c.triggerSpan);
            EXPECT_TRUE (splice.trigger > lowest - 1.0e-6 && splice.trigger < highest + 1.0e-6) << splice.trigger;

            // The search compares whole-sample delays, so a target never has a fraction.
            EXPECT_EQ (splice.target, std::floor (splice.target));
            EXPECT_GE (splice.target, c.base);
            EXPECT_LE (splice.target, c.base + range);

            // The search picks the candidate where the waveform lines up with what is heard.
            const auto phase = std::fmod (splice.target - std::round (splice.trigger) + 100.0 * period, period);
            // The phase goes round, so an error just under a full period is really a small one the
            // other way, and the shorter distance counts. The 100 periods added above keep the
            // fmod argument positive when the target is shorter than the trigger, as in 34 - 922.
            EXPECT_LT (std::min (phase, period - phase), 2.0) << splice.target << " from " << splice.trigger;

            // The crossfade runs on at the same ratio; the reader is left where the target drifted to.
            if (! std::isnan (splice.landed))
            {
                EXPECT_NEAR (splice.landed, splice.target + drift, 1.0e-6);
            }
        }
    }
}

TEST (PitchShifter, SpliceCrossfadeIsARaisedCosine)
{
    // On a slow ramp every read tells the delay it was taken at, so the output reveals how much
    // of the new delay each splice sample mixes in.
    constexpr double slope = 1.0e-5;
    // The ramp climbs to just under 0.96 in two seconds. It is kept unchanged as the reference,
    // since the output is written over a copy.
    const auto total = (int) testRate * 2;
    std::vector<float> ramp ((size_t) total);

    for (int i = 0; i < total; ++i)
        ramp[(size_t) i] = (float) (slope * i);

    for (const auto semitones : { 12.0f, -12.0f })
    {
        SCOPED_TRACE (semitones);
        PitchShifter shifter;
        shifter.prepare (testRate, 1);
        const auto fadeLength = shifter.getFadeLength();

        auto output = ramp;
        int fadePosition = -1;
        int checked = 0;

        for (int i = 0; i < total; ++i)
        {
            float* channel[] = { output.data() + i };
            shifter.process (channel, 1, 1, semitones);

            // The first sample of a splice gets position 0, and any sample outside a splice resets
            // the count to -1.
            fadePosition = shifter.isSplicing() ? fadePosition + 1 : -1;

            if (fadePosition < 0 || i < (int) (testRate * 0.1))
                continue;

            // A read at delay d returns slope * (i - d), so the input minus the output, divided by
            // the slope, gives d back.
            const auto heardDelay = (ramp[(size_t) i] - output[(size_t) i]) / slope;
            // The share of the new delay in the mix: with an old delay of 434 and a new one of
            // 1234, a heard delay of 834 gives 0.5, which the raised cosine reaches at position
            // 192 of 384.
            const auto mixed = (heardDelay - shifter.getDelay()) / (shifter.getSpliceDelay() - shifter.getDelay());
            EXPECT_NEAR (mixed, 0.5 - 0.5 * std::cos (pi * fadePosition / fadeLength), 2.0e-3) << fadePosition;
            ++checked;
        }

        // Asks for more than ten crossfades' worth of samples, so the comparison above cannot pass
        // by hardly running.
        EXPECT_GT (checked, 10 * (fadeLength - 1));
    }
}

TEST (PitchShifter, SilenceSplicesToTheMiddleOfTheSearch)
{
    struct Case { float semitones; double target; };
    // In silence every candidate matches equally well, and the tie must go to the middle of the
    // 600-sample range, 300 past the base.
    const Case cases[] = { { 12.0f, 1010.0 + 300.0 }, { -12.0f, 34.0 + 300.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.semitones);
        PitchShifter shifter;
        shifter.prepare (testRate, 1);
        const auto splices = splicesOf (shifter, std::vector<float> ((size_t) testRate, 0.0f), c.semitones, (int) (testRate * 0.1));
        ASSERT_FALSE (splices.empty());

        for (const auto& splice : splices)
            EXPECT_EQ (splice.target, c.target);
    }
}

//==============================================================================
TEST (PitchShifter, FadesOutOverThreeMillisecondsThenRests)
{
    PitchShifter shifter;
    shifter.prepare (testRate, 1);
    // 144 samples at 48 kHz.
    const auto fadeSamples = testRate * 0.003;

    auto input = sine (toneHz, testRate, 20000);
    // The result is dropped; the call is there to bring the shifter to full wet, and 10000 samples
    // are far more than the fade takes.
    shifted (shifter, std::vector<float> (input.begin(), input.begin() + 10000), 12.0f);
    ASSERT_EQ (shifter.getWet(), 1.0f);

    int fadeOut = 0;

    // Counts the samples until the wet level reaches zero. If it never did, the count would run to
    // 10000 and fail the check below.
    for (size_t i = 10000; i < input.size() && shifter.getWet() > 0.0f; ++i, ++fadeOut)
    {
        float* channel[] = { input.data() + i };
        shifter.process (channel, 1, 1, 0.0f);
    }

    EXPECT_NEAR (fadeOut, fadeSamples, 1.0);

    // Once silent the shifter rests: no delay, no ratio, the input untouched.
    const auto rest = sine (toneHz, testRate, 2000);
    EXPECT_TRUE (bitIdentical (shifted (shifter, rest, 0.0f), rest));
    EXPECT_EQ (shifter.getDelay(), PitchShifter::baseDelay);
    EXPECT_EQ (shifter.getRatio(), 1.0);
    EXPECT_FALSE (shifter.isSplicing());

    // Shifting again fades back in over the same time.
    int fadeIn = 0;

    // The limit of 1000 ends the loop if the wet level never reaches 1. Silence is enough as
    // input, since only the length of the fade is measured.
    for (; shifter.getWet() < 1.0f && fadeIn < 1000; ++fadeIn)
    {
        auto sample = 0.0f;
        float* channel[] = { &sample };
        shifter.process (channel, 1, 1, -12.0f);
    }

    EXPECT_NEAR (fadeIn, fadeSamples, 1.0);
}

TEST (PitchShifter, SameResultForAnyBlockSize)
{
    const auto input = sine (toneHz, testRate, 30000);
    std::vector<float> reference;

    for (const auto blockSize : { 1, 7, 64, 4096 })
    {
        PitchShifter shifter;
        shifter.prepare (testRate, 1);
        const auto output = shifted (shifter, input, 5.0f, blockSize);

        // The first pass, one sample at a time, becomes the reference for the larger blocks.
        if (reference.empty())
            reference = output;
        else
            EXPECT_TRUE (bitIdentical (output, reference)) << blockSize;
    }
}

TEST (PitchShifter, StereoShiftThatMovesGivesTheSameResultForAnyBlockSize)
{
    // A shift held long enough for its table, then another: the reads worked out together over
    // a run must start a new run where the ratio moves or a table takes over, in any block.
    constexpr int length = 60000;
    const auto left = sine (toneHz, testRate, length);
    // A different tone and level on the right, so that state shared or swapped between the
    // channels would show in the result.
    const auto right = sine (toneHz * 1.5, testRate, length, 0.3f);
    std::vector<float> reference;

    for (const auto blockSize : { 1, 13, 64, 65, 512 })
    {
        PitchShifter shifter;
        shifter.prepare (testRate, 2);
        auto outLeft = left, outRight = right;

        // The shift moves on the same sample whatever the blocks: a block ends there.
        for (int done = 0; done < length;)
        {
            // No block crosses the halfway point. With blocks of 512 the first 30000 samples end
            // in a block of 304, and the next one starts exactly where the shift changes from 7 to
            // 3.5 semitones.
            const auto end = done < length / 2 ? length / 2 : length;
            const auto count = std::min (blockSize, end - done);
            float* channels[] = { outLeft.data() + done, outRight.data() + done };
            shifter.process (channels, 2, count, end == length / 2 ? 7.0f : 3.5f);
            done += count;
        }

        // Joining the channels end to end lets one comparison cover both.
        outLeft.insert (outLeft.end(), outRight.begin(), outRight.end());

        if (reference.empty())
            reference = outLeft;
        else
            EXPECT_TRUE (bitIdentical (outLeft, reference)) << blockSize;
    }
}

TEST (PitchShifter, BadSamplesDoNotPoisonTheRing)
{
    PitchShifter shifter;
    shifter.prepare (testRate, 1);

    auto input = sine (toneHz, testRate, (int) testRate);

    // The 512 bad samples outlast the 384-sample window and crossfade, so a search or a fade can
    // fall wholly among them. Both NaN and infinity are used, as either would spread through any
    // sum it entered.
    for (size_t i = 5000; i < 5512; ++i)
        input[i] = (i % 2 == 0) ? std::numeric_limits<float>::quiet_NaN() : -std::numeric_limits<float>::infinity();

    const auto output = shifted (shifter, input, 12.0f);

    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_TRUE (std::isfinite (output[i])) << i;

    // Measuring starts at sample 10000. A splice aims at most 1610 samples back, so reads there
    // are well clear of the bad stretch, and the tone must be back at its full octave.
    EXPECT_NEAR (measuredFrequency (output, 10000, (int) testRate, testRate), 2 * toneHz, 2 * toneHz * 0.005);
}

TEST (PitchShifter, ShiftsOnlyTheChannelsItWasPreparedFor)
{
    // One channel more than the shifter can ever take, so every case has at least one channel that
    // must come back untouched.
    constexpr int given = PitchShifter::maxChannels + 1;

    struct Case { int prepared; int shiftedChannels; };
    const Case cases[] = { { 1, 1 }, { 2, 2 }, { 12, PitchShifter::maxChannels } };

    const auto input = sine (toneHz, testRate, 4000);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.prepared);
        PitchShifter shifter;
        shifter.prepare (testRate, c.prepared);

        std::vector<std::vector<float>> buffers (given, input);
        std::vector<float*> pointers;

        // The pointers stay valid because no buffer is resized after this.
        for (auto& buffer : buffers)
            pointers.push_back (buffer.data());

        shifter.process (pointers.data(), given, (int) input.size(), 12.0f);

        for (int channel = 0; channel < given; ++channel)
        {
            const auto& buffer = buffers[(size_t) channel];

            if (channel < c.shiftedChannels)
                EXPECT_TRUE (bitIdentical (buffer, buffers[0])) << channel;   // same input, same result
            else
                EXPECT_TRUE (bitIdentical (buffer, input)) << channel;
        }

        // Without this a shifter that did nothing would pass, since every channel would still
        // equal both the first one and the input.
        EXPECT_FALSE (bitIdentical (buffers[0], input));
    }
}

//==============================================================================
TEST (PitchShifter, ProcessorShiftsItsOutputByThePitchParameter)
{
    MorvaneProcessor processor;
    processor.prepareToPlay (testRate, 512);

    auto* pitch = processor.getParameterState().getParameter (ParameterIds::pitch);
    ASSERT_NE (pitch, nullptr);
    // The value is in semitones, not the 0 to 1 that JUCE parameters use internally.
    setInUnits (*pitch, -12.0f);

    constexpr int blockSize = 512;
    // 112 whole blocks make 57344 samples, about 1.2 s, so no short block is needed at the end.
    const auto total = blockSize * 112;
    const auto input = sine (toneHz, testRate, total);
    std::vector<float> left, right;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += blockSize)
    {
        // The buffer is filled again for each block because processBlock leaves its output there.
        // Both channels get the same tone.
        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, input.data() + start, blockSize);

        processor.processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + blockSize);
    }

    // The first 0.2 s is left out while the shift settles; after that an octave down must give 220
    // Hz. Equal inputs must also stay equal to the bit, so both channels have to splice at the
    // same samples and to the same delays.
    EXPECT_NEAR (measuredFrequency (left, (int) (testRate * 0.2), total, testRate), toneHz / 2, toneHz / 2 * 0.005);
    EXPECT_TRUE (bitIdentical (left, right));
}
