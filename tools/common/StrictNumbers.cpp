/*
 * Turns command-line text into numbers with no partial reads: readNumber does the parsing, and the
 * other readers narrow its result to whole numbers or to a range.
 */
#include "StrictNumbers.h"

#include <cmath>
#include <cstdlib>

namespace strictNumbers
{
    std::optional<double> readNumber (const juce::String& text)
    {
        const auto utf8 = text.trim().toStdString();

        // Without this, strtod would consume nothing, end would equal the expected position, and
        // blank text would read as 0.
        if (utf8.empty())
            return {};

        char* end = nullptr;
        const auto value = std::strtod (utf8.c_str(), &end);

        // For "4x" end stops at the x; "1e999" overflows to infinity and is refused too.
        if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
            return {};

        return value;
    }

    std::optional<int> readWholeNumber (const juce::String& text)
    {
        const auto value = readNumber (text);

        // The limit is checked before the cast, so the value fits an int.
        if (! value.has_value() || *value != std::floor (*value) || std::abs (*value) > largestWhole)
            return {};

        return (int) *value;
    }

    juce::String readRanged (const juce::String& text, double lowest, double highest, double& target)
    {
        const auto value = readNumber (text);

        if (! value.has_value() || *value < lowest || *value > highest)
            return "expected a number from " + juce::String (lowest) + " to " + juce::String (highest);

        // Written only on success; a failed read leaves target untouched.
        target = *value;
        return {};
    }

    juce::String readRangedWhole (const juce::String& text, int lowest, int highest, int& target)
    {
        const auto value = readWholeNumber (text);

        if (! value.has_value() || *value < lowest || *value > highest)
            return "expected a whole number from " + juce::String (lowest) + " to " + juce::String (highest);

        target = *value;
        return {};
    }
}
