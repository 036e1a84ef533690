/*
 * Checks what the plug-in does with saved state that reaches it through a VST3 host. Documents are
 * built by hand as XML, wrapped the way JUCE's VST3 host stores them, restored into an instance
 * and read back out of the state that instance saves. One test passes an edited document through
 * two instances in turn and expects both to save the same text; the other sends damaged bytes and
 * expects the earlier state to stay. Comparisons use the inner document from pluginDocumentOf, not
 * the raw host bytes.
 */
#include "host/PluginHost.h"

#include <gtest/gtest.h>

namespace
{
    /** A host keeps the plug-in's own state bytes inside the component state of its VST3
        state document. */
    juce::MemoryBlock asHostState (const juce::MemoryBlock& pluginState)
    {
        // The child's name matters: pluginDocumentOf looks up IComponent on the way back and
        // decodes its text with JUCE's own base64 form.
        juce::XmlElement host ("VST3PluginState");
        host.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());

        juce::MemoryBlock block;
        // Adds JUCE's binary envelope, a marker and a length, without which getXmlFromBinary would
        // not accept the block.
        juce::AudioProcessor::copyXmlToBinary (host, block);
        return block;
    }

    juce::MemoryBlock savedBy (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock block;
        plugin.getStateInformation (block);
        return block;
    }

    // Five decimals throughout, because the saved text is compared character for character. Two
    // points share position 0.40000, a step from 0.6 down to 0.2, so merging or swapping points at
    // equal positions would show.
    constexpr auto drawnTime = "0.00000,0.10000;0.40000,0.60000;0.40000,0.20000;1.00000,0.00000";
    constexpr auto drawnVolume = "0.00000,1.00000;0.50000,0.25000;1.00000,1.00000";

    /** A project's state with edited patterns, cues out of order and a preference. */
    juce::MemoryBlock editedState()
    {
        juce::XmlElement root ("MorvaneState");
        root.setAttribute ("version", 1);

        auto* tree = root.createNewChildElement ("Morvane");
        tree->setAttribute ("theme", "light");
        auto* param = tree->createNewChildElement ("PARAM");
        param->setAttribute ("id", "stopLength");
        // Held in the parameter's own units, not normalised: 4 is the choice that later reads "1
        // bar".
        param->setAttribute ("value", 4.0);

        auto* patterns = root.createNewChildElement ("Patterns");
        auto* slot1 = patterns->createNewChildElement ("Pattern");
        slot1->setAttribute ("slot", 1);
        slot1->setAttribute ("from", 1);
        slot1->setAttribute ("edited", 1);
        slot1->setAttribute ("time", drawnTime);
        slot1->setAttribute ("volume", drawnVolume);

        // Slot 6 comes without curves; the test expects it back with a flat time curve at zero.
        auto* slot6 = patterns->createNewChildElement ("Pattern");
        slot6->setAttribute ("slot", 6);
        slot6->setAttribute ("from", -1);
        slot6->setAttribute ("edited", 0);

        auto* cues = root.createNewChildElement ("Cues");
        // Starts run 16, 4.5, 0.25. The test expects stop, pattern, reverse back, which is
        // ascending order of start.
        const struct { const char* kind; double start; double length; int pattern; } given[] = {
            { "reverse", 16.0, 2.0, 1 },
            { "pattern", 4.5, 8.0, 3 },
            { "stop", 0.25, 1.0, 1 },
        };

        for (const auto& g : given)
        {
            auto* cue = cues->createNewChildElement ("Cue");
            cue->setAttribute ("kind", g.kind);
            cue->setAttribute ("start", g.start);
            cue->setAttribute ("length", g.length);
            cue->setAttribute ("pattern", g.pattern);
        }

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (root, block);
        return block;
    }
}

TEST (HostState, EditedPatternsAndCuesSurviveTwoInstances)
{
    auto first = loadMorvane();
    ASSERT_NE (first, nullptr);
    const auto given = asHostState (editedState());
    first->setStateInformation (given.getData(), (int) given.getSize());

    const auto savedByFirst = savedBy (*first);
    const auto firstDocument = pluginDocumentOf (savedByFirst);
    ASSERT_NE (firstDocument, nullptr);
    ASSERT_TRUE (firstDocument->hasTagName ("MorvaneState"));

    const auto* patterns = firstDocument->getChildByName ("Patterns");
    ASSERT_NE (patterns, nullptr);
    // The given document held only slots 1 and 6, yet eight come back. Slots count from 0, so a
    // child's index is its slot number.
    ASSERT_EQ (patterns->getNumChildElements(), 8);
    EXPECT_EQ (patterns->getChildElement (1)->getStringAttribute ("time"), drawnTime);
    EXPECT_EQ (patterns->getChildElement (1)->getStringAttribute ("volume"), drawnVolume);
    EXPECT_EQ (patterns->getChildElement (1)->getStringAttribute ("edited"), "1");
    EXPECT_EQ (patterns->getChildElement (6)->getStringAttribute ("from"), "-1");
    EXPECT_EQ (patterns->getChildElement (6)->getStringAttribute ("time"), "0.00000,0.00000;1.00000,0.00000");
    // Slot 0 was not in the given document, so this curve is the plug-in's own.
    EXPECT_EQ (patterns->getChildElement (0)->getStringAttribute ("time"), "0.00000,0.00000;1.00000,0.50000");

    const auto* cues = firstDocument->getChildByName ("Cues");
    ASSERT_NE (cues, nullptr);
    ASSERT_EQ (cues->getNumChildElements(), 3);
    EXPECT_EQ (cues->getChildElement (0)->getStringAttribute ("kind"), "stop");
    EXPECT_EQ (cues->getChildElement (1)->getStringAttribute ("kind"), "pattern");
    EXPECT_EQ (cues->getChildElement (1)->getDoubleAttribute ("start"), 4.5);
    EXPECT_EQ (cues->getChildElement (2)->getStringAttribute ("kind"), "reverse");

    EXPECT_EQ (firstDocument->getChildByName ("Morvane")->getStringAttribute ("theme"), "light");
    EXPECT_EQ (findParameter (*first, "stopLength")->getCurrentValueAsText(), "1 bar");

    auto second = loadMorvane();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (savedByFirst.getData(), (int) savedByFirst.getSize());

    const auto secondDocument = pluginDocumentOf (savedBy (*second));
    ASSERT_NE (secondDocument, nullptr);
    // Comparing the whole text also covers attributes, children and their order that are not
    // checked one by one above.
    EXPECT_EQ (secondDocument->toString(), firstDocument->toString());
    EXPECT_EQ (findParameter (*second, "stopLength")->getCurrentValueAsText(), "1 bar");
}

TEST (HostState, GarbageFromTheHostLeavesTheStateAsItWas)
{
    auto plugin = loadMorvane();
    ASSERT_NE (plugin, nullptr);
    const auto given = asHostState (editedState());
    plugin->setStateInformation (given.getData(), (int) given.getSize());
    // The baseline is what the plug-in saves, not what it was given, because saving adds to the
    // document: two patterns went in and eight come out.
    const auto before = pluginDocumentOf (savedBy (*plugin));
    ASSERT_NE (before, nullptr);

    juce::MemoryBlock noise (4096);
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    juce::Random random (42);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    // The second input begins with the marker of JUCE's envelope and then claims a length of
    // 0x7fffffff, though only five bytes of text follow (4 + 4 + 5 = 13).
    for (const auto& pluginBytes : { noise, juce::MemoryBlock ("VC2!\xff\xff\xff\x7f<Morv", 13) })
    {
        // The host's own document stays well formed, so only the plug-in's part inside it is
        // damaged.
        const auto damaged = asHostState (pluginBytes);
        plugin->setStateInformation (damaged.getData(), (int) damaged.getSize());

        const auto after = pluginDocumentOf (savedBy (*plugin));
        ASSERT_NE (after, nullptr);
        EXPECT_EQ (after->toString(), before->toString());
    }
}
