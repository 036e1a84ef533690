#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Numbers as the tools read them from the command line: the whole text or nothing. */
namespace strictNumbers
{
    /** The largest whole number a tool accepts anywhere, well inside an int. */
    inline constexpr double largestWhole = 1.0e9;

    /** The whole text as a finite number, or nothing: "4", "-0.5", "1e2" read, "4x" and "" do not. */
    std::optional<double> readNumber (const juce::String& text);

    /** The whole text as a whole number of at most largestWhole either way, or nothing. */
    std::optional<int> readWholeNumber (const juce::String& text);

    /** Reads a number from lowest to highest into target; the reason it failed, empty when it
        did not. */
    juce::String readRanged (const juce::String& text, double lowest, double highest, double& target);

    /** Reads a whole number from lowest to highest into target, as readRanged. */
    juce::String readRangedWhole (const juce::String& text, int lowest, int highest, int& target);
}
