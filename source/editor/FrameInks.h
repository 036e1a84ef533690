#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The plain inks of the editor frame, chosen from the theme properties of the component drawn. */
namespace frameInk
{
/** Titles and strong labels: warm dark on a light background, off-white on a dark one; in the
    Gear view the panel's own ink, cream for the Nova skin. */
juce::Colour title (const juce::Component& component);

/** Live text over the Disc and Car views: the status detail and the speed meter's needle and readout. */
juce::Colour text (const juce::Component& component);

/** Small grey lettering such as the maker's name and the meter's end marks. */
juce::Colour grey (const juce::Component& component);

/** What the frame's lettering lies on: the theme's ground, or on the Gear view the panel's face,
    as its darkest pale finish or its lightest deep one, so that an ink read against it reads on
    every finish. */
juce::Colour ground (const juce::Component& component);

/** Each channel moved toward white: 255 - (255 - channel) / divisor. Alpha is kept. */
juce::Colour towardWhite (juce::Colour colour, float divisor);

/** The accent, lifted toward white, for "SPEED", "STOP" and "REVERSE" in every theme. */
juce::Colour captionAccent (const juce::Component& component);

/** The ink of the page captions: the accent, lifted toward white only on a dark background;
    in the Gear view the panel's title ink (grey in black and white). */
juce::Colour pageCaption (const juce::Component& component);
} // namespace frameInk
