#pragma once

#include <juce_core/juce_core.h>

/** The options of the host the tools simulate, with one set of limits. */
namespace hostOptions
{
    inline constexpr double slowestTempo = 20.0;
    inline constexpr double fastestTempo = 999.0;
    inline constexpr double furthestBeat = 1.0e6;     // song positions, either way
    inline constexpr int largestSignaturePart = 64;

    /** --tempo BPM. */
    juce::String readTempo (const juce::String& text, double& tempo);

    /** A song position in beats, from -furthestBeat (or from 0 when lowestIsZero) to furthestBeat. */
    juce::String readSongPosition (const juce::String& text, bool lowestIsZero, double& beat);

    /** N/D, each 1..64, for example 6/8. */
    juce::String readTimeSignature (const juce::String& text, int& numerator, int& denominator);
}
