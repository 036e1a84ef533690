#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

/** The whole morvane-render command: reads the arguments, renders, writes the WAV (and the
    plot), reporting progress and errors on the given streams. Returns the exit status: 0 when
    done, 2 for a wrong option, an unreadable input or an unwritable output, in which case no
    output file is left behind. */
int runRenderTool (const juce::StringArray& arguments, std::ostream& out, std::ostream& err);
