#pragma once

#include "model/PatternModel.h"
#include "processor/PresetLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <optional>

/** Writes the plug-in's whole state (the parameter state with the interface preferences it
    carries, the patterns, the cues and which preset is loaded) as one "MorvaneState" document
    in the framework's binary XML envelope. */
void writeSavedState (juce::AudioProcessorValueTreeState& parameters, const PatternModel& patterns,
                      const PresetLabel& label, juce::MemoryBlock& destData);

/** Restores what a saved document names; anything unreadable is ignored and changes nothing.
    Returns the preset the state names (an unnamed one when it was saved before presets), or
    nothing when the document was not read at all. */
std::optional<PresetLabel> readSavedState (juce::AudioProcessorValueTreeState& parameters, PatternModel& patterns,
                                           const void* data, int sizeInBytes);

/** The pieces of the saved state's vocabulary that preset files share. */
namespace savedState
{
    /** Tag and attribute names match whatever their case, as the framework's own look-ups do. */
    bool isNamed (const juce::XmlElement& element, const juce::Identifier& name);
    const juce::XmlElement* firstChildNamed (const juce::XmlElement& parent, const juce::Identifier& name);

    /** A whole integer attribute saturated to the int range; nothing when missing or malformed. */
    std::optional<int> integerAttribute (const juce::XmlElement& element, const juce::Identifier& name);

    /** The "Patterns" element of eight slots, as the saved state writes it. */
    std::unique_ptr<juce::XmlElement> slotsElement (const std::array<PatternModel::Slot, PatternModel::numSlots>& slots);

    /** The slots a "Patterns" element names, read as the saved state reads them. */
    std::array<std::optional<PatternModel::Slot>, PatternModel::numSlots> readSlots (const juce::XmlElement& patterns);

    /** A document read only when its bytes are valid UTF-8 and its shape is plain and within
        the saved state's nesting limit; nothing otherwise. */
    std::unique_ptr<juce::XmlElement> parsePlainXml (const char* utf8, size_t sizeInBytes);
}
