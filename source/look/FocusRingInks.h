#pragma once

#include "look/Contrast.h"

/** The two inks of the keyboard's focus ring, drawn side by side so that the ring reads over
    grounds nobody knows ahead (a view turning behind the controls). */
namespace focusRing
{
    struct Inks
    {
        juce::Colour ring, halo;
    };

    /** The ratio the better of the two inks reaches against the worst ground there can be: the
        ground that sits between them, where both read alike, is the square root of their own ratio. */
    double worstOverAnyGround (Inks inks) noexcept;

    /** The preferred ink with a black or white halo, the preferred ink lifted toward the other
        end only as far as the pair needs to reach the ratio against any ground. */
    Inks inksFor (juce::Colour preferred, double needed = contrast::controlEdge) noexcept;

    constexpr int gap = 3;                  // the ring sits this far outside the control
    constexpr float corner = 5.0f;
    constexpr float ringThickness = 2.0f, haloThickness = 1.5f;

    /** How far the ring's paint reaches outside the rectangle it is drawn along. */
    constexpr int reach = (int) (haloThickness + ringThickness) + 1;

    /** The ring along a rectangle, over a halo either side of it. */
    void paint (juce::Graphics& g, juce::Rectangle<float> ring, float cornerSize, Inks inks);
}
