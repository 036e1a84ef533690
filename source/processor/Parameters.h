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
}

/** "1/4 beat" .. "4 bars": slow-down and spin-up times. A bar here is always 4 beats. */
const juce::StringArray& lengthChoices();

/** "Until let go", "None", then the length choices: how long a stop stands still. */
const juce::StringArray& stayChoices();

/** "Clean", "Vinyl", "Tape": the machine a stop behaves like. */
const juce::StringArray& machineChoices();

/** The start parameter's "Spin up", after its "Instant": the track spins back up after a stop. */
inline constexpr int spinUpStart = 1;


/** The parameters in the order the host sees them; the processor's handles are indexed by it. */
enum class Param : int
{
    stop, stopLength, stopShape, start, startLength, quantize, pattern, reverse, stayStopped,
    pitch, machine, drive, scratch
};

inline constexpr int numParameters = (int) Param::scratch + 1;

/** Every parameter's ID, in host order. */
const std::array<const char*, numParameters>& allParameterIds();

/** The parameters, in host order, with their IDs, names, ranges and defaults. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** The parameters of a state built from createParameterLayout(), looked up once by ID so that
    nothing looks one up by its ID again: the raw values the audio thread reads, and the
    parameters the press gestures set. */
class ParameterHandles final
{
public:
    explicit ParameterHandles (juce::AudioProcessorValueTreeState& state);

    /** The raw value (in the parameter's own units, a choice's index) as the audio thread reads it. */
    float value (Param param) const noexcept;

    /** A choice's or a switch's raw value as a whole number. */
    int index (Param param) const noexcept        { return (int) value (param); }

    juce::RangedAudioParameter& parameter (Param param) const noexcept;

private:
    std::array<std::atomic<float>*, numParameters> values {};
    std::array<juce::RangedAudioParameter*, numParameters> parameters {};
};
