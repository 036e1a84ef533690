#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glass
{
/** The choices the accent colours depend on: the interface preferences and the view that shows. */
struct LookChoice
{
    int skin = 0;             // 0 Normal, 1 Nova Edition
    bool lightTheme = false;  // the "theme" preference is light
    bool mono = false;        // black and white
    int view = 0;             // the editor's view index: 0 Disc, 1 Car, 2 Gear
    int finish = 0;           // the Gear panel's finish, 0 to 4
};

/** The theme values that the editor stores on itself for everything below to read. */
struct ThemeValues
{
    bool light = false;
    juce::Colour accent;
    juce::Colour accent2;
};

/** Light or dark and the two accents for a choice. The Gear view takes light or dark from its
    panel finish rather than from the theme; black and white wins over every skin and view.
*/
ThemeValues themeFor (const LookChoice& choice);

/** Stores "light", "mono", "skin", "accent" and "accent2" for the choice on the component
    (the editor), colours in the form the theme readers accept. "gear" is the view's to set.
*/
void storeTheme (juce::Component& component, const LookChoice& choice);
} // namespace glass
