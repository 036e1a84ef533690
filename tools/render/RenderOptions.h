#pragma once

#include "SimulatedTransport.h"
#include "engine/PatternLine.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** A press of STOP or REVERSE at a song position, held until its release (or to the end). */
struct TimedPress
{
    enum class Button { stop, reverse };

    Button button = Button::stop;
    double pressBeat = 0.0;
    std::optional<double> releaseBeat;
};

/** A MIDI note played at a song position, held until its release (or to the end). */
struct TimedNote
{
    int note = 60;
    int velocity = 100;
    double onBeat = 0.0;
    std::optional<double> offBeat;
};

/** A parameter given on the command line: its ID and the value as typed, in the parameter's
    own units ("2", "-3.5") or as its value text ("1 bar", "Spin up", "on"). */
struct ParameterSetting
{
    juce::String id;
    juce::String value;
};

/** Everything the command line asks of one offline render. */
struct RenderOptions
{
    juce::File input;                  // empty: render the built-in demo loop
    juce::File output;
    juce::File plot;                   // empty: no plot
    juce::File state;                  // empty: start from a fresh instance
    juce::File savedState;             // empty: the state after the render is not kept
    juce::String preset;               // a factory preset's name or a preset file; empty: none
    juce::File gallery;                // empty: one render; else every factory preset into this folder

    // The simulated host's transport; its sample rate is the input's.
    SimulatedTransport::Song host;
    int blockSize = 512;

    // The demo loop, used when there is no input.
    int demoBars = 8;
    double demoSampleRate = 48000.0;

    std::vector<ParameterSetting> settings;
    std::vector<TimedPress> presses;
    std::vector<TimedNote> notes;
    std::optional<std::vector<Cue>> cues;   // empty: keep the cues of the state (none when fresh)

    bool showHelp = false;
    bool listPresets = false;
};

/** The performance every factory preset plays in the gallery, over the demo loop: its patterns
    for four bars, STOP held through bar 5, its patterns again to the end. */
inline constexpr double galleryStopBeat = 16.0;
inline constexpr double galleryReleaseBeat = 20.0;

/** The outcome of reading a command line: the options, or the one-line reason they are wrong. */
struct ParsedCommandLine
{
    RenderOptions options;
    juce::String error;

    bool failed() const noexcept { return error.isNotEmpty(); }
};

/** Reads the tool's arguments (without the program name). Relative paths are taken from the
    working directory. */
ParsedCommandLine parseCommandLine (const juce::StringArray& arguments);

/** Reads cues in the editor hook's text form, items separated by ";": "stop:START:LENGTH",
    "reverse:START:LENGTH" or "pattern:N:START:LENGTH". Unlike the hook, a malformed item is an
    error (named in the returned text) rather than skipped. */
juce::String parseCues (const juce::String& text, std::vector<Cue>& cues);

/** The usage text printed by --help. */
juce::String usageText();
