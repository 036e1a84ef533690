#include "engine/PatternPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
    // A time line's unit: y = 1 is a lag of four beats, whatever the bar length.
    constexpr double beatsPerTimeLineUnit = 4.0;

    bool isPatternNumber (int number) noexcept
    {
        return number >= 1 && number <= PatternSnapshot::numSlots;
    }
}

namespace
{
    // A bar length that is a whole number of these (every time signature whose denominator is a
    // power of two up to 2^18) and below longestExactBar times a whole number of bars below
    // mostExactBars is exact in a double: 2^26 x 2^26 steps stay within its 53 bits.
    constexpr double barGrain = 1.0 / 1048576.0;
    constexpr double longestExactBar = 64.0;
    constexpr double mostExactBars = 67108864.0;

    /** What std::fmod (position, beatsPerBar) gives, to the bit, without the library's loop
        where the bars can be counted exactly: a whole number of bars is then exact, and taking
        it off the position is exact too (the two lie within a factor of two of each other). */
    double barRemainder (double position, double beatsPerBar) noexcept
    {
        const auto quotient = position / beatsPerBar;
        const auto grains = beatsPerBar / barGrain;

        // Whole numbers by a conversion to an integer and back (the baseline build has no
        // rounding instruction), which the ranges tested first keep exact.
        if (! (std::abs (quotient) < mostExactBars) || ! (beatsPerBar > 0.0 && beatsPerBar < longestExactBar)
            || (double) (int64_t) grains != grains)
            return std::fmod (position, beatsPerBar);

        // The quotient's rounding can move a position a hair from a bar line across it: one bar
        // either way at most, and the remainder's sign or size says which.
        auto bars = (double) (int64_t) quotient;
        auto remainder = position - bars * beatsPerBar;
        const auto away = position < 0.0 ? -1.0 : 1.0;

        if (remainder * away < 0.0)
            bars -= away;
        else if (remainder * away >= beatsPerBar)
            bars += away;
        else
            return remainder == 0.0 ? std::copysign (0.0, position) : remainder;

        remainder = position - bars * beatsPerBar;
        return remainder == 0.0 ? std::copysign (0.0, position) : remainder;
    }
}

double PatternPlayer::barPhase (double position, double beatsPerBar) noexcept
{
    auto remainder = barRemainder (position, beatsPerBar);

    if (remainder < 0.0)
        remainder += beatsPerBar;

    // A hair before a bar line can round up to the whole bar: that is the line itself.
    if (remainder >= beatsPerBar)
        remainder = 0.0;

    return remainder / beatsPerBar;
}

bool PatternPlayer::choosesPattern (const PatternChoice& choice) noexcept
{
    return isPatternNumber (choice.midiPattern) || isPatternNumber (choice.cuePattern) || isPatternNumber (choice.patternChoice);
}

PatternOutput PatternPlayer::at (const PatternSnapshot& slots, const PatternChoice& choice,
                                 const PatternClock& clock) noexcept
{
    PatternCursors fresh;
    return at (slots, choice, clock, fresh);
}

PatternOutput PatternPlayer::at (const PatternSnapshot& slots, const PatternChoice& choice,
                                 const PatternClock& clock, PatternCursors& cursors) noexcept
{
    PatternOutput out;

    if (! clock.playing)
        return out;

    auto number = choice.patternChoice;
    auto anchor = 0.0;

    if (isPatternNumber (choice.midiPattern))
    {
        number = choice.midiPattern;
    }
    else if (isPatternNumber (choice.cuePattern))
    {
        // A pattern cue starts its bar where the cue starts, not on the song's bar line.
        number = choice.cuePattern;
        anchor = choice.cuePatternStart;
    }

    if (! isPatternNumber (number))
    {
        out.progress = (float) barPhase (clock.position, clock.beatsPerBar);
        return out;
    }

    const auto& pattern = slots.patterns[(size_t) number - 1];
    const auto phase = barPhase (clock.position - anchor, clock.beatsPerBar);

    out.lag = pattern.time.valueAt ((float) phase, cursors.time) * beatsPerTimeLineUnit * clock.samplesPerBeat;
    out.volume = std::clamp (pattern.volume.valueAt ((float) phase, cursors.volume), 0.0f, 1.0f);
    out.progress = (float) phase;
    out.number = number;
    return out;
}
