// The Cues page's timeline, full of cues: a drag step and the repaint it asks for.
#include "PaintFixture.h"

#include "controls/Timeline.h"

namespace
{
    using namespace paintBench;

    // Presses one cue once, then drags it to and fro, one step and one paint per pass. Both cases
    // work out the two cue areas, so they differ only in how much is painted.
    void cueDrag (benchmark::State& state, Size size, Painted painting)
    {
        MorvaneProcessor processor;
        juce::Array<Cue> cues;

        // Kinds cycle through 0, 1, 2: i = 5 gives kind 2, 5.0, 0.5 and 6, while i = 30 gives kind
        // 0, 30.0, 0.9 and 7.
        for (int i = 0; i < PatternModel::maxCues; ++i)
            cues.add ({ static_cast<CueKind> (i % 3), (double) i, i % 3 == 2 ? 0.5 : 0.9, i % 8 + 1 });

        processor.getPatterns().setCues (cues);
        Timeline timeline (processor.getPatterns());
        PaintedSurface painted (timeline, pagesAt (size, EditorPage::cues).timeline);
        timeline.reloadCues();
        timeline.setStopLengths (0.5, 1.0);
        timeline.followSong (20.5, true);

        const juce::Point<float> grab { timeline.geometry().beatToX (30.2), timeline.geometry().lane.getCentreY() };
        // The press has to land on a cue, because the loop dereferences selectedCue() without a
        // check.
        timeline.press (grab, false);
        int step = 0;

        for (auto _ : state)
        {
            const auto before = timeline.drawnArea (*timeline.selectedCue());
            // The offset is taken from the grab point, not the last position, so it alternates
            // between three beats and none and the drag never drifts.
            timeline.dragTo (grab.translated ((float) (++step % 2) * 3.0f * (float) timeline.geometry().pixelsPerBeat(), 0.0f), false);
            const auto after = timeline.drawnArea (*timeline.selectedCue());
            painted.paint (painting == Painted::whole ? timeline.getLocalBounds() : before.getUnion (after));
            benchmark::ClobberMemory();
        }
    }

    [[maybe_unused]] const auto registered = registerAtEverySize ({
        { "cues/drag_step_repaint", [] (benchmark::State& s, Size size) { cueDrag (s, size, Painted::changedArea); } },
        { "cues/drag_step_whole_surface", [] (benchmark::State& s, Size size) { cueDrag (s, size, Painted::whole); } },
    });
}
