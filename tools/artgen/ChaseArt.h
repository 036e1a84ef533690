#pragma once

#include "ArtTools.h"

namespace art
{
    /** The chase camera's pictures: the night street seen from behind the car (36 looping
        frames, 1024 x 384), and the coupe from behind in three poses (0 turned left, 1 straight,
        2 turned right) with its paint mask and its wheel frames, all in the pose's one frame.
    */
    juce::Image drawChaseRoad (Skin skin, int frame);
    juce::Image drawChaseBody (Skin skin, int pose, bool lightsOn);
    juce::Image drawChaseMask (int pose);

    /** Frames 0..11 step the tyres through one repeat of their tread; frame 12 is blurred. */
    juce::Image drawChaseWheels (Skin skin, int pose, int frame);
}
