/*
 * Paints the parts of a hardware-style front panel as separate images: surfaces, screws, a meter,
 * a knob, and lamps and buttons in lit and unlit states. Each public function opens a canvas of
 * fixed size, lays shapes on it from back to front, and returns the finished image, so the order
 * of the drawing calls decides what covers what. Rings and screw heads come from shared helpers,
 * which keeps the metal alike across parts. The meter and knob take their measurements from
 * sceneGeometry, while the other parts carry their sizes as literals. Scattered detail comes from
 * generators with fixed seeds, so adding or removing one random draw changes everything drawn
 * after it.
 */
#include "GearArt.h"

#include "Palette.h"
#include "scenes/SceneGeometry.h"

namespace art
{
namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;

    // These two colours are the ends of the metal shading in both chromeRing and cornerScrew, so a
    // change here alters rings and screws together. The normal skin gets a cool grey pair and any
    // other skin a warm brown and cream one.
    juce::Colour chromeDark (Skin skin)  { return skin == Skin::normal ? juce::Colour (0xff2a2b30) : juce::Colour (0xff3a2a22); }
    juce::Colour chromeLight (Skin skin) { return skin == Skin::normal ? juce::Colour (0xffeef0f6) : juce::Colour (0xfffff0dc); }

    // A polished ring lit from above: bright top, dark bottom, a second soft reflection.
    void chromeRing (juce::Graphics& g, juce::Point<float> c, float outer, float inner, Skin skin)
    {
        juce::Path ring;
        ring.addEllipse (c.x - outer, c.y - outer, outer * 2, outer * 2);
        ring.addEllipse (c.x - inner, c.y - inner, inner * 2, inner * 2);
        // Even-odd filling is what opens the hole: a point inside both ellipses counts twice and
        // stays empty. With the default non-zero rule the inner ellipse would be filled too and
        // the ring would become a disc.
        ring.setUsingNonZeroWinding (false);

        // The stops run down the full height of the ring. For a lamp, with outer 76 and centre y
        // 80, the gradient spans y 4 to 156, and the second reflection at 0.8 falls near y 126.
        juce::ColourGradient gradient (chromeLight (skin), c.x, c.y - outer, chromeDark (skin), c.x, c.y + outer, false);
        gradient.addColour (0.35, chromeLight (skin).darker (0.5f));
        gradient.addColour (0.55, chromeDark (skin).brighter (0.2f));
        gradient.addColour (0.8, chromeLight (skin).darker (0.25f));
        g.setGradientFill (gradient);
        g.fillPath (ring);

        g.setColour (juce::Colours::black.withAlpha (0.55f));
        // Line widths grow with the ring but never drop below one pixel: outer 176 gives 3.52
        // here, while anything under 50 would fall to the minimum.
        g.drawEllipse (c.x - inner, c.y - inner, inner * 2, inner * 2, juce::jmax (1.0f, outer * 0.02f));
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawEllipse (c.x - outer + 1, c.y - outer + 1, outer * 2 - 2, outer * 2 - 2, juce::jmax (1.0f, outer * 0.015f));
    }

    void cornerScrew (juce::Graphics& g, juce::Point<float> c, float radius, Skin skin, float slotAngle)
    {
        // The shadow goes down first, shifted right and further down, so that only a crescent of
        // it shows once the head covers the rest.
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillEllipse (c.x - radius + 1.5f, c.y - radius + 3.0f, radius * 2, radius * 2);
        // A radial gradient whose centre sits up and to the left of the head's own centre, which
        // makes the flat disc look domed and lit from that side.
        juce::ColourGradient head (chromeLight (skin), c.x - radius * 0.5f, c.y - radius * 0.6f, chromeDark (skin), c.x + radius * 0.6f, c.y + radius, true);
        g.setGradientFill (head);
        g.fillEllipse (c.x - radius, c.y - radius, radius * 2, radius * 2);

        // The two bars are built around the origin so that the rotation turns them in place.
        // Moving them to the screw first and rotating afterwards would swing the cross around the
        // canvas corner instead.
        juce::Path cross;
        cross.addRoundedRectangle (-radius * 0.7f, -radius * 0.13f, radius * 1.4f, radius * 0.26f, radius * 0.08f);
        cross.addRoundedRectangle (-radius * 0.13f, -radius * 0.7f, radius * 0.26f, radius * 1.4f, radius * 0.08f);
        cross.applyTransform (juce::AffineTransform::rotation (slotAngle).translated (c));
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.fillPath (cross);
        // The pale copy is shifted slightly right and down, then the slot is darkened again on
        // top, leaving a lit sliver along the lower edges that makes the slot look cut in. The
        // order of the three fills matters.
        g.setColour (juce::Colours::white.withAlpha (0.25f));
        g.fillPath (cross, juce::AffineTransform::translation (0.6f, radius * 0.08f));
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillPath (cross);
    }

    juce::Colour lampHue (LampColour colour)
    {
        // There is no default case, so compilers that check enum switches can point out a colour
        // added later without a hue. White is the fallback for a value that matches no case.
        switch (colour)
        {
            case LampColour::green: return juce::Colour (0xff63e36a);
            case LampColour::amber: return juce::Colour (0xffffb23a);
            case LampColour::red:   return juce::Colour (0xffff4433);
            case LampColour::blue:  return juce::Colour (0xff7fd0ff);
        }

        return juce::Colours::white;
    }
}

juce::Image drawGearPanel (Skin skin)
{
    constexpr int width = 920, height = 440;
    const auto nova = skin == Skin::nova;
    auto image = opaqueCanvas (width, height, nova ? juce::Colour (0xff4b2d1d) : juce::Colour (0xff1b1b1f));
    juce::Random random (nova ? 4102 : 4101);

    {
        // The graphics context lives only in this block, so all drawing into the image has ended
        // before addNoise is given it.
        juce::Graphics g (image);
        juce::ColourGradient base (nova ? juce::Colour (0xff5a3722) : juce::Colour (0xff24242a), 0, 0,
                                   nova ? juce::Colour (0xff3c2316) : juce::Colour (0xff141417), 0, (float) height, false);
        g.setGradientFill (base);
        g.fillAll();

        // Brushed metal runs in long horizontal streaks; the grained finish in short, finer ones.
        const auto streaks = nova ? 2600 : 3400;

        for (int i = 0; i < streaks; ++i)
        {
            const auto y = random.nextFloat() * (float) height;
            const auto x = random.nextFloat() * (float) width;
            // Streak lengths run from 20 to 110 pixels for nova and from 120 to 720 for the other
            // skin. Each streak is centred on x, so some run past the canvas edge and are clipped
            // there, which keeps the texture going right up to the sides.
            const auto length = nova ? 20.0f + random.nextFloat() * 90.0f : 120.0f + random.nextFloat() * 600.0f;
            const auto bright = random.nextBool();
            g.setColour ((bright ? juce::Colours::white : juce::Colours::black).withAlpha (0.025f + random.nextFloat() * (nova ? 0.05f : 0.06f)));
            // About one streak in five is thicker, which breaks up the regular look of equal
            // lines.
            g.fillRect (x - length * 0.5f, y, length, random.nextFloat() < 0.2f ? 1.5f : 0.8f);
        }

        // A broad soft sheen across the face, as a lit panel catches the room.
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.0f), 0, 0, juce::Colours::white.withAlpha (0.0f), (float) width, 0, false);
        // The white is fully transparent at both sides and strongest at 42 percent of the width,
        // about x 386 of 920, so the sheen has no hard edge.
        sheen.addColour (0.42, juce::Colours::white.withAlpha (nova ? 0.05f : 0.07f));
        g.setGradientFill (sheen);
        g.fillAll();
    }

    addNoise (image, image.getBounds(), nova ? 0.05f : 0.03f, nova ? 77 : 78);
    return image;
}

juce::Image drawGearWood (Skin skin)
{
    constexpr int width = 140, height = 1650;
    const auto nova = skin == Skin::nova;
    const auto light = nova ? juce::Colour (0xff9a5a30) : juce::Colour (0xff4a3a30);
    const auto dark = nova ? juce::Colour (0xff4a2412) : juce::Colour (0xff1c1612);
    auto image = opaqueCanvas (width, height, light);
    juce::Random random (nova ? 5202 : 5201);

    {
        juce::Graphics g (image);
        // Dark at both long edges and light in the middle, which makes the flat strip look rounded
        // before any grain is added.
        juce::ColourGradient across (dark, 0, 0, dark, (float) width, 0, false);
        across.addColour (0.5, light);
        g.setGradientFill (across);
        g.fillAll();

        // Grain: many long, gently wavering lines of varying darkness.
        for (int line = 0; line < 110; ++line)
        {
            const auto x0 = random.nextFloat() * (float) width;
            // Each line sways 2 to 8 pixels to either side over a period of 200 to 700, so it
            // makes between about two and eight waves down the 1650 pixel height. The random phase
            // keeps neighbouring lines from swaying in step.
            const auto wave = 2.0f + random.nextFloat() * 6.0f;
            const auto period = 200.0f + random.nextFloat() * 500.0f;
            const auto phase = random.nextFloat() * twoPi;
            juce::Path grain;
            grain.startNewSubPath (x0 + wave * std::sin (phase), 0.0f);

            // Steps of 10 land exactly on 1650, so the last point lies on the bottom edge. A
            // height that is not a multiple of 10 would leave the grain short of it.
            for (float y = 10.0f; y <= (float) height; y += 10.0f)
                grain.lineTo (x0 + wave * std::sin (phase + twoPi * y / period), y);

            g.setColour (dark.withAlpha (0.12f + random.nextFloat() * 0.35f));
            g.strokePath (grain, juce::PathStrokeType (0.6f + random.nextFloat() * 2.2f));
        }

        // A knot or two where the grain swirls.
        for (int knot = 0; knot < 2; ++knot)
        {
            // The first knot's centre falls between y 300 and 500 and the second's between 1000
            // and 1200, so they cannot overlap. The largest ring reaches 18 pixels sideways, so
            // with x between 30 and 110 both knots stay inside the 140 pixel width.
            const juce::Point<float> c (30.0f + random.nextFloat() * 80.0f, 300.0f + (float) knot * 700.0f + random.nextFloat() * 200.0f);

            for (int ring = 1; ring < 7; ++ring)
            {
                g.setColour (dark.withAlpha (0.25f));
                g.drawEllipse (c.x - (float) ring * 3.0f, c.y - (float) ring * 9.0f, (float) ring * 6.0f, (float) ring * 18.0f, 1.0f);
            }
        }

        // Oiled finish: a soft highlight down the rounded edge.
        juce::ColourGradient gloss (juce::Colours::white.withAlpha (0.0f), 0, 0, juce::Colours::white.withAlpha (0.0f), (float) width, 0, false);
        // The highlight peaks left of the middle, at x 42, so it does not coincide with the light
        // centre of the base gradient.
        gloss.addColour (0.3, juce::Colours::white.withAlpha (0.12f));
        g.setGradientFill (gloss);
        g.fillAll();
    }

    addNoise (image, image.getBounds(), 0.03f, nova ? 91 : 92);
    return image;
}

juce::Image drawGearScrew (Skin skin)
{
    auto image = transparentCanvas (80, 80);
    juce::Graphics g (image);
    // The centre sits one pixel above the middle to make room for the shadow, which is drawn 3
    // pixels lower: with radius 36 it ends at y 78 of 80.
    cornerScrew (g, { 40.0f, 39.0f }, 36.0f, skin, 0.35f);
    return image;
}

juce::Image drawGearMeter (Skin skin)
{
    using namespace sceneGeometry;
    const auto nova = skin == Skin::nova;
    const auto& palette = paletteFor (skin);
    auto image = transparentCanvas (meter::pixelWidth, meter::pixelHeight);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    // Bezel: a thick dark frame with a chamfered, lit inner edge.
    juce::Path bezel;
    bezel.addRoundedRectangle (bounds.reduced (2.0f), 46.0f);
    fillVertical (g, bezel, nova ? juce::Colour (0xff3b2a20) : juce::Colour (0xff2c2c33), nova ? juce::Colour (0xff140c08) : juce::Colour (0xff0a0a0d));
    rimLight (g, bezel, juce::Colours::white.withAlpha (0.45f), 2.0f);

    const auto faceBox = juce::Rectangle<float> (meter::face.x, meter::face.y, meter::face.w, meter::face.h);
    juce::Path chamfer;
    // The face is painted over this shape later, so only a band 22 pixels wide stays visible
    // around it. Its two shades go from dark to light, the reverse of the bezel's, which makes the
    // edge look sunk rather than raised.
    chamfer.addRoundedRectangle (faceBox.expanded (22.0f), 30.0f);
    fillVertical (g, chamfer, juce::Colour (0xff050506), nova ? juce::Colour (0xff6a4a34) : juce::Colour (0xff5a5a66));

    // Face: warm backlit card, brightest low in the middle where the lamp sits behind it.
    juce::Path face;
    face.addRoundedRectangle (faceBox, meter::faceCorner);
    const auto paper = nova ? juce::Colour (0xfff3d9a4) : juce::Colour (0xffece9e1);
    const auto paperEdge = nova ? juce::Colour (0xffc98f4e) : juce::Colour (0xffb3b0ad);
    // The gradient's radius is the distance from the lamp point to the top left corner. Because
    // that point is centred horizontally, both upper corners reach the edge colour equally.
    juce::ColourGradient backlight (paper.brighter (0.1f), faceBox.getCentreX(), faceBox.getBottom() - 40.0f,
                                    paperEdge, faceBox.getX(), faceBox.getY(), true);
    g.setGradientFill (backlight);
    g.fillPath (face);

    {
        // The light pools are centred on the face's edges, so much of each lies outside it. The
        // clip keeps them and the shadow off the bezel, and the matching restore is needed before
        // the screws can be drawn in the corners.
        g.saveState();
        g.reduceClipRegion (face);

        // Coloured room light on the glass: the skin's two lights from either side.
        lightPool (g, { faceBox.getX(), faceBox.getY() + 40.0f }, 520.0f, 300.0f, palette.keyLight.withAlpha (nova ? 0.16f : 0.12f));
        lightPool (g, { faceBox.getRight(), faceBox.getBottom() }, 520.0f, 300.0f, palette.fillLight.withAlpha (nova ? 0.12f : 0.12f));

        // The face sits deep in the case: inner shadow along the top and sides.
        juce::Path rim;
        // This is a frame with a face-shaped hole, made by even-odd filling, and its shadow falls
        // inward onto the card. The 60 pixel margin exceeds the 26 and 10 passed to softShadow, so
        // the frame's outer edge stays well away from the face.
        rim.addRectangle (faceBox.expanded (60.0f));
        rim.addRoundedRectangle (faceBox.reduced (1.0f), meter::faceCorner);
        rim.setUsingNonZeroWinding (false);
        softShadow (g, rim, juce::Colours::black.withAlpha (0.55f), 26.0f, { 0.0f, 10.0f });

        // Fine paper texture so the face does not read as flat colour.
        juce::Random random (nova ? 611 : 612);

        for (int i = 0; i < 900; ++i)
        {
            // One dot at this opacity is barely visible; the texture comes from 900 of them
            // overlapping unevenly.
            g.setColour (juce::Colours::black.withAlpha (0.018f));
            g.fillEllipse (faceBox.getX() + random.nextFloat() * faceBox.getWidth(), faceBox.getY() + random.nextFloat() * faceBox.getHeight(), 2.0f, 2.0f);
        }

        g.restoreState();
    }

    // Glass: two reflections across the window.
    glassSheen (g, face, 0.22f);
    {
        g.saveState();
        g.reduceClipRegion (face);
        juce::Path streak;
        // The bar is far longer than it needs to look, so its ends stay out of sight. Turned by
        // 0.45 radians and moved to x 820, it leans from about (907, -180) at the top to about
        // (472, 720) at the bottom, and the clip trims it to the glass.
        streak.addRectangle (-40.0f, -200.0f, 46.0f, 1000.0f);
        streak.applyTransform (juce::AffineTransform::rotation (0.45f).translated (820.0f, 0.0f));
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.fillPath (streak);
        g.restoreState();
    }

    // Outlining the face after the glass covers the seam between card and chamfer.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (face, juce::PathStrokeType (2.5f));

    const auto screwRadius = 17.0f;
    // The four screws mirror each other's positions but have different slot angles, so they do not
    // look like copies.
    cornerScrew (g, { 36.0f, 34.0f }, screwRadius, skin, 0.4f);
    cornerScrew (g, { bounds.getRight() - 36.0f, 34.0f }, screwRadius, skin, 1.1f);
    cornerScrew (g, { 36.0f, bounds.getBottom() - 34.0f }, screwRadius, skin, 0.9f);
    cornerScrew (g, { bounds.getRight() - 36.0f, bounds.getBottom() - 34.0f }, screwRadius, skin, 0.2f);
    return image;
}

juce::Image drawGearMeterCap (Skin skin)
{
    auto image = transparentCanvas (200, 58);
    juce::Graphics g (image);
    const auto nova = skin == Skin::nova;

    juce::Path dome;
    // Angles are measured clockwise from the top, so this is the upper half of an ellipse: from
    // (4, 58) over (100, 4) to (196, 58). Closing the path adds the flat base along the bottom
    // edge of the canvas.
    dome.addCentredArc (100.0f, 58.0f, 96.0f, 54.0f, 0.0f, -pi * 0.5f, pi * 0.5f, true);
    dome.closeSubPath();
    // The radial gradient reaches near black about 71 pixels from its centre at the upper left and
    // keeps that colour beyond, so the right end of the dome is in full shade.
    juce::ColourGradient shade (nova ? juce::Colour (0xff5a4030) : juce::Colour (0xff4a4a54), 70.0f, 8.0f,
                                juce::Colour (0xff060607), 120.0f, 58.0f, true);
    g.setGradientFill (shade);
    g.fillPath (dome);

    juce::Path highlight;
    highlight.addEllipse (50.0f, 12.0f, 60.0f, 16.0f);
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.fillPath (highlight);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.strokePath (dome, juce::PathStrokeType (1.5f));
    return image;
}

juce::Image drawGearKnob (Skin skin)
{
    using namespace sceneGeometry;
    auto image = transparentCanvas (knob::pixelSize, knob::pixelSize);
    juce::Graphics g (image);
    const auto nova = skin == Skin::nova;
    const juce::Point<float> c (knob::centre, knob::centre);

    // Knurled skirt: a dark cylinder with sixty ridges, lit from above.
    juce::Path skirt;
    skirt.addEllipse (c.x - knob::radius, c.y - knob::radius, knob::radius * 2, knob::radius * 2);
    juce::ColourGradient body (nova ? juce::Colour (0xff5a4436) : juce::Colour (0xff4a4a52), c.x, c.y - knob::radius,
                               juce::Colour (0xff07070a), c.x, c.y + knob::radius, false);
    g.setGradientFill (body);
    g.fillPath (skirt);

    for (int ridge = 0; ridge < 60; ++ridge)
    {
        // Ridges are 6 degrees apart, with angles measured clockwise from the top, hence sine for
        // x and minus cosine for y.
        const auto a = twoPi * (float) ridge / 60.0f;
        const auto lit = 0.5f + 0.5f * -std::cos (a);   // brighter toward the top
        const auto inner = knob::topRadius + 6.0f, outer = knob::radius - 2.0f;
        g.setColour (juce::Colours::white.withAlpha (0.05f + 0.22f * lit * lit));
        g.drawLine (c.x + inner * std::sin (a), c.y - inner * std::cos (a), c.x + outer * std::sin (a), c.y - outer * std::cos (a), 2.2f);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        // Half a step further on, 3 degrees, so each dark groove falls midway between two ridges.
        const auto b = a + twoPi / 120.0f;
        g.drawLine (c.x + inner * std::sin (b), c.y - inner * std::cos (b), c.x + outer * std::sin (b), c.y - outer * std::cos (b), 1.6f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (c.x - knob::radius + 1, c.y - knob::radius + 1, knob::radius * 2 - 2, knob::radius * 2 - 2, 2.0f);

    // A shadow under the top's lip, then the spun-metal top with its concentric rings.
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // The ellipse is deliberately off centre: it shows 2 pixels above the top, 5 at the sides and
    // 10 below, as a shadow from overhead light would. The metal top must be painted after it.
    g.fillEllipse (c.x - knob::topRadius - 5, c.y - knob::topRadius - 2, (knob::topRadius + 5) * 2, (knob::topRadius + 6) * 2);

    const auto metalLight = nova ? juce::Colour (0xfff6dcb4) : juce::Colour (0xffe8eaf0);
    const auto metalDark = nova ? juce::Colour (0xff7a5a3c) : juce::Colour (0xff70727c);
    juce::ColourGradient top (metalLight, c.x - 60.0f, c.y - 80.0f, metalDark, c.x + 70.0f, c.y + 90.0f, false);
    g.setGradientFill (top);
    g.fillEllipse (c.x - knob::topRadius, c.y - knob::topRadius, knob::topRadius * 2, knob::topRadius * 2);

    // Spun metal catches the light in a bright cross of four soft wedges.
    for (int k = 0; k < 4; ++k)
    {
        juce::Path wedge;
        // The wedges are a quarter turn apart, starting 0.6 radians clockwise from the top, and
        // each is 0.56 radians wide. Even ones are white and odd ones black, so opposite wedges
        // match.
        const auto a = (float) k * pi * 0.5f + 0.6f;
        wedge.addPieSegment (c.x - knob::topRadius, c.y - knob::topRadius, knob::topRadius * 2, knob::topRadius * 2, a - 0.28f, a + 0.28f, 0.0f);
        g.setColour ((k % 2 == 0 ? juce::Colours::white : juce::Colours::black).withAlpha (0.14f));
        g.fillPath (wedge);
    }

    juce::Random random (nova ? 303 : 304);

    // Rings are 2.2 pixels apart and one pixel wide, so the metal shows between them, and the loop
    // stops before the rim.
    for (float r = 4.0f; r < knob::topRadius; r += 2.2f)
    {
        g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (0.03f + random.nextFloat() * 0.05f));
        g.drawEllipse (c.x - r, c.y - r, r * 2, r * 2, 1.0f);
    }

    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.drawEllipse (c.x - knob::topRadius + 1.5f, c.y - knob::topRadius + 1.5f, knob::topRadius * 2 - 3, knob::topRadius * 2 - 3, 1.5f);
    return image;
}

juce::Image drawGearLamp (Skin skin, LampColour colour, bool lit)
{
    auto image = transparentCanvas (160, 160);
    juce::Graphics g (image);
    const juce::Point<float> c (80.0f, 80.0f);
    const auto hue = lampHue (colour);

    chromeRing (g, c, 76.0f, 54.0f, skin);

    // The jewel: a faceted dome; each facet catches a different amount of light.
    const auto base = lit ? hue : hue.withMultipliedSaturation (0.7f).withMultipliedBrightness (0.28f);
    // This disc fills the ring's opening exactly and stays visible in the gaps between the outer
    // facets, which are triangles and do not cover the whole circle.
    g.setColour (base.darker (lit ? 0.1f : 0.6f));
    g.fillEllipse (c.x - 54, c.y - 54, 108, 108);

    constexpr int facets = 12;

    for (int ring = 0; ring < 2; ++ring)
    {
        const auto outer = ring == 0 ? 54.0f : 34.0f, inner = ring == 0 ? 34.0f : 0.0f;

        for (int f = 0; f < facets; ++f)
        {
            // The inner ring is turned by half a facet so that the two rings lock together. With
            // twelve facets, the first outer one has corners at 0 and 30 degrees and its tip at
            // 15, exactly where the first inner one has its first corner. The inner facets all
            // meet at the centre.
            const auto a0 = twoPi * ((float) f + 0.5f * (float) ring) / (float) facets;
            const auto a1 = a0 + twoPi / (float) facets;
            juce::Path facet;
            facet.startNewSubPath (c.x + outer * std::sin (a0), c.y - outer * std::cos (a0));
            facet.lineTo (c.x + outer * std::sin (a1), c.y - outer * std::cos (a1));
            const auto am = (a0 + a1) * 0.5f;
            facet.lineTo (c.x + inner * std::sin (am), c.y - inner * std::cos (am));
            facet.closeSubPath();

            // The value runs from 0 to 1 and peaks at minus 0.7 radians, about 40 degrees left of
            // the top; the facet opposite gets close to 0.
            const auto facing = 0.5f + 0.5f * std::cos (am + 0.7f);  // facets toward the top left are lit
            // When lit, facets facing the light also lose up to 40 percent of their saturation, so
            // they turn towards white and look hot rather than just brighter.
            const auto shade = lit ? base.brighter (0.6f * facing).withMultipliedSaturation (1.0f - 0.4f * facing)
                                   : base.brighter (0.9f * facing);
            g.setColour (shade.withAlpha (0.9f));
            g.fillPath (facet);
            g.setColour (juce::Colours::black.withAlpha (lit ? 0.12f : 0.3f));
            g.strokePath (facet, juce::PathStrokeType (1.0f));
        }
    }

    if (lit)
    {
        // The white centre goes on first and the wider tint over it, so the middle looks hottest
        // while the hue carries out to the jewel's edge.
        lightPool (g, c, 46.0f, juce::Colours::white.withAlpha (0.75f));
        lightPool (g, c, 56.0f, hue.brighter (0.3f).withAlpha (0.5f));
    }

    juce::Path dome;
    dome.addEllipse (c.x - 54, c.y - 54, 108, 108);
    glassSheen (g, dome, lit ? 0.35f : 0.25f);
    // The small glint comes last so that neither glow nor glass dulls it, and it sits at the upper
    // left to agree with the facet lighting.
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    g.fillEllipse (c.x - 30, c.y - 34, 16, 10);
    return image;
}

juce::Image drawGearButton (Skin skin, ButtonColour colour, bool lit)
{
    auto image = transparentCanvas (360, 360);
    juce::Graphics g (image);
    const juce::Point<float> c (180.0f, 180.0f);
    // Any colour other than red is drawn as amber, so a new ButtonColour needs its own case here.
    const auto hue = colour == ButtonColour::red ? juce::Colour (0xffe8402e) : juce::Colour (0xffffaa2e);

    // Bezel: a deep chrome cup with a dark gap around the cap.
    chromeRing (g, c, 176.0f, 132.0f, skin);
    g.setColour (juce::Colour (0xff050505));
    g.fillEllipse (c.x - 132, c.y - 132, 264, 264);

    // The cap: a translucent dome; lit, it glows from within.
    const auto capRadius = 122.0f;
    juce::Path cap;
    cap.addEllipse (c.x - capRadius, c.y - capRadius, capRadius * 2, capRadius * 2);
    const auto core = lit ? hue.brighter (0.5f) : hue.withMultipliedBrightness (0.42f).withMultipliedSaturation (0.85f);
    const auto edge = lit ? hue.darker (0.25f) : hue.withMultipliedBrightness (0.14f);
    // The glow's centre is 10 pixels below the cap's and its radius is about 150. The farthest
    // point of the cap, its top, is 132 away, so the rim gets close to the edge colour without
    // fully reaching it.
    juce::ColourGradient dome (core, c.x, c.y + 10.0f, edge, c.x + capRadius, c.y + capRadius * 0.8f, true);
    g.setGradientFill (dome);
    g.fillPath (cap);

    if (lit)
        lightPool (g, c.translated (0, 8), 90.0f, juce::Colours::white.withAlpha (0.55f));

    // Concentric moulding rings in the cap.
    for (float r = 28.0f; r < capRadius; r += 22.0f)
    {
        g.setColour (juce::Colours::black.withAlpha (lit ? 0.06f : 0.14f));
        g.drawEllipse (c.x - r, c.y - r, r * 2, r * 2, 2.0f);
    }

    // Dome highlight and lower bounce light.
    juce::Path shine;
    shine.addEllipse (c.x - 78, c.y - 108, 156, 84);
    // The fade reaches zero at 30 above the centre, 6 pixels before the ellipse ends, so the
    // highlight has no visible lower edge.
    juce::ColourGradient shineFill (juce::Colours::white.withAlpha (lit ? 0.55f : 0.32f), c.x, c.y - 108,
                                    juce::Colours::white.withAlpha (0.0f), c.x, c.y - 30, false);
    g.setGradientFill (shineFill);
    g.fillPath (shine);
    g.setColour (hue.withAlpha (lit ? 0.5f : 0.15f));
    g.drawEllipse (c.x - capRadius + 4, c.y - capRadius + 4, capRadius * 2 - 8, capRadius * 2 - 8, 3.0f);
    // The dark outline is drawn last, centred on the cap's edge, to give a crisp border against
    // the gap.
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawEllipse (c.x - capRadius, c.y - capRadius, capRadius * 2, capRadius * 2, 2.5f);
    return image;
}
}
