/*
 * Turns the text of the simulated host's options into numbers within shared limits, handing back a
 * text that says what is wrong.
 */
#include "HostOptions.h"

#include "StrictNumbers.h"

namespace hostOptions
{
    juce::String readTempo (const juce::String& text, double& tempo)
    {
        return strictNumbers::readRanged (text, slowestTempo, fastestTempo, tempo);
    }

    juce::String readSongPosition (const juce::String& text, bool lowestIsZero, double& beat)
    {
        return strictNumbers::readRanged (text, lowestIsZero ? 0.0 : -furthestBeat, furthestBeat, beat);
    }

    juce::String readTimeSignature (const juce::String& text, int& numerator, int& denominator)
    {
        juce::StringArray parts;
        parts.addTokens (text, "/", "");
        const auto n = parts.size() == 2 ? strictNumbers::readWholeNumber (parts[0]) : std::nullopt;
        const auto d = parts.size() == 2 ? strictNumbers::readWholeNumber (parts[1]) : std::nullopt;

        // Checking has_value first keeps an absent number from being read. The denominator need
        // not be a power of two: 4/3 passes, 4/65 does not.
        if (! n.has_value() || ! d.has_value()
            || *n < 1 || *n > largestSignaturePart || *d < 1 || *d > largestSignaturePart)
            return "expected N/D, for example 4/4 or 6/8";

        // Written only once both parts pass, so a refused text leaves the caller's values alone.
        numerator = *n;
        denominator = *d;
        return {};
    }
}
