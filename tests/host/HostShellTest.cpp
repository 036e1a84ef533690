/*
 * Checks the outer shell of the built bundle as a VST3 host sees it: identity, bus layouts,
 * parameter list, untouched pass-through and saved state. Each test loads its own instance through
 * loadMorvane, which hands it over already prepared in stereo, so no plug-in state passes from one
 * test to the next. Values go in through setParameter in a parameter's own units and come back as
 * display text, which also checks the ranges kept on the host side.
 */
#include "host/PluginHost.h"

#include <gtest/gtest.h>

namespace
{
    // Writes a sine, not a ramp. The phase runs on through offset, so consecutive blocks join up,
    // and the channel index shifts it by one radian, so swapped or doubled channels would not
    // compare equal.
    void fillRamp (juce::AudioBuffer<float>& buffer, int offset)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, std::sin (0.01f * (float) (offset + i) + (float) c));
    }
}

TEST (HostShell, BundleLoadsWithItsIdentity)
{
    auto plugin = loadMorvane();
    ASSERT_NE (plugin, nullptr);

    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.name, "Morvane");
    EXPECT_EQ (description.manufacturerName, "Kelbrin");
    EXPECT_EQ (description.version, "1.0.1");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Fx"));
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (plugin->getLatencySamples(), 0);

    // One program, named: hosts and Steinberg's validator expect every program to have a name.
    EXPECT_EQ (programNamesOf (*plugin), juce::StringArray { "Default" });
}

TEST (HostShell, BusLayouts)
{
    auto plugin = loadMorvane();
    ASSERT_NE (plugin, nullptr);

    using Set = juce::AudioChannelSet;
    auto layout = [] (Set in, Set out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };

    // loadMorvane returns a prepared instance, and a bus layout is meant to change only while the
    // processor is not running, so its resources are released first.
    plugin->releaseResources();
    EXPECT_TRUE (plugin->setBusesLayout (layout (Set::mono(), Set::mono())));
    EXPECT_FALSE (plugin->setBusesLayout (layout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (plugin->setBusesLayout (layout (Set::create5point1(), Set::create5point1())));
    EXPECT_TRUE (plugin->setBusesLayout (layout (Set::stereo(), Set::stereo())));
}

TEST (HostShell, ThirteenParametersInOrderWithDefaultsAndTexts)
{
    auto plugin = loadMorvane();
    ASSERT_NE (plugin, nullptr);

    struct Expected { const char* name; const char* text; };
    const Expected expected[] = {
        { "Stop", "Off" },          { "Stop over", "1 beat" },         { "Stop shape", "0.00" },
        { "Start", "Instant" },     { "Spin up over", "1/2 beat" },    { "Stop and reverse on", "Now" },
        { "Pattern", "Off" },       { "Reverse", "Off" },              { "Stay stopped", "None" },
        { "Pitch", "0.00" },        { "Machine", "Clean" },            { "Drive", "0.0" },
        { "Scratch volume", "100.0" },
    };

    // The VST3 wrapper adds only its own bypass after ours: no stand-ins for MIDI controllers.
    const auto& list = plugin->getParameters();
    // A fatal check, because the lines below index the list up to 13.
    ASSERT_EQ (list.size(), 14);
    EXPECT_EQ (list[13]->getName (100), "Bypass");

    for (int i = 0; i < 13; ++i)
    {
        EXPECT_EQ (list[i]->getName (100), expected[i].name);
        EXPECT_EQ (list[i]->getCurrentValueAsText(), expected[i].text) << expected[i].name;
    }

    // Units come through the label, which is why the expected texts for pitch, drive and scratch
    // volume are bare numbers.
    EXPECT_EQ (list[9]->getLabel(), "st");
    EXPECT_EQ (list[11]->getLabel(), "%");
    EXPECT_EQ (list[12]->getLabel(), "%");
}

TEST (HostShell, PassesAudioThroughBitExactAtSeveralBlockSizes)
{
    // Whole blocks are fed until at least 8192 samples have gone in: 437 takes 19 blocks (8303
    // samples), 4096 takes two.
    for (const int blockSize : { 1, 32, 437, 512, 4096 })
    {
        auto plugin = loadMorvane (48000.0, blockSize);
        ASSERT_NE (plugin, nullptr);

        SimulatedTransport playHead { SimulatedTransport::Song::at (48000.0) };
        plugin->setPlayHead (&playHead);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int offset = 0; offset < 8192; offset += blockSize)
        {
            fillRamp (buffer, offset);
            // processBlock works in place, so the input is copied before the call.
            const auto input = buffer;
            midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90), 0);
            plugin->processBlock (buffer, midi);
            playHead.advance (blockSize);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_EQ (buffer.getSample (c, i), input.getSample (c, i)) << "block size " << blockSize;
        }

        // The transport is declared after the plug-in and so is destroyed before it; detaching it
        // keeps the instance from holding a dangling pointer.
        plugin->setPlayHead (nullptr);
    }
}

TEST (HostShell, StateRoundTripRestoresParameters)
{
    // Declared outside the scope below, which destroys the first instance before the second one
    // loads, so these bytes are what carries the values over.
    juce::MemoryBlock saved;
    {
        auto plugin = loadMorvane();
        ASSERT_NE (plugin, nullptr);
        // Index 5 of 0 to 6 is sent as 0.8333 and reads back as "2 bars"; pitch -7.5 of -24 to 24
        // is sent as 0.34375.
        setParameter (*plugin, "stopLength", 5);
        setParameter (*plugin, "pitch", -7.5f);
        setParameter (*plugin, "machine", 2);
        plugin->getStateInformation (saved);
    }

    auto restored = loadMorvane();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_EQ (findParameter (*restored, "stopLength")->getCurrentValueAsText(), "2 bars");
    EXPECT_EQ (findParameter (*restored, "pitch")->getCurrentValueAsText(), "-7.50");
    EXPECT_EQ (findParameter (*restored, "machine")->getCurrentValueAsText(), "Tape");
}
