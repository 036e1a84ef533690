#pragma once

#include "engine/PatternLine.h"

#include <juce_core/juce_core.h>

#include <cmath>

/** The few numbers and small rules the timeline's parts share: its cue edits, its gestures,
    its texts and its painting. */
namespace timelineMeasures
{
    constexpr double wholeTolerance = 1e-6;     // how near a whole number counts as whole

    // Bar and beat numbers are whole numbers when drawn and written; a song position past this
    // (some 16 years at 120 bpm) is shown as if it were here, so the numbers stay in range.
    constexpr double farthestBeat = 1.0e9;

    constexpr double floorNudge = 1e-9;         // keeps a position just short of a line on it
    constexpr float selectionMargin = 3.0f;
    constexpr float markerDiameter = 10.0f;
    constexpr float ringStroke = 1.4f;
    constexpr float ringClearance = 2.0f;       // between the playhead's ring and a bar number moved past it
    constexpr float numberBoxWidth = 40.0f;     // a bar number's box on the ruler

    /** The playhead's ring and its reach from its centre, stroke included, at a text scale:
        it grows with the bar numbers beside it. */
    inline float ringDiameterAt (float textScale) noexcept { return markerDiameter * textScale; }
    inline float ringReachAt (float textScale) noexcept { return ringDiameterAt (textScale) / 2.0f + ringStroke / 2.0f; }

    inline double viewStartWithin (double start)
    {
        return std::isfinite (start) ? juce::jlimit (0.0, farthestBeat, start) : 0.0;
    }

    inline int clampedPattern (int pattern) noexcept
    {
        return juce::jlimit (1, PatternSnapshot::numSlots, pattern);
    }
}
