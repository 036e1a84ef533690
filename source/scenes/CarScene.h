#pragma once

#include "controls/ShowingTimer.h"
#include "scenes/CarControlFocus.h"
#include "scenes/CarMotion.h"
#include "scenes/CarPixels.h"
#include "scenes/CarSprites.h"
#include "scenes/KeptSamplings.h"
#include "scenes/SceneGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <span>
#include <vector>

struct EngineStatus;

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

    explicit CarScene (const EngineStatus& status);
    ~CarScene() override;

    std::function<void()> onClick;                          // left press on the car
    std::function<void()> onRightClick;                     // right click on the car or a control
    std::function<void (int car, int paint)> onCarChanged;  // the user picked a car or a paint
    std::function<void (int camera)> onCameraChanged;       // the user picked a camera

    /** The view area inside the bounds, set by the editor on every layout; empty means the
        bounds. The controls grow by the scale (the frame's) as far as the picture has room.
    */
    void setViewArea (juce::Rectangle<float> area, float controlScale = 1.0f);

    /** The scale the controls were asked to grow by. */
    float getControlScale() const noexcept { return controlScale; }

    /** Car 0..7 and paint 0..9 (clamped); repaints them in the new paint when either changed. */
    void setCarAndPaint (int newCar, int newPaint);

    /** Camera 0 top, 1 chase, 2 side (clamped); a new camera starts without puffs. */
    void setCamera (int newCamera);

    int getCar() const noexcept    { return car; }
    int getPaint() const noexcept  { return paintNumber; }
    int getCamera() const noexcept { return camera; }
    int getHovered() const noexcept { return hovered; }

    /** The stand-ins the keyboard and a screen reader work the car, the paint and the camera
        with, each over its drawn control; the car's shows in the top camera only, as its arrows.
    */
    void setRingInks (std::function<focusRing::Inks()> inks);

    const CarMotion& getMotion() const noexcept { return motion; }
    const CarSprites& getSprites() const noexcept { return sprites; }
    const juce::Image& getTopCar() const noexcept { return topCar; }

    /** What the chase road on screen was made from; it is made again when any of it changes. */
    struct RoadKey
    {
        const juce::ImagePixelData* frame = nullptr;
        const juce::ImagePixelData* previous = nullptr;
        juce::Rectangle<int> onScreen;
        juce::Point<float> origin;

        bool operator== (const RoadKey&) const = default;
    };

    const RoadKey& getChaseRoadKey() const noexcept { return roadKey; }

    /** How often the chase road on screen was made: once per change of frame or place. */
    int getChaseRoadBuilds() const noexcept { return chaseRoadBuilds; }

    /** What the top car's picture at screen size was made from: the painted car as shown
        (car, paint, skin, black and white), its scale on screen (size, display scale) and track.
    */
    struct TopCarKey
    {
        const juce::ImagePixelData* car = nullptr;
        float scale = 0.0f, halfTrack = 0.0f;

        bool operator== (const TopCarKey&) const = default;
    };

    const TopCarKey& getTopCarKey() const noexcept { return topCarKey; }
    int getTopCarBuilds() const noexcept { return topCarBuilds; }

    /** How often the chase or side body was sampled onto the screen, for tests. */
    int getBodySamplings() const noexcept { return bodyOnScreen.builds(); }

    /** The view area in use: the one set, or the bounds when that is empty. */
    juce::Rectangle<float> area() const noexcept;

    /** Where the car and camera controls sit and answer: the view area cut to the picture's
        height, so that in a wide, low view they stay on the road rather than over the band
        above it.
    */
    juce::Rectangle<float> controlArea() const noexcept;

    /** True where the point (local coordinates) lies on the car as drawn in this camera. */
    bool isOnCar (juce::Point<float> point) const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool hitTest (int x, int y) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** The motion tick: reads the engine's status, steps the motion, repaints the view area. */
    void timerCallback() override;

private:
    struct Inks
    {
        juce::Colour background, ink, text;
    };

    Inks inks() const;
    CarStatus readStatus() const noexcept;

    /** A pick made by the user, with the mouse or the keys, told to the editor. */
    void chooseCar (int newCar, int newPaint);
    void chooseCamera (int newCamera);
    void placeStandIns();

    /** The view's edges faded into the background, on the composed picture's rows. */
    void paintFades (juce::Rectangle<float> a, const Inks& colours);
    void paintControls (juce::Graphics& g, juce::Rectangle<float> a, const Inks& colours);
    void paintTop (juce::Graphics& g, juce::Rectangle<float> a);
    /** The road tiles over the view's width, the second pass (blur above 0) at its opacity. */
    void paintRoad (const juce::Image& picture, float left, float blur);
    void paintSkidMarks (juce::Graphics& g, float left, float right);
    void paintCarLights (juce::Graphics& g, float halfTrack);
    /** How a kind of smoke fades in and out over its life. */
    struct SmokeLook
    {
        float lifeGain, opacity, bornGain, bornFloor;
        float offsetX;                                  // subtracted from the particles' x
        float density;                                  // smoke-layer pixels per drawing unit
    };

    /** Draws the live particles into the smoke layer, which covers the region (in the units the
        context draws in) at the look's density, and lays the layer over the picture.
    */
    void paintSmokeLayer (juce::Graphics& g, std::span<const SmokeParticle> particles, juce::Rectangle<float> region, const SmokeLook& look);

    /** Fills the composed picture with the background but for the ground (composed pixels),
        which an opaque picture of the road is about to cover whole; first of every frame.
    */
    void clearAround (juce::Rectangle<int> ground, const juce::Image& groundPicture);

    /** The view area in the units the camera draws in: stage units, or sprite pixels. */
    juce::Rectangle<float> areaInStage (juce::Rectangle<float> a) const;

    void paintChase (juce::Graphics& g, juce::Rectangle<float> a);
    void paintSide (juce::Graphics& g, juce::Rectangle<float> a);
    void paintSideLayers();
    void paintPuffs (juce::Graphics& g, juce::Rectangle<float> a);

    /** A radial glow: the colour at its alpha at the centre, fading to clear at the radius. */
    void fillGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour);

    juce::Image picture (const juce::Image& image) const;

    /** A picture resized once to the size it shows at on screen, so that it can be copied
        without resampling on every frame; rebuilt when the source or the size changes. A
        layer with clear pixels keeps where each of its rows has any, made with it.
    */
    struct ScaledPicture
    {
        juce::Image source, scaled;
        std::vector<juce::Range<int>> covered;  // carPixels::coveredColumns of scaled

        const juce::Image& get (const juce::Image& from, int width, int height);
    };

    /** Draws a picture that is already at screen size with its top-left at a point in the
        camera's units (drawingTransform), snapped to whole screen pixels.
    */
    void blitAtStagePoint (juce::Graphics& g, const juce::Image& scaled, juce::Point<float> stagePoint);

    /** Draws a picture of screen pixels with its top-left at a screen pixel, without resampling:
        laid into the composed view on its rows while the layers are composed, unless a clip shapes it.
    */
    void blitAtScreen (juce::Graphics& g, const juce::Image& scaled, juce::Point<int> topLeft);

    /** The camera's units to the screen's pixels (device pixels from the component's origin). */
    juce::AffineTransform screenTransform() const noexcept;

    /** The chase road frame, with the one before it laid over above the blur speed, mixed at the
        pictures' size and stretched to the stage on screen: both only when the frame or the
        stage's place on screen changed.
    */
    void paintChaseRoad (juce::Graphics& g);

    /** A picture scaled to a box (the camera's units) and moved on by a transform. */
    void drawPlaced (juce::Graphics& g, const juce::Image& image, sceneGeometry::Box box, const juce::AffineTransform& then,
                     KeptSamplings& sampled, int version = 0);

    /** An ARGB picture drawn through a transform from its pixels to the screen's, without
        JUCE's resampler: copied when it is only moved, else sampled on its rows (or taken from
        a kept sampling when only its place changed) and copied.
    */
    void drawOnScreen (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& toScreen, KeptSamplings& sampled,
                       int version = 0);

    /** A turn on the grid of KeptSamplings::quantisedAngle for a picture of this size (the
        camera's units) turned about a pivot: its farthest corner moves a pixel a step.
    */
    float onScreenGrid (float radians, juce::Rectangle<float> turned, juce::Point<float> pivot) const noexcept;

    /** The top camera's car with its shadow, from a picture of both made at screen size. */
    void paintTopCar (juce::Graphics& g, const juce::AffineTransform& carFrame, float halfTrack);

    /** A body with its lit copy laid over at the brake lights' strength, as one picture, mixed
        again only when either picture or the strength changed; litBuilds counts the mixes.
    */
    juce::Image bodyWithLights (const juce::Image& off, const juce::Image& on);
    int bodyVersion (const juce::Image& body) const noexcept { return body.getPixelData() == litBody.getPixelData() ? litBuilds : 0; }

    const EngineStatus& status;

    juce::Image topCar, road;
    int roadSkin = -1;
    std::array<juce::Image, 8> rawCars;
    juce::Rectangle<float> viewArea;
    float controlScale = 1.0f;
    int car = -1, paintNumber = -1, hovered = -1;   // paintNumber: the paint 0..9
    int camera = 0;

    CarMotion motion;
    CarSprites sprites;

    // Drawing buffers, kept while their sizes fit: the smoke layer its particles are stamped
    // onto, the pictures made at screen size, and the tyre marks gathered into a few paths by
    // how dark they still are.
    juce::Image smokeLayer;
    juce::Image smokeOnScreen;              // the smoky part of the layer, stretched to screen pixels
    ScaledPicture roadAtScreen, farLayerAtScreen, nearLayerAtScreen;
    juce::Image roadMix, roadOnScreen, litBody;
    bool roadOnScreenHeld = false;          // roadOnScreen holds the road of roadKey
    struct LitKey
    {
        juce::Image off, on;                // held, so that their pixels are not freed and reused while kept
        float strength = -1.0f;

        bool sameAs (const juce::Image& offNow, const juce::Image& onNow, float strengthNow) const noexcept
        {
            return off.getPixelData() == offNow.getPixelData() && on.getPixelData() == onNow.getPixelData() && strength == strengthNow;
        }
    };
    LitKey litKey;
    int litBuilds = 0;
    // The bodies keep a sampling for each step of a shimmy's or a pitch's turn, placed at whole
    // pixels; a wheel's picture changes as it rolls and the top car's turn runs over too many
    // steps, so they keep one, placed exactly.
    static constexpr int keptTurns = 8;
    using Placing = KeptSamplings::Placing;
    KeptSamplings wheelsOnScreen { 1, Placing::exact }, bodyOnScreen { keptTurns, Placing::wholePixels }, topCarSampled { 1, Placing::exact };
    std::array<KeptSamplings, 2> sideWheelsOnScreen { KeptSamplings { 1, Placing::exact }, KeptSamplings { 1, Placing::exact } };
    carPixels::Scratch pixelScratch;

    RoadKey roadKey;
    int chaseRoadBuilds = 0;
    juce::Image composed;                    // the view's screen pixels, the layers laid in on its rows
    juce::Point<int> frameOrigin;           // its top-left, device pixels from the component's origin
    juce::Colour background;                // the ground it is cleared to, in the frame being painted
    bool composing = false;                 // pictures at screen size go into it directly
    std::vector<std::uint16_t> keepAcross, keepDown;   // the edge fades, by column and row
    carPixels::EdgeFades edgeFades;         // ...and their layer, kept while they stay
    bool throughClip = false;               // ...except while a clip shapes them (JUCE draws those)
    juce::Image topCarOnScreen;             // the car and its shadow at screen size, unturned
    juce::AffineTransform topCarPlacing;    // the car's frame to that picture's pixels
    TopCarKey topCarKey;
    int topCarBuilds = 0;
    juce::AffineTransform drawingTransform; // the camera's units to the component, in the frame being painted
    float physicalScale = 1.0f;             // device pixels per component unit, in the frame being painted
    static constexpr int skidShades = 8;
    std::array<juce::Path, skidShades> skidPaths;
    juce::Path scratchPath;
    ShowingTimer showing { *this, *this, timerIntervalMs };

    CarControlFocus carFocus, paintFocus, cameraFocus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarScene)
};
