/*
 * Turns the engine's status into a car's movement, one fixed step of 1/30 s at a time. Each tick
 * eases the speed towards the engine's, derives braking, burnout, launch and drift from it, and
 * from those the car's place, heading, shake, tyre smoke, wheels and lights. The order inside a
 * step matters, because later stages read what earlier ones have just written. Smoke, marks and
 * puffs live in fixed rings whose oldest slot is overwritten, so nothing is allocated. The
 * remaining queries turn this state into transforms and picture frames without changing it.
 */
#include "scenes/CarMotion.h"

#include "engine/EngineStatus.h"
#include "scenes/SceneGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // How quickly each amount follows its target per tick.
    constexpr float speedFollow = 0.55f;
    // Each is the share of the remaining gap closed in one tick: braking from 0 goes 0.5, 0.75,
    // 0.875, but lets go by only 15 percent a tick.
    constexpr float brakeOn = 0.5f, brakeOff = 0.15f, burnoutFollow = 0.35f;
    constexpr float driftFollow = 0.12f, lateralFollow = 0.3f, headingFollow = 0.3f, surgeFollow = 0.25f;
    constexpr float brakeLightFollow = 0.35f;

    // Braking shows while the car still rolls; the burnout lasts until the speed is nearly back.
    constexpr float brakingAbove = 0.04f, burnoutBelow = 0.97f;
    // Acceleration is in speed per second, so 4 means a gain of more than 0.133 in one tick. The
    // launch then fades to half in about five ticks.
    constexpr float launchAcceleration = 4.0f, launchDecay = 0.86f;
    constexpr float driftAudible = 0.005f;

    // The drift: the sideways swing, its lean to one side, and the yaw it gives.
    constexpr float swingUnits = 45.9f, swingBias = 42.5f;
    // The forward speed used for the yaw never falls below this, or a standing car would seem to
    // travel straight sideways.
    constexpr float slowestForward = 90.0f, yawGain = 2.1f, largestYaw = 0.55f;

    // Fishtailing in a burnout, a shimmy under braking.
    constexpr float fishtailRate = 9.0f, fishtailYaw = 0.07f;
    constexpr float shimmyRate = 15.0f, shimmyYaw = 0.05f;

    // Negative, so speeding up drops the car back in the picture; the limit of 16 units is reached
    // at an acceleration of 3.2.
    constexpr float surgePerAcceleration = -5.0f, largestSurge = 16.0f;
    constexpr float launchShake = 1.4f, brakeShake = 0.9f;

    constexpr float smokeAbove = 0.12f, thickSmoke = 0.75f;
    // Driving at the top speed of 1.5 covers 23.5 units a tick, so a gap beyond 80 is a jump and
    // must not be drawn as a mark.
    constexpr float skidMovingAbove = 0.02f, longestSkid = 80.0f, skidWidth = 4.2f;
    constexpr float rearBrakeSmoke = 0.8f, puffBrakeSmoke = 0.85f;

    constexpr float launchSpin = 18.0f, burnoutSpin = 40.0f;
    constexpr float brakeLightsAbove = 0.08f, stoppingLightsBelow = 0.05f;

    // The chase view's scale of a stage unit at the car, and how much of the drift it shows.
    constexpr float chasePixelsPerMetre = 115.7f, chaseShiftShare = 0.45f;
    constexpr float chasePuffLift = 6.0f, chaseCentreX = 516.7f;

    // The chase view shows the yaw at 0.65 of its angle, turns to a side pose beyond 5 degrees
    // and rolls the body a little within a pose; the road blurs above a third of full speed.
    constexpr float chaseYawShare = 0.65f, sidePoseDegrees = 5.0f;
    // The limit applies to the angle before it is scaled, so the roll itself stays within 6 x 0.35
    // = 2.1 degrees.
    constexpr float largestRollDegrees = 6.0f, rollPerDegree = -0.35f;
    constexpr float roadBlurAbove = 0.35f;

    // The side view's sprite pixels per metre of road, and its rear tyre on the ground.
    constexpr float sidePixelsPerMetre = 97.5f;
    constexpr juce::Point<float> sideRearTyre { 343.0f, 292.5f };

    // NaN passes through unchanged, so a value from outside has to be checked for being finite
    // first.
    float clampSigned (float value, float limit) noexcept
    {
        return juce::jlimit (-limit, limit, value);
    }

    // Life falls from 1 to 0 in lifetime seconds, so lifetime must not be zero; both spawn methods
    // give at least 0.9.
    void age (SmokeParticle& p, float dt) noexcept
    {
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.size += p.growth * dt;
        p.life -= dt / p.lifetime;
    }
}

// The clamp keeps the number valid as the index leaveTyreSmoke uses into the table of cars.
void CarMotion::setCar (int c) noexcept
{
    car = juce::jlimit (0, sceneGeometry::topCar::count - 1, c);
}

// At speed 1 the road passes at 470 x 0.05 = 23.5 m/s, which gives about 68 rad/s; the blur limit
// of 32 is passed near speed 0.47.
float CarMotion::rollingRadiansPerSecond() const noexcept
{
    return std::abs (speed) * unitsPerSecond * metresPerUnit / tyreRadiusMetres;
}

// Adding the bias back cancels the lean that followDrift puts into lateral, so here the car swings
// about its centre. One unit of swing becomes about 2.6 sprite pixels.
float CarMotion::chaseShift() const noexcept
{
    return (swingBias * drift + lateral) * metresPerUnit * chasePixelsPerMetre * chaseShiftShare;
}

juce::AffineTransform CarMotion::topCarTransform() const noexcept
{
    // The picture is centred on the origin, so it must be scaled and turned before it is moved;
    // turning last would swing the car around the stage's corner.
    return juce::AffineTransform::scale (topCarScale)
        .rotated (heading)
        .translated (topCarX + surge, sceneGeometry::topRoad::carCentreY + lateral);
}

int CarMotion::wheelFrame (float angle, float radiansPerSecond) noexcept
{
    constexpr int steps = sceneGeometry::side::wheelFrames;

    // The index just past the sharp frames is the blurred one, so a wheel's table needs steps + 1
    // entries.
    if (std::abs (radiansPerSecond) > blurRadiansPerSecond)
        return steps;

    if (! std::isfinite (angle))
        return 0;

    // Floor and the double remainder keep backward turning in order: step -1 gives frame 11 of 12,
    // where a plain remainder would give -1.
    const auto step = (long long) std::floor ((double) angle / (double) sceneGeometry::side::wheelFrameRadians);
    return (int) (((step % steps) + steps) % steps);
}

int CarMotion::chaseRoadFrame (int frames) const noexcept
{
    if (frames <= 0)
        return 0;

    // The loop in stage units, a whole number (400), so that hours of road still split evenly.
    const auto loop = std::round ((double) sceneGeometry::chase::roadLoopMetres / (double) metresPerUnit);
    auto along = std::fmod (distance, loop);

    // Driving backwards makes the remainder negative: -10 in a loop of 400 becomes 390, which is
    // frame 19 of 20.
    if (along < 0.0)
        along += loop;

    // A tiny negative remainder can round up to the whole loop when the loop is added; the modulo
    // takes that case back to frame 0.
    return juce::jlimit (0, frames - 1, (int) (along / loop * (double) frames) % frames);
}

bool CarMotion::chaseRoadBlurred() const noexcept
{
    return std::abs (speed) > roadBlurAbove;
}

int CarMotion::chasePose() const noexcept
{
    // The sign is flipped, so a heading of +10 degrees counts as -6.5 and gives pose 0. A side
    // pose needs a heading beyond about 7.7 degrees.
    const auto turned = -juce::radiansToDegrees (heading) * chaseYawShare;
    return turned < -sidePoseDegrees ? 0 : turned > sidePoseDegrees ? 2 : 1;
}

float CarMotion::chaseTilt() const noexcept
{
    // Must be the same conversion as in chasePose, since the roll is what remains of the turn
    // after the chosen pose's own angle.
    const auto turned = -juce::radiansToDegrees (heading) * chaseYawShare;
    const auto reference = sceneGeometry::chase::poses[(size_t) chasePose()].referenceDegrees;
    return juce::degreesToRadians (juce::jlimit (-largestRollDegrees, largestRollDegrees, turned - reference) * rollPerDegree);
}

//==============================================================================
CarMotion::Drive CarMotion::driveFrom (const CarStatus& status, float& engineSpeed) const noexcept
{
    Drive drive;

    if (testDrift)
    {
        // One bar every two seconds, which at the tempo of 120 set below is four beats. This
        // returns before the standing rule, so the engine's speed is left as it is.
        drive.progress = std::fmod (clock * 0.5f, 1.0f);
        drive.pattern = 1;
        drive.playing = true;
        drive.tempo = 120.0f;
        return drive;
    }

    drive.progress = status.patternProgress;
    drive.pattern = status.patternNumber;
    drive.playing = status.hostPlaying;
    drive.tempo = status.hostTempo;

    // Nothing runs: the car stands, whatever speed the engine reports.
    if (status.stopState == StopState::playing && ! status.hostPlaying && ! status.reversing)
        engineSpeed = 0.0f;

    return drive;
}

void CarMotion::followStop (const CarStatus& status) noexcept
{
    auto burnoutTarget = 0.0f;

    // Reads the speed already updated in this tick. Once the car hardly rolls, the brake lets go
    // even though the engine is still stopping.
    if (status.stopState == StopState::stopping && speed > brakingAbove)
    {
        brake += (1.0f - brake) * brakeOn;
    }
    else
    {
        brake -= brake * brakeOff;

        // A burnout is aimed for only while the speed is still climbing back; otherwise its target
        // stays 0 and it fades.
        if (status.stopState == StopState::spinningUp && speed < burnoutBelow)
            burnoutTarget = 1.0f;
    }

    burnout += (burnoutTarget - burnout) * burnoutFollow;
}

void CarMotion::followDrift (const Drive& drive, double beatsPerBar, float& sideways, float& yaw) noexcept
{
    const auto target = drive.pattern > 0 && drive.playing ? 1.0f : 0.0f;
    drift += (target - drift) * driftFollow;

    driftSmoke = 0.0f;
    sideways = 0.0f;
    yaw = 0.0f;

    // The outputs are already zero here, so lateral and heading settle back to the middle. After a
    // full drift this is reached about 42 ticks, or 1.4 seconds, after the pattern ends.
    if (drift <= driftAudible)
        return;

    const auto beatsPerSecond = (drive.tempo > 0.0f ? drive.tempo : 120.0f) / 60.0f;
    const auto bar = (float) juce::jmax (1.0, std::isfinite (beatsPerBar) ? beatsPerBar : 1.0);
    // With no progress reported the swing runs freely on the clock. In a bar of four beats,
    // progress 0.25 is beat 1 and a phase of pi, the far end of the swing.
    const auto beats = drive.progress >= 0.0f ? bar * drive.progress : beatsPerSecond * clock;
    const auto phase = pi * beats;     // half a swing per beat

    const auto swing = drift * swingUnits;
    // At full drift this runs from +3.4 to -88.4 units, so the car hangs out almost wholly to one
    // side.
    sideways = swing * std::cos (phase) - drift * swingBias;

    // The sideways speed is the time derivative of the swing above, set against the forward speed.
    // At 120 beats a minute and speed 1 it peaks at 288 against 470 units per second, and the gain
    // then takes the yaw to its limit.
    const auto travelYaw = std::atan2 (-swing * pi * std::sin (phase) * beatsPerSecond,
                                       juce::jmax (std::abs (speed) * unitsPerSecond, slowestForward));
    // Most smoke comes as the car crosses the middle of its swing, where it slides fastest, and
    // none at the ends.
    driftSmoke = std::abs (std::sin (phase)) * drift;
    yaw = clampSigned (yawGain * travelYaw, largestYaw);
}

void CarMotion::tick (const CarStatus& status, int camera) noexcept
{
    // Taken before the step, as the comparison needs the state of the previous tick.
    const auto before = pose();
    step (status, camera);
    moved = ! pose().closeTo (before) || anythingFading();
}

CarMotion::Pose CarMotion::pose() const noexcept
{
    // Anything new that a frame draws must be added here and the array's size raised with it. The
    // clock is left out because it advances on every tick and would make a standing car look as if
    // it moved.
    return { { speed, lateral, heading, surge, distance, shakeX, shakeY, brake, burnout, launch, driftSmoke, drift,
               wheelAngle, rearExtraAngle, rearSpinRate, brakeLights, (double) stopState } };
}

bool CarMotion::Pose::closeTo (const Pose& other) const noexcept
{
    // Far below a pixel or a step of any colour at any size the view is drawn at.
    constexpr double unseen = 1.0e-4;

    for (size_t i = 0; i < values.size(); ++i)
        if (std::abs (values[i] - other.values[i]) > unseen)
            return false;

    return true;
}

bool CarMotion::anythingFading() const noexcept
{
    const auto alive = [] (const SmokeParticle& p) { return p.life > 0.0f; };

    // A mark keeps its alpha after it has faded, so its age has to be tested too, or one old mark
    // would ask for repaints for good.
    return std::any_of (smoke.begin(), smoke.end(), alive) || std::any_of (puffs.begin(), puffs.end(), alive)
        || std::any_of (skids.begin(), skids.end(), [] (const SkidMark& m) { return m.alpha > 0.0f && m.age < skidFadeSeconds; });
}

void CarMotion::step (const CarStatus& status, int camera) noexcept
{
    const auto dt = tickSeconds;
    clock += dt;
    stopState = status.stopState;

    // A NaN let in here would stay in speed and distance for good, since each tick builds on the
    // last.
    auto engineSpeed = std::isfinite (status.speed) ? clampSigned (status.speed, 1.5f) : 0.0f;
    const auto drive = driveFrom (status, engineSpeed);

    const auto previousSpeed = speed;
    speed += (engineSpeed - speed) * speedFollow;
    distance += (double) (speed * unitsPerSecond * dt);

    followStop (status);

    // When the engine jumps from 0 to 1 the speed gains 0.55, then 0.25, then 0.11, which is 16.5,
    // 7.4 and 3.3 per second; so the launch is held for two ticks and then fades.
    const auto acceleration = (speed - previousSpeed) / dt;

    if (acceleration > launchAcceleration)
        launch = 1.0f;
    else
        launch *= launchDecay;

    auto sideways = 0.0f, yaw = 0.0f;
    followDrift (drive, status.beatsPerBar, sideways, yaw);

    lateral += (sideways - lateral) * lateralFollow;
    // The three yaws add up to one target that the heading eases towards, so they blend when a
    // burnout runs into a drift.
    heading += (std::sin (fishtailRate * clock) * fishtailYaw * burnout
                + std::sin (shimmyRate * clock) * shimmyYaw * brake + yaw - heading) * headingFollow;
    surge += (clampSigned (surgePerAcceleration * acceleration, largestSurge) - surge) * surgeFollow;

    const auto shake = launchShake * launch + brakeShake * brake;
    shakeX = (rng.nextFloat() - 0.5f) * shake;
    shakeY = (rng.nextFloat() - 0.5f) * shake;

    // Comes after lateral, heading and surge are set, so that the tyres are placed where this tick
    // draws the car.
    leaveTyreSmoke();

    for (auto& p : smoke)
        if (p.life > 0.0f)
            age (p, dt);

    for (auto& mark : skids)
        if (mark.alpha > 0.0f)
            mark.age += dt;

    turnWheels();

    // The brake amount fades once the car hardly rolls, so the two other cases keep the lights on
    // through the end of a stop and while standing.
    const auto lightsOn = brake > brakeLightsAbove
                       || status.stopState == StopState::stopped
                       || (status.stopState == StopState::stopping && speed < stoppingLightsBelow);
    brakeLights += ((lightsOn ? 1.0f : 0.0f) - brakeLights) * brakeLightFollow;

    // Smoke and marks are stepped under every camera, but puffs are born and aged only in the
    // views that use them.
    if (camera == chase || camera == side)
    {
        spawnPuffs (camera);

        for (auto& p : puffs)
            if (p.life > 0.0f)
                age (p, dt);
    }
}

void CarMotion::leaveTyreSmoke() noexcept
{
    const auto& picture = sceneGeometry::topCar::cars[(size_t) car];
    const auto transform = topCarTransform();
    const auto rearSmoke = juce::jmax (driftSmoke, launch, burnout, rearBrakeSmoke * brake);
    const auto frontSmoke = juce::jmax (0.0f, brake);

    for (size_t i = 0; i < prevWheel.size(); ++i)
    {
        // Wheels 0 and 1 are the rear pair; within a pair the even one lies on the negative side.
        const auto rear = i < 2;
        const auto across = (i % 2 == 0 ? -1.0f : 1.0f) * (float) picture.height * picture.trackFactor
                          * sceneGeometry::topCar::tyreLine;
        const auto along = (rear ? sceneGeometry::topCar::rearAxle : sceneGeometry::topCar::frontAxle)
                         * sceneGeometry::topCar::length;

        auto tyre = juce::Point<float> (along, across).transformedBy (transform);
        // Adding the distance turns a place in the picture into a place on the road, so marks and
        // smoke stay behind as the car drives on.
        tyre.x = (float) (tyre.x + distance);

        const auto amount = rear ? rearSmoke : frontSmoke;

        if (amount > smokeAbove)
        {
            // The chance grows with the amount, from about 0.42 at the threshold to 0.95 at full;
            // thick smoke can add a second particle below.
            if (rng.nextFloat() < 0.6f * amount + 0.35f)
                spawnSmoke (tyre, amount);

            if (amount > thickSmoke && rng.nextFloat() < 0.5f)
                spawnSmoke (tyre, amount);

            if (prevValid && std::abs (speed) > skidMovingAbove && prevWheel[i].getDistanceFrom (tyre) <= longestSkid)
            {
                skids[(size_t) skidNext] = { prevWheel[i].x, prevWheel[i].y, tyre.x, tyre.y,
                                             skidWidth, 0.0f, juce::jmin (1.0f, 1.2f * amount) };
                skidNext = (skidNext + 1) % skidCount;
            }
        }

        // Stored even when the tyre leaves nothing, so that a new mark starts one tick back and
        // not where the last one ended.
        prevWheel[i] = tyre;
    }

    prevValid = true;
}

void CarMotion::spawnSmoke (juce::Point<float> at, float amount) noexcept
{
    // Takes the next slot whether or not it is still alive; with the ring full, the oldest smoke
    // gives way.
    auto& p = smoke[(size_t) smokeNext];
    smokeNext = (smokeNext + 1) % smokeCount;

    p.x = at.x + (rng.nextFloat() - 0.5f) * 8.0f;
    p.y = at.y + (rng.nextFloat() - 0.5f) * 8.0f;
    p.vx = -25.0f - 55.0f * rng.nextFloat();
    p.vy = (rng.nextFloat() - 0.55f) * 30.0f;
    p.size = 4.0f * amount + 4.0f;
    p.growth = 26.0f * rng.nextFloat() + 14.0f;
    p.life = 1.0f;
    p.lifetime = 1.1f * amount * rng.nextFloat() + 0.9f;
    p.shade = darkestSmoke + 0.08f - 0.08f * rng.nextFloat();
}

void CarMotion::spawnPuffs (int camera) noexcept
{
    const auto amount = juce::jmax (driftSmoke, launch, burnout, puffBrakeSmoke * brake);

    if (amount <= smokeAbove)
        return;

    // These are tries, not puffs: at an amount of 0.5 there are two with a chance of 0.7 each. The
    // chase view makes them for each rear tyre, the side view for one.
    const auto count = amount > 0.6f ? 4 : 2;
    const auto chance = 0.6f * amount + 0.4f;

    if (camera == chase)
    {
        const auto shift = chaseShift();

        for (const auto tyre : sceneGeometry::chase::rearTyres)
            for (int n = 0; n < count; ++n)
                if (rng.nextFloat() < chance)
                    spawnPuff ({ tyre.x + shift, tyre.y - chasePuffLift }, amount, camera);
    }
    else
    {
        for (int n = 0; n < count; ++n)
            if (rng.nextFloat() < chance)
                spawnPuff (sideRearTyre, amount, camera);
    }
}

void CarMotion::spawnPuff (juce::Point<float> at, float amount, int camera) noexcept
{
    auto& p = puffs[(size_t) puffNext];
    puffNext = (puffNext + 1) % puffCount;

    p.x = at.x + (rng.nextFloat() - 0.5f) * 14.0f;
    p.y = at.y + (rng.nextFloat() - 0.5f) * 6.0f;

    if (camera == chase)
    {
        // Smoke rolls out sideways from each rear tyre and rises faster the faster the car goes.
        const auto outward = at.x < chaseCentreX ? -1.0f : 1.0f;
        // Added to both the speed and the growth below, it is 160 at speed 1 and stops at 192.
        const auto lift = 160.0f * juce::jlimit (0.0f, 1.2f, std::abs (speed));
        p.vx = (60.0f * rng.nextFloat() + 25.0f) * outward;
        p.vy = 20.0f * rng.nextFloat() + lift + 10.0f;
        p.growth = 30.0f * rng.nextFloat() + lift + 45.0f;
    }
    else
    {
        // Left behind by the road moving past, and rising.
        const auto roadPixelsPerSecond = std::abs (speed) * unitsPerSecond * metresPerUnit * sidePixelsPerMetre;
        // At speed 1 the road passes at about 2291 pixels per second and a puff keeps 0.85 to 1.05
        // of that; the extra 20 carries it away even from a standing car.
        p.vx = -roadPixelsPerSecond * (0.2f * rng.nextFloat() + 0.85f) - 20.0f;
        p.vy = -(25.0f * rng.nextFloat() + 12.0f);
        p.growth = 50.0f * rng.nextFloat() + 35.0f;
    }

    p.life = 1.0f;
    p.size = 7.0f * amount * rng.nextFloat() + 5.0f;
    p.lifetime = 0.9f * rng.nextFloat() + 0.9f;
    p.shade = (palestSmoke - darkestSmoke) * rng.nextFloat() + darkestSmoke;
}

void CarMotion::turnWheels() noexcept
{
    // Signed, so the wheels turn back in reverse. The rear wheels' extra spin is summed apart,
    // leaving this angle to plain rolling.
    wheelAngle += speed * unitsPerSecond * metresPerUnit * tickSeconds / tyreRadiusMetres;
    rearSpinRate = launchSpin * launch + burnoutSpin * burnout;
    rearExtraAngle += rearSpinRate * tickSeconds;
}

void CarMotion::clearPuffs() noexcept
{
    // Ending life is enough, as a dead slot is neither aged nor counted as fading. Puffs left
    // alive would carry one view's pixel positions into another, and under the top camera they
    // would never age.
    for (auto& p : puffs)
        p.life = 0.0f;
}
