#pragma once

/** The measures the pages are built from, in pixels at scale 1: the frame sizes the controls
    area by them and the pages place their controls by them, so a change to one is one edit.
    Each is scaled with the interface (EditorLayout::scaled) where it is used; sums are scaled
    as written, since the scaled parts of a sum round on their own.
*/
namespace pageMeasure
{
    // Every page.
    inline constexpr float caption = 20.0f;           // the caption row above a group of controls
    inline constexpr float button = 26.0f;            // a row of buttons
    inline constexpr float rowGap = 10.0f;            // between a row and the next group's caption

    // The Deck page.
    inline constexpr float readout = 16.0f;           // a dial's value, under it
    inline constexpr float deckDial = 58.0f;          // the dials with the stop curve, at most
    inline constexpr float gearDial = 64.0f;          // the dials on the Gear view
    inline constexpr float gearSelector = 70.0f;      // the Gear view's selector knobs at the side
    inline constexpr float narrowestButtonBlock = 150.0f;   // the quantize and start buttons beside
    inline constexpr float widestButtonBlock = 200.0f;      //     the dials, narrowest and widest
    inline constexpr float sideStopCurve = 78.0f;     // the stop curve under the view at the side, below its caption

    // The Sound page.
    inline constexpr float soundCaptionGap = 6.0f;    // between the caption and the knobs
    inline constexpr float soundBlock = 122.0f;       // a knob with its readout, at most
    inline constexpr float soundKnob = 100.0f;        // the pitch knob, at most
    inline constexpr float soundReadoutRoom = 20.0f;  // kept under a knob for its readout
    inline constexpr float soundReadout = 18.0f;      // the readout itself, at most
    inline constexpr float machineButtons = 246.0f;   // Clean, Vinyl and Tape together, at most
    inline constexpr float machineRowGap = 4.0f;      // at the side, between the knobs' readouts and the machine's caption
    inline constexpr float machineRowHeight = 90.0f;  // at the side, the machine's buttons or knob, at most
    inline constexpr float machineRowRoom = 40.0f;    // at the side, kept under them for the description
    inline constexpr float descriptionRoom = 44.0f;   // on top, kept under the knobs for the description
    inline constexpr float descriptionGap = 6.0f;     // between the knobs or the machine row and the description
    inline constexpr float description = 36.0f;       // the machine's description, two lines at most
    inline constexpr float soundDescriptionRow = 42.0f;   // what the frame gives the description on top
}
