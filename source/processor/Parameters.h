#pragma once

#include "engine/BeatLengths.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The automatable parameters' IDs: the keys hosts automate and saved states store. */
namespace ParameterIds
{
    inline constexpr const char* stop = "stop";
    inline constexpr const char* stopLength = "stopLength";
    inline constexpr const char* stopShape = "stopShape";
    inline constexpr const char* start = "start";
    inline constexpr const char* startLength = "startLength";
    inline constexpr const char* quantize = "quantize";
    inline constexpr const char* pattern = "pattern";
    inline constexpr const char* reverse = "reverse";
    inline constexpr const char* stayStopped = "stayStopped";
    inline constexpr const char* pitch = "pitch";
    inline constexpr const char* machine = "machine";
    inline constexpr const char* drive = "drive";
    inline constexpr const char* scratch = "scratch";

    /** All thirteen, in the order the host sees them. */
    inline constexpr std::array<const char*, 13> all { stop,    stopLength,  stopShape, start, startLength,
                                                       quantize, pattern,    reverse,   stayStopped,
                                                       pitch,   machine,     drive,     scratch };
}

/** "1/4 beat" .. "4 bars": slow-down and spin-up times. A bar here is always 4 beats. */
const juce::StringArray& lengthChoices();

/** "Until let go", "None", then the length choices: how long a stop stands still. */
const juce::StringArray& stayChoices();

/** "Clean", "Vinyl", "Tape": the machine a stop behaves like. */
const juce::StringArray& machineChoices();


/** The thirteen parameters, in host order, with their IDs, names, ranges and defaults. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
