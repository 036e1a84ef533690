#include "scenes/CarScene.h"

#include "look/Theme.h"
#include "processor/MorvaneProcessor.h"
#include "scenes/CarControls.h"
#include "scenes/CarPaint.h"
#include "scenes/SceneGeometry.h"
#include "scenes/SkinResources.h"

#include <cmath>

namespace
{
    constexpr const char* tooltipText =
        "The car drives as the track plays: it brakes in a stop, burns out as it spins back up, and drifts on the "
        "beat while a pattern plays. Click the car to stop the track; pick a car and its paint at the top left, "
        "and the camera (top, chase or side) at the top right.";

    constexpr const char* driftHook = "MORVANE_TEST_DRIFT";

    constexpr int glowSpriteSize = 128;
    constexpr float repaintMargin = 2.0f;

    // The edge fades: how far in they reach, at most.
    constexpr float fadeShareX = 0.08f, widestFadeX = 70.0f;
    constexpr float fadeShareY = 0.14f, tallestTopFade = 26.0f, tallestFade = 8.0f;

    // Where the car answers clicks in the chase and side cameras (sprite pixels): the straight
    // pose's body, and the side body.
    constexpr auto chaseCarArea = sceneGeometry::chase::poses[1].body;
    constexpr auto sideCarArea = sceneGeometry::side::body;

    const juce::Colour activeLabel { 0xff150d18 };

    juce::Image makeGlowSprite()
    {
        juce::Image sprite (juce::Image::SingleChannel, glowSpriteSize, glowSpriteSize, true);
        juce::Image::BitmapData pixels (sprite, juce::Image::BitmapData::writeOnly);
        const auto centre = (float) glowSpriteSize * 0.5f;

        for (int y = 0; y < glowSpriteSize; ++y)
            for (int x = 0; x < glowSpriteSize; ++x)
            {
                const auto r = std::hypot ((float) x + 0.5f - centre, (float) y + 0.5f - centre) / centre;
                *pixels.getPixelPointer (x, y) = (juce::uint8) juce::roundToInt (255.0f * juce::jlimit (0.0f, 1.0f, 1.0f - r));
            }

        return sprite;
    }
}

//==============================================================================
CarScene::CarScene (MorvaneProcessor& p)
    : processor (p),
      glowSprite (makeGlowSprite())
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
    motion.clearPuffs();
    repaint();
}

//==============================================================================
CarStatus CarScene::readStatus() const noexcept
{
    const auto& status = processor.status;
    CarStatus s;
    s.speed = status.speed.load();
    s.stopState = status.stopState.load();
    s.patternNumber = status.patternNumber.load();
    s.patternProgress = status.patternProgress.load();
    s.hostPlaying = status.hostPlaying.load();
    s.hostTempo = status.hostTempo.load();
    s.beatsPerBar = status.beatsPerBar.load();
    s.reversing = status.reversing.load();
    return s;
}

void CarScene::timerCallback()
{
    motion.tick (readStatus(), camera);
    repaint (area().expanded (repaintMargin).getSmallestIntegerContainer());
}

void CarScene::visibilityChanged()
{
    if (isVisible())
        startTimer (timerIntervalMs);
    else
        stopTimer();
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
    return carControls::hitIndex (area(), camera, point) != carControls::none || isOnCar (point);
}

void CarScene::mouseMove (const juce::MouseEvent& event)
{
    const auto index = carControls::hitIndex (area(), camera, event.position);

    if (index == hovered)
        return;

    hovered = index;
    repaint (carControls::pickerRegion (area()).getSmallestIntegerContainer());
    repaint (carControls::cameraRegion (area()).getSmallestIntegerContainer());
}

void CarScene::mouseExit (const juce::MouseEvent&)
{
    hovered = carControls::none;
    repaint (carControls::pickerRegion (area()).getSmallestIntegerContainer());
}

void CarScene::mouseUp (const juce::MouseEvent& event)
{
    if (event.mouseWasDraggedSinceMouseDown())
        return;

    const auto index = carControls::hitIndex (area(), camera, event.position);
    const auto rightButton = event.mods.isPopupMenu();

    if (rightButton)
    {
        if (onRightClick)
            onRightClick();

        return;
    }

    if (index == carControls::none)
    {
        if (onClick)
            onClick();

        return;
    }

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
        return { juce::Colour (0xfff2efea), juce::Colour (0xff17141b), juce::Colour (0xff1e1a22) };

    return { glass::black, glass::white, juce::Colour (0xfff6efe6) };
}

juce::Image CarScene::picture (const juce::Image& image) const
{
    return image.isValid() ? glass::monoImage (*this, image) : image;
}

void CarScene::fillGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    if (radius <= 0.0f || colour.getAlpha() == 0)
        return;

    g.setColour (colour);
    g.drawImage (glowSprite, juce::Rectangle<float> (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius),
                 juce::RectanglePlacement::stretchToFit, true);
}

void CarScene::paint (juce::Graphics& g)
{
    const auto colours = inks();
    g.fillAll (colours.background);

    const auto a = area();
    const auto stage = carControls::Stage::fit (a);

    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (a.getSmallestIntegerContainer());
        g.addTransform (stage.transform (motion.shakeX, motion.shakeY));

        if (camera == CarMotion::top)
            paintTop (g, a);
        else if (camera == CarMotion::chase)
            paintChase (g);
        else
            paintSide (g);
    }

    paintFades (g, a, colours);
    paintControls (g, a, colours);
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

    for (int j = 0; j < carControls::cameraCount; ++j)
    {
        const auto box = carControls::cameraBox (a, j);
        const auto current = j == camera;
        g.setColour (current ? glass::accentOf (*this)
                             : colours.ink.withAlpha (hovered == carControls::firstCamera + j ? hoverAlpha : restAlpha));
        g.fillRoundedRectangle (box, box.getHeight() * 0.5f);
        g.setColour (current ? activeLabel : colours.text);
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
        g.setColour (colours.ink.withAlpha (current ? 0.95f : hovered == carControls::firstSwatch + k ? 0.6f : hoverAlpha));
        g.drawEllipse (box.expanded (ring), current ? 1.6f : 1.0f);
    }
}
