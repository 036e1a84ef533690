#pragma once

#include "controls/PresetMenu.h"
#include "processor/MorvaneProcessor.h"
#include "processor/PresetLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The preset bar beside the logo: the loaded preset's name with a mark when anything differs
    from it, arrows to the previous and next preset, and a click on the name for the menu of
    factory presets by category, user presets by folder and the actions on them. Names are typed
    in place (no modal loops); a delete is confirmed in a second menu. Every load goes through
    the processor's loadPreset. */
class PresetBar final : public juce::Component,
                        public juce::SettableTooltipClient
{
public:
    explicit PresetBar (MorvaneProcessor& processor);
    ~PresetBar() override;

    /** Where user presets are read and written; tests point it at a scratch folder. */
    PresetLibrary& getLibrary() noexcept { return library; }
    const PresetLibrary& getLibrary() const noexcept { return library; }

    /** Reads the loaded preset's label and the user folder again; the editor calls it on its timer. */
    void refresh();

    /** The inks the frame draws its lettering in: the name, the arrows and mark, the highlight. */
    void setInks (juce::Colour name, juce::Colour soft, juce::Colour accent);

    /** Called with a one-line message for the window to show when an action fails ("" clears it). */
    std::function<void (const juce::String&)> onMessage;

    /** Called after a preset was loaded, so the pages show its patterns. */
    std::function<void()> onLoaded;

    //==============================================================================
    // What the mouse and the menu do, reachable from tests.
    void stepPreset (int direction);
    void loadItem (const PresetMenu::Item& item);
    void menuChosen (int result);
    void save();

    /** Opens the name field for Save as (false) or Rename (true). */
    void beginNaming (bool renaming);
    void commitName (const juce::String& name);
    void cancelNaming();
    bool isNaming() const noexcept { return naming != Naming::none; }

    /** Deletes the loaded user preset; the menu asks first, through confirmDelete. */
    void deleteCurrent();

    /** The whole menu, as it opens. */
    juce::PopupMenu buildMenu();

    /** Opens the menu under the name, as a click on it does. */
    void showMenu();

    const PresetMenu& getMenu() const noexcept { return menu; }
    const PresetLabel& getLabel() const noexcept { return label; }
    juce::String getShownText() const { return PresetMenu::markedName (label); }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The keys: the arrows step to the previous or next preset, Space and Enter open the menu;
        any other key goes on to the host. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** The parts of the bar at its size: the arrows at the ends, the name between. */
    juce::Rectangle<int> previousArea() const noexcept;
    juce::Rectangle<int> nextArea() const noexcept;
    juce::Rectangle<int> nameArea() const noexcept;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    enum class Naming { none, saveAs, rename };
    enum class Part { none, previous, name, next };

    Part partAt (juce::Point<int> point) const noexcept;
    void confirmDelete();
    void listAgain();
    void report (const juce::String& message);
    void resolveUserPreset();
    const PresetMenu::Item* currentItem() const;

    MorvaneProcessor& processor;
    PresetLibrary library;
    PresetMenu menu;
    PresetLabel label;
    Naming naming = Naming::none;
    Part hovered = Part::none;
    juce::TextEditor nameField;
    juce::Colour nameInk { juce::Colours::white }, softInk { juce::Colours::grey }, accentInk { juce::Colours::orange };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};
