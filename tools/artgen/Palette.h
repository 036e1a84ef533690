#pragma once

#include "ArtTools.h"

namespace art
{
    /** The colours of one skin's world. Normal keeps its objects near-monochrome and puts the
        colour in two lights, purple and blue; Nova warms everything into a sunset with pink,
        teal and orange light, copper and amber on the gear.
    */
    struct Palette
    {
        juce::Colour keyLight;     // the light from the left: purple, or pink
        juce::Colour fillLight;    // the light from the right: blue, or teal
        juce::Colour warmLight;    // a third, warm light: a pale white, or orange
        juce::Colour deep;         // the darkest tone of the room
        juce::Colour surface;      // desk top, road, panel face
        juce::Colour surfaceLift;  // the lit side of the surface
        juce::Colour body;         // device and object bodies
        juce::Colour bodyLift;
        juce::Colour highlight;    // thin lit edges
        juce::Colour screen;       // screen and display glow
        juce::Colour gearFirst;    // gear-view accents
        juce::Colour gearSecond;
        juce::Colour sky;          // the night sky over the streets
        juce::Colour windowLight;  // lit windows of the street
    };

    const Palette& paletteFor (Skin skin);
}
