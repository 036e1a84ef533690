#pragma once

#include "SnapshotOptions.h"

#include <juce_graphics/juce_graphics.h>

/** Builds a processor and its editor offscreen, runs the simulated host for the asked number of
    timer ticks and returns the window's picture. Message thread. */
juce::Image takeSnapshot (const SnapshotOptions& options);

/** Takes the snapshot and writes it as a PNG; the text says why it failed, empty on success. */
juce::String writeSnapshot (const SnapshotOptions& options);
