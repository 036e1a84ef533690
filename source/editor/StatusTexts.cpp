#include "editor/StatusTexts.h"

#include <cmath>

namespace statusText
{
    namespace
    {
        constexpr int bar = 2;                      // the quantize choice that waits for the bar line
        constexpr double pitchOffBelow = 0.005;     // semitones that still read as no pitch change
        constexpr double percentOffBelow = 0.05;

        juce::String pitchIn (double semitones, const char* unit)
        {
            // Written as a negated comparison so that not-a-number also reads "off"; a plain "less
            // than" would let it through.
            if (! (std::abs (semitones) >= pitchOffBelow))
                return "off";

            const auto nearest = std::round (semitones);
            // A value within 0.005 of a whole semitone prints without decimals: 6.998 becomes +7,
            // while 0.5 stays +0.50.
            const auto number = std::abs (semitones - nearest) < pitchOffBelow ? juce::String ((juce::int64) nearest)
                                                                               : juce::String (semitones, 2);
            // Just the plus is added here, as a negative number brings its own minus.
            return (semitones > 0.0 ? "+" : "") + number + unit;
        }

        // Halves go to the even neighbour, as the printed percentages do in the host's own readouts.
        double roundHalfToEven (double v)
        {
            const auto down = std::floor (v);
            const auto fraction = v - down;

            if (fraction > 0.5)
                return down + 1.0;

            if (fraction < 0.5)
                return down;

            // Reached for exact halves: 2.5 stays at 2 because 2 is even, and 3.5 goes up to 4.
            return std::fmod (down, 2.0) == 0.0 ? down : down + 1.0;
        }

        juce::String percentOr (double percent, const char* offText)
        {
            // Negated for the same reason as the pitch test: not-a-number gives the off text, and
            // so do negative values.
            if (! (percent >= percentOffBelow))
                return offText;

            return juce::String ((juce::int64) roundHalfToEven (percent)) + "%";
        }

        juce::String stoppedDetail (const Input& input)
        {
            // Tested before the view, since no press is needed when the standstill ends by itself.
            if (input.restartsByItself)
                return "starts again by itself";

            return input.view == EditorView::gear ? "press STOP again to start"
                                                  : "press the record or the button to start";
        }
    }

    Lines statusLines (const Input& input)
    {
        if (input.reversing)
            return { reverseTitle, "backwards, then straight back on time" };

        switch (input.stopState)
        {
            case StopState::stopped:    return { "Stopped", stoppedDetail (input) };
            case StopState::stopping:   return { "Stopping", "slowing to a standstill" };
            case StopState::spinningUp: return { "Spinning up", "back up to speed" };
            case StopState::waiting:    return { "Waiting", juce::String ("stops on the next ") + (input.quantize == bar ? "bar" : "beat") };
            // Playing leaves the switch for the checks below, so a pattern's title never hides a
            // stop in progress.
            case StopState::playing:    break;
        }

        // Comes before the host check, so a playing pattern is named even while the host stands
        // still.
        if (input.patternNumber >= 1)
            return { "Pattern " + juce::String (input.patternNumber), input.patternSourceName };

        if (! input.hostPlaying)
            return { "Ready", "press play in the DAW" };

        return { "Playing", input.hostTempo > 0.0f ? "at " + tempoText (input.hostTempo) + " BPM" : juce::String() };
    }

    juce::String transportReadout (const Input& input)
    {
        juce::String text;
        const auto position = input.songPosition;

        if (position >= 0.0 && std::isfinite (position))
        {
            // At least one beat per bar keeps the divisions below away from zero, and a bar length
            // that is not finite falls back to 4.
            const auto beatsPerBar = std::isfinite (input.beatsPerBar) ? juce::jmax (1.0, input.beatsPerBar) : 4.0;
            // Bars and beats count from 1: position 5.5 with 4 beats per bar is 1.375 bars in, so
            // bar 2, and 1.5 beats into it, so beat 2.
            const auto barNumber = (juce::int64) std::floor (position / beatsPerBar) + 1;
            const auto beatNumber = (juce::int64) std::floor (std::fmod (position, beatsPerBar)) + 1;
            text = "BAR " + juce::String (barNumber) + "   BEAT " + juce::String (beatNumber);
        }

        if (input.hostTempo > 0.0f && std::isfinite (input.hostTempo))
        {
            // The gap is added just when a bar and beat precede the tempo, so a tempo alone has no
            // leading spaces.
            if (text.isNotEmpty())
                text << "   ";

            text << tempoText (input.hostTempo) << " BPM";
        }

        // Put in front last, once it is known whether other text follows and needs the gap.
        if (! input.hostPlaying)
            text = text.isNotEmpty() ? "DAW STOPPED   " + text : juce::String ("DAW STOPPED");

        return text;
    }

    juce::String tempoText (double bpm)
    {
        // Tests the value before rounding, so 119.98 prints as 120.0 and not as 120.
        const bool whole = bpm == std::floor (bpm);
        return juce::String (bpm, whole ? 0 : 1);
    }

    juce::String shapeReadout (double shape)
    {
        constexpr double evenShape = 0.12;      // "even" within this much of the middle
        // Both comparisons are strict, so a shape of exactly 0.12 either way still reads "even".
        return shape < -evenShape ? "drops early" : (shape > evenShape ? "drops late" : "even");
    }

    juce::String pitchReadout (double semitones)
    {
        return pitchIn (semitones, " st");
    }

    juce::String spokenPitch (double semitones)
    {
        return pitchIn (semitones, " semitones");
    }

    juce::String driveReadout (double percent)   { return percentOr (percent, "off"); }
    juce::String scratchReadout (double percent) { return percentOr (percent, "silent"); }

    juce::String machineSentence (int machine)
    {
        // The order is the machine index, and the upper limit of the clamp below must grow with
        // the list.
        static const char* const sentences[] = {
            "Clean: a stop changes the speed and nothing else.",
            "Vinyl: a stop gets quieter and darker as it slows, like a record under a needle.",
            "Tape: a stop holds its level, softens at the top and wobbles as it runs down."
        };

        return sentences[juce::jlimit (0, 2, machine)];
    }

    AutomationHelp automationHelp (const juce::String& parameterName, bool isStop)
    {
        AutomationHelp help;
        help.header = "Automate " + parameterName + " in FL Studio";
        help.items.add ("1.  Click " + parameterName.toUpperCase() + " once here");
        help.items.add ("2.  In FL's menu: Tools > Last tweaked > Create automation clip");
        help.items.add ({});
        help.items.add ("Or: the arrow at the top left of this window > Browse parameters,");
        help.items.add ("     then right-click \"" + parameterName + "\" > Create automation clip");

        if (isStop)
        {
            // Sets the notes on how the clip acts apart from the two ways of making one.
            help.items.add ({});
            help.items.add ("In the clip: up = stop, down = play. Stay stopped None:");
            help.items.add ("     only going up counts; it starts again by itself.");
            help.items.add ("Until let go: it stays stopped until the clip goes down.");
        }

        return help;
    }
}
