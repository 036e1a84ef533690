#pragma once

#include "ArtTools.h"

namespace art
{
    /** The Disc view's desk (3840 x 1720): a two-deck controller with its platters, pads and
        mixer, the laptop behind it showing two waveform lanes and two disc icons, speakers,
        headphones, a phone and a notebook with a pen, in the skin's light.
    */
    juce::Image drawDeskScene (Skin skin);
}
