// The Car view from behind at road level (chase) and from the side: the coupe's pictures over
// a road that runs past, with its wheels, brake lights and smoke.

#include "scenes/CarScene.h"

#include "look/Theme.h"
#include "scenes/SceneGeometry.h"

#include <cmath>

namespace
{
    namespace chase = sceneGeometry::chase;
    namespace side = sceneGeometry::side;

    constexpr float previousFrameOpacity = 0.45f;
    constexpr float keptRoadFramesPerTick = 0.5f;   // a slower road is kept on screen between frames
    constexpr float litAbove = 0.02f;

    // The body rides on its springs: it sinks under braking and lifts as the car pulls away.
    constexpr float chaseSpringTravel = -0.35f;
    constexpr float sidePitchPerSurge = 0.0018f, largestPitch = 0.035f, sideLiftPerSurge = 0.12f;

    // The side layers move at their depth's share of the road's speed.
    constexpr float farLayerDepth = 0.35f, nearLayerDepth = 1.0f;
    constexpr float sidePixelsPerUnit = CarMotion::metresPerUnit * 97.5f;

    constexpr float puffOpacity = 0.11f;
    constexpr float puffDensity = 0.0625f;        // smoke-layer pixels per sprite pixel: a puff is soft all through

    juce::AffineTransform placed (const juce::Image& image, sceneGeometry::Box box) noexcept
    {
        return juce::AffineTransform::scale (box.w / (float) image.getWidth(), box.h / (float) image.getHeight())
            .translated (box.x, box.y);
    }
}

void CarScene::drawPlaced (juce::Graphics& g, const juce::Image& image, sceneGeometry::Box box, const juce::AffineTransform& then,
                           KeptSamplings& sampled, int version)
{
    if (! image.isValid())
        return;

    const auto inCamera = placed (image, box).followedBy (then);

    if (image.getFormat() != juce::Image::ARGB)
    {
        g.drawImageTransformed (image, inCamera);
        return;
    }

    drawOnScreen (g, image, inCamera.followedBy (screenTransform()), sampled, version);
}

void CarScene::drawOnScreen (juce::Graphics& g, const juce::Image& image, const juce::AffineTransform& toScreen, KeptSamplings& sampled,
                             int version)
{
    // Unturned and unscaled, it is copied at whole pixels.
    constexpr float still = 1.0e-4f;

    if (std::abs (toScreen.mat00 - 1.0f) < still && std::abs (toScreen.mat11 - 1.0f) < still
        && std::abs (toScreen.mat01) < still && std::abs (toScreen.mat10) < still)
    {
        blitAtScreen (g, image, { juce::roundToInt (toScreen.mat02), juce::roundToInt (toScreen.mat12) });
        return;
    }

    // Sampled onto the rows of a picture of just the screen pixels it covers inside the clip,
    // which is then copied: JUCE's resampler costs several times as much per pixel.
    const auto clip = g.getClipBounds().toFloat().transformedBy (screenTransform()).getSmallestIntegerContainer();

    if (const auto placed = sampled.get (image, version, toScreen, clip); placed.pixels != nullptr)
        blitAtScreen (g, *placed.pixels, placed.topLeft);
}

float CarScene::onScreenGrid (float radians, juce::Rectangle<float> turned, juce::Point<float> pivot) const noexcept
{
    const auto toScreen = screenTransform();
    const auto pixelsPerUnit = std::hypot (toScreen.mat00, toScreen.mat10);
    auto reach = 0.0f;

    for (const auto corner : { turned.getTopLeft(), turned.getTopRight(), turned.getBottomLeft(), turned.getBottomRight() })
        reach = juce::jmax (reach, corner.getDistanceFrom (pivot));

    return KeptSamplings::quantisedAngle (radians, reach * pixelsPerUnit);
}

void CarScene::paintChaseRoad (juce::Graphics& g)
{
    const auto frames = (int) sprites.roadFrames.size();

    if (frames == 0)
    {
        clearAround ({}, {});
        return;
    }

    const auto frame = motion.chaseRoadFrame (frames);
    const auto& shown = sprites.roadFrames[(size_t) frame];
    const auto* previous = motion.chaseRoadBlurred() ? &sprites.roadFrames[(size_t) ((frame + frames - 1) % frames)] : nullptr;

    const auto onScreen = juce::Rectangle<float> ((float) chase::stageWidth, (float) chase::stageHeight).transformedBy (screenTransform());
    const auto target = onScreen.toNearestIntEdges();
    const auto sampling = carPixels::Sampling::covering (onScreen, { shown.getWidth(), shown.getHeight() }, target.getPosition());
    const RoadKey key { shown.getPixelData(), previous != nullptr ? previous->getPixelData() : nullptr, target, sampling.origin };
    clearAround (target - frameOrigin, shown);

    if (key == roadKey && roadOnScreenHeld)
    {
        blitAtScreen (g, roadOnScreen, target.getPosition());
        return;
    }

    auto source = shown;

    if (previous != nullptr && previous->getFormat() == shown.getFormat() && previous->getBounds() == shown.getBounds())
    {
        carPixels::fit (roadMix, shown.getFormat(), shown.getWidth(), shown.getHeight());
        carPixels::layOver (shown, *previous, previousFrameOpacity, roadMix);
        source = roadMix;
    }

    roadKey = key;
    ++chaseRoadBuilds;

    // A road whose frame moves on at least every other tick is stretched straight into the
    // view's rows: keeping it would cost a whole copy more than it saves.
    const auto framesPerTick = std::abs (motion.speed) * CarMotion::unitsPerSecond * CarMotion::tickSeconds * CarMotion::metresPerUnit
                             / chase::roadLoopMetres * (float) frames;

    if (framesPerTick >= keptRoadFramesPerTick && composing && ! throughClip && source.getFormat() == composed.getFormat())
    {
        carPixels::stretch (source, sampling, composed, target - frameOrigin, pixelScratch);
        roadOnScreenHeld = false;
        return;
    }

    carPixels::fit (roadOnScreen, source.getFormat(), target.getWidth(), target.getHeight());
    carPixels::stretch (source, sampling, roadOnScreen, pixelScratch);
    roadOnScreenHeld = true;
    blitAtScreen (g, roadOnScreen, target.getPosition());
}

juce::Image CarScene::bodyWithLights (const juce::Image& off, const juce::Image& on)
{
    if (motion.brakeLights <= litAbove || ! on.isValid() || on.getFormat() != off.getFormat() || on.getBounds() != off.getBounds())
        return off;

    const auto strength = juce::jmin (1.0f, motion.brakeLights);

    if (! litKey.sameAs (off, on, strength) || ! litBody.isValid())
    {
        carPixels::fit (litBody, off.getFormat(), off.getWidth(), off.getHeight());
        carPixels::layOver (off, on, strength, litBody);
        litKey = { off, on, strength };
        ++litBuilds;
    }

    return litBody;
}

void CarScene::paintChase (juce::Graphics& g, juce::Rectangle<float> a)
{
    g.addTransform (juce::AffineTransform::scale (spriteScale));
    drawingTransform = juce::AffineTransform::scale (spriteScale).followedBy (drawingTransform);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    sprites.update (glass::skinOf (*this), camera, paintNumber);

    // The road frames are photographs of the street: shown as they are, also in black and white.
    paintChaseRoad (g);

    const auto pose = motion.chasePose();
    const auto& placement = chase::poses[(size_t) pose];
    // The tilt on a grid of a pixel at the body's far corner: a shimmy under braking turns it
    // every frame, and each step is then sampled once and kept.
    const juce::Point<float> tiltPivot { chase::tiltPivot.x, chase::tiltPivot.y };
    const auto tilt = onScreenGrid (motion.chaseTilt(), juce::Rectangle<float> (placement.body.x, placement.body.y, placement.body.w, placement.body.h), tiltPivot);
    const auto sway = juce::AffineTransform::rotation (tilt, tiltPivot.x, tiltPivot.y).translated (motion.chaseShift(), 0.0f);

    const auto wheelSpeed = motion.rollingRadiansPerSecond() + motion.rearSpinRate;
    const auto wheel = CarMotion::wheelFrame (motion.wheelAngle + motion.rearExtraAngle, wheelSpeed);
    drawPlaced (g, picture (sprites.chaseWheels[(size_t) (pose * CarSprites::wheelFrames + wheel)]), placement.wheels, sway, wheelsOnScreen);

    auto body = placement.body;
    body.y += chaseSpringTravel * motion.surge;
    // The lit body laid over the dark one first, so that the screen is resampled once (their
    // grey copies in black and white: the mix changes every frame and is never cached grey).
    const auto lit = bodyWithLights (picture (sprites.chaseBodies[(size_t) (pose * 2)]), picture (sprites.chaseBodies[(size_t) (pose * 2 + 1)]));
    drawPlaced (g, lit, body, sway, bodyOnScreen, bodyVersion (lit));

    paintPuffs (g, a);
}

void CarScene::paintSide (juce::Graphics& g, juce::Rectangle<float> a)
{
    g.addTransform (juce::AffineTransform::scale (spriteScale));
    drawingTransform = juce::AffineTransform::scale (spriteScale).followedBy (drawingTransform);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    sprites.update (glass::skinOf (*this), camera, paintNumber);

    paintSideLayers();

    // Each circle shows its own wheel out of the frame picture, so the rear can spin ahead.
    const auto rolling = motion.rollingRadiansPerSecond();
    const struct { juce::Point<float> centre; float angle, speed; } wheels[] = {
        { { side::frontWheel.x, side::frontWheel.y }, motion.wheelAngle, rolling },
        { { side::rearWheel.x, side::rearWheel.y }, motion.wheelAngle + motion.rearExtraAngle, rolling + motion.rearSpinRate },
    };

    for (const auto& w : wheels)
    {
        const auto& frame = sprites.sideWheels[(size_t) CarMotion::wheelFrame (w.angle, w.speed)];

        if (! frame.isValid())
            continue;

        const juce::Graphics::ScopedSaveState saved (g);
        scratchPath.clear();
        scratchPath.addEllipse (juce::Rectangle<float> (2.0f * side::wheelRadius, 2.0f * side::wheelRadius).withCentre (w.centre));
        g.reduceClipRegion (scratchPath);
        throughClip = true;
        drawPlaced (g, picture (frame), side::wheels, {}, sideWheelsOnScreen[(size_t) (&w - wheels)]);
        throughClip = false;
    }

    auto body = side::body;
    body.y += sideLiftPerSurge * juce::jmax (motion.surge, 0.0f);
    const juce::Point<float> pitchPivot { side::pitchPivot.x, side::pitchPivot.y };
    const auto pitch = onScreenGrid (juce::jlimit (-largestPitch, largestPitch, sidePitchPerSurge * motion.surge), juce::Rectangle<float> (body.x, body.y, body.w, body.h), pitchPivot);
    const auto rock = juce::AffineTransform::rotation (pitch, pitchPivot.x, pitchPivot.y);
    const auto lit = bodyWithLights (picture (sprites.sideBodies[0]), picture (sprites.sideBodies[1]));
    drawPlaced (g, lit, body, rock, bodyOnScreen, bodyVersion (lit));

    paintPuffs (g, a);
}

void CarScene::paintSideLayers()
{
    // Both layers are laid at whole screen pixels into the composed view's rows, the near one
    // over the far one.
    const auto toScreen = screenTransform();
    const auto screenScale = juce::jmax (0.01f, toScreen.mat00);

    struct Placed
    {
        juce::Image scaled;
        std::span<const juce::Range<int>> covered;
        juce::Point<int> origin;
        juce::Range<int> across;
    };

    std::array<Placed, 2> placed;

    for (const auto& [layer, depth, cache, into] : { std::tuple { &sprites.sideFar, farLayerDepth, &farLayerAtScreen, &placed[0] },
                                                     std::tuple { &sprites.sideNear, nearLayerDepth, &nearLayerAtScreen, &placed[1] } })
    {
        if (! layer->isValid())
            continue;

        const auto shown = picture (*layer);
        const auto& scaled = cache->get (shown, juce::roundToInt (side::layerPeriod * screenScale),
                                         juce::roundToInt ((float) shown.getHeight() * screenScale));
        auto offset = (float) std::fmod (motion.distance * (double) (sidePixelsPerUnit * depth), (double) side::layerPeriod);

        if (offset < 0.0f)
            offset += side::layerPeriod;

        // Tiles from -offset while they start left of the stage's right edge.
        const auto tiles = (int) std::ceil (((float) chase::stageWidth + offset) / side::layerPeriod);
        const auto at = juce::Point<float> (-offset, 0.0f).transformedBy (toScreen);
        const juce::Point<int> origin { juce::roundToInt (at.x), juce::roundToInt (at.y) };
        *into = { scaled, cache->covered, origin, { origin.x, origin.x + tiles * scaled.getWidth() } };
    }

    const auto& far = placed[0];
    clearAround ({ far.across.getStart() - frameOrigin.x, far.origin.y - frameOrigin.y, far.across.getLength(), far.scaled.getHeight() }, far.scaled);

    for (const auto& layer : placed)
        if (layer.scaled.isValid())
            carPixels::repeatAcross (layer.scaled, layer.covered, layer.origin - frameOrigin, 1.0f, composed, layer.across - frameOrigin.x);
}

void CarScene::paintPuffs (juce::Graphics& g, juce::Rectangle<float> a)
{
    // Smoke hangs in the street, so it stays on the picture of it: the chase road covers the
    // stage, the side layers its rows across the whole view. Grey already, also in black and white.
    const auto view = areaInStage (a).expanded (4.0f);
    const auto street = camera == CarMotion::chase ? juce::Rectangle<float> ((float) chase::stageWidth, (float) chase::stageHeight)
                                                   : juce::Rectangle<float> (view.getX(), 0.0f, view.getWidth(), (float) side::layerHeight);
    paintSmokeLayer (g, motion.puffs, view.getIntersection (street), { 1.5f, puffOpacity, 3.0f, 0.15f, 0.0f, puffDensity });
}
