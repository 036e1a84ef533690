// The editor's paint cost with JUCE's software renderer: the whole window (what a host's first
// paint or a resize costs), the meter's repaint area alone (what the timer asks for while the
// speed moves), a new layout with its frame pictures (every resize, view, page or look change),
// and the Disc view's timer tick: the platters, glow and bar moved and their regions repainted,
// once settled and once while it zooms.

#include "editor/MorvaneEditor.h"
#include "processor/MorvaneProcessor.h"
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
        explicit PaintedEditor (Size size, int theme)
        {
            processor.parameters.state.setProperty ("theme", theme, nullptr);
            editor = std::make_unique<MorvaneEditor> (processor);
            editor->setSize (size.width, size.height);
            editor->stopTimer();
            processor.status.speed = 0.6f;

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
            playOneTick (painted.processor.status, ++tick);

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
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
