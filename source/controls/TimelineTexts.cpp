/*
 * Turns cues into words for the info line, the block labels and other readers of the timeline.
 * Positions and lengths come in as beats and are split by the beats in a bar, which must be above
 * zero because it is the divisor. The two static formatters share no state, so the same numbers
 * give the same words wherever they are used.
 */
#include "controls/Timeline.h"

#include "controls/TimelineMeasures.h"

#include <cmath>

using namespace timelineMeasures;

namespace
{
    bool nearWhole (double value) noexcept
    {
        return std::abs (value - std::round (value)) < wholeTolerance;
    }

    juce::String counted (int n, const char* one, const char* many)
    {
        return juce::String (n) + (n == 1 ? one : many);
    }
}

//==============================================================================
juce::String Timeline::cuePositionText (double beats, double barBeats)
{
    beats = juce::jlimit (0.0, farthestBeat, beats);
    // The nudge lifts a quotient that rounding left a hair under a whole number into the right
    // bar. With 4 beats to the bar, 5.5 gives bar 1 and rest 1.5, then beat 1 and sixteenth 2,
    // read as bar 2, beat 2, 1/16 no. 3.
    const auto bar = std::floor (beats / barBeats + floorNudge);
    const auto rest = beats - bar * barBeats;
    const auto beat = std::floor (rest + floorNudge);
    // A position just short of the next beat must not read as a fifth sixteenth.
    const auto sixteenth = juce::jmin (3, (int) std::round ((rest - beat) * 4.0));

    auto text = "bar " + juce::String ((int) bar + 1) + ", beat " + juce::String ((int) beat + 1);

    if (sixteenth > 0)
        text << ", 1/16 no. " << (sixteenth + 1);

    return text;
}

juce::String Timeline::cueLengthText (double beats, double barBeats)
{
    beats = juce::jlimit (0.0, farthestBeat, beats);
    // Bars are tried before beats: with 4 to the bar, 8 reads as 2 bars, 3 as 3 beats and 1.5 as
    // 1.50 beats.
    if (nearWhole (beats / barBeats))
        return counted ((int) std::round (beats / barBeats), " bar", " bars");

    if (nearWhole (beats))
        return counted ((int) std::round (beats), " beat", " beats");

    return juce::String (beats, 2) + " beats";
}

juce::String Timeline::patternNameOf (const PatternModel& m, int pattern)
{
    return PatternModel::startingPatternName (m.getPatternSource (clampedPattern (pattern) - 1));
}

juce::String Timeline::infoText() const
{
    const auto* cue = selectedCue();

    if (cue == nullptr)
        return "Pick a block to move it, or click the timeline to add one.";

    const auto where = cuePositionText (cue->start, beatsPerBar);
    const auto howLong = cueLengthText (cue->length, beatsPerBar);

    switch (cue->kind)
    {
        case CueKind::reverse: return "Reverse at " + where + ", backwards for " + howLong;
        case CueKind::pattern:
            return "Pattern " + juce::String (cue->pattern) + " (" + patternNameOf (model, cue->pattern) + ") at " + where
                   + ", for " + howLong;
        // A stop cue leaves the switch for the return below, which gives every path a text.
        case CueKind::stop: break;
    }

    return "Stop at " + where + ", stopped for " + howLong;
}

juce::String Timeline::blockLabel (const Cue& cue, float width) const
{
    switch (cue.kind)
    {
        case CueKind::reverse: return width > 70.0f ? "REVERSE" : "REV";
        case CueKind::pattern:
        {
            auto label = "P" + juce::String (cue.pattern);
            return width > 120.0f ? label + "  " + patternNameOf (model, cue.pattern) : label;
        }
        case CueKind::stop: break;
    }

    return "STOP";
}
