#pragma once

#include "host/PluginHost.h"

#include "SimulatedHost.h"

#include <gtest/gtest.h>

#include <optional>

// The real bundle's window on the X display, driven by real pointer events from xdotool.

// The framework's own message pump for a single pass; the host tests run without modal loops.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace realWindow
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double toneHz = 1000.0;
    constexpr float toneLevel = 0.5f;

    /** Whether there is a display and xdotool to move its pointer. */
    bool canDriveTheMouse();

    /** Runs xdotool with the arguments; true when it succeeded. */
    bool xdotool (const juce::String& arguments);

    /** The mean colour of an area of the screen as the X server shows it (read with xwd), or
        nothing when the screen cannot be read. */
    std::optional<juce::Colour> meanScreenColour (juce::Rectangle<int> area);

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
                plugin->setPlayHead (&transport);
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
            fillWithTone (buffer, played, toneHz, sampleRate, toneLevel);

            juce::MidiBuffer midi;
            plugin->processBlock (buffer, midi);
            transport.advance (blockSize);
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

        SimulatedTransport transport { SimulatedTransport::Song::at (sampleRate) };
        std::unique_ptr<juce::AudioPluginInstance> plugin;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        juce::int64 played = 0;
        int lastCrossings = 0;
    };
}
