#pragma once

#include "model/PatternModel.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Writes the plug-in's whole state (the parameter state with the interface preferences it
    carries, the patterns and the cues) as one "MorvaneState" document in the framework's binary
    XML envelope. */
void writeSavedState (juce::AudioProcessorValueTreeState& parameters, const PatternModel& patterns,
                      juce::MemoryBlock& destData);

/** Restores what a saved document names; anything unreadable is ignored and changes nothing. */
void readSavedState (juce::AudioProcessorValueTreeState& parameters, PatternModel& patterns,
                     const void* data, int sizeInBytes);
