// The editor's paint cost with JUCE's software renderer: the whole window (what a host's first
// paint or a resize costs), the meter's repaint area alone (what the timer asks for while the
// speed moves), a new layout with its frame pictures (every resize, view, page or look change),
// the Deck and Sound pages' controls area, and one timer tick during a stop with the repaint it
// asks for (the stop curve, STOP's lamp and the meter).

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
        explicit PaintedEditor (Size size, int theme, EditorPage page = EditorPage::deck)
        {
            processor.parameters.state.setProperty ("theme", theme, nullptr);
            editor = std::make_unique<MorvaneEditor> (processor);
            editor->setSize (size.width, size.height);
            editor->setPage ((int) page);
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
        painted.processor.status.stopState = 2;
        auto speed = 1.0f;

        for (auto _ : state)
        {
            speed = speed < 0.05f ? 1.0f : speed - 0.02f;
            painted.processor.status.speed = speed;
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
        benchmark::RegisterBenchmark (("editor/view_change/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { viewChange (s, size); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("editor/deck_page_repaint/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { pageRepaint (s, size, EditorPage::deck); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("editor/sound_page_repaint/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { pageRepaint (s, size, EditorPage::sound); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("editor/stop_tick/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { stopTick (s, size); })->Unit (benchmark::kMicrosecond);
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
