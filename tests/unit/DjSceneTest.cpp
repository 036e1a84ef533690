#include "editor/MorvaneEditor.h"
#include "look/Theme.h"
#include "processor/MorvaneProcessor.h"
#include "scenes/DjScene.h"
#include "scenes/SceneGeometry.h"

#include "ViewOrder.h"

#include "EditorFixture.h"

#include "MouseEvents.h"

#include "Pixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    namespace desk = sceneGeometry::desk;

    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    constexpr double radiansPerSecondOfPlay = 2.0 * juce::MathConstants<double>::pi * 5.0 / 9.0;

    // A colour the scene never draws, so every pixel left in it is one the scene did not touch.
    const juce::Colour untouched { 0xff00ff00 };

    /** Stands behind the scene as the editor's frame does: it paints a plain colour and takes the
        clicks that the scene lets through. */
    struct Behind final : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (untouched); }
    };

    /** A Disc view at the editor's default size over a component behind it, reading its own status. */
    struct SceneFixture : testing::Test
    {
        SceneFixture()
        {
            parent.setBounds (0, 0, 840, 580);
            parent.setVisible (true);
            behind.setBounds (parent.getLocalBounds());
            scene.setBounds (parent.getLocalBounds());
            parent.addAndMakeVisible (behind);
            parent.addAndMakeVisible (scene);
            scene.viewArea = area.toFloat();
            scene.onClick = [this] { ++clicks; };
            scene.onRightClick = [this] { ++rightClicks; };
        }

        void setLight (bool light)
        {
            parent.getProperties().set (glass::themeKey::light, light);
        }

        void tick (int ticks = 1)
        {
            for (int i = 0; i < ticks; ++i)
                scene.timerCallback();
        }

        void settleZoom (float target)
        {
            scene.zoomTarget = target;
            tick (60);
        }

        juce::Point<float> onScreen (float unitX, float unitY) const
        {
            return juce::Point<float> (unitX, unitY).transformedBy (scene.viewTransform());
        }

        /** Presses a mouse button at a point of the scene. */
        void press (juce::Point<float> point, juce::ModifierKeys buttons)
        {
            scene.mouseDown (mouseEventOn (scene, point, buttons, false));
        }

        /** Releases a mouse press at a point of the scene. */
        void release (juce::Point<float> point, juce::ModifierKeys buttons, bool dragged)
        {
            scene.mouseUp (mouseEventOn (scene, point, buttons, dragged));
        }

        /** A whole click: the press, then the release where it began. */
        void click (juce::Point<float> point, juce::ModifierKeys buttons)
        {
            press (point, buttons);
            release (point, buttons, false);
        }

        juce::Image picture (float scale = 1.0f)
        {
            return parent.createComponentSnapshot (parent.getLocalBounds(), true, scale);
        }

        EngineStatus status;
        juce::Component parent;
        Behind behind;
        DjScene scene { status };
        juce::Rectangle<int> area { 14, 150, 812, 300 };    // room around it on every side
        int clicks = 0, rightClicks = 0;
    };

    /** Counts the pixels of a region that are not the untouched colour. */
    int touchedPixels (const juce::Image& image, juce::Rectangle<int> region)
    {
        return pixelsOtherThan (image, region, untouched);
    }

    /** Counts the touched pixels of the whole image that lie outside the allowed rectangle. */
    int touchedOutside (const juce::Image& image, juce::Rectangle<int> allowed)
    {
        return touchedPixels (image, image.getBounds()) - touchedPixels (image, allowed.getIntersection (image.getBounds()));
    }

    /** The mean brightness step between horizontal neighbours: how much fine detail a region holds. */
    double detail (const juce::Image& image, juce::Rectangle<int> region)
    {
        double sum = 0.0;
        int count = 0;

        for (int y = region.getY(); y < region.getBottom(); ++y)
            for (int x = region.getX(); x + 1 < region.getRight(); ++x)
            {
                sum += std::abs (image.getPixelAt (x + 1, y).getBrightness() - image.getPixelAt (x, y).getBrightness());
                ++count;
            }

        return count > 0 ? sum / count : 0.0;
    }
}

//==============================================================================
TEST (DiscMotion, PlayTurnsThePlattersAndJumpsDoNot)
{
    struct Case
    {
        std::optional<double> last;
        double position;
        bool moving;
        double expected;
    };

    const Case cases[] = {
        { 10.0, 11.9, true, 1.9 * radiansPerSecondOfPlay },     // 1.9 s of play
        { 10.0, 9.0, true, -radiansPerSecondOfPlay },           // a reverse turns them back
        { 10.0, 11.999, true, 1.999 * radiansPerSecondOfPlay }, // just under a jump
        { 10.0, 12.0, true, 0.0 },                              // a seek of 2 s
        { 10.0, 4.0, true, 0.0 },                               // a loop back
        { 10.0, 11.0, false, 0.0 },                             // host stopped, nothing playing
        { std::nullopt, 11.0, true, 0.0 },                      // the first tick has nothing to compare
        { 10.0, std::nan (""), true, 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (discMotion::turn (c.last, c.position, c.moving), c.expected, 1.0e-9) << c.position;
}

TEST (DiscMotion, DrawnAngleFollowsAndSnapsWhenFarBehind)
{
    EXPECT_NEAR (discMotion::followAngle (0.0, 1.0), 0.45, 1.0e-12);
    EXPECT_NEAR (discMotion::followAngle (0.0, 100.0), 45.0, 1.0e-9);     // 55 behind: still smoothed
    EXPECT_DOUBLE_EQ (discMotion::followAngle (0.0, 120.0), 120.0);      // 66 behind: snaps
    EXPECT_DOUBLE_EQ (discMotion::followAngle (0.0, -120.0), -120.0);
}

TEST (DiscMotion, GlowRisesFastAndDecaysSlowly)
{
    // Level 0.39: sqrt 0.6245 x 1.6 is 0.999, nearly full glow.
    const auto risen = discMotion::followGlow (0.0f, 0.39f);
    EXPECT_NEAR (risen, 0.6f * 0.9992f, 1.0e-3);
    EXPECT_NEAR (discMotion::followGlow (risen, 0.39f), risen + (0.9992f - risen) * 0.6f, 1.0e-3);
    EXPECT_NEAR (discMotion::followGlow (0.5f, 0.0f), 0.5f * 0.85f, 1.0e-6);
    EXPECT_FLOAT_EQ (discMotion::followGlow (0.0f, 4.0f), 0.6f);       // the target stops at full glow

    for (const auto bad : { -1.0f, std::nanf (""), std::numeric_limits<float>::infinity() })
        EXPECT_NEAR (discMotion::followGlow (0.5f, bad), 0.425f, 1.0e-6) << bad;
}

TEST (DiscMotion, ZoomStepsAndLandsOnItsTarget)
{
    EXPECT_FLOAT_EQ (discMotion::followZoom (0.0f, 1.0f), 0.2f);
    EXPECT_FLOAT_EQ (discMotion::followZoom (0.9985f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ (discMotion::followZoom (1.0f, 0.0f), 0.8f);

    auto zoom = 0.0f;
    int ticks = 0;

    while (zoom != 1.0f && ticks < 100)
    {
        zoom = discMotion::followZoom (zoom, 1.0f);
        ++ticks;
    }

    EXPECT_EQ (zoom, 1.0f);
    EXPECT_LT (ticks, 40);
}

TEST (DiscMotion, ViewTransformCentresTheDeskAndThenTheTurntables)
{
    const juce::Rectangle<float> area { 14.0f, 60.0f, 812.0f, 300.0f };

    const auto whole = juce::Point<float> (320.0f, 143.33333f).transformedBy (discMotion::viewTransform (area, 0.0f));
    EXPECT_NEAR (whole.x, area.getCentreX(), 1.0e-3);
    EXPECT_NEAR (whole.y, area.getCentreY(), 1.0e-3);

    const auto close = discMotion::viewTransform (area, 1.0f);
    const auto turntables = juce::Point<float> (320.0f, 143.33333f + 25.183334f).transformedBy (close);
    EXPECT_NEAR (turntables.x, area.getCentreX(), 1.0e-3);
    EXPECT_NEAR (turntables.y, area.getCentreY(), 1.0e-3);

    // The whole desk fits at zoom 0; the turntable region fits with a margin at zoom 1.
    const auto fitted = juce::Rectangle<float> (640.0f, 286.66666f).transformedBy (discMotion::viewTransform (area, 0.0f));
    EXPECT_TRUE (area.expanded (0.01f).contains (fitted));
    const auto region = juce::Rectangle<float> (388.93335f, 114.76666f).withCentre ({ 320.0f, 168.51667f }).transformedBy (close);
    EXPECT_TRUE (area.contains (region));
    EXPECT_NEAR (juce::jmax (region.getWidth() / area.getWidth(), region.getHeight() / area.getHeight()), 0.96f, 1.0e-4f);

    // A degenerate area still gives a usable scale.
    for (const auto degenerate : { juce::Rectangle<float> (10.0f, 10.0f, 0.0f, 300.0f), juce::Rectangle<float> (10.0f, 10.0f, 300.0f, 0.0f) })
        for (const auto zoom : { 0.0f, 0.5f, 1.0f })
        {
            const auto t = discMotion::viewTransform (degenerate, zoom);
            EXPECT_NEAR (t.mat00, 0.05f, 1.0e-6);
            EXPECT_TRUE (std::isfinite (t.mat02) && std::isfinite (t.mat12));
        }
}

TEST (DiscMotion, TickRepaintsCoverEverythingThatMoves)
{
    for (const auto zoom : { 0.0f, 1.0f })
    {
        const auto t = discMotion::viewTransform ({ 14.0f, 60.0f, 812.0f, 300.0f }, zoom);
        const auto regions = discMotion::movingRegions (t);

        const auto covers = [&] (const juce::Rectangle<int>& region, juce::Rectangle<float> units)
        {
            return region.toFloat().contains (units.transformedBy (t));
        };

        const auto discBox = [] (sceneGeometry::Ellipse e)
        {
            return juce::Rectangle<float> (2.0f * e.rx, 2.0f * e.ry).withCentre ({ e.cx, e.cy }) / desk::pixelsPerUnit;
        };

        const auto glowBox = [] (sceneGeometry::Box b)
        {
            return juce::Rectangle<float> (b.x - b.w * 0.25f, b.y - b.h * 0.5f, b.w * 1.5f, b.h * 2.0f);
        };

        EXPECT_TRUE (covers (regions[0], discBox (desk::leftPlatterLabel)));
        EXPECT_TRUE (covers (regions[0], discBox (desk::rightPlatterLabel)));
        EXPECT_TRUE (covers (regions[0], glowBox (desk::leftPads)));
        EXPECT_TRUE (covers (regions[0], glowBox (desk::rightPads)));
        EXPECT_TRUE (covers (regions[1], discBox (desk::leftLaptopDisc)));
        EXPECT_TRUE (covers (regions[1], discBox (desk::rightLaptopDisc)));
        EXPECT_TRUE (covers (regions[1], { desk::barTrack.x - 1.1f, desk::barTrack.y, desk::barTrack.w + 2.2f, desk::barTrack.h }));
    }
}

//==============================================================================
TEST_F (SceneFixture, AngleFollowsThePublishedPlayPosition)
{
    status.hostPlaying = true;
    status.playSeconds = 10.0;
    tick();
    EXPECT_EQ (scene.getAngle(), 0.0);

    status.playSeconds = 11.9;
    tick();
    EXPECT_NEAR (scene.getAngle(), 1.9 * twoPi * 5.0 / 9.0, 1.0e-9);

    // The drawn angle closes 45 % of the way each tick and arrives.
    EXPECT_NEAR (scene.getDrawnAngle(), 0.45 * scene.getAngle(), 1.0e-9);
    tick (80);
    EXPECT_NEAR (scene.getDrawnAngle(), scene.getAngle(), 1.0e-6);

    // A seek leaves the platters where they are, and play goes on from the new place.
    const auto before = scene.getAngle();
    status.playSeconds = 40.0;
    tick();
    EXPECT_EQ (scene.getAngle(), before);
    status.playSeconds = 41.0;
    tick();
    EXPECT_NEAR (scene.getAngle(), before + radiansPerSecondOfPlay, 1.0e-9);
}

TEST_F (SceneFixture, StandsStillWithTheHostStoppedUnlessTheEngineMoves)
{
    status.hostPlaying = false;
    status.playSeconds = 3.0;
    tick();
    status.playSeconds = 4.0;
    tick();
    EXPECT_EQ (scene.getAngle(), 0.0);

    // A stop running down or a reverse moves the record with the host stopped.
    status.stopState = (int) StopState::stopping;
    status.playSeconds = 4.5;
    tick();
    EXPECT_NEAR (scene.getAngle(), 0.5 * radiansPerSecondOfPlay, 1.0e-9);

    status.stopState = (int) StopState::playing;
    status.reversing = true;
    status.playSeconds = 4.0;
    tick();
    EXPECT_NEAR (scene.getAngle(), 0.0, 1.0e-9);
}

TEST_F (SceneFixture, GlowFollowsTheOutputLevel)
{
    status.level = 0.39f;
    tick();
    EXPECT_NEAR (scene.getGlow(), 0.6f * 0.9992f, 1.0e-3);
    tick (20);
    EXPECT_NEAR (scene.getGlow(), 0.9992f, 1.0e-3);

    status.level = 0.0f;
    const auto lit = scene.getGlow();
    tick();
    EXPECT_NEAR (scene.getGlow(), lit * 0.85f, 1.0e-5);
}

TEST_F (SceneFixture, TheMixersLevelLaddersLightWithTheOutputAndStandDarkInSilence)
{
    namespace ladder = desk::ladder;

    // How many LEDs of both ladders shine, judged at the middle of each.
    const auto litLeds = [this]
    {
        const auto shot = picture();
        int lit = 0;

        for (const auto x : ladder::x)
            for (int led = 0; led < ladder::leds; ++led)
            {
                const auto at = onScreen (x / desk::pixelsPerUnit, (ladder::bottomY - (float) led * ladder::pitch + 0.5f * ladder::ledHeight) / desk::pixelsPerUnit);
                lit += shot.getPixelAt (juce::roundToInt (at.x), juce::roundToInt (at.y)).getBrightness() > 0.5f ? 1 : 0;
            }

        return lit;
    };

    status.level = 0.0f;
    tick (30);
    EXPECT_EQ (litLeds(), 0) << "silence";

    status.level = 0.04f;
    tick (30);
    const auto quiet = litLeds();

    status.level = 0.5f;
    tick (30);
    const auto loud = litLeds();

    EXPECT_GE (quiet, 4);
    EXPECT_LT (quiet, loud);
    EXPECT_GE (loud, 2 * (ladder::leds - 2));

    status.level = 0.0f;
    tick (60);
    EXPECT_EQ (litLeds(), 0) << "silence again";
}

TEST_F (SceneFixture, PlatterClicksAndWhatPassesThrough)
{
    const auto left = onScreen (desk::leftPlatter.cx, desk::leftPlatter.cy);
    const auto right = onScreen (desk::rightPlatter.cx, desk::rightPlatter.cy);
    const auto outside = onScreen (desk::leftPlatter.cx + desk::leftPlatter.rx * 1.08f, desk::leftPlatter.cy);
    const auto inside = onScreen (desk::leftPlatter.cx + desk::leftPlatter.rx * 0.92f, desk::leftPlatter.cy);

    EXPECT_EQ (parent.getComponentAt (left.roundToInt()), &scene);
    EXPECT_EQ (parent.getComponentAt (right.roundToInt()), &scene);
    EXPECT_EQ (parent.getComponentAt (inside.roundToInt()), &scene);
    EXPECT_EQ (parent.getComponentAt (outside.roundToInt()), &behind);
    EXPECT_EQ (parent.getComponentAt (area.getTopLeft() + juce::Point<int> (4, 4)), &behind);
    EXPECT_EQ (parent.getComponentAt (juce::Point<int> (400, 500)), &behind);   // outside the view

    // A left press acts at once, as a finger on a record does; its release adds nothing.
    press (left, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (clicks, 1);
    release (left, juce::ModifierKeys::leftButtonModifier, false);
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (rightClicks, 0);

    release (right, juce::ModifierKeys::leftButtonModifier, true);       // a drag ending on a platter
    press (right, juce::ModifierKeys::rightButtonModifier);
    release (right, juce::ModifierKeys::rightButtonModifier, true);
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (rightClicks, 0);

    click (right, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (rightClicks, 1);

    // Unassigned callbacks are simply not called.
    scene.onClick = nullptr;
    scene.onRightClick = nullptr;
    click (left, juce::ModifierKeys::leftButtonModifier);
    click (left, juce::ModifierKeys::rightButtonModifier);

    // Zoomed in, the platters have moved and the hit areas with them.
    settleZoom (1.0f);
    EXPECT_EQ (parent.getComponentAt (onScreen (desk::leftPlatter.cx, desk::leftPlatter.cy).roundToInt()), &scene);
    EXPECT_EQ (parent.getComponentAt (left.roundToInt()), &behind);
}

TEST_F (SceneFixture, TimerRunsOnlyWhileVisible)
{
    EXPECT_TRUE (scene.isTimerRunning());
    scene.setVisible (false);
    EXPECT_FALSE (scene.isTimerRunning());
    scene.setVisible (true);
    EXPECT_TRUE (scene.isTimerRunning());
}

//==============================================================================
TEST_F (SceneFixture, DrawsNothingOutsideItsArea)
{
    // Zoomed in, the desk and the laptop above it are far bigger than the area; half way, the
    // desk is drawn directly rather than from its cache.
    for (const auto light : { false, true })
        for (const auto zoom : { 0.0f, 1.0f, 0.5f })
        {
            setLight (light);
            settleZoom (zoom == 0.5f ? 0.0f : zoom);

            if (zoom == 0.5f)
            {
                scene.zoomTarget = 1.0f;
                tick (3);
                ASSERT_TRUE (discMotion::isZooming (scene.getZoom(), 1.0f));
            }

            const auto image = picture();

            // Only the light theme's card shadow may reach a little past the area.
            const auto allowed = light ? area.withTrimmedBottom (-8).expanded (22) : area;
            EXPECT_EQ (touchedOutside (image, allowed), 0) << "light " << light << ", zoom " << zoom;
            EXPECT_GT (touchedPixels (image, area), area.getWidth() * area.getHeight() * 9 / 10);
        }
}

TEST_F (SceneFixture, LabelsTurnWithThePlayPosition)
{
    const auto label = juce::Rectangle<float> (2.0f * desk::leftPlatterLabel.rx, 2.0f * desk::leftPlatterLabel.ry)
                           .withCentre ({ desk::leftPlatterLabel.cx, desk::leftPlatterLabel.cy }) / desk::pixelsPerUnit;
    const auto region = label.transformedBy (scene.viewTransform()).getSmallestIntegerContainer();

    const auto still = picture();
    status.hostPlaying = true;
    status.playSeconds = 0.0;
    tick();
    status.playSeconds = 0.45;   // a quarter turn
    tick (80);
    const auto turned = picture();

    EXPECT_GT (differingPixels (still, turned, region), region.getWidth() * region.getHeight() / 20);
}

TEST_F (SceneFixture, BackdropIsRenderedAgainWhenTheDisplayScaleChanges)
{
    const auto sharp = [&]
    {
        EngineStatus otherStatus;
        juce::Component otherParent;
        Behind otherBehind;
        DjScene fresh { otherStatus };
        otherParent.setBounds (parent.getLocalBounds());
        otherBehind.setBounds (parent.getLocalBounds());
        fresh.setBounds (parent.getLocalBounds());
        fresh.viewArea = scene.viewArea;
        otherParent.addAndMakeVisible (otherBehind);
        otherParent.addAndMakeVisible (fresh);
        return otherParent.createComponentSnapshot (otherParent.getLocalBounds(), true, 2.0f);
    }();

    const auto atOne = picture (1.0f);
    EXPECT_EQ (scene.backdropPixelBounds().getWidth(), area.getWidth());

    const auto atTwo = picture (2.0f);
    EXPECT_EQ (scene.backdropPixelBounds().getWidth(), 2 * area.getWidth());
    EXPECT_EQ (scene.backdropPixelBounds().getHeight(), 2 * area.getHeight());

    // The desk after the change is the one a scene painted only at scale 2 gives ...
    const auto desk2x = (area * 2).reduced (40);
    EXPECT_NEAR (detail (atTwo, desk2x), detail (sharp, desk2x), 1.0e-6);

    // ... and holds clearly more detail than the scale-1 picture blown up.
    juce::Image blownUp (juce::Image::RGB, atTwo.getWidth(), atTwo.getHeight(), true);
    {
        juce::Graphics g (blownUp);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (atOne, juce::AffineTransform::scale (2.0f));
    }
    EXPECT_GT (detail (atTwo, desk2x), 1.3 * detail (blownUp, desk2x));

    // Back at scale 1 it is rebuilt once more.
    picture (1.0f);
    EXPECT_EQ (scene.backdropPixelBounds().getWidth(), area.getWidth());
}

//==============================================================================
TEST (DiscViewInTheEditor, ShownOnlyInTheDiscViewOverTheStage)
{
    MorvaneProcessor processor;
    MorvaneEditor editor (processor);

    auto* scene = findChild<DjScene> (editor);
    ASSERT_NE (scene, nullptr);
    EXPECT_TRUE (isBehindEveryControl (editor, *scene));

    for (const auto view : { 0, 1, 2, 0 })
    {
        editor.setView (view);
        EXPECT_EQ (scene->isVisible(), view == 0);
        EXPECT_EQ (scene->isTimerRunning(), view == 0);
    }

    editor.setSize (1800, 1300);
    EXPECT_EQ (scene->getBounds(), editor.getLocalBounds());
    EXPECT_EQ (scene->viewArea, editor.getLayout().stage.toFloat());
}
