#include "engine/PatternPlayer.h"

#include <algorithm>
#include <cmath>

namespace
{
    // A time line's unit: y = 1 is a lag of four beats, whatever the bar length.
    constexpr double beatsPerTimeLineUnit = 4.0;

    bool isPatternNumber (int number) noexcept
    {
        return number >= 1 && number <= PatternSnapshot::numSlots;
    }
}

double PatternPlayer::barPhase (double position, double beatsPerBar) noexcept
{
    auto remainder = std::fmod (position, beatsPerBar);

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

    out.lag = pattern.time.valueAt ((float) phase) * beatsPerTimeLineUnit * clock.samplesPerBeat;
    out.volume = std::clamp (pattern.volume.valueAt ((float) phase), 0.0f, 1.0f);
    out.progress = (float) phase;
    out.number = number;
    return out;
}
