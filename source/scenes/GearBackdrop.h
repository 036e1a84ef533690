#pragma once

#include "scenes/GearMeters.h"

#include <juce_graphics/juce_graphics.h>

/** Where the editor's layout puts the Gear panel's parts, in panel coordinates. */
struct GearPanelAreas
{
    juce::Rectangle<int> viewArea;          // the meters and lamps sit in here
    juce::Rectangle<int> plate;             // the plate behind the editor's controls; none below 1 pixel
    juce::Rectangle<float> rule;            // a rule is drawn 5 pixels above its top; none when empty
    juce::Rectangle<float> logoArea;        // where the maker's logo is printed; none when empty
    int trimTop = 46;                       // the three trim stripes start one pixel below this
    int cheekWidth = 24;                    // each wooden side cheek
    float divider = 0.0f;                   // x of a divider on the plate; none at 0 or less

    bool operator== (const GearPanelAreas&) const = default;
};

/** The skin, finish and theme the panel is drawn in. */
struct GearLook
{
    int skin = 0;           // 0 Normal, 1 Nova
    int finish = 0;         // 0 Bronze, 1 Black, 2 Silver, 3 Cream, 4 Navy
    bool light = false;     // dark ink on a pale face
    bool mono = false;      // black and white

    bool operator== (const GearLook&) const = default;
};

/** The pictures the still part of the panel is made of; any of them may be missing. */
struct GearPictures
{
    juce::Image face, finishedFace, wood, screw, meter, logo;
    juce::Image faceTile;       // the finished (or else the plain) face, mirrored four times and shaded
};

namespace gearBackdrop
{
    enum Finish
    {
        bronze = 0,
        black = 1,
        silver = 2,
        cream = 3,
        navy = 4
    };

    constexpr int finishCount = 5;

    /** The face picture recoloured for a finish (Bronze is the picture itself); null for a null face. */
    juce::Image finishFace (const juce::Image& face, int finish);

    /** The face laid out for tiling: the picture and its mirror images across both edges, in a
        2 x 2 block, darkened by the finish's shade. Null for a null face. */
    juce::Image faceTile (const juce::Image& face, int finish);

    /** Everything on the panel that does not move, rendered into an RGB picture of the panel's
        size times the scale: face tiles at the picture's own resolution, shade, cheeks, light pools, frame line, trim, screws,
        the plate, the rule, the logo, the meter faces and the lamp captions. Grey in black and white.
    */
    juce::Image render (juce::Rectangle<int> bounds, float scale, const GearPanelAreas& areas,
                        const gearMeters::Layout& meters, const GearLook& look, const GearPictures& pictures);

    /** The colour lamp k glows in (0 LIVE green, 1 SLOWING amber, 2 STOPPED red, 3 REVERSE blue). */
    juce::Colour lampGlow (int lamp) noexcept;
}
