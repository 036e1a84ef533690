#pragma once

#include <juce_core/juce_core.h>

/** Which preset an instance last loaded, as the saved state carries it: its name and category,
    whether it is one of the user's files, and whether anything was changed since. An empty
    name is no preset at all (a state from before presets). */
struct PresetLabel
{
    juce::String name, category;
    bool user = false;
    bool modified = false;

    bool operator== (const PresetLabel& other) const noexcept
    {
        return name == other.name && category == other.category && user == other.user && modified == other.modified;
    }
};
