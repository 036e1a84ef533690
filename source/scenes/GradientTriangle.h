#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** A triangle filled with a linear gradient straight onto an RGB picture's rows, as JUCE's
    software renderer fills such a path: the same table of colours, looked up at the same place
    for each pixel and blended with the same arithmetic. Its edges cover each pixel by the share
    found on sixteen rows within it (JUCE steps down an edge a little differently, so an edge
    pixel may differ by a step or two). Without the path's edge table and clip region, a large
    faint triangle, as a headlight's beam is, costs a fraction of JUCE's fill.
*/
namespace gradientTriangle
{
    /** Fills the corners (in the gradient's units) taken through a transform to the target's
        pixels, with a linear gradient; only the target's pixels inside the clip are touched.
        Anything but an RGB target or a linear gradient is left alone.
    */
    void fill (juce::Image& target, juce::Rectangle<int> clip, const std::array<juce::Point<float>, 3>& corners,
               const juce::ColourGradient& gradient, const juce::AffineTransform& toTarget);
}
