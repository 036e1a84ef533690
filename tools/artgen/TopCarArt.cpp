#include "TopCarArt.h"

#include "ArtTools.h"
#include "scenes/SceneGeometry.h"

namespace art
{
namespace
{
    // Shapes are described in car pixels from the centre (x along the car, nose +600; y across,
    // as shares of the half body width), and mirrored about the centre line.
    struct Station
    {
        float x, halfWidth;
    };

    enum Feature
    {
        rearWing    = 1 << 0,
        bonnetScoop = 1 << 1,
        glassRoof   = 1 << 2,
        roofRails   = 1 << 3,
        spareWheel  = 1 << 4,
        cargoBed    = 1 << 5,
        sideIntakes = 1 << 6,
        engineLouvres = 1 << 7,
        racingStripes = 1 << 8,
        chromeBumpers = 1 << 9,
        centreFin   = 1 << 10,
        lightBars   = 1 << 11,
        fenderFlares = 1 << 12,
        bonnetBulge = 1 << 13
    };

    struct Design
    {
        std::vector<Station> outline;   // tail to nose
        float corner;                   // rounding of the outline
        float rearGlass, roofStart, roofEnd, screenEnd;   // cabin stations along x
        float cabinHalf, roofHalf;      // cabin and roof half widths (shares)
        float mirrorX;
        int features;
        float tyreWidth = 62.0f, tyreLength = 150.0f;
    };

    Design designFor (int index)
    {
        switch (index)
        {
            case 0: return { { { -600, 0.78f }, { -585, 0.94f }, { -420, 1.0f }, { -200, 0.9f }, { 60, 0.88f }, { 330, 0.95f }, { 500, 0.86f }, { 585, 0.6f }, { 600, 0.42f } },
                             70, -340, -140, 70, 250, 0.66f, 0.52f, 200, sideIntakes | engineLouvres };
            case 1: return { { { -600, 0.9f }, { -560, 0.96f }, { -400, 1.0f }, { -180, 0.84f }, { 100, 0.8f }, { 340, 0.94f }, { 520, 0.8f }, { 590, 0.5f }, { 600, 0.3f } },
                             60, -300, -120, 60, 250, 0.6f, 0.44f, 190, rearWing | sideIntakes | centreFin };
            case 2: return { { { -600, 0.9f }, { -590, 0.97f }, { -300, 0.99f }, { 300, 0.99f }, { 590, 0.96f }, { 600, 0.88f } },
                             36, -360, -260, 10, 120, 0.8f, 0.74f, 90, bonnetScoop | racingStripes };
            case 3: return { { { -600, 0.84f }, { -580, 0.95f }, { -380, 1.0f }, { 380, 1.0f }, { 570, 0.94f }, { 600, 0.78f } },
                             60, -360, -210, 150, 300, 0.82f, 0.76f, 230, glassRoof };
            case 4: return { { { -600, 0.9f }, { -590, 0.98f }, { 500, 1.0f }, { 590, 0.95f }, { 600, 0.86f } },
                             44, -560, -480, 190, 330, 0.86f, 0.84f, 260, roofRails };
            case 5: return { { { -600, 0.66f }, { -560, 0.86f }, { -440, 0.98f }, { -250, 0.9f }, { -50, 0.86f }, { 200, 0.92f }, { 480, 0.86f }, { 575, 0.66f }, { 600, 0.46f } },
                             80, -420, -330, -80, 60, 0.7f, 0.62f, 20, chromeBumpers | bonnetBulge };
            case 6: return { { { -600, 0.82f }, { -585, 0.95f }, { -350, 1.0f }, { 300, 0.98f }, { 540, 0.88f }, { 595, 0.66f }, { 600, 0.5f } },
                             90, -440, -360, 230, 330, 0.78f, 0.7f, 270, glassRoof | lightBars };
            default: return { { { -556, 0.92f }, { -548, 0.98f }, { 560, 0.98f }, { 594, 0.92f }, { 600, 0.8f } },
                              30, -150, -110, 230, 330, 0.88f, 0.84f, 260, cargoBed | spareWheel | fenderFlares, 78.0f, 175.0f };
        }
    }

    // The body's half width at a station along the car, between the outline's stations.
    float halfWidthAt (const Design& d, float x, float half)
    {
        const auto& o = d.outline;

        for (size_t i = 1; i < o.size(); ++i)
            if (x <= o[i].x)
                return half * juce::jmap (x, o[i - 1].x, o[i].x, o[i - 1].halfWidth, o[i].halfWidth);

        return half * o.back().halfWidth;
    }

    juce::Path mirroredOutline (const std::vector<Station>& stations, float half, float corner)
    {
        juce::Path polygon;
        polygon.startNewSubPath (stations.front().x, -stations.front().halfWidth * half);

        for (size_t i = 1; i < stations.size(); ++i)
            polygon.lineTo (stations[i].x, -stations[i].halfWidth * half);

        for (auto i = stations.size(); i-- > 0;)
            polygon.lineTo (stations[i].x, stations[i].halfWidth * half);

        polygon.closeSubPath();
        return polygon.createPathWithRoundedCorners (corner);
    }

    juce::Path cabinShape (const Design& d, float half)
    {
        // A glasshouse with bowed sides: narrow at the rear window, widest at the roof,
        // tapering into the windscreen.
        const auto c = d.cabinHalf * half;
        juce::Path cabin;
        cabin.startNewSubPath (d.rearGlass, -c * 0.78f);
        cabin.quadraticTo ((d.rearGlass + d.roofStart) * 0.5f, -c * 1.02f, d.roofStart, -c);
        cabin.lineTo (d.roofEnd, -c);
        cabin.quadraticTo ((d.roofEnd + d.screenEnd) * 0.5f, -c * 0.98f, d.screenEnd, -c * 0.72f);
        cabin.quadraticTo (d.screenEnd + 30.0f, 0.0f, d.screenEnd, c * 0.72f);
        cabin.quadraticTo ((d.roofEnd + d.screenEnd) * 0.5f, c * 0.98f, d.roofEnd, c);
        cabin.lineTo (d.roofStart, c);
        cabin.quadraticTo ((d.rearGlass + d.roofStart) * 0.5f, c * 1.02f, d.rearGlass, c * 0.78f);
        cabin.quadraticTo (d.rearGlass - 22.0f, 0.0f, d.rearGlass, -c * 0.78f);
        cabin.closeSubPath();
        return cabin;
    }

    juce::Path roofShape (const Design& d, float half)
    {
        const auto r = d.roofHalf * half;
        juce::Path roof;
        roof.startNewSubPath (d.roofStart - 4.0f, -r * 0.92f);
        roof.quadraticTo ((d.roofStart + d.roofEnd) * 0.5f, -r * 1.04f, d.roofEnd + 4.0f, -r * 0.92f);
        roof.quadraticTo (d.roofEnd + 18.0f, 0.0f, d.roofEnd + 4.0f, r * 0.92f);
        roof.quadraticTo ((d.roofStart + d.roofEnd) * 0.5f, r * 1.04f, d.roofStart - 4.0f, r * 0.92f);
        roof.quadraticTo (d.roofStart - 14.0f, 0.0f, d.roofStart - 4.0f, -r * 0.92f);
        roof.closeSubPath();
        return roof;
    }

    void drawTyres (juce::Graphics& g, const Design& d, float half)
    {
        using namespace sceneGeometry::topCar;
        for (const auto axle : { rearAxle, frontAxle })
            for (const auto side : { -1.0f, 1.0f })
            {
                const auto x = axle * length, y = side * tyreLine * half * 2.0f;
                juce::Path tyre;
                tyre.addRoundedRectangle (x - d.tyreLength * 0.5f, y - d.tyreWidth * 0.5f, d.tyreLength, d.tyreWidth, 14.0f);
                fillVertical (g, tyre, juce::Colour (0xff2a2a2c), juce::Colour (0xff0c0c0d));

                for (int k = 0; k < 9; ++k)
                {
                    g.setColour (juce::Colours::black.withAlpha (0.5f));
                    g.fillRect (x - d.tyreLength * 0.5f + 10.0f + (float) k * (d.tyreLength - 20.0f) / 8.0f, y - d.tyreWidth * 0.5f + 4.0f, 4.0f, d.tyreWidth - 8.0f);
                }
            }
    }

    void paintBody (juce::Graphics& g, const juce::Path& body, juce::Colour paint, float half)
    {
        // Across the car: dark flanks rolling up to a bright spine; lit a little more toward the nose.
        juce::ColourGradient across (paint.withMultipliedBrightness (0.42f), 0.0f, -half, paint.withMultipliedBrightness (0.42f), 0.0f, half, false);
        across.addColour (0.12, paint.withMultipliedBrightness (0.72f));
        across.addColour (0.3, paint);
        across.addColour (0.5, paint.withMultipliedBrightness (1.06f));
        across.addColour (0.7, paint);
        across.addColour (0.88, paint.withMultipliedBrightness (0.66f));
        g.setGradientFill (across);
        g.fillPath (body);

        g.saveState();
        g.reduceClipRegion (body);
        juce::ColourGradient along (juce::Colours::black.withAlpha (0.25f), -600.0f, 0.0f, juce::Colours::black.withAlpha (0.0f), -250.0f, 0.0f, false);
        g.setGradientFill (along);
        g.fillRect (-600.0f, -half, 1200.0f, 2 * half);

        // Soft specular streaks on the shoulders.
        for (const auto side : { -1.0f, 1.0f })
        {
            juce::Path streak;
            streak.addRoundedRectangle (-420.0f, side * half * 0.55f - 9.0f, 780.0f, 18.0f, 9.0f);
            g.setColour (juce::Colours::white.withAlpha (0.16f));
            g.fillPath (streak);
        }

        g.restoreState();
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.strokePath (body, juce::PathStrokeType (3.0f));
    }

    void drawGlass (juce::Graphics& g, const juce::Path& shape, float alpha)
    {
        const auto b = shape.getBounds();
        juce::ColourGradient glass (juce::Colour (0xff2c3440), b.getX(), b.getY(), juce::Colour (0xff0d1016), b.getRight(), b.getBottom(), false);
        g.setGradientFill (glass);
        g.fillPath (shape);
        glassSheen (g, shape, alpha);
        g.setColour (juce::Colour (0xff08090b));
        g.strokePath (shape, juce::PathStrokeType (4.0f));
    }

    void drawLights (juce::Graphics& g, const Design& d, float half)
    {
        const auto noseHalf = d.outline.back().halfWidth * half;
        const auto tailHalf = d.outline.front().halfWidth * half;
        const auto headHalf = halfWidthAt (d, 560.0f, half) - 46.0f;
        const auto tailLampHalf = halfWidthAt (d, -570.0f, half) - 50.0f;

        for (const auto side : { -1.0f, 1.0f })
        {
            // Headlights: pale lenses with a bright inner strip.
            juce::Path head;
            const auto hy = side * headHalf;
            head.addRoundedRectangle (540.0f, hy - 34.0f, 36.0f, 68.0f, 14.0f);
            g.setColour (juce::Colour (0xff101114));
            g.strokePath (head, juce::PathStrokeType (5.0f));
            fillLinear (g, head, juce::Colour (0xff9aa0a8), { 540.0f, hy }, juce::Colour (0xfff3f5f8), { 576.0f, hy });

            // Indicators, amber, kept apart from the paint by their dark surround.
            juce::Path indicator;
            indicator.addRoundedRectangle (530.0f, hy + side * 44.0f - 7.0f, 24.0f, 14.0f, 5.0f);
            g.setColour (juce::Colour (0xff101114));
            g.strokePath (indicator, juce::PathStrokeType (5.0f));
            g.setColour (juce::Colour (0xffe8a848));
            g.fillPath (indicator);

            // Tail lamps: smoked lenses, dark until the view lights them.
            juce::Path tail;
            const auto ty = side * tailLampHalf;
            const auto tailStart = (d.features & spareWheel) != 0 ? -544.0f : -586.0f;
            tail.addRoundedRectangle (tailStart, ty - 40.0f, 30.0f, 80.0f, 10.0f);
            g.setColour (juce::Colour (0xff0e0e10));
            g.strokePath (tail, juce::PathStrokeType (5.0f));
            fillLinear (g, tail, juce::Colour (0xff3a3436), { tailStart, ty }, juce::Colour (0xff1c1a1b), { tailStart + 30.0f, ty });
        }

        if ((d.features & lightBars) != 0)
        {
            g.setColour (juce::Colour (0xffe6ecf4));
            g.fillRoundedRectangle (580.0f, -noseHalf * 0.7f, 8.0f, noseHalf * 1.4f, 4.0f);
            g.setColour (juce::Colour (0xff2a2628));
            g.fillRoundedRectangle (-594.0f, -tailHalf * 0.9f, 10.0f, tailHalf * 1.8f, 5.0f);
        }
    }

    void drawMirrors (juce::Graphics& g, const Design& d, float half, juce::Colour paint)
    {
        for (const auto side : { -1.0f, 1.0f })
        {
            juce::Path mirror;
            const auto y = side * (halfWidthAt (d, d.mirrorX, half) + 6.0f);
            mirror.addRoundedRectangle (d.mirrorX - 30.0f, y - 13.0f, 46.0f, 26.0f, 12.0f);
            juce::Path arm;
            const auto root = side * halfWidthAt (d, d.mirrorX, half) * 0.9f;
            arm.addRectangle (d.mirrorX - 10.0f, juce::jmin (y, root), 12.0f, std::abs (y - root));
            g.setColour (juce::Colour (0xff111113));
            g.fillPath (arm);
            fillVertical (g, mirror, paint.withMultipliedBrightness (side < 0 ? 0.95f : 0.7f), paint.withMultipliedBrightness (side < 0 ? 0.7f : 0.45f));
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.strokePath (mirror, juce::PathStrokeType (2.5f));
        }
    }

    void panelLines (juce::Graphics& g, const Design& d, float half)
    {
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        const auto c = d.cabinHalf * half;

        for (const auto side : { -1.0f, 1.0f })
        {
            // door shut lines and the bonnet and boot seams
            g.drawLine (d.roofStart + 20.0f, side * c * 1.02f, d.roofStart + 20.0f, side * half * 0.96f, 2.5f);
            g.drawLine (d.screenEnd - 10.0f, side * c * 0.9f, d.screenEnd - 10.0f, side * half * 0.96f, 2.5f);
            g.drawLine (d.screenEnd + 20.0f, side * c * 0.8f, 560.0f, side * c * 0.72f, 2.0f);
        }
    }

    void drawFeatures (juce::Graphics& g, const Design& d, float half, juce::Colour paint)
    {
        const auto f = d.features;

        if ((f & engineLouvres) != 0)
            for (int k = 0; k < 7; ++k)
            {
                g.setColour (juce::Colour (0xff101012));
                g.fillRoundedRectangle (-520.0f + (float) k * 24.0f, -half * 0.42f, 12.0f, half * 0.84f, 5.0f);
            }

        if ((f & sideIntakes) != 0)
            for (const auto side : { -1.0f, 1.0f })
            {
                juce::Path intake;
                intake.startNewSubPath (-300.0f, side * half * 0.98f);
                intake.lineTo (-130.0f, side * half * 0.9f);
                intake.lineTo (-180.0f, side * half * 0.72f);
                intake.lineTo (-300.0f, side * half * 0.78f);
                intake.closeSubPath();
                g.setColour (juce::Colour (0xff0c0c0e));
                g.fillPath (intake.createPathWithRoundedCorners (12.0f));
            }

        if ((f & centreFin) != 0)
        {
            g.setColour (paint.withMultipliedBrightness (0.6f));
            g.fillRoundedRectangle (-500.0f, -7.0f, 200.0f, 14.0f, 7.0f);
            g.setColour (juce::Colours::white.withAlpha (0.25f));
            g.fillRoundedRectangle (-500.0f, -3.0f, 200.0f, 3.0f, 1.5f);
        }

        if ((f & rearWing) != 0)
        {
            juce::Path wing;
            wing.addRoundedRectangle (-600.0f, -half * 1.02f, 96.0f, half * 2.04f, 18.0f);
            g.setColour (juce::Colour (0xff121214));
            g.fillRoundedRectangle (-560.0f, -half * 0.5f, 20.0f, 18.0f, 4.0f);
            g.fillRoundedRectangle (-560.0f, half * 0.5f - 18.0f, 20.0f, 18.0f, 4.0f);
            fillLinear (g, wing, juce::Colour (0xff2a2a2e), { -600.0f, 0.0f }, juce::Colour (0xff0e0e10), { -504.0f, 0.0f });
            g.setColour (juce::Colours::white.withAlpha (0.18f));
            g.fillRoundedRectangle (-590.0f, -half * 0.98f, 10.0f, half * 1.96f, 5.0f);
        }

        if ((f & bonnetScoop) != 0)
        {
            juce::Path scoop;
            scoop.addRoundedRectangle (190.0f, -70.0f, 230.0f, 140.0f, 30.0f);
            fillVertical (g, scoop, paint.withMultipliedBrightness (1.05f), paint.withMultipliedBrightness (0.6f));
            g.setColour (juce::Colour (0xff0b0b0c));
            g.fillRoundedRectangle (390.0f, -54.0f, 22.0f, 108.0f, 8.0f);
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.strokePath (scoop, juce::PathStrokeType (3.0f));
        }

        if ((f & bonnetBulge) != 0)
        {
            juce::Path bulge;
            bulge.addRoundedRectangle (120.0f, -60.0f, 400.0f, 120.0f, 60.0f);
            g.setColour (juce::Colours::white.withAlpha (0.1f));
            g.fillPath (bulge);
            g.setColour (juce::Colours::black.withAlpha (0.25f));
            g.strokePath (bulge, juce::PathStrokeType (2.0f));
        }

        if ((f & racingStripes) != 0)
            for (const auto side : { -1.0f, 1.0f })
            {
                g.setColour (juce::Colour (0xffeeeeea));
                g.fillRect (-600.0f, side * 44.0f - 16.0f, 1200.0f, 32.0f);
            }

        if ((f & chromeBumpers) != 0)
            for (const auto x : { -600.0f, 588.0f })
            {
                juce::Path bumper;
                bumper.addRoundedRectangle (x, -half * 0.7f, 12.0f, half * 1.4f, 6.0f);
                fillLinear (g, bumper, juce::Colour (0xfff4f6f8), { x, -half }, juce::Colour (0xff6a6e74), { x, half });
            }

        if ((f & cargoBed) != 0)
        {
            juce::Path bed;
            bed.addRoundedRectangle (-536.0f, -half * 0.82f, 390.0f, half * 1.64f, 10.0f);
            fillVertical (g, bed, juce::Colour (0xff232325), juce::Colour (0xff141415));

            for (int rib = 0; rib < 9; ++rib)
            {
                const auto y = -half * 0.72f + (float) rib * half * 1.44f / 8.0f;
                g.setColour (juce::Colours::white.withAlpha (0.07f));
                g.fillRect (-526.0f, y - 4.0f, 370.0f, 4.0f);
                g.setColour (juce::Colours::black.withAlpha (0.4f));
                g.fillRect (-526.0f, y, 370.0f, 4.0f);
            }

            g.setColour (juce::Colour (0xff0a0a0b));
            g.strokePath (bed, juce::PathStrokeType (6.0f));
        }

        if ((f & spareWheel) != 0)
        {
            juce::Path spare;
            spare.addRoundedRectangle (-600.0f, -half * 0.42f, 50.0f, half * 0.84f, 16.0f);
            fillLinear (g, spare, juce::Colour (0xff2a2a2c), { -600.0f, 0.0f }, juce::Colour (0xff0d0d0e), { -550.0f, 0.0f });

            for (int k = 0; k < 12; ++k)
            {
                g.setColour (juce::Colours::black.withAlpha (0.55f));
                g.fillRect (-596.0f, -half * 0.4f + (float) k * half * 0.8f / 11.0f, 42.0f, 4.0f);
            }
        }
    }

    void drawRoof (juce::Graphics& g, const Design& d, float half, juce::Colour paint)
    {
        const auto roof = roofShape (d, half);

        if ((d.features & glassRoof) != 0)
        {
            drawGlass (g, roof, 0.2f);
            g.setColour (juce::Colours::white.withAlpha (0.08f));
            g.drawLine (d.roofStart + 30.0f, 0.0f, d.roofEnd - 30.0f, 0.0f, 3.0f);
        }
        else
        {
            juce::ColourGradient shade (paint.withMultipliedBrightness (0.8f), 0.0f, -d.roofHalf * half, paint.withMultipliedBrightness (0.6f), 0.0f, d.roofHalf * half, false);
            shade.addColour (0.4, paint.withMultipliedBrightness (1.05f));
            g.setGradientFill (shade);
            g.fillPath (roof);
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.fillRoundedRectangle (d.roofStart + 30.0f, -d.roofHalf * half * 0.6f, d.roofEnd - d.roofStart - 60.0f, 20.0f, 10.0f);
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.strokePath (roof, juce::PathStrokeType (2.5f));
        }

        if ((d.features & roofRails) != 0)
            for (const auto side : { -1.0f, 1.0f })
            {
                juce::Path rail;
                rail.addRoundedRectangle (d.roofStart, side * d.roofHalf * half * 0.86f - 7.0f, d.roofEnd - d.roofStart, 14.0f, 7.0f);
                fillVertical (g, rail, juce::Colour (0xffd8dbe0), juce::Colour (0xff5a5e64));
                g.setColour (juce::Colours::black.withAlpha (0.6f));
                g.strokePath (rail, juce::PathStrokeType (2.0f));
            }
    }
}

juce::Colour topCarPaint()
{
    return juce::Colour (0xffd01c24);
}

juce::Image drawTopCar (int index)
{
    using namespace sceneGeometry::topCar;
    const auto& car = cars[(size_t) juce::jlimit (0, count - 1, index)];
    const auto design = designFor (index);
    const auto half = (float) car.height * car.trackFactor * 0.5f;
    const auto paint = topCarPaint();

    auto image = transparentCanvas ((int) length, car.height);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::translation (length * 0.5f, (float) car.height * 0.5f));

    const auto body = mirroredOutline (design.outline, half, design.corner);

    if ((design.features & fenderFlares) != 0)
        for (const auto axle : { rearAxle, frontAxle })
        {
            juce::Path flare;
            flare.addRoundedRectangle (axle * length - 110.0f, -half * 1.07f, 220.0f, half * 2.14f, 40.0f);
            g.setColour (juce::Colour (0xff161618));
            g.fillPath (flare);
        }

    drawTyres (g, design, half);
    paintBody (g, body, paint, half);
    panelLines (g, design, half);

    const auto cabin = cabinShape (design, half);
    drawGlass (g, cabin, 0.16f);
    drawRoof (g, design, half, paint);
    drawFeatures (g, design, half, paint);
    drawLights (g, design, half);
    drawMirrors (g, design, half, paint);
    return image;
}
}
