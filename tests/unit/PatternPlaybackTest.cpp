#include "EngineHarness.h"
#include "engine/PatternPlayer.h"
#include "model/PatternModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace
{
    constexpr double beat = 24000.0;   // samples per beat at 120 bpm and 48 kHz
    constexpr int halfSpeed = 0, reverseLastBeat = 4, gateEighth = 7;   // starting patterns

    /** Slots holding starting patterns; slot 1 lags a steady beat (a flat time line at 0.25). */
    PatternSnapshot slotsForTest()
    {
        PatternSnapshot slots;

        for (int n = 0; n < PatternSnapshot::numSlots; ++n)
            slots.patterns[(size_t) n] = PatternModel::makeStartingPattern (n);

        slots.patterns[1].time = PatternLine::flat (0.25f);
        return slots;
    }

    void loadSlots (EngineHarness& h) { h.engine.modelCopy() = slotsForTest(); }

    float steady (long long) { return 0.5f; }
}

//==============================================================================
TEST (PatternChoice, MidiThenCueThenParameter)
{
    // Each source is ignored unless it names a pattern 1..8; a cue pattern's bar starts at the cue.
    struct Case { int midi; int cue; int parameter; int number; double phaseAtBeat5; };
    const Case cases[] = {
        { 0, 0, 0, 0, 0.25 },   { 0, 0, 3, 3, 0.25 },   { 0, 6, 3, 6, 0.375 },  { 2, 6, 3, 2, 0.25 },
        { 9, 0, 3, 3, 0.25 },   { -1, 9, 4, 4, 0.25 },  { 0, 0, 9, 0, 0.25 },   { 8, 0, 0, 8, 0.25 },
    };
    const auto slots = slotsForTest();

    for (const auto& c : cases)
    {
        const PatternChoice choice { c.midi, c.cue, 3.5, c.parameter };
        const auto out = PatternPlayer::at (slots, choice, { true, 5.0, 4.0, beat });
        EXPECT_EQ (out.number, c.number) << c.midi << " " << c.cue << " " << c.parameter;
        EXPECT_DOUBLE_EQ (out.progress, c.phaseAtBeat5) << c.midi << " " << c.cue << " " << c.parameter;
    }
}

TEST (PatternChoice, NothingPlaysWhileTheHostIsStopped)
{
    const auto slots = slotsForTest();
    const auto out = PatternPlayer::at (slots, { 2, 5, 2.0, 1 }, { false, 1.5, 4.0, beat });
    EXPECT_EQ (out.lag, 0.0);
    EXPECT_EQ (out.volume, 1.0f);
    EXPECT_EQ (out.progress, -1.0f);
    EXPECT_EQ (out.number, 0);
}

TEST (PatternChoice, TimeLineCountsFourBeatsWhateverTheBar)
{
    // "Half speed" rises to 0.5 over its bar: two beats of lag at the end of any bar.
    struct Case { double beatsPerBar; double position; double lagBeats; };
    const Case cases[] = {
        { 4.0, 0.0, 0.0 },   { 4.0, 2.0, 1.0 },   { 4.0, 6.0, 1.0 },   { 4.0, -2.0, 1.0 },
        { 3.0, 1.5, 1.0 },   { 3.0, 2.999, 2.999 * 2.0 / 3.0 }, { 3.0, 3.0, 0.0 }, { 1.0, 0.5, 1.0 },
        { 4.0, -1.0e-17, 0.0 },
    };
    const auto slots = slotsForTest();

    for (const auto& c : cases)
    {
        const auto out = PatternPlayer::at (slots, { 0, 0, 0.0, 1 }, { true, c.position, c.beatsPerBar, beat });
        EXPECT_NEAR (out.lag, c.lagBeats * beat, 0.01) << c.beatsPerBar << " beats per bar, beat " << c.position;
        EXPECT_GE (out.progress, 0.0f);
        EXPECT_LT (out.progress, 1.0f);
    }
}

//==============================================================================
TEST (PatternChoice, BarPhaseIsTheRemainderOfTheBarToTheBit)
{
    // The phase as the library's remainder gives it, for bars counted exactly and for those
    // that are not (a bar of 4/3 beats, a position too far out).
    const auto byLibrary = [] (double position, double beatsPerBar)
    {
        auto remainder = std::fmod (position, beatsPerBar);

        if (remainder < 0.0)
            remainder += beatsPerBar;

        if (remainder >= beatsPerBar)
            remainder = 0.0;

        return remainder / beatsPerBar;
    };

    for (const auto beatsPerBar : { 4.0, 3.0, 3.5, 1.0, 7.0 / 16.0 * 4.0, 4.0 / 3.0, 63.75, 100.0 })
    {
        for (const auto bar : { 0.0, 1.0, 2.0, 3.0, 17.0, 12345.0, -1.0, -2.0, -77.0, 1.0e9 })
        {
            const auto line = bar * beatsPerBar;

            for (const auto offset : { 0.0, 1.0e-12, -1.0e-12, 1.0e-300, 0.3, 1.7, -0.3, beatsPerBar * 0.999999999 })
            {
                auto position = line + offset;

                for (int ulps = -2; ulps <= 2; ++ulps, position = std::nextafter (position, 1.0e300))
                {
                    const auto phase = PatternPlayer::barPhase (position, beatsPerBar);
                    const auto expected = byLibrary (position, beatsPerBar);
                    EXPECT_EQ (std::signbit (phase), std::signbit (expected)) << position << " in bars of " << beatsPerBar;
                    EXPECT_EQ (phase, expected) << position << " in bars of " << beatsPerBar;
                }
            }
        }
    }

    for (const auto position : { 0.0, -0.0, 1.0e-320, -1.0e-320 })
        EXPECT_EQ (std::signbit (PatternPlayer::barPhase (position, 4.0)), std::signbit (byLibrary (position, 4.0)));
}

TEST (PatternChoice, ALineReadsAsItsSegmentsInterpolatedToTheBitFromAnyCursor)
{
    // The line's value as the plain rule gives it: search from the first point, then
    // interpolate, even along a level segment.
    const auto byRule = [] (const PatternLine& line, float x)
    {
        const auto used = std::clamp (line.count, 0, PatternLine::maxPoints);

        if (used == 0)
            return 0.0f;

        if (! (x >= line.points[0].x))
            return line.points[0].y;

        if (x >= line.points[(size_t) used - 1].x)
            return line.points[(size_t) used - 1].y;

        auto next = 1;
        while (next < used - 1 && line.points[(size_t) next].x <= x)
            ++next;

        const auto& a = line.points[(size_t) next - 1];
        const auto& b = line.points[(size_t) next];
        return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
    };

    const auto bits = [] (float value) { return std::bit_cast<uint32_t> (value); };

    // The starting patterns' lines, a line with vertical steps, and lines stored by hand: out of
    // order (a later point before an earlier one), levels of -0 and +0, and a point at minus
    // infinity that leaves no finite way into its segment.
    std::vector<PatternLine> lines;

    for (int n = 0; n < PatternModel::numStartingPatterns; ++n)
    {
        lines.push_back (PatternModel::makeStartingPattern (n).time);
        lines.push_back (PatternModel::makeStartingPattern (n).volume);
    }

    PatternLine steps;
    for (const auto& [x, y] : { std::pair { 0.1f, 0.0f }, { 0.3f, 0.0f }, { 0.3f, 1.0f }, { 0.3f, 0.5f }, { 0.8f, 0.2f }, { 0.8f, 0.9f } })
        steps.addPoint (x, y);
    lines.push_back (steps);

    PatternLine unordered = steps;
    std::swap (unordered.points[1], unordered.points[4]);
    lines.push_back (unordered);

    const auto byHand = [] (std::initializer_list<PatternLine::Point> points)
    {
        PatternLine line;
        std::copy (points.begin(), points.end(), line.points.begin());
        line.count = (int) points.size();
        return line;
    };

    const auto infinity = std::numeric_limits<float>::infinity();
    lines.push_back (byHand ({ { 0.0f, -0.0f }, { 0.5f, -0.0f }, { 0.7f, 0.0f }, { 0.9f, 0.0f }, { 1.0f, -0.0f } }));
    lines.push_back (byHand ({ { -infinity, 0.4f }, { 0.5f, 0.4f }, { 0.6f, -0.25f }, { 0.6f, -0.25f }, { 1.0f, -0.25f } }));
    lines.push_back (byHand ({ { 0.0f, 0.5f }, { 0.8f, 0.5f }, { 0.4f, 0.5f }, { 0.2f, -0.0f }, { 1.0f, -0.0f } }));

    // Forward runs at several steps through the bar (fine ones that stay in a segment, coarse
    // ones that skip several), across the bar line, jumps back, and x outside 0..1.
    std::vector<float> xs;
    for (const auto step : { 0.0004f, 0.013f, 0.21f })
        for (auto x = -0.05f; x < 1.05f; x += step)
            xs.push_back (x);
    for (const auto x : { 0.9f, 0.2f, 0.2f, 0.25f, 0.0f, 1.0f, 0.3f, 0.29999998f, 0.8f, 0.5f, 0.6f, 0.65f })
        xs.push_back (x);

    for (size_t l = 0; l < lines.size(); ++l)
    {
        PatternLineCursor cursor;

        for (const auto x : xs)
        {
            const auto expected = bits (byRule (lines[l], x));
            EXPECT_EQ (bits (lines[l].valueAt (x, cursor)), expected) << "line " << l << " at " << x;
            EXPECT_EQ (bits (lines[l].valueAt (x)), expected) << "line " << l << " at " << x;
        }

        // The same cursor moved on to another line starts that one's search again.
        const auto& other = lines[(l + 1) % lines.size()];
        EXPECT_EQ (bits (other.valueAt (0.95f, cursor)), bits (byRule (other, 0.95f))) << "line " << l;
    }
}

TEST (PatternPlayback, HalfSpeedLagsABeatAtMidBarAndCrossfadesBackAtTheBarLine)
{
    EngineHarness h;
    loadSlots (h);
    h.controls.patternChoice = 1;
    h.play (0.0);

    const auto lags = h.runLags ((long long) (4 * beat) + 400, 64);

    // Half speed over the bar: the lag grows by half a sample per sample.
    for (const auto n : { 1000, 24000, 48000, 72000, 95000 })
        EXPECT_NEAR (lags[(size_t) n], n * 0.5, 1.0) << "sample " << n;

    EXPECT_NEAR (lags[48000], beat, 1.0);

    // At the bar line the lag falls from two beats back to the song under a 4 ms crossfade.
    const auto barLine = (size_t) (4 * beat);
    const auto fade = (size_t) h.engine.getFadeLength();

    for (size_t i = barLine + 1; i < barLine + fade; ++i)
        ASSERT_LT (lags[i], lags[i - 1]) << "sample " << i;

    EXPECT_GT (lags[barLine], 40000.0);
    EXPECT_NEAR (lags[barLine + fade], (double) fade * 0.5, 1.0);
    EXPECT_EQ (h.status.patternNumber.load(), 1);
}

TEST (PatternPlayback, HalfSpeedInThreeFourStillReachesTwoBeatsAtTheBarEnd)
{
    EngineHarness h;
    loadSlots (h);
    h.controls.patternChoice = 1;
    h.transport.beatsPerBar = 3.0;
    h.play (0.0);

    // Two beats of lag over a three-beat bar: the sound runs at one third of the song's speed.
    const auto lags = h.runLags ((long long) (3 * beat), 100);
    EXPECT_NEAR (lags[36000], beat, 1.0);
    EXPECT_NEAR (lags[71999], 2.0 * beat, 1.0);
    EXPECT_NEAR (lags[60000] - lags[30000], 30000.0 * 2.0 / 3.0, 1.0);
}

TEST (PatternPlayback, HeldMidiPatternOverridesTheParameterUntilReleased)
{
    EngineHarness h;
    loadSlots (h);
    h.controls.patternChoice = 1;
    h.play (0.0);

    h.run ((long long) beat, 100);
    EXPECT_NEAR (h.lagOfNextSample(), beat / 2.0, 1.0);

    // Note 49 plays slot 1: a steady beat behind.
    h.controls.midiPattern = 2;
    h.run (1000, 100);
    EXPECT_NEAR (h.lagOfNextSample(), beat, 0.01);
    EXPECT_EQ (h.status.patternNumber.load(), 2);

    h.controls.midiPattern = 0;
    h.run (1000, 100);
    const auto intoBar = (double) (h.written % (long long) (4 * beat));
    EXPECT_NEAR (h.lagOfNextSample(), intoBar / 2.0, 1.0);
    EXPECT_EQ (h.status.patternNumber.load(), 1);
}

TEST (PatternPlayback, PatternCueStartsItsBarAtTheCue)
{
    EngineHarness h;
    loadSlots (h);
    h.engine.modelCopy().cues[0] = { CueKind::pattern, 2.5, 4.0, 5 };
    h.engine.modelCopy().patterns[4] = PatternModel::makeStartingPattern (halfSpeed);
    h.engine.modelCopy().cueCount = 1;
    h.play (0.0);

    h.run ((long long) (2.5 * beat), 100);
    EXPECT_EQ (h.status.patternNumber.load(), 0);
    EXPECT_NEAR (h.lagOfNextSample(), 0.0, 1.0);

    // Two beats into the cue is the middle of its bar: one beat behind (the song's own bar
    // would put "Half speed" an eighth of the way in, 6000 samples behind).
    h.run ((long long) (2.0 * beat) - 1, 100);
    EXPECT_NEAR (h.lagOfNextSample(), beat, 1.0);
    EXPECT_EQ (h.status.patternNumber.load(), 5);
    EXPECT_NEAR (h.status.patternProgress.load(), 0.5f, 1.0e-4f);
}

TEST (PatternPlayback, NothingPlaysWithTheHostStopped)
{
    EngineHarness h;
    loadSlots (h);
    h.controls.patternChoice = 1;
    h.controls.midiPattern = 5;

    const auto output = h.run (30000, 128);

    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_EQ (output[i], EngineHarness::ramp ((long long) i)) << "sample " << i;

    EXPECT_EQ (h.status.patternProgress.load(), -1.0f);
    EXPECT_EQ (h.status.patternNumber.load(), 0);
}

TEST (PatternPlayback, GateIsSilentForTheLastThirtyPercentOfEveryEighth)
{
    EngineHarness h;
    loadSlots (h);
    h.controls.patternChoice = gateEighth + 1;
    h.play (0.0);

    const auto output = h.run ((long long) (4 * beat), 96, steady);
    const auto eighth = (long long) (beat / 2.0);
    const auto open = eighth * 7 / 10;
    const auto ramp = 96;   // 2 ms

    for (long long e = 0; e < 8; ++e)
    {
        const auto start = e * eighth;

        for (auto n = start + (e > 0 ? ramp + 1 : 0); n < start + open; ++n)
            ASSERT_EQ (output[(size_t) n], 0.5f) << "open, sample " << n;

        // The cut falls over 2 ms, then the rest of the eighth is silent.
        EXPECT_NEAR (output[(size_t) (start + open + ramp / 2)], 0.25f, 0.012f) << "eighth " << e;

        for (auto n = start + open + ramp + 1; n < start + eighth; ++n)
            ASSERT_EQ (output[(size_t) n], 0.0f) << "closed, sample " << n;

        if (e > 0)
        {
            EXPECT_NEAR (output[(size_t) (start + ramp / 2)], 0.25f, 0.012f) << "eighth " << e;
        }
    }
}

TEST (PatternPlayback, ReversePlaysBeatThreeBackwardsInBeatFour)
{
    EngineHarness h;
    loadSlots (h);
    h.controls.patternChoice = reverseLastBeat + 1;
    h.play (0.0);

    const auto output = h.run ((long long) (4 * beat), 100);
    const auto toSample = [] (float y) { return (double) y * EngineHarness::rampScale; };

    // Beats 1 to 3 play live; through beat 4 the read head runs from the end of beat 3 back to its start.
    EXPECT_EQ (toSample (output[50000]), 50000.0);

    for (const auto u : { 100.0, 6000.0, 12000.0, 23900.0 })
        EXPECT_NEAR (toSample (output[(size_t) (3 * beat + u)]), 3 * beat - u, 1.0) << u << " samples into beat 4";
}
