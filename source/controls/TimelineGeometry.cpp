#include "controls/TimelineGeometry.h"

TimelineGeometry TimelineGeometry::compute (float width, float height, double start, double length, float textScale) noexcept
{
    TimelineGeometry geo;
    geo.textScale = juce::jmax (1.0f, textScale);
    const auto r = juce::jmin (height, rulerHeight * geo.textScale);
    geo.ruler = { 0.0f, 0.0f, width, r };
    geo.lane = { 1.0f, r + 1.0f, juce::jmax (0.0f, width - 2.0f), juce::jmax (0.0f, height - r - 2.0f) };
    geo.viewStart = start;
    geo.viewLength = length;
    return geo;
}

float TimelineGeometry::beatToX (double beat) const noexcept
{
    // Held a little way outside the lane, so that a cue far out of view (or a saved one at an
    // absurd position) still makes a rectangle that converts to pixels and draws nothing.
    const auto x = (double) lane.getX() + (beat - viewStart) / viewLength * (double) lane.getWidth();
    return (float) juce::jlimit ((double) lane.getX() - farOutside, (double) lane.getRight() + farOutside, x);
}

double TimelineGeometry::xToBeat (float x) const noexcept
{
    return (double) (x - lane.getX()) / juce::jmax ((double) lane.getWidth(), 1.0) * viewLength + viewStart;
}

double TimelineGeometry::pixelsPerBeat() const noexcept
{
    return (double) lane.getWidth() / viewLength;
}

float TimelineGeometry::markCentreX (double beat, float halfWidth) const noexcept
{
    const auto x = beatToX (beat);
    const auto lowest = lane.getX() + halfWidth;
    const auto highest = lane.getRight() - halfWidth;
    return lowest <= highest ? juce::jlimit (lowest, highest, x) : lane.getCentreX();
}

juce::Rectangle<float> TimelineGeometry::blockOf (const Cue& cue) const noexcept
{
    const auto x0 = beatToX (cue.start);
    const auto w = juce::jmax (minimumBlockWidth, beatToX (cue.start + cue.length) - x0);
    // The height may come out negative in a very low lane; the hit test treats it as empty.
    return { x0, lane.getY() + blockInset, w, lane.getHeight() - 2.0f * blockInset };
}
