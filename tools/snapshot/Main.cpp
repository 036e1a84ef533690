/*
 * Turns the command line into one written picture, ending at the first failure. The exit status is
 * 2 for wrong arguments, 1 when no picture could be made or written, and 0 for success or help.
 */
#include "SnapshotSession.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    const auto parsed = parseSnapshotOptions (arguments);

    if (parsed.failed())
    {
        std::cerr << "morvane-snapshot: " << parsed.error << "\n";
        return 2;
    }

    if (parsed.options.showHelp)
    {
        std::cout << snapshotUsage();
        return 0;
    }

    // Components, fonts and images need the framework's GUI side, though no window opens.
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto error = writeSnapshot (parsed.options);

    if (error.isNotEmpty())
    {
        std::cerr << "morvane-snapshot: " << error << "\n";
        return 1;
    }

    // On this path standard output carries nothing but the file's path, so a script can capture
    // it.
    std::cout << parsed.options.output.getFullPathName() << "\n";
    return 0;
}
