#include "window/RealWindow.h"

#include <gtest/gtest.h>

using namespace realWindow;

namespace
{
    // The preset bar's arrows in the default 840 x 580 window, under the logo: the previous
    // preset's at its left end, the next one's just left of the Deck tab.
    constexpr int arrowY = 38;
    constexpr int previousX = 49, nextX = 176;

    /** Counts the change gestures the host sees on one parameter. */
    struct GestureWatcher final : juce::AudioProcessorParameter::Listener
    {
        explicit GestureWatcher (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
        ~GestureWatcher() override { parameter.removeListener (this); }

        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }

        juce::AudioProcessorParameter& parameter;
        int begun = 0, ended = 0;
    };

    juce::String presetNameIn (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock saved;
        plugin.getStateInformation (saved);
        const auto document = pluginDocumentOf (saved);
        const auto* preset = document != nullptr ? document->getChildByName ("Preset") : nullptr;
        return preset != nullptr ? preset->getStringAttribute ("name") : juce::String();
    }
}

// The arrows clicked with real pointer events: the next preset loads through the host, in
// change gestures the host sees, and the project remembers which preset it is; the previous
// arrow brings Init back.
TEST (HostPresetBar, TheArrowsLoadPresetsThroughTheHost)
{
    if (! canDriveTheMouse())
        GTEST_SKIP() << "needs an X display and xdotool";

    HostWindow host;
    ASSERT_NE (host.plugin, nullptr);
    host.openEditor ({ 0, 0 }, 400);
    EXPECT_EQ (presetNameIn (*host.plugin), "Init");

    auto* stopLength = findParameter (*host.plugin, "stopLength");
    ASSERT_NE (stopLength, nullptr);
    const auto initLength = stopLength->getValue();
    GestureWatcher gestures (*stopLength);

    const auto next = host.onScreen (nextX, arrowY);
    ASSERT_TRUE (xdotool ("mousemove " + juce::String (next.x) + " " + juce::String (next.y) + " click 1"));
    host.run (400);

    EXPECT_EQ (presetNameIn (*host.plugin), "Quick Brake");
    EXPECT_NE (stopLength->getValue(), initLength);
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);

    const auto previous = host.onScreen (previousX, arrowY);
    ASSERT_TRUE (xdotool ("mousemove " + juce::String (previous.x) + " " + juce::String (previous.y) + " click 1"));
    host.run (400);

    EXPECT_EQ (presetNameIn (*host.plugin), "Init");
    EXPECT_EQ (stopLength->getValue(), initLength);
}
