// The editor's paint cost with JUCE's software renderer: the whole window (what a host's first
// paint or a resize costs), the meter's repaint area alone (what the timer asks for while the
// speed moves) and a new layout with its frame pictures (every resize, view, page or look change).

#include "editor/MorvaneEditor.h"
#include "processor/MorvaneProcessor.h"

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
            processor.getParameterState().state.setProperty ("theme", theme, nullptr);
            editor = std::make_unique<MorvaneEditor> (processor);
            editor->setSize (size.width, size.height);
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
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
