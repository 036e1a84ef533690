/*
 * Gives one set of drawing calls two kinds of result: shaded colours for a body picture, or white
 * paint under black parts for a mask. Callers can make the same calls in the same order for
 * either, as each method picks its ink by isMask(). After a mask drawing, `finish` turns
 * brightness into opacity; a body drawing passes through it unchanged.
 */
#include "CoupeInk.h"

namespace art
{
CoupeInk::CoupeInk (Skin s, Layer l) : skin (s), layer (l) {}

juce::Colour CoupeInk::paint()
{
    return juce::Colour (0xffd01c24);
}

void CoupeInk::paintPanel (juce::Graphics& g, const juce::Path& panel, juce::Point<float> litPoint, float litBrightness,
                           juce::Point<float> shadePoint, float shadeBrightness) const
{
    if (isMask())
    {
        g.setColour (juce::Colours::white);
        g.fillPath (panel);
        return;
    }

    g.setGradientFill (juce::ColourGradient (paint().withMultipliedBrightness (litBrightness), litPoint,
                                             paint().withMultipliedBrightness (shadeBrightness), shadePoint, false));
    g.fillPath (panel);
}

void CoupeInk::paintHighlight (juce::Graphics& g, const juce::Path& shape, float alpha) const
{
    if (isMask())
        return;

    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.fillPath (shape);
}

void CoupeInk::paintShade (juce::Graphics& g, const juce::Path& path, float thickness, float alpha) const
{
    if (isMask())
        return;

    g.setColour (juce::Colours::black.withAlpha (alpha));
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void CoupeInk::part (juce::Graphics& g, const juce::Path& shape, const juce::ColourGradient& fill) const
{
    // In the mask a gradient part is solid black, even where its colours are see-through in the
    // body picture.
    if (isMask())
        g.setColour (juce::Colours::black);
    else
        g.setGradientFill (fill);

    g.fillPath (shape);
}

void CoupeInk::part (juce::Graphics& g, const juce::Path& shape, juce::Colour fill) const
{
    // The alpha is kept, so a half transparent part over paint takes away about half of the mask's
    // cover there, not all of it.
    g.setColour (isMask() ? juce::Colours::black.withAlpha (fill.getFloatAlpha()) : fill);
    g.fillPath (shape);
}

void CoupeInk::line (juce::Graphics& g, const juce::Path& path, float thickness, juce::Colour colour) const
{
    // Lines count half as much again in the mask: alpha 0.5 becomes 0.75, and from about 0.67
    // upward the cap makes them solid.
    g.setColour (isMask() ? juce::Colours::black.withAlpha (juce::jmin (1.0f, colour.getFloatAlpha() * 1.5f)) : colour);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Image CoupeInk::finish (const juce::Image& drawing, bool asMask)
{
    if (! asMask)
        return drawing;

    // White where the paint was drawn; its brightness becomes the mask's cover.
    juce::Image mask (juce::Image::ARGB, drawing.getWidth(), drawing.getHeight(), true);
    const juce::Image::BitmapData source (drawing, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (mask, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < drawing.getHeight(); ++y)
        for (int x = 0; x < drawing.getWidth(); ++x)
        {
            const auto c = source.getPixelColour (x, y);
            // Opaque white gives 255 and opaque black 0; an untouched, transparent pixel also
            // gives 0 through its alpha.
            const auto cover = (juce::uint8) juce::roundToInt (c.getFloatAlpha() * c.getBrightness() * 255.0f);
            target.setPixelColour (x, y, juce::Colours::white.withAlpha (cover));
        }

    return mask;
}
}
