#pragma once

#include <juce_graphics/juce_graphics.h>

namespace art
{
    /** One unit of drawing work: the file names it makes and a function that draws them, one
        picture per name, in the same order. Jobs are independent and may run on any thread.
    */
    struct ArtJob
    {
        juce::StringArray fileNames;
        std::function<std::vector<juce::Image>()> draw;
        int cost = 1;   // a rough weight, so the heavy jobs start first
    };

    /** Every picture of the interface: 122 per skin, the eight top-view cars and the logo. */
    std::vector<ArtJob> artCatalogue();
}
