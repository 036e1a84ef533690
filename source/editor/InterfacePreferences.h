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
    parameter tree, so they travel with the host project. The editor reads them when it opens
    and when the host restores a state, and after a change writes what changed, so a choice
    the host restored meanwhile is never overwritten with an old copy.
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

    /** Stores the choices that differ from before, in the order "theme", "mono", "layout",
        "shareTop", "shareSide", "finish", "skin", "car", "paint", "carCamera". */
    void write (juce::ValueTree& state, const InterfacePreferences& before) const;

    /** The stored "view", 0 (Disc) when there is none. */
    static int readView (const juce::ValueTree& state);

    /** Stores "view" when it differs from what is stored. */
    static void writeView (juce::ValueTree& state, int view);
};
