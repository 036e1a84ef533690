#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE's message manager and GUI subsystems must exist for components, timers and plug-in
// hosting to work, so the whole run sits inside one initialiser.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
