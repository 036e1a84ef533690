// The Car view from straight above: a road that scrolls past over the whole view width, the
// tyre marks left on it, the car with its shadow, beams and lights, and the smoke.

#include "scenes/CarScene.h"

#include "engine/EngineStatus.h"
#include "look/Theme.h"
#include "scenes/CarControls.h"
#include "scenes/SceneGeometry.h"

#include <cmath>

namespace
{
    namespace road = sceneGeometry::topRoad;

    constexpr float tileWidth = 834.28503f;       // one road picture at its scale, stage units
    constexpr float beyondEdge = 20.0f;           // drawn past each side of the view

    // The second, fainter pass of the road tiles shows half a tick's movement as blur.
    constexpr float blurAbove = 2.0f, longestBlur = 18.0f, blurOpacity = 0.4f;

    constexpr float dashPitch = 56.0f, dashLength = 30.0f, dashHeight = 2.8f, dashCorner = 1.0f;
    const juce::Colour dashColour { 0xc7f2e6c8 };

    const juce::Colour rubber { 0xff050405 };
    constexpr float skidOpacity = 0.55f, skidVisible = 0.01f;

    // The car's frame is in picture pixels centred on the car, nose at +x.
    constexpr float noseX = 600.0f;
    const juce::Colour beamColour { 0xfffff3d6 }, headlightColour { 0xfffff6e2 }, tailColour { 0xffff2a2a };
    constexpr float beamReach = 1500.0f, beamOuter = 520.0f, beamInner = 260.0f;
    constexpr int shadowLayers = 6;
    constexpr float shadowGrowth = 14.0f, shadowCorner = 90.0f;
    constexpr juce::Point<float> shadowCentre { 12.0f, 20.0f };
    constexpr float stoppedGlow = 0.6f;
    constexpr float topCarScaleSteps = 65536.0f;

    constexpr float smokeOpacity = 0.17f;
    constexpr float smokeDensity = 0.35f;         // smoke-layer pixels per stage unit
}

void CarScene::paintTop (juce::Graphics& g, juce::Rectangle<float> a)
{
    const auto stage = carControls::Stage::fit (a);
    const auto left = (a.getX() - stage.origin.x) / stage.scale - beyondEdge;
    const auto right = (a.getRight() - stage.origin.x) / stage.scale + beyondEdge;
    const auto blur = juce::jlimit (0.0f, longestBlur, std::abs (motion.speed) * CarMotion::unitsPerSecond * CarMotion::tickSeconds * 0.5f);

    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);

    if (const auto skin = glass::skinOf (*this); skin != roadSkin)
    {
        road = glass::loadSkinImage (skin, "car_road_jpg");
        roadSkin = skin;
    }

    paintRoad (picture (road), left, blur > blurAbove ? blur : 0.0f);

    g.setOpacity (1.0f);
    g.setColour (dashColour);

    for (auto x = (float) (std::floor ((motion.distance + left) / dashPitch) * dashPitch - motion.distance); x < right; x += dashPitch)
        g.fillRoundedRectangle (x, road::laneDashY, dashLength, dashHeight, dashCorner);

    paintSkidMarks (g, left, right);

    const auto& model = sceneGeometry::topCar::cars[(size_t) car];
    const auto halfTrack = (float) model.height * model.trackFactor * 0.5f;
    const auto carFrame = motion.topCarTransform();

    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (carFrame);

        for (const auto s : { -1.0f, 1.0f })
        {
            const auto y0 = 0.62f * s * halfTrack;
            const auto beam = glass::monoColour (*this, beamColour);
            scratchPath.clear();
            scratchPath.addTriangle (noseX - 10.0f, y0, noseX + beamReach, y0 + beamOuter * s, noseX + beamReach, y0 - beamInner * s);
            g.setGradientFill (juce::ColourGradient (beam.withAlpha ((juce::uint8) 51), noseX - 10.0f, y0,
                                                     beam.withAlpha ((juce::uint8) 0), noseX + beamReach, y0, false));
            g.fillPath (scratchPath);
        }

    }

    paintTopCar (g, carFrame, halfTrack);

    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (carFrame);
        paintCarLights (g, halfTrack);
    }

    paintSmokeLayer (g, motion.smoke, areaInStage (a).expanded (beyondEdge), { 1.6f, smokeOpacity, 6.0f, 0.3f, (float) motion.distance, smokeDensity });
}

void CarScene::paintRoad (const juce::Image& roadPicture, float left, float blur)
{
    if (! roadPicture.isValid())
    {
        clearAround ({}, {});
        return;
    }

    // The tiles are laid side by side at whole screen pixels into the composed view's rows, the
    // blurred pass mixed in as they are laid.
    const auto toScreen = screenTransform();
    const auto screenScale = juce::jmax (0.01f, toScreen.mat00);
    const auto tileHeight = tileWidth * (float) roadPicture.getHeight() / (float) roadPicture.getWidth();
    const auto& scaled = roadAtScreen.get (roadPicture, juce::roundToInt (tileWidth * screenScale), juce::roundToInt (tileHeight * screenScale));

    const auto tileOrigin = [&] (float offset)
    {
        const auto firstTile = std::floor ((motion.distance + left - offset) / tileWidth);
        const auto at = juce::Point<float> ((float) (firstTile * tileWidth - motion.distance + offset), road::top).transformedBy (toScreen);
        return juce::Point<int> (juce::roundToInt (at.x), juce::roundToInt (at.y));
    };

    const juce::Range<int> across { 0, composed.getWidth() };
    const auto origin = tileOrigin (0.0f) - frameOrigin;
    clearAround ({ 0, origin.y, composed.getWidth(), scaled.getHeight() }, scaled);

    if (blur > 0.0f)
        carPixels::repeatMixedAcross (scaled, origin, tileOrigin (blur) - frameOrigin, blurOpacity, composed, across);
    else
        carPixels::repeatAcross (scaled, origin, 1.0f, composed, across);
}

void CarScene::paintTopCar (juce::Graphics& g, const juce::AffineTransform& carFrame, float halfTrack)
{
    const auto shown = picture (topCar);

    if (! shown.isValid())
        return;

    const auto toScreen = carFrame.followedBy (screenTransform());
    // The scale on a grid finer than a pixel of the car's width can show: taken from a turned
    // transform it moves in its last bits with the heading, and would make the picture again.
    const auto scale = std::round (std::hypot (toScreen.mat00, toScreen.mat10) * topCarScaleSteps) / topCarScaleSteps;
    const TopCarKey key { shown.getPixelData(), scale, halfTrack };

    if (key != topCarKey || ! topCarOnScreen.isValid())
    {
        // The soft shadow (its layers add up) and the car, unturned, at the size they show at.
        const auto shadow = [halfTrack] (int k)
        {
            const auto grow = 10.0f + shadowGrowth * (float) k;
            return juce::Rectangle<float> (0.98f * sceneGeometry::topCar::length + grow, 2.0f * halfTrack + grow).withCentre (shadowCentre);
        };

        const auto inCar = shadow (shadowLayers - 1).getUnion (shown.getBounds().toFloat().withCentre ({}));
        topCarPlacing = juce::AffineTransform::translation (-inCar.getX(), -inCar.getY()).scaled (scale).translated (1.0f, 1.0f);
        topCarOnScreen = juce::Image (juce::Image::ARGB, (int) std::ceil (inCar.getWidth() * scale) + 2,
                                      (int) std::ceil (inCar.getHeight() * scale) + 2, true);

        juce::Graphics made (topCarOnScreen);
        made.addTransform (topCarPlacing);
        made.setColour (juce::Colours::black.withAlpha ((juce::uint8) 31));

        for (int k = 0; k < shadowLayers; ++k)
            made.fillRoundedRectangle (shadow (k), shadowCorner);

        // An image is drawn at the opacity of the current colour: the shadow's alpha must not
        // carry over to the car.
        made.setOpacity (1.0f);
        made.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        made.drawImageAt (shown, -shown.getWidth() / 2, -shown.getHeight() / 2);
        topCarKey = key;
        ++topCarBuilds;
    }

    g.setOpacity (1.0f);
    drawOnScreen (g, topCarOnScreen, topCarPlacing.inverted().followedBy (toScreen), topCarSampled);
}

void CarScene::paintSkidMarks (juce::Graphics& g, float left, float right)
{
    // Marks of about the same darkness share one path, so a full ring costs a few fills.
    for (auto& path : skidPaths)
        path.clear();

    for (const auto& mark : motion.skids)
    {
        if (mark.alpha <= 0.0f)
            continue;

        const auto a = mark.alpha * juce::jlimit (0.0f, 1.0f, 1.0f - mark.age / CarMotion::skidFadeSeconds);
        const auto x0 = (float) (mark.x0 - motion.distance), x1 = (float) (mark.x1 - motion.distance);

        if (a <= skidVisible || juce::jmax (x0, x1) < left || juce::jmin (x0, x1) > right)
            continue;

        const auto shade = juce::jlimit (0, skidShades - 1, (int) (a * (float) skidShades));
        skidPaths[(size_t) shade].addLineSegment ({ x0, mark.y0, x1, mark.y1 }, mark.width);
    }

    for (int shade = 0; shade < skidShades; ++shade)
        if (! skidPaths[(size_t) shade].isEmpty())
        {
            const auto a = ((float) shade + 0.5f) / (float) skidShades;
            g.setColour (rubber.withAlpha (skidOpacity * a));
            g.fillPath (skidPaths[(size_t) shade]);
        }
}

void CarScene::paintCarLights (juce::Graphics& g, float halfTrack)
{
    const auto stopped = motion.stopState == StopState::stopped;
    const auto glow = juce::jmax (stopped ? stoppedGlow : 0.0f, motion.brake);
    const auto tailRadius = 90.0f * glow + 70.0f;
    const auto tail = glass::monoColour (*this, tailColour).withAlpha (juce::jlimit (0.0f, 1.0f, 0.5f * glow + 0.35f));
    const auto headlight = glass::monoColour (*this, headlightColour).withAlpha ((juce::uint8) 128);

    for (const auto s : { -1.0f, 1.0f })
    {
        const auto y = s * halfTrack;
        fillGlow (g, { 14.0f - noseX, 0.72f * y }, tailRadius, tail);

        if (motion.speed < -0.05f)
            fillGlow (g, { 8.0f - noseX, 0.45f * y }, 80.0f, juce::Colours::white.withAlpha ((juce::uint8) 153));

        fillGlow (g, { noseX - 10.0f, 0.66f * y }, 60.0f, headlight);
    }
}
