// The editor's paint cost with JUCE's software renderer: the whole window (what a host's first
// paint or a resize costs), the meter's repaint area alone (what the timer asks for while the
// speed moves), a new layout with its frame pictures (every resize, view, page or look change),
// the Disc view's timer tick: the platters, glow and bar moved and their regions repainted,
// once settled and once while it zooms; the Car view's tick in each camera with its smoke at the
// fullest, and what a new paint costs; the Deck and Sound pages' controls area, and one timer
// tick during a stop with the repaint it asks for (the stop curve, STOP's lamp and the meter).

#include "assets/SkinResources.h"
#include "editor/MorvaneEditor.h"
#include "processor/MorvaneProcessor.h"
#include "scenes/CarPaint.h"
#include "scenes/CarScene.h"
#include "scenes/CarSprites.h"
#include "scenes/DjScene.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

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
        explicit PaintedEditor (Size size, int theme, EditorPage page = EditorPage::deck)
        {
            processor.getParameterState().state.setProperty ("theme", theme, nullptr);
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
            processor.getParameterState().state.setProperty ("view", 1, nullptr);
            processor.getParameterState().state.setProperty ("carCamera", camera, nullptr);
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
