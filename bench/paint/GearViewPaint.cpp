// The Gear view: its tick with both needles moving, and its still picture rendered after a resize.
#include "PaintFixture.h"

#include "scenes/GearPanel.h"

namespace
{
    using namespace paintBench;

    void gearTick (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size, 0, EditorPage::deck, gearView);
        auto& panel = painted.child<GearPanel>();
        panel.stopTimer();
        painted.paintWhole();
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

            painted.paint (dirty);
        }
    }

    void gearBackdropRebuild (benchmark::State& state, Size size)
    {
        PaintedEditor painted (size, 0, EditorPage::deck, gearView);
        auto& panel = painted.child<GearPanel>();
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

    [[maybe_unused]] const auto registered = registerAtEverySize ({
        { "gear/tick_moving_needles", gearTick },
        { "gear/backdrop_after_resize", gearBackdropRebuild },
    });
}
