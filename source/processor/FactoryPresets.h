#pragma once

#include "processor/Preset.h"

#include <memory>
#include <vector>

/** The factory bank, built in code and embedded in the module: "Init" (the state a fresh
    instance starts in) first, then whole performances by category, each with its patterns
    drawn for it where a starting pattern does not serve. The parameter state gives the
    defaults every preset starts from. */
std::vector<Preset> makeFactoryPresets (const juce::AudioProcessorValueTreeState& parameters);

/** The factory bank every instance of the process shares: built by the first instance that
    asks while no other holds it (every instance's parameters have the same defaults), so a
    later one takes it as it is instead of building its own. Any thread but the audio thread. */
std::shared_ptr<const std::vector<Preset>> sharedFactoryPresets (const juce::AudioProcessorValueTreeState& parameters);

/** The factory bank's categories, in menu order; "Init" has none. */
const juce::StringArray& factoryCategories();
