/*
 * Paints the two street layers of the side view in code and passes the car pictures on to
 * SideCoupe. Both layers must repeat left to right, so spacings divide the tile width exactly and
 * lights near an edge are drawn again one tile away. Each layer is built from back to front, with
 * later fills covering or tinting earlier ones. Random details come from fixed seeds, so a skin
 * gives the same picture on every run.
 */
#include "SideArt.h"

#include "Palette.h"
#include "SideCoupe.h"
#include "scenes/SceneGeometry.h"

namespace art
{
namespace
{
    using namespace sceneGeometry;
    constexpr float width = (float) side::layerWidth;

    // Heights of the near layer's bands (sprite pixels); the coupe's tyres meet the road at
    // the wheel centres plus their radius.
    constexpr float backPavementTop = 214.0f, backKerb = 252.0f, roadTop = 260.0f;
    constexpr float frontKerb = 346.0f, height = (float) side::layerHeight;
    // A tenth of the tile, so a whole number of dashes fits and the pattern carries on across the
    // seam.
    constexpr float dashPeriod = width / 10.0f;

    // Draws the same thing three times, one tile apart, so that whatever runs over one edge comes
    // back in at the other. Something centred at x = 0 leaves its right half at the left edge, and
    // the copy at x = width leaves its left half at the right edge.
    template <typename DrawAt>
    void wrapped (DrawAt&& drawAt, float x)
    {
        for (const auto shift : { -width, 0.0f, width })
            drawAt (x + shift);
    }

    void drawSlabs (juce::Graphics& g, float top, float bottom, juce::Colour slab)
    {
        g.setGradientFill (juce::ColourGradient (slab.darker (0.3f), 0, top, slab.brighter (0.05f), 0, bottom, false));
        g.fillRect (0.0f, top, width, bottom - top);

        // Joints every 65 pixels: 30 slabs across the tile, so they meet across the seam.
        g.setColour (juce::Colours::black.withAlpha (0.35f));

        for (float x = 0.0f; x < width; x += 65.0f)
            g.fillRect (x, top, 2.0f, bottom - top);
    }

    void drawKerb (juce::Graphics& g, float top, float depth, juce::Colour stone)
    {
        g.setGradientFill (juce::ColourGradient (stone.brighter (0.4f), 0, top, stone.darker (0.2f), 0, top + depth, false));
        g.fillRect (0.0f, top, width, depth);

        // One and a half slabs per kerb stone: 20 stones fill the tile of 1950 pixels, so the
        // joints also meet at the seam.
        for (float x = 0.0f; x < width; x += 97.5f)
        {
            g.setColour (juce::Colours::black.withAlpha (0.4f));
            g.fillRect (x, top, 2.0f, depth);
        }
    }
}

juce::Image drawSideNear (Skin skin)
{
    const auto& palette = paletteFor (skin);
    const auto nova = skin == Skin::nova;
    const auto slab = nova ? juce::Colour (0xff4e3c3a) : juce::Colour (0xff3a3b43);
    const auto asphalt = nova ? juce::Colour (0xff2a2024) : juce::Colour (0xff1b1c21);
    auto image = transparentCanvas (side::layerWidth, side::layerHeight);

    {
        // The ground is painted in its own scope, so this Graphics is finished before addNoise
        // works on the image itself. The lights follow in a second Graphics and so lie over the
        // grain instead of being speckled by it.
        juce::Graphics g (image);
        drawSlabs (g, backPavementTop, backKerb, slab);
        drawKerb (g, backKerb, roadTop - backKerb, slab);

        g.setGradientFill (juce::ColourGradient (asphalt.darker (0.2f), 0, roadTop, asphalt, 0, frontKerb, false));
        g.fillRect (0.0f, roadTop, width, frontKerb - roadTop);

        // Dashed lane lines behind and in front of the car's lane.
        for (const auto y : { 272.0f, 334.0f })
            for (float x = 0.0f; x < width; x += dashPeriod)
            {
                g.setColour (juce::Colour (0xe0e8e0cc));
                // With a period of 195 a dash covers x + 20 to x + 117.5, and the last one ends at
                // 1872.5, so none is cut by the seam. The line nearer the viewer is thicker, 5
                // pixels against 3.
                g.fillRoundedRectangle (x + 20.0f, y, dashPeriod * 0.5f, y < 300.0f ? 3.0f : 5.0f, 1.5f);
            }

        drawKerb (g, frontKerb, 10.0f, slab);
        drawSlabs (g, frontKerb + 10.0f, height, slab.brighter (0.1f));
    }

    // The area starts at the back pavement, which keeps the grain out of the transparent part
    // above it.
    addNoise (image, { 0, (int) backPavementTop, side::layerWidth, side::layerHeight - (int) backPavementTop }, 0.05f, nova ? 31 : 32);

    {
        juce::Graphics g (image);
        constexpr float postX = width * 0.5f;

        // The lamp's pool on the pavement and road, then the post itself rising above the street.
        wrapped ([&] (float x)
        {
            g.saveState();
            // Keeps the pool on the ground; without the clip its upper part would tint the
            // transparent area over the street. The rectangle reaches below the picture, which
            // does no harm because the image bounds limit it too.
            g.reduceClipRegion (juce::Rectangle<int> (0, (int) backPavementTop, side::layerWidth, side::layerHeight));
            lightPool (g, { x + 70.0f, 290.0f }, 520.0f, 110.0f, palette.keyLight.withAlpha (0.45f));
            lightPool (g, { x + 70.0f, 290.0f }, 200.0f, 50.0f, palette.keyLight.brighter (0.5f).withAlpha (0.3f));
            g.restoreState();
        }, postX);

        // The other lights of the street wash in from the sides of the tile.
        wrapped ([&] (float x)
        {
            // Centred on the seam itself, so this light depends on the wrapped copies: each edge
            // of the tile shows one half of it.
            g.saveState();
            g.reduceClipRegion (juce::Rectangle<int> (0, (int) backPavementTop, side::layerWidth, side::layerHeight));
            lightPool (g, { x, 330.0f }, 500.0f, 90.0f, palette.fillLight.withAlpha (0.3f));
            g.restoreState();
        }, 0.0f);

        // The wet carriageway mirrors the lamp and the lit fronts behind as soft upright streaks.
        g.saveState();
        // Limits the reflections to the road between the kerbs, y 260 to 346, as the pavements are
        // not meant to mirror. The clip stays in force for the lamp's streaks and the random ones
        // until restoreState below.
        g.reduceClipRegion (juce::Rectangle<int> (0, (int) roadTop, side::layerWidth, (int) (frontKerb - roadTop)));
        wrapped ([&] (float x)
        {
            // The offset of 84 is the middle of the lamp head, which spans postX + 56 to postX +
            // 112, so the reflection hangs straight below its source.
            lightPool (g, { x + 84.0f, 300.0f }, 26.0f, 44.0f, palette.keyLight.withAlpha (0.5f));
            lightPool (g, { x + 84.0f, 296.0f }, 8.0f, 30.0f, juce::Colours::white.withAlpha (0.35f));
        }, postX);

        juce::Random streaks (nova ? 61 : 62);

        for (int k = 0; k < 14; ++k)
        {
            // Each streak takes three numbers in a fixed order: colour, place, strength. Another
            // call in between would shift every later streak.
            const auto colour = std::array<juce::Colour, 3> { palette.windowLight, palette.keyLight, palette.fillLight }[(size_t) streaks.nextInt (3)];
            const auto sx = streaks.nextFloat() * width;
            const auto strength = 0.1f + 0.15f * streaks.nextFloat();
            // A streak at sx = 1945 is also drawn at -5, so the part beyond the right edge shows
            // at the left one.
            wrapped ([&] (float x) { lightPool (g, { x, 286.0f }, 14.0f, 30.0f, colour.withAlpha (strength)); }, sx);
        }

        g.restoreState();

        // Drawn after restoreState, because the post stands above the ground clip. It runs from y
        // = 40 down to 230, which puts its foot on the back pavement. Post, arm and head sit near
        // the middle of the tile and need no wrapping.
        juce::Path post;
        post.addRoundedRectangle (postX - 7.0f, 40.0f, 14.0f, backPavementTop + 16.0f - 40.0f, 5.0f);
        // Shaded across its width instead of downwards, which makes the flat shape read as a round
        // column.
        fillLinear (g, post, juce::Colour (0xff4a4b54), { postX - 7.0f, 0.0f }, juce::Colour (0xff15161a), { postX + 7.0f, 0.0f });
        juce::Path arm;
        arm.startNewSubPath (postX, 48.0f);
        arm.quadraticTo (postX + 30.0f, 28.0f, postX + 80.0f, 34.0f);
        g.setColour (juce::Colour (0xff2e2f36));
        g.strokePath (arm, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        juce::Path head;
        head.addRoundedRectangle (postX + 56.0f, 30.0f, 56.0f, 14.0f, 6.0f);
        fillVertical (g, head, juce::Colour (0xff5a5b64), juce::Colour (0xff1a1b20));
        // The glow comes after the head so that it spills over the housing, and the small white
        // core comes last to stay the brightest spot.
        lightPool (g, { postX + 84.0f, 46.0f }, 60.0f, 24.0f, palette.keyLight.withAlpha (0.8f));
        lightPool (g, { postX + 84.0f, 44.0f }, 22.0f, 8.0f, juce::Colours::white);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        // Centred on y = 230, the lower end of the post, so the dark patch grounds the foot.
        g.fillEllipse (postX - 14.0f, backPavementTop + 12.0f, 28.0f, 8.0f);
    }

    return image;
}

juce::Image drawSideFar (Skin skin)
{
    const auto& palette = paletteFor (skin);
    auto image = opaqueCanvas (side::layerWidth, side::layerHeight, palette.deep);
    // One generator serves the whole row. Lit windows may take a second number for the blind, so
    // changing a chance or a size alters the details of everything after it, though not the
    // building widths.
    juce::Random random (skin == Skin::normal ? 41 : 42);

    {
        juce::Graphics g (image);
        juce::ColourGradient sky (palette.sky.darker (0.5f), 0, 0, palette.sky.brighter (skin == Skin::nova ? 0.4f : 0.1f), 0, 190.0f, false);
        g.setGradientFill (sky);
        g.fillAll();

        // A row of buildings whose widths add up to the tile, so the row repeats exactly.
        static const std::array<float, 10> widths { 210, 160, 250, 180, 220, 150, 240, 170, 200, 170 };
        auto x = 0.0f;

        for (size_t b = 0; b < widths.size(); ++b)
        {
            const auto w = widths[b];
            // Roofs start between y = 20 and 90, above the haze at its thickest and the shop
            // fronts.
            const auto top = 20.0f + random.nextFloat() * 70.0f;
            const auto wall = palette.body.darker (0.3f + 0.3f * random.nextFloat());
            g.setGradientFill (juce::ColourGradient (wall.darker (0.3f), 0, top, wall.brighter (0.1f), 0, 200.0f, false));
            // Walls are inset by 2 pixels on both sides, leaving a 4 pixel gap of sky between
            // neighbours, while the cornice above runs the full width and bridges it.
            g.fillRect (x + 2.0f, top, w - 4.0f, height - top);

            // A cornice along the roof, and on some roofs a water tank or an aerial.
            g.setColour (wall.brighter (0.25f));
            g.fillRect (x, top, w, 5.0f);
            g.setColour (palette.highlight.withAlpha (0.12f));
            g.fillRect (x, top, w, 1.5f);
            const auto roof = random.nextFloat();

            // One number decides the roof: below 0.3 a tank on two legs, below 0.6 an aerial with
            // a small light, otherwise bare.
            if (roof < 0.3f)
            {
                g.setColour (wall.darker (0.2f));
                g.fillRect (x + w * 0.6f, top - 18.0f, 26.0f, 14.0f);
                g.fillRect (x + w * 0.6f + 3.0f, top - 4.0f, 3.0f, 4.0f);
                g.fillRect (x + w * 0.6f + 20.0f, top - 4.0f, 3.0f, 4.0f);
            }
            else if (roof < 0.6f)
            {
                g.setColour (wall.brighter (0.1f));
                g.fillRect (x + w * 0.3f, top - 30.0f, 2.0f, 30.0f);
                lightPool (g, { x + w * 0.3f + 1.0f, top - 31.0f }, 6.0f, palette.keyLight.withAlpha (0.9f));
            }

            // Windows in the upper floors: most lit, in the skin's window and light colours.
            for (auto wy = top + 14.0f; wy < 200.0f; wy += 22.0f)
                for (auto wx = x + 14.0f; wx + 14.0f < x + w - 8.0f; wx += 24.0f)
                {
                    // The same roll picks the colour and whether the window counts as lit: 35 in
                    // 100 take the window light, 15 the key light, 12 the fill light, and the
                    // remaining 38 stay dark. A front 150 wide holds five columns, as a sixth
                    // would come too close to its right edge.
                    const auto roll = random.nextFloat();
                    const auto colour = roll < 0.35f ? palette.windowLight
                                      : roll < 0.5f ? palette.keyLight.brighter (0.3f)
                                      : roll < 0.62f ? palette.fillLight.brighter (0.3f)
                                      : juce::Colour (0xff0d0d14);
                    g.setColour (juce::Colour (0xff07070b));
                    g.fillRect (wx - 1.5f, wy - 1.5f, 15.0f, 17.0f);
                    g.setGradientFill (juce::ColourGradient (colour.withAlpha (roll < 0.62f ? 0.9f : 1.0f), 0, wy,
                                                             colour.withMultipliedBrightness (0.7f).withAlpha (roll < 0.62f ? 0.85f : 1.0f), 0, wy + 14.0f, false));
                    g.fillRect (wx, wy, 12.0f, 14.0f);

                    if (roll < 0.62f && random.nextFloat() < 0.3f)
                    {
                        // A blind half drawn.
                        g.setColour (juce::Colours::black.withAlpha (0.35f));
                        g.fillRect (wx, wy, 12.0f, 6.0f);
                    }

                    // Painted straight after its window, so windows drawn later cover the part of
                    // the glow that reaches them.
                    if (roll < 0.62f)
                        lightPool (g, { wx + 6.0f, wy + 7.0f }, 16.0f, colour.withAlpha (0.15f));
                }

            // A vertical neon sign on some fronts, in the skin's lights.
            if (random.nextFloat() < 0.45f)
            {
                const auto neon = std::array<juce::Colour, 3> { palette.keyLight, palette.fillLight, palette.warmLight }[(size_t) random.nextInt (3)];
                // Keeps the 14 pixel sign within its front: at a width of 150 it starts 8 to 128
                // pixels in and so ends at least 8 before the edge.
                const auto sx = x + 8.0f + random.nextFloat() * (w - 30.0f);
                const auto sy = top + 20.0f + random.nextFloat() * 40.0f;
                lightPool (g, { sx + 7.0f, sy + 40.0f }, 60.0f, neon.withAlpha (0.3f));
                g.setColour (neon.withMultipliedBrightness (0.25f));
                g.fillRect (sx, sy, 14.0f, 80.0f);
                g.setColour (mix (neon, juce::Colours::white, 0.4f));
                g.drawRect (sx, sy, 14.0f, 80.0f, 1.5f);

                for (int letter = 0; letter < 5; ++letter)
                    g.fillRect (sx + 4.0f, sy + 7.0f + (float) letter * 14.0f, 6.0f, 8.0f);
            }

            // Shop fronts at street level, glowing behind the near pavement.
            const auto shop = std::array<juce::Colour, 3> { palette.windowLight, palette.keyLight, palette.fillLight }[b % 3];
            // Painted after the windows and the neon, so the strip from y = 180 to 214 covers
            // window rows and signs that reach down into it.
            g.setGradientFill (juce::ColourGradient (shop.withMultipliedBrightness (0.55f).withAlpha (0.8f), 0, 186.0f, shop.withMultipliedBrightness (0.2f), 0, 214.0f, false));
            g.fillRect (x + 10.0f, 186.0f, w - 20.0f, 28.0f);
            g.setColour (juce::Colour (0xff0a0a0e));
            g.fillRect (x + 6.0f, 180.0f, w - 12.0f, 6.0f);

            // Gives two bars and three panes. At a width of 210 they stand 73.3 and 136.7 pixels
            // in; the next, at 200, fails the limit of 198.
            for (auto mx = x + 10.0f + (w - 20.0f) / 3.0f; mx < x + w - 12.0f; mx += (w - 20.0f) / 3.0f)
                g.fillRect (mx, 186.0f, 2.0f, 28.0f);

            x += w;
        }

        // Haze lies over the farther street, then below the windows the buildings fall into
        // shadow behind the near pavement.
        g.setGradientFill (juce::ColourGradient (palette.sky.withAlpha (0.0f), 0, 60.0f, palette.sky.brighter (0.2f).withAlpha (0.3f), 0, 180.0f, false));
        g.fillRect (0.0f, 60.0f, width, 120.0f);
        // Comes last so that it darkens walls and shop fronts alike. It starts from nothing at y =
        // 200, reaches its full strength at 260 and holds it below.
        juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.0f), 0, 200.0f, juce::Colours::black.withAlpha (0.85f), 0, 260.0f, false);
        g.setGradientFill (shadow);
        g.fillRect (0.0f, 200.0f, width, height - 200.0f);
    }

    return image;
}

// The lights choose between two complete pictures of the same body, not an overlay to be added to
// the dark one.
juce::Image drawSideBody (Skin skin, bool lightsOn)
{
    return SideCoupe().draw (skin, lightsOn ? SideCoupe::Layer::lit : SideCoupe::Layer::dark);
}

juce::Image drawSideMask()
{
    return SideCoupe().draw (Skin::normal, SideCoupe::Layer::paintMask);
}

// The frame is passed on unchecked; side::wheelFrames or above gives the blurred wheel.
juce::Image drawSideWheels (Skin skin, int frame)
{
    return SideCoupe().drawWheels (skin, frame);
}
}
