#pragma once

#include <juce_graphics/juce_graphics.h>

/** Writes a picture as a PNG file, replacing what was there. Returns why it could not, or an
    empty text when it did. */
juce::String writePicture (const juce::Image& picture, const juce::File& file);
