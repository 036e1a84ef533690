// The Disc view's timer tick: the platters, glow and bar moved and their regions repainted, once
// settled and once while it zooms, the zoom in both themes.
#include "PaintFixture.h"

#include "scenes/DjScene.h"

#include <cmath>

namespace
{
    using namespace paintBench;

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
    void discTick (benchmark::State& state, Size size, DiscRepaint repaint, int theme = 0)
    {
        const auto zooming = repaint == DiscRepaint::zooming;
        PaintedEditor painted (size, theme);
        auto& scene = painted.child<DjScene>();
        int tick = 0;

        for (auto _ : state)
        {
            playOneTick (painted.processor.getStatus(), ++tick);

            if (zooming && ! discMotion::isZooming (scene.getZoom(), scene.zoomTarget))
                scene.zoomTarget = 1.0f - scene.zoomTarget;

            scene.timerCallback();

            const auto view = scene.drawingArea().getSmallestIntegerContainer();
            juce::RectangleList<int> dirty;

            if (repaint != DiscRepaint::movedRegions)
                dirty.add (view);
            else
                for (const auto& region : discMotion::movingRegions (scene.viewTransform()))
                    dirty.add (region.getIntersection (view));

            painted.paint (dirty);
        }
    }

    [[maybe_unused]] const auto registered = registerAtEverySize ({
        { "editor/disc_tick", [] (benchmark::State& s, Size size) { discTick (s, size, DiscRepaint::movedRegions); } },
        { "editor/disc_tick_whole_view", [] (benchmark::State& s, Size size) { discTick (s, size, DiscRepaint::wholeView); } },
        { "editor/disc_tick_zooming", [] (benchmark::State& s, Size size) { discTick (s, size, DiscRepaint::zooming); } },
        { "editor/disc_tick_zooming_light", [] (benchmark::State& s, Size size) { discTick (s, size, DiscRepaint::zooming, 1); } },
    });
}
