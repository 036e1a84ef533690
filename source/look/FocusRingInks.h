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
}
