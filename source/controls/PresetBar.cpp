/*
 * Shows the current preset's name between two arrows and carries out stepping, loading, saving,
 * renaming and deleting. The bar keeps its own copy of the processor's label, and refresh() brings
 * it up to date after an action has changed the session. Actions that look a preset up work on the
 * menu's item list, which listAgain() rebuilds from the factory bank and the user library. Naming
 * is a small mode of its own: beginNaming opens the text field over the name, commitName stores
 * the result, and cancelNaming closes the field in either case. Problems are passed out through
 * onMessage, where an empty text clears the last one.
 */
#include "controls/PresetBar.h"
#include "controls/SpokenValueHandler.h"

#include "look/Theme.h"

namespace
{
    constexpr float nameFontHeight = 10.5f;      // in the bar's own height of 15, and in proportion in a taller one
    // 0.7 of the bar's height: a bar 30 high gets letters of 21, while paint never goes below
    // 10.5.
    constexpr float nameFontShare = nameFontHeight / 15.0f;
    constexpr float fieldFontHeight = 12.0f;    // plain letters: a name is typed, not printed
    constexpr float arrowShare = 0.44f;         // an arrow's height against the bar's
    constexpr int smallestArrowWidth = 12;
    constexpr int namePadding = 3;

    // Both ids differ from 0, which is what a dismissed menu returns.
    constexpr int deleteChoice = 1;
    constexpr int keepChoice = 2;

    const char* const factoryHeader = "Factory presets";
    const char* const userHeader = "User presets";
    const char* const noUserPresets = "None saved yet: use Save as";

    // A triangle centred in the area, 0.8 as wide as it is high; at a bar height of 15 it is 6.6
    // high and about 5.3 wide.
    juce::Path arrow (juce::Rectangle<float> area, bool pointsLeft)
    {
        const auto h = area.getHeight() * arrowShare;
        const auto w = h * 0.8f;
        const auto c = area.getCentre();
        juce::Path path;

        if (pointsLeft)
            path.addTriangle (c.x + w * 0.5f, c.y - h * 0.5f, c.x + w * 0.5f, c.y + h * 0.5f, c.x - w * 0.5f, c.y);
        else
            path.addTriangle (c.x - w * 0.5f, c.y - h * 0.5f, c.x - w * 0.5f, c.y + h * 0.5f, c.x + w * 0.5f, c.y);

        return path;
    }
}

PresetBar::PresetBar (MorvaneProcessor& p) : processor (p)
{
    setName ("Preset");
    setTitle ("Preset");
    setTooltip ("Presets: click the name for the menu, the arrows for the previous and next preset.");
    setWantsKeyboardFocus (true);

    nameField.setTitle ("Preset name");
    nameField.setMultiLine (false);
    nameField.setFont (juce::Font (fieldFontHeight));
    nameField.setIndents (2, 0);
    // Only Return stores the name; Escape and a click elsewhere that takes the focus both drop
    // what was typed.
    nameField.onReturnKey = [this] { commitName (nameField.getText()); };
    nameField.onEscapeKey = [this] { cancelNaming(); };
    nameField.onFocusLost = [this] { cancelNaming(); };
    // Added without being shown: beginNaming makes it visible.
    addChildComponent (nameField);

    refresh();
}

PresetBar::~PresetBar() = default;

//==============================================================================
void PresetBar::refresh()
{
    const auto now = processor.getPresetLabel();

    // An unchanged label ends here, so repeated calls cost neither a file read nor a repaint.
    if (now == label)
        return;

    // Set before resolving, because resolveUserPreset finds the file by this name and category.
    label = now;
    resolveUserPreset();
    repaint();
}

void PresetBar::resolveUserPreset()
{
    auto& session = processor.getPresetSession();

    // The file is read only while the session asks for it, not at each change of label.
    if (! session.needsResolving())
        return;

    // A state that names a user preset compares with its file, when the file is still there.
    const auto reading = library.load (library.fileFor (label.name, label.category), processor.getParameterState());

    if (reading.preset.has_value())
        session.resolve (*reading.preset);
}

void PresetBar::setInks (juce::Colour name, juce::Colour soft, juce::Colour accent)
{
    nameInk = name;
    softInk = soft;
    accentInk = accent;
    // The text field draws its own text, so it needs the colour set on it besides the repaint.
    nameField.setColour (juce::TextEditor::textColourId, name);
    repaint();
}

void PresetBar::listAgain()
{
    menu.setItems (processor.getPresetSession().factory(), library.list());
}

void PresetBar::report (const juce::String& message)
{
    if (onMessage)
        onMessage (message);
}

const PresetMenu::Item* PresetBar::currentItem() const
{
    // The pointer leads into the menu's own list, so fetch it after listAgain(), never before. It
    // is null when the label matches no item.
    const auto index = menu.indexOf (label);
    return index >= 0 ? &menu.getItems()[(size_t) index] : nullptr;
}

//==============================================================================
void PresetBar::stepPreset (int direction)
{
    listAgain();

    // A null item means there is nothing to step to, and the present preset stays.
    if (const auto* item = menu.step (label, direction))
        loadItem (*item);
}

void PresetBar::loadItem (const PresetMenu::Item& item)
{
    // Clears an earlier message first, so that one left standing afterwards belongs to this load.
    report ({});

    if (! item.user)
    {
        const auto& bank = processor.getPresetSession().factory();

        // The index was stored when the list was built, so it is checked against the bank before
        // use.
        if (juce::isPositiveAndBelow (item.factoryIndex, (int) bank.size()))
            processor.loadPreset (bank[(size_t) item.factoryIndex], false);
    }
    else
    {
        const auto reading = library.load (item.file, processor.getParameterState());

        // A bad file changes nothing: the message says why.
        if (! reading.preset.has_value())
        {
            report (reading.problem);
            return;
        }

        processor.loadPreset (*reading.preset, true);
    }

    // The label is renewed before onLoaded runs, so a listener that asks the bar for it gets the
    // new preset's.
    refresh();

    if (onLoaded)
        onLoaded();
}

void PresetBar::menuChosen (int result)
{
    // Preset ids are tried first, then action ids; a result that is neither does nothing.
    if (const auto* item = menu.itemForId (result))
    {
        loadItem (*item);
        return;
    }

    const auto action = PresetMenu::actionForId (result);

    if (! action.has_value())
        return;

    switch (*action)
    {
        case PresetMenu::Action::save:       save(); break;
        case PresetMenu::Action::saveAs:     beginNaming (false); break;
        case PresetMenu::Action::rename:     beginNaming (true); break;
        case PresetMenu::Action::remove:     confirmDelete(); break;
        case PresetMenu::Action::showFolder:
            // The folder is created first, since it may not exist before anything has been saved;
            // creating one that exists succeeds.
            if (! library.getFolder().createDirectory() || ! library.getFolder().startAsProcess())
                report ("Cannot open the preset folder " + library.getFolder().getFullPathName() + ".");
            break;
    }
}

void PresetBar::save()
{
    listAgain();

    // With no user file behind the label there is nothing to write over, so Save turns into Save
    // as.
    if (! menu.hasUserFile (label))
    {
        beginNaming (false);
        return;
    }

    auto preset = Preset::capture (processor.getParameterState(), processor.getPatterns());
    preset.name = label.name;
    preset.category = label.category;

    // Saving over a file keeps the words it carries.
    if (const auto* current = currentItem())
        if (const auto before = library.load (current->file, processor.getParameterState()); before.preset.has_value())
            preset.description = before.preset->description;

    // The session is told of the preset only once the file is written; after a failure it keeps
    // its earlier state and the message gives the reason.
    if (const auto saved = library.save (preset); saved.failed())
    {
        report (saved.getErrorMessage());
        return;
    }

    report ({});
    processor.getPresetSession().loaded (preset, true);
    refresh();
}

void PresetBar::beginNaming (bool renaming)
{
    listAgain();

    // A rename needs a user file to act on, while Save as can start from any sound.
    if (renaming && ! menu.hasUserFile (label))
        return;

    naming = renaming ? Naming::rename : Naming::saveAs;
    // The field starts with the name of a user preset only; for a factory preset or an unnamed
    // sound it starts empty and shows the hint. The selection below lets typing replace the old
    // name.
    nameField.setText (label.name.isEmpty() || ! label.user ? juce::String() : label.name, false);
    nameField.setTextToShowWhenEmpty (renaming ? "New name + Enter" : "Name + Enter", softInk);
    nameField.setVisible (true);
    nameField.selectAll();

    // A component that is not on screen cannot take the keyboard focus, and JUCE asserts when
    // asked.
    if (isShowing())
        nameField.grabKeyboardFocus();

    repaint();
}

void PresetBar::cancelNaming()
{
    if (naming == Naming::none)
        return;

    // Cleared before the field is hidden: hiding it can take its focus away, which calls this
    // method again, and the check above then returns at once.
    naming = Naming::none;
    nameField.setVisible (false);
    repaint();
}

void PresetBar::commitName (const juce::String& typed)
{
    const auto name = typed.trim();
    const auto renaming = naming == Naming::rename;

    // This and the later refusals return without cancelNaming, so the field stays open with the
    // typed text for another try.
    if (const auto problem = PresetLibrary::nameProblem (name); problem.isNotEmpty())
    {
        report (problem);
        return;
    }

    // A user preset's copy stays in its folder. A factory category is not carried over, so a sound
    // saved from a factory preset lands among the user presets without a category.
    const auto category = label.user ? label.category : juce::String();
    const auto target = library.fileFor (name, category);
    const auto* current = currentItem();

    // An existing file is refused, except when a rename leads back to the preset's own file, as a
    // change of letter case can where file names ignore case.
    if (target.exists() && ! (renaming && current != nullptr && current->file == target))
    {
        report ("There is already a preset called \"" + name + "\": choose another name, or load it and Save.");
        return;
    }

    if (renaming)
    {
        if (current == nullptr)
            return;

        const PresetLibrary::Entry entry { current->name, current->category, current->file };

        if (const auto renamed = library.rename (entry, name, processor.getParameterState()); renamed.failed())
        {
            report (renamed.getErrorMessage());
            return;
        }

        // The file's contents stay what the mark compares with; only the name changed.
        auto reading = library.load (target, processor.getParameterState());

        if (reading.preset.has_value())
            processor.getPresetSession().loaded (*reading.preset, true);
    }
    else
    {
        auto preset = Preset::capture (processor.getParameterState(), processor.getPatterns());
        preset.name = name;
        preset.category = category;

        if (const auto saved = library.save (preset); saved.failed())
        {
            report (saved.getErrorMessage());
            return;
        }

        processor.getPresetSession().loaded (preset, true);
    }

    report ({});
    cancelNaming();
    refresh();
}

void PresetBar::deleteCurrent()
{
    // The confirmation may have stood open for a while, so the list is read again and the preset
    // looked up afresh before its file is removed.
    listAgain();
    const auto* current = currentItem();

    if (current == nullptr || ! current->user)
        return;

    if (const auto removed = library.remove ({ current->name, current->category, current->file }); removed.failed())
    {
        report (removed.getErrorMessage());
        return;
    }

    // The sound stays as it is; it is just no longer any preset's.
    report ({});
    processor.getPresetSession().restored ({});
    refresh();
}

void PresetBar::confirmDelete()
{
    if (! menu.hasUserFile (label))
        return;

    juce::PopupMenu confirm;
    confirm.addSectionHeader ("Delete \"" + label.name + "\"? Its file goes for good.");
    confirm.addItem (deleteChoice, "Delete");
    confirm.addItem (keepChoice, "Keep it");

    // Dismissing the menu gives 0 and counts as keeping the file. The bar may also be gone by the
    // time the answer comes, hence the SafePointer.
    confirm.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                           [safe = juce::Component::SafePointer<PresetBar> (this)] (int result)
                           {
                               if (safe != nullptr && result == deleteChoice)
                                   safe->deleteCurrent();
                           });
}

//==============================================================================
juce::PopupMenu PresetBar::buildMenu()
{
    // The ids below stand for positions in this list, and menuChosen looks them up in the menu's
    // list as it is when the answer arrives.
    listAgain();
    const auto& items = menu.getItems();
    const auto current = menu.indexOf (label);
    juce::PopupMenu result;

    // Factory presets without a category (Init) at the top, then one sub-menu per category in
    // the bank's order; user presets at the top of their folder, then one sub-menu per folder.
    const auto addSection = [&] (bool user)
    {
        // The first pass adds items without a category directly and notes each category where it
        // first appears; the second builds the sub-menus in that order.
        juce::StringArray categories;

        for (int i = 0; i < (int) items.size(); ++i)
        {
            const auto& item = items[(size_t) i];

            if (item.user != user)
                continue;

            if (item.category.isEmpty())
                result.addItem (PresetMenu::idForItem (i), item.name, true, i == current);
            else
                categories.addIfNotAlreadyThere (item.category);
        }

        for (const auto& category : categories)
        {
            juce::PopupMenu sub;
            bool holdsCurrent = false;

            for (int i = 0; i < (int) items.size(); ++i)
            {
                const auto& item = items[(size_t) i];

                if (item.user == user && item.category == category)
                {
                    sub.addItem (PresetMenu::idForItem (i), item.name, true, i == current);
                    // Marks the sub-menu itself too, so the way to the current preset shows before
                    // it is opened.
                    holdsCurrent = holdsCurrent || i == current;
                }
            }

            result.addSubMenu (category, sub, true, nullptr, holdsCurrent);
        }
    };

    result.addSectionHeader (factoryHeader);
    addSection (false);
    result.addSectionHeader (userHeader);

    // The placeholder is disabled and so cannot be chosen; it borrows an action id because a menu
    // item's id must not be 0.
    if (std::none_of (items.begin(), items.end(), [] (const PresetMenu::Item& item) { return item.user; }))
        result.addItem (PresetMenu::firstActionId, noUserPresets, false);
    else
        addSection (true);

    // Save, Rename and Delete act on a user file, so without one they are greyed.
    const auto ownFile = menu.hasUserFile (label);
    const auto shown = "\"" + PresetMenu::shownName (label) + "\"";
    using Action = PresetMenu::Action;
    result.addSeparator();
    result.addItem (PresetMenu::idForAction (Action::save), ownFile ? "Save " + shown : juce::String ("Save"), ownFile);
    result.addItem (PresetMenu::idForAction (Action::saveAs), "Save as...");
    result.addItem (PresetMenu::idForAction (Action::rename), "Rename...", ownFile);
    result.addItem (PresetMenu::idForAction (Action::remove), "Delete...", ownFile);
    result.addItem (PresetMenu::idForAction (Action::showFolder), "Show the preset folder");
    return result;
}

void PresetBar::showMenu()
{
    // The name's area replaces the whole bar as the target, so the menu opens at the name and not
    // at an arrow.
    buildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea (
                                   localAreaToGlobal (nameArea())),
                               [safe = juce::Component::SafePointer<PresetBar> (this)] (int result)
                               {
                                   if (safe != nullptr && result != 0)
                                       safe->menuChosen (result);
                               });
}

//==============================================================================
juce::Rectangle<int> PresetBar::previousArea() const noexcept
{
    // As wide as the bar is high, but at least 12: a bar 15 high gets 15, one 10 high gets 12.
    return getLocalBounds().withWidth (juce::jmax (smallestArrowWidth, getHeight()));
}

juce::Rectangle<int> PresetBar::nextArea() const noexcept
{
    const auto w = juce::jmax (smallestArrowWidth, getHeight());
    // In a bar 100 wide and 15 high this begins at 85, leaving 15 to 85 for the name. The limit of
    // 0 holds when the bar is narrower than one arrow.
    return getLocalBounds().withTrimmedLeft (juce::jmax (0, getWidth() - w));
}

juce::Rectangle<int> PresetBar::nameArea() const noexcept
{
    return getLocalBounds().withLeft (previousArea().getRight()).withRight (nextArea().getX());
}

PresetBar::Part PresetBar::partAt (juce::Point<int> point) const noexcept
{
    // In a very narrow bar the arrows overlap and the previous one wins: at 20 by 15 they cover 0
    // to 15 and 5 to 20, so a click at 10 steps back.
    if (previousArea().contains (point))
        return Part::previous;

    if (nextArea().contains (point))
        return Part::next;

    return nameArea().contains (point) ? Part::name : Part::none;
}

void PresetBar::paint (juce::Graphics& g)
{
    const auto inkFor = [this] (Part part) { return hovered == part ? accentInk : softInk; };

    g.setColour (inkFor (Part::previous));
    g.fillPath (arrow (previousArea().toFloat(), true));
    g.setColour (inkFor (Part::next));
    g.fillPath (arrow (nextArea().toFloat(), false));

    // The text field covers the name while naming; the arrows are still drawn.
    if (isNaming())
        return;

    const auto area = nameArea().reduced (namePadding, 0);
    const auto font = glass::labelFont (juce::jmax (nameFontHeight, nameFontShare * (float) getHeight()));
    const auto mark = label.modified ? juce::String (" *") : juce::String();
    // Room for the mark is set aside first, so a long name is squeezed or cut and the star stays
    // visible.
    const auto markWidth = juce::roundToInt (font.getStringWidthFloat (mark));
    g.setFont (font);
    g.setColour (hovered == Part::name ? accentInk : (label.name.isEmpty() ? softInk : nameInk));
    g.drawFittedText (PresetMenu::shownName (label), area.withTrimmedRight (markWidth), juce::Justification::centredLeft, 1, 0.9f);

    if (label.modified)
    {
        // The star follows the name but never leaves its reserved room: with 64 available and a
        // mark of 8, a name of 40 puts it at 40 and a name of 90 at 56.
        const auto nameWidth = juce::jmin (area.getWidth() - markWidth,
                                           juce::roundToInt (font.getStringWidthFloat (PresetMenu::shownName (label))));
        g.setColour (accentInk);
        g.drawText (mark, area.withTrimmedLeft (nameWidth).withWidth (markWidth), juce::Justification::centredLeft, false);
    }
}

void PresetBar::resized()
{
    nameField.setBounds (nameArea());
}

void PresetBar::mouseMove (const juce::MouseEvent& e)
{
    // Repaints only when the pointer crosses into another part, not at each movement.
    if (const auto part = partAt (e.getPosition()); part != hovered)
    {
        hovered = part;
        repaint();
    }
}

void PresetBar::mouseExit (const juce::MouseEvent&)
{
    hovered = Part::none;
    repaint();
}

void PresetBar::mouseUp (const juce::MouseEvent& e)
{
    // A release that ends a drag is no click, and while a name is being typed the arrows do not
    // respond either.
    if (! e.mouseWasClicked() || isNaming())
        return;

    switch (partAt (e.getPosition()))
    {
        case Part::previous: stepPreset (-1); break;
        case Part::next:     stepPreset (1); break;
        case Part::name:     showMenu(); break;
        case Part::none:     break;
    }
}

bool PresetBar::keyPressed (const juce::KeyPress& key)
{
    // Returning false lets the key travel on to the parent, so shortcuts with modifiers still
    // reach it.
    if (isNaming() || key.getModifiers().isAnyModifierKeyDown())
        return false;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey)
        stepPreset (-1);
    else if (code == juce::KeyPress::rightKey || code == juce::KeyPress::downKey)
        stepPreset (1);
    else if (code == juce::KeyPress::spaceKey || code == juce::KeyPress::returnKey)
        showMenu();
    else
        return false;

    return true;
}

// A combo box whose value is the preset's name, said "changed" where the bar marks it, and whose
// press opens the menu.
std::unique_ptr<juce::AccessibilityHandler> PresetBar::createAccessibilityHandler()
{
    auto actions = juce::AccessibilityActions {}
                       .addAction (juce::AccessibilityActionType::press, [this] { showMenu(); })
                       .addAction (juce::AccessibilityActionType::showMenu, [this] { showMenu(); });

    return std::make_unique<SpokenValueHandler> (*this, juce::AccessibilityRole::comboBox, std::move (actions), [this]
    {
        // The label is read when the text is asked for, so the spoken value follows each refresh
        // without being set separately.
        const auto& shown = getLabel();
        return PresetMenu::shownName (shown) + (shown.modified ? ", changed" : "");
    });
}
