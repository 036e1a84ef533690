#pragma once

#include "engine/PatternLine.h"

#include <juce_graphics/juce_graphics.h>

/** The timeline's geometry for one size and view: the bar ruler, the lane, and the mapping
    between song beats and pixels. Pure arithmetic. */
struct TimelineGeometry
{
    static constexpr float rulerHeight = 20.0f;
    static constexpr float blockInset = 14.0f;      // lane space above and below the blocks
    static constexpr float minimumBlockWidth = 5.0f;
    static constexpr double farOutside = 4096.0;    // pixels: beats further out are drawn here

    /** textScale grows the ruler and its lettering, as the window's frame grows. */
    static TimelineGeometry compute (float width, float height, double viewStart, double viewLength, float textScale = 1.0f) noexcept;

    float beatToX (double beat) const noexcept;
    double xToBeat (float x) const noexcept;
    double pixelsPerBeat() const noexcept;

    /** Where a mark as wide as halfWidth either side centres for a song beat: at the beat, but
        held inside the lane, so a mark at the lane's ends (the playhead's ring at position 0)
        stays whole. */
    float markCentreX (double beat, float halfWidth) const noexcept;

    /** A cue's block: at least minimumBlockWidth wide, inset from the lane's top and bottom. */
    juce::Rectangle<float> blockOf (const Cue& cue) const noexcept;

    juce::Rectangle<float> ruler, lane;
    double viewStart = 0.0, viewLength = 64.0;
    float textScale = 1.0f;
};

/** A hit on a cue's block; index -1 is empty space. */
struct TimelineHit
{
    int index = -1;
    bool resizeEnd = false;     // the block's right end, where a drag changes the length
};
