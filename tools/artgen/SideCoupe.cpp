/*
 * Draws the side-on coupe from fixed outlines, in the pixel coordinates of the body picture. draw
 * cuts the wheel circles out of the clip first and then paints shadow, panels, details and lamps
 * over one another, with a CoupeInk deciding what suits the chosen layer. drawWheels fills those
 * same circles in a separate picture, shifted to its own origin. The wheel centres and radius are
 * shared by both, so body and wheels meet when one is laid over the other.
 */
#include "SideCoupe.h"

#include "Palette.h"
#include "scenes/SceneGeometry.h"

namespace art
{
namespace
{
    using namespace sceneGeometry;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    // Must stay larger than the wheel radius, since the dark liner fills the ring between the two.
    constexpr float archRadius = 41.0f;

    // The wheel centres in body-picture pixels.
    constexpr juce::Point<float> rearCentre { side::rearWheel.x - side::body.x, side::rearWheel.y - side::body.y };
    constexpr juce::Point<float> frontCentre { side::frontWheel.x - side::body.x, side::frontWheel.y - side::body.y };
    // The lowest point of the rear tyre. The shadows under both wheels use it, so the front tyre
    // touches it only if the two centres share a height.
    constexpr float ground = rearCentre.y + side::wheelRadius;

    juce::Path circle (juce::Point<float> c, float r)
    {
        juce::Path p;
        p.addEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
        return p;
    }
}

juce::Path SideCoupe::profile() const
{
    // Runs from the lower rear corner up over the roof to the nose at the right and back along the
    // sill. The array size is fixed: taking a point out without lowering 22 would leave a stray
    // (0, 0) at the end and pull the outline to the corner.
    static const std::array<juce::Point<float>, 22> outline { {
        { 150, 128 }, { 145, 100 }, { 147, 76 }, { 158, 66 }, { 204, 61 }, { 232, 58 }, { 300, 24 }, { 340, 17 },
        { 392, 17 }, { 414, 22 }, { 488, 55 }, { 505, 60 }, { 600, 68 }, { 652, 78 }, { 670, 94 }, { 671, 114 },
        { 664, 128 }, { 636, 134 }, { 470, 134 }, { 320, 134 }, { 210, 133 }, { 164, 132 } } };

    juce::Path body;
    body.startNewSubPath (outline[0]);

    for (size_t i = 1; i < outline.size(); ++i)
        body.lineTo (outline[i]);

    body.closeSubPath();
    // The rounding reshapes the corners, so the finished curve does not pass through the listed
    // corner points. Fill, reflections and arch liners all take this same path.
    return body.createPathWithRoundedCorners (12.0f);
}

juce::Path SideCoupe::windows() const
{
    juce::Path glass;
    glass.startNewSubPath (240.0f, 60.0f);
    glass.lineTo (302.0f, 30.0f);
    glass.lineTo (340.0f, 24.0f);
    glass.lineTo (392.0f, 24.0f);
    glass.lineTo (410.0f, 28.0f);
    glass.lineTo (472.0f, 58.0f);
    glass.lineTo (250.0f, 62.0f);
    glass.closeSubPath();
    return glass.createPathWithRoundedCorners (8.0f);
}

void SideCoupe::drawShadow (juce::Graphics& g, const CoupeInk& ink) const
{
    if (! ink.drawsEffects())
        return;

    juce::Path pool;
    // The pool reaches from 12 above the ground line to 14 below it, so it lies under the car as
    // well as in front of it.
    pool.addEllipse (120.0f, ground - 12.0f, 580.0f, 26.0f);
    softShadow (g, pool, juce::Colours::black.withAlpha (0.8f), 12.0f, { 0.0f, 2.0f });

    for (const auto c : { rearCentre, frontCentre })
    {
        juce::Path contact;
        // A tighter, darker patch centred on the ground line under each tyre, laid over the wide
        // pool so the car looks heavy where it touches the road.
        contact.addEllipse (c.x - 40.0f, ground - 5.0f, 80.0f, 10.0f);
        softShadow (g, contact, juce::Colours::black.withAlpha (0.95f), 5.0f);
    }
}

void SideCoupe::drawPanels (juce::Graphics& g, const CoupeInk& ink) const
{
    const auto body = profile();

    // The arches: the paint stops at the arch, a dark liner shows between it and the tyre.
    g.saveState();
    juce::Path outsideArches;
    outsideArches.addRectangle (-10.0f, -10.0f, 820.0f, 200.0f);
    outsideArches.addPath (circle (rearCentre, archRadius));
    outsideArches.addPath (circle (frontCentre, archRadius));
    // With the even-odd rule a point in the rectangle alone is crossed once and stays in, while
    // one inside an arch is crossed twice and drops out. Under the non-zero rule the circles could
    // count as filled and the paint would run over the arches.
    outsideArches.setUsingNonZeroWinding (false);
    g.reduceClipRegion (outsideArches);

    ink.paintPanel (g, body, { 400.0f, 20.0f }, 1.1f, { 400.0f, 134.0f }, 0.34f);

    // The reflections are shading on top of the paint, so the mask leaves them out and keeps the
    // plain panel shape.
    if (! ink.isMask())
    {
        // The street reflected along the doors: a dark horizon band and a bright sky line above it.
        g.saveState();
        // Adds to the arch clip instead of replacing it, so the straight bands end both at the
        // silhouette and at the arches.
        g.reduceClipRegion (body);
        g.setColour (juce::Colours::black.withAlpha (0.22f));
        g.fillRect (140.0f, 96.0f, 540.0f, 10.0f);
        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.fillRect (140.0f, 82.0f, 540.0f, 3.0f);
        g.restoreState();
    }

    // Has to come before the liners, because the clip just dropped shuts out the very arches they
    // are drawn in.
    g.restoreState();

    for (const auto c : { rearCentre, frontCentre })
    {
        g.saveState();
        g.reduceClipRegion (body);
        // The same even-odd trick makes a ring, from just outside the tyre to the arch edge. The
        // body clip removes its lower part, which would otherwise hang below the sill.
        juce::Path liner = circle (c, archRadius);
        liner.addPath (circle (c, side::wheelRadius + 0.6f));
        liner.setUsingNonZeroWinding (false);
        ink.part (g, liner, juce::Colour (0xff060607));
        g.restoreState();
    }
}

void SideCoupe::drawDetails (juce::Graphics& g, const CoupeInk& ink) const
{
    const auto glass = windows();
    const auto& palette = paletteFor (ink.getSkin());
    ink.part (g, glass, juce::ColourGradient (juce::Colour (0xff2a303c), 300.0f, 24.0f, juce::Colour (0xff0a0b0f), 380.0f, 62.0f, false));

    if (ink.drawsEffects())
    {
        g.saveState();
        // Holds the coloured street lights to the glass, as their pools are far wider than the
        // windows and would spill over the roof and doors.
        g.reduceClipRegion (glass);
        lightPool (g, { 300.0f, 40.0f }, 120.0f, 30.0f, palette.keyLight.withAlpha (0.4f));
        lightPool (g, { 440.0f, 50.0f }, 100.0f, 30.0f, palette.fillLight.withAlpha (0.35f));
        g.restoreState();
        glassSheen (g, glass, 0.15f);
    }

    // Placed after the glass and its sheen, so it splits one window shape into two. It runs
    // slightly past the glass at top and bottom to leave no sliver.
    juce::Path pillar;
    pillar.addRectangle (372.0f, 22.0f, 9.0f, 42.0f);
    ink.part (g, pillar, juce::Colour (0xff0c0c0e));

    // Door shut lines, the handle, the sill and the mirror.
    juce::Path doorLines;
    doorLines.startNewSubPath (336.0f, 64.0f);
    doorLines.lineTo (338.0f, 130.0f);
    // Starting a second sub-path lifts the pen, so the two shut lines are not joined across the
    // door.
    doorLines.startNewSubPath (484.0f, 62.0f);
    doorLines.lineTo (490.0f, 128.0f);
    ink.line (g, doorLines, 1.6f, juce::Colours::black.withAlpha (0.5f));

    juce::Path handle;
    handle.addRoundedRectangle (398.0f, 76.0f, 24.0f, 5.0f, 2.5f);
    ink.part (g, handle, juce::ColourGradient (juce::Colour (0xffe0e2e8), 398.0f, 76.0f, juce::Colour (0xff4a4c54), 398.0f, 81.0f, false));

    juce::Path sill;
    sill.addRoundedRectangle (296.0f, 126.0f, 200.0f, 8.0f, 3.0f);
    ink.part (g, sill, juce::Colour (0xff111114));

    juce::Path mirror;
    mirror.addRoundedRectangle (466.0f, 48.0f, 22.0f, 13.0f, 5.0f);
    // Uses the body paint like the panels, unlike the handle and sill with their fixed colours. It
    // follows the glass because it overlaps the front corner of the window.
    ink.paintPanel (g, mirror, { 470.0f, 48.0f }, 1.0f, { 470.0f, 61.0f }, 0.5f);

    juce::Path shoulder;
    shoulder.startNewSubPath (160.0f, 74.0f);
    shoulder.quadraticTo (400.0f, 66.0f, 650.0f, 80.0f);
    ink.line (g, shoulder, 1.2f, juce::Colours::black.withAlpha (0.25f));

    juce::Path lowerVent;
    lowerVent.addRoundedRectangle (610.0f, 116.0f, 44.0f, 9.0f, 4.0f);
    ink.part (g, lowerVent, juce::Colour (0xff0a0a0b));
}

void SideCoupe::drawLamps (juce::Graphics& g, const CoupeInk& ink) const
{
    juce::Path head;
    head.startNewSubPath (632.0f, 78.0f);
    head.lineTo (664.0f, 84.0f);
    head.lineTo (668.0f, 94.0f);
    head.lineTo (640.0f, 90.0f);
    head.closeSubPath();
    ink.part (g, head, juce::ColourGradient (juce::Colour (0xfff2f4f8), 664.0f, 86.0f, juce::Colour (0xff8a9098), 632.0f, 84.0f, false));

    juce::Path tail;
    tail.addRoundedRectangle (145.0f, 72.0f, 20.0f, 14.0f, 4.0f);
    // The unlit lens is drawn in both states; the lit one is painted over it further down.
    ink.part (g, tail, juce::Colour (0xff241f21));

    // The lights change the tail lamp alone. The head lamp above looks the same either way.
    if (! ink.lightsOn())
        return;

    const auto glow = juce::Colour (0xffff2a2a);
    lightPool (g, { 150.0f, 79.0f }, 70.0f, 40.0f, glow.withAlpha (0.65f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffc0b8), 150.0f, 76.0f, glow, 165.0f, 86.0f, false));
    // Filled after the glow, so the lens keeps a sharp edge inside the soft red light.
    g.fillPath (tail);
}

juce::Image SideCoupe::draw (Skin skin, Layer layer) const
{
    const CoupeInk ink (skin, layer);
    auto image = transparentCanvas ((int) side::body.w, (int) side::body.h);

    {
        juce::Graphics g (image);

        // Nothing of the body covers the tyres: the wheel frames show through these holes.
        juce::Path outsideWheels;
        outsideWheels.addRectangle (-10.0f, -10.0f, side::body.w + 20.0f, side::body.h + 20.0f);
        outsideWheels.addPath (circle (rearCentre, side::wheelRadius));
        outsideWheels.addPath (circle (frontCentre, side::wheelRadius));
        outsideWheels.setUsingNonZeroWinding (false);
        // Set before anything is painted. Later clips can only narrow it and each is undone by its
        // own restoreState, so shadows and lamp glow stay out of the holes too.
        g.reduceClipRegion (outsideWheels);

        // Back to front: each step paints over the one before, so the shadow stays behind the body
        // and the lamps lie on top of the panels.
        drawShadow (g, ink);
        drawPanels (g, ink);
        drawDetails (g, ink);
        drawLamps (g, ink);
    }

    // Runs once the Graphics is out of scope, when the drawing on the image is complete.
    return CoupeInk::finish (image, ink.isMask());
}

void SideCoupe::drawWheel (juce::Graphics& g, Skin skin, juce::Point<float> c, int frame) const
{
    // Frames from side::wheelFrames up are the blurred picture and ignore the turn. With five
    // spokes the rim looks the same after 72 degrees, so the sharp frames need to cover no more
    // than that.
    const auto blurred = frame >= side::wheelFrames;
    const auto turn = (float) frame * side::wheelFrameRadians;
    const auto r = side::wheelRadius;
    const auto metalLight = skin == Skin::nova ? juce::Colour (0xffe6c9a0) : juce::Colour (0xffd4d8e0);
    const auto metalDark = skin == Skin::nova ? juce::Colour (0xff4a3626) : juce::Colour (0xff3a3d46);
    const auto& palette = paletteFor (skin);

    // Tyre: rubber with a softly lit sidewall and a lettering-free shoulder ring.
    juce::ColourGradient rubber (juce::Colour (0xff2a2a2e), c.x, c.y - r, juce::Colour (0xff09090a), c.x, c.y + r, false);
    g.setGradientFill (rubber);
    g.fillEllipse (c.x - r, c.y - r, r * 2, r * 2);
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.drawEllipse (c.x - r * 0.86f, c.y - r * 0.86f, r * 1.72f, r * 1.72f, 2.0f);
    // The highlight ignores the turn, since the light comes from the street and must stay put
    // while the wheel rolls.
    lightPool (g, { c.x - r * 0.5f, c.y - r * 0.6f }, r * 0.9f, r * 0.5f, palette.keyLight.withAlpha (0.18f));

    // Brake disc and calliper behind the spokes; the calliper does not turn.
    const auto rim = r * 0.7f;
    g.setColour (juce::Colour (0xff1a1a1e));
    g.fillEllipse (c.x - rim, c.y - rim, rim * 2, rim * 2);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6a6c74), c.x, c.y - rim, juce::Colour (0xff2c2d32), c.x, c.y + rim, false));
    g.fillEllipse (c.x - rim * 0.8f, c.y - rim * 0.8f, rim * 1.6f, rim * 1.6f);
    juce::Path calliper;
    // Angles run clockwise from the top, so -1.0 to -0.2 lies at the upper left. The inner 0.62
    // cuts the wedge down to a curved block.
    calliper.addPieSegment (c.x - rim * 0.85f, c.y - rim * 0.85f, rim * 1.7f, rim * 1.7f, -1.0f, -0.2f, 0.62f);
    g.setColour (juce::Colour (0xff2a2c34));
    g.fillPath (calliper);

    // Spokes are built around (0, 0), turned, and moved to the wheel last. Moving first would
    // swing them around the picture's corner.
    const auto place = juce::AffineTransform::translation (c);

    if (blurred)
    {
        // Spinning fast the spokes smear into a soft disc with a faint ghost of their pattern.
        g.setGradientFill (juce::ColourGradient (metalLight.withAlpha (0.55f), c.x, c.y - rim, metalDark.withAlpha (0.6f), c.x, c.y + rim, false));
        g.fillEllipse (c.x - rim, c.y - rim, rim * 2, rim * 2);

        for (int ghost = 0; ghost < 15; ++ghost)
        {
            juce::Path s;
            s.addRoundedRectangle (-2.6f, -rim, 5.2f, rim, 2.0f);
            // Fifteen bars stand 24 degrees apart, three for each of the five spokes, so the smear
            // shows no single position.
            s.applyTransform (juce::AffineTransform::rotation (twoPi * (float) ghost / 15.0f).followedBy (place));
            g.setColour (metalLight.withAlpha (0.07f));
            g.fillPath (s);
        }
    }
    else
    {
        for (int spoke = 0; spoke < side::spokes; ++spoke)
        {
            juce::Path s;
            // The spoke points straight up from a quarter of the rim radius to just inside the
            // lip, and widens from 4.4 to 8.4 pixels on the way.
            s.startNewSubPath (-2.2f, -rim * 0.25f);
            s.lineTo (-4.2f, -rim * 0.96f);
            s.lineTo (4.2f, -rim * 0.96f);
            s.lineTo (2.2f, -rim * 0.25f);
            s.closeSubPath();
            s.applyTransform (juce::AffineTransform::rotation (turn + twoPi * (float) spoke / (float) side::spokes).followedBy (place));
            // The gradient is set in picture coordinates and not turned with the spoke, so the
            // upper left stays bright in every frame.
            g.setGradientFill (juce::ColourGradient (metalLight, c.x - rim * 0.5f, c.y - rim, metalDark, c.x + rim * 0.5f, c.y + rim, false));
            g.fillPath (s);
            g.setColour (juce::Colours::black.withAlpha (0.4f));
            g.strokePath (s, juce::PathStrokeType (0.7f));
        }
    }

    // Rim lip and centre cap with five lug nuts turning with the wheel.
    g.setColour (metalLight.withAlpha (0.9f));
    g.drawEllipse (c.x - rim, c.y - rim, rim * 2, rim * 2, 1.8f);
    g.setGradientFill (juce::ColourGradient (metalLight, c.x, c.y - 6.0f, metalDark, c.x, c.y + 6.0f, false));
    g.fillEllipse (c.x - 6.0f, c.y - 6.0f, 12.0f, 12.0f);

    if (! blurred)
        for (int nut = 0; nut < side::spokes; ++nut)
        {
            // The half step sets the nuts midway between the spokes; with five, the first stands
            // 36 degrees past the top. Sine for x and minus cosine for y measure clockwise from
            // the top, matching the rotation of the spokes.
            const auto a = turn + twoPi * ((float) nut + 0.5f) / (float) side::spokes;
            g.setColour (juce::Colour (0xff101012));
            g.fillEllipse (c.x + 8.5f * std::sin (a) - 1.4f, c.y - 8.5f * std::cos (a) - 1.4f, 2.8f, 2.8f);
        }
}

juce::Image SideCoupe::drawWheels (Skin skin, int frame) const
{
    auto image = transparentCanvas ((int) side::wheels.w, (int) side::wheels.h);
    juce::Graphics g (image);
    // Lets the rest of the method use body coordinates: a wheel at c lands at c plus the offset
    // between the two pictures. It must precede the clip, which is given in the same coordinates.
    g.addTransform (juce::AffineTransform::translation (side::body.x - side::wheels.x, side::body.y - side::wheels.y));

    for (const auto c : { rearCentre, frontCentre })
    {
        g.saveState();
        // The same circle that draw leaves open, so glow and soft edges of the wheel end where the
        // body begins.
        g.reduceClipRegion (circle (c, side::wheelRadius));
        drawWheel (g, skin, c, frame);
        g.restoreState();
    }

    return image;
}
}
