#pragma once

#include "processor/Preset.h"

#include <vector>

/** The factory bank, built in code and embedded in the module: "Init" (the state a fresh
    instance starts in) first, then whole performances by category, each with its patterns
    drawn for it where a starting pattern does not serve. The parameter state gives the
    defaults every preset starts from. */
std::vector<Preset> makeFactoryPresets (const juce::AudioProcessorValueTreeState& parameters);

/** The factory bank's categories, in menu order; "Init" has none. */
const juce::StringArray& factoryCategories();
