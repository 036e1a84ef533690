#pragma once

#include <juce_graphics/juce_graphics.h>

namespace art
{
    /** One of the eight top-view cars (0 supercar ... 7 off-road truck), nose to the right,
        1200 pixels long, in the one red paint that the Car view recolours.
    */
    juce::Image drawTopCar (int index);

    /** The paint every car is delivered in. */
    juce::Colour topCarPaint();
}
