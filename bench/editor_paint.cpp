// The editor's paint cost with JUCE's software renderer: the whole window (what a host's first
// paint or a resize costs), the meter's repaint area alone (what the timer asks for while the
// speed moves) and a new layout with its frame pictures (every resize, view, page or look change).
// The two drawing surfaces of the Patterns and Cues pages, full, cost a drag step and the repaint
// it asks for, at the size the pages give them in the window.

#include "controls/PatternCuePages.h"
#include "controls/PatternEditor.h"
#include "controls/Timeline.h"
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
        processor.patterns.setPatternLine (0, PatternModel::timeLine, fullLine (0.1f, 0.4f));
        processor.patterns.setPatternLine (0, PatternModel::volumeLine, fullLine (0.9f, 0.5f));
        PatternEditor editor (processor.patterns);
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

    void cueDrag (benchmark::State& state, Size size, Painted painting)
    {
        MorvaneProcessor processor;
        juce::Array<Cue> cues;

        for (int i = 0; i < PatternModel::maxCues; ++i)
            cues.add ({ i % 3, (double) i, i % 3 == 2 ? 0.5 : 0.9, i % 8 + 1 });

        processor.patterns.setCues (cues);
        Timeline timeline (processor.patterns);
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
        benchmark::RegisterBenchmark (("patterns/drag_step_repaint/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { patternDrag (s, size, Painted::dragArea); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("patterns/drag_step_whole_surface/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { patternDrag (s, size, Painted::whole); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("cues/drag_step_repaint/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { cueDrag (s, size, Painted::dragArea); })->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark (("cues/drag_step_whole_surface/" + sizeName (size)).c_str(),
                                      [size] (benchmark::State& s) { cueDrag (s, size, Painted::whole); })->Unit (benchmark::kMicrosecond);
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
