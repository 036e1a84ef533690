#include "EnvironmentVariables.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <unistd.h>

// JUCE's message manager and GUI subsystems must exist for components, timers and plug-in
// hosting to work, so the whole run sits inside one initialiser.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    // No test may list or write the user's own presets: every editor and library the suite
    // makes without a folder of its own looks in this process's temporary one.
    const auto presets = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("morvane-presets-" + juce::String (getpid()));
    setEnvironmentVariable ("MORVANE_PRESET_FOLDER", presets.getFullPathName().toRawUTF8());

    testing::InitGoogleTest (&argc, argv);
    const auto failed = RUN_ALL_TESTS();
    presets.deleteRecursively();
    return failed;
}
