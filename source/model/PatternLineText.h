#pragma once

#include "engine/PatternLine.h"

#include <juce_core/juce_core.h>

#include <optional>

/** What a coordinate reads back as from the saved form: the float nearest the value rounded to
    five decimals. Lines built from such values survive saving exactly. */
float atSavedResolution (double value) noexcept;

/** The saved form of a line: "x,y" per point with five decimals, points joined by ";",
    for example "0.00000,0.00000;1.00000,0.50000". */
juce::String patternLineToText (const PatternLine& line);

/** Reads the saved form strictly: every point must be two finite numbers within 0..1, x never
    going back, at most 64 points and at least one. Anything else gives no line at all, so the
    caller keeps its own default. */
std::optional<PatternLine> patternLineFromText (const juce::String& text);
