// The Deck page: its controls area, and one timer tick during a stop with the repaint it asks
// for (the stop curve, STOP's lamp and the meter).
#include "PaintFixture.h"

namespace
{
    using namespace paintBench;

    /** One tick while a stop slows down: the timer's update, then the paint of what it marked
        dirty (the stop curve, the lit STOP, the meter). The speed moves on every tick. */
    void stopTick (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size);
        auto& editor = *painted.editor;
        const auto& layout = editor.getLayout();
        const auto& pages = editor.getPageLayout();
        juce::RectangleList<int> dirty;
        dirty.add (pages.stopCurve);
        dirty.add (layout.stopButton);
        dirty.add (layout.reverseButton);
        dirty.add (layout.meterArea.expanded (10));
        painted.processor.getStatus().stopState = (int) StopState::stopping;
        auto speed = 1.0f;

        for (auto _ : state)
        {
            speed = speed < 0.05f ? 1.0f : speed - 0.02f;
            painted.processor.getStatus().speed = speed;
            editor.timerCallback();
            painted.paint (dirty);
        }
    }

    [[maybe_unused]] const auto registered = registerAtEverySize ({
        { "editor/deck_page_repaint", [] (benchmark::State& s, Size size) { controlsAreaRepaint (s, size, EditorPage::deck); } },
        { "editor/stop_tick", stopTick },
    });
}
