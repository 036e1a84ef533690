/*
 * Checks a small store of transformed pictures that hands back pixels together with the screen
 * position of their top left corner. A request that differs from a kept one by a whole-pixel move
 * should reuse the pixels and change the position alone. The tests tell reuse from new work by the
 * running count in builds(), and check the pixels against a direct carPixels::transform of the
 * same picture. The last test covers the rounding of angles, which needs no store.
 */
#include "scenes/CarPixels.h"
#include "scenes/KeptSamplings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
    /** A picture with a different colour at every pixel, partly clear, so a wrong sampling shows. */
    juce::Image pattern (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);

        // The casts wrap at 256: x = 29 gives 261, kept as 5, a red that no other column of a
        // 30-pixel-wide picture has. Pixels where x + y divides by 3 get alpha 0.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 9), (juce::uint8) (y * 13), (juce::uint8) (x * y),
                                                      (juce::uint8) ((x + y) % 3 == 0 ? 0 : 255)));

        return image;
    }

    // Turned about the origin, then enlarged, then moved. The offset is a whole number, so the
    // fractions the tests add are the whole fraction: 40 + 5.7 rounds to 46, a move of 6.
    const juce::AffineTransform turned = juce::AffineTransform::rotation (0.05f).scaled (1.7f).translated (40.0f, 30.0f);
    // Reaches far past the picture on every side, so clipping never alters the size or the corner
    // of a sampling.
    const juce::Rectangle<int> wideClip { -1000, -1000, 4000, 4000 };

    void expectSamePixels (const juce::Image& a, const juce::Image& b)
    {
        // A failed ASSERT leaves this helper, not the calling test. Checking the bounds first
        // keeps the loops from reading pixels that b does not have.
        ASSERT_EQ (a.getBounds(), b.getBounds());

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                ASSERT_EQ (a.getPixelAt (x, y).getARGB(), b.getPixelAt (x, y).getARGB()) << x << ", " << y;
    }
}

TEST (KeptSamplings, AMoveByWholePixelsCopiesTheKeptSamplingAndAFractionIsRoundedAway)
{
    const auto image = pattern (30, 20);
    KeptSamplings kept (2, KeptSamplings::Placing::wholePixels);

    const auto first = kept.get (image, 0, turned, wideClip);
    ASSERT_NE (first.pixels, nullptr);
    EXPECT_EQ (kept.builds(), 1);
    // A deep copy, because pixels points at an image the store keeps; without it the later
    // comparisons could set that image against itself.
    const auto firstPixels = first.pixels->createCopy();

    // The sampling is the picture's own, at its whole-pixel place: what the plain sampling makes.
    juce::Image fresh;
    carPixels::fit (fresh, juce::Image::ARGB, first.pixels->getWidth(), first.pixels->getHeight());
    // Pixel (0, 0) of the sampling stands at topLeft on the screen, so the transform is moved back
    // by topLeft to land in fresh.
    carPixels::transform (image, turned.translated ((float) -first.topLeft.x, (float) -first.topLeft.y), fresh);
    expectSamePixels (firstPixels, fresh);

    // Each move starts from turned, not from the move before, and each axis is rounded by itself:
    // (5.7, 1.6) becomes (6, 2).
    const struct { juce::Point<float> by; juce::Point<int> moved; } moves[] = {
        { { 0.0f, 0.0f }, { 0, 0 } },
        { { 3.0f, -2.0f }, { 3, -2 } },
        { { 0.3f, 0.2f }, { 0, 0 } },
        { { 5.7f, 1.6f }, { 6, 2 } },
    };

    for (const auto& m : moves)
    {
        const auto placed = kept.get (image, 0, turned.translated (m.by.x, m.by.y), wideClip);
        const auto where = "moved by " + m.by.toString().toStdString();
        ASSERT_NE (placed.pixels, nullptr) << where;
        EXPECT_EQ (placed.topLeft, first.topLeft + m.moved) << where;
        expectSamePixels (*placed.pixels, firstPixels);
    }

    EXPECT_EQ (kept.builds(), 1) << "only moved, never sampled again";
}

TEST (KeptSamplings, ANewTurnVersionPictureOrClipIsSampledAgainAndTheOldestMakesRoom)
{
    // Equal in content but two separate images, so the step with other shows that a picture is
    // recognised by identity, not by its pixels.
    const auto image = pattern (30, 20), other = pattern (30, 20);
    const auto turnedMore = juce::AffineTransform::rotation (0.06f).scaled (1.7f).translated (40.0f, 30.0f);
    KeptSamplings kept (2, KeptSamplings::Placing::wholePixels);

    // builds is the running total after the step, so the order matters. With two rooms, the new
    // version at step five replaces turned, last used at step three. Step six must therefore
    // sample turned again and replaces version 0 of turnedMore, which leaves version 1 for step
    // seven to find.
    const struct { const juce::Image* image; int version; juce::AffineTransform toScreen; juce::Rectangle<int> clip; int builds; const char* what; }
    steps[] = {
        { &image, 0, turned, wideClip, 1, "the first" },
        { &image, 0, turnedMore, wideClip, 2, "a new turn" },
        { &image, 0, turned, wideClip, 2, "the first turn again is kept" },
        { &image, 0, turnedMore, wideClip, 2, "and the second" },
        { &image, 1, turnedMore, wideClip, 3, "pixels mixed again (a new version) take the least recently used room" },
        { &image, 0, turned, wideClip, 4, "so the first turn is sampled again" },
        { &image, 1, turnedMore, wideClip, 4, "and the new version is still kept" },
        { &other, 0, turned, wideClip, 5, "another picture" },
        { &other, 0, turned, { 50, 40, 10, 10 }, 6, "a clip that cuts it" },
    };

    for (const auto& s : steps)
    {
        EXPECT_NE (kept.get (*s.image, s.version, s.toScreen, s.clip).pixels, nullptr) << s.what;
        EXPECT_EQ (kept.builds(), s.builds) << s.what;
    }

    // The picture covers roughly x 38 to 91 and y 30 to 67 on the screen, so this clip lies inside
    // it and the result is exactly the clip.
    const auto cut = kept.get (other, 0, turned, { 50, 40, 10, 10 });
    EXPECT_EQ (cut.topLeft, juce::Point<int> (50, 40));
    EXPECT_EQ (cut.pixels->getBounds(), juce::Rectangle<int> (10, 10));

    EXPECT_EQ (kept.get (image, 0, turned, { 500, 500, 10, 10 }).pixels, nullptr) << "nothing covered";
    EXPECT_EQ (kept.get (juce::Image(), 0, turned, wideClip).pixels, nullptr);
    EXPECT_EQ (kept.get (image, 0, turned.translated (std::nanf (""), 0.0f), wideClip).pixels, nullptr);
    // Still the total of the last step: the repeated cut was kept, and the three requests without
    // a result sampled nothing.
    EXPECT_EQ (kept.builds(), 6);
}

TEST (KeptSamplings, PlacedExactlyAMoveByWholePixelsIsCopiedAndAFractionSampledAgain)
{
    const auto image = pattern (30, 20);
    KeptSamplings kept (1, KeptSamplings::Placing::exact);
    const auto first = kept.get (image, 0, turned, wideClip);
    const auto firstPixels = first.pixels->createCopy();

    const auto moved = kept.get (image, 0, turned.translated (4.0f, -3.0f), wideClip);
    EXPECT_EQ (kept.builds(), 1);
    EXPECT_EQ (moved.topLeft, first.topLeft + juce::Point<int> (4, -3));
    expectSamePixels (*moved.pixels, firstPixels);

    // With wholePixels 0.4 would round to 0 and reuse the kept pixels; placed exactly, it needs a
    // second build.
    const auto between = turned.translated (0.4f, 0.0f);
    const auto shifted = kept.get (image, 0, between, wideClip);
    EXPECT_EQ (kept.builds(), 2) << "a move by part of a pixel is sampled where it lies";

    juce::Image fresh;
    carPixels::fit (fresh, juce::Image::ARGB, shifted.pixels->getWidth(), shifted.pixels->getHeight());
    // between still carries its 0.4 here, so the reference is sampled at the same part of a pixel.
    carPixels::transform (image, between.translated ((float) -shifted.topLeft.x, (float) -shifted.topLeft.y), fresh);
    expectSamePixels (*shifted.pixels, fresh);
}

TEST (KeptSamplings, AnglesLieOnAGridOfAPixelAtTheReach)
{
    // The step is 1 / reach radians, which moves a point at the reach by one pixel. At 400, 0.0111
    // is 4.44 steps and goes to 4, while 0.0114 is 4.56 and goes to 5.
    const struct { float radians, reach, expected; } cases[] = {
        { 0.0f, 400.0f, 0.0f },
        { 0.0111f, 400.0f, 4.0f / 400.0f },
        { 0.0114f, 400.0f, 5.0f / 400.0f },
        { -0.0111f, 400.0f, -4.0f / 400.0f },
        { 0.0111f, 100.0f, 1.0f / 100.0f },
        { 0.0111f, 0.5f, 0.0111f },           // too close to the pivot to have a grid: as it was
        { 0.0111f, 0.0f, 0.0111f },
        { 0.0111f, std::nanf (""), 0.0111f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (KeptSamplings::quantisedAngle (c.radians, c.reach), c.expected) << c.radians << " at " << c.reach;

    // Off the grid by at most half a step: a point at the reach lands within half a pixel.
    for (auto a = -0.04f; a < 0.04f; a += 0.0007f)
        EXPECT_LE (std::abs (KeptSamplings::quantisedAngle (a, 450.0f) - a) * 450.0f, 0.5f + 1.0e-4f) << a;

    // NaN equals nothing, itself included, so this case cannot stand in the table above.
    EXPECT_TRUE (std::isnan (KeptSamplings::quantisedAngle (std::nanf (""), 400.0f)));
}
