/*
 * Draws the same drop shadow behind a rounded box twice, through JUCE's drawForPath and through
 * CardShadow::draw, on images of equal size and ground, and compares them pixel by pixel. One
 * CardShadow serves all the cases in turn, so nothing it keeps from one box may show in the next.
 */
#include "scenes/CardShadow.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The card's shadow blurred small against JUCE's drop shadow blurred whole.

TEST (CardShadow, GivesJucesDropShadowOfARoundedBoxToTheStep)
{
    struct Case
    {
        juce::Rectangle<float> box;
        float corner, scale;
    };

    // Large and small boxes (a small one is blurred whole), sides at fractions of a pixel,
    // the corners at and under their limit, at whole and fractional display scales.
    const Case cases[] = {
        { { 40.0f, 30.0f, 700.0f, 380.0f }, 14.0f, 1.0f },
        { { 40.37f, 30.81f, 655.29f, 412.6f }, 14.0f, 1.0f },
        { { 23.5f, 41.25f, 811.13f, 333.7f }, 9.3f, 2.0f },
        { { 61.9f, 28.02f, 508.44f, 190.5f }, 11.43f, 1.5f },
        { { 50.0f, 50.0f, 100.0f, 90.0f }, 5.4f, 1.0f },
    };

    const juce::DropShadow shadow (juce::Colours::black.withAlpha ((juce::uint8) 76), 22, { 0, 8 });
    CardShadow small;

    for (const auto& c : cases)
    {
        // The boxes stay in unscaled units and only the image grows: at scale 1.5 it is 1350 by
        // 780, and the transform below brings the box up to match.
        const auto w = juce::roundToInt (900.0f * c.scale), h = juce::roundToInt (520.0f * c.scale);
        const auto paint = [&] (auto&& drawShadow)
        {
            // The image starts uncleared, so the opaque fill must come before the shadow, or the
            // two images could differ by leftover memory.
            juce::Image image (juce::Image::RGB, w, h, false);
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (c.scale));
            g.fillAll (juce::Colour (0xffeeeae4));
            drawShadow (g);
            return image;
        };

        const auto expected = paint ([&] (juce::Graphics& g)
        {
            juce::Path outline;
            outline.addRoundedRectangle (c.box, c.corner);
            shadow.drawForPath (g, outline);
        });
        const auto drawn = paint ([&] (juce::Graphics& g) { small.draw (g, shadow, c.box, c.corner); });

        int differing = 0, largest = 0;

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto a = expected.getPixelAt (x, y), b = drawn.getPixelAt (x, y);
                const auto step = std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                              std::abs (a.getBlue() - b.getBlue()) });
                differing += step > 0 ? 1 : 0;
                largest = std::max (largest, step);
            }

        EXPECT_LE (largest, 1) << c.box.toString();
        // At scale 1 there are 468000 pixels, so fewer than 468 may differ, each by one step at
        // most.
        EXPECT_LT ((double) differing / (w * h), 0.001) << c.box.toString();
    }
}
