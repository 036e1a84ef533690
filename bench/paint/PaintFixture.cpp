/*
 * Brings an editor or a single surface to a known state and paints it into an in-memory image. The
 * constructors do the setup, so a benchmark that builds its fixture before its loop times only the
 * paint calls or ticks inside it. Successive paints go into the same picture, each clipped to the
 * area it is given. Registration happens apart from this, turning each named function into one
 * benchmark per window size.
 */
#include "PaintFixture.h"

#include "editor/InterfacePreferences.h"

namespace paintBench
{
    namespace
    {
        constexpr float settledSpeed = 0.6f;
        constexpr int settlingTicks = 20;

        std::string sizeName (Size size)
        {
            return std::to_string (size.width) + "x" + std::to_string (size.height);
        }
    }

    OpenEditor::OpenEditor (Size size, std::initializer_list<std::pair<juce::Identifier, int>> preferences)
    {
        for (const auto& [key, value] : preferences)
            processor.getParameterState().state.setProperty (key, value, nullptr);

        editor = std::make_unique<MorvaneEditor> (processor);
        editor->setSize (size.width, size.height);
        editor->stopTimer();
        // The pixels start uncleared, so what lies outside a clipped paint is unspecified until a
        // whole paint has run.
        picture = juce::Image (juce::Image::RGB, size.width, size.height, false);
    }

    void OpenEditor::paint (const juce::RectangleList<int>& dirty)
    {
        juce::Graphics g (picture);
        g.reduceClipRegion (dirty);
        editor->paintEntireComponent (g, true);
        // Makes the compiler treat the pixel writes as observed, so it can't drop them.
        benchmark::ClobberMemory();
    }

    void OpenEditor::paintWhole()
    {
        juce::Graphics g (picture);
        editor->paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }

    PaintedEditor::PaintedEditor (Size size, int theme, EditorPage page, int view)
        : OpenEditor (size, { { preferenceKey::theme, theme }, { preferenceKey::view, view } })
    {
        // Theme and view had to be stored before the editor was built, while the page is set on
        // the open editor. The speed is written before the ticks so that all 20 run towards the
        // same reading.
        editor->setPage ((int) page);
        processor.getStatus().speed = settledSpeed;

        for (int tick = 0; tick < settlingTicks; ++tick)
            editor->timerCallback();
    }

    PaintedSurface::PaintedSurface (juce::Component& surface, juce::Rectangle<int> bounds)
        : look (sleeve::sharedSleeveLook()), component (surface)
    {
        component.setLookAndFeel (look.get());
        component.setSize (bounds.getWidth(), bounds.getHeight());
        picture = juce::Image (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), false);
    }

    // The component outlives this wrapper and doesn't own its look, so it must let go before the
    // shared pointer is released.
    PaintedSurface::~PaintedSurface() { component.setLookAndFeel (nullptr); }

    void PaintedSurface::paint (juce::Rectangle<int> area)
    {
        juce::Graphics g (picture);
        g.reduceClipRegion (area);
        // No parent paints behind the surface here, so black replaces the previous frame within
        // the clip.
        g.fillAll (juce::Colours::black);
        component.paintEntireComponent (g, true);
    }

    PatternCuePages pagesAt (Size size, EditorPage page)
    {
        LayoutInput input;
        input.width = size.width;
        input.height = size.height;
        input.page = page;
        input.shareTop = 0.0f;
        const auto layout = EditorLayout::compute (input);
        return PatternCuePages::compute (layout.controlsArea, layout.uiScale, layout.scaled (pageMeasure::caption),
                                         layout.scaled (pageMeasure::button));
    }

    void controlsAreaRepaint (benchmark::State& state, Size size, EditorPage page)
    {
        PaintedEditor painted (size, 0, page);
        const juce::RectangleList<int> dirty (painted.editor->getLayout().controlsArea);

        for (auto _ : state)
            painted.paint (dirty);
    }

    bool registerAtEverySize (std::initializer_list<std::pair<const char*, SizedBenchmark>> benchmarks)
    {
        for (const auto& [name, run] : benchmarks)
            for (const auto size : sizes)
                benchmark::RegisterBenchmark ((std::string (name) + "/" + sizeName (size)).c_str(),
                                              [size, run = run] (benchmark::State& s) { run (s, size); })
                    ->Unit (benchmark::kMicrosecond);

        return true;
    }
}
