#pragma once

#include <juce_core/juce_core.h>

class MorvaneProcessor;

/** Writes the processor's whole state (parameters, interface preferences, patterns and cues) as
    one "MorvaneState" document in the framework's binary XML envelope. */
void writeSavedState (MorvaneProcessor& processor, juce::MemoryBlock& destData);

/** Restores what a saved document names; anything unreadable is ignored and changes nothing. */
void readSavedState (MorvaneProcessor& processor, const void* data, int sizeInBytes);
