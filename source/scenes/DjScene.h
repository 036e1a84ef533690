#pragma once

#include "engine/EngineStatus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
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

//==============================================================================
/** The Disc view: a desk with a two-deck controller whose platter labels and laptop disc icons
    turn with the track's play position, a bar progress line on the laptop, pads that glow with
    the output level, and a smooth zoom onto the turntables while a control is pointed at.

    It spans the whole editor behind every control but draws only inside viewArea, and takes a
    mouse click only on a platter; everything else reaches what lies behind. It reads the engine
    status on its own 33 ms timer, which runs only while the view is visible.
*/
class DjScene final : public juce::Component,
                      public juce::SettableTooltipClient,
                      public juce::Timer
{
public:
    /** The desk pictures of both skins, each at full, half and quarter size, decoded once for
        every Disc view of the process.
    */
    struct Pictures
    {
        static constexpr int levels = 3;
        std::array<std::array<juce::Image, levels>, 2> desk;
    };

    explicit DjScene (const EngineStatus& engineStatus);
    ~DjScene() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void visibilityChanged() override;

    /** Reads the engine status, moves the platters, glow and zoom, and repaints what moved. */
    void timerCallback() override;

    //==============================================================================
    /** The view's picture transform and the area it draws in, as the next paint uses them. */
    juce::AffineTransform viewTransform() const noexcept;
    juce::Rectangle<float> drawingArea() const noexcept;

    double getAngle() const noexcept { return angle; }
    double getDrawnAngle() const noexcept { return drawnAngle; }
    float getGlow() const noexcept { return glow; }
    float getZoom() const noexcept { return zoom; }

    /** The pixel size of the desk as last rendered for blitting; empty before the first paint. */
    juce::Rectangle<int> backdropPixelBounds() const noexcept { return backdropCache.getBounds(); }

    //==============================================================================
    std::function<void()> onClick;          // a left press on a platter
    std::function<void()> onRightClick;     // a right click on a platter

    juce::Rectangle<float> viewArea;        // the part of the editor that is the view; set on every layout
    float zoomTarget = 0.0f;                // 0 the whole desk, 1 the turntables; set by the editor

private:
    void makePictures (int skin);
    void drawBackdrop (juce::Graphics& g, const juce::AffineTransform& t, float pixelScale, bool highQuality);
    void drawCardShadow (juce::Graphics& g, const juce::AffineTransform& t);
    void drawFades (juce::Graphics& g);
    void paintBackdrop (juce::Graphics& g, const juce::AffineTransform& t, float pixelScale);
    void drawDiscs (juce::Graphics& g, float devicePixelsPerUnit);
    void drawBarProgress (juce::Graphics& g);
    void drawPadGlow (juce::Graphics& g);
    void repaintMoved (float oldZoom, bool turned, bool glowMoved, bool barMoved);
    juce::Rectangle<int> paintBounds() const noexcept;
    const juce::Path& cardShape (const juce::AffineTransform& t);
    void fillRounded (juce::Graphics& g, juce::Rectangle<float> box, float corner);
    void fillEllipse (juce::Graphics& g, juce::Rectangle<float> box);

    std::shared_ptr<Pictures> pictures;
    std::array<juce::Image, 4> logo;    // the label picture, then copies of half, quarter and eighth size
    juce::Image backdropCache;          // the desk as last rendered, at the display's pixel density
    float cachedZoom = -1.0f;
    int cacheKey = -1;
    juce::Rectangle<int> cachedBounds;     // where backdropCache sits, component pixels
    float zoom = 0.0f;
    float glow = 0.0f;
    double drawnAngle = 0.0;
    double angle = 0.0;
    std::optional<double> lastPosition;     // the play position of the last tick, seconds
    float barProgress = 0.0f;               // through the current bar, 0..1
    double repaintedAngle = 0.0;            // the drawn angle the last repaint asked for
    const EngineStatus& status;

    juce::Path platterRing, iconRing, platterMarker, iconMarker;
    juce::Path cardPath, shapePath;     // rebuilt in place on every paint, so their storage is reused

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DjScene)
};
