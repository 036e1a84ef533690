#include "window/RealWindow.h"

#include <gtest/gtest.h>

using namespace realWindow;

namespace
{
    // The Deck tab in the default 840 x 580 window.
    constexpr int deckTabX = 236, deckTabY = 26;

    // Tab stops of the Deck page in the Disc view, counted from the Deck tab: the other tabs,
    // Look, the view buttons, the four dials, the quantize and start segments, STOP and REVERSE.
    constexpr int tabsToSlowDown = 8;
    constexpr int tabsSlowDownToNow = 4;
    constexpr int tabsBarToStop = 3;

    bool pressKeys (const char* keys, int times)
    {
        juce::String sequence;

        for (int i = 0; i < times; ++i)
            sequence << keys << " ";

        return xdotool ("key --delay 40 " + sequence.trim());
    }

    float valueOf (juce::AudioPluginInstance& plugin, const char* id)
    {
        return findParameter (plugin, id)->getValue();
    }
}

// The window played from the keyboard alone, with real X key events: Tab walks the Deck page in
// reading order, the arrows turn a dial and End picks the last quantize segment, Space presses
// STOP as a click does, and Space held on REVERSE plays backwards until it is let go.
TEST (KeyboardWindow, TabWalksTheDeckPageAndSpacePressesStop)
{
    if (! canDriveTheMouse())
        GTEST_SKIP() << "needs an X display and xdotool";

    HostWindow host;
    ASSERT_NE (host.plugin, nullptr);
    setParameter (*host.plugin, "stopLength", 2);       // 1 beat
    setParameter (*host.plugin, "stayStopped", 1);      // None: a press is a short one
    host.openEditor ({ 0, 0 }, 400);

    // A host hands the keyboard to the plug-in's own window when it is clicked (a bare X server
    // has no window manager to do it, so xdotool plays its part): one click on the Deck tab, the
    // page already showing, and the rest is keys.
    const auto window = (juce::pointer_sized_int) host.editor->getPeer()->getNativeHandle();
    ASSERT_TRUE (xdotool ("windowfocus --sync " + juce::String (window)));
    host.run (200);
    const auto deckTab = host.onScreen (deckTabX, deckTabY);
    ASSERT_TRUE (xdotool ("mousemove " + juce::String (deckTab.x) + " " + juce::String (deckTab.y) + " click 1"));
    host.run (300);

    const auto slowDownBefore = valueOf (*host.plugin, "stopLength");
    ASSERT_TRUE (pressKeys ("Tab", tabsToSlowDown));
    ASSERT_TRUE (xdotool ("key Up"));
    host.run (300);
    EXPECT_GT (valueOf (*host.plugin, "stopLength"), slowDownBefore) << "Up did not turn Slow-down";

    ASSERT_TRUE (pressKeys ("Tab", tabsSlowDownToNow));
    ASSERT_TRUE (xdotool ("key End"));
    host.run (300);
    EXPECT_EQ (valueOf (*host.plugin, "quantize"), 1.0f) << "End did not pick Bar";

    SwitchWatcher stop (*findParameter (*host.plugin, "stop"));
    ASSERT_TRUE (pressKeys ("Tab", tabsBarToStop));
    ASSERT_TRUE (xdotool ("key space"));
    host.run (700);
    EXPECT_EQ (stop.ons, 1);
    EXPECT_EQ (stop.offs, 1);           // a short press, let go by the editor as after a click

    // Back and forth: Shift+Tab from REVERSE lands on STOP again.
    SwitchWatcher reverse (*findParameter (*host.plugin, "reverse"));
    ASSERT_TRUE (xdotool ("key Tab"));
    ASSERT_TRUE (xdotool ("keydown space"));
    host.run (500);
    EXPECT_EQ (reverse.ons, 1);
    EXPECT_EQ (reverse.offs, 0);
    EXPECT_GT (valueOf (*host.plugin, "reverse"), 0.5f);

    ASSERT_TRUE (xdotool ("keyup space"));
    host.run (300);
    EXPECT_EQ (reverse.offs, 1);
    EXPECT_LT (valueOf (*host.plugin, "reverse"), 0.5f);

    ASSERT_TRUE (xdotool ("key shift+Tab space"));
    host.run (700);
    EXPECT_EQ (stop.ons, 2);

    // A key the window does not use changes nothing in it.
    ASSERT_TRUE (xdotool ("key a"));
    host.run (200);
    EXPECT_EQ (stop.ons, 2);
    EXPECT_EQ (reverse.ons, 1);
}
