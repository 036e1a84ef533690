#pragma once

#include "editor/InterfacePreferences.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The Look menu as plain data: what it lists and ticks for a set of preferences, and what a
    chosen item does to them. The editor turns the entries into a popup menu and applies the
    result; tests read both without opening a menu. */
namespace lookMenu
{
    enum ItemId : int
    {
        dark = 1,
        light = 2,
        blackAndWhite = 3,
        viewOnTop = 10,
        viewAtSide = 11,
        bigControls = 12,
        firstFinish = 20,           // Bronze; the five finishes follow in order
        resizeTip = 30,
        normalSkin = 40,
        novaSkin = 41
    };

    struct Entry
    {
        enum class Kind { header, item, separator };

        Kind kind = Kind::item;
        int id = 0;
        juce::String text;
        bool enabled = true;
        bool ticked = false;
    };

    /** The names of the Gear panel's five finishes, in their stored order. */
    const juce::StringArray& finishNames();

    /** The menu from top to bottom for what is chosen now. */
    std::vector<Entry> entries (const InterfacePreferences& preferences);

    /** What a menu result leads to. */
    struct Outcome
    {
        InterfacePreferences preferences;
        bool chosen = false;            // an item was picked: save and redraw
        bool showGear = false;          // a finish was picked while another view showed
    };

    /** Applies a menu result (0 or less when the menu was dismissed). */
    Outcome apply (InterfacePreferences preferences, int result, bool gearShowing);
}
