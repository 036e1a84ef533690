#pragma once

#include "controls/ShowingTimer.h"
#include "engine/EngineStatus.h"
#include "scenes/DiscMotion.h"
#include "scenes/DiscPaint.h"
#include "scenes/DiscPictures.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** The Disc view: a desk with a two-deck controller whose platter labels and laptop disc icons
    turn with the track's play position, a bar progress line on the laptop, pads that glow with
    the output level, and a smooth zoom onto the turntables while a control is pointed at.

    It spans the whole editor behind every control but draws only inside viewArea, and takes a
    mouse click only on a platter; everything else reaches what lies behind. It reads the engine
    status on its own 33 ms timer, which runs only while the view is visible. The motion lives in
    DiscMotion, the pictures in DiscPictures and the drawing in DiscPainter.
*/
class DjScene final : public juce::Component,
                      public juce::SettableTooltipClient,
                      public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 33;

    explicit DjScene (const EngineStatus& engineStatus);
    ~DjScene() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** Reads the engine status, moves the platters, glow and zoom, and repaints what moved. */
    void timerCallback() override;

    //==============================================================================
    /** The view's picture transform and the area it draws in, as the next paint uses them. */
    juce::AffineTransform viewTransform() const noexcept;
    juce::Rectangle<float> drawingArea() const noexcept;

    double getAngle() const noexcept { return motion.getAngle(); }
    double getDrawnAngle() const noexcept { return motion.getDrawnAngle(); }
    float getGlow() const noexcept { return motion.getGlow(); }
    float getZoom() const noexcept { return motion.getZoom(); }

    /** What every paint covers with opaque pixels: the view's area (the light theme's shadow
        round it lies over the frame), a pixel in from the edges a fractional display scale may
        leave partly covered. What lies under it need not be drawn.
    */
    juce::Rectangle<int> coveredBounds() const noexcept
    {
        return paintBounds().getIntersection (drawingArea().getSmallestIntegerContainer()).reduced (1);
    }

    /** The pixel size of the desk as last rendered for blitting; empty before the first paint. */
    juce::Rectangle<int> backdropPixelBounds() const noexcept { return backdrop.image.getBounds(); }

    //==============================================================================
    std::function<void()> onClick;          // a left press on a platter
    std::function<void()> onRightClick;     // a right click on a platter

    juce::Rectangle<float> viewArea;        // the part of the editor that is the view; set on every layout
    float zoomTarget = 0.0f;                // 0 the whole desk, 1 the turntables; set by the editor

private:
    DiscStatus readStatus() const noexcept;
    void paintBackdrop (juce::Graphics& g, const juce::AffineTransform& t, float pixelScale);
    void repaintMoved (const DiscMoves& moves);
    juce::Rectangle<int> paintBounds() const noexcept;
    float largestPixelsPerUnit() const noexcept;
    bool halosOnRows() const noexcept;

    const EngineStatus& status;
    DiscMotion motion;
    DiscPictures pictures;
    DiscPainter painter;
    BackdropCache backdrop;
    ShowingTimer showing { *this, *this, timerIntervalMs };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DjScene)
};
