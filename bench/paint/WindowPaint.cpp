// The window's own paint cost: the whole window (what a host's first paint or a resize costs),
// the meter's repaint area alone (what the timer asks for while the speed moves), a new layout
// with its frame pictures (every resize, view, page or look change) and a change of view.
#include "PaintFixture.h"

namespace
{
    using namespace paintBench;

    void fullRepaint (benchmark::State& state, Size size, int theme)
    {
        PaintedEditor painted (size, theme);

        for (auto _ : state)
            painted.paintWhole();
    }

    void meterRepaint (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size);
        const juce::RectangleList<int> dirty (painted.editor->getLayout().meterArea.expanded (10));

        for (auto _ : state)
            painted.paint (dirty);
    }

    void relayout (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size);

        for (auto _ : state)
        {
            painted.editor->resized();
            benchmark::ClobberMemory();
        }
    }

    /** A change of view: the look, the page's controls and one layout with its frame pictures. */
    void viewChange (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size);
        int view = discView;

        for (auto _ : state)
        {
            view = view == discView ? carView : discView;
            painted.editor->setView (view);
            benchmark::ClobberMemory();
        }
    }

    [[maybe_unused]] const auto registered = registerAtEverySize ({
        { "editor/full_repaint_dark", [] (benchmark::State& s, Size size) { fullRepaint (s, size, 0); } },
        { "editor/full_repaint_light", [] (benchmark::State& s, Size size) { fullRepaint (s, size, 1); } },
        { "editor/meter_repaint", meterRepaint },
        { "editor/layout_and_frame", relayout },
        { "editor/view_change", viewChange },
    });
}
