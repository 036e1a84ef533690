#pragma once

#include "editor/EditorLayout.h"

#include <juce_data_structures/juce_data_structures.h>

/** The names the interface preferences are stored under, as properties of the processor's
    parameter tree and so in saved states: the editor, the tools and the benchmarks all set and
    read them by these. */
namespace preferenceKey
{
    inline const juce::Identifier theme { "theme" };
    inline const juce::Identifier mono { "mono" };
    inline const juce::Identifier layout { "layout" };
    inline const juce::Identifier shareTop { "shareTop" };
    inline const juce::Identifier shareSide { "shareSide" };
    inline const juce::Identifier finish { "finish" };
    inline const juce::Identifier skin { "skin" };
    inline const juce::Identifier view { "view" };
    inline const juce::Identifier car { "car" };
    inline const juce::Identifier paint { "paint" };
    inline const juce::Identifier carCamera { "carCamera" };
}

/** The interface choices the editor keeps a copy of: they live as properties of the processor's
    parameter tree, so they travel with the host project. The editor reads them once when it
    opens and writes its copy back after every change.
*/
struct InterfacePreferences
{
    int skin = 0;                               // 0 Normal, 1 Nova Edition
    int theme = 0;                              // 0 dark, 1 light
    bool mono = false;                          // black and white
    LayoutMode layout = LayoutMode::viewOnTop;
    float shareTop = 1.0f;
    float shareSide = 0.6f;
    int finish = 0;                             // Gear panel: 0 Bronze, 1 Black, 2 Silver, 3 Cream, 4 Navy
    int car = 0, paint = 0, carCamera = 0;      // Car view: the car 0..7, its paint 0..9, camera 0 top, 1 chase, 2 side

    static constexpr int lastFinish = 4;

    /** The stored choices; a missing or malformed property gives its default, an out-of-range one is clamped. */
    static InterfacePreferences read (const juce::ValueTree& state);

    /** Stores "theme", "mono", "layout", "shareTop", "shareSide", "finish" and "skin", in this order. */
    void write (juce::ValueTree& state) const;

    /** Stores "car" then "paint", when the Car view reports a new choice. */
    void writeCar (juce::ValueTree& state) const;

    /** Stores "carCamera", when the Car view reports a new camera. */
    void writeCamera (juce::ValueTree& state) const;

    /** The stored "view", 0 (Disc) when there is none. */
    static int readView (const juce::ValueTree& state);

    /** Stores "view" when it differs from what is stored. */
    static void writeView (juce::ValueTree& state, int view);
};
