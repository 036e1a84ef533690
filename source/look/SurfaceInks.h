#pragma once

#include <juce_graphics/juce_graphics.h>

/** The inks of the two drawing surfaces, the pattern editor and the cue timeline: a near-black
    ground with a faint grid, so that the lines, points and blocks on it read first. */
namespace surfaceInk
{
    inline const juce::Colour ground { 0xff0d0d11 };
    inline const juce::Colour barLine { 0xff2a2c32 };     // grid lines on bars (and the pattern's beats)
    inline const juce::Colour fineLine { 0xff17181b };    // the finer grid lines between them
    inline const juce::Colour border { 0xff3b3e45 };
    inline const juce::Colour dimText { 0xffa3a6ad };     // rulers, axis labels, hints
    inline const juce::Colour brightText { 0xffe9e9eb };  // the time line, block labels
}
