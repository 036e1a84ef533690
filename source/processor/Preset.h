#pragma once

#include "model/PatternModel.h"
#include "processor/Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

/** One whole performance: every sound and stop setting (all parameters but the momentary STOP
    and REVERSE) and the eight pattern slots, with a name, a category and a one-line
    description. Cues belong to the song and interface choices to the user: a preset holds
    neither. */
struct Preset
{
    juce::String name, category, description;

    /** Raw values in each parameter's own units (a choice's index), in host order; STOP and
        REVERSE are never part of a preset and stay unset. */
    std::array<std::optional<float>, numParameters> values {};
    std::array<PatternModel::Slot, PatternModel::numSlots> slots {};

    /** True for the parameters a preset carries. */
    static bool carries (Param param) noexcept { return param != Param::stop && param != Param::reverse; }

    /** The parameters and slots of a running instance, named as given. */
    static Preset capture (const juce::AudioProcessorValueTreeState& parameters, const PatternModel& patterns);

    /** True when the instance's parameters and slots are what this preset sets. */
    bool matches (const juce::AudioProcessorValueTreeState& parameters, const PatternModel& patterns) const;

    /** The sound of the preset, without its name, category and description. */
    bool sameSettings (const Preset& other) const noexcept;
};

/** The state a fresh instance starts in: every parameter at its default, slot n holding
    starting pattern n. */
Preset initPreset (const juce::AudioProcessorValueTreeState& parameters);

/** A preset read from text, or the one-line reason it could not be. */
struct PresetReading
{
    std::optional<Preset> preset;
    juce::String problem;
};

/** The preset file's text: a "MorvanePreset" document in the saved state's vocabulary (PARAM
    elements with id and value, Pattern elements as the saved state writes them). */
juce::String presetToText (const Preset& preset);

/** Reads a preset file's bytes through the same checks as a saved state: valid UTF-8, a plain
    shape within the state's nesting limit, our own root. Unknown parameters and elements are
    skipped (a later version's file loads what is known), a value outside a parameter's range is
    clamped, a missing parameter takes its default and a missing slot its starting pattern.
    The layout gives the parameters' ranges and defaults. */
PresetReading readPreset (const void* data, size_t sizeInBytes, const juce::AudioProcessorValueTreeState& parameters);
