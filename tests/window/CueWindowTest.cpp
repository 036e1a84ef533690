#include "host/PluginHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

// The framework's own message pump for a single pass; the host tests run without modal loops.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double toneHz = 1000.0;
    constexpr double tempo = 120.0;

    // The default 840 x 580 window, view on top. The Cues tab is the fourth of the page tabs
    // (x 479, 90 wide, from y 13, 26 high). The Cues page's controls area starts at y 232
    // below the 170-pixel view; the timeline fills it from y 314 (row 1 at 252, the status
    // line at 286) down to 460, 752 wide from x 44. Its lane starts one pixel in, below the
    // 20-pixel ruler, 750 pixels for the 64 beats it shows at first.
    constexpr int cuesTabX = 524, cuesTabY = 26;
    constexpr int laneLeft = 44 + 1, laneTop = 314 + 21, laneHeight = 124;
    constexpr double pixelsPerBeat = 750.0 / 64.0;

    // A click at beat 8.5 on the Beat grid pins at beat 8, the start of bar 3; the right arrow
    // then moves it on a beat.
    constexpr double clickedBeat = 8.5;
    constexpr double pinnedBeat = 9.0;

    // The pin menu opens with its top left at the mouse: a 2-pixel border, the section header
    // (one and a half items) and then "A stop", items being 1.3 times the menu font of 15.5.
    constexpr int menuBorder = 2;
    constexpr int menuItem = 20;
    constexpr int stopItemBelowMouse = menuBorder + menuItem * 3 / 2 + menuItem / 2;
    constexpr int stopItemRightOfMouse = 40;

    bool canDriveTheMouse()
    {
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
            && juce::File ("/usr/bin/xdotool").existsAsFile();
    }

    /** A bare X server without a window manager lacks the window manager's atoms, which the
        framework's window code looks up "only if they exist" once, when it first opens the
        display, and then uses unchecked. They are interned before main, on a connection kept
        open for the whole run so that the server does not reset and forget them. */
    struct WindowManagerAtoms
    {
        WindowManagerAtoms()
        {
            if (std::getenv ("DISPLAY") == nullptr)
                return;

            auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

            if (x11 == nullptr)
                return;

            using OpenDisplay = void* (*) (const char*);
            using InternAtom = unsigned long (*) (void*, const char*, int);
            auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
            auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
            auto* display = openDisplay != nullptr ? openDisplay (nullptr) : nullptr;

            if (display == nullptr || internAtom == nullptr)
                return;

            for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                      "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
                                      "_NET_WM_STATE_HIDDEN", "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS", "_MOTIF_WM_HINTS" })
                internAtom (display, name, 0);
        }
    };

    const WindowManagerAtoms windowManagerAtoms;

    bool xdotool (const juce::String& arguments)
    {
        juce::ChildProcess process;
        return process.start ("/usr/bin/xdotool " + arguments) && process.waitForProcessToFinish (5000)
            && process.getExitCode() == 0;
    }

    bool clickAt (juce::Point<int> screen)
    {
        return xdotool ("mousemove " + juce::String (screen.x) + " " + juce::String (screen.y) + " click 1");
    }

    int zeroCrossings (const juce::AudioBuffer<float>& buffer)
    {
        int count = 0;

        for (int i = 1; i < buffer.getNumSamples(); ++i)
            if ((buffer.getSample (0, i - 1) < 0.0f) != (buffer.getSample (0, i) < 0.0f))
                ++count;

        return count;
    }

    /** The song beat at which the tone first loses half its pitch, playing from a beat on; -1 when it never does. */
    double stopHeardAt (juce::AudioPluginInstance& plugin, double fromBeat, double untilBeat)
    {
        TestPlayHead transport;
        transport.set (true, fromBeat, tempo);
        plugin.setPlayHead (&transport);
        const auto full = 2.0 * toneHz * blockSize / sampleRate;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::int64 played = 0;
        auto heard = -1.0;

        for (auto beat = fromBeat; beat < untilBeat && heard < 0.0; beat = transport.position->getPpqPosition().orFallback (0.0))
        {
            const auto step = juce::MathConstants<double>::twoPi * toneHz / sampleRate;

            for (int i = 0; i < blockSize; ++i)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, 0.5f * (float) std::sin (step * (double) (played + i)));

            plugin.processBlock (buffer, midi);
            transport.advance (blockSize, sampleRate);
            played += blockSize;

            if (zeroCrossings (buffer) < full / 2.0)
                heard = beat;
        }

        plugin.setPlayHead (nullptr);
        return heard;
    }

    /** The plug-in with its window open on the screen and the host standing at the song's start. */
    struct CueWindow
    {
        CueWindow()
        {
            plugin = loadMorvane (sampleRate, blockSize);

            if (plugin != nullptr)
            {
                transport.set (false, 0.0, tempo);
                plugin->setPlayHead (&transport);
            }
        }

        ~CueWindow()
        {
            closeEditor();

            if (plugin != nullptr)
            {
                plugin->setPlayHead (nullptr);
                plugin->releaseResources();
            }
        }

        void openEditor()
        {
            editor.reset (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->setTopLeftPosition ({ 0, 0 });
            editor->addToDesktop (0);
            editor->setVisible (true);
            run (400);
        }

        void closeEditor()
        {
            if (editor != nullptr)
                plugin->editorBeingDeleted (editor.get());

            editor.reset();
        }

        /** Pumps the message loop for a while, the host handing over a silent block now and then as it stands. */
        void run (int milliseconds)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;

            while (juce::Time::getMillisecondCounter() < end)
            {
                juce::dispatchNextMessageOnSystemQueue (true);
                buffer.clear();
                plugin->processBlock (buffer, midi);
                juce::Thread::sleep (10);
            }
        }

        juce::Point<int> onScreen (int x, int y) const { return editor->getScreenPosition() + juce::Point<int> (x, y); }

        TestPlayHead transport;
        std::unique_ptr<juce::AudioPluginInstance> plugin;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };
}

// The user opens the Cues page, clicks the timeline at bar 3, picks "A stop" from the menu and
// nudges it a beat later with the arrow key, with real X pointer and key events: the song then
// stops there when it plays, and a project saved and opened again stops at the same place.
TEST (CueWindow, ACuePinnedInTheWindowStopsTheSongThereAndIsSaved)
{
    if (! canDriveTheMouse())
        GTEST_SKIP() << "needs an X display and xdotool";

    CueWindow host;
    ASSERT_NE (host.plugin, nullptr);
    setParameter (*host.plugin, "stopLength", 0);       // slows down over 1/4 beat
    host.openEditor();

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
    // plug-in, whose timeline took the focus with the click: the right arrow moves the new
    // cue a beat later.
    const auto hostWindow = (juce::pointer_sized_int) host.editor->getPeer()->getNativeHandle();
    ASSERT_TRUE (xdotool ("windowfocus --sync " + juce::String (hostWindow)));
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
