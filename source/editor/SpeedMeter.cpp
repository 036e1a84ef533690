/*
 * Draws a half-circle speed gauge in two steps. The place function turns an area, a scale and a
 * speed into geometry, and paint reads those fields back, asking the ink functions for colours
 * that suit the theme at each draw. Angles are counted from straight up with clockwise positive
 * throughout, so the arcs, ticks and needle share one scale. The unpinned speed is kept beside the
 * pinned needle angle because the readout still shows values the needle cannot reach.
 */
#include "editor/SpeedMeter.h"

#include "editor/FrameInks.h"
#include "look/Contrast.h"
#include "look/Palette.h"
#include "look/Theme.h"

#include <cmath>

namespace
{
    // A quarter circle in radians, the needle's reach to each side of up: a speed of 0.5 points 45
    // degrees to the right.
    constexpr float halfTurn = juce::MathConstants<float>::halfPi;
    constexpr float standstill = 0.01f;

    constexpr float trackAlpha = 38.0f / 255.0f;
    constexpr juce::uint8 valueGlowAlpha = 64;
    constexpr juce::uint8 needleGlowAlpha = 89;
    constexpr float majorTickAlpha = 0.6f, minorTickAlpha = 0.28f;
    constexpr juce::uint32 hubFill = 0xff17131b;

    void strokeArc (juce::Graphics& g, float cx, float cy, float r, float from, float to, float thickness)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, r, r, 0.0f, from, to, true);
        g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    void strokeLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
    {
        juce::Path line;
        line.startNewSubPath (from);
        line.lineTo (to);
        g.strokePath (line, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

SpeedMeter SpeedMeter::place (juce::Rectangle<int> area, float uiScale, float speed)
{
    SpeedMeter m;
    m.area = area;
    m.uiScale = uiScale;
    m.speed = speed;

    const auto x = (float) area.getX(), y = (float) area.getY();
    const auto w = (float) area.getWidth(), h = (float) area.getHeight();

    m.centreX = x + w * 0.5f;
    // The 27 scaled units under the centre hold the readout, whose box in paint runs from 10 to 26
    // units below it.
    m.centreY = y + h - 27.0f * uiScale;
    // The tighter of height and width decides. An area of 200 by 120 at scale 1 gives min (70, 86)
    // = 70. The margins leave room for ticks that reach 10 scaled units past the radius, and the
    // floor keeps the radius positive when the area is smaller than the margins.
    m.radius = juce::jmax (20.0f, juce::jmin (h - 50.0f * uiScale, w * 0.5f - 14.0f * uiScale));
    // A speed of 1.5 rests the needle on the right end while the readout still says 1.50x.
    m.needleAngle = juce::jlimit (-1.0f, 1.0f, speed) * halfTurn;
    return m;
}

juce::String SpeedMeter::readoutText (float speed)
{
    // The sign is dropped, so -0.5 reads 0.50x; the needle's side alone shows the direction.
    const auto magnitude = std::abs (speed);

    if (magnitude < standstill)
        return "stopped";

    return juce::String (magnitude, 2) + "x";
}

juce::Point<float> SpeedMeter::pointAt (float angle, float distance) const noexcept
{
    // Sine goes with x and cosine with y because angle 0 is up, and y is subtracted because screen
    // y grows downwards.
    return { centreX + distance * std::sin (angle), centreY - distance * std::cos (angle) };
}

namespace
{
    /** The scale's plain ink at an alpha, laid on the ground and lifted off it as far as an edge needs. */
    juce::Colour scaleInk (const juce::Component& themeSource, float alpha)
    {
        const auto ink = glass::isLight (themeSource) ? juce::Colour (palette::lightThemeInk) : glass::white;
        const auto ground = frameInk::ground (themeSource);
        // The ink is blended before the contrast step, which therefore starts from the mixed
        // colour and not from a transparent one.
        return contrast::awayFrom (contrast::over (ink.withAlpha (alpha), ground), ground, contrast::controlEdge);
    }
}

juce::Colour SpeedMeter::tickInk (const juce::Component& themeSource, bool major)
{
    // The small ticks stay fainter than the large ones, but each reads as a mark on the ground.
    return scaleInk (themeSource, major ? majorTickAlpha : minorTickAlpha);
}

juce::Colour SpeedMeter::trackInk (const juce::Component& themeSource)
{
    return scaleInk (themeSource, trackAlpha);
}

frameInk::Gradient SpeedMeter::arcInks (const juce::Component& themeSource)
{
    const auto ground = frameInk::ground (themeSource);
    return { contrast::awayFrom (glass::accentOf (themeSource), ground, contrast::controlEdge),
             contrast::awayFrom (glass::accent2Of (themeSource), ground, contrast::controlEdge) };
}

void SpeedMeter::paint (juce::Graphics& g, const juce::Component& themeSource) const
{
    const auto u = uiScale;
    const auto cx = centreX, cy = centreY, r = radius, a = needleAngle;
    const auto accent = glass::accentOf (themeSource);

    g.setColour (trackInk (themeSource));
    strokeArc (g, cx, cy, r, -halfTurn, halfTurn, 4.0f * u);

    // This limit is in radians, so the arc vanishes below a speed of about 0.0064, not at the
    // readout's 0.01.
    if (std::abs (a) > 0.01f)
    {
        g.setColour (accent.withAlpha (valueGlowAlpha));
        strokeArc (g, cx, cy, r, 0.0f, a, 9.0f * u);

        // The gradient runs from the top of the scale to whichever end the arc heads for, so
        // reverse mirrors forward. It is fixed to the scale and not to the arc's length: a
        // half-speed arc shows just the first part of the blend.
        const auto end = a > 0.0f ? cx + r : cx - r;
        const auto arc = arcInks (themeSource);
        g.setGradientFill (juce::ColourGradient (arc.from, cx, cy - r, arc.to, end, cy, false));
        strokeArc (g, cx, cy, r, 0.0f, a, 4.0f * u);
    }

    // Nine ticks sit 22.5 degrees apart. Even steps are the whole and half speeds: i = 2 lies at
    // 45 degrees, a speed of 0.5.
    for (int i = -4; i <= 4; ++i)
    {
        const auto even = i % 2 == 0;
        const auto angle = (float) i * juce::MathConstants<float>::pi / 8.0f;
        const auto outer = r + (even ? 10.0f : 8.0f) * u;
        g.setColour (tickInk (themeSource, even));
        g.drawLine (juce::Line<float> (pointAt (angle, r + 5.0f * u), pointAt (angle, outer)), even ? 1.2f : 0.8f);
    }

    const auto centre = juce::Point<float> (cx, cy);
    const auto tip = pointAt (a, r - 3.0f);
    g.setColour (accent.withAlpha (needleGlowAlpha));
    strokeLine (g, centre, tip, 4.6f * u);
    g.setColour (frameInk::text (themeSource));
    strokeLine (g, centre, tip, 1.8f * u);

    // Drawn after the needle so that the hub covers the needle's root.
    const auto hub = juce::Rectangle<float> (11.0f * u, 11.0f * u).withCentre (centre);
    g.setColour (juce::Colour (hubFill));
    g.fillEllipse (hub);
    g.setColour (accent);
    g.drawEllipse (hub, 1.4f);

    g.setColour (frameInk::grey (themeSource));
    g.setFont (glass::labelFont (8.5f * u));
    const auto markBox = [&] (float centreOfBox)
    {
        return juce::Rectangle<float> (40.0f * u, 10.0f * u).withCentre ({ centreOfBox, cy + 10.0f * u });
    };
    g.drawText ("BACK", markBox (cx - r - 2.0f), juce::Justification::centred, false);
    g.drawText ("1X", markBox (cx + r + 2.0f), juce::Justification::centred, false);

    g.setColour (frameInk::text (themeSource));
    g.setFont (glass::boldFont (14.5f * u));
    const auto readoutBox = juce::Rectangle<float> ((float) area.getX(), cy + 10.0f * u, (float) area.getWidth(), 16.0f * u);
    g.drawText (readoutText (speed), readoutBox, juce::Justification::centred, false);
}
