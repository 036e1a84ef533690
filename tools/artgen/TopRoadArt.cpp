/*
 * Paints the street tile in layers, where each later step covers or tints what lies below it.
 * Asphalt and edge lines come first, then the two pavements, then the drains, which overlap the
 * kerb stones; noise follows, and the lamps' light and heads go on last. One seeded random
 * generator runs through the asphalt and then both pavements, so one draw more or less in an early
 * step shifts the details that follow. Scattered shapes that may cross a side edge go through
 * wrapped, which keeps the seam closed.
 */
#include "TopRoadArt.h"

#include "Palette.h"
#include "scenes/SceneGeometry.h"

namespace art
{
namespace
{
    using namespace sceneGeometry;
    constexpr float tileWidth = (float) topRoad::pixelWidth;

    // The carriageway: the car's drift keeps it between these lines (picture pixels).
    constexpr float kerbTop = 170.0f, kerbBottom = 712.0f, kerbDepth = 16.0f;

    // Draws something at x and at its copies one tile to either side, so that anything that
    // crosses an edge comes back in at the other.
    template <typename DrawAt>
    void wrapped (DrawAt&& drawAt, float x)
    {
        // Copies outside the image are clipped away. One tile to either side is enough only while
        // a shape is narrower than the tile.
        for (const auto shift : { -tileWidth, 0.0f, tileWidth })
            drawAt (x + shift);
    }

    void drawAsphalt (juce::Graphics& g, Skin skin, juce::Random& random)
    {
        const auto nova = skin == Skin::nova;
        const auto top = nova ? juce::Colour (0xff2e2426) : juce::Colour (0xff1d1e23);
        const auto bottom = nova ? juce::Colour (0xff231b1e) : juce::Colour (0xff16171b);
        g.setGradientFill (juce::ColourGradient (top, 0, kerbTop, bottom, 0, kerbBottom, false));
        g.fillRect (0.0f, kerbTop, tileWidth, kerbBottom - kerbTop);

        // Patches of repaired tarmac and worn wheel tracks, wrapping round the edges.
        for (int patch = 0; patch < 14; ++patch)
        {
            const auto x = random.nextFloat() * tileWidth;
            // The patch's top lies between 200 and 682, but it can be up to 150 tall and so reach
            // 832, past the kerb at 712. The lower pavement, painted later, hides the overhang.
            const auto y = kerbTop + 30.0f + random.nextFloat() * (kerbBottom - kerbTop - 60.0f);
            const auto w = 120.0f + random.nextFloat() * 320.0f, h = 40.0f + random.nextFloat() * 110.0f;
            const auto shade = random.nextBool() ? juce::Colours::black.withAlpha (0.12f) : juce::Colours::white.withAlpha (0.025f);
            wrapped ([&] (float px) { g.setColour (shade); g.fillRoundedRectangle (px, y, w, h, 18.0f); }, x);
        }

        for (const auto trackY : { 300.0f, 410.0f, 500.0f, 610.0f })
        {
            juce::ColourGradient track (juce::Colours::black.withAlpha (0.0f), 0, trackY - 30.0f, juce::Colours::black.withAlpha (0.0f), 0, trackY + 30.0f, false);
            track.addColour (0.5, juce::Colours::black.withAlpha (0.14f));
            g.setGradientFill (track);
            g.fillRect (0.0f, trackY - 30.0f, tileWidth, 60.0f);
        }

        // Cracks: thin dark wandering lines.
        for (int crack = 0; crack < 10; ++crack)
        {
            auto x = random.nextFloat() * tileWidth;
            auto y = kerbTop + 20.0f + random.nextFloat() * (kerbBottom - kerbTop - 40.0f);
            juce::Path path;
            path.startNewSubPath (x, y);

            for (int step = 0; step < 8; ++step)
            {
                x += 10.0f + random.nextFloat() * 24.0f;
                y += (random.nextFloat() - 0.5f) * 18.0f;
                path.lineTo (x, y);
            }

            // The path already holds its place in the tile, so only the difference from its left
            // edge is applied: one tile left, none, or one tile right. A crack is 80 to 272 pixels
            // long, so one starting at 2000 can run past 2097, and its left copy shows the rest
            // from 0 on.
            wrapped ([&] (float px) { g.setColour (juce::Colours::black.withAlpha (0.35f));
                                      g.strokePath (path, juce::PathStrokeType (1.6f), juce::AffineTransform::translation (px - path.getBounds().getX(), 0)); }, path.getBounds().getX());
        }
    }

    void drawLaneMarkings (juce::Graphics& g)
    {
        // Solid edge lines a little inside each kerb; the dashed centre line is the view's.
        for (const auto y : { kerbTop + 26.0f, kerbBottom - 32.0f })
        {
            g.setColour (juce::Colour (0xd0e8e2d2));
            g.fillRect (0.0f, y, tileWidth, 6.0f);
        }
    }

    void drawPavement (juce::Graphics& g, Skin skin, float top, float bottom, bool upper, juce::Random& random)
    {
        const auto nova = skin == Skin::nova;
        const auto slab = nova ? juce::Colour (0xff4a3a3a) : juce::Colour (0xff3a3b42);
        g.setGradientFill (juce::ColourGradient (slab.brighter (0.08f), 0, top, slab.darker (0.25f), 0, bottom, false));
        g.fillRect (0.0f, top, tileWidth, bottom - top);

        // Square slabs: the tile width is 2097 = 9 x 233, so the joints line up across the seam.
        constexpr float slabSize = 233.0f / 2.0f;
        g.setColour (juce::Colours::black.withAlpha (0.35f));

        for (float x = 0.0f; x < tileWidth; x += slabSize)
            g.fillRect (x, top, 3.0f, bottom - top);

        // Rows are counted from the carriageway outwards, so that whole slabs meet the road and
        // the cut ones fall at the picture's edge. The upper pavement gets a joint at 53.5 (170 -
        // 116.5), the lower one at 828.5.
        for (float y = upper ? bottom - slabSize : top + slabSize; upper ? y > top : y < bottom; y += upper ? -slabSize : slabSize)
            g.fillRect (0.0f, y, tileWidth, 3.0f);

        for (int stain = 0; stain < 20; ++stain)
        {
            const auto x = random.nextFloat() * tileWidth, y = top + random.nextFloat() * (bottom - top);
            const auto r = 10.0f + random.nextFloat() * 40.0f;
            wrapped ([&] (float px) { g.setColour (juce::Colours::black.withAlpha (0.08f)); g.fillEllipse (px - r, y - r * 0.6f, r * 2, r * 1.2f); }, x);
        }

        // The kerb stones along the carriageway edge.
        const auto kerbY = upper ? bottom - kerbDepth : top;
        // Painted after the slabs and stains so that the kerb covers them.
        g.setGradientFill (juce::ColourGradient (slab.brighter (0.45f), 0, kerbY, slab.darker (0.1f), 0, kerbY + kerbDepth, false));
        g.fillRect (0.0f, kerbY, tileWidth, kerbDepth);

        for (float x = 0.0f; x < tileWidth; x += 233.0f / 3.0f)
        {
            g.setColour (juce::Colours::black.withAlpha (0.4f));
            g.fillRect (x, kerbY, 2.0f, kerbDepth);
        }

        g.setColour (juce::Colours::black.withAlpha (0.5f));
        // This dark strip lies on the road side of the kerb, at 170 to 176 above and 706 to 712
        // below.
        g.fillRect (0.0f, upper ? bottom : top - 6.0f, tileWidth, 6.0f);
    }

    void drawDrain (juce::Graphics& g, float x, float y)
    {
        juce::Path frame;
        frame.addRoundedRectangle (x - 34.0f, y - 20.0f, 68.0f, 40.0f, 4.0f);
        fillVertical (g, frame, juce::Colour (0xff3a3a3c), juce::Colour (0xff1a1a1b));

        // Seven bars 8.6 apart run from x - 28 to x + 27.6, which leaves about 6 pixels of frame
        // at either end.
        for (int bar = 0; bar < 7; ++bar)
        {
            g.setColour (juce::Colour (0xff07070a));
            g.fillRect (x - 28.0f + (float) bar * 8.6f, y - 14.0f, 4.0f, 28.0f);
        }
    }

    void drawLampHead (juce::Graphics& g, float x, float poleY, float headY, juce::Colour light)
    {
        // The pole seen from above is a round cap; the arm reaches out over the road to the lamp.
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        // The shadow is the arm moved 10 pixels right and down. The smaller y and the absolute
        // length let the arm run either way: down from 60 to 240 for an upper lamp, up from 840 to
        // 642 for a lower one.
        g.fillRoundedRectangle (x - 7.0f + 10.0f, juce::jmin (poleY, headY) + 10.0f, 14.0f, std::abs (headY - poleY), 7.0f);
        g.setColour (juce::Colour (0xff34353a));
        g.fillRoundedRectangle (x - 7.0f, juce::jmin (poleY, headY), 14.0f, std::abs (headY - poleY), 7.0f);
        g.setColour (juce::Colour (0xff505158));
        g.fillEllipse (x - 16.0f, poleY - 16.0f, 32.0f, 32.0f);

        juce::Path head;
        head.addRoundedRectangle (x - 36.0f, headY - 16.0f, 72.0f, 32.0f, 14.0f);
        fillVertical (g, head, juce::Colour (0xff5a5b62), juce::Colour (0xff26272b));
        lightPool (g, { x, headY }, 60.0f, light.withAlpha (0.5f));
        lightPool (g, { x, headY }, 20.0f, juce::Colours::white.withAlpha (0.8f));
    }
}

juce::Image drawTopRoad (Skin skin)
{
    const auto& palette = paletteFor (skin);
    auto image = opaqueCanvas (topRoad::pixelWidth, topRoad::pixelHeight, palette.deep);
    // Fixed seeds give the same street on every run.
    juce::Random random (skin == Skin::normal ? 2101 : 2102);

    {
        juce::Graphics g (image);
        drawAsphalt (g, skin, random);
        drawLaneMarkings (g);
        drawPavement (g, skin, 0.0f, kerbTop, true, random);
        drawPavement (g, skin, kerbBottom, (float) topRoad::pixelHeight, false, random);

        for (int drain = 0; drain < 3; ++drain)
        {
            // A step of 699 is a third of the tile, so the spacing also holds across the seam. The
            // last lower drain, at 2048, ends at 2082, inside the tile, so none needs wrapping.
            drawDrain (g, 300.0f + (float) drain * 699.0f, kerbTop + 14.0f);
            drawDrain (g, 650.0f + (float) drain * 699.0f, kerbBottom - 14.0f);
        }
    }

    // Added between the two drawing scopes, so no Graphics is open on the image meanwhile and the
    // lamps are painted over the grain.
    addNoise (image, image.getBounds(), 0.05f, skin == Skin::normal ? 11 : 12);

    {
        // Four lamps, alternating sides and colours, a quarter tile apart.
        juce::Graphics g (image);
        constexpr float spacing = tileWidth / 4.0f;

        // The number of lamps must stay even, or two neighbours across the seam would share a side
        // and colour.
        for (int lamp = 0; lamp < 4; ++lamp)
        {
            const auto upper = lamp % 2 == 0;
            const auto colour = upper ? palette.keyLight : palette.fillLight;
            const auto x = spacing * (float) lamp + spacing * 0.35f;
            const auto headY = upper ? kerbTop + 70.0f : kerbBottom - 70.0f;

            // The first lamp stands at about 183, nearer to the left edge than its pool is wide,
            // so its light has to come back in on the right.
            wrapped ([&] (float px)
            {
                lightPool (g, { px, headY }, 460.0f, 300.0f, colour.withAlpha (0.42f));
                lightPool (g, { px, headY }, 180.0f, 120.0f, colour.brighter (0.4f).withAlpha (0.3f));
            }, x);
        }

        // A second pass keeps every pole and head above all the pools. Its x and headY repeat the
        // first pass's sums and must change with them.
        for (int lamp = 0; lamp < 4; ++lamp)
        {
            const auto upper = lamp % 2 == 0;
            const auto colour = upper ? palette.keyLight : palette.fillLight;
            const auto x = spacing * (float) lamp + spacing * 0.35f;
            const auto poleY = upper ? 60.0f : (float) topRoad::pixelHeight - 60.0f;
            const auto headY = upper ? kerbTop + 70.0f : kerbBottom - 70.0f;
            wrapped ([&] (float px) { drawLampHead (g, px, poleY, headY, colour); }, x);
        }
    }

    return image;
}
}
