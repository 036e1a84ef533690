#include "window/RealWindow.h"

#include <gtest/gtest.h>

using namespace realWindow;

namespace
{
    constexpr double tempo = 120.0;

    // The default 840 x 580 window, view on top. The Cues tab is the fourth of the page tabs
    // (x 479, 90 wide, from y 13, 26 high). The Cues page's controls area starts at y 232
    // below the 170-pixel view; the timeline fills it from y 314 (row 1 at 252, the status
    // line at 286) down to 460, 752 wide from x 44. Its lane starts one pixel in, below the
    // 20-pixel ruler, 750 pixels for the 64 beats it shows at first.
    constexpr int cuesTabX = 524, cuesTabY = 26;
    constexpr int laneLeft = 44 + 1, laneTop = 314 + 21, laneHeight = 124;
    constexpr double pixelsPerBeat = 750.0 / 64.0;

    // ">" on row 1 of the Cues page: 36 wide at x 524, right of "Shorter" (74 wide, 10 pixels
    // on), "Longer" and "Delete" (70 each, 6 apart) at the right edge, 796; 26 high from y 252.
    constexpr int laterX = 542, laterY = 265;

    // A click at beat 8.5 on the Beat grid pins at beat 8, the start of bar 3; ">" and then
    // the right arrow move it on a beat each.
    constexpr double clickedBeat = 8.5;
    constexpr double pinnedBeat = 10.0;

    // The pin menu opens with its top left at the mouse: a 2-pixel border, the section header
    // (one and a half items) and then "A stop", items being 1.3 times the menu font of 15.5.
    constexpr int menuBorder = 2;
    constexpr int menuItem = 20;
    constexpr int stopItemBelowMouse = menuBorder + menuItem * 3 / 2 + menuItem / 2;
    constexpr int stopItemRightOfMouse = 40;

    bool clickAt (juce::Point<int> screen)
    {
        return xdotool ("mousemove " + juce::String (screen.x) + " " + juce::String (screen.y) + " click 1");
    }

    /** The song beat at which the tone first loses half its pitch, playing from a beat on; -1 when it never does. */
    double stopHeardAt (juce::AudioPluginInstance& plugin, double fromBeat, double untilBeat)
    {
        auto song = SimulatedTransport::Song::at (sampleRate);
        song.tempo = tempo;
        song.startBeat = fromBeat;
        SimulatedTransport transport (song);
        plugin.setPlayHead (&transport);
        const auto full = 2.0 * toneHz * blockSize / sampleRate;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::int64 played = 0;
        auto heard = -1.0;

        for (auto beat = fromBeat; beat < untilBeat && heard < 0.0; beat = transport.beatNow())
        {
            fillWithTone (buffer, played, toneHz, sampleRate, toneLevel);
            plugin.processBlock (buffer, midi);
            transport.advance (blockSize);
            played += blockSize;

            if (HostWindow::zeroCrossings (buffer) < full / 2.0)
                heard = beat;
        }

        plugin.setPlayHead (nullptr);
        return heard;
    }
}

// The user opens the Cues page, clicks the timeline at bar 3, picks "A stop" from the menu and
// nudges it two beats later with ">" and the arrow key, with real X pointer and key events: the
// song then stops there when it plays, and a project saved and opened again stops there too.
TEST (CueWindow, ACuePinnedInTheWindowStopsTheSongThereAndIsSaved)
{
    if (! canDriveTheMouse())
        GTEST_SKIP() << "needs an X display and xdotool";

    HostWindow host;
    ASSERT_NE (host.plugin, nullptr);
    host.transport.setTempo (tempo);
    host.transport.restart (false, 0.0);                 // the host stands at the song's start
    setParameter (*host.plugin, "stopLength", 0);       // slows down over 1/4 beat
    host.openEditor ({ 0, 0 }, 400);

    ASSERT_TRUE (clickAt (host.onScreen (cuesTabX, cuesTabY)));
    host.run (300);

    const auto laneX = laneLeft + juce::roundToInt (clickedBeat * pixelsPerBeat);
    const auto laneY = laneTop + laneHeight / 2;
    ASSERT_TRUE (clickAt (host.onScreen (laneX, laneY)));
    host.run (500);
    ASSERT_TRUE (clickAt (host.onScreen (laneX + stopItemRightOfMouse, laneY + stopItemBelowMouse)));
    host.run (300);

    // The window manager gives the clicked window the keyboard, as a click-to-focus one does
    // (a bare X server has none, so xdotool plays its part); the host hands it on to the
    // plug-in, whose timeline took the focus with the click. ">" moves the new cue a beat
    // later and leaves the keyboard with the timeline: the right arrow moves it on again.
    const auto hostWindow = (juce::pointer_sized_int) host.editor->getPeer()->getNativeHandle();
    ASSERT_TRUE (xdotool ("windowfocus --sync " + juce::String (hostWindow)));
    host.run (200);
    ASSERT_TRUE (clickAt (host.onScreen (laterX, laterY)));
    host.run (200);
    ASSERT_TRUE (xdotool ("key Right"));
    host.run (300);
    host.closeEditor();

    // Nothing stops before the cue; the quarter-beat slow-down is heard right after it.
    const auto heard = stopHeardAt (*host.plugin, 6.0, 12.0);
    ASSERT_GE (heard, 0.0) << "no stop was heard: the cue was not pinned";
    EXPECT_GE (heard, pinnedBeat - 0.05);
    EXPECT_LT (heard, pinnedBeat + 0.5);

    juce::MemoryBlock saved;
    host.plugin->getStateInformation (saved);
    auto reopened = loadMorvane (sampleRate, blockSize);
    ASSERT_NE (reopened, nullptr);
    reopened->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_NEAR (stopHeardAt (*reopened, 6.0, 12.0), heard, 1.0e-9);
    reopened->releaseResources();
}
