/*
 * Gives the pattern and cue pages their editing commands: undo, redo, copy, paste and a tools
 * menu. Buttons, menu choices and key presses end in the same few methods, which act on the page
 * that shows. Undo and redo go through the processor's single edit history, after which both
 * editing surfaces are read again; copy and paste exchange text between a surface and the
 * clipboard. The buttons' enabled state and tooltips follow the history's change count, so code
 * that edits here finishes by calling mirrorHistory.
 */
#include "editor/MorvaneEditor.h"

#include "processor/MorvaneProcessor.h"

// Undo and redo of the patterns and cues, copy and paste through the system clipboard, the
// Patterns page's tools menu, and the keys for them.

namespace
{
    using Texts = PatternCuePages::Texts;

    // Both numbers share one menu with the line tools and are tested first in
    // applyPatternToolsChoice, so a line tool using 1 or 2 would never reach the pattern editor.
    // Zero is not free either: JUCE returns it for a dismissed menu.
    constexpr int copyPatternItem = 1;      // the tools menu's own items, below the line tools
    constexpr int pastePatternItem = 2;

    // commandModifier is Cmd on macOS and Ctrl elsewhere. KeyPress compares the modifiers too, so
    // holding Shift with Z matches redoKey and not undoKey.
    const juce::KeyPress undoKey { 'z', juce::ModifierKeys::commandModifier, 0 };
    const juce::KeyPress redoKey { 'z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0 };
    const juce::KeyPress otherRedoKey { 'y', juce::ModifierKeys::commandModifier, 0 };
    const juce::KeyPress copyKey { 'c', juce::ModifierKeys::commandModifier, 0 };
    const juce::KeyPress pasteKey { 'v', juce::ModifierKeys::commandModifier, 0 };
}

//==============================================================================
void MorvaneEditor::setUpEditing()
{
    struct EditButton
    {
        // A reference, so the loop below sets up the member button itself. The table is gone when
        // this method returns, but onClick keeps its own copy of the action.
        juce::TextButton& button;
        const char* text;
        std::function<void()> action;
    };

    const EditButton buttons[] = {
        { patternPage.tools, Texts::tools, [this] { showPatternTools (&patternPage.tools); } },
        { patternPage.undo, Texts::undo, [this] { undoEdit(); } },
        { patternPage.redo, Texts::redo, [this] { redoEdit(); } },
        { cuePage.undo, Texts::undo, [this] { undoEdit(); } },
        { cuePage.redo, Texts::redo, [this] { redoEdit(); } },
        { cuePage.copy, Texts::copy, [this] { copyToClipboard(); } },
        { cuePage.paste, Texts::paste, [this] { pasteFromClipboard(); } },
    };

    // The buttons leave the keyboard with the pattern editor or the timeline, as the Cues
    // page's other buttons do.
    for (const auto& b : buttons)
    {
        b.button.setButtonText (b.text);
        b.button.onClick = b.action;
        b.button.setMouseClickGrabsKeyboardFocus (false);
        // Adds the button hidden; showEditingControls decides by page when it shows.
        addChildComponent (b.button);
    }

    patternPage.tools.setTooltip (Texts::toolsTip);
    cuePage.copy.setTooltip (Texts::copyCuesTip);
    cuePage.paste.setTooltip (Texts::pasteCuesTip);
    mirrorHistory();
}

void MorvaneEditor::showEditingControls()
{
    // On a page that is neither of these both flags are false, and both groups are hidden.
    const auto onPatterns = page == EditorPage::patterns;
    const auto onCues = page == EditorPage::cues;

    for (auto* c : { &patternPage.tools, &patternPage.undo, &patternPage.redo })
        c->setVisible (onPatterns);

    for (auto* c : { &cuePage.undo, &cuePage.redo, &cuePage.copy, &cuePage.paste })
        c->setVisible (onCues);
}

void MorvaneEditor::placeEditingControls()
{
    const auto& p = patternCueLayout;
    patternPage.tools.setBounds (p.tools);
    patternPage.undo.setBounds (p.patternUndo);
    patternPage.redo.setBounds (p.patternRedo);
    cuePage.undo.setBounds (p.cueUndo);
    cuePage.redo.setBounds (p.cueRedo);
    cuePage.copy.setBounds (p.cueCopy);
    cuePage.paste.setBounds (p.cuePaste);
}

/** The buttons say what they would undo and redo; they follow the history only when it changed. */
void MorvaneEditor::mirrorHistory()
{
    const auto& history = morvaneProcessor.getEditHistory();

    // Makes repeated calls cheap: with an unchanged count no button or tooltip is touched.
    if (history.getChangeCount() == historySeen)
        return;

    historySeen = history.getChangeCount();
    const auto undoTip = PatternCuePages::undoTooltip (history.undoName());
    const auto redoTip = PatternCuePages::redoTooltip (history.redoName());

    // Both pages' buttons get the same state because they work on the same history.
    for (auto* undo : { &patternPage.undo, &cuePage.undo })
    {
        undo->setEnabled (history.canUndo());
        undo->setTooltip (undoTip);
    }

    for (auto* redo : { &patternPage.redo, &cuePage.redo })
    {
        redo->setEnabled (history.canRedo());
        redo->setTooltip (redoTip);
    }
}

//==============================================================================
bool MorvaneEditor::undoEdit()
{
    // When the history reports that nothing was undone, the surfaces are left as they are.
    if (! morvaneProcessor.getEditHistory().undo())
        return false;

    showEdited();
    return true;
}

bool MorvaneEditor::redoEdit()
{
    if (! morvaneProcessor.getEditHistory().redo())
        return false;

    showEdited();
    return true;
}

/** Reads the model into both surfaces again after the history changed it. */
void MorvaneEditor::showEdited()
{
    patternPage.editor.reload();
    cuePage.timeline.reloadCues();
    updatePatternTexts();
    updateCueInfo();
    mirrorHistory();
}

void MorvaneEditor::showPageNotice (const juce::String& notice)
{
    // Any page other than Cues falls to the pattern help line.
    auto& line = page == EditorPage::cues ? cuePage.status : patternPage.help;
    line.setText (notice, juce::dontSendNotification);
}

//==============================================================================
void MorvaneEditor::copyToClipboard()
{
    // On other pages neither branch runs and the clipboard keeps its content.
    if (page == EditorPage::patterns)
        clipboard.put (patternPage.editor.copyText());
    else if (page == EditorPage::cues)
        clipboard.put (cuePage.timeline.copyText());
}

void MorvaneEditor::pasteFromClipboard()
{
    const auto text = clipboard.get();

    // pasteText returning false brings up the notice. After a successful paste on the Patterns
    // page the first test fails, and the second stops at its page check, so nothing is shown.
    if (page == EditorPage::patterns && ! patternPage.editor.pasteText (text))
        showPageNotice (Texts::notAPattern);
    else if (page == EditorPage::cues && ! cuePage.timeline.pasteText (text))
        showPageNotice (Texts::notCues);

    mirrorHistory();
}

//==============================================================================
void MorvaneEditor::showPatternTools (juce::Component* target)
{
    auto menu = PatternEditor::lineToolsMenu (-1);
    menu.addSeparator();
    menu.addItem (copyPatternItem, Texts::copyPattern);
    menu.addItem (pastePatternItem, Texts::pastePattern);

    // The menu returns at once and its callback runs later, when the window may already be closed;
    // the safe pointer is then null and the choice is dropped.
    juce::Component::SafePointer<MorvaneEditor> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (target), [safe] (int result)
    {
        if (auto* e = safe.getComponent())
            e->applyPatternToolsChoice (result);
    });
}

void MorvaneEditor::applyPatternToolsChoice (int menuResult)
{
    if (menuResult == copyPatternItem)
        copyToClipboard();
    else if (menuResult == pastePatternItem)
        pasteFromClipboard();
    else
        patternPage.editor.applyLineToolsChoice (menuResult);

    mirrorHistory();
}

//==============================================================================
bool MorvaneEditor::keyPressed (const juce::KeyPress& key)
{
    // Returning false lets the key travel on to whoever else may want it.
    if (page != EditorPage::patterns && page != EditorPage::cues)
        return false;

    // The keys are the page's even with nothing to undo: the host's undo is for parameters.
    if (key == undoKey)
        undoEdit();
    else if (key == redoKey || key == otherRedoKey)
        redoEdit();
    else if (key == copyKey)
        copyToClipboard();
    else if (key == pasteKey)
        pasteFromClipboard();
    else
        return false;

    // Reached whatever the command achieved: undoEdit may return false, yet the key still counts
    // as used.
    return true;
}
