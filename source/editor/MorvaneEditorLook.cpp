#include "editor/MorvaneEditor.h"

#include "editor/LookMenu.h"

// The Look menu: built from the editor's copy of the preferences, shown without blocking, and
// applied only if the window is still open when the user picks.

void MorvaneEditor::showLookMenu()
{
    if (! isShowing())
        return;

    juce::PopupMenu menu;

    for (const auto& entry : lookMenu::entries (preferences))
    {
        switch (entry.kind)
        {
            case lookMenu::Entry::Kind::header:    menu.addSectionHeader (entry.text); break;
            case lookMenu::Entry::Kind::separator: menu.addSeparator(); break;
            case lookMenu::Entry::Kind::item:      menu.addItem (entry.id, entry.text, entry.enabled, entry.ticked); break;
        }
    }

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&lookButton),
                        [editor = juce::Component::SafePointer<MorvaneEditor> (this)] (int result)
                        {
                            if (editor != nullptr)
                                editor->lookMenuChosen (result);
                        });
}

void MorvaneEditor::lookMenuChosen (int result)
{
    const auto outcome = lookMenu::apply (preferences, result, view == EditorView::gear);

    if (! outcome.chosen)
        return;

    changePreferences (outcome.preferences);

    // A finish picked from another view brings the Gear view, which applies the look itself.
    if (outcome.showGear)
        setView ((int) EditorView::gear);
    else
        applyLook();
}
