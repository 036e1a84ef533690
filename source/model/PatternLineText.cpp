#include "model/PatternLineText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace
{
    constexpr int savedDecimals = 5;
    constexpr double savedStepsPerUnit = 100000.0;   // 10 to the power of savedDecimals
    constexpr char pointSeparator = ';';
    constexpr char coordinateSeparator = ',';

    // Locale-free conversions: a host that sets a comma as its decimal mark must not change
    // what a saved line looks like.
    // A line filled in by hand may hold anything; the saved form holds 0..1, so a value
    // outside is written at the nearest end rather than making the whole line unreadable.
    void appendNumber (std::string& text, float value)
    {
        const auto unit = value > 0.0f ? std::min (value, 1.0f) : 0.0f;
        char buffer[16];
        const auto result = std::to_chars (std::begin (buffer), std::end (buffer), (double) unit,
                                           std::chars_format::fixed, savedDecimals);
        text.append (buffer, result.ptr);
    }

    std::string_view trimmed (std::string_view text) noexcept
    {
        constexpr std::string_view whitespace = " \t\n\r\f\v";
        const auto first = text.find_first_not_of (whitespace);

        if (first == std::string_view::npos)
            return {};

        return text.substr (first, text.find_last_not_of (whitespace) - first + 1);
    }

    /** A whole piece of text that is one number within 0..1, or nothing. */
    std::optional<float> readUnitNumber (std::string_view text) noexcept
    {
        text = trimmed (text);
        double value = 0.0;
        const auto* end = text.data() + text.size();
        const auto result = std::from_chars (text.data(), end, value);

        if (result.ec != std::errc() || result.ptr != end || ! (value >= 0.0 && value <= 1.0))
            return std::nullopt;

        return (float) value;
    }
}

float atSavedResolution (double value) noexcept
{
    return (float) (std::round (value * savedStepsPerUnit) / savedStepsPerUnit);
}

juce::String patternLineToText (const PatternLine& line)
{
    std::string text;
    const auto used = std::clamp (line.count, 0, PatternLine::maxPoints);

    for (int i = 0; i < used; ++i)
    {
        if (i > 0)
            text += pointSeparator;

        appendNumber (text, line.points[(size_t) i].x);
        text += coordinateSeparator;
        appendNumber (text, line.points[(size_t) i].y);
    }

    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

std::optional<PatternLine> patternLineFromText (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    std::string_view rest (utf8);
    PatternLine line;

    while (! rest.empty())
    {
        const auto end = std::min (rest.find (pointSeparator), rest.size());
        const auto piece = trimmed (rest.substr (0, end));
        rest.remove_prefix (std::min (end + 1, rest.size()));

        if (piece.empty())
            continue;

        const auto comma = piece.find (coordinateSeparator);

        if (comma == std::string_view::npos)
            return std::nullopt;

        const auto x = readUnitNumber (piece.substr (0, comma));
        const auto y = readUnitNumber (piece.substr (comma + 1));

        // Compared as stored: two equal x values written from one float read back equal, even
        // where the float lies just above the decimal text.
        const auto goesBack = x.has_value() && line.count > 0 && *x < line.points[(size_t) line.count - 1].x;

        if (! x.has_value() || ! y.has_value() || goesBack || line.addPoint (*x, *y) < 0)
            return std::nullopt;
    }

    if (line.count == 0)
        return std::nullopt;

    return line;
}
