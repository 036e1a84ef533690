#pragma once

#include "processor/PresetLabel.h"
#include "processor/PresetLibrary.h"

#include <optional>
#include <vector>

/** What the preset bar offers, as plain data the tests read without a window: the factory
    presets and the user's files in menu order, stepping through them with the arrows, and the
    menu's item numbers for presets and actions. */
class PresetMenu final
{
public:
    /** One preset the menu lists: a factory one by its place in the bank, or a user file. */
    struct Item
    {
        juce::String name, category;
        bool user = false;
        int factoryIndex = -1;
        juce::File file;
    };

    enum class Action : int
    {
        save = 1,
        saveAs,
        rename,
        remove,
        showFolder
    };

    static constexpr int firstPresetId = 1;
    static constexpr int firstActionId = 100000;

    /** The factory bank in its own order, then the user's files by category and name. */
    void setItems (const std::vector<Preset>& factory, const std::vector<PresetLibrary::Entry>& user);

    const std::vector<Item>& getItems() const noexcept { return items; }

    /** Where the preset a label names sits in the list, or -1. */
    int indexOf (const PresetLabel& label) const;

    /** The preset a step of the arrows lands on, wrapping at both ends; from a preset not in the
        list the first step forward lands on the first, back on the last. Nothing when the list is
        empty. */
    const Item* step (const PresetLabel& from, int direction) const;

    /** What the bar shows: the name, or "No preset" for a state that names none. */
    static juce::String shownName (const PresetLabel& label);

    /** The name with the mark that anything differs from the preset. */
    static juce::String markedName (const PresetLabel& label);

    /** Save, Rename and Delete work on the loaded preset's own file. */
    bool hasUserFile (const PresetLabel& label) const;

    static int idForItem (int index) noexcept { return firstPresetId + index; }
    static int idForAction (Action action) noexcept { return firstActionId + (int) action; }

    /** The item a menu result picks, or nothing. */
    const Item* itemForId (int id) const;

    /** The action a menu result picks, or nothing. */
    static std::optional<Action> actionForId (int id) noexcept;

private:
    std::vector<Item> items;
};
