/*
 * Turns one stop's lengths, shape and state into a speed graph with captions and a dot. update()
 * stores new values and asks for a repaint only when they differ enough. paint() then works out
 * one StopCurveGeometry from those values and the present size and hands it to the grid, path,
 * caption and dot steps, so that they line up. buildCurve() has to run before the fill and the
 * strokes, which use the paths it leaves in the members.
 */
#include "controls/StopCurve.h"

#include "look/Contrast.h"
#include "look/Palette.h"
#include "look/Theme.h"

#include <cmath>

namespace
{
    constexpr float plotLeft = 17.0f;
    constexpr float plotRightGap = 2.0f;
    constexpr float captionStrip = 15.0f;
    constexpr float baselineGap = 3.0f;
    constexpr float fullSpeedY = 6.0f;

    // The curve's lettering and the strips it sits in grow with the curve past the height it
    // has at the default window size, up to the frame's largest scale.
    constexpr float designHeight = 82.0f, largestTextScale = 1.8f;
    constexpr float axisTextHeight = 9.5f, captionTextHeight = 10.5f;

    // Phase widths grow with the square root of their length in beats, plus this, so that even
    // the shortest phase stays readable.
    constexpr float phaseBase = 0.4f;
    constexpr float leadWeight = 0.5f;
    // A standstill with no set length gets a fixed share, the same as one of 1.69 beats: sqrt
    // (1.69) + 0.4 = 1.7.
    constexpr float untilLetGoWeight = 1.7f;
    constexpr float narrowestCaption = 26.0f;
    constexpr float captionGap = 6.0f;          // the least room between two phases' captions
    constexpr float speedRepaintStep = 0.004f;

    const juce::Colour lightInk { palette::lightThemeInk };
    const juce::Colour greyLight { palette::lightThemeDimText };
    const juce::Colour greyDark { palette::darkThemeDimText };
    const juce::Colour restDotLight { palette::lightThemeText };
    const juce::Colour restDotDark { palette::darkThemeText };

    // The clamp keeps weights between 0.9 and 4.4, so the longest phase is less than five times as
    // wide as the shortest. It also lifts a zero length to 0.9, which is why compute() tests the
    // standstill and the spin-up for zero itself.
    float phaseWeight (double beats) noexcept
    {
        return std::sqrt ((float) juce::jlimit (0.25, 16.0, beats)) + phaseBase;
    }

    juce::Colour inkOf (const juce::Component& c)
    {
        return glass::isLight (c) ? lightInk : glass::white;
    }

    juce::Colour greyOf (const juce::Component& c)
    {
        return glass::isLight (c) ? greyLight : greyDark;
    }

    constexpr const char* tooltipText =
        "The stop: the speed over time, as the dials beside it are set: down, standing still, back up. "
        "A dot rides along it while a stop is happening.";
}

//==============================================================================
bool StopCurveValues::differsFrom (const StopCurveValues& o) const noexcept
{
    return stopBeats != o.stopBeats || stayBeats != o.stayBeats || spinBeats != o.spinBeats
        || shape != o.shape || stopState != o.stopState || std::abs (speed - o.speed) >= speedRepaintStep
        || slowCaption != o.slowCaption || stayCaption != o.stayCaption || spinCaption != o.spinCaption;
}

// Shares out the plot's width by weight. At 139 by 82, with a 1-beat stop and no standstill or
// spin-up, the plot is 139 - 17 - 2 = 120 wide and the weights add up to 0.5 + 1.4 + 0.5 = 2.4. A
// unit is then 50, so xa = 42, xb = xc = xd = 112 and xe = 137. The two leads and the slow-down
// always weigh something, so the sum is never zero.
StopCurveGeometry StopCurveGeometry::compute (const StopCurveValues& v, float width, float height) noexcept
{
    StopCurveGeometry g;
    g.textScale = juce::jlimit (1.0f, largestTextScale, height / designHeight);
    const auto strip = juce::jmin (juce::jmax (height, 0.0f), captionStrip * g.textScale);
    g.stripY = height - strip;
    g.stripHeight = strip;
    g.x0 = plotLeft * g.textScale;
    g.plotWidth = juce::jmax (0.0f, juce::jmax (0.0f, width - g.x0) - plotRightGap);
    g.y0 = height - strip - baselineGap;
    g.e = g.y0 - fullSpeedY * g.textScale;
    g.y1 = g.y0 - g.e;      // so that the curve's full speed lands on it exactly
    g.untilLetGo = v.stayBeats < 0.0;

    const auto slow = phaseWeight (v.stopBeats);
    // A phase that isn't there weighs nothing: its two edges fall together and the path needs no
    // special case.
    const auto stay = g.untilLetGo ? untilLetGoWeight : (v.stayBeats > 0.0 ? phaseWeight (v.stayBeats) : 0.0f);
    const auto spin = v.spinBeats > 0.0 ? phaseWeight (v.spinBeats) : 0.0f;
    const auto unit = g.plotWidth / (leadWeight + slow + stay + spin + leadWeight);

    g.xa = g.x0 + leadWeight * unit;
    g.xb = g.xa + slow * unit;
    g.xc = g.xb + stay * unit;
    g.xd = g.xc + spin * unit;
    g.xe = g.xd + leadWeight * unit;
    // Shapes -1, 0 and +1 give k = 1/3, 1 and 3. Halfway through the slow-down the speed is then
    // about 0.21, 0.5 and 0.875, so a larger k holds the speed up longer.
    g.k = std::pow (3.0f, juce::jlimit (-1.0f, 1.0f, v.shape));
    return g;
}

float StopCurveGeometry::slowDownSpeed (float t) const noexcept
{
    return juce::jlimit (0.0f, 1.0f, 1.0f - std::pow (t, k));
}

juce::Point<float> StopCurveGeometry::slowDownPoint (int i) const noexcept
{
    const auto t = (float) i / (float) curveSteps;
    return { xa + (xb - xa) * t, yForSpeed (slowDownSpeed (t)) };
}

juce::Point<float> StopCurveGeometry::dot (StopState stopState, float speed) const noexcept
{
    const auto s = juce::jlimit (0.0f, 1.0f, speed);

    // While stopping, x comes from solving speed = 1 - t^k for t, which keeps the dot on the drawn
    // curve: with k = 3 and speed 0.875, t = 0.125^(1/3) = 0.5, halfway from xa to xb. The spin-up
    // is a straight line, so there the speed itself is the fraction.
    switch (stopState)
    {
        case StopState::waiting:    return { xa, fullSpeedY };
        case StopState::stopping:   return { xa + (xb - xa) * std::pow (juce::jlimit (0.0f, 1.0f, 1.0f - speed), 1.0f / k), yForSpeed (s) };
        case StopState::stopped:    return { (xb + xc) / 2.0f, y0 };
        case StopState::spinningUp: return { xc + (xd - xc) * s, yForSpeed (s) };
        case StopState::playing:    break;
    }

    return { 20.0f, fullSpeedY };     // at rest, and for a state out of range
}

// Works in three passes. At scale 1 and width 120, captions 40 wide centred on 30, 60 and 90 begin
// at 10, 40 and 70. The first pass moves them to 10, 56 and 102, the second to -12, 34 and 80, and
// the third drops the first caption, leaving the other two 6 apart.
std::array<juce::Range<float>, 3> StopCurveGeometry::captionSpans (std::array<float, 3> textWidths, float width) const noexcept
{
    const std::array<float, 3> centres { (xa + xb) * 0.5f, (xb + xc) * 0.5f, (xc + xd) * 0.5f };
    const auto gap = captionGap * textScale;
    std::array<juce::Range<float>, 3> spans;

    // A width of 0 leaves the span empty, and the passes below skip empty spans, so a missing
    // caption takes up neither room nor a gap.
    for (size_t i = 0; i < spans.size(); ++i)
        if (textWidths[i] > 0.0f)
            spans[i] = juce::Range<float>::withStartAndLength (centres[i] - textWidths[i] * 0.5f, textWidths[i]);

    // Pushed right, clear of the left edge and of the caption before; then back left, clear of
    // the right edge and of the caption after.
    auto edge = 0.0f;

    for (auto& span : spans)
        if (! span.isEmpty())
        {
            span = span.movedToStartAt (std::max (span.getStart(), edge));
            edge = span.getEnd() + gap;
        }

    edge = width;

    for (auto span = spans.rbegin(); span != spans.rend(); ++span)
        if (! span->isEmpty())
        {
            *span = span->movedToEndAt (std::min (span->getEnd(), edge));
            edge = span->getStart() - gap;
        }

    // A caption the second pass pushed onto the one before it, or past the left edge, has no room.
    edge = 0.0f;

    for (auto& span : spans)
        if (! span.isEmpty())
        {
            // A dropped caption doesn't move the edge on, so the next one is tested against the
            // last one kept.
            if (span.getStart() < edge)
                span = {};
            else
                edge = span.getEnd() + gap;
        }

    return spans;
}

//==============================================================================
StopCurve::StopCurve()
{
    setTooltip (tooltipText);
    setInterceptsMouseClicks (false, false);
}

bool StopCurve::update (const StopCurveValues& newValues)
{
    // Compares with the last values stored, not the last passed in, so a slow drift still shows:
    // after 1.0, a speed of 0.997 is ignored but 0.994 is stored and painted.
    if (! newValues.differsFrom (values))
        return false;

    values = newValues;
    repaint();
    return true;
}

StopCurveGeometry StopCurve::geometry() const noexcept
{
    return StopCurveGeometry::compute (values, (float) getWidth(), (float) getHeight());
}

void StopCurve::buildCurve (const StopCurveGeometry& geo)
{
    curve.clear();
    curve.startNewSubPath (geo.x0, geo.y1);
    curve.lineTo (geo.xa, geo.y1);

    // Starts at 1 because step 0 is the point (xa, y1) just added; step 40 lands on (xb, y0).
    for (int i = 1; i <= StopCurveGeometry::curveSteps; ++i)
        curve.lineTo (geo.slowDownPoint (i));

    curve.lineTo (geo.xc, geo.y0);
    curve.lineTo (geo.xd, geo.y1);
    curve.lineTo (geo.xe, geo.y1);

    // Copied before it is closed: the line is stroked along the open curve, while the fill also
    // needs the baseline under it.
    area = curve;
    area.lineTo (geo.xe, geo.y0);
    area.lineTo (geo.x0, geo.y0);
    area.closeSubPath();
}

void StopCurve::paint (juce::Graphics& g)
{
    const auto geo = geometry();
    const auto accent = glass::accentOf (*this);
    const auto accent2 = glass::accent2Of (*this);
    const auto ink = inkOf (*this);

    paintGrid (g, geo);
    buildCurve (geo);

    g.setGradientFill (juce::ColourGradient (accent.withAlpha ((juce::uint8) 0x5c), 0.0f, geo.y1,
                                             accent2.withAlpha ((juce::uint8) 0x08), 0.0f, geo.y0, false));
    g.fillPath (area);

    const auto joint = juce::PathStrokeType::curved;
    const auto end = juce::PathStrokeType::rounded;
    // A wide faint stroke under the narrow one makes a glow. It and the fill use the bare accents;
    // the line itself takes the inks from lineInks().
    g.setColour (accent.withAlpha ((juce::uint8) 0x38));
    g.strokePath (curve, juce::PathStrokeType (6.0f, joint, end));
    const auto line = lineInks (*this);
    // With no plot width xe equals x0; the extra pixel keeps the gradient's two ends apart.
    g.setGradientFill (juce::ColourGradient (line.from, geo.x0, 0.0f, line.to, juce::jmax (geo.xe, geo.x0 + 1.0f), 0.0f, false));
    g.strokePath (curve, juce::PathStrokeType (2.2f, joint, end));

    // "Until let go" cuts the standstill into dashes: it lasts as long as STOP is held.
    if (geo.untilLetGo)
    {
        g.setColour (glass::black.withAlpha ((juce::uint8) 0xd9));

        // Stopping 4 short of xc keeps the last cut, 3.5 wide, inside the standstill. From xb =
        // 100 to xc = 130 the cuts stand at 107, 116 and 125.
        for (auto x = geo.xb + 7.0f; x < geo.xc - 4.0f; x += 9.0f)
            g.fillRect (x, geo.y0 - 4.0f, 3.5f, 8.0f);
    }

    g.setColour (ink.withAlpha ((juce::uint8) 0x4c));

    for (const auto x : { geo.xa, geo.xb, geo.xc, geo.xd })
        g.fillRect (x - 0.5f, geo.y0 + 0.6f, 1.0f, 4.0f);

    paintCaptions (g, geo);
    paintDot (g, geo);
}

void StopCurve::paintGrid (juce::Graphics& g, const StopCurveGeometry& geo)
{
    g.setColour (inkOf (*this).withAlpha ((juce::uint8) 0x29));

    for (auto x = geo.x0; x < geo.x0 + geo.plotWidth; x += 5.0f)
        g.fillRect (x, geo.y1 - 0.4f, 2.0f, 0.8f);

    g.fillRect (geo.x0, geo.y0 + 0.6f, geo.plotWidth, 0.8f);

    static const juce::String fullSpeed ("1x"), standstill ("0");
    g.setColour (axisInk (*this));
    const auto t = geo.textScale;
    g.setFont (juce::Font (axisTextHeight * t));
    g.drawText (fullSpeed, juce::Rectangle<float> (0.0f, geo.y1 - 6.0f * t, 15.0f * t, 12.0f * t), juce::Justification::centredRight, false);
    g.drawText (standstill, juce::Rectangle<float> (0.0f, geo.y0 - 6.0f * t, 15.0f * t, 12.0f * t), juce::Justification::centredRight, false);
}

// The curve lies on the window's ground; its lettering and line keep their greys and accents
// wherever those read there, and are moved off the ground only as far as they need.
juce::Colour StopCurve::axisInk (const juce::Component& themeSource)
{
    return contrast::awayFrom (greyOf (themeSource), glass::groundOf (themeSource));
}

juce::Colour StopCurve::captionInk (const juce::Component& themeSource)
{
    return contrast::awayFrom (greyOf (themeSource).brighter (0.15f), glass::groundOf (themeSource));
}

StopCurve::LineInks StopCurve::lineInks (const juce::Component& themeSource)
{
    const auto ground = glass::groundOf (themeSource);
    return { contrast::awayFrom (glass::accentOf (themeSource), ground, contrast::controlEdge),
             contrast::awayFrom (glass::accent2Of (themeSource), ground, contrast::controlEdge) };
}

void StopCurve::paintCaptions (juce::Graphics& g, const StopCurveGeometry& geo)
{
    g.setColour (captionInk (*this));
    const auto t = geo.textScale;
    const juce::Font font (captionTextHeight * t);
    g.setFont (font);

    const std::array<const juce::String*, 3> texts { &values.slowCaption, &values.stayCaption, &values.spinCaption };
    const std::array<float, 3> phaseWidths { geo.xb - geo.xa, geo.xc - geo.xb, geo.xd - geo.xc };
    std::array<float, 3> textWidths {};

    // Text wider than its phase is let through, since captionSpans() can move it aside; a phase
    // narrower than 26 at scale 1 loses its caption here. The width is rounded up with one to
    // spare, so 30.2 becomes 32.
    for (size_t i = 0; i < texts.size(); ++i)
        if (phaseWidths[i] >= narrowestCaption * t && texts[i]->isNotEmpty())
            textWidths[i] = std::ceil (font.getStringWidthFloat (*texts[i])) + 1.0f;

    const auto spans = geo.captionSpans (textWidths, (float) getWidth());

    for (size_t i = 0; i < texts.size(); ++i)
        if (! spans[i].isEmpty())
            g.drawText (*texts[i], juce::Rectangle<float> (spans[i].getStart(), geo.stripY + 2.0f, spans[i].getLength(), geo.stripHeight - 2.0f),
                        juce::Justification::centred, false);
}

void StopCurve::paintDot (juce::Graphics& g, const StopCurveGeometry& geo)
{
    const auto centre = geo.dot (values.stopState, values.speed);

    if (values.stopState == StopState::playing)
    {
        g.setColour (juce::Colour (glass::isLight (*this) ? restDotLight : restDotDark).withAlpha ((juce::uint8) 0x8c));
        g.fillEllipse (juce::Rectangle<float> (4.4f, 4.4f).withCentre (centre));
        return;
    }

    g.setColour (glass::accentOf (*this).withAlpha ((juce::uint8) 0x24));

    // Discs 10, 14, 18 and 22 across lie over each other, so the faint colour builds up towards
    // the centre.
    for (int i = 1; i <= 4; ++i)
    {
        const auto diameter = 4.0f * (float) i + 6.0f;
        g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
    }

    g.setColour (inkOf (*this));
    g.fillEllipse (juce::Rectangle<float> (6.4f, 6.4f).withCentre (centre));
}
