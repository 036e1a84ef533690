#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Tells the processor's listeners every parameter's current value once, as if each had just
    changed. LV2 hosts ask for the values with patch:Get, which JUCE 7's LV2 wrapper leaves
    unanswered, so their controls would read 0 instead of the defaults; told this way, the wrapper
    sends every value to the host as patch:Set after the first block. Not on the audio thread. */
void announceParameterValues (juce::AudioProcessor& processor);
