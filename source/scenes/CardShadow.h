#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** JUCE's drop shadow of a rounded box, to its pixels, at the cost of a small one.

    JUCE blurs the whole box's mask (a three-tap mean repeated twice the radius times along every
    row and column), so a view-sized card costs a blur of a view-sized picture. The blur reaches
    only twice the radius, and along a straight side every row (or column) of the mask is the
    same, so the shadow of a large box is that of a small one with the same corners and the same
    fractions of a pixel at its sides, its middle row and column repeated.
*/
class CardShadow
{
public:
    /** Draws what shadow.drawForPath draws for a rounded rectangle of the box and corner. */
    void draw (juce::Graphics& g, const juce::DropShadow& shadow, juce::Rectangle<float> box, float corner);

    /** JUCE's blur of a single-channel picture, as DropShadow applies it (radius as DropShadow's). */
    void blur (juce::Image& mask, int radius);

private:
    juce::Path outline;
    juce::Image small, whole;
    std::vector<juce::uint8> line, before, blurred;     // one line of the blur, kept between lines
};
