#include "editor/MorvaneEditor.h"
#include "model/ClipboardText.h"
#include "processor/MorvaneProcessor.h"

#include <gtest/gtest.h>

namespace
{
    const juce::KeyPress ctrlZ { 'z', juce::ModifierKeys::commandModifier, 0 };
    const juce::KeyPress ctrlShiftZ { 'z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0 };
    const juce::KeyPress ctrlY { 'y', juce::ModifierKeys::commandModifier, 0 };
    const juce::KeyPress ctrlC { 'c', juce::ModifierKeys::commandModifier, 0 };
    const juce::KeyPress ctrlV { 'v', juce::ModifierKeys::commandModifier, 0 };

    /** A processor and its window on one page, with its controls found where the layout puts them. */
    struct EditingFixture : testing::Test
    {
        ~EditingFixture() override { editor.reset(); }

        MorvaneEditor& open (EditorPage page)
        {
            editor = std::make_unique<MorvaneEditor> (processor);
            editor->stopTimer();
            editor->setPage ((int) page);
            editor->useClipboard ({ [this] (const juce::String& text) { clipboard = text; }, [this] { return clipboard; } });
            return *editor;
        }

        template <typename ComponentType>
        ComponentType& child (juce::Rectangle<int> bounds = {})
        {
            for (auto* c : editor->getChildren())
                if (auto* found = dynamic_cast<ComponentType*> (c); found != nullptr && c->isVisible()
                                                                    && (bounds.isEmpty() || c->getBounds() == bounds))
                    return *found;

            throw std::runtime_error ("no such child at " + bounds.toString().toStdString());
        }

        const PatternCuePages& layout() const { return editor->getPatternCueLayout(); }

        /** A point's drag in the pattern editor, in several moves, as the mouse makes it. */
        static void drag (PatternEditor& e, int line, int index, juce::Point<float> to)
        {
            const auto from = PatternEditor::screenPosition (e.getPanes(), line, e.getLine (line).points[(size_t) index]);
            e.press (from, false, true);

            for (int step = 1; step <= 5; ++step)
                e.dragTo (from + (to - from) * ((float) step / 5.0f), true);

            e.release();
        }

        MorvaneProcessor processor;
        std::unique_ptr<MorvaneEditor> editor;
        juce::String clipboard;     // the test's own, as the display's is every test's
    };
}

// A drag of a point is one step: the undo buttons say so, Ctrl+Z puts the point back where it
// was in the model the audio thread reads, and Ctrl+Shift+Z or Ctrl+Y moves it again.
TEST_F (EditingFixture, CtrlZUndoesAWholeDragAndTheButtonsSayWhat)
{
    auto& e = open (EditorPage::patterns);
    e.selectPatternSlot (2);
    auto& patternEditor = child<PatternEditor>();
    auto& undo = child<juce::TextButton> (layout().patternUndo);
    auto& redo = child<juce::TextButton> (layout().patternRedo);
    EXPECT_FALSE (undo.isEnabled());
    EXPECT_EQ (undo.getTooltip(), "Nothing to undo");

    const auto& model = processor.getPatterns();
    const auto before = model.getPatternLine (2, PatternModel::timeLine);
    ASSERT_GT (before.count, 2);
    drag (patternEditor, PatternModel::timeLine, 1, patternEditor.getPanes().time.getCentre());
    const auto after = model.getPatternLine (2, PatternModel::timeLine);
    ASSERT_NE (after, before);

    e.timerCallback();
    EXPECT_TRUE (undo.isEnabled());
    EXPECT_EQ (undo.getTooltip(), "Undo: move point (Ctrl+Z)");
    EXPECT_FALSE (redo.isEnabled());

    EXPECT_TRUE (e.keyPressed (ctrlZ));
    EXPECT_EQ (model.getPatternLine (2, PatternModel::timeLine), before);
    EXPECT_EQ (patternEditor.getLine (PatternModel::timeLine), before);
    EXPECT_TRUE (redo.isEnabled());
    EXPECT_EQ (redo.getTooltip(), "Redo: move point (Ctrl+Shift+Z)");

    EXPECT_TRUE (e.keyPressed (ctrlShiftZ));
    EXPECT_EQ (model.getPatternLine (2, PatternModel::timeLine), after);
    EXPECT_TRUE (e.keyPressed (ctrlZ));
    EXPECT_TRUE (e.keyPressed (ctrlY));
    EXPECT_EQ (patternEditor.getLine (PatternModel::timeLine), after);

    // The buttons do what the keys do.
    undo.onClick();
    EXPECT_EQ (model.getPatternLine (2, PatternModel::timeLine), before);
}

// Keys the pages do not use go on to the host, and so do the editing keys on the Deck and
// Sound pages, where the host's own undo is for the parameters.
TEST_F (EditingFixture, KeysTheWindowDoesNotUseReachTheHost)
{
    auto& e = open (EditorPage::patterns);
    EXPECT_FALSE (e.keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (e.keyPressed (juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_FALSE (e.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (e.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::altModifier, 0)));

    for (const auto page : { EditorPage::deck, EditorPage::sound })
    {
        e.setPage ((int) page);
        EXPECT_FALSE (e.keyPressed (ctrlZ));
        EXPECT_FALSE (e.keyPressed (ctrlY));
    }
}

// The history is the processor's: a window closed and opened again undoes what the first made,
// cue edits included, each named.
TEST_F (EditingFixture, TheHistoryOutlivesTheWindow)
{
    open (EditorPage::cues);
    auto& timeline = child<Timeline>();
    timeline.addCue (CueKind::stop, 1, 8.0);
    timeline.resizeSelectedBy (4.0);
    editor.reset();

    auto& e = open (EditorPage::cues);
    auto& undo = child<juce::TextButton> (layout().cueUndo);
    EXPECT_EQ (undo.getTooltip(), "Undo: resize cue (Ctrl+Z)");
    EXPECT_TRUE (e.undoEdit());
    EXPECT_EQ (processor.getPatterns().getCues()[0].length, 4.0);
    EXPECT_EQ (child<Timeline>().getCues()[0].length, 4.0);
    EXPECT_EQ (undo.getTooltip(), "Undo: add cue (Ctrl+Z)");
    EXPECT_TRUE (e.undoEdit());
    EXPECT_TRUE (processor.getPatterns().getCues().isEmpty());
    EXPECT_FALSE (e.undoEdit());
}

// A slot's pattern goes through the system clipboard into another slot as one step; text that
// is not a pattern of ours changes nothing and the page's status line says so.
TEST_F (EditingFixture, PatternsCopyAndPasteThroughTheClipboard)
{
    auto& e = open (EditorPage::patterns);
    auto& history = processor.getEditHistory();
    const auto& model = processor.getPatterns();
    e.selectPatternSlot (4);
    ASSERT_TRUE (e.keyPressed (ctrlC));
    EXPECT_TRUE (clipboard.startsWith (clipboardText::patternHeader));

    e.selectPatternSlot (0);
    ASSERT_TRUE (e.keyPressed (ctrlV));
    EXPECT_EQ (model.getContents().slots[0].pattern, model.getContents().slots[4].pattern);
    EXPECT_EQ (history.undoName(), "paste pattern");

    clipboard = "Dear diary";
    const auto before = model.getContents();
    e.pasteFromClipboard();
    EXPECT_TRUE (model.getContents() == before);
    EXPECT_EQ (history.undoCount(), 1);
    auto& help = child<juce::Label> (layout().help);
    EXPECT_EQ (help.getText(), PatternCuePages::Texts::notAPattern);

    ASSERT_TRUE (e.undoEdit());
    EXPECT_EQ (model.getContents().slots[0].pattern, PatternModel::makeStartingPattern (0));
    EXPECT_EQ (help.getText(), PatternCuePages::Texts::help);
}

// The picked cue pastes at the playhead; all of a song's take the list's place; foreign text
// changes nothing and says so in the status line.
TEST_F (EditingFixture, CuesCopyAndPasteThroughTheClipboard)
{
    auto& e = open (EditorPage::cues);
    auto& timeline = child<Timeline>();
    timeline.addCue (CueKind::reverse, 1, 8.0);
    timeline.addCue (CueKind::pattern, 3, 16.0);
    const auto song = processor.getPatterns().getCues();

    timeline.select (1);
    child<juce::TextButton> (layout().cueCopy).onClick();
    timeline.setView (32.0, 64.0);      // no song position: a pasted cue lands at the view's start
    timeline.select (-1);
    child<juce::TextButton> (layout().cuePaste).onClick();
    auto cues = processor.getPatterns().getCues();
    ASSERT_EQ (cues.size(), 3);
    EXPECT_EQ (cues[2], (Cue { CueKind::pattern, 32.0, 4.0, 3 }));
    EXPECT_EQ (timeline.getSelected(), 2);

    timeline.select (-1);
    e.copyToClipboard();
    e.undoEdit();
    timeline.deleteSelected();
    timeline.select (0);
    timeline.deleteSelected();
    e.pasteFromClipboard();
    EXPECT_EQ (processor.getPatterns().getCues().size(), 3);
    EXPECT_EQ (processor.getPatterns().getCues()[0], song[0]);

    clipboard = clipboardText::patternToText ({});
    const auto undoSteps = processor.getEditHistory().undoCount();
    e.pasteFromClipboard();
    EXPECT_EQ (processor.getPatterns().getCues().size(), 3);
    EXPECT_EQ (processor.getEditHistory().undoCount(), undoSteps);
    EXPECT_EQ (child<juce::Label> (layout().cueStatus).getText(), PatternCuePages::Texts::notCues);
}

// Each line tool from the menu is one named step; a right-click on an empty spot of a line
// asks for that line's menu, one on a point still removes it.
TEST_F (EditingFixture, LineToolsAreStepsAndTheRightClickOnALineOffersThem)
{
    open (EditorPage::patterns).selectPatternSlot (2);
    auto& patternEditor = child<PatternEditor>();
    auto& history = processor.getEditHistory();
    const auto volume = PatternModel::volumeLine;

    patternEditor.applyLineToolsChoice (PatternEditor::lineToolsMenuItem (volume, PatternEditor::LineTool::randomise));
    EXPECT_EQ (history.undoName(), "randomise volume line");
    EXPECT_EQ (patternEditor.getLine (volume), processor.getPatterns().getPatternLine (2, volume));
    patternEditor.applyLineToolsChoice (PatternEditor::lineToolsMenuItem (PatternModel::timeLine, PatternEditor::LineTool::reverse));
    EXPECT_EQ (history.undoName(), "reverse time line");
    EXPECT_EQ (history.undoCount(), 2);

    // Clearing a line that is already clear is no step.
    patternEditor.applyLineToolsChoice (PatternEditor::lineToolsMenuItem (volume, PatternEditor::LineTool::clear));
    patternEditor.applyLineToolsChoice (PatternEditor::lineToolsMenuItem (volume, PatternEditor::LineTool::clear));
    EXPECT_EQ (history.undoCount(), 3);

    int asked = -1;
    patternEditor.onLineMenu = [&asked] (int line) { asked = line; };
    const auto& panes = patternEditor.getPanes();
    patternEditor.press ({ panes.volume.getX() + panes.volume.getWidth() * 0.3f, panes.volume.getY() + 2.0f }, true, false);
    EXPECT_EQ (asked, volume);

    asked = -1;
    const auto time = patternEditor.getLine (PatternModel::timeLine);
    patternEditor.press (PatternEditor::screenPosition (panes, PatternModel::timeLine, time.points[1]), true, false);
    EXPECT_EQ (asked, -1);
    EXPECT_EQ (patternEditor.getLine (PatternModel::timeLine).count, time.count - 1);
    EXPECT_EQ (history.undoName(), "remove point");

    const auto menu = PatternEditor::lineToolsMenu (volume);
    EXPECT_EQ (menu.getNumItems(), 1 + (int) PatternEditor::lineTools.size());   // the header and the tools
}

// A cue dragged along the timeline is one step however far it goes, and a resize by its end
// another; undone, the cue is back where it was, picked or not.
TEST_F (EditingFixture, ACueDragIsOneStep)
{
    auto& e = open (EditorPage::cues);
    auto& timeline = child<Timeline>();
    timeline.addCue (CueKind::stop, 1, 8.0);
    auto& history = processor.getEditHistory();
    const auto geo = timeline.geometry();
    const auto block = geo.blockOf (timeline.getCues()[0]);
    const auto grab = block.getCentre();

    timeline.press (grab, false);

    for (int beats = 1; beats <= 6; ++beats)
        timeline.dragTo (grab.translated ((float) (beats * geo.pixelsPerBeat()), 0.0f), false);

    timeline.releaseAt (grab.translated ((float) (6 * geo.pixelsPerBeat()), 0.0f), false, true);
    EXPECT_EQ (processor.getPatterns().getCues()[0].start, 14.0);
    EXPECT_EQ (history.undoCount(), 2);
    EXPECT_EQ (history.undoName(), "move cue");

    const auto end = geo.blockOf (timeline.getCues()[0]).getCentre().withX (geo.beatToX (18.0) - 2.0f);
    timeline.press (end, false);
    timeline.dragTo (end.translated ((float) (2 * geo.pixelsPerBeat()), 0.0f), false);
    timeline.releaseAt (end.translated ((float) (2 * geo.pixelsPerBeat()), 0.0f), false, true);
    EXPECT_EQ (history.undoName(), "resize cue");
    EXPECT_EQ (processor.getPatterns().getCues()[0].length, 6.0);

    ASSERT_TRUE (e.keyPressed (ctrlZ));
    ASSERT_TRUE (e.keyPressed (ctrlZ));
    EXPECT_EQ (processor.getPatterns().getCues()[0], (Cue { CueKind::stop, 8.0, 4.0, 1 }));
    EXPECT_EQ (timeline.getCues()[0].start, 8.0);
}
