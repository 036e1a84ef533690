/*
 * Draws the animated Car view and turns clicks on it into a stop, a pick or a right-click
 * callback. A timer passes a copy of the engine's status to the motion model and asks for a
 * repaint only when that reports movement. Painting composes road, car and smoke into one RGB
 * picture at screen resolution, fades its edges, copies it to the screen and draws the controls on
 * top. The drawing transform, physical scale, frame origin and background are members that paint
 * sets before it calls a camera's painter, because the blitting and smoke helpers read them. Hit
 * testing uses the same stage and shake as the drawing, so clicks follow the picture.
 */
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

    // The name of an environment variable. Any non-empty value turns on motion.testDrift, and it
    // is read once, when the scene is constructed.
    constexpr const char* driftHook = "MORVANE_TEST_DRIFT";

    // The limit on each side of the smoke layer, in the layer's own pixels, however large or dense
    // the region is.
    constexpr int largestSmokeLayer = 1024;
    constexpr float repaintMargin = 2.0f;

    // The edge fades: how far in they reach, at most.
    constexpr float fadeShareX = 0.08f, widestFadeX = 70.0f;
    // The fade is the share of the height until it meets its cap: a view 400 tall gives 0.14 x 400
    // = 56, which becomes 26 in the top camera and 8 in the others.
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
    : status (published),
      carFocus ("Car", carControls::carCount, [this] { return car; },
                [] (int c) { return carControls::spokenName (carControls::carNames[(size_t) c]); }),
      paintFocus ("Paint", carPaint::count, [this] { return paintNumber; },
                  [] (int p) { return juce::String (carControls::paintNames[(size_t) p]); }),
      cameraFocus ("Camera", carControls::cameraCount, [this] { return camera; },
                   [] (int c) { return carControls::spokenName (carControls::cameraNames[(size_t) c]); })
{
    carFocus.onPick = [this] (int c) { chooseCar (c, paintNumber); };
    paintFocus.onPick = [this] (int p) { chooseCar (car, p); };
    cameraFocus.onPick = [this] (int c) { chooseCamera (c); };

    // Tab takes them as they read: the car, its paints, the cameras.
    int order = 0;

    for (auto* standIn : { &carFocus, &paintFocus, &cameraFocus })
    {
        // Counts from 1, since JUCE takes an explicit focus order of 0 to mean that none was set.
        standIn->setExplicitFocusOrder (++order);
        addAndMakeVisible (*standIn);
    }

    setTooltip (tooltipText);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // An opaque component must cover all its pixels, so paint fills what lies outside the view
    // area as well as the view itself.
    setOpaque (true);
    motion.testDrift = juce::SystemStats::getEnvironmentVariable (driftHook, {}).isNotEmpty();
    // topCar is still invalid here, so this gets past the early return in setCarAndPaint and the
    // first car is loaded and painted.
    setCarAndPaint (0, 0);
}

CarScene::~CarScene()
{
    // The callback uses the members, so it must not run once they start to be destroyed.
    stopTimer();
}

void CarScene::setViewArea (juce::Rectangle<float> a, float scale)
{
    viewArea = a;
    controlScale = scale;
    placeStandIns();
}

void CarScene::setRingInks (std::function<focusRing::Inks()> inks)
{
    for (auto* standIn : { &carFocus, &paintFocus, &cameraFocus })
        standIn->ringInks = inks;
}

void CarScene::placeStandIns()
{
    const auto a = controlArea();
    const auto k = controlScale;
    carFocus.placeOver (carControls::arrowBox (a, carControls::previousCar, k).getUnion (carControls::arrowBox (a, carControls::nextCar, k)));
    paintFocus.placeOver (carControls::swatchBox (a, 0, k).getUnion (carControls::swatchBox (a, carPaint::count - 1, k)));
    cameraFocus.placeOver (carControls::cameraBox (a, 0, k).getUnion (carControls::cameraBox (a, carControls::cameraCount - 1, k)));
    // The arrows are drawn in the top camera only, so in the others the car choice must not take
    // the focus either.
    carFocus.setVisible (camera == CarMotion::top);
}

// The route for a user's pick: it sets, then reports. The callback gets the members, not the
// arguments, so it sees the clamped values, and it is called even when the pick changed nothing.
// setCarAndPaint alone reports nothing.
void CarScene::chooseCar (int newCar, int newPaint)
{
    setCarAndPaint (newCar, newPaint);

    if (onCarChanged)
        onCarChanged (car, paintNumber);
}

void CarScene::chooseCamera (int newCamera)
{
    setCamera (newCamera);

    if (onCameraChanged)
        onCameraChanged (camera);
}

// Until a view area with a positive width and height is set, the whole component serves as the
// view.
juce::Rectangle<float> CarScene::area() const noexcept
{
    return viewArea.getWidth() > 0.0f && viewArea.getHeight() > 0.0f ? viewArea : getLocalBounds().toFloat();
}

// The controls take the view's full width but only the height where view and picture overlap. With
// a view from 0 to 400 and a picture from 50 to 350, they are laid out between 50 and 350.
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

    // The validity test matters: without it, asking for the car and paint already held would
    // return before any picture had been made.
    if (newCar == car && newPaint == paintNumber && topCar.isValid())
        return;

    car = newCar;
    paintNumber = newPaint;
    motion.setCar (car);

    // A reference into the store, so a loaded picture stays for the next time this car is picked.
    // Paint is applied to this raw picture and not to topCar, so one paint never lands on top of
    // another.
    auto& raw = rawCars[(size_t) car];

    if (! raw.isValid())
        raw = skinResources::loadImage ("car_" + juce::String (car) + "_png");

    topCar = carPaint::paintTopView (raw, paintNumber);
    repaint();
}

// Sets the camera without reporting it; chooseCamera adds the callback. Numbers out of range are
// clamped to the nearest camera.
void CarScene::setCamera (int newCamera)
{
    newCamera = juce::jlimit (0, carControls::cameraCount - 1, newCamera);

    if (newCamera == camera)
        return;

    camera = newCamera;
    placeStandIns();
    // What was kept for the old camera is dropped before the next paint. The top camera works in
    // stage units and the others in sprite pixels, as areaInStage shows, so positions do not carry
    // over.
    sprites.clear();
    roadKey = {};
    motion.clearPuffs();
    repaint();
}

//==============================================================================
CarStatus CarScene::readStatus() const noexcept
{
    // One read for all the fields, so that they come from the same copy of the status.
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
    // While this is false the motion is not ticked either, so the car stands still instead of
    // driving on unseen.
    if (! showing.update())
        return;

    motion.tick (readStatus(), camera);

    // movedInLastTick speaks of the tick just made, so it has to be asked after it. The margin
    // takes in pixels that rounding or smoothing touches just outside the area.
    if (motion.movedInLastTick())
        repaint (area().expanded (repaintMargin).getSmallestIntegerContainer());
}

//==============================================================================
bool CarScene::isOnCar (juce::Point<float> point) const
{
    const auto stage = carControls::Stage::fit (area());
    // Undoes the drawing transform, shake included, so the point is tested against the car where
    // it shows at this moment.
    auto inStage = point.transformedBy (stage.transform (motion.shakeX, motion.shakeY).inverted());

    if (camera == CarMotion::top)
    {
        // Into the car's own axes, with its centre at the origin. A turned car is then an upright
        // box, and half its length and half its height are enough for the test.
        const auto onCar = inStage.transformedBy (motion.topCarTransform().inverted());
        const auto halfHeight = (float) sceneGeometry::topCar::cars[(size_t) car].height * 0.5f;
        return std::abs (onCar.x) < sceneGeometry::topCar::length * 0.5f && std::abs (onCar.y) < halfHeight;
    }

    const auto inSprite = inStage / spriteScale;
    return (camera == CarMotion::chase ? chaseCarArea : sideCarArea).contains (inSprite.x, inSprite.y);
}

// Where this is false JUCE passes the mouse on to whatever lies behind. The mouse handlers rely on
// it: a press that reaches them and is on no control is on the car.
bool CarScene::hitTest (int x, int y)
{
    const auto point = juce::Point<int> (x, y).toFloat();
    return carControls::hitIndex (controlArea(), camera, point, controlScale) != carControls::none || isOnCar (point);
}

void CarScene::mouseMove (const juce::MouseEvent& event)
{
    const auto index = carControls::hitIndex (controlArea(), camera, event.position, controlScale);

    // Most moves stay within one control or off them all, and need no repaint.
    if (index == hovered)
        return;

    hovered = index;
    // Hovering changes the look of the controls alone, so their two plates are repainted and the
    // picture is not asked for as a whole.
    repaint (carControls::pickerRegion (controlArea(), controlScale).getSmallestIntegerContainer());
    repaint (carControls::cameraRegion (controlArea(), controlScale).getSmallestIntegerContainer());
}

void CarScene::mouseExit (const juce::MouseEvent&)
{
    hovered = carControls::none;
    repaint (carControls::pickerRegion (controlArea(), controlScale).getSmallestIntegerContainer());
    repaint (carControls::cameraRegion (controlArea(), controlScale).getSmallestIntegerContainer());
}

void CarScene::mouseDown (const juce::MouseEvent& event)
{
    // A press on the car stops the track as it lands, as STOP does; a press on a control only
    // picks, so it is found where the controls are drawn.
    if (! event.mods.isPopupMenu() && carControls::hitIndex (controlArea(), camera, event.position, controlScale) == carControls::none
        && onClick)
        onClick();
}

void CarScene::mouseUp (const juce::MouseEvent& event)
{
    // A drag that started on a control and ended on another picks nothing.
    if (event.mouseWasDraggedSinceMouseDown())
        return;

    const auto index = carControls::hitIndex (controlArea(), camera, event.position, controlScale);
    const auto rightButton = event.mods.isPopupMenu();

    // The right button acts on release and before the controls are looked at, so it gives the same
    // callback over a control as over the car.
    if (rightButton)
    {
        if (onRightClick)
            onRightClick();

        return;
    }

    // A release on the car has nothing left to do, as mouseDown has already acted on the press.
    if (index == carControls::none)
        return;

    // The cameras have the highest indices, so this one comparison tells them from the arrows and
    // swatches handled below.
    if (index >= carControls::firstCamera)
    {
        chooseCamera (index - carControls::firstCamera);
        return;
    }

    auto newCar = car, newPaint = paintNumber;

    // Adding the count before taking one off keeps the number from going negative: with 5 cars,
    // car 0 gives (0 + 5 - 1) % 5 = 4.
    if (index == carControls::previousCar)
        newCar = (car + carControls::carCount - 1) % carControls::carCount;
    else if (index == carControls::nextCar)
        newCar = (car + 1) % carControls::carCount;
    else
        newPaint = index - carControls::firstSwatch;

    chooseCar (newCar, newPaint);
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

    // The outer stop is the same colour at alpha 0, not a transparent black, so the glow thins out
    // without changing hue on the way.
    g.setGradientFill (juce::ColourGradient (colour, centre, colour.withAlpha ((juce::uint8) 0), centre.translated (radius, 0.0f), true));
    g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
}

// Turns a view rectangle into the units the current camera draws in, leaving the shake out. With
// the stage's origin at (100, 50) and a scale of 2, a 400 x 300 view at (0, 0) becomes (-50, -25,
// 200, 150) in stage units. The chase and side cameras divide that by spriteScale to get sprite
// pixels.
juce::Rectangle<float> CarScene::areaInStage (juce::Rectangle<float> a) const
{
    const auto stage = carControls::Stage::fit (a);
    const auto units = a.translated (-stage.origin.x, -stage.origin.y) / stage.scale;
    return camera == CarMotion::top ? units : units / spriteScale;
}

// Particles and region share one set of units, and look.density gives layer pixels per unit. The
// discs are stamped small, then the part they reach is stretched to the screen, either straight
// into the composed picture or through smokeOnScreen.
void CarScene::paintSmokeLayer (juce::Graphics& g, std::span<const SmokeParticle> particles, juce::Rectangle<float> region, const SmokeLook& look)
{
    // Smoke is soft all through, so it is drawn at a fraction of the picture's resolution and
    // laid over it once: the puffs grow large, and stamping each at full size cost tens of ms.
    const auto width = juce::jlimit (1, largestSmokeLayer, (int) std::ceil (region.getWidth() * look.density));
    const auto height = juce::jlimit (1, largestSmokeLayer, (int) std::ceil (region.getHeight() * look.density));

    carPixels::fit (smokeLayer, juce::Image::ARGB, width, height);
    // The layer is reused between calls, and the discs are laid over what it holds, so the last
    // smoke has to be wiped first.
    smokeLayer.clear (smokeLayer.getBounds());
    juce::Rectangle<float> smoky;       // where any particle reaches, in the region's units
    {
        // Each particle a soft disc stamped straight onto the layer's rows.
        juce::Image::BitmapData layer (smokeLayer, juce::Image::BitmapData::readWrite);

        for (const auto& p : particles)
        {
            if (p.life <= 0.0f)
                continue;

            // A puff fades in after birth and out before its end, as life runs from 1 down to 0.
            // With lifeGain 2, opacity 0.5, bornGain 4 and bornFloor 0.2, the alpha is 0.1 at life
            // 1, 0.5 at life 0.5 and 0.1 again at life 0.1.
            const auto alpha = juce::jmin (1.0f, look.lifeGain * p.life) * look.opacity
                             * juce::jmin (1.0f, look.bornGain * (1.0f - p.life) + look.bornFloor);
            const juce::Point<float> centre { p.x - look.offsetX, p.y };
            carPixels::stampDisc (layer, (centre - region.getPosition()) * look.density, p.size * look.density, p.shade, alpha);
            const auto reach = juce::Rectangle<float> (2.0f * p.size, 2.0f * p.size).withCentre (centre);
            // The first reach replaces the empty rectangle, since a union with that would stretch
            // the smoky part to the point (0, 0).
            smoky = smoky.isEmpty() ? reach : smoky.getUnion (reach);
        }
    }

    smoky = smoky.getIntersection (region);

    if (smoky.isEmpty())
        return;

    // Stretched over only the smoky part of the screen, on the layer's rows: JUCE's resampler
    // costs several times as much per pixel it covers. While the view is composed, each row
    // is laid over the composed one as it is made, so the stretched layer is never written out.
    const auto toScreen = screenTransform();
    const auto onScreen = smoky.transformedBy (toScreen).getSmallestIntegerContainer();
    // The sampling is that of the whole region, though only the smoky part is filled. Taking smoky
    // here would squeeze the entire layer into it and shift the puffs.
    const auto sampling = carPixels::Sampling::covering (region.transformedBy (toScreen), { width, height }, onScreen.getPosition());

    if (composing && ! throughClip)
    {
        // The rectangle is in screen pixels, while the composed picture starts at frameOrigin, so
        // that is taken off first.
        carPixels::stretchOver (smokeLayer, sampling, composed, onScreen - frameOrigin, pixelScratch);
        return;
    }

    // This picture needs no clearing: stretch writes all of its pixels.
    carPixels::fit (smokeOnScreen, juce::Image::ARGB, onScreen.getWidth(), onScreen.getHeight());
    carPixels::stretch (smokeLayer, sampling, smokeOnScreen, pixelScratch);
    g.setOpacity (1.0f);
    blitAtScreen (g, smokeOnScreen, onScreen.getPosition());
}

void CarScene::clearAround (juce::Rectangle<int> ground, const juce::Image& groundPicture)
{
    // What an opaque ground covers is written over whole, so only the rest takes the background.
    const auto whole = composed.getBounds();
    // Only an RGB picture counts as opaque. One with alpha may let the background through, so then
    // everything is cleared.
    const auto covered = groundPicture.isValid() && groundPicture.getFormat() == juce::Image::RGB ? ground.getIntersection (whole)
                                                                                                   : juce::Rectangle<int>();

    if (covered.isEmpty())
    {
        composed.clear (whole, background);
        return;
    }

    // Bands above and below at full width, then left and right beside the covered rows. For a 100
    // x 80 picture covered at (10, 20, 60, 40), they are rows 0 to 20, rows 60 to 80, and in rows
    // 20 to 60 the columns 0 to 10 and 70 to 100.
    for (const auto band : { whole.withBottom (covered.getY()), whole.withTop (covered.getBottom()),
                             covered.withX (0).withRight (covered.getX()), covered.withX (covered.getRight()).withRight (whole.getRight()) })
        if (! band.isEmpty())
            composed.clear (band, background);
}

const juce::Image& CarScene::ScaledPicture::get (const juce::Image& from, int width, int height)
{
    width = juce::jmax (1, width);
    height = juce::jmax (1, height);

    // The key is the identity of the pixel data and the size, so a picture redrawn in place would
    // not be noticed. Holding source keeps its data alive, so another picture cannot turn up at
    // the same address and pass for it.
    if (from.getPixelData() != source.getPixelData() || scaled.getWidth() != width || scaled.getHeight() != height)
    {
        source = from;
        scaled = from.isValid() ? from.rescaled (width, height, juce::Graphics::highResamplingQuality) : juce::Image();
        // Belongs to this scaled picture, so the two must be remade together.
        covered = carPixels::coveredColumns (scaled);
    }

    return scaled;
}

// From the units a camera draws in to physical screen pixels, shake included. It holds the values
// paint set last.
juce::AffineTransform CarScene::screenTransform() const noexcept
{
    return drawingTransform.scaled (physicalScale);
}

// Rounds the corner to a whole screen pixel so the picture can be copied unsampled: 10.6 lands on
// 11. The picture must already be at its screen size.
void CarScene::blitAtStagePoint (juce::Graphics& g, const juce::Image& scaled, juce::Point<float> stagePoint)
{
    const auto screen = stagePoint.transformedBy (screenTransform());
    blitAtScreen (g, scaled, { juce::roundToInt (screen.x), juce::roundToInt (screen.y) });
}

void CarScene::blitAtScreen (juce::Graphics& g, const juce::Image& scaled, juce::Point<int> topLeft)
{
    if (! scaled.isValid())
        return;

    // Into the view's picture on its rows, copied or laid over: JUCE lays a picture over the
    // screen at several times the cost per pixel.
    if (composing && ! throughClip)
    {
        const auto at = topLeft - frameOrigin;
        // The range is exactly one picture wide, so the repeat lays it just once.
        carPixels::repeatAcross (scaled, at, 1.0f, composed, { at.x, at.x + scaled.getWidth() });
        return;
    }

    // Undo the stage's and the display's scale and copy at whole pixels: JUCE then blits
    // instead of resampling.
    const juce::Graphics::ScopedSaveState saved (g);
    // This cancels only what screenTransform describes, so g must be carrying that same transform
    // when this is called.
    g.addTransform (screenTransform().inverted());
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageAt (scaled, topLeft.x, topLeft.y);
}

void CarScene::paint (juce::Graphics& g)
{
    showing.update();
    const auto colours = inks();
    const auto a = area();
    const auto stage = carControls::Stage::fit (a);
    // The floor keeps the division by this scale further down finite.
    physicalScale = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());

    // The road, the car, its smoke and the edge fades are laid into one picture of the view's
    // screen pixels, which is copied to the screen once.
    const auto view = (a * physicalScale).getSmallestIntegerContainer();

    if (view.isEmpty())
    {
        g.fillAll (colours.background);
        return;
    }

    {
        const juce::Graphics::ScopedSaveState saved (g);
        // Outside the view only. The view's own pixels are all replaced by the composed picture
        // later, so filling them here would be wasted.
        g.excludeClipRegion (a.getSmallestIntegerContainer());
        g.fillAll (colours.background);
    }

    // Each camera clears what its road leaves uncovered (clearAround) before laying anything.
    carPixels::fit (composed, juce::Image::RGB, view.getWidth(), view.getHeight());
    // Both must be set before a camera paints: clearAround fills with the background, and the
    // blits and smoke subtract the origin.
    background = colours.background;
    frameOrigin = view.getPosition();

    {
        juce::Graphics f (composed);
        // JUCE applies the transform added last first, so a point goes through the stage, then the
        // display scale, then the shift to the picture's corner. The clip is set between the two,
        // while coordinates are still the view's.
        f.addTransform (juce::AffineTransform::scale (physicalScale).translated ((float) -view.getX(), (float) -view.getY()));
        f.reduceClipRegion (a.getSmallestIntegerContainer());
        drawingTransform = stage.transform (motion.shakeX, motion.shakeY);
        f.addTransform (drawingTransform);
        // Lets the helpers write into the composed rows directly. It is cleared after the camera's
        // painter, so the flag holds only while there is a frame to compose.
        composing = true;

        if (camera == CarMotion::top)
            paintTop (f, a);
        else if (camera == CarMotion::chase)
            paintChase (f, a);
        else
            paintSide (f, a);

        composing = false;
    }

    // After the whole scene, so that road, car and smoke fade alike, and before the controls,
    // which must stay clear at the edges.
    paintFades (a, colours);

    {
        const juce::Graphics::ScopedSaveState saved (g);
        // Undoes the display's scale, so one composed pixel falls on one screen pixel and nothing
        // is resampled.
        g.addTransform (juce::AffineTransform::scale (1.0f / physicalScale));
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageAt (composed, view.getX(), view.getY());
    }

    paintControls (g, controlArea(), colours);
}

void CarScene::paintFades (juce::Rectangle<float> a, const Inks& colours)
{
    // The edges fade into the background on the composed rows: gradient bands laid over by JUCE
    // cost several times as much per pixel, and they cover the view's whole height.
    const auto fw = juce::jmax (0.0f, juce::jmin (fadeShareX * a.getWidth(), widestFadeX));
    const auto fh = juce::jmax (0.0f, juce::jmin (fadeShareY * a.getHeight(), camera == CarMotion::top ? tallestTopFade : tallestFade));

    // The keeps must match the picture's width and height exactly, or the fades are not laid.
    keepAcross.resize ((size_t) composed.getWidth());
    keepDown.resize ((size_t) composed.getHeight());
    carPixels::edgeKeeps (keepAcross, frameOrigin.x, physicalScale, { a.getX(), a.getRight() }, fw);
    carPixels::edgeKeeps (keepDown, frameOrigin.y, physicalScale, { a.getY(), a.getBottom() }, fh);
    // Called for each frame, but the layer is made again only if the colour or a keep differs, as
    // after a resize or a change of camera or theme.
    carPixels::prepareFades (edgeFades, colours.background, keepAcross, keepDown);
    carPixels::layFades (composed, edgeFades);
}

void CarScene::paintControls (juce::Graphics& g, juce::Rectangle<float> a, const Inks& colours)
{
    const auto restAlpha = 0.1f, hoverAlpha = 0.22f;
    const auto scale = controlScale;
    const auto k = carControls::sizeFactor (a, scale);
    const auto letters = carControls::letteringFactor (a, scale);

    // The controls stand on plates of the window's own ground, so that they read the same over
    // the night road, a lit kerb or the light theme's page.
    g.setColour (colours.background.withAlpha (controlPlateAlpha));

    for (const auto plate : { carControls::pickerRegion (a, scale), carControls::cameraRegion (a, scale) })
        g.fillRoundedRectangle (plate, plateCorner * k);

    // Gives the picked camera's fill together with the ink for the lettering on it.
    const auto lit = contrast::litFill (glass::accentOf (*this), glass::accentOf (*this));

    for (int j = 0; j < carControls::cameraCount; ++j)
    {
        const auto box = carControls::cameraBox (a, j, scale);
        const auto current = j == camera;
        g.setColour (current ? lit.from
                             : colours.ink.withAlpha (hovered == carControls::firstCamera + j ? hoverAlpha : restAlpha));
        g.fillRoundedRectangle (box, box.getHeight() * 0.5f);
        g.setColour (current ? lit.ink : colours.text);
        g.setFont (glass::labelFont (carControls::cameraLettering * letters));
        g.drawText (carControls::cameraNames[(size_t) j], box, juce::Justification::centred, false);
    }

    if (camera == CarMotion::top)
        for (const auto arrow : { carControls::previousCar, carControls::nextCar })
        {
            const auto box = carControls::arrowBox (a, arrow, scale);
            g.setColour (colours.ink.withAlpha (hovered == arrow ? hoverAlpha : restAlpha));
            g.fillEllipse (box);

            const auto c = box.getCentre();
            // Mirrors the triangle about the box's centre. With the centre at x = 100 and k = 1,
            // the next arrow has its tip at 104 and its back at 97.4, the previous one its tip at
            // 96 and its back at 102.6.
            const auto pointing = arrow == carControls::previousCar ? -1.0f : 1.0f;
            juce::Path triangle;
            triangle.addTriangle (c.x + 4.0f * k * pointing, c.y, c.x - 2.6f * k * pointing, c.y - 4.5f * k,
                                  c.x - 2.6f * k * pointing, c.y + 4.5f * k);
            g.setColour (colours.text);
            g.fillPath (triangle);
        }

    g.setColour (colours.text);
    g.setFont (glass::labelFont (carControls::nameLettering * letters));
    // The picked car's name belongs to the top camera; the other two show one fixed name whichever
    // car is picked.
    g.drawText (camera == CarMotion::top ? carControls::carNames[(size_t) juce::jlimit (0, carControls::carCount - 1, car)]
                                         : carControls::coupeName,
                carControls::nameBox (a, scale), juce::Justification::centred, false);

    for (int p = 0; p < carPaint::count; ++p)
    {
        const auto box = carControls::swatchBox (a, p, scale);
        // A half-black disc k lower than the swatch, drawn first so that only its lower rim shows
        // as a shadow.
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 128));
        g.fillEllipse (box.translated (0.0f, k));
        g.setColour (glass::monoColour (*this, juce::Colour (carPaint::swatches[(size_t) p])));
        g.fillEllipse (box);

        const auto current = p == paintNumber;
        const auto ring = (current ? 2.0f : 0.5f) * k;
        g.setColour (colours.ink.withAlpha (current ? pickedSwatchRingAlpha
                                            : hovered == carControls::firstSwatch + p ? hoveredSwatchRingAlpha : swatchRingAlpha));
        g.drawEllipse (box.expanded (ring), (current ? 1.6f : 1.0f) * k);
    }
}
