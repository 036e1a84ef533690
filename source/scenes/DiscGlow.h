#pragma once

#include "scenes/CarPixels.h"

#include <juce_graphics/juce_graphics.h>

/** One pad's halo as a kept picture at full strength, laid over the screen at whole device
    pixels at the glow's opacity: JUCE's radial gradient costs several times as much per pixel
    as laying a picture, and the halo's shape changes only with the view's scale.

    Settled, the picture is drawn by JUCE exactly where the halo falls and kept until the
    transform or the colour changes. While the view zooms the scale changes on every frame, so
    the picture is stretched on its rows from one drawn at the largest scale the zoom reaches.
*/
class DiscGlow
{
public:
    /** The halo in picture units: a radial gradient from the colour at its centre to clear at
        its radius, filling an ellipse.
    */
    struct Halo
    {
        juce::Rectangle<float> box;
        juce::Point<float> centre;
        float radius = 0.0f;
        juce::Colour colour;

        bool operator== (const Halo&) const = default;
    };

    /** Makes the picture for picture units to device pixels (a scale and a move, no turn),
        drawn exactly or stretched from the largest scale; returns where its top left lies.
    */
    juce::Point<int> prepare (const Halo& halo, const juce::AffineTransform& unitsToDevice, float largestScale, bool exact);

    /** The picture prepare made; clear around the halo. */
    const juce::Image& picture() const noexcept { return shown; }

    /** How often the exact picture and the largest one were drawn by JUCE. */
    int exactDrawings() const noexcept { return exactCount; }
    int largestDrawings() const noexcept { return largestCount; }

    /** The device pixels the halo touches under a transform. */
    static juce::Rectangle<int> covered (const Halo& halo, const juce::AffineTransform& unitsToDevice) noexcept;

    /** Draws the halo with JUCE into a clear picture, through picture units to its pixels. */
    static void draw (juce::Image& image, const Halo& halo, const juce::AffineTransform& unitsToImage);

private:
    void fitShown (juce::Rectangle<int> size);

    juce::Image canvas, shown;          // shown is the part of the canvas the halo takes
    Halo exactHalo, largestHalo;
    juce::AffineTransform exactTransform;
    float largest = 0.0f;
    juce::Image largestPicture;
    carPixels::Scratch scratch;
    int exactCount = 0, largestCount = 0;
    bool shownIsExact = false;
};
