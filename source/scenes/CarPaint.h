#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The ten paints of the Car view and how a picture delivered in red is painted over.

    Paint 0 is the red the pictures come in; paints 1 to 7 turn the hue, 8 paints it black and
    9 white, each keeping the shading of the body.
*/
namespace carPaint
{
    constexpr int count = 10;
    constexpr int delivered = 0, black = 8, white = 9;

    /** The swatch colours of the picker, in paint order. */
    constexpr std::array<juce::uint32, count> swatches {
        0xffd01c24, 0xffef6a12, 0xfff2c414, 0xff7cc62a, 0xff13b8b0,
        0xff2366e0, 0xff7a3fd0, 0xffe0408e, 0xff141418, 0xfff0f0ee
    };

    /** The colour a pixel of the delivered red turns into in the paint (0..9, clamped). */
    juce::Colour paintedColour (juce::Colour pixel, int paint);

    /** A painted copy of a top-view car: only clearly saturated pixels near pure red change.
        Paint 0 or a null picture gives the picture itself.
    */
    juce::Image paintTopView (const juce::Image& car, int paint);

    /** A painted copy of a body through its mask: each pixel moves toward the paint by the mask's
        alpha. Paint 0, a null body or a null mask gives the body itself.
    */
    juce::Image paintMasked (const juce::Image& body, const juce::Image& mask, int paint);
}
