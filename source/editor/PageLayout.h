#pragma once

#include "editor/EditorLayout.h"

#include <array>

/** Where the controls of the Deck and Sound pages sit inside the controls area, for one layout
    and view. Pure arithmetic over the frame's geometry, so it can be checked without a window.
    Every page is laid out every time; only the visible one shows. Sizes that come out negative
    are 0.
*/
struct PageLayout
{
    static PageLayout compute (const EditorLayout& frame, EditorView view);

    //==============================================================================
    // Deck page: the four dials in the order slow-down, shape, stay stopped, spin-up.
    std::array<juce::Rectangle<int>, 4> dials, dialReadouts;
    std::array<juce::Rectangle<int>, 4> dialSlots;      // each dial's slot, which its caption spans
    int dialSlotWidth = 80;

    // Disc and Car views.
    juce::Rectangle<int> stopCurve;
    std::array<juce::Rectangle<int>, 3> quantizeButtons;    // Now, Beat, Bar
    std::array<juce::Rectangle<int>, 2> startButtons;       // Instant, Spin up

    // Gear view: the "starts on", "comes back" and "pattern" selector knobs.
    std::array<juce::Rectangle<int>, 3> selectors;
    int selectorSlotWidth = 80;

    //==============================================================================
    // Sound page, in the order pitch, drive, scratch volume.
    std::array<juce::Rectangle<int>, 3> soundKnobs, soundReadouts;
    std::array<juce::Rectangle<int>, 3> machineButtons;     // Clean, Vinyl, Tape
    juce::Rectangle<int> machineKnob;                       // the Gear view's instead of the buttons
    juce::Rectangle<int> machineDescription;
};
