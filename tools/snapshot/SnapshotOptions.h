#pragma once

#include "SimulatedTransport.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

/** A parameter given on the command line: its ID and its value in the parameter's own units. */
struct SnapshotSetting
{
    juce::String id;
    float value = 0.0f;
};

/** Everything one snapshot asks for: the window, the look, the simulated host and the presses. */
struct SnapshotOptions
{
    juce::File output { juce::File::getCurrentWorkingDirectory().getChildFile ("morvane-snapshot.png") };
    std::optional<juce::Point<int>> size;   // none: the editor's own size (which the hooks may set)
    float scale = 1.0f;                 // pixels per editor pixel in the picture

    // The editor's timer ticks to run, each after 33 ms of audio.
    int ticks = 30;

    // The simulated host's transport; the snapshot plays at its own sample rate.
    SimulatedTransport::Song host;

    // Interface preferences, stored in the processor before the window opens, as a reopened project would.
    int theme = 0;
    int skin = 0;
    bool mono = false;
    int layout = 0;
    float shareTop = 1.0f;
    float shareSide = 0.6f;
    int finish = 0;
    int view = 0;
    std::optional<int> page;            // an EditorPage value; none: the page the editor opens on
    int car = 0;                        // the Car view's car 0..7, paint 0..9 and camera 0 top, 1 chase, 2 side
    int paint = 0;
    int camera = 0;

    std::vector<SnapshotSetting> settings;
    std::optional<int> stopTick;        // STOP is pressed at this tick and held
    std::optional<int> reverseTick;     // REVERSE is pressed at this tick and held
    std::optional<int> releaseTick;     // STOP is let go at this tick

    bool zoomed = false;                // the Disc view zooms in as while a control is pointed at
    std::optional<int> clickStopTick;   // STOP is clicked at this tick, as the mouse would
    juce::String hover;                 // the button the mouse rests over, by its text or name
    juce::String focus;                 // the control the focus ring is around, by its text or title

    // The Patterns and Cues pages.
    std::optional<int> slot;            // the pattern slot 1..8 shown for editing
    std::vector<juce::Point<float>> points;     // added to the shown slot's time line, 0..1 each
    juce::String cues;                  // as MORVANE_TEST_CUES takes them: stop:4:2;pattern:3:8:4;reverse:16:1
    std::optional<int> pick;            // the cue picked in the timeline, by its place in the sorted list

    // The preset bar.
    juce::String preset;                // a factory preset loaded before the window opens (--set then marks it)
    bool presetMenu = false;            // the preset menu open under the bar

    bool showHelp = false;
};

/** The options, or the one-line reason the command line is wrong. */
struct ParsedSnapshotOptions
{
    SnapshotOptions options;
    juce::String error;

    bool failed() const noexcept { return error.isNotEmpty(); }
};

/** Reads the tool's arguments (without the program name). */
ParsedSnapshotOptions parseSnapshotOptions (const juce::StringArray& arguments);

/** The text printed by --help. */
juce::String snapshotUsage();
