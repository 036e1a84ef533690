#include "window/RealWindow.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace realWindow;

namespace
{
    // Where STOP and REVERSE sit in the default 840 x 580 window: centred at W / 2 - 40 and
    // W / 2 + 44, 36 and 38 pixels below the top of the bottom band (580 - 12 - 98).
    constexpr int stopX = 380, stopY = 506;
    constexpr int reverseX = 464, reverseY = 508;

    long residentKilobytes()
    {
        std::ifstream status ("/proc/self/status");
        std::string line;

        while (std::getline (status, line))
            if (line.rfind ("VmRSS:", 0) == 0)
                return std::stol (line.substr (6));

        return 0;
    }
}

// A real window and real X pointer events: a click on STOP reaches the host as a short press
// and the tone slows; holding REVERSE keeps it on exactly as long as the button is held.
TEST (HostWindow, StopAndReverseThroughTheRealWindow)
{
    if (! canDriveTheMouse())
        GTEST_SKIP() << "needs an X display and xdotool";

    HostWindow host;
    ASSERT_NE (host.plugin, nullptr);
    setParameter (*host.plugin, "stopLength", 4);       // 1 bar, 2 s: the slow-down outlasts the checks
    setParameter (*host.plugin, "stayStopped", 1);      // None: a click is a short press
    host.openEditor ({ 0, 0 }, 400);

    const auto toneCrossings = (int) (2.0 * toneHz * blockSize / sampleRate);
    host.run (200);
    EXPECT_NEAR (host.lastCrossings, toneCrossings, 2);

    SwitchWatcher stop (*findParameter (*host.plugin, "stop"));
    const auto stopAt = host.onScreen (stopX, stopY);
    ASSERT_TRUE (xdotool ("mousemove " + juce::String (stopAt.x) + " " + juce::String (stopAt.y) + " click 1"));
    host.run (900);

    EXPECT_EQ (stop.ons, 1);
    EXPECT_EQ (stop.offs, 1);      // let go by the processor about 165 ms later
    EXPECT_LT (host.lastCrossings, toneCrossings * 9 / 10);

    SwitchWatcher reverse (*findParameter (*host.plugin, "reverse"));
    const auto reverseAt = host.onScreen (reverseX, reverseY);
    ASSERT_TRUE (xdotool ("mousemove " + juce::String (reverseAt.x) + " " + juce::String (reverseAt.y) + " mousedown 1"));
    host.run (500);
    EXPECT_EQ (reverse.ons, 1);
    EXPECT_EQ (reverse.offs, 0);

    ASSERT_TRUE (xdotool ("mouseup 1"));
    host.run (300);
    EXPECT_EQ (reverse.offs, 1);
    EXPECT_LT (findParameter (*host.plugin, "reverse")->getValue(), 0.5f);
}

// STOP acts as the button goes down, not when it comes up; and a click's short press is let go
// even when the window closes straight after it, so the host never keeps STOP down.
TEST (HostWindow, StopActsOnThePressAndIsLetGoWithTheWindowClosed)
{
    if (! canDriveTheMouse())
        GTEST_SKIP() << "needs an X display and xdotool";

    HostWindow host;
    ASSERT_NE (host.plugin, nullptr);
    setParameter (*host.plugin, "stayStopped", 1);      // None: a click is a short press
    host.openEditor ({ 0, 0 }, 400);

    SwitchWatcher stop (*findParameter (*host.plugin, "stop"));
    const auto stopAt = host.onScreen (stopX, stopY);
    ASSERT_TRUE (xdotool ("mousemove " + juce::String (stopAt.x) + " " + juce::String (stopAt.y) + " mousedown 1"));
    host.run (100);
    EXPECT_EQ (stop.ons, 1);       // the button is still down

    host.closeEditor();
    ASSERT_TRUE (xdotool ("mouseup 1"));
    host.run (600);
    EXPECT_EQ (stop.offs, 1);
    EXPECT_LT (findParameter (*host.plugin, "stop")->getValue(), 0.5f);

    juce::MemoryBlock saved;
    host.plugin->getStateInformation (saved);
    const auto document = pluginDocumentOf (saved);
    ASSERT_NE (document, nullptr);
    const auto* parameters = document->getChildByName ("Morvane");
    ASSERT_NE (parameters, nullptr);
    EXPECT_EQ (parameters->getChildByAttribute ("id", "stop")->getDoubleAttribute ("value", -1.0), 0.0);
}

// Opening and closing the window many times leaves nothing behind.
TEST (HostWindow, ReopeningTheWindowDoesNotLeak)
{
    if (! canDriveTheMouse())
        GTEST_SKIP() << "needs an X display";

    HostWindow host;
    ASSERT_NE (host.plugin, nullptr);

    // Clear of the window the pointer test clicks in, should both run at once.
    const auto cycle = [&host]
    {
        host.openEditor ({ 1000, 450 }, 60);
        host.closeEditor();
        host.run (20);
    };

    for (int round = 0; round < 5; ++round)
        cycle();

    const auto settled = residentKilobytes();

    for (int round = 0; round < 25; ++round)
        cycle();

    // Each window holds two frame pictures of about 2 MB: a window left behind per round would
    // add well over 100 MB.
    EXPECT_LT (residentKilobytes() - settled, 40 * 1024);
}
