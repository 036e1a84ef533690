#pragma once

#include "editor/EditorLayout.h"
#include "editor/PageMeasures.h"

#include <array>

/** Where the controls of the Deck and Sound pages sit inside the controls area, for one layout
    and view. Pure arithmetic over the frame's geometry, so it can be checked without a window.
    Every page is laid out every time; only the visible one shows. Sizes that come out negative
    are 0.
*/
struct PageLayout
{
    static PageLayout compute (const EditorLayout& frame, EditorView view);

    // The shares of the controls area's width, in percent, with the view on top; the scaled
    // measures are in PageMeasures.h.
    static constexpr int stopCurvePercent = 29;         // the stop curve, left of the dials
    static constexpr int groupGapPercent = 2;           // between the curve, the dials and the buttons
    static constexpr int buttonBlockPercent = 23;       // the quantize and start buttons ...
    static constexpr int widestButtonBlockPercent = 30; // ... and their most, whatever their measures say
    static constexpr int gearDialsPercent = 57;         // the Gear view's four dials; its selectors share the rest

    // Pixels that do not grow with the interface.
    static constexpr int dialAir = 4;                   // a dial is this much narrower than its slot
    static constexpr int readoutOverhang = 6;           // a dial's readout reaches this far past its slot on either side
    static constexpr int machineButtonsAir = 5;         // on either side of the machine buttons
    static constexpr int machineKnobInset = 4;          // above and below the Gear view's machine knob
    static constexpr int descriptionInset = 16;         // on either side of the machine's description
    static constexpr int smallestSoundBlock = 60;       // the Sound knobs' block on top, however tight
    static constexpr int smallestSoundKnob = 40;        // the pitch knob, however tight

    /** The drive and scratch knobs beside a pitch knob of this side: four fifths of it. */
    static constexpr int smallerKnob (int pitchKnob) noexcept { return pitchKnob * 4 / 5; }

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
