#pragma once

#include "ArtTools.h"

namespace art
{
    /** The side camera's pictures: the near street layer (pavements, lamp post, carriageway;
        transparent above), the far layer of lit windows, both repeating left to right, and the
        coupe side-on with its mask and wheel frames.
    */
    juce::Image drawSideNear (Skin skin);
    juce::Image drawSideFar (Skin skin);
    juce::Image drawSideBody (Skin skin, bool lightsOn);
    juce::Image drawSideMask();
    juce::Image drawSideWheels (Skin skin, int frame);
}
