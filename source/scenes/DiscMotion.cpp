/*
 * Turns the engine's status into the view's moving state, and the view area into the transform
 * that places the desk. Each tick DiscMotion::step passes the play position, level and zoom target
 * through the small follow functions, keeps the results and reports what changed enough to
 * repaint. The geometry functions hold no state: viewTransform fits the desk for a zoom, and the
 * card, hit test and repaint regions are worked out from a transform like the one it returns.
 */
#include "scenes/DiscMotion.h"

#include "scenes/SceneGeometry.h"

#include <cmath>

namespace desk = sceneGeometry::desk;

namespace
{
    // The whole desk is fitted at zoom 0; at zoom 1 the turntables fill the area but for a margin.
    constexpr float smallestScale = 0.05f;
    constexpr float turntableMargin = 0.96f;
    constexpr float deskCentreX = desk::unitWidth * 0.5f;
    constexpr float deskCentreY = desk::unitHeight * 0.5f;
    constexpr float zoomedCentreLift = desk::turntableCentre.y - deskCentreY;

    // The light theme shows the desk as a card inset into the view area.
    constexpr float cardInsetShare = 0.04f, cardInsetLimit = 22.0f, cardInsetY = 2.0f;

    // Sub-pixel turns are not worth a repaint.
    constexpr double invisibleTurn = 1.0e-4;

    juce::Rectangle<float> toRectangle (sceneGeometry::Box b) noexcept
    {
        return { b.x, b.y, b.w, b.h };
    }
}

//==============================================================================
namespace discMotion
{
    double turn (std::optional<double> lastPosition, double position, bool moving) noexcept
    {
        // The first tick has nothing to compare with, so it adds no turn.
        if (! lastPosition.has_value() || ! moving || ! std::isfinite (position))
            return 0.0;

        const auto played = position - *lastPosition;
        // The sign is kept, so reverse play turns backwards. A tick of 0.033 s adds about 0.115
        // radians.
        return std::abs (played) < jumpSeconds ? played * radiansPerSecond : 0.0;
    }

    double followAngle (double drawnAngle, double angle) noexcept
    {
        drawnAngle += (angle - drawnAngle) * angleFollow;
        // Tested after the smoothing step, which leaves 0.55 of the distance, so the snap needs a
        // start more than about 109 radians behind.
        return std::abs (angle - drawnAngle) > snapRadians ? angle : drawnAngle;
    }

    float followGlow (float glow, float level) noexcept
    {
        // The root lifts quiet levels: 0.25 gives 0.5 * 1.6 = 0.8, and about 0.39 already reaches
        // full glow.
        const auto target = std::isfinite (level) && level > 0.0f ? juce::jmin (1.0f, std::sqrt (level) * glowGain) : 0.0f;
        return glow + (target - glow) * (target > glow ? glowRise : glowFall);
    }

    float followZoom (float zoom, float target) noexcept
    {
        zoom += (target - zoom) * zoomStep;
        // Landing exactly on the target ends the zoom; the shares alone would only creep toward
        // it.
        return isZooming (zoom, target) ? zoom : target;
    }

    bool isZooming (float zoom, float target) noexcept
    {
        return std::abs (zoom - target) >= zoomSettled;
    }

    juce::Rectangle<float> sceneArea (juce::Rectangle<float> area, bool light) noexcept
    {
        if (! light)
            return area;

        // A width of 400 gives a margin of 16; from 550 on it stays 22.
        const auto m = juce::jmin (cardInsetShare * area.getWidth(), cardInsetLimit);
        return { area.getX() + m, area.getY() + cardInsetY,
                 juce::jmax (0.0f, area.getWidth() - 2.0f * m), juce::jmax (0.0f, area.getHeight() - 2.0f * cardInsetY) };
    }

    juce::AffineTransform viewTransform (juce::Rectangle<float> a, float zoom) noexcept
    {
        const auto w = a.getWidth(), h = a.getHeight();
        const auto fit = juce::jmax (smallestScale, juce::jmin (h / desk::unitHeight, w / desk::unitWidth));
        // The floor keeps the logarithms below finite and the transform invertible for an empty
        // area.
        const auto close = juce::jmax (smallestScale, turntableMargin * juce::jmin (h / desk::turntableHeight, w / desk::turntableWidth));
        // Eases in and out: zoom 0.25 gives 2.5 * 0.0625, about 0.156.
        const auto e = (3.0f - 2.0f * zoom) * zoom * zoom;
        // Interpolated by ratio, so the zoom looks even: halfway between scales 1 and 4 is 2.
        const auto s = std::exp (std::log (fit) + (std::log (close) - std::log (fit)) * e);

        // The desk point held at the area's centre slides from the desk's middle to the
        // turntables' height as e goes to 1.
        return juce::AffineTransform::scale (s).translated (a.getCentreX() - deskCentreX * s,
                                                            a.getCentreY() - (deskCentreY + zoomedCentreLift * e) * s);
    }

    juce::Rectangle<float> cardBounds (juce::Rectangle<float> a, const juce::AffineTransform& t) noexcept
    {
        return a.getIntersection (juce::Rectangle<float> (desk::unitWidth, desk::unitHeight).transformedBy (t));
    }

    bool hitsPlatter (const juce::AffineTransform& t, juce::Point<float> point) noexcept
    {
        const auto p = point.transformedBy (t.inverted());
        return desk::leftPlatter.contains (p.x, p.y) || desk::rightPlatter.contains (p.x, p.y);
    }

    std::array<juce::Rectangle<int>, 2> movingRegions (const juce::AffineTransform& t) noexcept
    {
        return { toRectangle (desk::controller).transformedBy (t).getSmallestIntegerContainer(),
                 toRectangle (desk::laptopScreen).transformedBy (t).getSmallestIntegerContainer() };
    }
}

//==============================================================================
DiscMoves DiscMotion::step (const DiscStatus& status, float zoomTarget) noexcept
{
    // Must run before lastPosition is replaced below.
    angle += discMotion::turn (lastPosition, status.playSeconds, status.moving);

    // Also kept while stopped, so a move made then is not added as a turn when play resumes.
    if (std::isfinite (status.playSeconds))
        lastPosition = status.playSeconds;

    drawnAngle = discMotion::followAngle (drawnAngle, angle);

    const auto oldGlow = glow;
    glow = discMotion::followGlow (glow, status.level);

    const auto oldBar = barProgress;
    barProgress = std::isfinite (status.positionInBar) ? juce::jlimit (0.0f, 1.0f, status.positionInBar) : 0.0f;

    const auto oldZoom = zoom;
    zoom = discMotion::followZoom (zoom, zoomTarget);

    DiscMoves moves;
    // Testing the zoom before the step too gives the tick that lands on the target its full
    // repaint.
    moves.zooming = discMotion::isZooming (oldZoom, zoomTarget) || discMotion::isZooming (zoom, zoomTarget);
    // Measured from the last repainted angle, so turns too small to show add up until they do.
    moves.turned = std::abs (drawnAngle - repaintedAngle) > invisibleTurn;
    // The larger of the two glows counts, so the tick that fades out of sight still repaints and
    // clears the pads.
    moves.glowMoved = oldGlow != glow && juce::jmax (oldGlow, glow) > discMotion::visibleGlow;
    moves.barMoved = oldBar != barProgress;

    // A zoom repaints the whole view, discs included.
    if (moves.zooming || moves.turned)
        repaintedAngle = drawnAngle;

    return moves;
}
