#pragma once

#include <juce_graphics/juce_graphics.h>

namespace art
{
    /** The maker's mark, "kb" in round strokes inside a ring like a record's edge, white on
        transparency (480 x 344).
    */
    juce::Image drawLogo();
}
