#pragma once

#include "editor/EditorLayout.h"
#include "editor/InterfacePreferences.h"
#include "engine/PatternLine.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>

/** The MORVANE_TEST_ variables that open the window in a given state for automated pictures and
    tests, read once into a plain description that the editor then applies in its own order.
    Malformed values never fail: an unreadable number is 0, an unknown word is ignored, a cue of
    the wrong shape is skipped, and indexes and sizes are clamped. */
struct EnvironmentHooks
{
    /** Reads a variable by its full name; empty when it is not set. */
    using Getter = std::function<juce::String (const char* name)>;

    struct ParameterValue
    {
        juce::String id;
        double value = 0.0;             // in the parameter's own units
    };

    std::optional<int> pattern;                     // 0..8
    int stopAfterTicks = 0;                         // 0: never
    std::optional<juce::Array<Cue>> cues;
    std::optional<int> pick;                        // only with cues; checked against the sorted list
    EditorPage page = EditorPage::deck;
    std::vector<ParameterValue> parameters;
    bool holdZoom = false;
    std::optional<int> paint, car, camera;
    juce::StringArray lookWords;
    std::optional<juce::Point<float>> drag;         // offset from the split handle's centre
    bool openLookMenu = false;
    std::optional<EditorView> view;
    std::optional<juce::Point<int>> size;           // clamped to the window's limits

    /** Reads every hook through the getter. */
    static EnvironmentHooks read (const Getter& getVariable);

    /** Reads the process environment. */
    static EnvironmentHooks fromEnvironment();

    /** Puts the car, paint and camera hooks in place of the stored choices. */
    void applyCarChoice (InterfacePreferences& preferences) const;

    /** Applies the look words to the editor's copy of the preferences, in order. */
    void applyLook (InterfacePreferences& preferences) const;

    /** The picked cue when it names one of count cues. */
    std::optional<int> pickAmong (int count) const;

    /** A leading integer as the C library reads one, 0 when there is none; saturates at the int range. */
    static int readInteger (const juce::String& text);

    /** A decimal as the interface reads one; anything not finite reads as 0. */
    static double readDecimal (const juce::String& text);
};
