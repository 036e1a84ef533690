#pragma once

#include "scenes/CarMotion.h"
#include "scenes/CarSprites.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class MorvaneProcessor;

/** The Car view: a car that drives as the track plays. It brakes with tyre smoke and lit brake
    lights in a stop, burns out as the track spins back up, lurches when the sound cuts back in
    and drifts on the beat while a pattern plays, seen from above, from behind or from the side.

    The motion lives in CarMotion, stepped by the view's 33 ms timer while it is visible; the
    painting only draws it. Clicks on the car and the controls go out through the callbacks.
*/
class CarScene final : public juce::Component,
                       public juce::SettableTooltipClient,
                       public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 33;

    /** The chase and side cameras draw in sprite pixels, this many stage units each. */
    static constexpr float spriteScale = 0.625f;

    explicit CarScene (MorvaneProcessor& processor);
    ~CarScene() override;

    std::function<void()> onClick;                          // left click on the car
    std::function<void()> onRightClick;                     // right click on the car or a control
    std::function<void (int car, int paint)> onCarChanged;  // the user picked a car or a paint
    std::function<void (int camera)> onCameraChanged;       // the user picked a camera

    /** The view area inside the bounds, set by the editor on every layout; empty means the bounds. */
    void setViewArea (juce::Rectangle<float> area);

    /** Car 0..7 and paint 0..9 (clamped); repaints them in the new paint when either changed. */
    void setCarAndPaint (int newCar, int newPaint);

    /** Camera 0 top, 1 chase, 2 side (clamped); a new camera starts without puffs. */
    void setCamera (int newCamera);

    int getCar() const noexcept    { return car; }
    int getPaint() const noexcept  { return paintNumber; }
    int getCamera() const noexcept { return camera; }
    int getHovered() const noexcept { return hovered; }

    const CarMotion& getMotion() const noexcept { return motion; }
    const CarSprites& getSprites() const noexcept { return sprites; }
    const juce::Image& getTopCar() const noexcept { return topCar; }

    /** The view area in use: the one set, or the bounds when that is empty. */
    juce::Rectangle<float> area() const noexcept;

    /** True where the point (local coordinates) lies on the car as drawn in this camera. */
    bool isOnCar (juce::Point<float> point) const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool hitTest (int x, int y) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void visibilityChanged() override;

    /** The motion tick: reads the engine's status, steps the motion, repaints the view area. */
    void timerCallback() override;

private:
    struct Inks
    {
        juce::Colour background, ink, text;
    };

    Inks inks() const;
    CarStatus readStatus() const noexcept;

    void paintFades (juce::Graphics& g, juce::Rectangle<float> a, const Inks& colours);
    void paintControls (juce::Graphics& g, juce::Rectangle<float> a, const Inks& colours);
    void paintTop (juce::Graphics& g, juce::Rectangle<float> a);
    void paintRoadTiles (juce::Graphics& g, const juce::Image& picture, float left, float right, float offset);
    void paintSkidMarks (juce::Graphics& g, float left, float right);
    void paintCarLights (juce::Graphics& g, float halfTrack);
    void paintSmoke (juce::Graphics& g);
    void paintChase (juce::Graphics& g);
    void paintSide (juce::Graphics& g);
    void paintPuffs (juce::Graphics& g);

    /** A radial glow: the colour at its alpha at the centre, fading to clear at the radius. */
    void fillGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour);

    juce::Image picture (const juce::Image& image) const;

    MorvaneProcessor& processor;

    juce::Image topCar, road;
    int roadSkin = -1;
    std::array<juce::Image, 8> rawCars;
    juce::Rectangle<float> viewArea;
    int car = -1, paintNumber = -1, hovered = -1;   // paintNumber: the paint 0..9
    int camera = 0;

    CarMotion motion;
    CarSprites sprites;

    // Drawing buffers, made once: a soft disc every glow and puff is stamped with, and the tyre
    // marks gathered into a few paths by how dark they still are.
    juce::Image glowSprite;
    static constexpr int skidShades = 8;
    std::array<juce::Path, skidShades> skidPaths;
    juce::Path scratchPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarScene)
};
