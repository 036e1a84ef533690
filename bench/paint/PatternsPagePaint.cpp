// The Patterns page's surface, full: a drag step and the repaint it asks for.
#include "PaintFixture.h"

#include "controls/PatternEditor.h"

namespace
{
    using namespace paintBench;

    /** A line of 64 points zigzagging across the bar. */
    PatternLine fullLine (float low, float high)
    {
        PatternLine line;

        // Positions run from 0 to 1 inclusive: with 64 points, point 31 sits at 31/63, about 0.49,
        // and being odd takes the high value.
        for (int i = 0; i < PatternLine::maxPoints; ++i)
            line.addPoint ((float) i / (float) (PatternLine::maxPoints - 1), i % 2 == 0 ? low : high);

        return line;
    }

    void patternDrag (benchmark::State& state, Size size, Painted painting)
    {
        MorvaneProcessor processor;
        processor.getPatterns().setPatternLine (0, PatternModel::timeLine, fullLine (0.1f, 0.4f));
        processor.getPatterns().setPatternLine (0, PatternModel::volumeLine, fullLine (0.9f, 0.5f));
        // Declaration order matters: the surface wrapper is destroyed first and detaches its look
        // while the editor exists, and the editor goes before the processor whose patterns it was
        // given.
        PatternEditor editor (processor.getPatterns());
        PaintedSurface painted (editor, pagesAt (size, EditorPage::patterns).patternEditor);
        editor.reload();
        editor.setPlayhead (0.4f, true);

        // Taken once the wrapper has given the editor its size. The press starts the drag that
        // every timed step continues.
        const auto point = PatternEditor::screenPosition (editor.getPanes(), PatternModel::timeLine, editor.getLine (0).points[31]);
        editor.press (point, false, false);
        int step = 0;

        for (auto _ : state)
        {
            // The offset alternates 12, 0, 12, 0 pixels from the pressed point, so each step
            // really moves it and the drag never wanders off.
            editor.dragTo (point.translated (0.0f, (float) (++step % 2) * 12.0f), false);
            painted.paint (painting == Painted::whole ? editor.getLocalBounds() : editor.dragArea (editor.getDragged()));
            benchmark::ClobberMemory();
        }
    }

    [[maybe_unused]] const auto registered = registerAtEverySize ({
        { "patterns/drag_step_repaint", [] (benchmark::State& s, Size size) { patternDrag (s, size, Painted::changedArea); } },
        { "patterns/drag_step_whole_surface", [] (benchmark::State& s, Size size) { patternDrag (s, size, Painted::whole); } },
    });
}
