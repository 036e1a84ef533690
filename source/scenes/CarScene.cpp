#include "scenes/CarScene.h"

#include "assets/SkinResources.h"
#include "engine/EngineStatus.h"
#include "look/Contrast.h"
#include "look/Palette.h"
#include "look/Theme.h"
#include "scenes/CarControls.h"
#include "scenes/CarPaint.h"
#include "scenes/SceneGeometry.h"

#include <cmath>

namespace
{
    constexpr const char* tooltipText =
        "The car drives as the track plays: it brakes in a stop, burns out as it spins back up, and drifts on the "
        "beat while a pattern plays. Click the car to stop the track; pick a car and its paint at the top left, "
        "and the camera (top, chase or side) at the top right.";

    constexpr const char* driftHook = "MORVANE_TEST_DRIFT";

    constexpr int largestSmokeLayer = 1024;
    constexpr float repaintMargin = 2.0f;

    // The edge fades: how far in they reach, at most.
    constexpr float fadeShareX = 0.08f, widestFadeX = 70.0f;
    constexpr float fadeShareY = 0.14f, tallestTopFade = 26.0f, tallestFade = 8.0f;

    // Where the car answers clicks in the chase and side cameras (sprite pixels): the straight
    // pose's body, and the side body.
    constexpr auto chaseCarArea = sceneGeometry::chase::poses[1].body;
    constexpr auto sideCarArea = sceneGeometry::side::body;

    constexpr float controlPlateAlpha = 0.86f, plateCorner = 10.0f;

    // A swatch's ring at rest, hovered and picked: even the black swatch stands off its plate.
    constexpr float swatchRingAlpha = 0.55f, hoveredSwatchRingAlpha = 0.8f, pickedSwatchRingAlpha = 0.95f;
}

//==============================================================================
CarScene::CarScene (const EngineStatus& published)
    : status (published)
{
    setTooltip (tooltipText);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setOpaque (true);
    motion.testDrift = juce::SystemStats::getEnvironmentVariable (driftHook, {}).isNotEmpty();
    setCarAndPaint (0, 0);
}

CarScene::~CarScene()
{
    stopTimer();
}

void CarScene::setViewArea (juce::Rectangle<float> a)
{
    viewArea = a;
}

juce::Rectangle<float> CarScene::area() const noexcept
{
    return viewArea.getWidth() > 0.0f && viewArea.getHeight() > 0.0f ? viewArea : getLocalBounds().toFloat();
}

juce::Rectangle<float> CarScene::controlArea() const noexcept
{
    const auto a = area();
    const auto picture = carControls::Stage::fit (a).bounds();
    const auto top = juce::jmax (a.getY(), picture.getY());
    const auto bottom = juce::jmin (a.getBottom(), picture.getBottom());
    return { a.getX(), top, a.getWidth(), juce::jmax (0.0f, bottom - top) };
}

void CarScene::setCarAndPaint (int newCar, int newPaint)
{
    newCar = juce::jlimit (0, carControls::carCount - 1, newCar);
    newPaint = juce::jlimit (0, carPaint::count - 1, newPaint);

    if (newCar == car && newPaint == paintNumber && topCar.isValid())
        return;

    car = newCar;
    paintNumber = newPaint;
    motion.setCar (car);

    auto& raw = rawCars[(size_t) car];

    if (! raw.isValid())
        raw = skinResources::loadImage ("car_" + juce::String (car) + "_png");

    topCar = carPaint::paintTopView (raw, paintNumber);
    repaint();
}

void CarScene::setCamera (int newCamera)
{
    newCamera = juce::jlimit (0, carControls::cameraCount - 1, newCamera);

    if (newCamera == camera)
        return;

    camera = newCamera;
    sprites.clear();
    roadKey = {};
    motion.clearPuffs();
    repaint();
}

//==============================================================================
CarStatus CarScene::readStatus() const noexcept
{
    const auto now = status.read();
    CarStatus s;
    s.speed = now.speed;
    s.stopState = now.stopState;
    s.patternNumber = now.patternNumber;
    s.patternProgress = now.patternProgress;
    s.hostPlaying = now.hostPlaying;
    s.hostTempo = now.hostTempo;
    s.beatsPerBar = now.beatsPerBar;
    s.reversing = now.reversing;
    return s;
}

void CarScene::timerCallback()
{
    if (! showing.update())
        return;

    motion.tick (readStatus(), camera);

    if (motion.movedInLastTick())
        repaint (area().expanded (repaintMargin).getSmallestIntegerContainer());
}

//==============================================================================
bool CarScene::isOnCar (juce::Point<float> point) const
{
    const auto stage = carControls::Stage::fit (area());
    auto inStage = point.transformedBy (stage.transform (motion.shakeX, motion.shakeY).inverted());

    if (camera == CarMotion::top)
    {
        const auto onCar = inStage.transformedBy (motion.topCarTransform().inverted());
        const auto halfHeight = (float) sceneGeometry::topCar::cars[(size_t) car].height * 0.5f;
        return std::abs (onCar.x) < sceneGeometry::topCar::length * 0.5f && std::abs (onCar.y) < halfHeight;
    }

    const auto inSprite = inStage / spriteScale;
    return (camera == CarMotion::chase ? chaseCarArea : sideCarArea).contains (inSprite.x, inSprite.y);
}

bool CarScene::hitTest (int x, int y)
{
    const auto point = juce::Point<int> (x, y).toFloat();
    return carControls::hitIndex (controlArea(), camera, point) != carControls::none || isOnCar (point);
}

void CarScene::mouseMove (const juce::MouseEvent& event)
{
    const auto index = carControls::hitIndex (controlArea(), camera, event.position);

    if (index == hovered)
        return;

    hovered = index;
    repaint (carControls::pickerRegion (controlArea()).getSmallestIntegerContainer());
    repaint (carControls::cameraRegion (controlArea()).getSmallestIntegerContainer());
}

void CarScene::mouseExit (const juce::MouseEvent&)
{
    hovered = carControls::none;
    repaint (carControls::pickerRegion (controlArea()).getSmallestIntegerContainer());
}

void CarScene::mouseDown (const juce::MouseEvent& event)
{
    // A press on the car stops the track as it lands, as STOP does.
    if (! event.mods.isPopupMenu() && carControls::hitIndex (area(), camera, event.position) == carControls::none && onClick)
        onClick();
}

void CarScene::mouseUp (const juce::MouseEvent& event)
{
    if (event.mouseWasDraggedSinceMouseDown())
        return;

    const auto index = carControls::hitIndex (controlArea(), camera, event.position);
    const auto rightButton = event.mods.isPopupMenu();

    if (rightButton)
    {
        if (onRightClick)
            onRightClick();

        return;
    }

    if (index == carControls::none)
        return;

    if (index >= carControls::firstCamera)
    {
        setCamera (index - carControls::firstCamera);

        if (onCameraChanged)
            onCameraChanged (camera);

        return;
    }

    auto newCar = car, newPaint = paintNumber;

    if (index == carControls::previousCar)
        newCar = (car + carControls::carCount - 1) % carControls::carCount;
    else if (index == carControls::nextCar)
        newCar = (car + 1) % carControls::carCount;
    else
        newPaint = index - carControls::firstSwatch;

    setCarAndPaint (newCar, newPaint);

    if (onCarChanged)
        onCarChanged (car, paintNumber);
}

//==============================================================================
CarScene::Inks CarScene::inks() const
{
    if (glass::isLight (*this))
        return { juce::Colour (palette::lightBackground), juce::Colour (palette::lightThemeInk), juce::Colour (palette::lightThemeText) };

    return { juce::Colour (palette::darkBackground), glass::white, juce::Colour (palette::darkThemeText) };
}

juce::Image CarScene::picture (const juce::Image& image) const
{
    return image.isValid() ? glass::monoImage (*this, image) : image;
}

void CarScene::fillGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    if (radius <= 0.0f || colour.getAlpha() == 0)
        return;

    g.setGradientFill (juce::ColourGradient (colour, centre, colour.withAlpha ((juce::uint8) 0), centre.translated (radius, 0.0f), true));
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
}

juce::Rectangle<float> CarScene::areaInStage (juce::Rectangle<float> a) const
{
    const auto stage = carControls::Stage::fit (a);
    const auto units = a.translated (-stage.origin.x, -stage.origin.y) / stage.scale;
    return camera == CarMotion::top ? units : units / spriteScale;
}

void CarScene::paintSmokeLayer (juce::Graphics& g, std::span<const SmokeParticle> particles, juce::Rectangle<float> region, const SmokeLook& look)
{
    // Smoke is soft all through, so it is drawn at a fraction of the picture's resolution and
    // laid over it once: the puffs grow large, and stamping each at full size cost tens of ms.
    const auto width = juce::jlimit (1, largestSmokeLayer, (int) std::ceil (region.getWidth() * look.density));
    const auto height = juce::jlimit (1, largestSmokeLayer, (int) std::ceil (region.getHeight() * look.density));

    carPixels::fit (smokeLayer, juce::Image::ARGB, width, height);
    smokeLayer.clear (smokeLayer.getBounds());
    juce::Rectangle<float> smoky;       // where any particle reaches, in the region's units
    {
        // Each particle a soft disc stamped straight onto the layer's rows.
        juce::Image::BitmapData layer (smokeLayer, juce::Image::BitmapData::readWrite);

        for (const auto& p : particles)
        {
            if (p.life <= 0.0f)
                continue;

            const auto alpha = juce::jmin (1.0f, look.lifeGain * p.life) * look.opacity
                             * juce::jmin (1.0f, look.bornGain * (1.0f - p.life) + look.bornFloor);
            const juce::Point<float> centre { p.x - look.offsetX, p.y };
            carPixels::stampDisc (layer, (centre - region.getPosition()) * look.density, p.size * look.density, p.shade, alpha);
            const auto reach = juce::Rectangle<float> (2.0f * p.size, 2.0f * p.size).withCentre (centre);
            smoky = smoky.isEmpty() ? reach : smoky.getUnion (reach);
        }
    }

    smoky = smoky.getIntersection (region);

    if (smoky.isEmpty())
        return;

    // Stretched over only the smoky part of the screen, on the layer's rows, then copied: JUCE's
    // resampler costs several times as much per pixel it covers.
    const auto toScreen = screenTransform();
    const auto onScreen = smoky.transformedBy (toScreen).getSmallestIntegerContainer();
    carPixels::fit (smokeOnScreen, juce::Image::ARGB, onScreen.getWidth(), onScreen.getHeight());
    carPixels::stretch (smokeLayer, carPixels::Sampling::covering (region.transformedBy (toScreen), { width, height }, onScreen.getPosition()),
                        smokeOnScreen, pixelScratch);
    g.setOpacity (1.0f);
    blitAtScreen (g, smokeOnScreen, onScreen.getPosition());
}

const juce::Image& CarScene::ScaledPicture::get (const juce::Image& from, int width, int height)
{
    width = juce::jmax (1, width);
    height = juce::jmax (1, height);

    if (from.getPixelData() != source.getPixelData() || scaled.getWidth() != width || scaled.getHeight() != height)
    {
        source = from;
        scaled = from.isValid() ? from.rescaled (width, height, juce::Graphics::highResamplingQuality) : juce::Image();
    }

    return scaled;
}

juce::AffineTransform CarScene::screenTransform() const noexcept
{
    return drawingTransform.scaled (physicalScale);
}

void CarScene::blitAtStagePoint (juce::Graphics& g, const juce::Image& scaled, juce::Point<float> stagePoint)
{
    const auto screen = stagePoint.transformedBy (screenTransform());
    blitAtScreen (g, scaled, { juce::roundToInt (screen.x), juce::roundToInt (screen.y) });
}

void CarScene::blitAtScreen (juce::Graphics& g, const juce::Image& scaled, juce::Point<int> topLeft)
{
    if (! scaled.isValid())
        return;

    // Undo the stage's and the display's scale and copy at whole pixels: JUCE then blits
    // instead of resampling.
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (screenTransform().inverted());
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageAt (scaled, topLeft.x, topLeft.y);
}

void CarScene::paint (juce::Graphics& g)
{
    showing.update();
    const auto colours = inks();
    g.fillAll (colours.background);

    const auto a = area();
    const auto stage = carControls::Stage::fit (a);

    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (a.getSmallestIntegerContainer());
        drawingTransform = stage.transform (motion.shakeX, motion.shakeY);
        physicalScale = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());
        g.addTransform (drawingTransform);

        if (camera == CarMotion::top)
            paintTop (g, a);
        else if (camera == CarMotion::chase)
            paintChase (g, a);
        else
            paintSide (g, a);
    }

    paintFades (g, a, colours);
    paintControls (g, controlArea(), colours);
}

void CarScene::paintFades (juce::Graphics& g, juce::Rectangle<float> a, const Inks& colours)
{
    const auto opaque = colours.background, clear = colours.background.withAlpha ((juce::uint8) 0);
    const auto fw = juce::jmax (0.0f, juce::jmin (fadeShareX * a.getWidth(), widestFadeX));
    const auto fh = juce::jmax (0.0f, juce::jmin (fadeShareY * a.getHeight(), camera == CarMotion::top ? tallestTopFade : tallestFade));

    const auto band = [&g, opaque, clear] (juce::Rectangle<float> box, juce::Point<float> from, juce::Point<float> to)
    {
        if (box.isEmpty())
            return;

        g.setGradientFill (juce::ColourGradient (opaque, from, clear, to, false));
        g.fillRect (box);
    };

    band ({ a.getX(), a.getY(), fw, a.getHeight() }, { a.getX(), a.getY() }, { a.getX() + fw, a.getY() });
    band ({ a.getRight() - fw, a.getY(), fw, a.getHeight() }, { a.getRight(), a.getY() }, { a.getRight() - fw, a.getY() });
    band ({ a.getX(), a.getY(), a.getWidth(), fh }, { a.getX(), a.getY() }, { a.getX(), a.getY() + fh });
    band ({ a.getX(), a.getBottom() - fh, a.getWidth(), fh }, { a.getX(), a.getBottom() }, { a.getX(), a.getBottom() - fh });
}

void CarScene::paintControls (juce::Graphics& g, juce::Rectangle<float> a, const Inks& colours)
{
    const auto restAlpha = 0.1f, hoverAlpha = 0.22f;

    // The controls stand on plates of the window's own ground, so that they read the same over
    // the night road, a lit kerb or the light theme's page.
    g.setColour (colours.background.withAlpha (controlPlateAlpha));

    for (const auto plate : { carControls::pickerRegion (a), carControls::cameraRegion (a) })
        g.fillRoundedRectangle (plate, plateCorner);

    const auto lit = contrast::litFill (glass::accentOf (*this), glass::accentOf (*this));

    for (int j = 0; j < carControls::cameraCount; ++j)
    {
        const auto box = carControls::cameraBox (a, j);
        const auto current = j == camera;
        g.setColour (current ? lit.from
                             : colours.ink.withAlpha (hovered == carControls::firstCamera + j ? hoverAlpha : restAlpha));
        g.fillRoundedRectangle (box, box.getHeight() * 0.5f);
        g.setColour (current ? lit.ink : colours.text);
        g.setFont (glass::labelFont (9.5f));
        g.drawText (carControls::cameraNames[(size_t) j], box, juce::Justification::centred, false);
    }

    if (camera == CarMotion::top)
        for (const auto arrow : { carControls::previousCar, carControls::nextCar })
        {
            const auto box = carControls::arrowBox (a, arrow);
            g.setColour (colours.ink.withAlpha (hovered == arrow ? hoverAlpha : restAlpha));
            g.fillEllipse (box);

            const auto c = box.getCentre();
            const auto pointing = arrow == carControls::previousCar ? -1.0f : 1.0f;
            juce::Path triangle;
            triangle.addTriangle (c.x + 4.0f * pointing, c.y, c.x - 2.6f * pointing, c.y - 4.5f, c.x - 2.6f * pointing, c.y + 4.5f);
            g.setColour (colours.text);
            g.fillPath (triangle);
        }

    g.setColour (colours.text);
    g.setFont (glass::labelFont (10.5f));
    g.drawText (camera == CarMotion::top ? carControls::carNames[(size_t) juce::jlimit (0, carControls::carCount - 1, car)]
                                         : carControls::coupeName,
                carControls::nameBox (a), juce::Justification::centred, false);

    for (int k = 0; k < carPaint::count; ++k)
    {
        const auto box = carControls::swatchBox (a, k);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 128));
        g.fillEllipse (box.translated (0.0f, 1.0f));
        g.setColour (glass::monoColour (*this, juce::Colour (carPaint::swatches[(size_t) k])));
        g.fillEllipse (box);

        const auto current = k == paintNumber;
        const auto ring = current ? 2.0f : 0.5f;
        g.setColour (colours.ink.withAlpha (current ? pickedSwatchRingAlpha
                                            : hovered == carControls::firstSwatch + k ? hoveredSwatchRingAlpha : swatchRingAlpha));
        g.drawEllipse (box.expanded (ring), current ? 1.6f : 1.0f);
    }
}
