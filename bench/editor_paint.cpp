// The editor's paint cost with JUCE's software renderer: the whole window (what a host's first
// paint or a resize costs), the meter's repaint area alone (what the timer asks for while the
// speed moves), a new layout with its frame pictures (every resize, view, page or look change),
// the Disc view's timer tick: the platters, glow and bar moved and their regions repainted,
// once settled and once while it zooms; the Car view's tick in each camera with its smoke at the
// fullest, and what a new paint costs; the Deck and Sound pages' controls area, and one timer
// tick during a stop with the repaint it asks for (the stop curve, STOP's lamp and the meter);
// the Gear view's tick with both needles moving, and its still picture rendered after a resize;
// the Patterns and Cues surfaces, full: a drag step and the repaint it asks for.

#include "assets/SkinResources.h"
#include "controls/PatternEditor.h"
#include "controls/Timeline.h"
#include "editor/InterfacePreferences.h"
#include "editor/MorvaneEditor.h"
#include "editor/PatternCuePages.h"
#include "processor/MorvaneProcessor.h"
#include "scenes/CarPaint.h"
#include "scenes/CarScene.h"
#include "scenes/CarSprites.h"
#include "scenes/DjScene.h"
#include "scenes/GearPanel.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
    struct Size
    {
        int width, height;
    };

    constexpr Size sizes[] = { { 840, 580 }, { 1800, 1300 } };

    /** An open editor at a size, its meter mid-scale, with a picture to paint into. */
    struct PaintedEditor
    {
        explicit PaintedEditor (Size size, int theme, EditorPage page = EditorPage::deck, int view = 0)
        {
            processor.getParameterState().state.setProperty (preferenceKey::theme, theme, nullptr);
            processor.getParameterState().state.setProperty (preferenceKey::view, view, nullptr);
            editor = std::make_unique<MorvaneEditor> (processor);
            editor->setSize (size.width, size.height);
            editor->setPage ((int) page);
            editor->stopTimer();
            processor.getStatus().speed = 0.6f;

            for (int tick = 0; tick < 20; ++tick)
                editor->timerCallback();

            picture = juce::Image (juce::Image::RGB, size.width, size.height, false);
        }

        MorvaneProcessor processor;
        std::unique_ptr<MorvaneEditor> editor;
        juce::Image picture;
    };

    void fullRepaint (benchmark::State& state, Size size, int theme)
    {
        PaintedEditor painted (size, theme);

        for (auto _ : state)
        {
            juce::Graphics g (painted.picture);
            painted.editor->paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }

    void meterRepaint (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size, 0);
        const auto dirty = painted.editor->getLayout().meterArea.expanded (10);

        for (auto _ : state)
        {
            juce::Graphics g (painted.picture);
            g.reduceClipRegion (dirty);
            painted.editor->paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }

    void relayout (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size, 0);

        for (auto _ : state)
        {
            painted.editor->resized();
            benchmark::ClobberMemory();
        }
    }

    DjScene& discView (MorvaneEditor& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* scene = dynamic_cast<DjScene*> (child))
                return *scene;

        std::abort();
    }

    constexpr int gearView = 2;

    GearPanel& gearPanelOf (MorvaneEditor& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* panel = dynamic_cast<GearPanel*> (child))
                return *panel;

        std::abort();
    }

    /** Moves the published play position, bar and level on by one tick of playing music. */
    void playOneTick (EngineStatus& status, int tick)
    {
        status.hostPlaying = true;
        status.playSeconds = 0.033 * tick;
        status.positionInBar = (float) std::fmod (0.033 * tick / 2.0, 1.0);
        status.level = 0.05f + 0.04f * (float) (tick % 7);
    }

    enum class DiscRepaint
    {
        movedRegions,   // what a settled tick asks for: the controller and the laptop screen
        wholeView,      // the whole view, settled, from the desk's cached picture
        zooming         // the whole view while zooming, the desk drawn directly
    };

    /** One tick of the Disc view and the paint of what it repaints; a zoom turns round at either end. */
    void discTick (benchmark::State& state, Size size, DiscRepaint repaint)
    {
        const auto zooming = repaint == DiscRepaint::zooming;
        PaintedEditor painted (size, 0);
        auto& scene = discView (*painted.editor);
        int tick = 0;

        for (auto _ : state)
        {
            playOneTick (painted.processor.getStatus(), ++tick);

            if (zooming && ! discMotion::isZooming (scene.getZoom(), scene.zoomTarget))
                scene.zoomTarget = 1.0f - scene.zoomTarget;

            scene.timerCallback();

            juce::RectangleList<int> dirty;

            if (repaint != DiscRepaint::movedRegions)
                dirty.add (scene.drawingArea().getSmallestIntegerContainer());
            else
                for (const auto& region : discMotion::movingRegions (scene.viewTransform()))
                    dirty.add (region.getIntersection (scene.drawingArea().getSmallestIntegerContainer()));
            juce::Graphics g (painted.picture);
            g.reduceClipRegion (dirty);
            painted.editor->paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }

    void gearTick (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size, 0, EditorPage::deck, gearView);
        auto& panel = gearPanelOf (*painted.editor);
        panel.stopTimer();

        {
            juce::Graphics g (painted.picture);
            painted.editor->paintEntireComponent (g, true);
        }

        auto swing = false;

        for (auto _ : state)
        {
            // The needles swing between two readings, so every tick moves both of them.
            swing = ! swing;
            painted.processor.getStatus().speed = swing ? 0.2f : 0.9f;
            painted.processor.getStatus().level = swing ? 0.05f : 0.5f;

            const auto repainted = panel.tick();
            juce::RectangleList<int> dirty;

            for (int i = 0; i < repainted.count; ++i)
                dirty.add (repainted.areas[(size_t) i]);

            juce::Graphics g (painted.picture);
            g.reduceClipRegion (dirty);
            painted.editor->paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }

    /** A change of view: the look, the page's controls and one layout with its frame pictures. */
    void viewChange (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size, 0);
        int view = 0;

        for (auto _ : state)
        {
            view = 1 - view;
            painted.editor->setView (view);
            benchmark::ClobberMemory();
        }
    }

    /** The page's controls area alone, as a change of any of its values repaints it. */
    void pageRepaint (benchmark::State& state, Size size, EditorPage page)
    {
        PaintedEditor painted (size, 0, page);
        const auto dirty = painted.editor->getLayout().controlsArea;

        for (auto _ : state)
        {
            juce::Graphics g (painted.picture);
            g.reduceClipRegion (dirty);
            painted.editor->paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }

    /** The editor in the Car view, braking hard from full speed so every smoke ring is full. */
    struct SmokingCar
    {
        SmokingCar (Size size, int camera)
        {
            processor.getParameterState().state.setProperty (preferenceKey::view, 1, nullptr);
            processor.getParameterState().state.setProperty (preferenceKey::carCamera, camera, nullptr);
            editor = std::make_unique<MorvaneEditor> (processor);
            editor->setSize (size.width, size.height);
            editor->stopTimer();

            for (auto* child : editor->getChildren())
                if (auto* car = dynamic_cast<CarScene*> (child))
                    scene = car;

            scene->stopTimer();
            processor.getStatus().hostPlaying = true;
            processor.getStatus().speed = 1.0f;
            processor.getStatus().stopState = (int) StopState::stopping;

            for (int tick = 0; tick < 300; ++tick)
                scene->timerCallback();

            picture = juce::Image (juce::Image::RGB, size.width, size.height, false);
        }

        MorvaneProcessor processor;
        std::unique_ptr<MorvaneEditor> editor;
        CarScene* scene = nullptr;
        juce::Image picture;
    };

    void carTick (benchmark::State& state, Size size, int camera)
    {
        SmokingCar car (size, camera);
        const auto dirty = car.scene->area().expanded (2.0f).getSmallestIntegerContainer();

        for (auto _ : state)
        {
            car.scene->timerCallback();
            juce::Graphics g (car.picture);
            g.reduceClipRegion (dirty);
            car.editor->paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }

    /** The pages' rectangles in a window of a size, the controls at their largest. */
    PatternCuePages pagesAt (Size size, EditorPage page)
    {
        LayoutInput input;
        input.width = size.width;
        input.height = size.height;
        input.page = page;
        input.shareTop = 0.0f;
        const auto layout = EditorLayout::compute (input);
        return PatternCuePages::compute (layout.controlsArea, layout.uiScale, layout.scaled (20), layout.scaled (26));
    }

    /** A surface in the window's look, painted into a picture of its own size. */
    struct PaintedSurface
    {
        explicit PaintedSurface (juce::Component& surface, juce::Rectangle<int> bounds)
            : component (surface)
        {
            component.setLookAndFeel (look.get());
            component.setSize (bounds.getWidth(), bounds.getHeight());
            picture = juce::Image (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), false);
        }

        ~PaintedSurface() { component.setLookAndFeel (nullptr); }

        /** Paints what a repaint of an area asks for: everything, clipped to it. */
        void paint (juce::Rectangle<int> area)
        {
            juce::Graphics g (picture);
            g.reduceClipRegion (area);
            g.fillAll (juce::Colours::black);
            component.paintEntireComponent (g, true);
        }

        std::shared_ptr<sleeve::SleeveLook> look = sleeve::sharedSleeveLook();
        juce::Component& component;
        juce::Image picture;
    };

    /** A line of 64 points zigzagging across the bar. */
    PatternLine fullLine (float low, float high)
    {
        PatternLine line;

        for (int i = 0; i < PatternLine::maxPoints; ++i)
            line.addPoint ((float) i / (float) (PatternLine::maxPoints - 1), i % 2 == 0 ? low : high);

        return line;
    }

    /** Whether a case paints the whole surface or only what the drag step asked to repaint. */
    enum class Painted
    {
        whole,
        dragArea
    };

    void patternDrag (benchmark::State& state, Size size, Painted painting)
    {
        MorvaneProcessor processor;
        processor.getPatterns().setPatternLine (0, PatternModel::timeLine, fullLine (0.1f, 0.4f));
        processor.getPatterns().setPatternLine (0, PatternModel::volumeLine, fullLine (0.9f, 0.5f));
        PatternEditor editor (processor.getPatterns());
        PaintedSurface painted (editor, pagesAt (size, EditorPage::patterns).patternEditor);
        editor.reload();
        editor.setPlayhead (0.4f, true);

        const auto point = PatternEditor::screenPosition (editor.getPanes(), PatternModel::timeLine, editor.getLine (0).points[31]);
        editor.press (point, false, false);
        int step = 0;

        for (auto _ : state)
        {
            editor.dragTo (point.translated (0.0f, (float) (++step % 2) * 12.0f), false);
            painted.paint (painting == Painted::whole ? editor.getLocalBounds() : editor.dragArea (editor.getDragged()));
            benchmark::ClobberMemory();
        }
    }

    void recolourTopCar (benchmark::State& state)
    {
        const auto raw = skinResources::loadImage ("car_0_png");
        int paint = 0;

        for (auto _ : state)
        {
            paint = paint % 9 + 1;
            benchmark::DoNotOptimize (carPaint::paintTopView (raw, paint));
        }
    }

    void recolourBodies (benchmark::State& state, int camera)
    {
        CarSprites sprites;
        sprites.update (0, camera, 0);
        int paint = 0;

        for (auto _ : state)
        {
            paint = paint % 9 + 1;
            sprites.update (0, camera, paint);
            benchmark::ClobberMemory();
        }
    }

    /** One tick while a stop slows down: the timer's update, then the paint of what it marked
        dirty (the stop curve, the lit STOP, the meter). The speed moves on every tick. */
    void stopTick (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size, 0);
        auto& editor = *painted.editor;
        const auto& layout = editor.getLayout();
        const auto& pages = editor.getPageLayout();
        juce::RectangleList<int> dirty;
        dirty.add (pages.stopCurve);
        dirty.add (layout.stopButton);
        dirty.add (layout.reverseButton);
        dirty.add (layout.meterArea.expanded (10));
        painted.processor.getStatus().stopState = 2;
        auto speed = 1.0f;

        for (auto _ : state)
        {
            speed = speed < 0.05f ? 1.0f : speed - 0.02f;
            painted.processor.getStatus().speed = speed;
            editor.timerCallback();

            juce::Graphics g (painted.picture);
            g.reduceClipRegion (dirty);
            editor.paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }

    void gearBackdropRebuild (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size, 0, EditorPage::deck, gearView);
        auto& panel = gearPanelOf (*painted.editor);
        panel.stopTimer();

        for (auto _ : state)
        {
            // A resize drops the still picture; the next paint, however small, renders it again.
            panel.resized();
            juce::Graphics g (painted.picture);
            g.reduceClipRegion (juce::Rectangle<int> (0, 0, 1, 1));
            panel.paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }
    }

    void cueDrag (benchmark::State& state, Size size, Painted painting)
    {
        MorvaneProcessor processor;
        juce::Array<Cue> cues;

        for (int i = 0; i < PatternModel::maxCues; ++i)
            cues.add ({ static_cast<CueKind> (i % 3), (double) i, i % 3 == 2 ? 0.5 : 0.9, i % 8 + 1 });

        processor.getPatterns().setCues (cues);
        Timeline timeline (processor.getPatterns());
        PaintedSurface painted (timeline, pagesAt (size, EditorPage::cues).timeline);
        timeline.reloadCues();
        timeline.setStopLengths (0.5, 1.0);
        timeline.followSong (20.5, true);

        const juce::Point<float> grab { timeline.geometry().beatToX (30.2), timeline.geometry().lane.getCentreY() };
        timeline.press (grab, false);
        int step = 0;

        for (auto _ : state)
        {
            const auto before = timeline.drawnArea (*timeline.selectedCue());
            timeline.dragTo (grab.translated ((float) (++step % 2) * 3.0f * (float) timeline.geometry().pixelsPerBeat(), 0.0f), false);
            const auto after = timeline.drawnArea (*timeline.selectedCue());
            painted.paint (painting == Painted::whole ? timeline.getLocalBounds() : before.getUnion (after));
            benchmark::ClobberMemory();
        }
    }

    std::string sizeName (Size size)
    {
        return std::to_string (size.width) + "x" + std::to_string (size.height);
    }
}

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI gui;

    for (const auto size : sizes)
    {
        benchmark::RegisterBenchmark (("editor/full_repaint_dark/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { fullRepaint (s, size, 0); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("editor/full_repaint_light/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { fullRepaint (s, size, 1); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("editor/meter_repaint/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { meterRepaint (s, size); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("editor/layout_and_frame/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { relayout (s, size); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("editor/disc_tick/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { discTick (s, size, DiscRepaint::movedRegions); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("editor/disc_tick_whole_view/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { discTick (s, size, DiscRepaint::wholeView); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("editor/disc_tick_zooming/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { discTick (s, size, DiscRepaint::zooming); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("editor/view_change/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { viewChange (s, size); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("editor/deck_page_repaint/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { pageRepaint (s, size, EditorPage::deck); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("editor/sound_page_repaint/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { pageRepaint (s, size, EditorPage::sound); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("editor/stop_tick/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { stopTick (s, size); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("gear/tick_moving_needles/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { gearTick (s, size); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("gear/backdrop_after_resize/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { gearBackdropRebuild (s, size); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("patterns/drag_step_repaint/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { patternDrag (s, size, Painted::dragArea); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("patterns/drag_step_whole_surface/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { patternDrag (s, size, Painted::whole); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("cues/drag_step_repaint/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { cueDrag (s, size, Painted::dragArea); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("cues/drag_step_whole_surface/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { cueDrag (s, size, Painted::whole); })->Unit (benchmark::kMicrosecond);
    }

    constexpr const char* cameraNames[] = { "top", "chase", "side" };

    for (const auto size : sizes)
        for (int camera = 0; camera < 3; ++camera)
            benchmark::RegisterBenchmark (("car/tick_and_repaint_" + std::string (cameraNames[camera]) + "/" + sizeName (size)).c_str(),
                                          [size, camera] (benchmark::State& s) { carTick (s, size, camera); })->Unit (benchmark::kMicrosecond);

    benchmark::RegisterBenchmark ("car/recolour_top_car", recolourTopCar)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("car/recolour_chase_bodies", [] (benchmark::State& s) { recolourBodies (s, 1); })->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("car/recolour_side_bodies", [] (benchmark::State& s) { recolourBodies (s, 2); })->Unit (benchmark::kMillisecond);

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
