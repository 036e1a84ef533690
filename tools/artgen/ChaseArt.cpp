#include "ChaseArt.h"

#include "RearCoupe.h"
#include "Palette.h"
#include "scenes/SceneGeometry.h"

namespace art
{
namespace
{
    using namespace sceneGeometry;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    //==============================================================================
    // The street, in metres: x across (right positive), y up, z ahead of the camera.
    struct StreetCamera
    {
        float travelled;   // metres along the loop, 0..20

        static constexpr float focal = 520.0f, height = 1.9f, horizon = 150.0f, centreX = 512.0f;
        static constexpr float nearest = 0.6f;

        juce::Point<float> project (float x, float y, float z) const
        {
            const auto depth = juce::jmax (nearest, z - travelled);
            return { centreX + focal * x / depth, horizon + focal * (height - y) / depth };
        }

        float depthOf (float z) const { return z - travelled; }
    };

    constexpr float laneLine = -1.75f, roadLeft = -5.6f, roadRight = 2.3f;
    constexpr float pavementWidth = 3.4f, farthest = 140.0f;
    constexpr float loop = chase::roadLoopMetres;

    juce::Colour fogged (juce::Colour colour, juce::Colour fog, float depth)
    {
        return mix (colour, fog, 1.0f - std::exp (-depth / 55.0f));
    }

    juce::Path groundQuad (const StreetCamera& cam, float x0, float x1, float z0, float z1, float y = 0.0f)
    {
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
        auto h = (juce::uint32) (a * 73856093) ^ (juce::uint32) (b * 19349663) ^ (juce::uint32) (c * 83492791);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return (float) (h & 0xffffu) / 65535.0f;
    }

    void drawFacades (juce::Graphics& g, const StreetCamera& cam, const Palette& palette, float side)
    {
        const auto x = side < 0 ? roadLeft - pavementWidth : roadRight + pavementWidth;
        constexpr float segment = loop / 2.0f;   // two buildings per loop
        const auto first = (int) std::floor (cam.travelled / segment);

        for (int index = first + (int) (farthest / segment); index >= first; --index)
        {
            const auto z0 = (float) index * segment, z1 = z0 + segment;

            if (cam.depthOf (z1) < StreetCamera::nearest)
                continue;

            const auto kind = ((index % 2) + 2) % 2 + (side < 0 ? 2 : 0);
            const auto height = std::array<float, 4> { 14.0f, 9.0f, 11.0f, 17.0f }[(size_t) kind];
            const auto depth = juce::jmax (1.0f, cam.depthOf (z0));
            const auto wallColour = kind % 2 == 0 ? palette.body.brighter (0.1f) : palette.body.darker (0.2f);

            const auto wall = wallQuad (cam, x, 0.0f, height, z0, z1);
            g.setColour (fogged (wallColour, palette.sky, depth));
            g.fillPath (wall);

            // The gap between buildings reads as a dark vertical seam.
            g.setColour (fogged (juce::Colour (0xff050507), palette.sky, depth));
            g.fillPath (wallQuad (cam, x, 0.0f, height, z0, z0 + 0.35f));

            // Windows: four columns per building, rows every three metres.
            for (int column = 0; column < 4; ++column)
                for (int row = 0; row < (int) ((height - 3.0f) / 3.0f); ++row)
                {
                    // Upper floors only: the ground floor is the shop front below.
                    const auto wz0 = z0 + 1.0f + (float) column * 2.25f, wz1 = wz0 + 1.3f;
                    const auto wy0 = 3.4f + (float) row * 3.0f, wy1 = wy0 + 1.6f;
                    const auto lit = hashed (kind, column, row) > 0.45f;
                    const auto warm = hashed (kind, row, column + 7) > 0.5f;
                    const auto glass = lit ? (warm ? palette.windowLight : palette.warmLight.withMultipliedBrightness (0.9f))
                                           : juce::Colour (0xff101018);
                    g.setColour (fogged (glass, palette.sky, depth).withAlpha (lit ? 0.95f : 1.0f));
                    g.fillPath (wallQuad (cam, x - side * 0.02f, wy0, wy1, wz0, wz1));
                }

            // Shop fronts at street level spill light onto the pavement.
            const auto shop = wallQuad (cam, x - side * 0.03f, 0.2f, 2.6f, z0 + 1.5f, z0 + 8.0f);
            g.setColour (fogged ((kind % 2 == 0 ? palette.keyLight : palette.fillLight).withMultipliedBrightness (0.6f), palette.sky, depth).withAlpha (0.8f));
            g.fillPath (shop);
        }
    }

    void drawGround (juce::Graphics& g, const StreetCamera& cam, const Palette& palette, Skin skin)
    {
        const auto asphalt = skin == Skin::nova ? juce::Colour (0xff2a2024) : juce::Colour (0xff1a1b20);
        const auto pavement = skin == Skin::nova ? juce::Colour (0xff4a3838) : juce::Colour (0xff393a42);

        // The ground drawn in bands of depth, far to near, so the fog thickens with distance.
        constexpr float band = 2.5f;

        for (auto z = std::floor ((cam.travelled + farthest) / band) * band; z + band > cam.travelled + StreetCamera::nearest; z -= band)
        {
            const auto depth = juce::jmax (0.5f, cam.depthOf (z));
            const auto stripe = ((int) std::floor (z / band) % 2) == 0;
            g.setColour (fogged (asphalt.brighter (stripe ? 0.015f : 0.0f), palette.sky, depth));
            g.fillPath (groundQuad (cam, roadLeft, roadRight, z, z + band));
            g.setColour (fogged (pavement.brighter (stripe ? 0.03f : 0.0f), palette.sky, depth));
            g.fillPath (groundQuad (cam, roadLeft - pavementWidth, roadLeft - 0.25f, z, z + band, 0.15f));
            g.fillPath (groundQuad (cam, roadRight + 0.25f, roadRight + pavementWidth, z, z + band, 0.15f));
            g.setColour (fogged (pavement.brighter (0.35f), palette.sky, depth));
            g.fillPath (groundQuad (cam, roadLeft - 0.25f, roadLeft, z, z + band, 0.15f));
            g.fillPath (groundQuad (cam, roadRight, roadRight + 0.25f, z, z + band, 0.15f));
        }

        // Edge lines and the dashed centre line (three metres of paint every ten).
        for (const auto x : { roadLeft + 0.3f, roadRight - 0.3f })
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

    void drawLampPools (juce::Graphics& g, const StreetCamera& cam, const Palette& palette)
    {
        for (const auto& lamp : lampsInView (cam))
        {
            const auto depth = cam.depthOf (lamp.z);
            const auto colour = lamp.side > 0 ? palette.fillLight : palette.keyLight;
            const auto centre = cam.project (lamp.side > 0 ? roadRight - 0.8f : roadLeft + 0.8f, 0.0f, lamp.z);
            const auto rx = StreetCamera::focal * 4.2f / depth;
            const auto ry = StreetCamera::focal * StreetCamera::height * 8.4f / (depth * depth + 16.0f);
            lightPool (g, centre, rx, ry, colour.withAlpha (0.5f * std::exp (-depth / 70.0f)));
        }
    }

    void drawLampPosts (juce::Graphics& g, const StreetCamera& cam, const Palette& palette)
    {
        for (const auto& lamp : lampsInView (cam))
        {
            const auto depth = cam.depthOf (lamp.z);
            const auto colour = lamp.side > 0 ? palette.fillLight : palette.keyLight;
            const auto x = lamp.side > 0 ? roadRight + 0.6f : roadLeft - 0.6f;
            const auto foot = cam.project (x, 0.0f, lamp.z), top = cam.project (x, 6.0f, lamp.z);
            const auto head = cam.project (x - lamp.side * 1.6f, 5.9f, lamp.z);
            const auto width = juce::jmax (1.0f, StreetCamera::focal * 0.14f / depth);

            g.setColour (fogged (juce::Colour (0xff2a2b32), palette.sky, depth));
            g.drawLine ({ foot, top }, width);
            g.drawLine ({ top, head }, width * 0.8f);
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
    }
}

juce::Image drawChaseRoad (Skin skin, int frame)
{
    const auto& palette = paletteFor (skin);
    auto image = opaqueCanvas (chase::stageWidth, chase::stageHeight, palette.sky);
    const StreetCamera cam { loop * (float) frame / (float) chase::roadFrames };

    {
        juce::Graphics g (image);
        drawSky (g, palette, skin);
        drawFacades (g, cam, palette, -1.0f);
        drawFacades (g, cam, palette, 1.0f);
        drawGround (g, cam, palette, skin);
        drawLampPools (g, cam, palette);
        drawLampPosts (g, cam, palette);

        // The camera's own vignette.
        juce::ColourGradient vignette (juce::Colours::transparentBlack, 512.0f, 200.0f, juce::Colours::black.withAlpha (0.55f), 0.0f, 384.0f, true);
        g.setGradientFill (vignette);
        g.fillAll();
    }

    addNoise (image, image.getBounds(), 0.02f, 500 + frame);
    return image;
}

juce::Image drawChaseBody (Skin skin, int pose, bool lightsOn)
{
    return RearCoupe (pose).draw (skin, lightsOn ? RearCoupe::Layer::lit : RearCoupe::Layer::dark);
}

juce::Image drawChaseMask (int pose)
{
    return RearCoupe (pose).draw (Skin::normal, RearCoupe::Layer::paintMask);
}

juce::Image drawChaseWheels (Skin skin, int pose, int frame)
{
    return RearCoupe (pose).drawWheels (skin, frame);
}
}
