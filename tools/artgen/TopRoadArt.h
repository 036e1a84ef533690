#pragma once

#include "ArtTools.h"

namespace art
{
    /** The street under the top camera, from straight above (2097 x 900): pavements top and
        bottom, the carriageway between, four lamps throwing coloured pools, drain covers. It
        repeats seamlessly from its right edge to its left.
    */
    juce::Image drawTopRoad (Skin skin);
}
