/*
 * Splits a view area into two meters and a lamp column, then draws each meter in two passes. The
 * rectangles from layout feed both the lamp geometry and the drawing functions. The drawing
 * functions first map the meter picture's pixel space onto a meter's rectangle, so their radii,
 * boxes and stroke widths are written in picture pixels and scale with the meter. The face shadow
 * and lettering do not depend on the needle's value, while NeedlePainter draws what moves. Ticks,
 * labels, red zone and needle tip all get their angle from needleAngle, which keeps the needle in
 * line with the printed scale.
 */
#include "scenes/GearMeters.h"

#include "look/Palette.h"
#include "look/Theme.h"
#include "scenes/SceneGeometry.h"

#include <cmath>
#include <utility>

namespace gearMeters
{
namespace
{
    namespace m = sceneGeometry::meter;

    // The casts keep this from being an integer division, which would drop the fraction and
    // distort the meters.
    constexpr float aspect = (float) m::pixelWidth / (float) m::pixelHeight;

    // Gaps around the meters and the lamp column, and how the column's width follows the area.
    constexpr float areaInset = 8.0f;
    constexpr float gap = 16.0f;
    // The share applies between inset widths of 600 (90 pixels) and about 827 (124 pixels);
    // outside that range the limits hold.
    constexpr float lampColumnShare = 0.15f, lampColumnMin = 90.0f, lampColumnMax = 124.0f;
    // A floor for the width left to each side-by-side meter, so a narrow area does not drive it to
    // zero or below. A low area can still make the meter smaller.
    constexpr float narrowestBesideMeter = 60.0f;
    constexpr float stackedAdvantage = 1.15f;     // stack only when that makes the meters clearly bigger
    // A quarter of 176 is 44, and 0.82 of that is 36, just enough for a lamp of the largest size,
    // 34.
    constexpr float tallestLampColumn = 176.0f;

    constexpr float lampFill = 0.82f, smallestLamp = 16.0f, largestLamp = 34.0f;

    // The panel window's height at the default window size, past which the lamps grow, and
    // the most they grow.
    constexpr float designWindowHeight = 282.0f, mostLampGrowth = 1.8f;
    constexpr float lampLeftInset = 2.0f;
    // GearPanel.cpp renders its glow pictures with its own copy of this number. They are drawn
    // into lampGlowBounds, so the two must agree or the glow changes size.
    constexpr float lampGlowReach = 1.3f;

    constexpr int novaSkin = 1;

    const juce::Colour darkInk { 0xff1c1712 };
    const juce::Colour meterRed { 0xffc2281c };
    const juce::Colour needleColour { 0xff14100c };

    // The face, in meter-picture pixels.
    constexpr float faceShadowAlpha = 153.0f / 255.0f;
    constexpr float faceShadowCorner = 0.09f;
    constexpr float arcWidth = 4.0f;
    // Centred on 1213 and 14 wide, the red band covers radii 1206 to 1220, within the major ticks'
    // 1202 to 1240.
    constexpr float redRadius = 1213.0f, redWidth = 14.0f;
    constexpr int minorTickCount = 20;
    constexpr float minorTickOuter = 1226.0f, minorTickWidth = 3.0f, minorTickAlpha = 217.0f / 255.0f;
    constexpr float majorTickInner = 1202.0f, majorTickOuter = 1240.0f, majorTickWidth = 5.0f;
    constexpr float labelHeight = 34.0f, labelKerning = 0.02f, labelBoxWidth = 160.0f, labelBoxHeight = 44.0f;
    constexpr float titleHeight = 44.0f, titleKerning = 0.3f;
    const juce::Rectangle<float> titleBox { 70.0f, 300.0f, 990.0f, 56.0f };
    constexpr float captionHeight = 19.0f, captionAlpha = 158.0f / 255.0f;
    const juce::Rectangle<float> captionBox { 70.0f, 360.0f, 990.0f, 26.0f };

    // On a small meter the printed caption would shrink past reading; it never goes below this
    // many window pixels, and its box grows downwards with it, into the face's blank middle.
    constexpr float leastCaptionPixels = 8.0f;
    constexpr float captionBoxPerHeight = 26.0f / 19.0f;

    // The needle, its shadow cast down and to the right, and the glass's glare.
    const juce::Point<float> needleFoot { 572.0f, 491.0f };
    // The needle's foot moved by shadowOffset: 572 + 10 and 491 + 9. Change them together, or the
    // shadow no longer runs parallel to the needle.
    const juce::Point<float> shadowFoot { 582.0f, 500.0f };
    const juce::Point<float> shadowOffset { 10.0f, 9.0f };
    constexpr float needleWidth = 5.0f, shadowWidth = 7.0f, shadowAlpha = 0.18f;
    constexpr float needleOvershoot = 0.04f;
    const juce::Rectangle<float> glareBand { 220.0f, -135.0f, 120.0f, 900.0f };
    const juce::Point<float> glarePivot { 280.0f, 265.0f };
    constexpr float glareRadians = 0.45f, glareAlpha = 0.07f;

    const Scale speedScale { "SPEED", "HOW FAST THE TRACK IS TURNING",
                             { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f }, { "0", "1/4", "1/2", "3/4", "1X" }, 1.0f };
    // The ticks are places on a 23 dB span that starts at -20: -10 dB is 10/23 = 0.435, -5 dB is
    // 15/23 = 0.652 and 0 dB is 20/23 = 0.87. GearPanelState::levelTarget uses the same span, so
    // the needle agrees with the labels.
    const Scale levelScale { "LEVEL", "HOW LOUD IT IS GOING OUT",
                             { 0.0f, 0.435f, 0.652f, 0.87f, 1.0f }, { "-20", "-10", "-5", "0", "+3" }, 0.87f };

    const Scale& scaleOf (Meter meter) noexcept
    {
        return meter == Meter::speed ? speedScale : levelScale;
    }

    // Angles run clockwise from straight up, hence sine for x and a subtracted cosine for y, which
    // grows downwards on screen.
    juce::Point<float> onScale (float radius, float angle) noexcept
    {
        return { m::pivot.x + radius * std::sin (angle), m::pivot.y - radius * std::cos (angle) };
    }

    // Scaling comes before the move, so the meter's position stays in window units and is not
    // scaled itself.
    juce::AffineTransform meterSpace (juce::Rectangle<float> meter) noexcept
    {
        return juce::AffineTransform::scale (meter.getWidth() / (float) m::pixelWidth, meter.getHeight() / (float) m::pixelHeight)
                   .translated (meter.getX(), meter.getY());
    }

    // An area smaller than its insets gives meters of size zero, and scaling by zero leaves a
    // transform that cannot be inverted. The three drawing functions return early on this.
    bool drawable (juce::Rectangle<float> meter) noexcept
    {
        return meter.getWidth() >= 1.0f && meter.getHeight() >= 1.0f;
    }

    void strokeArc (juce::Graphics& g, float radius, float from, float to, float width)
    {
        juce::Path arc;
        // JUCE also measures arc angles clockwise from the top, so needleAngle's results can be
        // passed straight in. The last argument starts a new sub-path instead of joining to an
        // earlier point.
        arc.addCentredArc (m::pivot.x, m::pivot.y, radius, radius, 0.0f, from, to, true);
        g.strokePath (arc, juce::PathStrokeType (width));
    }

    void drawTick (juce::Graphics& g, float value, float inner, float outer, float width)
    {
        const auto a = needleAngle (value);
        g.drawLine ({ onScale (inner, a), onScale (outer, a) }, width);
    }

    // The small tolerance keeps a tick that sits on the boundary red despite float rounding. A
    // scale with redFrom at 1 has no red tick, not even the one at its right end.
    bool inRed (const Scale& scale, float value) noexcept
    {
        return scale.redFrom < 1.0f && value >= scale.redFrom - 0.001f;
    }

    void drawScale (juce::Graphics& g, const Scale& scale)
    {
        const auto redStart = needleAngle (scale.redFrom);

        g.setColour (darkInk);
        // With redFrom at 1 this dark arc runs the full sweep; otherwise it stops where the red
        // band begins.
        strokeArc (g, m::scaleRadius, -m::halfSweepRadians, redStart, arcWidth);

        if (scale.redFrom < 1.0f)
        {
            g.setColour (meterRed);
            strokeArc (g, redRadius, redStart, m::halfSweepRadians, redWidth);
        }

        // Both ends are included, so 20 steps make 21 ticks. On the LEVEL scale 17/20 = 0.85 stays
        // dark and 18/20 = 0.9 is the first red one.
        for (int i = 0; i <= minorTickCount; ++i)
        {
            const auto v = (float) i / (float) minorTickCount;
            g.setColour ((inRed (scale, v) ? meterRed : darkInk).withAlpha (minorTickAlpha));
            drawTick (g, v, m::scaleRadius, minorTickOuter, minorTickWidth);
        }

        g.setFont (glass::boldFont (labelHeight).withExtraKerningFactor (labelKerning));

        // Drawn after the minor ticks, so a major tick covers a minor one at the same value, such
        // as 0.5 on SPEED.
        for (size_t i = 0; i < scale.ticks.size(); ++i)
        {
            const auto v = scale.ticks[i];
            g.setColour (inRed (scale, v) ? meterRed : darkInk);
            drawTick (g, v, majorTickInner, majorTickOuter, majorTickWidth);

            const auto at = onScale (m::labelRadius, needleAngle (v));
            g.setColour (darkInk);
            g.drawText (scale.labels[i], juce::Rectangle<float> (labelBoxWidth, labelBoxHeight).withCentre (at),
                        juce::Justification::centred, false);
        }
    }
}

//==============================================================================
Layout layout (juce::Rectangle<float> area) noexcept
{
    // Clamped at zero, so an area smaller than its insets does not produce negative sizes.
    const auto w = juce::jmax (0.0f, area.getWidth() - 2.0f * areaInset);
    const auto h = juce::jmax (0.0f, area.getHeight() - 2.0f * areaInset);
    const auto cx = area.getX() + areaInset + w / 2.0f;
    const auto cy = area.getY() + areaInset + h / 2.0f;

    // Gives the meter width for both arrangements, stacked first, each the smaller of what height
    // and width allow. For an inset area 800 wide and a 120 column, side by side leaves (800 - 120
    // - 32) / 2 = 324 per meter, or less if the height is short.
    const auto stackedWidthBeside = [w, h] (float lampWidth)
    {
        return std::pair { juce::jmin ((h - gap) / 2.0f * aspect, w - lampWidth - gap),
                           juce::jmin (h * aspect, juce::jmax ((w - lampWidth - 2.0f * gap) / 2.0f, narrowestBesideMeter)) };
    };

    // Stacked or side by side is chosen on the lamp column's own width; a taller panel then
    // widens the column so that its grown lamps and captions fit, and the meters give way.
    const auto [stackedChoice, besideChoice] = stackedWidthBeside (juce::jlimit (lampColumnMin, lampColumnMax, lampColumnShare * w));
    const auto grow = lampGrowthFor (area.getHeight());
    // At an area height of 423 the growth is 1.5 and the limits become 135 and 186, so an inset
    // width of 800 asks for 120 and gets 135.
    const auto lampWidth = juce::jlimit (lampColumnMin * grow, lampColumnMax * grow, lampColumnShare * w);
    const auto [stackedWidth, besideWidth] = stackedWidthBeside (lampWidth);

    Layout result;

    // If side by side gives 200 wide, stacking needs more than 230. The test uses the ungrown
    // widths, so growth alone cannot flip the arrangement.
    if (stackedChoice > stackedAdvantage * besideChoice)
    {
        const auto u = stackedWidth;
        const auto meterHeight = u / aspect;
        const auto total = u + gap + lampWidth;
        const auto depth = 2.0f * meterHeight + gap;
        const auto left = cx - total / 2.0f;
        const auto top = cy - depth / 2.0f;
        // The column never gets taller than the two meters together; when it is shorter, it is
        // centred beside them.
        const auto lampHeight = juce::jmin (tallestLampColumn * grow, depth);

        result.stacked = true;
        result.speed = { left, top, u, meterHeight };
        result.level = { left, top + meterHeight + gap, u, meterHeight };
        result.lamps = { left + u + gap, top + (depth - lampHeight) / 2.0f, lampWidth, lampHeight };
        return result;
    }

    // The row of meter, lamps and meter is centred in the area, and the lamp column takes the
    // meters' height.
    const auto v = besideWidth;
    const auto meterHeight = v / aspect;
    const auto left = cx - (2.0f * v + lampWidth + 2.0f * gap) / 2.0f;
    const auto top = cy - meterHeight / 2.0f;

    result.speed = { left, top, v, meterHeight };
    result.lamps = { left + v + gap, top, lampWidth, meterHeight };
    result.level = { left + v + gap + lampWidth + gap, top, v, meterHeight };
    return result;
}

float lampGrowthFor (float windowHeight) noexcept
{
    // Height 282 or less gives 1, 423 gives 1.5, and from about 508 the growth stays at 1.8.
    return juce::jlimit (1.0f, mostLampGrowth, windowHeight / designWindowHeight);
}

float lampGrowth (juce::Rectangle<float> column) noexcept
{
    // Reads the growth back from the column's width, so callers need only the rectangle: 186 wide
    // gives 1.5. A column of 124 or less counts as not grown, even when layout widened it from a
    // smaller width.
    return juce::jlimit (1.0f, mostLampGrowth, column.getWidth() / lampColumnMax);
}

float lampSize (juce::Rectangle<float> column) noexcept
{
    // Each lamp fills 82 % of a quarter of the column: a height of 100 gives 20.5. The lower limit
    // of 16 wins in a very short column, where lamps may then overlap.
    return juce::jlimit (smallestLamp, largestLamp * lampGrowth (column), lampFill * column.getHeight() / 4.0f);
}

juce::Point<float> lampCentre (juce::Rectangle<float> column, int k) noexcept
{
    // Lamps sit at the left of the column, each in the middle of its quarter: in a column 176 high
    // the centres are 22, 66, 110 and 154 down.
    return { column.getX() + lampLeftInset + lampSize (column) / 2.0f,
             column.getY() + ((float) k + 0.5f) * column.getHeight() / 4.0f };
}

juce::Rectangle<float> lampGlowBounds (juce::Rectangle<float> column, int k) noexcept
{
    const auto reach = 2.0f * lampGlowReach * lampSize (column);
    return juce::Rectangle<float> (reach, reach).withCentre (lampCentre (column, k));
}

juce::Colour panelInk (bool light, int skin) noexcept
{
    // A pale finish decides first, so the Nova skin's cream ink applies only on dark ones.
    if (light)
        return juce::Colour (palette::panelDarkInk);

    return juce::Colour (skin == novaSkin ? palette::panelCreamInk : palette::panelLightInk);
}


float needleAngle (float value) noexcept
{
    // Value 0 gives minus half the sweep, 0.5 straight up and 1 plus half. Nothing is clamped
    // here; NeedlePainter::draw limits the value itself.
    return (2.0f * value - 1.0f) * m::halfSweepRadians;
}

//==============================================================================
void drawFaceShadow (juce::Graphics& g, juce::Rectangle<float> meter)
{
    if (! drawable (meter))
        return;

    // The picture hides the middle of the shadow, so only the rim it casts beyond is filled.
    const juce::Graphics::ScopedSaveState saved (g);
    // Rounding outwards can add almost a pixel per side, and reducing by one takes it back, so the
    // hole never reaches past the inset rectangle and leaves no gap at the rim.
    g.excludeClipRegion (meter.reduced (faceShadowCorner * meter.getHeight()).getSmallestIntegerContainer()
                             .reduced (1));
    g.setColour (juce::Colours::black.withAlpha (faceShadowAlpha));
    g.fillRoundedRectangle ({ meter.getX() - 0.5f, meter.getY() + 2.0f, meter.getWidth() + 4.0f, meter.getHeight() + 4.0f },
                            faceShadowCorner * meter.getHeight());
}

void drawFaceLettering (juce::Graphics& g, juce::Rectangle<float> meter, Meter which)
{
    if (! drawable (meter))
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (meterSpace (meter));

    const auto& scale = scaleOf (which);
    drawScale (g, scale);

    g.setColour (darkInk);
    g.setFont (glass::boldFont (titleHeight).withExtraKerningFactor (titleKerning));
    g.drawText (scale.title, titleBox, juce::Justification::centred, false);

    const auto pixelsPerUnit = meter.getHeight() / (float) m::pixelHeight;
    // At a quarter of the picture's size, 8 window pixels need 32 picture pixels, so 32 replaces
    // 19 and the box grows from 26 to about 44. The inner limit keeps the divisor away from zero.
    const auto height = juce::jmax (captionHeight, leastCaptionPixels / juce::jmax (pixelsPerUnit, 0.001f));
    g.setColour (darkInk.withAlpha (captionAlpha));
    g.setFont (glass::labelFont (height));
    g.drawFittedText (scale.caption, captionBox.withHeight (height * captionBoxPerHeight).toNearestInt(),
                      juce::Justification::centred, 1, 0.8f);
}

void NeedlePainter::draw (juce::Graphics& g, juce::Rectangle<float> meter, float value, const juce::Image& cap)
{
    if (! drawable (meter))
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (meterSpace (meter));

    // The rounded face clips all that follows, so the needle, its shadow and the long glare band
    // do not spill onto the frame.
    faceClip.clear();
    faceClip.addRoundedRectangle (m::face.x, m::face.y, m::face.w, m::face.h, m::faceCorner);
    g.reduceClipRegion (faceClip);

    // The needle may pass either end by 4 % of the scale; larger or smaller values stay pinned
    // there.
    const auto tip = onScale (m::needleRadius, needleAngle (juce::jlimit (-needleOvershoot, 1.0f + needleOvershoot, value)));

    line.clear();
    line.addLineSegment ({ shadowFoot, tip + shadowOffset }, shadowWidth);
    g.setColour (juce::Colours::black.withAlpha (shadowAlpha));
    g.fillPath (line);

    line.clear();
    line.addLineSegment ({ needleFoot, tip }, needleWidth);
    g.setColour (needleColour);
    g.fillPath (line);

    // JUCE draws images at the current opacity, so the cap relies on the opaque needle colour set
    // above. Drawn after the needle, it covers the foot; drawn after the glare's colour is set, it
    // would nearly vanish.
    if (cap.isValid())
        g.drawImageAt (cap, (int) m::cap.x, (int) m::cap.y);

    line.clear();
    line.addRectangle (glareBand);
    g.setColour (juce::Colours::white.withAlpha (glareAlpha));
    g.fillPath (line, juce::AffineTransform::rotation (glareRadians, glarePivot.x, glarePivot.y));
}
}
