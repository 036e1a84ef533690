#pragma once

#include "ArtTools.h"

namespace art
{
    enum class LampColour { green, amber, red, blue };
    enum class ButtonColour { red, amber };

    /** The 1970s front panel's parts: face texture, wooden cheek, screw, meter, pivot cap,
        knob, jewel lamps and push buttons.
    */
    juce::Image drawGearPanel (Skin skin);
    juce::Image drawGearWood (Skin skin);
    juce::Image drawGearScrew (Skin skin);
    juce::Image drawGearMeter (Skin skin);
    juce::Image drawGearMeterCap (Skin skin);
    juce::Image drawGearKnob (Skin skin);
    juce::Image drawGearLamp (Skin skin, LampColour colour, bool lit);
    juce::Image drawGearButton (Skin skin, ButtonColour colour, bool lit);
}
