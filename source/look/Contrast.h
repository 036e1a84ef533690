#pragma once

#include <juce_graphics/juce_graphics.h>

/** How well one ink reads against another, as the ratio of their relative luminances
    ((L1 + 0.05) / (L2 + 0.05), sRGB), and the choices of ink that keep text readable on a fill.
*/
namespace contrast
{
    /** Body text needs this much against what lies behind it; large text and a control's edge less. */
    inline constexpr double bodyText = 4.5;
    inline constexpr double largeText = 3.0;
    inline constexpr double controlEdge = 3.0;

    /** Text this tall or taller counts as large. */
    inline constexpr float largeTextHeight = 18.0f;

    /** The relative luminance of an opaque colour, 0 (black) to 1 (white). */
    double luminance (juce::Colour colour) noexcept;

    /** The colour laid over an opaque ground at its own alpha, as painting it there shows it. */
    juce::Colour over (juce::Colour colour, juce::Colour ground) noexcept;

    /** The contrast ratio of two colours, 1 to 21; a translucent ink is first laid over the ground. */
    double ratio (juce::Colour ink, juce::Colour ground) noexcept;

    /** Of the two inks, the one that reads better against the worse of the two grounds (the ends
        of a gradient fill).
    */
    juce::Colour betterInk (juce::Colour first, juce::Colour second, juce::Colour groundA, juce::Colour groundB) noexcept;

    /** The ink for text and glyphs on an accent fill running from accent to accent2: the dark ink
        on a bright accent, the pale one on a deep accent.
    */
    juce::Colour inkOnAccent (juce::Colour accent, juce::Colour accent2) noexcept;

    /** The colour moved towards black (against a paler other) or white (against a darker one)
        just far enough to reach the ratio with the other; a colour that already does is kept.
        It deepens a fill under text, or lifts an ink off its ground.
    */
    juce::Colour awayFrom (juce::Colour colour, juce::Colour other, double needed = bodyText) noexcept;

    /** A lit control's accent fill and the ink of its text: the accents themselves wherever the
        ink reads on them, deepened only as far as the text needs.
    */
    struct LitFill
    {
        juce::Colour from, to, ink;
    };

    LitFill litFill (juce::Colour accent, juce::Colour accent2) noexcept;
}
