// The editor's paint cost with JUCE's software renderer: the whole window (what a host's first
// paint or a resize costs), the meter's repaint area alone (what the timer asks for while the
// speed moves) and a new layout with its frame pictures (every resize, view, page or look change).
// The Gear view: one tick with both needles moving, painted as the window repaints what the tick
// asked for, and the panel's still picture rendered again after a resize.

#include "editor/MorvaneEditor.h"
#include "processor/MorvaneProcessor.h"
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
        explicit PaintedEditor (Size size, int theme, int view = 0)
        {
            processor.parameters.state.setProperty ("theme", theme, nullptr);
            processor.parameters.state.setProperty ("view", view, nullptr);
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

    constexpr int gearView = 2;

    GearPanel& gearPanelOf (MorvaneEditor& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* panel = dynamic_cast<GearPanel*> (child))
                return *panel;

        std::abort();
    }

    void gearTick (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size, 0, gearView);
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
            painted.processor.status.speed = swing ? 0.2f : 0.9f;
            painted.processor.status.level = swing ? 0.05f : 0.5f;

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

    void gearBackdropRebuild (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size, 0, gearView);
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
        benchmark::RegisterBenchmark (("gear/tick_moving_needles/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { gearTick (s, size); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("gear/backdrop_after_resize/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { gearBackdropRebuild (s, size); })->Unit (benchmark::kMicrosecond);
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
