#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The inks of the two drawing surfaces, the pattern editor and the cue timeline: a plain ground
    with a faint grid, so that the lines, points and blocks on it read first. The dark theme
    draws them near-black, the light theme as a pale card on the page.
*/
namespace surfaceInk
{
    struct Inks
    {
        juce::Colour ground;
        juce::Colour barLine;     // grid lines on bars (and the pattern's beats)
        juce::Colour fineLine;    // the finer grid lines between them
        juce::Colour border;
        juce::Colour dimText;     // rulers, axis labels, hints
        juce::Colour brightText;  // the time line, block labels, the picked block's frame
        juce::Colour pageText;    // rulers and axis labels beside the surface, on the page itself
    };

    inline const Inks dark { juce::Colour (0xff0d0d11), juce::Colour (0xff2a2c32), juce::Colour (0xff17181b),
                             juce::Colour (0xff3b3e45), juce::Colour (0xffa3a6ad), juce::Colour (0xffe9e9eb),
                             juce::Colour (0xffa3a6ad) };

    inline const Inks light { juce::Colour (0xfffbfaf8), juce::Colour (0xffc4bfc8), juce::Colour (0xffe7e3e6),
                              juce::Colour (0xff837d88), juce::Colour (0xff5a5460), juce::Colour (0xff1e1a22),
                              juce::Colour (0xff5a5460) };

    inline const Inks& forTheme (bool lightTheme) noexcept
    {
        return lightTheme ? light : dark;
    }

    /** The inks for the theme the component is drawn in, with the page text and the border kept
        readable on the page around the surface (on the Gear view, the panel's face).
    */
    Inks of (const juce::Component& component);
}
