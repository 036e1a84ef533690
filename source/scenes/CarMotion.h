#pragma once

#include "engine/EngineStatus.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** What the Car view reads of the engine's status on every tick. */
struct CarStatus
{
    float speed = 1.0f;              // the engine's speed: 1 normal, 0 standing, negative backwards
    StopState stopState = StopState::playing;
    int patternNumber = 0;           // 1..8, 0 none
    float patternProgress = -1.0f;   // 0..1 through the bar, negative when none
    bool hostPlaying = false;
    float hostTempo = 0.0f;          // beats per minute, 0 when unknown
    double beatsPerBar = 4.0;
    bool reversing = false;          // reverse or scratch
};

/** Smoke in the top camera, and the puffs of the chase and side cameras. */
struct SmokeParticle
{
    float x = 0, y = 0, vx = 0, vy = 0;     // position, and velocity per second
    float size = 0, growth = 0;             // radius, and radius gained per second
    float life = 0;                         // 1 at birth, dead at 0 or below
    float lifetime = 1;                     // seconds
    float shade = 0;                        // grey level 0..1
};

/** A short stretch of tyre mark in the top camera's world (x grows with the distance driven). */
struct SkidMark
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width = 0;
    float age = 0;                          // seconds
    float alpha = 0;                        // 0 marks a free slot
};

/** The car's motion, stepped once per 33 ms tick from the engine's status: the speed it drives
    at, how hard it brakes, burns out or lurches, the drift on the beat while a pattern plays,
    the wheels' turning, and the smoke and tyre marks it leaves. Plain state; drawing reads it.
*/
class CarMotion
{
public:
    static constexpr float tickSeconds = 1.0f / 30.0f;

    /** Stage units driven per second at speed 1, and what a stage unit is on the road. */
    static constexpr float unitsPerSecond = 470.0f;
    static constexpr float metresPerUnit = 0.05f;
    static constexpr float tyreRadiusMetres = 0.345f;

    /** Above this angular speed (radians per second) a wheel shows its blurred frame. */
    static constexpr float blurRadiansPerSecond = 32.0f;

    static constexpr int smokeCount = 260, skidCount = 700, puffCount = 240;

    /** Seconds over which a tyre mark fades out of sight. */
    static constexpr float skidFadeSeconds = 7.0f;

    /** The greys smoke is born in. */
    static constexpr float darkestSmoke = 0.78f, palestSmoke = 0.96f;

    /** The top view's car placement: picture pixels to stage units, and where its centre rides. */
    static constexpr float topCarScale = 178.0f / 1200.0f;
    static constexpr float topCarX = 290.0f;

    enum Camera : int { top = 0, chase = 1, side = 2 };

    /** The car whose tyres leave smoke and marks in the top camera (0..7, clamped). */
    void setCar (int car) noexcept;

    /** One tick: the status as the engine published it, and the camera shown. */
    void tick (const CarStatus& status, int camera) noexcept;

    /** Whether the last tick changed anything a frame shows: the car's place, pose, wheels,
        lights and shake, or live smoke, puffs or marks still fading. A car standing in clear
        air asks for no repaint.
    */
    bool movedInLastTick() const noexcept { return moved; }

    /** Kills every puff: a new camera starts with clean air. */
    void clearPuffs() noexcept;

    /** The angular speed of the wheels rolling on the road, radians per second. */
    float rollingRadiansPerSecond() const noexcept;

    /** The chase camera's sideways shift of the car, in sprite pixels. */
    float chaseShift() const noexcept;

    /** The frame of a wheel turned to an angle: 0..11 around a revolution's fifth, or 12, the
        blurred frame, above blurRadiansPerSecond.
    */
    static int wheelFrame (float angle, float radiansPerSecond) noexcept;

    /** The chase camera's road frame (of a loop of frames) for the distance driven; the frame
        before it shows through at speed.
    */
    int chaseRoadFrame (int frames) const noexcept;
    bool chaseRoadBlurred() const noexcept;

    /** The chase camera's pose (0 turned left, 1 straight, 2 turned right) for the heading, and
        the body's roll within the pose, radians.
    */
    int chasePose() const noexcept;
    float chaseTilt() const noexcept;

    /** The top car's transform from its picture pixels (centred on the car) to stage units. */
    juce::AffineTransform topCarTransform() const noexcept;

    //==============================================================================
    bool testDrift = false;

    float speed = 0, clock = 0, lateral = 0, heading = 0, surge = 0;
    double distance = 0;                    // kept in double: a session runs for hours and the road must not jitter
    float shakeX = 0, shakeY = 0;
    float brake = 0, burnout = 0, launch = 0, driftSmoke = 0, drift = 0;
    float wheelAngle = 0, rearExtraAngle = 0, rearSpinRate = 0, brakeLights = 0;
    StopState stopState = StopState::playing;   // the last status's stop state, for the lights

    std::array<juce::Point<float>, 4> prevWheel {};
    bool prevValid = false;

    std::array<SmokeParticle, smokeCount> smoke {};
    std::array<SkidMark, skidCount> skids {};
    std::array<SmokeParticle, puffCount> puffs {};
    int smokeNext = 0, skidNext = 0, puffNext = 0;

    juce::Random rng { 77 };

private:
    bool moved = true;          // what the last tick said
    struct Drive
    {
        float progress = -1, tempo = 0;
        int pattern = 0;
        bool playing = false;
    };

    /** What a frame draws of the car's own state, compared tick to tick within what no pixel shows. */
    struct Pose
    {
        std::array<double, 17> values {};

        bool closeTo (const Pose& other) const noexcept;
    };

    Pose pose() const noexcept;
    void step (const CarStatus& status, int camera) noexcept;
    bool anythingFading() const noexcept;

    Drive driveFrom (const CarStatus& status, float& engineSpeed) const noexcept;
    void followStop (const CarStatus& status) noexcept;
    void followDrift (const Drive& drive, double beatsPerBar, float& sideways, float& yaw) noexcept;
    void leaveTyreSmoke() noexcept;
    void spawnSmoke (juce::Point<float> at, float amount) noexcept;
    void spawnPuffs (int camera) noexcept;
    void spawnPuff (juce::Point<float> at, float amount, int camera) noexcept;
    void turnWheels() noexcept;

    int car = 0;
};
