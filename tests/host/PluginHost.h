#pragma once

#include "SimulatedTransport.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The built Morvane.vst3, or the one MORVANE_TEST_VST3 names: the bundle, or on Windows the
    module file inside it. */
juce::File morvaneBundle();

/** Loads the built bundle through JUCE's VST3 hosting, prepared for the given rate and block
    size, stereo in and out. Fails the calling test when it cannot. */
std::unique_ptr<juce::AudioPluginInstance> loadMorvane (double sampleRate = 48000.0, int blockSize = 512);

/** The thirteen parameter IDs in the order the plug-in gives them to a host. */
const juce::StringArray& parameterIdsInHostOrder();

/** The plug-in's parameter with the given ID (found by its place in host order), or null. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& id);

/** Sets a parameter in its own units (choice index, 0/1, or the float's value). */
void setParameter (juce::AudioPluginInstance& plugin, const juce::String& id, float value);

/** The names in the module's program lists, read through its unit information as Steinberg's
    validator reads them (the framework's host shows no list of one program). */
juce::StringArray programNamesOf (juce::AudioPluginInstance& plugin);

/** The plug-in's own document ("MorvaneState") inside the state a VST3 host saved for it. */
std::unique_ptr<juce::XmlElement> pluginDocumentOf (const juce::MemoryBlock& hostState);
