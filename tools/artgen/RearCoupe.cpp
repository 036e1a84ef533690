#include "RearCoupe.h"

#include "Palette.h"
#include "scenes/SceneGeometry.h"

namespace art
{
namespace
{
    using sceneGeometry::chase::poses;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    constexpr float degrees = juce::MathConstants<float>::pi / 180.0f;

    // Heights in body-picture pixels, the road at the bottom of the tyres.
    constexpr float roofTop = 24.0f, shoulder = 64.0f, deck = 78.0f, lightTop = 86.0f, lightBottom = 100.0f;
    constexpr float fenderLip = 12.0f, bumperBottom = 150.0f, diffuserBottom = 168.0f, ground = 176.0f;

    // The flank of a turned pose recedes toward the street's horizon: its far end stands this
    // share of the way up toward it, and its first metres look longer than the last.
    constexpr float horizon = 8.0f, flankRise = 0.2f, nearStretch = 0.9f;

    // Along the flank, from the tail (0) to the nose (1): the glasshouse, the door, the side
    // intake and the front wheel.
    constexpr float glassStart = 0.16f, roofStart = 0.3f, roofEnd = 0.56f, glassEnd = 0.7f;
    constexpr float doorFront = 0.72f, intakeStart = 0.2f, intakeEnd = 0.42f;
    constexpr float frontWheelStart = 0.76f, frontWheelEnd = 0.93f, rearWheelStart = 0.0f, rearWheelEnd = 0.2f;
    constexpr float tyreRadius = 48.0f;
    constexpr float steeredFace = 0.3f;     // the front wheel's face, half as wide as it is high at least

    // The tread has thirty blocks round the tyre, so twelve frames of six degrees are a whole
    // number of blocks and frame 12 would equal frame 0.
    constexpr float treadPitch = twoPi / 30.0f;
    constexpr float frameStep = 6.0f * degrees;

    juce::Rectangle<float> toRectangle (const sceneGeometry::Box& box)
    {
        return { box.x, box.y, box.w, box.h };
    }

    std::array<juce::Rectangle<float>, 2> archesOf (int pose)
    {
        const auto& p = poses[(size_t) pose];
        return { toRectangle (p.leftArch), toRectangle (p.rightArch) };
    }
}

RearCoupe::RearCoupe (int p) : pose (juce::jlimit (0, 2, p))
{
    switch (pose)
    {
        case 0:
            left = 94.0f; right = 378.0f; flankSide = -1; flankWidth = 84.0f; cabinShift = -12.0f;
            tyres = { { { 97.0f, 62.0f, 0.0f, 0.0f }, { 309.0f, 58.0f, 0.0f, 0.0f } } };
            break;
        case 2:
            left = 100.0f; right = 392.0f; flankSide = 1; flankWidth = 136.0f; cabinShift = 18.0f;
            tyres = { { { 111.0f, 58.0f, 0.0f, 0.0f }, { 321.0f, 62.0f, 408.0f, 24.0f } } };
            break;
        default:
            left = 100.0f; right = 392.0f; flankSide = 0; flankWidth = 0.0f; cabinShift = 0.0f;
            tyres = { { { 111.0f, 58.0f, 0.0f, 0.0f }, { 323.0f, 58.0f, 0.0f, 0.0f } } };
            break;
    }

    centre = (left + right) * 0.5f;
}

juce::Path RearCoupe::tyreWindows() const
{
    juce::Path windows;

    for (const auto& arch : archesOf (pose))
        windows.addRoundedRectangle (arch.getX(), arch.getY() + fenderLip, arch.getWidth(), arch.getHeight() - fenderLip, 14.0f);

    return windows;
}

juce::Path RearCoupe::mainBody() const
{
    const auto w = right - left;
    juce::Path body;
    body.startNewSubPath (left + 2.0f, bumperBottom - 4.0f);
    body.lineTo (left - 3.0f, 104.0f);
    body.lineTo (left + 10.0f, shoulder + 6.0f);
    body.lineTo (left + w * 0.2f, shoulder - 4.0f);
    body.lineTo (left + w * 0.28f, deck - 2.0f);
    body.lineTo (right - w * 0.28f, deck - 2.0f);
    body.lineTo (right - w * 0.2f, shoulder - 4.0f);
    body.lineTo (right - 10.0f, shoulder + 6.0f);
    body.lineTo (right + 3.0f, 104.0f);
    body.lineTo (right - 2.0f, bumperBottom - 4.0f);
    body.lineTo (right - 30.0f, bumperBottom + 2.0f);
    body.lineTo (left + 30.0f, bumperBottom + 2.0f);
    body.closeSubPath();
    return body.createPathWithRoundedCorners (14.0f);
}

juce::Point<float> RearCoupe::onFlank (float t, float y) const
{
    const auto reach = t * (1.0f + nearStretch) / (1.0f + nearStretch * t);
    const auto edge = flankSide < 0 ? left : right;
    return { edge + (float) flankSide * flankWidth * reach, y + (horizon - y) * flankRise * reach };
}

juce::Point<float> RearCoupe::onGlass (float t, float y) const
{
    // The glasshouse leans in from the shoulders to the roof's edge.
    const auto tumble = (flankSide < 0 ? centre + cabinShift - (right - left) * 0.27f - left
                                       : right - (centre + cabinShift + (right - left) * 0.27f));
    const auto lean = juce::jlimit (0.0f, 1.0f, (shoulder - y) / (shoulder - roofTop));
    return onFlank (t, y).translated (-(float) flankSide * tumble * lean, 0.0f);
}

juce::Path RearCoupe::flank() const
{
    juce::Path side;

    if (flankSide == 0)
        return side;

    // The side in profile: the shoulder running forward, the lower bonnet line, the nose, then
    // back along the sill with the front wheel's arch cut out of it.
    // It starts under the rear face's rounded corners, so no gap opens at the join.
    const auto underRearFace = -(float) flankSide * 16.0f;
    side.startNewSubPath (onFlank (0.0f, shoulder + 2.0f).translated (underRearFace, 0.0f));
    side.lineTo (onFlank (0.0f, shoulder + 4.0f));
    side.lineTo (onFlank (glassEnd, shoulder + 4.0f));
    side.lineTo (onFlank (doorFront + 0.06f, shoulder + 12.0f));
    side.lineTo (onFlank (1.0f, shoulder + 24.0f));
    side.lineTo (onFlank (1.0f, bumperBottom - 14.0f));
    side.lineTo (onFlank (frontWheelEnd + 0.02f, bumperBottom - 8.0f));

    for (int k = 0; k <= 8; ++k)
    {
        const auto a = juce::MathConstants<float>::pi * (float) k / 8.0f;
        const auto t = frontWheelEnd + 0.02f - (frontWheelEnd - frontWheelStart + 0.04f) * (0.5f - 0.5f * std::cos (a));
        side.lineTo (onFlank (t, bumperBottom - 8.0f - (tyreRadius + 6.0f) * std::sin (a)));
    }

    side.lineTo (onFlank (frontWheelStart - 0.02f, bumperBottom - 4.0f));
    side.lineTo (onFlank (0.0f, bumperBottom - 4.0f));
    side.lineTo (onFlank (0.0f, bumperBottom - 4.0f).translated (underRearFace, 0.0f));
    side.closeSubPath();
    return side.createPathWithRoundedCorners (8.0f);
}

void RearCoupe::drawShadow (juce::Graphics& g, const CoupeInk& ink) const
{
    if (! ink.drawsEffects())
        return;

    const auto spanLeft = juce::jmin (left, left + (float) juce::jmin (0, flankSide) * flankWidth) - 34.0f;
    const auto spanRight = juce::jmax (right, right + (float) juce::jmax (0, flankSide) * flankWidth) + 34.0f;
    juce::Path pool;
    pool.addEllipse (spanLeft, ground - 22.0f, spanRight - spanLeft, 50.0f);
    softShadow (g, pool, juce::Colours::black.withAlpha (0.75f), 18.0f, { 0.0f, 4.0f });

    if (flankSide != 0)
    {
        // The shadow follows the flank's foot as it recedes.
        juce::Path under;
        under.startNewSubPath (onFlank (0.0f, ground + 8.0f).translated ((float) flankSide * 20.0f, 0.0f));
        under.lineTo (onFlank (1.0f, ground + 6.0f).translated ((float) flankSide * 12.0f, 0.0f));
        under.lineTo (onFlank (1.0f, ground - 8.0f).translated (-(float) flankSide * 30.0f, 0.0f));
        under.lineTo (onFlank (0.0f, ground - 10.0f).translated (-(float) flankSide * 60.0f, 0.0f));
        under.closeSubPath();
        softShadow (g, under, juce::Colours::black.withAlpha (0.8f), 10.0f);
    }

    juce::Path core;
    core.addRoundedRectangle (left + 20.0f, ground - 10.0f, right - left - 40.0f, 18.0f, 9.0f);
    softShadow (g, core, juce::Colours::black.withAlpha (0.9f), 8.0f);
}

void RearCoupe::drawFlankWheel (juce::Graphics& g, const CoupeInk& ink, float start, float end, float leastFace) const
{
    // Along the turned flank a wheel is seen at a slant: a dark well, the tyre's sidewall and a
    // five-spoke rim. A steered front wheel turns its face further toward the camera than the
    // flank does (leastFace, a share of its height), so its spokes read; its face then stands a
    // little proud of the arch.
    const auto back = onFlank (start, ground), front = onFlank (end, ground);
    const auto axleBack = onFlank (start, ground - tyreRadius), axleFront = onFlank (end, ground - tyreRadius);
    const auto centreX = (axleBack.x + axleFront.x) * 0.5f, centreY = (axleBack.y + axleFront.y) * 0.5f;
    const auto wellRx = std::abs (front.x - back.x) * 0.5f, ry = ((back.y - axleBack.y) + (front.y - axleFront.y)) * 0.5f;
    const auto rx = juce::jmax (wellRx, leastFace * ry);

    juce::Path well;
    well.addEllipse (centreX - wellRx * 1.15f, centreY - ry * 1.12f, wellRx * 2.3f, ry * 2.0f);
    ink.part (g, well, juce::Colour (0xff040405));

    juce::Path tyre;
    tyre.addEllipse (centreX - rx, centreY - ry, rx * 2.0f, ry * 2.0f);
    ink.part (g, tyre, juce::ColourGradient (juce::Colour (0xff222226), centreX, centreY - ry, juce::Colour (0xff0a0a0c), centreX, centreY + ry, false));

    juce::Path sidewall;
    sidewall.addEllipse (centreX - rx * 0.9f, centreY - ry * 0.9f, rx * 1.8f, ry * 1.8f);
    ink.line (g, sidewall, 1.2f, juce::Colour (0xff2c2c31));

    const auto nova = ink.getSkin() == Skin::nova;
    const auto metalLight = nova ? juce::Colour (0xffd8b890) : juce::Colour (0xffc8ccd4);
    const auto metalDark = nova ? juce::Colour (0xff4a3424) : juce::Colour (0xff3a3c44);
    constexpr float rimR = 0.68f;

    // The dish is dark between the spokes; the spokes catch the light from above.
    juce::Path dish;
    dish.addEllipse (centreX - rx * rimR, centreY - ry * rimR, rx * rimR * 2.0f, ry * rimR * 2.0f);
    ink.part (g, dish, juce::ColourGradient (metalDark.darker (0.5f), centreX, centreY - ry, metalDark.darker (0.2f), centreX, centreY + ry, false));

    const auto face = juce::AffineTransform::scale (rx, ry).translated (centreX, centreY);
    const auto spokeFill = juce::ColourGradient (metalLight, centreX, centreY - ry * rimR, metalDark, centreX, centreY + ry * rimR, false);

    for (int spoke = 0; spoke < sceneGeometry::side::spokes; ++spoke)
    {
        const auto a = twoPi * ((float) spoke + 0.5f) / (float) sceneGeometry::side::spokes;
        juce::Path s;
        s.addRoundedRectangle (-0.08f, -rimR + 0.05f, 0.16f, rimR - 0.1f, 0.05f);
        s.applyTransform (juce::AffineTransform::rotation (a).followedBy (face));
        ink.part (g, s, spokeFill);
    }

    juce::Path lip;
    lip.addEllipse (centreX - rx * rimR, centreY - ry * rimR, rx * rimR * 2.0f, ry * rimR * 2.0f);
    ink.line (g, lip, 1.4f, metalLight.withAlpha (0.75f));

    juce::Path hub;
    hub.addEllipse (centreX - rx * 0.15f, centreY - ry * 0.15f, rx * 0.3f, ry * 0.3f);
    ink.part (g, hub, juce::ColourGradient (metalLight.darker (0.2f), centreX, centreY - ry * 0.15f, metalDark, centreX, centreY + ry * 0.15f, false));

    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.fillEllipse (centreX - rx * 1.1f, centreY + ry - 4.0f, rx * 2.2f, 5.0f);
}

void RearCoupe::drawRearQuarter (juce::Graphics& g, const CoupeInk& ink) const
{
    // The rear quarter between the rear pillar, the glasshouse's side and the rear face's top
    // corner: paint under all three, so no street shows through where they meet.
    const auto s = (float) flankSide;
    const auto w = right - left;
    const auto top = centre + cabinShift;
    const auto edge = flankSide < 0 ? left : right;

    juce::Path quarter;
    quarter.startNewSubPath (top + s * (w * 0.27f - 10.0f), roofTop + 4.0f);
    quarter.lineTo (onGlass (0.08f, roofTop + 3.0f));
    quarter.lineTo (onFlank (0.04f, shoulder + 10.0f));
    quarter.lineTo (edge - s * 18.0f, shoulder + 12.0f);
    quarter.lineTo (centre + s * (w * 0.39f - 14.0f), deck - 6.0f);
    quarter.closeSubPath();
    ink.paintPanel (g, quarter, { top, roofTop }, 0.9f, { top, shoulder }, 0.55f);
}

void RearCoupe::drawFlank (juce::Graphics& g, const CoupeInk& ink) const
{
    if (flankSide == 0)
        return;

    // The front tyre's tread shows below the sill, inboard of its sidewall.
    const auto treadBack = onFlank (frontWheelStart + 0.02f, ground), treadFront = onFlank (frontWheelEnd - 0.02f, ground);
    const auto treadX = juce::jmin (treadBack.x, treadFront.x) - (flankSide > 0 ? 30.0f : 0.0f);
    const auto treadRadius = (treadBack.y + treadFront.y) * 0.5f - onFlank (frontWheelStart, ground - tyreRadius).y;
    juce::Path tread;
    tread.addRoundedRectangle (treadX, (treadBack.y + treadFront.y) * 0.5f - 2.0f * treadRadius,
                               std::abs (treadFront.x - treadBack.x) + 30.0f, 2.0f * treadRadius, 8.0f);
    ink.part (g, tread, juce::ColourGradient (juce::Colour (0xff26262a), treadX, 0.0f, juce::Colour (0xff08080a), treadX + 40.0f, 0.0f, false));

    drawRearQuarter (g, ink);

    // The glasshouse's side runs on from the rear pillar: the sail panel, then the glass.
    juce::Path frame;
    // It starts under the rear pillar and the roof's rounded corner, which are drawn over it.
    const auto underCabin = -(float) flankSide * 14.0f;
    // Its foot runs under the flank's top edge, which is drawn over it, so the two meet without a seam.
    frame.startNewSubPath (onFlank (0.0f, shoulder + 10.0f).translated (underCabin, 0.0f));
    frame.lineTo (onGlass (0.0f, roofTop + 1.0f).translated (underCabin, 0.0f));
    frame.lineTo (onGlass (0.06f, roofTop));
    frame.lineTo (onGlass (roofEnd + 0.02f, roofTop));
    frame.lineTo (onGlass (glassEnd + 0.04f, shoulder + 4.0f));
    frame.lineTo (onFlank (glassEnd, shoulder + 10.0f));
    frame.closeSubPath();
    const auto glasshouse = frame.createPathWithRoundedCorners (6.0f);
    ink.paintPanel (g, glasshouse, onGlass (0.2f, roofTop), 0.95f, onGlass (0.2f, shoulder), 0.5f);

    const auto side = flank();
    const auto b = side.getBounds();
    ink.paintPanel (g, side, { b.getCentreX(), onFlank (0.0f, shoulder).y }, 0.86f, { b.getCentreX(), b.getBottom() }, 0.32f);

    const auto& palette = paletteFor (ink.getSkin());
    const auto street = flankSide < 0 ? palette.keyLight : palette.fillLight;

    if (ink.drawsEffects())
    {
        // The flank turned toward the kerb takes that side's street light along its shoulder,
        // and its far end falls into the dark.
        g.saveState();
        g.reduceClipRegion (side);
        lightPool (g, onFlank (0.3f, shoulder + 26.0f), b.getWidth() * 0.7f, 30.0f, street.withAlpha (0.4f));
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.0f), onFlank (0.5f, 100.0f),
                                                 juce::Colours::black.withAlpha (0.35f), onFlank (1.0f, 100.0f), false));
        g.fillPath (side);
        g.restoreState();
    }

    // The shoulder's crease catches the light; below it runs a shadowed line to the nose.
    juce::Path shoulderLine;
    shoulderLine.startNewSubPath (onFlank (0.0f, shoulder + 6.0f));
    shoulderLine.lineTo (onFlank (glassEnd, shoulder + 6.0f));
    shoulderLine.lineTo (onFlank (doorFront + 0.06f, shoulder + 14.0f));
    juce::Path shoulderSheen;
    juce::PathStrokeType (1.6f).createStrokedPath (shoulderSheen, shoulderLine);
    ink.paintHighlight (g, shoulderSheen, 0.32f);

    juce::Path crease;
    crease.startNewSubPath (onFlank (0.0f, 106.0f));
    crease.lineTo (onFlank (1.0f, 110.0f));
    ink.paintShade (g, crease, 1.5f, 0.3f);

    // The door's shut lines and the side intake with its strakes in front of the rear wheel.
    for (const auto t : { intakeEnd + 0.03f, doorFront })
    {
        juce::Path gap;
        gap.startNewSubPath (onFlank (t, shoulder + 8.0f));
        gap.lineTo (onFlank (t - 0.01f, bumperBottom - 8.0f));
        ink.paintShade (g, gap, 1.2f, 0.55f);
    }

    juce::Path intake;
    intake.startNewSubPath (onFlank (intakeStart, 96.0f));
    intake.lineTo (onFlank (intakeEnd, 94.0f));
    intake.lineTo (onFlank (intakeEnd, 124.0f));
    intake.lineTo (onFlank (intakeStart + 0.03f, 128.0f));
    intake.closeSubPath();
    ink.part (g, intake, juce::ColourGradient (juce::Colour (0xff050506), onFlank (intakeStart, 96.0f), juce::Colour (0xff1c1c20), onFlank (intakeStart, 128.0f), false));

    for (int strake = 1; strake < 5; ++strake)
    {
        const auto y = 96.0f + 6.4f * (float) strake;
        juce::Path bar, strakeShape;
        bar.startNewSubPath (onFlank (intakeStart + 0.01f, y));
        bar.lineTo (onFlank (intakeEnd, y - 1.0f));
        juce::PathStrokeType (1.8f).createStrokedPath (strakeShape, bar);
        ink.part (g, strakeShape, juce::Colour (0xff2c2c32));
    }

    // The sill: a dark rocker along the bottom of the flank.
    juce::Path sill;
    sill.startNewSubPath (onFlank (0.0f, bumperBottom - 12.0f));
    sill.lineTo (onFlank (frontWheelStart - 0.03f, bumperBottom - 12.0f));
    sill.lineTo (onFlank (frontWheelStart - 0.02f, bumperBottom - 4.0f));
    sill.lineTo (onFlank (0.0f, bumperBottom - 4.0f));
    sill.closeSubPath();
    ink.part (g, sill, juce::Colour (0xff121216));

    // The side glass, leaning in from the shoulder to the roof's edge.
    juce::Path glass;
    glass.startNewSubPath (onGlass (glassStart, shoulder + 1.0f));
    glass.lineTo (onGlass (roofStart, roofTop + 6.0f));
    glass.lineTo (onGlass (roofEnd, roofTop + 6.0f));
    glass.lineTo (onGlass (glassEnd, shoulder + 1.0f));
    glass.closeSubPath();
    const auto window = glass.createPathWithRoundedCorners (5.0f);

    ink.part (g, window, juce::ColourGradient (juce::Colour (0xff2a303c), onGlass (0.4f, roofTop), juce::Colour (0xff0a0b10), onGlass (0.4f, shoulder), false));

    if (ink.drawsEffects())
    {
        g.saveState();
        g.reduceClipRegion (window);
        lightPool (g, onGlass (0.45f, roofTop + 14.0f), b.getWidth() * 0.5f, 16.0f, street.withAlpha (0.35f));
        g.restoreState();
        glassSheen (g, window, 0.14f);
    }

    // A B-pillar splits the glass over the door's rear edge.
    juce::Path pillar;
    pillar.startNewSubPath (onGlass (intakeEnd + 0.03f, shoulder));
    pillar.lineTo (onGlass (intakeEnd + 0.05f, roofTop + 5.0f));
    ink.line (g, pillar, 2.2f, juce::Colour (0xff0c0c10));

    // The nose: a dark bumper lip under it and an amber marker lamp on its corner.
    juce::Path lip;
    lip.startNewSubPath (onFlank (frontWheelEnd + 0.02f, bumperBottom - 12.0f));
    lip.lineTo (onFlank (1.0f, bumperBottom - 18.0f));
    lip.lineTo (onFlank (1.0f, bumperBottom - 12.0f));
    lip.lineTo (onFlank (frontWheelEnd + 0.02f, bumperBottom - 6.0f));
    lip.closeSubPath();
    ink.part (g, lip, juce::Colour (0xff111115));

    const auto markerAt = onFlank (0.975f, shoulder + 30.0f);
    juce::Path marker;
    marker.addRoundedRectangle (markerAt.x - 3.0f, markerAt.y - 3.0f, 6.0f, 6.0f, 2.0f);
    ink.part (g, marker, juce::ColourGradient (juce::Colour (0xffffc070), markerAt.x, markerAt.y - 3.0f, juce::Colour (0xffb05a10), markerAt.x, markerAt.y + 3.0f, false));

    drawFlankWheel (g, ink, frontWheelStart, frontWheelEnd, steeredFace);

    // Where the wheel frames do not reach the flank, the near rear wheel's face is drawn here.
    if (tyres[flankSide < 0 ? 0 : 1].faceRadius <= 0.0f)
        drawFlankWheel (g, ink, rearWheelStart, rearWheelEnd, 0.0f);
}

void RearCoupe::drawRearFace (juce::Graphics& g, const CoupeInk& ink) const
{
    const auto body = mainBody();
    ink.paintPanel (g, body, { centre, shoulder }, 1.08f, { centre, bumperBottom }, 0.42f);
    reflectStreet (g, ink, body);

    // Haunches: the shoulders over the wheels catch the light from above.
    for (const auto sx : { -1.0f, 1.0f })
    {
        juce::Path haunch;
        const auto x = sx < 0 ? left + 8.0f : right - 58.0f;
        haunch.addRoundedRectangle (x, shoulder + 2.0f, 50.0f, 12.0f, 6.0f);
        ink.paintHighlight (g, haunch, 0.14f);
    }

    juce::Path deckLine;
    deckLine.startNewSubPath (left + (right - left) * 0.26f, deck + 3.0f);
    deckLine.lineTo (right - (right - left) * 0.26f, deck + 3.0f);
    ink.paintShade (g, deckLine, 2.0f, 0.45f);

    juce::Path bumperCrease;
    bumperCrease.startNewSubPath (left + 8.0f, 112.0f);
    bumperCrease.lineTo (right - 8.0f, 112.0f);
    ink.paintShade (g, bumperCrease, 1.6f, 0.4f);

    juce::Path bumperSheen;
    bumperSheen.addRoundedRectangle (left + 20.0f, 114.0f, right - left - 40.0f, 5.0f, 2.5f);
    ink.paintHighlight (g, bumperSheen, 0.1f);

    // Number plate, diffuser with fins, twin exhausts.
    juce::Path plate;
    plate.addRoundedRectangle (centre - 36.0f, 118.0f, 72.0f, 20.0f, 3.0f);
    ink.part (g, plate, juce::ColourGradient (juce::Colour (0xffdedcd6), centre, 118.0f, juce::Colour (0xff9a9892), centre, 138.0f, false));

    for (int k = 0; k < 6; ++k)
    {
        juce::Path mark;
        mark.addRectangle (centre - 28.0f + (float) k * 10.0f, 123.0f, 6.0f, 10.0f);
        ink.part (g, mark, juce::Colour (0xff2a2a30));
    }

    juce::Path diffuser;
    diffuser.startNewSubPath (left + 30.0f, bumperBottom - 6.0f);
    diffuser.lineTo (right - 30.0f, bumperBottom - 6.0f);
    diffuser.lineTo (right - 52.0f, diffuserBottom);
    diffuser.lineTo (left + 52.0f, diffuserBottom);
    diffuser.closeSubPath();
    ink.part (g, diffuser, juce::ColourGradient (juce::Colour (0xff1e1e22), centre, bumperBottom, juce::Colour (0xff060607), centre, diffuserBottom, false));

    for (int fin = 0; fin < 5; ++fin)
    {
        juce::Path f;
        f.addRectangle (centre - 44.0f + (float) fin * 22.0f, bumperBottom - 4.0f, 3.0f, diffuserBottom - bumperBottom + 2.0f);
        ink.part (g, f, juce::Colour (0xff2c2c32));
    }

    for (const auto sx : { -1.0f, 1.0f })
    {
        juce::Path tip;
        tip.addEllipse (centre + sx * 80.0f - 15.0f, 150.0f, 30.0f, 15.0f);
        ink.part (g, tip, juce::ColourGradient (juce::Colour (0xffe8e8ec), centre, 150.0f, juce::Colour (0xff54545c), centre, 165.0f, false));
        juce::Path bore;
        bore.addEllipse (centre + sx * 80.0f - 11.0f, 153.0f, 22.0f, 9.5f);
        ink.part (g, bore, juce::Colour (0xff050506));
    }
}

void RearCoupe::reflectStreet (juce::Graphics& g, const CoupeInk& ink, const juce::Path& panel) const
{
    if (! ink.drawsEffects())
        return;

    // The street's two lights glance off the rear quarters, the horizon lies across the
    // bootlid as a dark band under a bright line, and the lower valance falls into shade.
    const auto& palette = paletteFor (ink.getSkin());
    const auto w = right - left;
    g.saveState();
    g.reduceClipRegion (panel);
    lightPool (g, { left + 8.0f, shoulder + 30.0f }, w * 0.3f, 50.0f, palette.keyLight.withAlpha (0.3f));
    lightPool (g, { right - 8.0f, shoulder + 30.0f }, w * 0.3f, 50.0f, palette.fillLight.withAlpha (0.26f));
    g.setColour (juce::Colours::black.withAlpha (0.16f));
    g.fillRect (left, 103.0f, w, 7.0f);
    g.setColour (juce::Colours::white.withAlpha (0.14f));
    g.fillRect (left + 10.0f, deck + 5.0f, w - 20.0f, 2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.0f), centre, 120.0f, juce::Colours::black.withAlpha (0.3f), centre, bumperBottom + 2.0f, false));
    g.fillRect (left - 10.0f, 120.0f, w + 20.0f, bumperBottom - 118.0f);
    g.restoreState();
}

void RearCoupe::drawCabin (juce::Graphics& g, const CoupeInk& ink) const
{
    const auto top = centre + cabinShift;
    const auto w = right - left;

    // Roof and C-pillars, then the rear window set into them.
    juce::Path cabin;
    cabin.startNewSubPath (top - w * 0.27f, roofTop);
    cabin.lineTo (top + w * 0.27f, roofTop);
    cabin.lineTo (centre + w * 0.39f, deck);
    cabin.lineTo (centre - w * 0.39f, deck);
    cabin.closeSubPath();
    const auto pillars = cabin.createPathWithRoundedCorners (16.0f);
    ink.paintPanel (g, pillars, { top, roofTop }, 1.0f, { top, deck }, 0.55f);

    juce::Path roofLine;
    roofLine.addRoundedRectangle (top - w * 0.22f, roofTop + 1.0f, w * 0.44f, 4.0f, 2.0f);
    ink.paintHighlight (g, roofLine, 0.28f);

    juce::Path glass;
    glass.startNewSubPath (top - w * 0.22f, roofTop + 9.0f);
    glass.lineTo (top + w * 0.22f, roofTop + 9.0f);
    glass.lineTo (centre + w * 0.32f, deck - 5.0f);
    glass.lineTo (centre - w * 0.32f, deck - 5.0f);
    glass.closeSubPath();
    const auto window = glass.createPathWithRoundedCorners (10.0f);
    const auto& palette = paletteFor (ink.getSkin());
    ink.part (g, window, juce::ColourGradient (juce::Colour (0xff262c38), top, roofTop, juce::Colour (0xff090a0e), top, deck, false));

    if (ink.drawsEffects())
    {
        // The street's two lights reflected in the rear window.
        g.saveState();
        g.reduceClipRegion (window);
        lightPool (g, { left + w * 0.2f, roofTop + 20.0f }, 120.0f, 40.0f, palette.keyLight.withAlpha (0.45f));
        lightPool (g, { right - w * 0.2f, deck - 10.0f }, 120.0f, 40.0f, palette.fillLight.withAlpha (0.4f));
        g.restoreState();
        glassSheen (g, window, 0.16f);
    }

    // Door mirrors just visible past the pillars.
    for (const auto sx : { -1.0f, 1.0f })
    {
        juce::Path mirror;
        const auto onTurnedFlank = (sx < 0 && flankSide < 0) || (sx > 0 && flankSide > 0);
        const auto x = onTurnedFlank ? onFlank (glassEnd - 0.02f, shoulder).x - 11.0f
                                     : sx < 0 ? left - 14.0f : right - 8.0f;
        mirror.addRoundedRectangle (x, shoulder - 6.0f, 22.0f, 14.0f, 6.0f);
        ink.paintPanel (g, mirror, { x, shoulder - 6.0f }, 0.9f, { x, shoulder + 8.0f }, 0.4f);
    }
}

void RearCoupe::drawLights (juce::Graphics& g, const CoupeInk& ink) const
{
    const auto lit = ink.lightsOn();
    const auto w = right - left;

    juce::Path bar;
    bar.addRoundedRectangle (left + 16.0f, lightTop + 3.0f, w - 32.0f, 7.0f, 3.5f);

    juce::Path clusters;
    clusters.addRoundedRectangle (left + 4.0f, lightTop - 2.0f, 52.0f, lightBottom - lightTop + 6.0f, 6.0f);
    clusters.addRoundedRectangle (right - 56.0f, lightTop - 2.0f, 52.0f, lightBottom - lightTop + 6.0f, 6.0f);

    juce::Path stopLamp;
    stopLamp.addRoundedRectangle (centre + cabinShift - 30.0f, roofTop + 3.0f, 60.0f, 4.0f, 2.0f);

    // Housings first: a dark smoked lens with a thin chrome edge.
    const auto housing = juce::ColourGradient (juce::Colour (0xff2c2729), centre, lightTop, juce::Colour (0xff121012), centre, lightBottom, false);
    ink.part (g, clusters, housing);
    ink.part (g, bar, housing);
    ink.part (g, stopLamp, juce::Colour (0xff1a1718));

    if (! ink.drawsEffects())
        return;

    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.strokePath (clusters, juce::PathStrokeType (1.0f));

    if (! lit)
    {
        // Unlit, the lamps only show their inner rings.
        for (const auto x : { left + 30.0f, right - 30.0f })
        {
            g.setColour (juce::Colour (0xff3a3032));
            g.drawEllipse (x - 9.0f, lightTop + 1.0f, 18.0f, 11.0f, 1.5f);
        }

        return;
    }

    const auto glow = juce::Colour (0xffff2a2a);
    const auto hot = juce::Colour (0xffffb0a8);
    lightPool (g, { centre, lightTop + 6.0f }, w * 0.62f, 46.0f, glow.withAlpha (0.5f));

    for (const auto x : { left + 30.0f, right - 30.0f })
        lightPool (g, { x, lightTop + 6.0f }, 60.0f, 36.0f, glow.withAlpha (0.75f));

    g.setGradientFill (juce::ColourGradient (hot, centre, lightTop + 4.0f, glow, centre, lightBottom, false));
    g.fillPath (clusters);
    g.fillPath (bar);
    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.fillRoundedRectangle (left + 20.0f, lightTop + 5.0f, w - 40.0f, 2.5f, 1.2f);

    g.setColour (glow);
    g.fillPath (stopLamp);
    lightPool (g, { centre + cabinShift, roofTop + 5.0f }, 60.0f, 14.0f, glow.withAlpha (0.6f));
}

juce::Image RearCoupe::draw (Skin skin, Layer layer) const
{
    const auto& p = poses[(size_t) pose];
    const CoupeInk ink (skin, layer);
    auto image = transparentCanvas ((int) p.body.w, (int) p.body.h);

    {
        juce::Graphics g (image);

        // Everything of the body stays out of the tyre windows, so the wheels drawn under it show.
        juce::Path outside;
        outside.addRectangle (-10.0f, -10.0f, p.body.w + 20.0f, p.body.h + 20.0f);
        outside.addPath (tyreWindows());
        outside.setUsingNonZeroWinding (false);
        g.reduceClipRegion (outside);

        drawShadow (g, ink);
        drawFlank (g, ink);
        drawRearFace (g, ink);
        drawCabin (g, ink);
        drawLights (g, ink);
    }

    return CoupeInk::finish (image, ink.isMask());
}

void RearCoupe::drawTyre (juce::Graphics& g, Skin skin, const Tyre& tyre, juce::Rectangle<float> arch, int frame, bool outerLeft) const
{
    const auto& palette = paletteFor (skin);
    const auto blurred = frame >= sceneGeometry::chase::wheelFrames;
    const auto phase = (float) frame * frameStep;
    const auto bottom = arch.getBottom() - 1.0f;
    const auto radius = 48.0f;
    const auto axle = bottom - radius;

    // The well behind the tyre is black.
    g.setColour (juce::Colour (0xff040405));
    g.fillRoundedRectangle (arch.withTrimmedBottom (12.0f), 14.0f);

    // Tread from behind: a rubber band whose blocks climb as the wheel rolls forward.
    juce::Path back;
    back.addRoundedRectangle (tyre.backX, bottom - 2.0f * radius, tyre.backWidth, 2.0f * radius, 10.0f);
    // The tread is rounded: dark shoulders, a softly lit crown.
    juce::ColourGradient rubber (juce::Colour (0xff060607), tyre.backX, 0.0f, juce::Colour (0xff060607), tyre.backX + tyre.backWidth, 0.0f, false);
    rubber.addColour (0.18, juce::Colour (0xff18181b));
    rubber.addColour (0.5, juce::Colour (0xff2c2c31));
    rubber.addColour (0.82, juce::Colour (0xff18181b));
    g.setGradientFill (rubber);
    g.fillPath (back);

    g.saveState();
    g.reduceClipRegion (back);

    if (! blurred)
    {
        for (int block = 0; block < 30; ++block)
        {
            const auto angle = std::fmod (phase + (float) block * treadPitch, twoPi);   // from the bottom, up the back

            if (angle <= 0.05f || angle >= juce::MathConstants<float>::pi - 0.05f)
                continue;

            // Sipes in a shallow chevron, foreshortened toward the top and bottom of the tyre.
            const auto y = axle + radius * std::cos (angle);
            const auto facing = std::sin (angle);
            const auto mid = tyre.backX + tyre.backWidth * 0.5f;
            juce::Path sipe;
            sipe.startNewSubPath (tyre.backX + 6.0f, y - 2.5f * facing);
            sipe.lineTo (mid, y + 1.5f * facing);
            sipe.lineTo (tyre.backX + tyre.backWidth - 6.0f, y - 2.5f * facing);
            g.setColour (juce::Colours::black.withAlpha (0.5f * facing));
            g.strokePath (sipe, juce::PathStrokeType (1.8f * facing + 0.4f));
            g.setColour (juce::Colours::white.withAlpha (0.04f * facing));
            g.strokePath (sipe, juce::PathStrokeType (0.8f), juce::AffineTransform::translation (0.0f, 1.8f * facing + 0.6f));
        }
    }
    else
    {
        juce::ColourGradient smear (juce::Colours::white.withAlpha (0.05f), 0.0f, axle - radius, juce::Colours::white.withAlpha (0.09f), 0.0f, bottom, false);
        g.setGradientFill (smear);
        g.fillPath (back);
    }

    for (const auto groove : { 0.3f, 0.7f })
    {
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRect (tyre.backX + tyre.backWidth * groove - 1.0f, axle - radius, 2.0f, 2.0f * radius);
    }

    // The street's light catches the outer shoulder of each tyre.
    const auto rim = outerLeft ? palette.keyLight : palette.fillLight;
    const auto edgeX = outerLeft ? tyre.backX : tyre.backX + tyre.backWidth;
    lightPool (g, { edgeX, bottom - 20.0f }, 16.0f, 40.0f, rim.withAlpha (0.35f));
    g.restoreState();

    // Contact with the road.
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.fillRoundedRectangle (tyre.backX - 2.0f, bottom - 4.0f, tyre.backWidth + 4.0f, 4.0f, 2.0f);

    if (tyre.faceRadius <= 0.0f)
        return;

    // The outer face at a slant: sidewall, then a five-spoke rim turning with the wheel.
    const auto cx = tyre.faceX, cy = axle;
    const auto ry = radius, rx = tyre.faceRadius;
    g.setColour (juce::Colour (0xff141416));
    g.fillEllipse (cx - rx, cy - ry, rx * 2.0f, ry * 2.0f);
    g.setColour (juce::Colour (0xff26262a));
    g.drawEllipse (cx - rx * 0.9f, cy - ry * 0.9f, rx * 1.8f, ry * 1.8f, 1.2f);

    const auto rimR = 0.68f;
    const auto metalLight = skin == Skin::nova ? juce::Colour (0xffd8b890) : juce::Colour (0xffc8ccd4);
    const auto metalDark = skin == Skin::nova ? juce::Colour (0xff4a3424) : juce::Colour (0xff3a3c44);
    juce::Path dish;
    dish.addEllipse (cx - rx * rimR, cy - ry * rimR, rx * rimR * 2.0f, ry * rimR * 2.0f);
    g.setGradientFill (juce::ColourGradient (metalDark.darker (0.4f), cx, cy - ry, metalDark, cx, cy + ry, false));
    g.fillPath (dish);

    const auto faceTransform = juce::AffineTransform::scale (rx, ry).translated (cx, cy);

    if (blurred)
    {
        g.setGradientFill (juce::ColourGradient (metalLight.withAlpha (0.55f), cx, cy - ry * 0.5f, metalDark.withAlpha (0.4f), cx, cy + ry * 0.6f, false));
        g.fillPath (dish);
    }
    else
    {
        for (int spoke = 0; spoke < sceneGeometry::side::spokes; ++spoke)
        {
            const auto a = phase + twoPi * (float) spoke / (float) sceneGeometry::side::spokes;
            juce::Path s;
            s.addRoundedRectangle (-0.07f, -rimR + 0.04f, 0.14f, rimR - 0.12f, 0.05f);
            s.applyTransform (juce::AffineTransform::rotation (a).followedBy (faceTransform));
            g.setGradientFill (juce::ColourGradient (metalLight, cx, cy - ry, metalDark, cx, cy + ry, false));
            g.fillPath (s);
        }
    }

    g.setColour (metalLight.withAlpha (0.7f));
    g.drawEllipse (cx - rx * rimR, cy - ry * rimR, rx * rimR * 2.0f, ry * rimR * 2.0f, 1.4f);
    g.setColour (metalDark);
    g.fillEllipse (cx - rx * 0.14f, cy - ry * 0.14f, rx * 0.28f, ry * 0.28f);
}

juce::Image RearCoupe::drawWheels (Skin skin, int frame) const
{
    const auto& p = poses[(size_t) pose];
    auto image = transparentCanvas ((int) p.wheels.w, (int) p.wheels.h);
    juce::Graphics g (image);

    // Draw in body-picture pixels; the frame sits where the wheel box sits on the body.
    g.addTransform (juce::AffineTransform::translation (p.body.x - p.wheels.x, p.body.y - p.wheels.y));
    const auto arches = archesOf (pose);

    for (size_t side = 0; side < 2; ++side)
    {
        g.saveState();
        g.reduceClipRegion (arches[side].toNearestInt());
        drawTyre (g, skin, tyres[side], arches[side], frame, side == 0);
        g.restoreState();
    }

    return image;
}
}
