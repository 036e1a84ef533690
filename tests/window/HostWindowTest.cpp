#include "host/PluginHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>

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

    // Where STOP and REVERSE sit in the default 840 x 580 window: centred at W / 2 - 40 and
    // W / 2 + 44, 36 and 38 pixels below the top of the bottom band (580 - 12 - 98).
    constexpr int stopX = 380, stopY = 506;
    constexpr int reverseX = 464, reverseY = 508;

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

    /** Runs xdotool with the arguments; true when it succeeded. */
    bool xdotool (const juce::String& arguments)
    {
        juce::ChildProcess process;
        return process.start ("/usr/bin/xdotool " + arguments) && process.waitForProcessToFinish (5000)
            && process.getExitCode() == 0;
    }

    /** Counts how often the host saw a parameter switched on and off. */
    struct SwitchWatcher final : juce::AudioProcessorParameter::Listener
    {
        explicit SwitchWatcher (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
        ~SwitchWatcher() override { parameter.removeListener (this); }

        void parameterValueChanged (int, float value) override
        {
            const auto on = value > 0.5f;

            if (on != wasOn)
                (on ? ons : offs)++;

            wasOn = on;
        }

        void parameterGestureChanged (int, bool) override {}

        juce::AudioProcessorParameter& parameter;
        bool wasOn = false;
        int ons = 0, offs = 0;
    };

    /** A host with the plug-in's window open on the screen, playing a tone through it. */
    struct HostWindow
    {
        HostWindow()
        {
            plugin = loadMorvane (sampleRate, blockSize);

            if (plugin != nullptr)
            {
                transport.set (true, 0.0);
                plugin->setPlayHead (&transport);
            }
        }

        ~HostWindow()
        {
            closeEditor();

            if (plugin != nullptr)
            {
                plugin->setPlayHead (nullptr);
                plugin->releaseResources();
            }
        }

        /** Opens the window at a place on the screen and lets it settle. */
        void openEditor (juce::Point<int> topLeft, int settleMilliseconds)
        {
            editor.reset (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->setTopLeftPosition (topLeft);
            editor->addToDesktop (0);
            editor->setVisible (true);
            run (settleMilliseconds);
        }

        void closeEditor()
        {
            if (editor != nullptr)
                plugin->editorBeingDeleted (editor.get());

            editor.reset();
        }

        /** Pumps the message loop for a while, playing blocks at roughly their real pace. */
        void run (int milliseconds)
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
            auto nextBlock = juce::Time::getMillisecondCounterHiRes();

            while (juce::Time::getMillisecondCounter() < end)
            {
                juce::dispatchNextMessageOnSystemQueue (true);

                if (juce::Time::getMillisecondCounterHiRes() >= nextBlock)
                {
                    playBlock();
                    nextBlock += 1000.0 * blockSize / sampleRate;
                }

                juce::Thread::sleep (1);
            }
        }

        void playBlock()
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            const auto step = juce::MathConstants<double>::twoPi * toneHz / sampleRate;

            for (int i = 0; i < blockSize; ++i)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, 0.5f * (float) std::sin (step * (double) (played + i)));

            juce::MidiBuffer midi;
            plugin->processBlock (buffer, midi);
            transport.advance (blockSize, sampleRate);
            played += blockSize;
            lastCrossings = zeroCrossings (buffer);
        }

        static int zeroCrossings (const juce::AudioBuffer<float>& buffer)
        {
            int count = 0;

            for (int i = 1; i < buffer.getNumSamples(); ++i)
                if ((buffer.getSample (0, i - 1) < 0.0f) != (buffer.getSample (0, i) < 0.0f))
                    ++count;

            return count;
        }

        juce::Point<int> onScreen (int x, int y) const
        {
            return editor->getScreenPosition() + juce::Point<int> (x, y);
        }

        TestPlayHead transport;
        std::unique_ptr<juce::AudioPluginInstance> plugin;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        juce::int64 played = 0;
        int lastCrossings = 0;
    };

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
    EXPECT_EQ (stop.offs, 1);      // released by the editor about 165 ms later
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
