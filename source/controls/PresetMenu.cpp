/*
 * Keeps factory presets and user files in one flat list and answers by row: a label is looked up
 * to its row, a step of the arrows moves from that row, and a menu id is the row plus an offset.
 * Until setItems has filled the list, lookups find nothing. The Item pointers handed out point
 * into the list, so the next setItems invalidates them.
 */
#include "controls/PresetMenu.h"

namespace
{
    constexpr const char* noPreset = "No preset";
    constexpr const char* modifiedMark = " *";
}

void PresetMenu::setItems (const std::vector<Preset>& factory, const std::vector<PresetLibrary::Entry>& user)
{
    items.clear();

    for (int i = 0; i < (int) factory.size(); ++i)
        items.push_back ({ factory[(size_t) i].name, factory[(size_t) i].category, false, i, {} });

    for (const auto& entry : user)
        items.push_back ({ entry.name, entry.category, true, -1, entry.file });
}

int PresetMenu::indexOf (const PresetLabel& label) const
{
    if (label.name.isEmpty())
        return -1;

    for (int i = 0; i < (int) items.size(); ++i)
    {
        const auto& item = items[(size_t) i];

        // Factory names are unique in the bank; a user file is also known by its folder.
        if (item.user == label.user && item.name == label.name && (! item.user || item.category == label.category))
            return i;
    }

    return -1;
}

const PresetMenu::Item* PresetMenu::step (const PresetLabel& from, int direction) const
{
    if (items.empty())
        return nullptr;

    const auto count = (int) items.size();
    const auto at = indexOf (from);

    if (at < 0)
        return &items[direction >= 0 ? 0 : (size_t) (count - 1)];

    // Adding count before the second modulo keeps a step back from row 0 in range: with 5 items,
    // (-1 % 5 + 5) % 5 gives 4.
    const auto next = ((at + (direction >= 0 ? 1 : -1)) % count + count) % count;
    return &items[(size_t) next];
}

juce::String PresetMenu::shownName (const PresetLabel& label)
{
    return label.name.isEmpty() ? juce::String (noPreset) : label.name;
}

juce::String PresetMenu::markedName (const PresetLabel& label)
{
    return shownName (label) + (label.modified ? modifiedMark : "");
}

bool PresetMenu::hasUserFile (const PresetLabel& label) const
{
    return label.user && indexOf (label) >= 0;
}

const PresetMenu::Item* PresetMenu::itemForId (int id) const
{
    const auto index = id - firstPresetId;
    // Ids start at 1, so the 0 of a dismissed JUCE menu becomes index -1 and picks nothing.
    return juce::isPositiveAndBelow (index, (int) items.size()) && id < firstActionId ? &items[(size_t) index] : nullptr;
}

std::optional<PresetMenu::Action> PresetMenu::actionForId (int id) noexcept
{
    const auto action = id - firstActionId;

    // The bounds rely on save and showFolder staying the first and last enumerators; id 100003
    // gives 3, which is rename.
    if (action < (int) Action::save || action > (int) Action::showFolder)
        return std::nullopt;

    return (Action) action;
}
