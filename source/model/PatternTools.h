#pragma once

#include "engine/PatternLine.h"

#include <juce_core/juce_core.h>

#include <optional>

/** The Patterns page's line tools, as plain functions of one line: clear, randomise, shift by
    a grid step round the bar, and reverse in time. */
namespace patternTools
{
    /** The snap grid a tool keeps to: columns across the bar, rows up the line's height. */
    struct Grid
    {
        int columns = 16;
        int rows = 64;
    };

    /** The line a cleared slot has: the time line live (no lag), the volume line full. */
    PatternLine cleared (bool volumeLine) noexcept;

    /** A new line from the random source: points on the grid, their times inside the bar and
        rising, with the two ends at 0 and 1. A time line lags by at most half its height and
        starts and ends live, so the bar joins the next one; a volume line moves in quarters. */
    PatternLine randomised (bool volumeLine, const Grid& grid, juce::Random& random);

    /** The line moved by steps grid columns later (negative: earlier), what runs off one end of
        the bar coming back in at the other; nothing when the moved line would have too many
        points. Moving back again gives the line that was there. */
    std::optional<PatternLine> shifted (const PatternLine& line, int steps, const Grid& grid);

    /** The line played backwards across the bar. */
    PatternLine reversed (const PatternLine& line) noexcept;
}
