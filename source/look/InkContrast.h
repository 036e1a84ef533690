#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

/** How well one ink reads against another: the ratio of their relative luminances,
    (L1 + 0.05) / (L2 + 0.05) in sRGB, 1 to 21, and the choice of an ink that reads everywhere
    it is drawn. */
namespace inkContrast
{
    /** Text needs this much against what lies behind it; a control's edge or a focus ring less. */
    inline constexpr double text = 4.5;
    inline constexpr double edge = 3.0;

    /** The relative luminance of a colour's opaque part, 0 (black) to 1 (white). */
    double luminance (juce::Colour colour) noexcept;

    /** The contrast ratio of two colours, 1 to 21; alpha is ignored. */
    double ratio (juce::Colour a, juce::Colour b) noexcept;

    /** The lowest ratio of an ink against any of the grounds (21 with no grounds). */
    double worstRatio (juce::Colour ink, std::initializer_list<juce::Colour> grounds) noexcept;
    double worstRatio (juce::Colour ink, const juce::Array<juce::Colour>& grounds) noexcept;

    /** The preferred ink when it reaches the ratio against every ground; otherwise black or
        white, whichever reads better against the worst of them. */
    juce::Colour readableInk (juce::Colour preferred, const juce::Array<juce::Colour>& grounds, double needed) noexcept;

    /** A ring drawn in two inks side by side, for a focus ring over grounds nobody knows ahead
        (a view turning behind the controls). */
    struct RingInks
    {
        juce::Colour ring, halo;
    };

    /** The ratio the better of the two inks reaches against the worst ground there can be: the
        ground that sits between them, where both read alike, is the square root of their own ratio. */
    double worstOverAnyGround (RingInks inks) noexcept;

    /** The preferred ink with a black or white halo, the preferred ink lifted toward the other
        end only as far as the pair needs to reach the ratio against any ground. */
    RingInks ringInks (juce::Colour preferred, double needed = edge) noexcept;
}
