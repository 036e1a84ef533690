/*
 * Paints the frames of a looping night street seen from behind a car, and passes the car's body,
 * paint mask and wheels on to RearCoupe. For a road frame the number becomes a distance travelled,
 * StreetCamera projects street positions in metres to pixels, and the scene is painted from back
 * to front straight onto one canvas. There is no depth buffer, so the order of the calls decides
 * what covers what. Buildings, lamps and road markings sit at fixed street positions that repeat
 * every loop, which lets the last frame run into the first. Distance is shown by mixing colours
 * toward the sky colour.
 */
#include "ChaseArt.h"

#include "RearCoupe.h"
#include "Palette.h"
#include "scenes/SceneGeometry.h"

namespace art
{
namespace
{
    using namespace sceneGeometry;

    //==============================================================================
    // The street, in metres: x across (right positive), y up, z ahead of the camera.
    struct StreetCamera
    {
        float travelled;   // metres along the loop, 0..20

        // The focal length is in pixels: at a depth of 10 metres, one metre covers 52 pixels. The
        // horizon is the picture row where anything at camera height lands, whatever its depth.
        static constexpr float focal = 520.0f, height = 1.9f, horizon = 150.0f, centreX = 512.0f;
        static constexpr float nearest = 0.6f;

        juce::Point<float> project (float x, float y, float z) const
        {
            // Points closer than nearest, or behind the camera, are pinned to that depth. Quads
            // that straddle the camera therefore stay finite and do not flip over. With nothing
            // travelled, the road's right edge at z = 10 lands at x = 512 + 520 * 2.3 / 10 = 631.6
            // and y = 150 + 520 * 1.9 / 10 = 248.8.
            const auto depth = juce::jmax (nearest, z - travelled);
            return { centreX + focal * x / depth, horizon + focal * (height - y) / depth };
        }

        // Unlike project, this does not clamp: the result is negative for things behind the
        // camera, which the culling tests rely on. Callers that divide by it have to clamp or cull
        // first.
        float depthOf (float z) const { return z - travelled; }
    };

    // The camera stands at x = 0, to the right of laneLine, so the road reaches farther to the
    // left than to the right.
    constexpr float laneLine = -1.75f, roadLeft = -5.6f, roadRight = 2.3f;
    constexpr float pavementWidth = 3.4f, farthest = 140.0f;
    // The street's pattern has to fit this length. The building rows add up to 20 metres, and the
    // 2.5 metre bands with their alternating shades, the 5 metre edge pieces and the 10 metre
    // dashes all repeat evenly within 20. A spacing that does not would jump when the animation
    // wraps.
    constexpr float loop = chase::roadLoopMetres;

    juce::Colour fogged (juce::Colour colour, juce::Colour fog, float depth)
    {
        // Fog grows quickly at first and then levels off: none at depth 0, about 63% at 55 metres
        // and about 92% at 140. The colour passed as fog is normally the sky, so distant things
        // melt into it.
        return mix (colour, fog, 1.0f - std::exp (-depth / 55.0f));
    }

    juce::Path groundQuad (const StreetCamera& cam, float x0, float x1, float z0, float z1, float y = 0.0f)
    {
        // A level rectangle at height y, its near edge first and then its far edge. Heights above
        // 0 are used for the raised pavement and kerb tops.
        juce::Path quad;
        quad.startNewSubPath (cam.project (x0, y, z0));
        quad.lineTo (cam.project (x1, y, z0));
        quad.lineTo (cam.project (x1, y, z1));
        quad.lineTo (cam.project (x0, y, z1));
        quad.closeSubPath();
        return quad;
    }

    juce::Path wallQuad (const StreetCamera& cam, float x, float y0, float y1, float z0, float z1)
    {
        // An upright rectangle in a plane of constant x, running along the street. Facades and the
        // details on them are built from it.
        juce::Path quad;
        quad.startNewSubPath (cam.project (x, y0, z0));
        quad.lineTo (cam.project (x, y1, z0));
        quad.lineTo (cam.project (x, y1, z1));
        quad.lineTo (cam.project (x, y0, z1));
        quad.closeSubPath();
        return quad;
    }

    // A fixed pseudo-random value per integer triple, so the lit windows repeat with the loop.
    float hashed (int a, int b, int c)
    {
        // Unsigned arithmetic makes the overflow wrap in a defined way. The low 16 bits are scaled
        // to a value from 0 to 1 inclusive, and equal inputs give equal results in every frame, so
        // windows do not flicker.
        auto h = ((juce::uint32) a * 73856093u) ^ ((juce::uint32) b * 19349663u) ^ ((juce::uint32) c * 83492791u);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return (float) (h & 0xffffu) / 65535.0f;
    }

    // The colours of the street's signs and shop lights in each skin.
    std::array<juce::Colour, 4> neonColours (Skin skin)
    {
        // The order matters: Building::sign and the shop light formula index this array, so
        // swapping entries recolours signs, shops and their reflections together.
        if (skin == Skin::nova)
            return { juce::Colour (0xffff4fa0), juce::Colour (0xff27d9cf), juce::Colour (0xffff9a4a), juce::Colour (0xffffb547) };

        return { juce::Colour (0xff9a63ff), juce::Colour (0xff4a86ff), juce::Colour (0xffe9e8ee), juce::Colour (0xff8f55ff) };
    }

    // One building front along a side of the street, repeating every loop.
    struct Building
    {
        // In metres, with start measured from the beginning of the loop.
        float start, width, height;
        int style;            // wall tone, window rhythm and shop
        int sign;             // -1 none, else the neon colour of its blade sign
    };

    // Each side's buildings fill exactly one loop of street, so frame 36 meets frame 0.
    const std::array<Building, 3>& buildingsOn (float side)
    {
        // Each start equals the end of the building before it, and the widths add up to the loop:
        // 6.5 + 5 + 8.5 on the left and 7.5 + 4.5 + 8 on the right both make 20. Changing one
        // width means moving the later starts and keeping the sum. The rows must also stay in
        // rising order, because drawFacades walks them backwards.
        static const std::array<Building, 3> left { { { 0.0f, 6.5f, 15.0f, 0, 0 }, { 6.5f, 5.0f, 9.5f, 1, -1 }, { 11.5f, 8.5f, 12.5f, 2, 2 } } };
        static const std::array<Building, 3> right { { { 0.0f, 7.5f, 11.0f, 3, 1 }, { 7.5f, 4.5f, 17.0f, 1, -1 }, { 12.0f, 8.0f, 13.0f, 0, 3 } } };
        return side < 0 ? left : right;
    }

    juce::Colour wallTone (const Palette& palette, int style)
    {
        static const std::array<float, 4> lift { 0.16f, -0.1f, 0.06f, -0.02f };
        // Negative entries darken and the others brighten, so style 1 gives the body colour
        // darkened by 0.1. Styles beyond the table wrap round.
        const auto t = lift[(size_t) style % lift.size()];
        return t >= 0.0f ? palette.body.brighter (t) : palette.body.darker (-t);
    }

    juce::Colour windowColour (const Palette& palette, Skin skin, float roll)
    {
        const auto neon = neonColours (skin);

        // The thresholds are cumulative, so their order matters: over an even spread of rolls 34%
        // get the plain light, 14% the warm one, 10% and 8% the two neon tints, and the last 34%
        // the dim curtain tone.
        if (roll < 0.34f) return palette.windowLight;
        if (roll < 0.48f) return palette.warmLight.withMultipliedBrightness (0.92f);
        if (roll < 0.58f) return mix (neon[0], juce::Colours::white, 0.35f);
        if (roll < 0.66f) return mix (neon[1], juce::Colours::white, 0.3f);
        return mix (palette.windowLight, juce::Colour (0xff101018), 0.55f);   // curtains drawn
    }

    // A window on a wall: a dark reveal, the glass, lit or not, and a sill catching the light.
    void drawWindow (juce::Graphics& g, const StreetCamera& cam, const Palette& palette, Skin skin, float x, float side,
                     float y0, float y1, float z0, float z1, float roll, float depth)
    {
        // One roll decides both whether the window is lit and its colour. Dividing by 0.74
        // stretches the lit part back to 0..1: a roll of 0.37 becomes 0.5 and takes the first neon
        // tint, while 0.8 leaves the window dark.
        const auto lit = roll < 0.74f;
        // Subtracting side times a small offset moves a layer from the wall toward the road on
        // either side of the street. Each later layer stands out a little more, matching the order
        // of painting.
        const auto reveal = wallQuad (cam, x - side * 0.01f, y0 - 0.12f, y1 + 0.12f, z0 - 0.1f, z1 + 0.1f);
        g.setColour (fogged (juce::Colour (0xff08080c), palette.sky, depth));
        g.fillPath (reveal);

        const auto glass = wallQuad (cam, x - side * 0.02f, y0, y1, z0, z1);
        const auto base = lit ? windowColour (palette, skin, roll / 0.74f) : juce::Colour (0xff121420);
        const auto top = cam.project (x, y1, z0), bottom = cam.project (x, y0, z0);
        g.setGradientFill (juce::ColourGradient (fogged (base.withMultipliedBrightness (lit ? 1.0f : 1.4f), palette.sky, depth), top,
                                                 fogged (base.withMultipliedBrightness (lit ? 0.7f : 0.8f), palette.sky, depth), bottom, false));
        g.fillPath (glass);

        // The depth is that of the whole building, not of this window, so all windows of one front
        // gain their bars and glow in the same frame.
        if (lit && depth < 40.0f)
        {
            // Glazing bars split the nearer windows into panes.
            g.setColour (fogged (juce::Colour (0xff1a1a22), palette.sky, depth).withAlpha (0.8f));
            g.drawLine ({ cam.project (x, y0, (z0 + z1) * 0.5f), cam.project (x, y1, (z0 + z1) * 0.5f) }, juce::jmax (0.8f, 40.0f / depth));
            lightPool (g, (top + bottom) * 0.5f, StreetCamera::focal * 1.2f / depth, base.withAlpha (0.12f));
        }

        g.setColour (fogged (palette.highlight, palette.sky, depth).withAlpha (0.25f));
        g.fillPath (wallQuad (cam, x - side * 0.03f, y0 - 0.2f, y0 - 0.08f, z0 - 0.15f, z1 + 0.15f));
    }

    void drawShopFront (juce::Graphics& g, const StreetCamera& cam, const Palette& palette, Skin skin, const Building& b,
                        float x, float side, float z0, float depth)
    {
        const auto neon = neonColours (skin);
        // Steps to the next colour on the right side, so the same style differs across the street:
        // style 0 takes entry 0 on the left and entry 1 on the right, and style 3 on the right
        // wraps to 0. drawWetReflections repeats this formula and has to change with it.
        const auto light = neon[(size_t) (b.style + (side < 0 ? 0 : 1)) % neon.size()];
        const auto zs = z0 + 0.6f, ze = z0 + b.width - 0.6f;

        // The shop's glowing window, brighter at the back of the room.
        const auto window = wallQuad (cam, x - side * 0.03f, 0.3f, 2.7f, zs, ze);
        const auto near = cam.project (x, 1.5f, zs), far = cam.project (x, 1.5f, ze);
        g.setGradientFill (juce::ColourGradient (fogged (mix (light, palette.windowLight, 0.3f).withMultipliedBrightness (0.8f), palette.sky, depth), near,
                                                 fogged (light.withMultipliedBrightness (0.3f), palette.sky, depth), far, false));
        g.fillPath (window);

        // Shelves and the shapes of the goods on them, dark against the light.
        for (const auto y : { 0.9f, 1.6f, 2.2f })
        {
            g.setColour (fogged (juce::Colour (0xff0c0c12), palette.sky, depth).withAlpha (0.55f));
            g.fillPath (wallQuad (cam, x - side * 0.035f, y, y + 0.12f, zs + 0.2f, ze - 0.2f));
        }

        // Mullions, then the fascia above with its neon strip.
        for (int k = 1; k < 3; ++k)
        {
            // Splits the window into three equal panes. For a front 6.5 metres wide starting at 0,
            // the glass runs from 0.6 to 5.9 and the bars stand near 2.37 and 4.13.
            const auto mz = zs + (ze - zs) * (float) k / 3.0f;
            g.setColour (fogged (juce::Colour (0xff0c0c10), palette.sky, depth));
            g.fillPath (wallQuad (cam, x - side * 0.04f, 0.3f, 2.7f, mz - 0.05f, mz + 0.05f));
        }

        g.setColour (fogged (wallTone (palette, b.style).darker (0.5f), palette.sky, depth));
        g.fillPath (wallQuad (cam, x - side * 0.04f, 2.8f, 3.3f, z0 + 0.3f, z0 + b.width - 0.3f));
        // Using only part of the depth lets the neon cut through the fog: at 55 metres it loses
        // about 45% of its colour where the wall loses 63%.
        g.setColour (fogged (mix (light, juce::Colours::white, 0.45f), palette.sky, depth * 0.6f));
        g.fillPath (wallQuad (cam, x - side * 0.06f, 3.0f, 3.1f, zs, ze));

        const auto glowAt = cam.project (x - side * 0.2f, 1.4f, (zs + ze) * 0.5f);
        lightPool (g, glowAt, StreetCamera::focal * 3.5f / depth, StreetCamera::focal * 2.0f / depth, light.withAlpha (0.22f * std::exp (-depth / 60.0f)));
    }

    // A neon blade sign standing out from the wall over the pavement.
    void drawBladeSign (juce::Graphics& g, const StreetCamera& cam, const Palette& palette, Skin skin, int sign, float x, float side, float z, float depth)
    {
        // The sign value is used as an index without a check, so the caller has to filter out -1
        // first.
        const auto colour = neonColours (skin)[(size_t) sign];
        juce::Path board;
        // All four corners share one z, so the board faces the camera and reaches 0.8 metres from
        // the wall toward the road.
        board.startNewSubPath (cam.project (x, 4.6f, z));
        board.lineTo (cam.project (x - side * 0.8f, 4.6f, z));
        board.lineTo (cam.project (x - side * 0.8f, 7.8f, z));
        board.lineTo (cam.project (x, 7.8f, z));
        board.closeSubPath();

        const auto centre = cam.project (x - side * 0.4f, 6.2f, z);
        // Painted before the board so this wide halo stays behind it; the narrower pool at the end
        // goes over the board and its letters.
        lightPool (g, centre, StreetCamera::focal * 3.2f / depth, colour.withAlpha (0.4f * std::exp (-depth / 80.0f)));
        g.setColour (fogged (colour.withMultipliedBrightness (0.22f), palette.sky, depth));
        g.fillPath (board);
        g.setColour (fogged (mix (colour, juce::Colours::white, 0.5f), palette.sky, depth * 0.5f));
        g.strokePath (board, juce::PathStrokeType (juce::jmax (1.0f, StreetCamera::focal * 0.07f / depth)));

        // Letters: short bright bars stacked down the board.
        for (int letter = 0; letter < 4; ++letter)
        {
            // The bars start at 7.35, 6.6, 5.85 and 5.1 metres and each drops 0.3, so the lowest
            // ends at 4.8, just inside the board's lower edge at 4.6.
            const auto y = 7.35f - (float) letter * 0.75f;
            g.setColour (fogged (mix (colour, juce::Colours::white, 0.3f), palette.sky, depth * 0.5f));
            g.drawLine ({ cam.project (x - side * 0.22f, y, z), cam.project (x - side * 0.58f, y - 0.3f, z) }, juce::jmax (1.0f, StreetCamera::focal * 0.09f / depth));
        }

        lightPool (g, centre, StreetCamera::focal * 0.9f / depth, StreetCamera::focal * 1.8f / depth, colour.withAlpha (0.3f * std::exp (-depth / 80.0f)));
    }

    void drawBuilding (juce::Graphics& g, const StreetCamera& cam, const Palette& palette, Skin skin, const Building& b,
                       float x, float side, float z0)
    {
        const auto z1 = z0 + b.width;
        // The near end of a building beside the camera can have a negative depth. Clamping to 1
        // keeps the glow sizes, which divide by depth, positive and bounded.
        const auto depth = juce::jmax (1.0f, cam.depthOf (z0));
        const auto tone = wallTone (palette, b.style);

        // The wall, lit a little from the street below.
        const auto wall = wallQuad (cam, x, 0.0f, b.height, z0, z1);
        g.setGradientFill (juce::ColourGradient (fogged (tone.darker (0.35f), palette.sky, depth), cam.project (x, b.height, z0),
                                                 fogged (tone.brighter (0.12f), palette.sky, depth), cam.project (x, 0.0f, z0), false));
        g.fillPath (wall);

        // Pilasters at the corners, a cornice along the top, a dark seam to the next building.
        g.setColour (fogged (tone.brighter (0.18f), palette.sky, depth));
        g.fillPath (wallQuad (cam, x - side * 0.05f, 3.3f, b.height, z0 + 0.1f, z0 + 0.45f));
        g.fillPath (wallQuad (cam, x - side * 0.05f, b.height - 0.7f, b.height - 0.35f, z0, z1));
        g.setColour (fogged (palette.highlight, palette.sky, depth).withAlpha (0.2f));
        g.fillPath (wallQuad (cam, x - side * 0.06f, b.height - 0.42f, b.height - 0.35f, z0, z1));
        g.setColour (fogged (juce::Colour (0xff040406), palette.sky, depth));
        g.fillPath (wallQuad (cam, x, 0.0f, b.height, z0, z0 + 0.1f));

        // Upper floors: columns of windows in the building's own rhythm.
        const auto pitch = b.style % 2 == 0 ? 2.1f : 1.6f;
        const auto glassWidth = b.style % 2 == 0 ? 1.2f : 0.9f;
        // As many whole columns as fit, at least one, with the leftover shared between both ends.
        // A width of 6.5 at a pitch of 2.1 gives 2 columns and a margin of 1.15 metres.
        const auto columns = juce::jmax (1, (int) ((b.width - 0.8f) / pitch));
        const auto margin = (b.width - (float) columns * pitch) * 0.5f;

        // Adds floors of 3 metres while the windows stay below the cornice. A height of 15 gives
        // rows 0 to 2, since 5.3 + 6 is below 14.2 and 5.3 + 9 is not.
        for (int row = 0; 3.6f + (float) row * 3.0f + 1.7f < b.height - 0.8f; ++row)
            for (int column = 0; column < columns; ++column)
            {
                const auto wz0 = z0 + margin + (float) column * pitch + (pitch - glassWidth) * 0.5f;
                const auto wy0 = 3.8f + (float) row * 3.0f;
                // The key is made of style, side, column and row, with no street position in it.
                // Every repeat of a building thus lights the same windows, which the loop needs.
                const auto roll = hashed (b.style * 7 + (side < 0 ? 0 : 3), column, row);
                drawWindow (g, cam, palette, skin, x, side, wy0, wy0 + 1.7f, wz0, wz0 + glassWidth, roll, depth);
            }

        drawShopFront (g, cam, palette, skin, b, x, side, z0, depth);

        if (b.sign >= 0)
            drawBladeSign (g, cam, palette, skin, b.sign, x, side, z0 + 1.0f, depth);
    }

    void drawFacades (juce::Graphics& g, const StreetCamera& cam, const Palette& palette, Skin skin, float side)
    {
        const auto x = side < 0 ? roadLeft - pavementWidth : roadRight + pavementWidth;
        // The street position where the current loop begins. It is 0 for the distances that
        // drawChaseRoad uses for frames below roadFrames, so loopStart then counts down from
        // farthest to one loop behind the camera.
        const auto first = std::floor (cam.travelled / loop) * loop;

        // Far to near, so nearer buildings and their signs cover farther ones.
        for (auto loopStart = first + farthest; loopStart >= first - loop; loopStart -= loop)
        {
            const auto& row = buildingsOn (side);

            for (auto b = row.rbegin(); b != row.rend(); ++b)
            {
                const auto z0 = loopStart + b->start;

                // The far end decides whether a building has been passed, so one that straddles
                // the camera is still drawn. After 5 metres, the first left front ends 1.5 metres
                // ahead and stays.
                if (cam.depthOf (z0 + b->width) < StreetCamera::nearest || cam.depthOf (z0) > farthest)
                    continue;

                drawBuilding (g, cam, palette, skin, *b, x, side, z0);
            }
        }
    }

    // The roofline at the end of the street: towers in silhouette against the glow.
    void drawSkyline (juce::Graphics& g, const Palette& palette, Skin skin)
    {
        const auto neon = neonColours (skin);
        const auto silhouette = mix (palette.sky, palette.deep, 0.35f);
        // Each entry holds the offset from the picture's centre, the width and the height, in
        // pixels. No camera is involved, so the skyline stands still while the street moves.
        static const std::array<std::array<float, 3>, 9> towers { { { -70, 16, 46 }, { -50, 12, 70 }, { -34, 14, 38 }, { -18, 10, 58 },
                                                                     { -6, 12, 30 }, { 8, 16, 64 }, { 26, 10, 44 }, { 38, 16, 80 }, { 56, 14, 36 } } };

        for (const auto& t : towers)
        {
            const auto x = StreetCamera::centreX + t[0];
            g.setColour (silhouette);
            g.fillRect (x, StreetCamera::horizon - t[2], t[1], t[2]);

            // A few far windows and a warning light on the tallest.
            for (auto wy = StreetCamera::horizon - t[2] + 4.0f; wy < StreetCamera::horizon - 3.0f; wy += 5.0f)
                for (auto wx = x + 2.0f; wx < x + t[1] - 2.0f; wx += 3.0f)
                    if (hashed ((int) wx, (int) wy, 5) > 0.72f)
                    {
                        g.setColour (palette.windowLight.withAlpha (0.35f));
                        g.fillRect (wx, wy, 1.4f, 1.6f);
                    }

            if (t[2] > 75.0f)
                lightPool (g, { x + t[1] * 0.5f, StreetCamera::horizon - t[2] - 2.0f }, 5.0f, neon[0].withAlpha (0.9f));
        }
    }

    void drawGround (juce::Graphics& g, const StreetCamera& cam, const Palette& palette, Skin skin)
    {
        const auto asphalt = skin == Skin::nova ? juce::Colour (0xff2a2024) : juce::Colour (0xff1a1b20);
        const auto pavement = skin == Skin::nova ? juce::Colour (0xff4a3838) : juce::Colour (0xff393a42);

        // The ground drawn in bands of depth, far to near, so the fog thickens with distance.
        constexpr float band = 2.5f;

        // Bands start at multiples of 2.5 metres along the street, not at the camera, so they
        // travel toward the viewer. The loop goes on until a band lies wholly nearer than the
        // closest visible depth.
        for (auto z = std::floor ((cam.travelled + farthest) / band) * band; z + band > cam.travelled + StreetCamera::nearest; z -= band)
        {
            // A whole band takes the fog of its near edge; the clamp covers the band beneath the
            // camera, whose near edge may lie behind it.
            const auto depth = juce::jmax (0.5f, cam.depthOf (z));
            const auto stripe = ((int) std::floor (z / band) % 2) == 0;
            g.setColour (fogged (asphalt.brighter (stripe ? 0.015f : 0.0f), palette.sky, depth));
            g.fillPath (groundQuad (cam, roadLeft, roadRight, z, z + band));

            // Paving slabs: alternate bands a shade apart, with a joint at each band's start.
            for (const auto& [x0, x1] : { std::pair<float, float> { roadLeft - pavementWidth, roadLeft - 0.25f }, std::pair<float, float> { roadRight + 0.25f, roadRight + pavementWidth } })
            {
                g.setColour (fogged (pavement.brighter (stripe ? 0.05f : 0.0f), palette.sky, depth));
                g.fillPath (groundQuad (cam, x0, x1, z, z + band, 0.15f));
                g.setColour (fogged (pavement.darker (0.5f), palette.sky, depth));
                g.fillPath (groundQuad (cam, x0, x1, z, z + 0.06f, 0.15f));
            }

            // Kerbs: the lit top, the face toward the road, and the dark gutter below it.
            for (const auto& [edge, face] : { std::pair<float, float> { roadLeft, 1.0f }, std::pair<float, float> { roadRight, -1.0f } })
            {
                // The face value points from the kerb toward the road, +1 on the left and -1 on
                // the right. The kerb top extends away from the road and the gutter into it, and
                // jmin and jmax keep the x limits in rising order.
                g.setColour (fogged (pavement.brighter (0.45f), palette.sky, depth));
                g.fillPath (groundQuad (cam, juce::jmin (edge, edge - face * 0.25f), juce::jmax (edge, edge - face * 0.25f), z, z + band, 0.15f));
                g.setColour (fogged (pavement.brighter (0.1f), palette.sky, depth));
                g.fillPath (wallQuad (cam, edge, 0.0f, 0.15f, z, z + band));
                g.setColour (fogged (juce::Colour (0xff060608), palette.sky, depth).withAlpha (0.7f));
                g.fillPath (groundQuad (cam, juce::jmin (edge, edge + face * 0.3f), juce::jmax (edge, edge + face * 0.3f), z, z + band));
            }
        }

        // Edge lines and the dashed centre line (three metres of paint every ten).
        for (const auto x : { roadLeft + 0.45f, roadRight - 0.45f })
            for (auto z = std::floor (cam.travelled / 5.0f) * 5.0f; z < cam.travelled + farthest; z += 5.0f)
            {
                g.setColour (fogged (juce::Colour (0xffcfc9bc), palette.sky, juce::jmax (0.5f, cam.depthOf (z))).withAlpha (0.7f));
                g.fillPath (groundQuad (cam, x - 0.06f, x + 0.06f, z, z + 5.0f));
            }

        for (auto z = std::floor (cam.travelled / 10.0f) * 10.0f; z < cam.travelled + farthest; z += 10.0f)
        {
            g.setColour (fogged (juce::Colour (0xfff0e6c8), palette.sky, juce::jmax (0.5f, cam.depthOf (z))).withAlpha (0.92f));
            g.fillPath (groundQuad (cam, laneLine - 0.08f, laneLine + 0.08f, z, z + 3.0f));
        }

        // A drain cover by each kerb once a loop.
        for (auto z = std::floor (cam.travelled / loop) * loop + 8.0f; z < cam.travelled + farthest; z += loop)
            for (const auto x : { roadLeft + 0.55f, roadRight - 1.15f })
            {
                const auto depth = cam.depthOf (z);

                // Covers at or just behind the camera are skipped, because the depth clamp in
                // project would stretch them across the foreground.
                if (depth < StreetCamera::nearest + 0.5f)
                    continue;

                g.setColour (fogged (juce::Colour (0xff0b0b0e), palette.sky, depth));
                g.fillPath (groundQuad (cam, x, x + 0.6f, z, z + 0.9f));
                g.setColour (fogged (pavement, palette.sky, depth).withAlpha (0.6f));

                for (int bar = 1; bar < 4; ++bar)
                    g.fillPath (groundQuad (cam, x + 0.05f, x + 0.55f, z + (float) bar * 0.22f, z + (float) bar * 0.22f + 0.05f));
            }
    }

    struct Lamp
    {
        float side, z;
    };

    std::vector<Lamp> lampsInView (const StreetCamera& cam)
    {
        std::vector<Lamp> lamps;

        for (auto loopStart = std::floor (cam.travelled / loop) * loop + farthest; loopStart >= std::floor (cam.travelled / loop) * loop - loop; loopStart -= loop)
            for (const auto& lamp : { Lamp { 1.0f, loopStart + 5.0f }, Lamp { -1.0f, loopStart + 15.0f } })
                if (cam.depthOf (lamp.z) > 0.9f && cam.depthOf (lamp.z) < farthest)
                    lamps.push_back (lamp);

        return lamps;
    }

    juce::Colour lampColour (const Palette& palette, const Lamp& lamp)
    {
        // Right lamps take the fill light and left lamps the key light. Pools, reflections and
        // posts all ask here, which keeps a lamp's colour the same in each.
        return lamp.side > 0 ? palette.fillLight : palette.keyLight;
    }

    void drawLampPools (juce::Graphics& g, const StreetCamera& cam, const Palette& palette)
    {
        for (const auto& lamp : lampsInView (cam))
        {
            const auto depth = cam.depthOf (lamp.z);
            const auto centre = cam.project (lamp.side > 0 ? roadRight - 0.8f : roadLeft + 0.8f, 0.0f, lamp.z);
            const auto rx = StreetCamera::focal * 4.2f / depth;
            // A stretch of ground shrinks with the square of its depth, while its width shrinks
            // only with the depth. At 10 metres the pool is about 218 pixels wide and 72 high in
            // radius. The added 16 stops the height from growing without limit close to the
            // camera.
            const auto ry = StreetCamera::focal * StreetCamera::height * 8.4f / (depth * depth + 16.0f);
            lightPool (g, centre, rx, ry, lampColour (palette, lamp).withAlpha (0.5f * std::exp (-depth / 70.0f)));
        }
    }

    // The wet road mirrors every light as a long streak running toward the camera, beneath the
    // light's mirror image below the road.
    void drawWetReflections (juce::Graphics& g, const StreetCamera& cam, const Palette& palette, Skin skin)
    {
        // Clipping one pixel below the horizon keeps the soft ends of the streaks out of the sky.
        const auto horizonClip = juce::Rectangle<float> (0.0f, StreetCamera::horizon + 1.0f, (float) chase::stageWidth, (float) chase::stageHeight);
        g.saveState();
        g.reduceClipRegion (horizonClip.toNearestInt());

        auto streak = [&] (float x, float y, float z, juce::Colour colour, float strength)
        {
            const auto depth = cam.depthOf (z);

            if (depth < 1.2f || depth > farthest)
                return;

            // Negating the height gives the mirror image in a flat road. A lamp head at 5.9 metres
            // and 10 metres away has its foot at y = 248.8 and its image at 555.6, so the streak
            // is about 337 pixels long.
            const auto image = cam.project (x, -y, z);
            const auto foot = cam.project (x, 0.0f, z);
            const auto length = juce::jmax (6.0f, (image.y - foot.y) * 1.1f);
            const auto width = juce::jmax (1.5f, StreetCamera::focal * 0.35f / depth);
            const auto fade = std::exp (-depth / 60.0f) * strength;
            // A broad pool in the light's colour goes down first, then a narrow, whiter core over
            // it.
            lightPool (g, { image.x, foot.y + length * 0.55f }, width * 2.4f, length * 0.6f, colour.withAlpha (0.22f * fade));
            lightPool (g, { image.x, foot.y + length * 0.5f }, width * 0.8f, length * 0.5f, mix (colour, juce::Colours::white, 0.5f).withAlpha (0.3f * fade));
        };

        for (const auto& lamp : lampsInView (cam))
        {
            // These have to match the head position in drawLampPosts: the post stands 0.6 metres
            // outside the road and the arm reaches 1.6 back over it, 5.9 metres up.
            const auto x = lamp.side > 0 ? roadRight + 0.6f - 1.6f : roadLeft - 0.6f + 1.6f;
            streak (x, 5.9f, lamp.z, lampColour (palette, lamp), 1.0f);
        }

        const auto neon = neonColours (skin);
        const auto first = std::floor (cam.travelled / loop) * loop;

        for (auto loopStart = first + farthest; loopStart >= first - loop; loopStart -= loop)
            for (const auto side : { -1.0f, 1.0f })
                for (const auto& b : buildingsOn (side))
                {
                    const auto x = side < 0 ? roadLeft - pavementWidth : roadRight + pavementWidth;

                    // The height of 6.2 and the offset of 1 metre along the front follow the
                    // centre of the blade sign, so the streak lies under it.
                    if (b.sign >= 0)
                        streak (x - side * 0.5f, 6.2f, loopStart + b.start + 1.0f, neon[(size_t) b.sign], 0.8f);

                    const auto shop = neon[(size_t) (b.style + (side < 0 ? 0 : 1)) % neon.size()];
                    streak (x - side * 0.6f, 1.5f, loopStart + b.start + b.width * 0.5f, shop, 0.45f);
                }

        g.restoreState();
    }

    void drawLampPosts (juce::Graphics& g, const StreetCamera& cam, const Palette& palette)
    {
        for (const auto& lamp : lampsInView (cam))
        {
            const auto depth = cam.depthOf (lamp.z);
            const auto colour = lampColour (palette, lamp);
            const auto x = lamp.side > 0 ? roadRight + 0.6f : roadLeft - 0.6f;
            const auto foot = cam.project (x, 0.0f, lamp.z), top = cam.project (x, 6.0f, lamp.z);
            // The arm leans toward the road, which is to the left for a right lamp and to the
            // right for a left one.
            const auto head = cam.project (x - lamp.side * 1.6f, 5.9f, lamp.z);
            const auto width = juce::jmax (1.0f, StreetCamera::focal * 0.14f / depth);

            // A faint cone of light under the head, then the post, its base and the lantern.
            juce::Path cone;
            cone.startNewSubPath (head);
            cone.lineTo (cam.project (x - lamp.side * 3.4f, 0.0f, lamp.z));
            cone.lineTo (cam.project (x + lamp.side * 0.2f, 0.0f, lamp.z));
            cone.closeSubPath();
            g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.16f * std::exp (-depth / 50.0f)), head,
                                                     colour.withAlpha (0.0f), foot, false));
            g.fillPath (cone);

            g.setColour (fogged (juce::Colour (0xff2a2b32), palette.sky, depth));
            g.drawLine ({ foot, top }, width);
            g.drawLine ({ top, head }, width * 0.8f);
            g.drawLine ({ foot, foot.translated (0.0f, -width * 4.0f) }, width * 1.8f);
            g.setColour (fogged (palette.highlight, palette.sky, depth).withAlpha (0.25f));
            g.drawLine ({ foot.translated (-lamp.side * width * 0.3f, 0.0f), top.translated (-lamp.side * width * 0.3f, 0.0f) }, juce::jmax (0.6f, width * 0.25f));
            // The glow at the head takes no fog, so distant lamps stay bright points. As width is
            // at least 1, its radius does not fall below 14 pixels.
            lightPool (g, head, width * 14.0f, colour.withAlpha (0.55f));
            lightPool (g, head, width * 4.0f, juce::Colours::white.withAlpha (0.9f));
        }
    }

    void drawSky (juce::Graphics& g, const Palette& palette, Skin skin)
    {
        juce::ColourGradient sky (palette.sky.darker (0.6f), 0, 0, palette.sky, 0, StreetCamera::horizon, false);
        if (skin == Skin::nova)
            sky.addColour (0.75, palette.keyLight.withMultipliedBrightness (0.45f));
        g.setGradientFill (sky);
        g.fillRect (0, 0, chase::stageWidth, chase::stageHeight);

        // The city's glow along the horizon, in the skin's lights.
        lightPool (g, { StreetCamera::centreX - 220.0f, StreetCamera::horizon }, 420.0f, 90.0f, palette.keyLight.withAlpha (0.35f));
        lightPool (g, { StreetCamera::centreX + 240.0f, StreetCamera::horizon }, 420.0f, 90.0f, palette.fillLight.withAlpha (0.3f));
        if (skin == Skin::nova)
            lightPool (g, { StreetCamera::centreX, StreetCamera::horizon + 6.0f }, 300.0f, 50.0f, palette.warmLight.withAlpha (0.4f));

        drawSkyline (g, palette, skin);
    }

    // Haze thickening toward the end of the street, in the colour of the city's glow.
    void drawHaze (juce::Graphics& g, const Palette& palette, Skin skin)
    {
        // Warm light tints the haze for nova and key light for the other skin, each at 30% over
        // the sky colour.
        const auto glow = mix (palette.sky, skin == Skin::nova ? palette.warmLight : palette.keyLight, 0.3f);
        lightPool (g, { StreetCamera::centreX, StreetCamera::horizon }, 230.0f, 70.0f, glow.withAlpha (0.55f));
        lightPool (g, { StreetCamera::centreX, StreetCamera::horizon - 4.0f }, 90.0f, 26.0f, glow.brighter (0.4f).withAlpha (0.4f));
    }
}

juce::Image drawChaseRoad (Skin skin, int frame)
{
    const auto& palette = paletteFor (skin);
    auto image = opaqueCanvas (chase::stageWidth, chase::stageHeight, palette.sky);
    // Maps the frame to a share of the loop: with 36 frames over 20 metres, frame 9 stands 5
    // metres along. Frame roadFrames would show the same street as frame 0, so it is not needed.
    const StreetCamera cam { loop * (float) frame / (float) chase::roadFrames };

    {
        juce::Graphics g (image);
        drawSky (g, palette, skin);
        // The facades go down before the ground, so pavement and road cover their feet. Lamp pools
        // and reflections need the finished road beneath them, and the posts come after the haze
        // so that it does not dull them.
        drawFacades (g, cam, palette, skin, -1.0f);
        drawFacades (g, cam, palette, skin, 1.0f);
        drawGround (g, cam, palette, skin);
        drawLampPools (g, cam, palette);
        drawWetReflections (g, cam, palette, skin);
        drawHaze (g, palette, skin);
        drawLampPosts (g, cam, palette);

        // The camera's own vignette.
        juce::ColourGradient vignette (juce::Colours::transparentBlack, 512.0f, 200.0f, juce::Colours::black.withAlpha (0.55f), 0.0f, 384.0f, true);
        g.setGradientFill (vignette);
        g.fillAll();
    }

    // Runs after the Graphics object has gone out of scope, so drawing is finished before the
    // pixels are edited directly. The seed depends on the frame: the grain changes from frame to
    // frame, yet each frame comes out the same on every run.
    addNoise (image, image.getBounds(), 0.02f, 500 + frame);
    return image;
}

juce::Image drawChaseBody (Skin skin, int pose, bool lightsOn)
{
    return RearCoupe (pose).draw (skin, lightsOn ? RearCoupe::Layer::lit : RearCoupe::Layer::dark);
}

juce::Image drawChaseMask (int pose)
{
    // The skin is fixed to normal because the catalogue writes this one mask under both skins'
    // names.
    return RearCoupe (pose).draw (Skin::normal, RearCoupe::Layer::paintMask);
}

juce::Image drawChaseWheels (Skin skin, int pose, int frame)
{
    // The frame goes through unchanged, including the index one past the last numbered frame that
    // the catalogue saves as blur.
    return RearCoupe (pose).drawWheels (skin, frame);
}
}
