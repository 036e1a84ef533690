#include "assets/SkinResources.h"
#include "editor/InterfacePreferences.h"
#include "editor/MorvaneEditor.h"
#include "look/Theme.h"
#include "processor/MorvaneProcessor.h"
#include "scenes/CarControls.h"
#include "scenes/CarPaint.h"
#include "scenes/CarScene.h"
#include "scenes/SceneGeometry.h"

#include "EnvironmentVariables.h"
#include "ViewOrder.h"

#include "EditorFixture.h"

#include "MouseEvents.h"
#include "Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
    /** A Car view on its own, with its callbacks counted. */
    struct CarSceneFixture : testing::Test
    {
        CarSceneFixture()
        {
            scene.setBounds (0, 0, 840, 320);
            scene.onClick = [this] { ++clicks; };
            scene.onRightClick = [this] { ++rightClicks; };
            scene.onCarChanged = [this] (int car, int paint) { changes.push_back ({ car, paint }); };
            scene.onCameraChanged = [this] (int camera) { cameras.push_back (camera); };
        }

        juce::MouseEvent mouseAt (juce::Point<float> at, bool dragged, bool right)
        {
            const auto mods = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
            return mouseEventOn (scene, at, juce::ModifierKeys (mods), dragged);
        }

        void mouseDownAt (juce::Point<float> at, bool right = false) { scene.mouseDown (mouseAt (at, false, right)); }
        void mouseUpAt (juce::Point<float> at, bool dragged = false, bool right = false) { scene.mouseUp (mouseAt (at, dragged, right)); }

        void click (juce::Rectangle<float> box, bool right = false) { mouseUpAt (box.getCentre(), false, right); }

        /** The centre of the car as drawn, in the scene's pixels. */
        juce::Point<float> carCentre() const
        {
            const auto stage = carControls::Stage::fit (scene.area());
            const auto& m = scene.getMotion();

            if (scene.getCamera() == 0)
                return juce::Point<float>().transformedBy (m.topCarTransform()).transformedBy (stage.transform (m.shakeX, m.shakeY));

            return juce::Point<float> (508.0f * CarScene::spriteScale, 260.0f * CarScene::spriteScale)
                .transformedBy (stage.transform (m.shakeX, m.shakeY));
        }

        void tick (int ticks)
        {
            for (int i = 0; i < ticks; ++i)
                scene.timerCallback();
        }

        juce::Image picture()
        {
            return scene.createComponentSnapshot (scene.getLocalBounds(), true, 1.0f);
        }

        MorvaneProcessor processor;
        CarScene scene { processor.getStatus() };
        int clicks = 0, rightClicks = 0;
        std::vector<std::pair<int, int>> changes;
        std::vector<int> cameras;
    };

    int brightness (juce::Colour c)
    {
        return juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
    }
}

TEST_F (CarSceneFixture, ArrowsWrapAroundAndSwatchesPickThePaint)
{
    const auto area = scene.controlArea();
    scene.setCarAndPaint (7, 3);
    click (carControls::arrowBox (area, carControls::nextCar));
    EXPECT_EQ (scene.getCar(), 0);
    EXPECT_EQ (scene.getPaint(), 3);
    click (carControls::arrowBox (area, carControls::previousCar));
    EXPECT_EQ (scene.getCar(), 7);

    click (carControls::swatchBox (area, 8));
    EXPECT_EQ (scene.getPaint(), 8);

    // The current paint clicked again changes nothing, but still reports the choice.
    const auto painted = scene.getTopCar();
    click (carControls::swatchBox (area, 8));
    EXPECT_EQ (scene.getTopCar().getPixelData(), painted.getPixelData());

    const std::vector<std::pair<int, int>> expected { { 0, 3 }, { 7, 3 }, { 7, 8 }, { 7, 8 } };
    EXPECT_EQ (changes, expected);
    EXPECT_EQ (clicks, 0);

    // Out of range values are clamped.
    scene.setCarAndPaint (12, -4);
    EXPECT_EQ (scene.getCar(), 7);
    EXPECT_EQ (scene.getPaint(), 0);
}

TEST_F (CarSceneFixture, ArrowsAreInactiveInTheChaseAndSideCamerasButSwatchesAndCamerasAnswer)
{
    const auto area = scene.controlArea();
    click (carControls::cameraBox (area, 1));
    EXPECT_EQ (scene.getCamera(), 1);

    for (const auto camera : { 1, 2 })
    {
        scene.setCamera (camera);
        const auto arrow = carControls::arrowBox (area, carControls::nextCar).getCentre();
        EXPECT_EQ (carControls::hitIndex (area, camera, arrow), carControls::none);
        EXPECT_FALSE (scene.hitTest ((int) arrow.x, (int) arrow.y));

        click (carControls::swatchBox (area, 4));
        EXPECT_EQ (scene.getPaint(), 4);
    }

    EXPECT_EQ (scene.getCar(), 0);
    click (carControls::cameraBox (area, 0));
    EXPECT_EQ (scene.getCamera(), 0);
    EXPECT_EQ (cameras, (std::vector<int> { 1, 0 }));

    // Only the right button on a control asks for help; nothing changes.
    click (carControls::cameraBox (area, 2), true);
    EXPECT_EQ (scene.getCamera(), 0);
    EXPECT_EQ (rightClicks, 1);
}

TEST_F (CarSceneFixture, APressOnTheCarStopsTheTrackAndADragDoesNot)
{
    for (const auto camera : { 0, 1, 2 })
    {
        scene.setCamera (camera);
        const auto onCar = carCentre();
        ASSERT_TRUE (scene.hitTest ((int) onCar.x, (int) onCar.y)) << camera;

        // The press acts; neither its release nor a drag ending on the car adds another.
        const auto before = clicks;
        mouseDownAt (onCar);
        EXPECT_EQ (clicks, before + 1) << camera;
        mouseUpAt (onCar);
        mouseUpAt (onCar, true);
        EXPECT_EQ (clicks, before + 1) << camera;
        mouseDownAt (onCar, true);
        mouseUpAt (onCar, false, true);
        EXPECT_EQ (clicks, before + 1) << camera;
        EXPECT_EQ (rightClicks, camera + 1);
    }

    // Clicks beside the car pass through to what lies behind.
    EXPECT_FALSE (scene.hitTest (420, 300));
    scene.setCamera (0);
    EXPECT_FALSE (scene.hitTest (40, 300));
}

TEST_F (CarSceneFixture, PicturesAreDecodedOnlyForTheCameraInUse)
{
    picture();
    EXPECT_EQ (scene.getSprites().pictureCount(), 0);

    scene.setCamera (1);
    EXPECT_EQ (scene.getSprites().pictureCount(), 0);     // nothing before the first paint
    picture();
    EXPECT_EQ (scene.getSprites().camera, 1);
    EXPECT_EQ (scene.getSprites().pictureCount(), 36 + 6 + 3 + 39);
    EXPECT_TRUE (scene.getSprites().sideBodies[0].isNull());

    const auto body = scene.getSprites().chaseBodies[2];
    picture();
    EXPECT_EQ (scene.getSprites().chaseBodies[2].getPixelData(), body.getPixelData());   // not painted again

    scene.setCarAndPaint (0, 5);
    picture();
    EXPECT_NE (scene.getSprites().chaseBodies[2].getPixelData(), body.getPixelData());

    scene.setCamera (2);
    picture();
    EXPECT_EQ (scene.getSprites().pictureCount(), 2 + 2 + 1 + 13);
    EXPECT_TRUE (scene.getSprites().roadFrames.empty());
}

TEST_F (CarSceneFixture, TopRoadCoversTheWholeWidthAndTheChaseRoadOnlyTheStage)
{
    // A wide, low view: the stage (640 x 240 units) is narrower than the area.
    scene.setBounds (0, 0, 1600, 300);
    processor.getStatus().hostPlaying = true;
    tick (10);

    const auto stage = carControls::Stage::fit (scene.area()).bounds();
    ASSERT_GT (stage.getX(), 300.0f);

    auto top = picture();
    const auto roadY = (int) stage.getY() + 140;

    for (const auto x : { 120, 250, 1350, 1480 })
        EXPECT_GT (brightness (top.getPixelAt (x, roadY)), 12) << x;

    scene.setCamera (1);
    auto chase = picture();

    for (const auto x : { 120, 250, 1350, 1480 })
        EXPECT_EQ (brightness (chase.getPixelAt (x, roadY)), 0) << x;

    for (const auto& corner : { juce::Point<float> (6, 6), juce::Point<float> (stage.getWidth() - 6, 12),
                                juce::Point<float> (8, stage.getHeight() - 12), juce::Point<float> (stage.getWidth() - 8, stage.getHeight() - 12) })
    {
        const auto at = stage.getPosition() + corner;
        EXPECT_GT (brightness (chase.getPixelAt ((int) at.x, (int) at.y)), 4) << at.toString();
    }
}

TEST_F (CarSceneFixture, TailLightsGlowWhileStopped)
{
    // Just behind the tail lights, past the reach of the dim glow of a running car.
    const auto behindTail = [this]
    {
        const auto& car = sceneGeometry::topCar::cars[0];
        const auto halfTrack = (float) car.height * car.trackFactor * 0.5f;
        const auto& m = scene.getMotion();
        const auto stage = carControls::Stage::fit (scene.area());
        return juce::Point<float> (14.0f - 600.0f - 100.0f, 0.72f * halfTrack)
            .transformedBy (m.topCarTransform()).transformedBy (stage.transform (m.shakeX, m.shakeY));
    };

    processor.getStatus().hostPlaying = false;
    processor.getStatus().speed = 0.0f;
    tick (40);
    const auto idle = picture().getPixelAt ((int) behindTail().x, (int) behindTail().y);

    processor.getStatus().stopState = (int) StopState::stopped;
    tick (40);
    ASSERT_LT (scene.getMotion().brake, 0.01f);
    const auto stopped = picture().getPixelAt ((int) behindTail().x, (int) behindTail().y);

    EXPECT_GT ((int) stopped.getRed() - (int) stopped.getBlue(), (int) idle.getRed() - (int) idle.getBlue() + 20);
}

TEST_F (CarSceneFixture, ReadsTheDriftHookOnceWhenMade)
{
    std::optional<ScopedEnvironmentVariable> drift (std::in_place, "MORVANE_TEST_DRIFT", "1");
    ASSERT_TRUE (drift->isSet());
    const CarScene hooked (processor.getStatus());
    drift.reset();
    const CarScene plain (processor.getStatus());
    EXPECT_TRUE (hooked.getMotion().testDrift);
    EXPECT_FALSE (plain.getMotion().testDrift);
    EXPECT_FALSE (scene.getMotion().testDrift);
}

TEST (CarPreferences, CarPaintAndCameraTravelWithTheStateAndAreClamped)
{
    juce::ValueTree state ("Morvane");
    InterfacePreferences written;
    written.car = 6;
    written.paint = 9;
    written.carCamera = 2;
    written.write (state, InterfacePreferences {});

    const auto read = InterfacePreferences::read (state);
    EXPECT_EQ (read.car, 6);
    EXPECT_EQ (read.paint, 9);
    EXPECT_EQ (read.carCamera, 2);

    state.setProperty ("car", "99", nullptr);
    state.setProperty ("paint", -3, nullptr);
    state.setProperty ("carCamera", "side", nullptr);
    const auto clamped = InterfacePreferences::read (state);
    EXPECT_EQ (clamped.car, 7);
    EXPECT_EQ (clamped.paint, 0);
    EXPECT_EQ (clamped.carCamera, 0);
}

TEST (CarPreferences, TheEditorShowsTheCarViewWithTheStoredChoicesAndStoresNewOnes)
{
    MorvaneProcessor processor;
    auto& state = processor.getParameterState().state;
    state.setProperty ("view", 1, nullptr);
    state.setProperty ("car", 3, nullptr);
    state.setProperty ("paint", 5, nullptr);
    state.setProperty ("carCamera", 2, nullptr);

    MorvaneEditor editor (processor);
    auto* scene = findChild<CarScene> (editor);
    ASSERT_NE (scene, nullptr);
    EXPECT_TRUE (scene->isVisible());
    EXPECT_EQ (scene->getCar(), 3);
    EXPECT_EQ (scene->getPaint(), 5);
    EXPECT_EQ (scene->getCamera(), 2);
    EXPECT_EQ (scene->getBounds(), editor.getLocalBounds());
    EXPECT_EQ (scene->area(), editor.getLayout().stage.toFloat());
    EXPECT_TRUE (isBehindEveryControl (editor, *scene));

    scene->onCarChanged (4, 1);
    scene->onCameraChanged (1);
    EXPECT_EQ ((int) state["car"], 4);
    EXPECT_EQ ((int) state["paint"], 1);
    EXPECT_EQ ((int) state["carCamera"], 1);

    editor.setView (0);
    EXPECT_FALSE (scene->isVisible());
    EXPECT_FALSE (scene->isTimerRunning());
}

TEST_F (CarSceneFixture, TheChaseRoadOnScreenIsMadeAgainOnlyWhenItsFrameOrPlaceChanges)
{
    scene.setCamera (1);
    processor.getStatus().hostPlaying = true;
    processor.getStatus().speed = 0.0f;
    tick (5);

    const auto stageWidth = [this] (float scale) { return carControls::Stage::fit (scene.area()).bounds().getWidth() * scale; };

    picture();
    const auto builds = scene.getChaseRoadBuilds();
    const auto first = scene.getChaseRoadKey();
    ASSERT_NE (first.frame, nullptr);
    EXPECT_NEAR ((float) first.onScreen.getWidth(), stageWidth (1.0f), 1.0f);

    picture();
    EXPECT_EQ (scene.getChaseRoadBuilds(), builds) << "a still road is copied, not made again";

    // A new size, a new display scale, a new skin and a new frame each make it again.
    scene.setBounds (0, 0, 1200, 460);
    picture();
    EXPECT_EQ (scene.getChaseRoadBuilds(), builds + 1);
    EXPECT_NEAR ((float) scene.getChaseRoadKey().onScreen.getWidth(), stageWidth (1.0f), 1.0f);

    scene.createComponentSnapshot (scene.getLocalBounds(), true, 2.0f);
    EXPECT_EQ (scene.getChaseRoadBuilds(), builds + 2);
    EXPECT_NEAR ((float) scene.getChaseRoadKey().onScreen.getWidth(), stageWidth (2.0f), 2.0f);

    const auto beforeSkin = scene.getChaseRoadKey().frame;
    scene.getProperties().set ("skin", 1);
    scene.setCamera (0);
    scene.setCamera (1);
    picture();
    EXPECT_EQ (scene.getChaseRoadBuilds(), builds + 3);

    processor.getStatus().speed = 1.0f;
    tick (30);
    const auto moving = scene.getChaseRoadBuilds();
    picture();
    EXPECT_EQ (scene.getChaseRoadBuilds(), moving + 1);
    EXPECT_NE (scene.getChaseRoadKey().frame, beforeSkin);
    EXPECT_NE (scene.getChaseRoadKey().previous, nullptr) << "the frame before shows through at speed";
}

TEST_F (CarSceneFixture, TheTopCarAtScreenSizeIsMadeAgainForANewCarPaintSizeOrScale)
{
    processor.getStatus().hostPlaying = true;
    tick (3);

    picture();
    const auto builds = scene.getTopCarBuilds();
    const auto first = scene.getTopCarKey();
    ASSERT_NE (first.car, nullptr);

    tick (3);
    picture();
    EXPECT_EQ (scene.getTopCarBuilds(), builds) << "a moving car is drawn from the same picture";

    // Braking hard from full speed the car slews round: its heading changes, its scale not.
    processor.getStatus().speed = 1.0f;
    processor.getStatus().stopState = (int) StopState::stopping;
    std::vector<float> headings;

    for (int k = 0; k < 20; ++k)
    {
        tick (1);
        picture();
        headings.push_back (scene.getMotion().heading);
    }

    EXPECT_NE (headings.front(), headings.back());
    EXPECT_EQ (scene.getTopCarBuilds(), builds) << "a turning car is drawn from the same picture";
    processor.getStatus().stopState = (int) StopState::playing;

    scene.setCarAndPaint (0, 5);
    picture();
    EXPECT_EQ (scene.getTopCarBuilds(), builds + 1);
    EXPECT_NE (scene.getTopCarKey().car, first.car);

    scene.setCarAndPaint (3, 5);
    picture();
    EXPECT_EQ (scene.getTopCarBuilds(), builds + 2);

    scene.setBounds (0, 0, 1200, 460);
    picture();
    EXPECT_EQ (scene.getTopCarBuilds(), builds + 3);
    const auto larger = scene.getTopCarKey().scale;
    EXPECT_GT (larger, first.scale);

    scene.createComponentSnapshot (scene.getLocalBounds(), true, 2.0f);
    EXPECT_EQ (scene.getTopCarBuilds(), builds + 4);
    EXPECT_NEAR (scene.getTopCarKey().scale, 2.0f * larger, 1.0e-4f);
}

TEST_F (CarSceneFixture, TheTopCarShowsAtTheBrightnessOfItsPaintedPicture)
{
    // A car standing still, seen where its paint lies flat: the roof and the bonnet of car 0.
    processor.getStatus().hostPlaying = false;
    processor.getStatus().speed = 0.0f;
    const auto raw = skinResources::loadImage ("car_0_png");
    ASSERT_TRUE (raw.isValid());

    for (const auto paint : { 0, 2, 9 })
    {
        scene.setCarAndPaint (0, paint);
        tick (20);
        const auto shot = picture();
        const auto painted = carPaint::paintTopView (raw, paint);
        const auto& m = scene.getMotion();
        const auto toView = m.topCarTransform().followedBy (carControls::Stage::fit (scene.area()).transform (m.shakeX, m.shakeY));

        for (const auto onCar : { juce::Point<float> (-70.0f, 0.0f), juce::Point<float> (380.0f, 0.0f) })
        {
            const auto drawn = shot.getPixelAt (juce::roundToInt (onCar.transformedBy (toView).x), juce::roundToInt (onCar.transformedBy (toView).y));
            const auto own = painted.getPixelAt (juce::roundToInt (onCar.x) + raw.getWidth() / 2, raw.getHeight() / 2);
            const auto where = "paint " + std::to_string (paint) + " at " + onCar.toString().toStdString();

            EXPECT_GE (brightness (drawn), brightness (own) * 9 / 10) << where;
            EXPECT_NEAR (drawn.getRed(), own.getRed(), 24) << where;
            EXPECT_NEAR (drawn.getGreen(), own.getGreen(), 24) << where;
            EXPECT_NEAR (drawn.getBlue(), own.getBlue(), 24) << where;
        }
    }
}

TEST_F (CarSceneFixture, ChaseAndSidePuffsStayOnTheStreetPicture)
{
    // A tall window: black bands above and below the stage. A burnout fills the air with puffs
    // that drift down and out.
    scene.setBounds (0, 0, 900, 700);
    const auto stage = carControls::Stage::fit (scene.area()).bounds().toNearestIntEdges();
    ASSERT_GT (scene.getHeight() - stage.getBottom(), 100);

    for (const auto camera : { 1, 2 })
    {
        scene.setCamera (camera);
        processor.getStatus().hostPlaying = true;
        processor.getStatus().speed = 0.02f;
        processor.getStatus().stopState = (int) StopState::spinningUp;
        tick (45);

        const auto& puffs = scene.getMotion().puffs;
        ASSERT_TRUE (std::any_of (puffs.begin(), puffs.end(), [] (const SmokeParticle& p) { return p.life > 0.0f; }));

        const auto shot = picture();
        const auto below = juce::Rectangle<int> (0, stage.getBottom() + 1, scene.getWidth(), scene.getHeight() - stage.getBottom() - 1);
        EXPECT_EQ (countPixels (shot, below, [] (juce::Colour c, int, int) { return brightness (c) > 0; }), 0) << "camera " << camera;
    }
}

//==============================================================================
// However narrow the stage, no two of the view's controls share a pixel and each answers for
// itself: a click on a camera button never turns the car.
TEST (CarControls, NoControlOverlapsAnotherAtAnyWidth)
{
    struct Control
    {
        int index;
        juce::Rectangle<float> box;
    };

    for (const auto scale : { 1.0f, 1.3f, 1.8f })
        for (const auto width : { 150.0f, 200.0f, 260.0f, 300.0f, 340.0f, 373.0f, 374.0f, 420.0f, 640.0f, 700.0f, 1800.0f })
        {
            const juce::Rectangle<float> area { 30.0f, 40.0f, width, 280.0f };
            std::vector<Control> controls;

            for (const auto arrow : { carControls::previousCar, carControls::nextCar })
                controls.push_back ({ arrow, carControls::arrowBox (area, arrow, scale).expanded (2.0f) });

            for (int paint = 0; paint < 10; ++paint)
                controls.push_back ({ carControls::firstSwatch + paint, carControls::swatchBox (area, paint, scale).expanded (2.0f) });

            for (int camera = 0; camera < carControls::cameraCount; ++camera)
                controls.push_back ({ carControls::firstCamera + camera, carControls::cameraBox (area, camera, scale) });

            const auto plates = carControls::pickerRegion (area, scale).getUnion (carControls::cameraRegion (area, scale));
            const auto at = std::to_string (width) + " at scale " + std::to_string (scale);

            // Where the row fits, the plates stay on the view; narrower, only the picker's own width can spill.
            if (! carControls::camerasBelowPicker (area, scale))
            {
                EXPECT_TRUE (area.contains (plates)) << at;
            }

            for (size_t i = 0; i < controls.size(); ++i)
            {
                EXPECT_EQ (carControls::hitIndex (area, 0, controls[i].box.getCentre(), scale), controls[i].index) << at;
                EXPECT_TRUE (carControls::pickerRegion (area, scale).contains (controls[i].box)
                             || carControls::cameraRegion (area, scale).contains (controls[i].box)) << at << " " << controls[i].index;

                for (size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE (controls[i].box.intersects (controls[j].box)) << at << ": " << controls[i].index << " and " << controls[j].index;
            }
        }
}

// The controls grow with the frame's scale where the picture has room for them: every box is
// its default one scaled about the view's corner. They keep their default size in a window at
// its default size, and grow no further than the view's width or height lets them.
TEST (CarControls, GrowByTheScaleAsFarAsTheViewHasRoom)
{
    struct Case
    {
        float width, height, scale, factor;
        bool camerasBelow;
    };

    const Case cases[] = {
        { 800.0f, 300.0f, 1.0f, 1.0f, false },      // the default window's picture: as it always was
        { 1780.0f, 667.0f, 1.8f, 1.8f, false },     // the largest window, view on top
        { 916.0f, 343.0f, 1.8f, 1.8f, false },      // the largest window, view at the side
        { 1200.0f, 450.0f, 1.4f, 1.4f, false },
        { 520.0f, 300.0f, 1.8f, 1.3f, false },      // as wide as the row at 1.3 lets it grow
        { 1800.0f, 100.0f, 1.8f, 1.0f, false },     // a low strip: no taller than it is now
        { 1800.0f, 232.0f, 1.8f, 1.6f, false },     //     ... or 40 % of a taller one
        { 360.0f, 135.0f, 1.0f, 0.9f, false },      // narrower than the row: a little smaller, still one row
        { 250.0f, 135.0f, 1.0f, 0.85f, true },      // too narrow even for that: the cameras go under
    };

    for (const auto& c : cases)
    {
        const juce::Rectangle<float> area { 20.0f, 30.0f, c.width, c.height };
        const auto at = std::to_string (c.width) + "x" + std::to_string (c.height) + " at " + std::to_string (c.scale);
        const auto k = carControls::sizeFactor (area, c.scale);
        EXPECT_NEAR (k, c.factor, 0.001f) << at;
        EXPECT_EQ (carControls::camerasBelowPicker (area, c.scale), c.camerasBelow) << at;
        EXPECT_EQ (carControls::letteringFactor (area, c.scale), juce::jmax (1.0f, k)) << at;

        const auto grown = [&] (juce::Rectangle<float> atDefault, juce::Point<float> from)
        {
            return atDefault.translated (-from.x, -from.y) * k + from;
        };

        if (k < 1.0f)
            continue;

        // The picker from the view's top-left corner, the cameras from its top-right one.
        const auto wide = area.withWidth (2000.0f);
        const auto corner = area.getPosition(), rightCorner = area.getTopRight();
        const auto near = [] (juce::Rectangle<float> a, juce::Rectangle<float> b)
        {
            return std::abs (a.getX() - b.getX()) < 0.01f && std::abs (a.getY() - b.getY()) < 0.01f
                && std::abs (a.getWidth() - b.getWidth()) < 0.01f && std::abs (a.getHeight() - b.getHeight()) < 0.01f;
        };

        EXPECT_TRUE (near (carControls::arrowBox (area, carControls::nextCar, c.scale), grown (carControls::arrowBox (wide, carControls::nextCar), corner))) << at;
        EXPECT_TRUE (near (carControls::swatchBox (area, 9, c.scale), grown (carControls::swatchBox (wide, 9), corner))) << at;
        EXPECT_TRUE (near (carControls::nameBox (area, c.scale), grown (carControls::nameBox (wide), corner))) << at;
        EXPECT_TRUE (near (carControls::pickerRegion (area, c.scale), grown (carControls::pickerRegion (wide), corner))) << at;

        const auto atRight = area.withLeft (area.getRight() - 1000.0f);
        EXPECT_TRUE (near (carControls::cameraBox (area, 2, c.scale), grown (carControls::cameraBox (atRight, 2), rightCorner))) << at;
    }

    // At scale 1 in a view as wide as the default window's, every box is where it always was.
    const juce::Rectangle<float> area { 20.0f, 30.0f, 800.0f, 300.0f };
    EXPECT_EQ (carControls::arrowBox (area, carControls::previousCar), juce::Rectangle<float> (34.0f, 40.0f, 20.0f, 20.0f));
    EXPECT_EQ (carControls::arrowBox (area, carControls::nextCar), juce::Rectangle<float> (186.0f, 40.0f, 20.0f, 20.0f));
    EXPECT_EQ (carControls::swatchBox (area, 9), juce::Rectangle<float> (189.0f, 67.0f, 13.0f, 13.0f));
    EXPECT_EQ (carControls::cameraBox (area, 0), juce::Rectangle<float> (644.0f, 40.0f, 52.0f, 20.0f));
    EXPECT_EQ (carControls::pickerRegion (area), juce::Rectangle<float> (30.0f, 36.0f, 204.0f, 52.0f));
    EXPECT_EQ (carControls::cameraRegion (area), juce::Rectangle<float> (640.0f, 36.0f, 168.0f, 28.0f));
}

namespace
{
    /** The editor at a size and layout with the Car view showing, its view found. */
    struct CarInEditor
    {
        CarInEditor (int width, int height, LayoutMode layout, int camera = 0)
        {
            auto& state = processor.getParameterState().state;
            state.setProperty ("view", 1, nullptr);
            state.setProperty ("carCamera", camera, nullptr);
            state.setProperty (preferenceKey::layout, (int) layout, nullptr);
            editor = std::make_unique<MorvaneEditor> (processor);
            editor->stopTimer();
            editor->setSize (width, height);
            scene = findChild<CarScene> (*editor);
        }

        float factor() const { return carControls::sizeFactor (scene->controlArea(), scene->getControlScale()); }

        /** The two plates the controls stand on. */
        std::array<juce::Rectangle<float>, 2> plates() const
        {
            const auto a = scene->controlArea();
            const auto k = scene->getControlScale();
            return { carControls::pickerRegion (a, k), carControls::cameraRegion (a, k) };
        }

        MorvaneProcessor processor;
        std::unique_ptr<MorvaneEditor> editor;
        CarScene* scene = nullptr;
    };
}

// The editor hands the view its frame's scale: at the largest window the picker and cameras
// are drawn 1.8 times their default size in both layouts, and at the default size exactly it.
TEST (CarControls, TheEditorGrowsThemWithItsFrame)
{
    for (const auto layout : { LayoutMode::viewOnTop, LayoutMode::viewAtSide })
    {
        CarInEditor large (1800, 1300, layout);
        ASSERT_NE (large.scene, nullptr);
        EXPECT_FLOAT_EQ (large.scene->getControlScale(), large.editor->getLayout().frameScale);
        EXPECT_FLOAT_EQ (large.factor(), 1.8f) << (int) layout;

        for (const auto& plate : large.plates())
            EXPECT_TRUE (large.scene->controlArea().contains (plate)) << (int) layout;

        CarInEditor normal (840, 580, layout);
        EXPECT_FLOAT_EQ (normal.factor(), 1.0f) << (int) layout;
        EXPECT_FALSE (carControls::camerasBelowPicker (normal.scene->controlArea(), normal.scene->getControlScale()));
    }
}

// In the side layout of the smallest window the controls keep to one low row over the top of
// the picture (they covered a third of it and two thirds of its height at the left, with the
// cameras under the picker): the top camera's car stays clear of them, they cover about a
// quarter of the picture and under 40 % of its height, and the longest name and the camera
// names still fit their boxes at their own size.
TEST (CarControls, TheSmallestSideViewKeepsMostOfThePictureClear)
{
    for (const auto camera : { 0, 1, 2 })
    {
        CarInEditor small (740, 520, LayoutMode::viewAtSide, camera);
        ASSERT_NE (small.scene, nullptr);
        const auto picture = small.scene->controlArea();
        const auto k = small.scene->getControlScale();
        EXPECT_FALSE (carControls::camerasBelowPicker (picture, k));

        auto covered = 0.0f, lowest = picture.getY();

        for (const auto& plate : small.plates())
        {
            EXPECT_TRUE (picture.contains (plate)) << camera;
            covered += plate.getWidth() * plate.getHeight();
            lowest = juce::jmax (lowest, plate.getBottom());

            if (camera != 0)
                continue;

            for (auto y = plate.getY(); y <= plate.getBottom(); y += 2.0f)
                for (auto x = plate.getX(); x <= plate.getRight(); x += 2.0f)
                    ASSERT_FALSE (small.scene->isOnCar ({ x, y })) << x << ", " << y;
        }

        EXPECT_LT (covered, 0.27f * picture.getWidth() * picture.getHeight()) << camera;
        EXPECT_LT (lowest - picture.getY(), 0.4f * picture.getHeight()) << camera;

        const auto letters = carControls::letteringFactor (picture, k);
        EXPECT_EQ (letters, 1.0f);
        const auto nameFont = glass::labelFont (carControls::nameLettering * letters);
        const auto cameraFont = glass::labelFont (carControls::cameraLettering * letters);

        for (const auto* name : carControls::carNames)
            EXPECT_LE (nameFont.getStringWidthFloat (name), carControls::nameBox (picture, k).getWidth()) << name;

        for (int j = 0; j < carControls::cameraCount; ++j)
        {
            const auto box = carControls::cameraBox (picture, j, k);
            EXPECT_LE (cameraFont.getStringWidthFloat (carControls::cameraNames[(size_t) j]), box.getWidth() - box.getHeight() * 0.5f);
        }
    }
}

// A press on a swatch picks the paint and nothing more, also where the picture is much lower
// than the view area and the controls stand at the picture's top rather than the area's.
TEST_F (CarSceneFixture, APressOnAControlDoesNotStopTheTrack)
{
    scene.setBounds (0, 0, 400, 600);
    scene.setViewArea ({ 0.0f, 0.0f, 400.0f, 600.0f }, 1.0f);
    const auto swatch = carControls::swatchBox (scene.controlArea(), 3).getCentre();
    ASSERT_GT (scene.controlArea().getY(), 100.0f);

    mouseDownAt (swatch);
    mouseUpAt (swatch);
    EXPECT_EQ (clicks, 0);
    ASSERT_EQ (changes.size(), 1u);
    EXPECT_EQ (changes[0].second, 3);
}
