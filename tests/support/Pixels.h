#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

/** How many pixels of a region of a picture pass a test. */
template <typename PixelTest>
int countPixels (const juce::Image& image, juce::Rectangle<int> region, PixelTest passes)
{
    int count = 0;

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (passes (image.getPixelAt (x, y), x, y))
                ++count;

    return count;
}

/** The pixels whose red, green and blue each lie within a tolerance of a colour's. */
inline int pixelsNear (const juce::Image& image, juce::Rectangle<int> region, juce::Colour target, int tolerance)
{
    return countPixels (image, region, [&] (juce::Colour c, int, int)
    {
        return std::abs (c.getRed() - target.getRed()) <= tolerance && std::abs (c.getGreen() - target.getGreen()) <= tolerance
            && std::abs (c.getBlue() - target.getBlue()) <= tolerance;
    });
}

inline int pixelsOtherThan (const juce::Image& image, juce::Rectangle<int> region, juce::Colour background)
{
    return countPixels (image, region, [&] (juce::Colour c, int, int) { return c != background; });
}

/** The pixels of a region in which two pictures differ. */
inline int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> region)
{
    return countPixels (a, region, [&] (juce::Colour c, int x, int y) { return c != b.getPixelAt (x, y); });
}

inline bool sameRegion (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> region)
{
    return differingPixels (a, b, region) == 0;
}
