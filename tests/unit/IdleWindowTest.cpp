#include "controls/ShowingTimer.h"
#include "editor/MorvaneEditor.h"
#include "look/Theme.h"
#include "processor/MorvaneProcessor.h"
#include "scenes/CarScene.h"
#include "scenes/DjScene.h"
#include "scenes/GearPanel.h"
#include "scenes/SceneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

// What an open window costs when nothing changes: no repaint, and no timer at all when hidden.

namespace
{
    /** Counts the repaints that reach a component (its children's included) without drawing. */
    struct RepaintSpy final : juce::CachedComponentImage
    {
        explicit RepaintSpy (int& counter) : count (counter) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++count; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
        void releaseResources() override {}

        int& count;
    };

    template <typename Scene>
    Scene* findChild (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
            if (auto* found = dynamic_cast<Scene*> (child))
                return found;

        return nullptr;
    }

    /** An editor shown inside a host's window, as a plug-in wrapper holds it, but not on the
        screen: the outermost component stands for the desktop the host's window is on. */
    struct ShownEditor : testing::Test
    {
        ShownEditor()
        {
            wrapper.setBounds (editor.getLocalBounds());
            wrapper.addAndMakeVisible (editor);
            desktop.addAndMakeVisible (wrapper);
        }

        ~ShownEditor() override
        {
            editor.setCachedComponentImage (nullptr);
        }

        /** The editor's tick and the visible view's own, as their timers would run them. */
        void tick (int ticks = 1)
        {
            for (int i = 0; i < ticks; ++i)
            {
                editor.timerCallback();

                for (auto* child : editor.getChildren())
                    if (auto* timer = dynamic_cast<juce::Timer*> (child); timer != nullptr && child->isVisible())
                        timer->timerCallback();
            }
        }

        /** Repaints asked over some ticks. */
        int repaintsOver (int ticks)
        {
            int count = 0;
            editor.setCachedComponentImage (new RepaintSpy (count));
            count = 0;      // setting the spy repaints the editor once
            tick (ticks);
            editor.setCachedComponentImage (nullptr);
            return count;
        }

        MorvaneProcessor processor;
        MorvaneEditor editor { processor };
        juce::Component desktop, wrapper;
    };
}

//==============================================================================
TEST (CarMotion, ACarStandingInClearAirMovesNothing)
{
    CarMotion motion;
    CarStatus standing;     // the host stopped, nothing playing: the car stands
    standing.speed = 1.0f;

    for (int i = 0; i < 60; ++i)
        motion.tick (standing, CarMotion::top);

    EXPECT_FALSE (motion.movedInLastTick());

    // Driving moves it; a hard stop leaves smoke and marks that go on moving after it stands.
    auto driving = standing;
    driving.hostPlaying = true;
    motion.tick (driving, CarMotion::top);
    EXPECT_TRUE (motion.movedInLastTick());

    for (int i = 0; i < 90; ++i)
        motion.tick (driving, CarMotion::top);

    auto braking = driving;
    braking.stopState = StopState::stopping;
    braking.speed = 0.0f;

    constexpr int brakingTicks = 30;

    for (int i = 0; i < brakingTicks; ++i)
        motion.tick (braking, CarMotion::top);

    auto stood = braking;
    stood.stopState = StopState::stopped;
    int stillTicks = 0, ticks = 0;

    for (; ticks < 900 && ! (stillTicks > 0 && ! motion.movedInLastTick()); ++ticks)
    {
        motion.tick (stood, CarMotion::top);
        stillTicks += motion.movedInLastTick() ? 0 : 1;
    }

    // Still only once the smoke has cleared and the marks, laid while it braked, have faded.
    EXPECT_GE (ticks + brakingTicks, (int) (CarMotion::skidFadeSeconds / CarMotion::tickSeconds));
    EXPECT_LT (ticks, 900);
    EXPECT_FALSE (motion.movedInLastTick());
}

TEST (DiscMotion, TheGlowAndTheBarRepaintWhatTheyDraw)
{
    namespace desk = sceneGeometry::desk;
    const auto bar = discPaint::barBox();

    // The halo and the line at either end of the bar, and the dot (2.13 units) round its end.
    const auto track = juce::Rectangle<float> (desk::barTrack.x, desk::barTrack.y, desk::barTrack.w, desk::barTrack.h);
    EXPECT_TRUE (bar.contains (track.expanded (1.06f, 0.0f)));
    EXPECT_LT (bar.getHeight(), 0.2f * (float) desk::laptopScreen.h);

    // Each glow stays within the controller the turning repaint covers.
    const auto controller = juce::Rectangle<float> (desk::controller.x, desk::controller.y, desk::controller.w, desk::controller.h);

    for (const auto& glow : discPaint::glowBoxes())
    {
        EXPECT_TRUE (controller.contains (glow));
        EXPECT_LT (glow.getWidth() * glow.getHeight(), 0.1f * controller.getWidth() * controller.getHeight());
    }
}

TEST (DiscMotion, AStatusThatDidNotChangeMovesNothing)
{
    DiscMotion motion;
    DiscStatus status;
    status.playSeconds = 12.0;
    status.positionInBar = 0.25f;

    for (int i = 0; i < 100; ++i)
        motion.step (status, 0.0f);

    const auto moves = motion.step (status, 0.0f);
    EXPECT_FALSE (moves.zooming || moves.turned || moves.glowMoved || moves.barMoved);

    // Each change moves what shows it, and only that.
    auto playing = status;
    playing.moving = true;
    playing.playSeconds = 12.5;
    EXPECT_TRUE (motion.step (playing, 0.0f).turned);

    auto louder = playing;
    louder.level = 0.3f;
    const auto lit = motion.step (louder, 0.0f);
    EXPECT_TRUE (lit.glowMoved);
    EXPECT_FALSE (lit.barMoved);

    EXPECT_TRUE (motion.step (louder, 1.0f).zooming);
}

TEST_F (ShownEditor, ATickThatChangesNothingAsksForNoRepaint)
{
    for (const auto view : { 0, 1, 2 })
        for (const auto page : { EditorPage::deck, EditorPage::sound, EditorPage::patterns, EditorPage::cues })
        {
            editor.setView (view);
            editor.setPage ((int) page);
            tick (60);      // the meter, glow and zoom settle

            EXPECT_EQ (repaintsOver (5), 0) << "view " << view << ", page " << (int) page;
        }

    // A change of what the window shows is repainted on the next tick.
    processor.getStatus().stopState = (int) StopState::stopping;
    EXPECT_GT (repaintsOver (1), 0);
}

TEST_F (ShownEditor, AHiddenEditorRunsNoTimerAndCatchesUpWhenShown)
{
    auto* disc = findChild<DjScene> (editor);
    ASSERT_NE (disc, nullptr);
    editor.setView (0);
    EXPECT_TRUE (editor.isTimerRunning());
    EXPECT_TRUE (disc->isTimerRunning());

    // The host hides its window: nothing runs, and a tick that was already due paints nothing.
    wrapper.setVisible (false);
    EXPECT_FALSE (ShowingTimer::canBeSeen (editor));
    EXPECT_FALSE (editor.isTimerRunning());
    EXPECT_FALSE (disc->isTimerRunning());

    processor.getStatus().stopState = (int) StopState::stopped;
    EXPECT_EQ (repaintsOver (3), 0);
    EXPECT_NE (editor.getStatusTitle(), "Stopped");

    // Shown again, it shows the present state at once, before its first tick.
    wrapper.setVisible (true);
    EXPECT_TRUE (editor.isTimerRunning());
    EXPECT_TRUE (disc->isTimerRunning());
    EXPECT_EQ (editor.getStatusTitle(), "Stopped");

    // The view's own timer follows the editor being hidden within its window too.
    editor.setVisible (false);
    EXPECT_FALSE (disc->isTimerRunning());
    editor.setVisible (true);
    EXPECT_TRUE (disc->isTimerRunning());
}

TEST (ShowingTimer, AComponentDrawnOffscreenCountsAsSeen)
{
    juce::Component top, middle, owner;
    top.addAndMakeVisible (middle);
    middle.addAndMakeVisible (owner);

    // Never shown and on no window: drawn by hand for a picture.
    EXPECT_TRUE (ShowingTimer::canBeSeen (owner));

    middle.setVisible (false);
    EXPECT_FALSE (ShowingTimer::canBeSeen (owner));
    middle.setVisible (true);
    owner.setVisible (false);
    EXPECT_FALSE (ShowingTimer::canBeSeen (owner));
}

//==============================================================================
TEST (DiscZoom, TheDeskMadeOnRowsMatchesTheLayeredDrawing)
{
    EngineStatus status;
    DjScene scene { status };
    scene.setBounds (0, 0, 840, 580);
    scene.viewArea = { 14.0f, 60.0f, 812.0f, 400.0f };
    DiscPictures pictures;
    DiscPainter painter;
    const auto bounds = scene.viewArea.getSmallestIntegerContainer();

    for (const auto light : { false, true })
        for (const auto zoom : { 0.0f, 0.37f, 0.81f, 1.0f })
            for (const auto scale : { 1.0f, 2.0f })
            {
                scene.getProperties().set (glass::themeKey::light, light);
                const auto area = scene.drawingArea();
                const auto t = discMotion::viewTransform (discMotion::sceneArea (area, light), zoom);
                const auto w = juce::roundToInt ((float) bounds.getWidth() * scale), h = juce::roundToInt ((float) bounds.getHeight() * scale);

                juce::Image layered (juce::Image::RGB, w, h, true);
                {
                    juce::Graphics g (layered);
                    g.addTransform (juce::AffineTransform::translation ((float) -bounds.getX(), (float) -bounds.getY()).scaled (scale));
                    painter.drawBackdrop (g, scene, pictures, t, scale, area, false);
                }

                juce::Image rows (juce::Image::RGB, w, h, true);
                painter.drawBackdropOnRows (rows, scene, pictures, t, scale, area, bounds);

                // Away from the desk's outer edge (where JUCE fades into what lies under it), the
                // two resamplers agree within a step or two.
                int within = 0, total = 0;

                for (int y = 2; y < h - 2; ++y)
                    for (int x = 2; x < w - 2; ++x)
                    {
                        const auto a = layered.getPixelAt (x, y), b = rows.getPixelAt (x, y);
                        const auto step = juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                                      std::abs (a.getBlue() - b.getBlue()));
                        within += step <= 2 ? 1 : 0;
                        ++total;
                    }

                EXPECT_GT ((double) within / total, 0.99) << "light " << light << ", zoom " << zoom << ", scale " << scale;
            }
}

TEST (DiscZoom, TheLightThemesKeptGroundGivesThePixelsOfOneDrawnAfresh)
{
    EngineStatus status;
    DjScene scene { status };
    scene.setBounds (0, 0, 840, 580);
    scene.viewArea = { 14.0f, 60.0f, 812.0f, 400.0f };
    scene.getProperties().set (glass::themeKey::light, true);
    DiscPictures pictures;
    DiscPainter kept;
    const auto bounds = scene.viewArea.getSmallestIntegerContainer();
    const auto area = scene.drawingArea();

    // The ground is the background and the card's drop shadow as JUCE draws them, copied from a
    // kept picture. A zoom out and back in, where the card grows with the desk near the whole view and then
    // stays the view's area, and the density changes in between.
    for (const auto scale : { 1.0f, 2.0f, 1.5f })
        for (const auto zoom : { 0.0f, 0.02f, 0.37f, 0.81f, 1.0f, 0.6f, 0.05f, 0.0f })
        {
            const auto t = discMotion::viewTransform (discMotion::sceneArea (area, true), zoom);
            const auto w = juce::roundToInt ((float) bounds.getWidth() * scale), h = juce::roundToInt ((float) bounds.getHeight() * scale);

            juce::Image fromKept (juce::Image::RGB, w, h, true);
            kept.drawBackdropOnRows (fromKept, scene, pictures, t, scale, area, bounds);

            // Drawn afresh over a colour the desk never has: a pixel the ground skips that the
            // desk does not cover whole would show it.
            DiscPainter fresh;
            juce::Image drawnAfresh (juce::Image::RGB, w, h, false);
            drawnAfresh.clear (drawnAfresh.getBounds(), juce::Colours::magenta);
            fresh.drawBackdropOnRows (drawnAfresh, scene, pictures, t, scale, area, bounds);

            int differing = 0;

            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    differing += fromKept.getPixelAt (x, y) != drawnAfresh.getPixelAt (x, y) ? 1 : 0;

            EXPECT_EQ (differing, 0) << "zoom " << zoom << ", scale " << scale;
        }
}

TEST_F (ShownEditor, OnlyTheShownViewsTimerRunsAndNoneWhileTheWindowIsHidden)
{
    editor.setView (2);
    auto* disc = findChild<DjScene> (editor);
    auto* gear = findChild<GearPanel> (editor);
    ASSERT_NE (disc, nullptr);
    ASSERT_NE (gear, nullptr);

    for (const auto view : { 0, 2 })
    {
        editor.setView (view);
        auto* shown = view == 0 ? static_cast<juce::Timer*> (disc) : static_cast<juce::Timer*> (gear);
        auto* other = view == 0 ? static_cast<juce::Timer*> (gear) : static_cast<juce::Timer*> (disc);
        EXPECT_TRUE (shown->isTimerRunning()) << "view " << view;
        EXPECT_FALSE (other->isTimerRunning()) << "view " << view;

        // On every page; hidden with the host's window, neither runs nor paints.
        for (const auto page : { EditorPage::sound, EditorPage::patterns, EditorPage::cues, EditorPage::deck })
        {
            editor.setPage ((int) page);
            wrapper.setVisible (false);
            EXPECT_FALSE (shown->isTimerRunning() || other->isTimerRunning() || editor.isTimerRunning()) << "view " << view;
            processor.getStatus().level = 0.5f;
            EXPECT_EQ (repaintsOver (3), 0) << "view " << view << ", page " << (int) page;
            processor.getStatus().level = 0.0f;
            wrapper.setVisible (true);
            EXPECT_TRUE (shown->isTimerRunning()) << "view " << view;
        }
    }
}
