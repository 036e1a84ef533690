#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

/** The Disc view's motion and geometry as plain arithmetic, so it can be checked without pixels.
    Positions on the desk are picture units: the 3840 x 1720 desk picture handled as 640 x 286.67.
*/
namespace discMotion
{
    /** 33 1/3 turns a minute: the radians a platter turns per second of play. */
    inline constexpr double radiansPerSecond = juce::MathConstants<double>::twoPi * 0.5555555555555556;

    /** A change of play position this large between ticks is a seek or a loop, not play. */
    inline constexpr double jumpSeconds = 2.0;

    /** The drawn angle closes this share of the distance per tick, and jumps when this far behind. */
    inline constexpr double angleFollow = 0.45;
    inline constexpr double snapRadians = 60.0;

    /** The pad glow rises fast with the level and falls back slowly. */
    inline constexpr float glowRise = 0.6f;
    inline constexpr float glowFall = 0.15f;
    inline constexpr float glowGain = 1.6f;

    /** Below this the pads show no glow at all. */
    inline constexpr float visibleGlow = 0.01f;

    inline constexpr float zoomStep = 0.2f;
    inline constexpr float zoomSettled = 0.002f;

    /** The angle change one tick adds: play turns the platters, a stopped host or a jump does not. */
    double turn (std::optional<double> lastPosition, double position, bool moving) noexcept;

    /** The drawn angle one tick later: smoothed toward the target, snapped when far behind. */
    double followAngle (double drawnAngle, double angle) noexcept;

    /** The glow one tick later for an output level envelope. */
    float followGlow (float glow, float level) noexcept;

    /** The zoom one tick later, landing on the target when close. */
    float followZoom (float zoom, float target) noexcept;

    bool isZooming (float zoom, float target) noexcept;

    /** The area the desk is fitted into: the view area, inset into a card in the light theme. */
    juce::Rectangle<float> sceneArea (juce::Rectangle<float> area, bool light) noexcept;

    /** Picture units to component pixels: the whole desk at zoom 0, the turntables at zoom 1. */
    juce::AffineTransform viewTransform (juce::Rectangle<float> sceneArea, float zoom) noexcept;

    /** The desk picture's rectangle under the transform, cut to the scene area. */
    juce::Rectangle<float> cardBounds (juce::Rectangle<float> sceneArea, const juce::AffineTransform& transform) noexcept;

    /** Whether a component point lies on one of the two platters. */
    bool hitsPlatter (const juce::AffineTransform& transform, juce::Point<float> point) noexcept;

    /** What a tick repaints when not zooming: the controller and the laptop screen, in pixels. */
    std::array<juce::Rectangle<int>, 2> movingRegions (const juce::AffineTransform& transform) noexcept;
}

/** What the Disc view reads of the engine's status on every tick. */
struct DiscStatus
{
    double playSeconds = 0.0;       // the play position, seconds; not finite when unknown
    bool moving = false;            // the host plays, or a stop or a reverse moves the record
    float level = 0.0f;             // the output level envelope
    float positionInBar = 0.0f;     // 0..1 through the bar
};

/** What one tick moved, and so what it has to repaint. */
struct DiscMoves
{
    bool zooming = false;           // before or after the tick: the whole view
    bool turned = false;            // the platters and the laptop discs
    bool glowMoved = false;         // the pads
    bool barMoved = false;          // the bar line on the laptop
};

/** The Disc view's moving state, stepped once per 33 ms tick: the platters' angle and the one
    drawn, the pad glow, the bar progress and the zoom. Plain state; drawing reads it.
*/
class DiscMotion
{
public:
    /** One tick toward the zoom target with the status read; says what moved. */
    DiscMoves step (const DiscStatus& status, float zoomTarget) noexcept;

    double getAngle() const noexcept { return angle; }
    double getDrawnAngle() const noexcept { return drawnAngle; }
    float getGlow() const noexcept { return glow; }
    float getZoom() const noexcept { return zoom; }
    float getBarProgress() const noexcept { return barProgress; }

private:
    float zoom = 0.0f;
    float glow = 0.0f;
    double drawnAngle = 0.0;
    double angle = 0.0;
    std::optional<double> lastPosition;     // the play position of the last tick, seconds
    float barProgress = 0.0f;               // through the current bar, 0..1
    double repaintedAngle = 0.0;            // the drawn angle the last repaint asked for
};
