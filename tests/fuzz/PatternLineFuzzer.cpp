// Feeds arbitrary text to the pattern-line reader. A line it accepts must be valid, must write
// back to a text that reads back to itself within the saved resolution, and must play without
// leaving 0..1, read on from a cursor exactly as read from its first point.
#include "FuzzChecks.h"
#include "model/PatternLineText.h"

#include <bit>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    constexpr size_t longestText = 1 << 16;
    constexpr float savedResolution = 0.5e-5f + 1.0e-7f;

    if (size > longestText)
        return 0;

    const auto line = patternLineFromText (juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size));

    if (! line.has_value())
        return 0;

    requireValidLine (*line, 1);

    const auto text = patternLineToText (*line);
    const auto again = patternLineFromText (text);

    if (! again.has_value() || again->count != line->count || patternLineToText (*again) != text)
        std::abort();

    PatternLineCursor cursor;

    for (int i = 0; i < line->count; ++i)
    {
        const auto& a = line->points[(size_t) i];
        const auto& b = again->points[(size_t) i];

        if (std::abs (a.x - b.x) > savedResolution || std::abs (a.y - b.y) > savedResolution)
            std::abort();

        const auto x = a.x + (float) (i % 3) * 0.001f;
        const auto value = line->valueAt (x);

        if (! (value >= 0.0f && value <= 1.0f))
            std::abort();

        if (std::bit_cast<uint32_t> (line->valueAt (x, cursor)) != std::bit_cast<uint32_t> (value))
            std::abort();
    }

    return 0;
}
