#include "model/EditHistory.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Preset.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    PatternLine lineThrough (float middle)
    {
        auto line = PatternLine::flat (0.0f);
        line.addPoint (0.5f, middle);
        return line;
    }

    Cue cueAt (double start, CueKind kind = CueKind::stop)
    {
        return { kind, start, 4.0, 1 };
    }

    struct Edit
    {
        const char* name;
        std::function<void (PatternModel&)> apply;
    };

    /** What a freshly prepared engine would play: a hand-over into an empty copy. */
    PatternSnapshot heard (PatternModel& model)
    {
        PatternSnapshot copy;
        model.handOverTo (copy);
        return copy;
    }
}

// Every kind of edit the pages make, one after another, each one step: undoing them all gives
// back the model it started from, step by step through every state between, and redoing them
// all gives the final model again, with each step's name on the way.
TEST (EditHistory, EveryEditUndoesAndRedoesBackToTheSameModel)
{
    const Edit edits[] = {
        { "add point", [] (PatternModel& m) { m.setPatternLine (0, PatternModel::timeLine, lineThrough (0.25f)); } },
        { "move point", [] (PatternModel& m) { m.setPatternLine (0, PatternModel::timeLine, lineThrough (0.5f)); } },
        { "clear volume line", [] (PatternModel& m) { m.setPatternLine (3, PatternModel::volumeLine, PatternLine::flat (0.5f)); } },
        { "load pattern", [] (PatternModel& m) { m.loadStartingPattern (5, 2); } },
        { "clear pattern", [] (PatternModel& m) { m.loadStartingPattern (1, -1); } },
        { "add cue", [] (PatternModel& m) { m.setCues ({ cueAt (8.0) }); } },
        { "move cue", [] (PatternModel& m) { m.setCues ({ cueAt (12.0) }); } },
        { "paste cues", [] (PatternModel& m) { m.setCues ({ cueAt (4.0, CueKind::reverse), cueAt (12.0), cueAt (16.0) }); } },
        { "remove cue", [] (PatternModel& m) { m.setCues ({ cueAt (4.0, CueKind::reverse), cueAt (16.0) }); } },
    };

    PatternModel model;
    EditHistory history (model);
    std::vector<PatternModel::Contents> states { model.getContents() };

    for (const auto& edit : edits)
    {
        history.perform (edit.name, [&] { edit.apply (model); });
        states.push_back (model.getContents());
    }

    ASSERT_EQ (history.undoCount(), (int) std::size (edits));

    for (int i = (int) std::size (edits); --i >= 0;)
    {
        SCOPED_TRACE (edits[i].name);
        EXPECT_EQ (history.undoName(), edits[i].name);
        ASSERT_TRUE (history.undo());
        EXPECT_TRUE (model.getContents() == states[(size_t) i]);
        EXPECT_EQ (history.redoName(), edits[i].name);
    }

    EXPECT_FALSE (history.undo());

    for (size_t i = 0; i < std::size (edits); ++i)
    {
        ASSERT_TRUE (history.redo());
        EXPECT_TRUE (model.getContents() == states[i + 1]);
    }

    EXPECT_FALSE (history.redo());
    EXPECT_EQ (history.undoName(), "remove cue");
}

// A drag is one step however many changes it makes; a press that changes nothing, or an edit
// that leaves the model as it was, makes no step; a new edit after an undo drops the redo.
TEST (EditHistory, AGestureIsOneStepAndNothingChangedIsNoStep)
{
    PatternModel model;
    EditHistory history (model);
    const auto start = model.getContents();

    history.beginStep ("move point");

    for (int i = 1; i <= 20; ++i)
        model.setPatternLine (0, PatternModel::timeLine, lineThrough ((float) i / 40.0f));

    EXPECT_TRUE (history.isStepOpen());
    history.endStep();
    EXPECT_EQ (history.undoCount(), 1);

    history.beginStep ("move point");
    history.endStep();
    history.perform ("load pattern", [&] { model.loadStartingPattern (2, 2); });     // slot 3 holds it already
    EXPECT_EQ (history.undoCount(), 1);

    // Undo in the middle of a drag undoes the drag so far as a whole.
    history.beginStep ("move point");
    model.setPatternLine (0, PatternModel::timeLine, lineThrough (0.9f));
    ASSERT_TRUE (history.undo());
    EXPECT_FALSE (history.isStepOpen());
    EXPECT_EQ (history.undoCount(), 1);
    EXPECT_EQ (model.getPatternLine (0, PatternModel::timeLine), lineThrough (0.5f));

    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (model.getContents() == start);
    EXPECT_EQ (history.redoCount(), 2);

    history.perform ("add cue", [&] { model.setCues ({ cueAt (4.0) }); });
    EXPECT_EQ (history.redoCount(), 0);
    EXPECT_FALSE (history.canRedo());
}

// The history keeps at most stepLimit() steps (a few hundred, within the memory bound),
// losing the oldest: after many more edits the earliest kept state is the one stepLimit()
// edits back.
TEST (EditHistory, KeepsAFewHundredStepsWithinItsMemoryBound)
{
    const auto limit = EditHistory::stepLimit();
    EXPECT_GE (limit, 200);
    EXPECT_LE ((size_t) limit * sizeof (PatternModel::Contents), EditHistory::memoryLimit);

    PatternModel model;
    EditHistory history (model);
    const auto edits = limit + 50;

    for (int i = 1; i <= edits; ++i)
        history.perform ("add cue", [&] { model.setCues ({ cueAt ((double) i) }); });

    EXPECT_EQ (history.undoCount(), limit);

    while (history.undo())
        ;

    EXPECT_EQ (history.redoCount(), limit);
    ASSERT_EQ (model.getCues().size(), 1);
    EXPECT_EQ (model.getCues()[0].start, (double) (edits - limit));
}

// An undo is an edit like any other for the audio thread: the next hand-over plays it.
TEST (EditHistory, TheAudioFollowsAnUndoThroughTheHandOver)
{
    PatternModel model;
    EditHistory history (model);
    PatternSnapshot engine;
    model.handOverTo (engine);
    const auto before = engine.patterns[0].time;

    history.perform ("move point", [&] { model.setPatternLine (0, PatternModel::timeLine, lineThrough (0.75f)); });
    model.handOverTo (engine);
    EXPECT_EQ (engine.patterns[0].time, lineThrough (0.75f));

    history.undo();
    model.handOverTo (engine);
    EXPECT_EQ (engine.patterns[0].time, before);

    history.redo();
    EXPECT_EQ (heard (model).patterns[0].time, lineThrough (0.75f));
}

// The processor keeps the history for every window it opens; a project load empties it, and a
// snapshot recorded before a preset-style load is one step that puts everything back.
TEST (EditHistory, LivesWithTheProcessorAndAProjectLoadClearsIt)
{
    MorvaneProcessor processor;
    auto& model = processor.getPatterns();
    auto& history = processor.getEditHistory();

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    history.perform ("add cue", [&] { model.setCues ({ cueAt (8.0) }); });
    history.recordSnapshot ("load preset");
    model.loadStartingPattern (0, 4);
    model.setCues ({});
    EXPECT_EQ (history.undoName(), "load preset");
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (model.getCues().size(), 1);
    EXPECT_EQ (model.getPatternSource (0), 0);
    ASSERT_TRUE (history.redo());

    // A preset's slots are one step; undone, the slots are back as they were.
    auto preset = Preset::capture (processor.getParameterState(), model);
    preset.slots[2].pattern = PatternModel::makeStartingPattern (7);
    preset.slots[6].pattern = PatternModel::makeStartingPattern (0);
    const auto beforePreset = model.getContents();
    processor.loadPreset (preset, false);
    EXPECT_EQ (model.getContents().slots[2].pattern, PatternModel::makeStartingPattern (7));
    EXPECT_EQ (history.undoName(), "load preset");
    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (model.getContents() == beforePreset);

    const auto changes = history.getChangeCount();
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.canRedo());
    EXPECT_NE (history.getChangeCount(), changes);
}
