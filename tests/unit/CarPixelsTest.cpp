#include "scenes/CarPixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    juce::Image filled (juce::Image::PixelFormat format, int width, int height, juce::Colour colour)
    {
        juce::Image image (format, width, height, false);
        image.clear (image.getBounds(), colour);
        return image;
    }

    /** A left-to-right ramp of red, 0 at the left pixel and 250 at the right one. */
    juce::Image ramp (juce::Image::PixelFormat format, int width)
    {
        juce::Image image (format, width, 2, false);

        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (250 * x / (width - 1)), 40, 200));

        return image;
    }

    void expectNear (juce::Colour actual, juce::Colour expected, int tolerance, const std::string& where)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << where;
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << where;
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << where;
        EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << where;
    }
}

TEST (CarPixels, StretchCopiesAtOneToOneAndInterpolatesBetweenPixelsWithTheEdgesHeld)
{
    for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
    {
        const auto source = ramp (format, 6);
        carPixels::Scratch scratch;

        juce::Image same (format, 6, 2, false);
        carPixels::stretch (source, carPixels::Sampling::stretching (source.getBounds(), same.getBounds()), same, scratch);

        for (int x = 0; x < 6; ++x)
            expectNear (same.getPixelAt (x, 1), source.getPixelAt (x, 1), 0, "copy x " + std::to_string (x));

        // Twice as wide: every target pixel lies between its two nearest sources, in order.
        juce::Image wide (format, 12, 4, false);
        carPixels::stretch (source, carPixels::Sampling::stretching (source.getBounds(), wide.getBounds()), wide, scratch);

        EXPECT_EQ (wide.getPixelAt (0, 0).getRed(), 0);
        EXPECT_EQ (wide.getPixelAt (11, 3).getRed(), 250);

        for (int x = 1; x < 12; ++x)
            EXPECT_GE (wide.getPixelAt (x, 2).getRed(), wide.getPixelAt (x - 1, 2).getRed()) << x;

        // Pixel 3 of the target samples a quarter of the way from source pixel 1 to 2.
        EXPECT_NEAR (wide.getPixelAt (3, 1).getRed(), 50 + (100 - 50) / 4, 1);
        EXPECT_EQ (wide.getPixelAt (5, 1).getGreen(), 40);
    }
}

TEST (CarPixels, CoveringSamplesTheSourceWhereItLiesOnScreen)
{
    // A source of 4 pixels laid over screen pixels 10..18: screen pixel 12 shows source pixel 1.
    const auto source = ramp (juce::Image::RGB, 4);
    juce::Image target (juce::Image::RGB, 4, 2, false);
    carPixels::Scratch scratch;
    carPixels::stretch (source, carPixels::Sampling::covering ({ 10.0f, 0.0f, 8.0f, 4.0f }, { 4, 2 }, { 12, 0 }), target, scratch);

    // Screen pixel 12's centre (12.5) falls at source 0.75: between pixels 0 and 1.
    EXPECT_NEAR (target.getPixelAt (0, 0).getRed(), (int) (0.75f * 83.0f), 2);
    EXPECT_NEAR (target.getPixelAt (2, 0).getRed(), (int) (1.75f * 83.0f), 2);
}

TEST (CarPixels, LayOverMixesOpaquePicturesAndLaysPremultipliedOnesOver)
{
    const struct
    {
        juce::Image::PixelFormat format;
        juce::Colour bottom, top;
        float opacity;
        juce::Colour expected;
    } cases[] = {
        { juce::Image::RGB, juce::Colour (200, 0, 100), juce::Colour (0, 200, 100), 0.0f, juce::Colour (200, 0, 100) },
        { juce::Image::RGB, juce::Colour (200, 0, 100), juce::Colour (0, 200, 100), 0.45f, juce::Colour (110, 90, 100) },
        { juce::Image::ARGB, juce::Colour (200, 0, 100), juce::Colour (0, 200, 100), 1.0f, juce::Colour (0, 200, 100) },
        { juce::Image::ARGB, juce::Colour (200, 0, 100), juce::Colour (0, 200, 100).withAlpha ((juce::uint8) 0), 1.0f, juce::Colour (200, 0, 100) },
        { juce::Image::ARGB, juce::Colour (200, 0, 100), juce::Colour (0, 200, 100), 0.5f, juce::Colour (100, 100, 100) },
        { juce::Image::ARGB, juce::Colour (0, 0, 0).withAlpha ((juce::uint8) 0), juce::Colour (0, 200, 100).withAlpha (0.5f), 1.0f,
          juce::Colour (0, 200, 100).withAlpha (0.5f) },
    };

    for (const auto& c : cases)
    {
        const auto bottom = filled (c.format, 3, 2, c.bottom), top = filled (c.format, 3, 2, c.top);
        juce::Image target (c.format, 3, 2, false);
        carPixels::layOver (bottom, top, c.opacity, target);
        expectNear (target.getPixelAt (2, 1), c.expected, 2, c.bottom.toString().toStdString() + " " + c.top.toString().toStdString());
    }
}

TEST (CarPixels, RepeatAcrossWrapsThePictureAndKeepsToItsColumnsAndRows)
{
    const auto tile = ramp (juce::Image::RGB, 4);     // reds 0, 83, 166, 250
    auto target = filled (juce::Image::RGB, 10, 4, juce::Colours::black);

    // Tile starting at x = -1, row 1: column x shows tile pixel (x + 1) mod 4.
    carPixels::repeatAcross (tile, { -1, 1 }, 1.0f, target, { 2, 9 });

    EXPECT_EQ (target.getPixelAt (2, 1).getRed(), 250);
    EXPECT_EQ (target.getPixelAt (3, 1).getRed(), 0);
    EXPECT_EQ (target.getPixelAt (5, 2).getRed(), 166);
    EXPECT_EQ (target.getPixelAt (1, 1), juce::Colours::black) << "left of the columns";
    EXPECT_EQ (target.getPixelAt (9, 1), juce::Colours::black) << "right of the columns";
    EXPECT_EQ (target.getPixelAt (4, 0), juce::Colours::black) << "above the picture";
    EXPECT_EQ (target.getPixelAt (4, 3), juce::Colours::black) << "below the picture";

    // A premultiplied picture is laid over an opaque strip; a half-clear one lets half through.
    auto strip = filled (juce::Image::RGB, 4, 1, juce::Colour (0, 0, 200));
    carPixels::repeatAcross (filled (juce::Image::ARGB, 2, 1, juce::Colour (200, 0, 0).withAlpha (0.5f)), {}, 1.0f, strip, { 0, 4 });
    expectNear (strip.getPixelAt (3, 0), juce::Colour (100, 0, 100), 2, "laid over");
}

TEST (CarPixels, TransformSamplesThroughTheTransformAndIsClearOutside)
{
    const auto source = filled (juce::Image::ARGB, 4, 4, juce::Colour (10, 200, 30));
    juce::Image target (juce::Image::ARGB, 10, 10, false);

    // Moved by (3, 2) and doubled: covers target pixels 3..10 across and 2..9 down.
    carPixels::transform (source, juce::AffineTransform::scale (2.0f).translated (3.0f, 2.0f), target);

    expectNear (target.getPixelAt (6, 5), juce::Colour (10, 200, 30), 1, "inside");
    EXPECT_EQ (target.getPixelAt (1, 5).getAlpha(), 0) << "left of it";
    EXPECT_EQ (target.getPixelAt (6, 0).getAlpha(), 0) << "above it";
    EXPECT_LT (target.getPixelAt (3, 5).getAlpha(), 255) << "its edge is soft";

    // Turned a quarter round about the target's centre, a strip stays a strip, turned.
    juce::Image bar (juce::Image::ARGB, 10, 10, true);
    bar.clear ({ 0, 4, 10, 2 }, juce::Colours::white);
    juce::Image turned (juce::Image::ARGB, 10, 10, false);
    carPixels::transform (bar, juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi, 5.0f, 5.0f), turned);
    EXPECT_EQ (turned.getPixelAt (4, 1).getAlpha(), 255);
    EXPECT_EQ (turned.getPixelAt (1, 4).getAlpha(), 0);
}

TEST (CarPixels, StampedDiscsFadeFromTheCentreAndBuildUpWhereTheyOverlap)
{
    juce::Image layer (juce::Image::ARGB, 40, 40, true);

    {
        juce::Image::BitmapData pixels (layer, juce::Image::BitmapData::readWrite);
        carPixels::stampDisc (pixels, { 20.0f, 20.0f }, 10.0f, 0.8f, 0.5f);
    }

    // Pixel centres 0.7 and 5.5 from the disc's: 0.93 and 0.45 of the alpha.
    const auto centre = layer.getPixelAt (20, 20), halfway = layer.getPixelAt (25, 20);
    EXPECT_NEAR (centre.getAlpha(), 118, 3);
    EXPECT_NEAR (halfway.getAlpha(), 57, 3);
    EXPECT_NEAR (centre.getRed(), 204, 6) << "the grey, at full strength";
    EXPECT_EQ (layer.getPixelAt (31, 20).getAlpha(), 0) << "past the radius";
    EXPECT_EQ (layer.getPixelAt (27, 27).getAlpha(), 0) << "past the radius, diagonally";

    {
        juce::Image::BitmapData pixels (layer, juce::Image::BitmapData::readWrite);
        carPixels::stampDisc (pixels, { 20.0f, 20.0f }, 10.0f, 0.8f, 0.5f);
        carPixels::stampDisc (pixels, { -100.0f, 5.0f }, 10.0f, 0.8f, 0.5f);   // wholly outside: nothing
    }

    // A second disc over the first: 118 + 118 (1 - 118 / 256).
    EXPECT_NEAR (layer.getPixelAt (20, 20).getAlpha(), 181, 3);
}

TEST (CarPixels, EdgeFadesOnTheRowsMatchGradientBandsLaidOver)
{
    // The Car view's edge fades: bands of a gradient from the background to clear at each edge
    // of the view area, as JUCE lays them over, against the same fades on the picture's rows.
    const juce::Colour background (18, 20, 26);
    const juce::Rectangle<float> area { 3.4f, 2.6f, 390.0f, 190.0f };
    constexpr float across = 70.0f, down = 26.0f;     // the widest and the top camera's tallest

    juce::Image scene (juce::Image::RGB, 400, 200, false);

    for (int y = 0; y < scene.getHeight(); ++y)
        for (int x = 0; x < scene.getWidth(); ++x)
            scene.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 5), (juce::uint8) (255 - y * 2), (juce::uint8) ((x * y) % 256)));

    auto layered = scene.createCopy();
    {
        juce::Graphics g (layered);
        const auto opaque = background, clear = background.withAlpha ((juce::uint8) 0);
        const auto band = [&g, opaque, clear] (juce::Rectangle<float> box, juce::Point<float> from, juce::Point<float> to)
        {
            g.setGradientFill (juce::ColourGradient (opaque, from, clear, to, false));
            g.fillRect (box);
        };
        const auto& a = area;
        band ({ a.getX(), a.getY(), across, a.getHeight() }, { a.getX(), a.getY() }, { a.getX() + across, a.getY() });
        band ({ a.getRight() - across, a.getY(), across, a.getHeight() }, { a.getRight(), a.getY() }, { a.getRight() - across, a.getY() });
        band ({ a.getX(), a.getY(), a.getWidth(), down }, { a.getX(), a.getY() }, { a.getX(), a.getY() + down });
        band ({ a.getX(), a.getBottom() - down, a.getWidth(), down }, { a.getX(), a.getBottom() }, { a.getX(), a.getBottom() - down });
    }

    auto composed = scene.createCopy();
    std::vector<std::uint16_t> keepAcross ((size_t) composed.getWidth()), keepDown ((size_t) composed.getHeight());
    carPixels::edgeKeeps (keepAcross, 0, 1.0f, { area.getX(), area.getRight() }, across);
    carPixels::edgeKeeps (keepDown, 0, 1.0f, { area.getY(), area.getBottom() }, down);
    carPixels::fadeEdges (composed, background, keepAcross, keepDown);

    // Every pixel wholly inside the area, the faded ones and those left alone. JUCE looks its
    // gradient up from a table at steps of its own, so a few pixels of the steep bands differ
    // by a little more than the rounding.
    const auto inside = area.getSmallestIntegerContainer().reduced (1);
    int compared = 0, close = 0, furthest = 0;

    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x, ++compared)
        {
            const auto a = composed.getPixelAt (x, y), b = layered.getPixelAt (x, y);
            const auto difference = juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                                std::abs (a.getBlue() - b.getBlue()));
            close += difference <= 2 ? 1 : 0;
            furthest = juce::jmax (furthest, difference);
        }

    EXPECT_GT (close, compared * 99 / 100);
    EXPECT_LE (furthest, 4);
    EXPECT_EQ (composed.getPixelAt (100, 60), scene.getPixelAt (100, 60)) << "the middle is not touched";
}

TEST (CarPixels, TheEdgeFadesLayerIsKeptWhileTheFadesStayAndFadesAsMadeAfresh)
{
    const auto width = 90, height = 40;
    std::vector<std::uint16_t> keepAcross ((size_t) width), keepDown ((size_t) height);
    carPixels::edgeKeeps (keepAcross, 0, 1.0f, { 0.0f, (float) width }, 12.0f);
    carPixels::edgeKeeps (keepDown, 0, 1.0f, { 0.0f, (float) height }, 6.0f);

    const auto scene = [width, height]
    {
        juce::Image image (juce::Image::RGB, width, height, false);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 3), (juce::uint8) (y * 6), (juce::uint8) ((x * y) % 256)));

        return image;
    };

    carPixels::EdgeFades fades;
    const juce::Colour background (0xff202428);
    carPixels::prepareFades (fades, background, keepAcross, keepDown);
    const auto* layer = fades.layer.getPixelData();

    // Frame after frame with the same fades: the layer stays, and fades as fadeEdges does.
    for (int frame = 0; frame < 3; ++frame)
    {
        auto kept = scene(), afresh = scene();
        carPixels::prepareFades (fades, background, keepAcross, keepDown);
        carPixels::layFades (kept, fades);
        carPixels::fadeEdges (afresh, background, keepAcross, keepDown);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ (kept.getPixelAt (x, y), afresh.getPixelAt (x, y)) << x << ", " << y;
    }

    EXPECT_EQ (fades.builds, 1);
    EXPECT_EQ (fades.layer.getPixelData(), layer);

    // A new colour or a new fade length makes it again.
    carPixels::prepareFades (fades, juce::Colour (0xffe8e4dc), keepAcross, keepDown);
    EXPECT_EQ (fades.builds, 2);
    carPixels::edgeKeeps (keepAcross, 0, 1.0f, { 0.0f, (float) width }, 20.0f);
    carPixels::prepareFades (fades, juce::Colour (0xffe8e4dc), keepAcross, keepDown);
    EXPECT_EQ (fades.builds, 3);

    // The middle, kept whole, is never touched.
    auto faded = scene();
    carPixels::layFades (faded, fades);
    EXPECT_EQ (faded.getPixelAt (45, 20), scene().getPixelAt (45, 20));
}

namespace
{
    /** A picture of soft colour and alpha all over, with clear and opaque spots, premultiplied. */
    juce::Image mottled (juce::Image::PixelFormat format, int width, int height)
    {
        juce::Image image (format, width, height, true);
        juce::Random random (width * 131 + height);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto alpha = format == juce::Image::RGB ? 255 : (x + y) % 5 == 0 ? 0 : (x * y) % 7 == 0 ? 255 : random.nextInt (256);
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                                                      (juce::uint8) random.nextInt (256), (juce::uint8) alpha));
            }

        return image;
    }

    /** The largest difference of any channel between two pictures of one size. */
    int largestStep (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()));
            }

        return largest;
    }
}

TEST (CarPixels, ComposedStraightIntoTheRowsMatchesThePicturesLaidInOneByOne)
{
    // Each way of laying a layer straight into the composed view against the layered drawing it
    // replaces: a picture of its own made first and then copied or laid over.
    const struct
    {
        juce::Point<int> sourceSize;
        juce::Rectangle<int> into;      // in the 60 x 40 view, partly outside it in some
    } cases[] = {
        { { 16, 9 }, { 5, 4, 40, 25 } },       // blown up, as the smoke and the chase road
        { { 90, 70 }, { 3, 2, 50, 30 } },      // shrunk
        { { 20, 12 }, { -7, -5, 80, 52 } },    // beyond every edge
        { { 7, 5 }, { 50, 30, 30, 20 } },      // past the right and bottom
    };

    for (const auto& c : cases)
    {
        const auto where = std::to_string (c.sourceSize.x) + " x " + std::to_string (c.sourceSize.y);
        const auto sampling = carPixels::Sampling::stretching ({ c.sourceSize.x, c.sourceSize.y }, c.into.withZeroOrigin());
        const auto view = mottled (juce::Image::RGB, 60, 40);
        carPixels::Scratch scratch;

        // An opaque road stretched into its rectangle, and the stretched road copied there.
        const auto road = mottled (juce::Image::RGB, c.sourceSize.x, c.sourceSize.y);
        auto straight = view.createCopy(), layered = view.createCopy();
        juce::Image stretchedRoad (juce::Image::RGB, c.into.getWidth(), c.into.getHeight(), false);
        carPixels::stretch (road, sampling, stretchedRoad, scratch);
        carPixels::repeatAcross (stretchedRoad, c.into.getPosition(), 1.0f, layered, { c.into.getX(), c.into.getRight() });
        carPixels::stretch (road, sampling, straight, c.into, scratch);
        EXPECT_LE (largestStep (straight, layered), 1) << "road " << where;

        // Premultiplied smoke laid over row by row as it is stretched, and the stretched smoke
        // laid over whole.
        const auto smoke = mottled (juce::Image::ARGB, c.sourceSize.x, c.sourceSize.y);
        straight = view.createCopy();
        layered = view.createCopy();
        juce::Image stretchedSmoke (juce::Image::ARGB, c.into.getWidth(), c.into.getHeight(), false);
        carPixels::stretch (smoke, sampling, stretchedSmoke, scratch);
        carPixels::repeatAcross (stretchedSmoke, c.into.getPosition(), 1.0f, layered, { c.into.getX(), c.into.getRight() });
        carPixels::stretchOver (smoke, sampling, straight, c.into, scratch);
        EXPECT_LE (largestStep (straight, layered), 1) << "smoke " << where;
        EXPECT_GT (largestStep (straight, view), 0) << "the smoke shows " << where;
    }

    // The top road's tiles and their blurred pass, in one pass and in two, to the bit; and a
    // tile of another format than the view takes the two passes.
    for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
    {
        const auto tile = mottled (format, 23, 30);
        auto once = mottled (juce::Image::RGB, 60, 40), twice = once.createCopy();
        carPixels::repeatAcross (tile, { -5, 4 }, 1.0f, twice, { 0, 60 });
        carPixels::repeatAcross (tile, { 2, 4 }, 0.4f, twice, { 0, 60 });
        carPixels::repeatMixedAcross (tile, { -5, 4 }, { 2, 4 }, 0.4f, once, { 0, 60 });
        EXPECT_EQ (largestStep (once, twice), 0) << (format == juce::Image::RGB ? "RGB" : "ARGB");
    }
}

namespace
{
    /** Each row's first and last pixel that is not clear, found pixel by pixel. */
    std::vector<juce::Range<int>> coveredByScan (const juce::Image& picture)
    {
        std::vector<juce::Range<int>> covered;

        for (int y = 0; y < picture.getHeight(); ++y)
        {
            int first = -1, last = -1;

            for (int x = 0; x < picture.getWidth(); ++x)
                if (picture.getPixelAt (x, y).getARGB() != 0u)
                {
                    first = first < 0 ? x : first;
                    last = x;
                }

            covered.push_back (first < 0 ? juce::Range<int>() : juce::Range<int> { first, last + 1 });
        }

        return covered;
    }

    bool sameBytes (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData p (a, juce::Image::BitmapData::readOnly), q (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < p.height; ++y)
            if (std::memcmp (p.getLinePointer (y), q.getLinePointer (y), (size_t) (p.width * p.pixelStride)) != 0)
                return false;

        return true;
    }
}

TEST (CarPixels, ALayersCoveredColumnsAreItsRowsFirstAndLastPixelThatIsNotClear)
{
    // Rows: all clear, one pixel in the middle, full, the first column only, the last column
    // only, both ends, and a soft run with clear holes in it.
    constexpr int width = 37;
    juce::Image layer (juce::Image::ARGB, width, 7, true);
    const auto grey = juce::Colour (90, 90, 90).withAlpha (0.4f);
    layer.setPixelAt (18, 1, grey);
    layer.clear ({ 0, 2, width, 1 }, juce::Colours::white);
    layer.setPixelAt (0, 3, grey);
    layer.setPixelAt (width - 1, 4, grey);
    layer.setPixelAt (0, 5, grey);
    layer.setPixelAt (width - 1, 5, grey);

    for (int x = 4; x < 30; x += 3)
        layer.setPixelAt (x, 6, grey);

    const auto covered = carPixels::coveredColumns (layer);
    ASSERT_EQ (covered.size(), (size_t) layer.getHeight());
    EXPECT_EQ (covered, coveredByScan (layer));
    EXPECT_TRUE (covered[0].isEmpty());
    EXPECT_EQ (covered[2], juce::Range<int> (0, width));
    EXPECT_EQ (covered[5], juce::Range<int> (0, width));
    EXPECT_EQ (covered[6], juce::Range<int> (4, 29));

    const auto soft = mottled (juce::Image::ARGB, 41, 23);
    EXPECT_EQ (carPixels::coveredColumns (soft), coveredByScan (soft));
    EXPECT_TRUE (carPixels::coveredColumns (filled (juce::Image::RGB, 5, 3, juce::Colours::red)).empty()) << "an opaque picture";

    // Laid over with and without them, to the bit, at opacities, wrapping at both ends and
    // reaching past the view's edges; and a picture whose ranges do not fit it lays every column.
    for (const auto& tile : { layer, soft })
        for (const auto opacity : { 1.0f, 0.55f, 0.0f })
            for (const auto& [origin, across] : { std::pair { juce::Point<int> (-13, 2), juce::Range<int> (0, 90) },
                                                  std::pair { juce::Point<int> (5, -3), juce::Range<int> (3, 71) },
                                                  std::pair { juce::Point<int> (-2, 30), juce::Range<int> (-4, 120) } })
            {
                const auto view = mottled (juce::Image::RGB, 90, 36);
                auto every = view.createCopy(), skipping = view.createCopy(), misfit = view.createCopy();
                carPixels::repeatAcross (tile, origin, opacity, every, across);
                carPixels::repeatAcross (tile, carPixels::coveredColumns (tile), origin, opacity, skipping, across);
                carPixels::repeatAcross (tile, std::vector<juce::Range<int>> (2), origin, opacity, misfit, across);
                EXPECT_TRUE (sameBytes (skipping, every)) << tile.getWidth() << " wide at " << opacity << " from " << origin.toString();
                EXPECT_TRUE (sameBytes (misfit, every)) << tile.getWidth() << " wide at " << opacity << " from " << origin.toString();
            }
}
