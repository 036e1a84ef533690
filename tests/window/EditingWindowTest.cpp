#include "window/RealWindow.h"

#include <gtest/gtest.h>

using namespace realWindow;

namespace
{
    constexpr double tempo = 120.0;
    constexpr int playedPattern = 3;        // the window opens on slot 3, the one that plays

    // The default 840 x 580 window, view on top. The Patterns tab is the third of the page tabs
    // (x 383, 90 wide, from y 13, 26 high). The pattern editor sits at (44, 310); its time pane
    // starts 64 pixels in and 20 down, 686 by 48. Starting pattern 3 ("Stutter 1/8") has a
    // point at the middle of the bar lagging an eighth of the pane: (64 + 343, 20 + 6).
    constexpr int patternsTabX = 428, patternsTabY = 26;
    constexpr int pointX = 44 + 64 + 343, pointY = 310 + 20 + 6;
    constexpr int dragDownTo = 310 + 20 + 48 + 10;      // past the pane's bottom: the most lag

    // The point moved to the most lag makes the second half of the second beat race backwards;
    // the blocks from beat 1 on show it, where the lag before it no longer reaches back into
    // an earlier run.
    constexpr double barBeats = 4.0;
    constexpr double comparedFrom = 1.0;

    /** Zero crossings of each block over one bar of the tone played from the bar's start. */
    std::vector<int> crossingsOverABar (HostWindow& host)
    {
        host.transport.setTempo (tempo);
        host.transport.restart (true, 0.0);
        host.played = 0;
        std::vector<int> crossings;

        while (host.transport.beatNow() < barBeats)
        {
            const auto beat = host.transport.beatNow();
            host.playBlock();

            if (beat >= comparedFrom)
                crossings.push_back (host.lastCrossings);
        }

        return crossings;
    }

    int largestDifference (const std::vector<int>& a, const std::vector<int>& b)
    {
        int largest = a.size() == b.size() ? 0 : std::numeric_limits<int>::max();

        for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
            largest = std::max (largest, std::abs (a[i] - b[i]));

        return largest;
    }

    juce::String patternsOf (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock saved;
        plugin.getStateInformation (saved);
        const auto document = pluginDocumentOf (saved);
        const auto* patterns = document != nullptr ? document->getChildByName ("Patterns") : nullptr;
        return patterns != nullptr ? patterns->toString() : juce::String();
    }
}

// The user drags a point of the playing pattern in the window with the real mouse, hears the
// change, and presses Ctrl+Z on the keyboard: the point is back, and so is the sound. Ctrl+Y
// makes the drag again.
TEST (EditingWindow, CtrlZAfterADragPutsThePointBackAndTheAudioFollows)
{
    if (! canDriveTheMouse())
        GTEST_SKIP() << "needs an X display and xdotool";

    HostWindow host;
    ASSERT_NE (host.plugin, nullptr);
    setParameter (*host.plugin, "pattern", (float) playedPattern);
    host.openEditor ({ 0, 0 }, 400);
    ASSERT_TRUE (xdotool ("mousemove " + juce::String (host.onScreen (patternsTabX, patternsTabY).x) + " "
                          + juce::String (host.onScreen (patternsTabX, patternsTabY).y) + " click 1"));
    host.run (300);

    // As in a click-to-focus window manager, the clicked window has the keyboard (a bare X
    // server has none, so xdotool plays its part); the pattern editor takes it with the press
    // of the drag, and the window's Ctrl+Z comes to it through the host.
    const auto hostWindow = (juce::pointer_sized_int) host.editor->getPeer()->getNativeHandle();
    ASSERT_TRUE (xdotool ("windowfocus --sync " + juce::String (hostWindow)));
    host.run (200);

    const auto original = patternsOf (*host.plugin);
    const auto heardBefore = crossingsOverABar (host);

    const auto from = host.onScreen (pointX, pointY);
    const auto to = host.onScreen (pointX, dragDownTo);
    ASSERT_TRUE (xdotool ("mousemove " + juce::String (from.x) + " " + juce::String (from.y) + " mousedown 1"));
    host.run (100);

    for (int step = 1; step <= 4; ++step)
    {
        ASSERT_TRUE (xdotool ("mousemove " + juce::String (from.x) + " " + juce::String (from.y + (to.y - from.y) * step / 4)));
        host.run (60);
    }

    ASSERT_TRUE (xdotool ("mouseup 1"));
    host.run (200);

    const auto dragged = patternsOf (*host.plugin);
    ASSERT_NE (dragged, original) << "the drag did not reach the pattern editor";
    const auto heardDragged = crossingsOverABar (host);
    EXPECT_GT (largestDifference (heardDragged, heardBefore), 10);

    ASSERT_TRUE (xdotool ("key ctrl+z"));
    host.run (300);

    EXPECT_EQ (patternsOf (*host.plugin), original);
    EXPECT_LE (largestDifference (crossingsOverABar (host), heardBefore), 1);

    ASSERT_TRUE (xdotool ("key ctrl+y"));
    host.run (300);
    EXPECT_EQ (patternsOf (*host.plugin), dragged);
    host.closeEditor();
}
