/*
 * Checks how a MorvaneProcessor writes its parameters, patterns, cues and preset label into a
 * saved state, and what it makes of states that are complete, partial, damaged or hostile to the
 * XML reader. The helpers go both ways: saved bytes are unwrapped to XML or text for inspection,
 * and hand-written XML is wrapped into the same binary envelope before it is loaded. Many tests
 * first change a processor with editSomething, so that anything wrongly reset or overwritten
 * shows. Comparing the saved text before and after a load is the usual proof that nothing changed.
 * The XmlShape test covers the check for plain XML of limited depth on its own.
 */
#include "model/PatternLineText.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"
#include "processor/XmlShape.h"

#include <gtest/gtest.h>

namespace
{
    juce::MemoryBlock savedBytes (MorvaneProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    std::unique_ptr<juce::XmlElement> savedXml (MorvaneProcessor& processor)
    {
        const auto block = savedBytes (processor);
        // Gives null when the bytes do not carry a readable envelope and document, which callers
        // have to check before they use the result.
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    // The whole state as one string, so that two processors, or one before and after a load, can
    // be compared at once.
    juce::String savedText (MorvaneProcessor& processor)
    {
        const auto xml = savedXml (processor);
        return xml != nullptr ? xml->toString() : juce::String();
    }

    void loadBytes (MorvaneProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    /** The framework's envelope around any bytes, well-formed XML, valid UTF-8 or not. */
    juce::MemoryBlock envelopeOfBytes (const std::string& bytes)
    {
        constexpr juce::uint32 magic = 0x21324356;
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic);
        // The length counts the closing zero as well: the text "x" gives a length of 2 and a block
        // of 4 + 4 + 1 + 1 = 10 bytes. The tests that damage single bytes rely on this layout.
        out.writeInt ((int) bytes.size() + 1);
        out.write (bytes.data(), bytes.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock envelopeOf (const juce::String& text)
    {
        return envelopeOfBytes (text.toStdString());
    }

    void loadText (MorvaneProcessor& processor, const juce::String& text)
    {
        loadBytes (processor, envelopeOf (text));
    }

    // Wraps the given children in the root element that the loader expects. Tests of a wrong or
    // differently spelled root write their own.
    juce::String state (const juce::String& children)
    {
        return "<MorvaneState version=\"1\">" + children + "</MorvaneState>";
    }

    // Takes the kind as a number so that case tables can hold it: 0 is a stop, 1 a pattern and 2 a
    // reverse.
    Cue cueOf (int kind, double start, double length, int pattern)
    {
        return { static_cast<CueKind> (kind), start, length, pattern };
    }

    /** Some slots and cues changed away from a fresh instance. */
    void editSomething (MorvaneProcessor& processor)
    {
        PatternLine drawn;
        drawn.addPoint (0.0f, 0.1f);
        // Two points share one position, which makes a jump from 0.9 down to 0.2. Saving has to
        // keep both points and their order.
        drawn.addPoint (0.333333f, 0.9f);
        drawn.addPoint (0.333333f, 0.2f);
        drawn.addPoint (1.0f, 0.7f);

        processor.getPatterns().setPatternLine (0, PatternModel::timeLine, drawn);
        processor.getPatterns().setPatternLine (5, PatternModel::volumeLine, drawn);
        processor.getPatterns().loadStartingPattern (2, 6);
        processor.getPatterns().loadStartingPattern (6, -1);
        // The cues are given out of order and come back sorted by start: 1/3, 4, 16, 1.0e9. A
        // third has no short decimal form, so it shows whether the text keeps full precision, and
        // the length of 1.0e-3 lies below the shortest one allowed.
        processor.getPatterns().setCues ({ cueOf (0, 4.0, 2.0, 1), cueOf (1, 1.0 / 3.0, 7.5, 4),
                                      cueOf (2, 16.0, 0.25, 1), cueOf (1, 1.0e9, 1.0e-3, 8) });
    }
}

//==============================================================================
TEST (SavedState, FreshInstanceSavesParametersStartingPatternsAndNoCues)
{
    MorvaneProcessor processor;
    const auto xml = savedXml (processor);
    ASSERT_NE (xml, nullptr);

    EXPECT_EQ (xml->getTagName(), "MorvaneState");
    EXPECT_EQ (xml->getStringAttribute ("version"), "1");
    // The children are fetched by position from here on, so a wrong count has to end the test
    // before a missing one is used.
    ASSERT_EQ (xml->getNumChildElements(), 4);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "Morvane");
    EXPECT_EQ (xml->getChildElement (0)->getNumChildElements(), 13);
    EXPECT_NE (xml->getChildElement (0)->getChildByAttribute ("id", ParameterIds::stayStopped), nullptr);

    const auto* patterns = xml->getChildElement (1);
    ASSERT_EQ (patterns->getTagName(), "Patterns");
    EXPECT_EQ (patterns->getNumAttributes(), 0);
    ASSERT_EQ (patterns->getNumChildElements(), 8);

    for (int slot = 0; slot < 8; ++slot)
    {
        const auto* pattern = patterns->getChildElement (slot);
        // The expected lines come from the model itself, so this loop checks that each slot is
        // written with its own pattern, not what that pattern looks like.
        const auto expected = PatternModel::makeStartingPattern (slot);
        EXPECT_EQ (pattern->getTagName(), "Pattern");
        EXPECT_EQ (pattern->getStringAttribute ("slot"), juce::String (slot));
        EXPECT_EQ (pattern->getStringAttribute ("from"), juce::String (slot));
        EXPECT_EQ (pattern->getStringAttribute ("edited"), "0");
        EXPECT_EQ (pattern->getStringAttribute ("time"), patternLineToText (expected.time));
        EXPECT_EQ (pattern->getStringAttribute ("volume"), patternLineToText (expected.volume));
    }

    // Spelled out as literals to pin the text format: five decimals, a comma inside a point and a
    // semicolon between points. The comparison in the loop would still pass if the format changed
    // on both sides.
    EXPECT_EQ (patterns->getChildElement (0)->getStringAttribute ("time"), "0.00000,0.00000;1.00000,0.50000");
    EXPECT_EQ (patterns->getChildElement (0)->getStringAttribute ("volume"), "0.00000,1.00000;1.00000,1.00000");

    const auto* cues = xml->getChildElement (2);
    EXPECT_EQ (cues->getTagName(), "Cues");
    EXPECT_EQ (cues->getNumChildElements(), 0);

    // Last, where a build from before presets never looks: the preset a fresh instance is.
    const auto* preset = xml->getChildElement (3);
    EXPECT_EQ (preset->getTagName(), "Preset");
    EXPECT_EQ (preset->getStringAttribute ("name"), "Init");
    EXPECT_EQ (preset->getStringAttribute ("user"), "0");
    EXPECT_EQ (preset->getStringAttribute ("modified"), "0");
}

TEST (SavedState, CuesAreWrittenInListOrderWithKindNames)
{
    MorvaneProcessor processor;
    editSomething (processor);
    const auto xml = savedXml (processor);
    const auto* cues = xml->getChildByName ("Cues");
    ASSERT_NE (cues, nullptr);
    ASSERT_EQ (cues->getNumChildElements(), 4);

    // Ordered by start, not in the order editSomething gave them: the pattern at 1/3 comes first,
    // then the stop at 4, the reverse at 16 and the pattern at 1.0e9.
    const char* kinds[] = { "pattern", "stop", "reverse", "pattern" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (cues->getChildElement (i)->getStringAttribute ("kind"), kinds[i]);

    const auto* second = cues->getChildElement (1);
    EXPECT_EQ (second->getTagName(), "Cue");
    EXPECT_EQ (second->getDoubleAttribute ("start"), 4.0);
    EXPECT_EQ (second->getDoubleAttribute ("length"), 2.0);
    EXPECT_EQ (second->getStringAttribute ("pattern"), "1");
    // Exact equality, so the attribute must be written with enough digits to read back the same
    // double.
    EXPECT_EQ (cues->getChildElement (0)->getDoubleAttribute ("start"), 1.0 / 3.0);
}

//==============================================================================
TEST (SavedState, RoundTripOfEditedPatternsAndCuesIsExact)
{
    MorvaneProcessor original;
    editSomething (original);
    // A property set directly on the state tree is not a parameter, yet it has to travel with the
    // parameters.
    original.getParameterState().state.setProperty ("theme", "light", nullptr);
    // The value is normalised, so 1.0 puts the parameter at the end of its range whatever its
    // units are.
    original.getParameterState().getParameter (ParameterIds::stopLength)->setValueNotifyingHost (1.0f);
    const auto text = savedText (original);

    MorvaneProcessor copy;
    loadBytes (copy, savedBytes (original));
    // Saving the loaded copy must give the same text again, which also catches a value that would
    // drift a little with each save and load.
    EXPECT_EQ (savedText (copy), text);

    for (int slot = 0; slot < 8; ++slot)
    {
        // Lines are compared as text because five decimals are all that is saved: the point at
        // 0.333333 comes back as 0.33333, so the edited lines themselves need not be equal.
        for (const int line : { PatternModel::timeLine, PatternModel::volumeLine })
            EXPECT_EQ (patternLineToText (copy.getPatterns().getPatternLine (slot, line)),
                       patternLineToText (original.getPatterns().getPatternLine (slot, line)));

        EXPECT_EQ (copy.getPatterns().getPatternSource (slot), original.getPatterns().getPatternSource (slot));
        EXPECT_EQ (copy.getPatterns().isPatternEdited (slot), original.getPatterns().isPatternEdited (slot)) << slot;
    }

    const auto cues = copy.getPatterns().getCues();
    ASSERT_EQ (cues.size(), 4);
    EXPECT_EQ (cues[0].start, 1.0 / 3.0);
    EXPECT_EQ (cues[3].length, 0.25);   // lengths below a quarter beat were raised when set
    EXPECT_EQ (copy.getParameterState().state.getProperty ("theme").toString(), "light");
    EXPECT_EQ (copy.getParameterState().getParameter (ParameterIds::stopLength)->getValue(), 1.0f);
}

TEST (SavedState, StartingPatternsComeBackExactlyOverEditedSlots)
{
    MorvaneProcessor fresh;
    MorvaneProcessor edited;
    editSomething (edited);
    loadBytes (edited, savedBytes (fresh));

    for (int slot = 0; slot < 8; ++slot)
    {
        const auto expected = PatternModel::makeStartingPattern (slot);
        // Unlike edited lines, starting patterns are compared as lines and not as text, so a value
        // altered by the rounding to five decimals would fail here.
        EXPECT_EQ (edited.getPatterns().getPatternLine (slot, PatternModel::timeLine), expected.time) << slot;
        EXPECT_EQ (edited.getPatterns().getPatternLine (slot, PatternModel::volumeLine), expected.volume) << slot;
        EXPECT_EQ (edited.getPatterns().getPatternSource (slot), slot);
        EXPECT_FALSE (edited.getPatterns().isPatternEdited (slot));
    }

    EXPECT_TRUE (edited.getPatterns().getCues().isEmpty());
}

//==============================================================================
TEST (SavedState, PatternsLeaveTheSlotsTheyDoNotNameAlone)
{
    MorvaneProcessor processor;
    editSomething (processor);
    // Slot 0 is where an unreadable slot number would land if it were taken as zero, so its edited
    // line is kept for comparison.
    const auto slot0 = processor.getPatterns().getPatternLine (0, PatternModel::timeLine);

    // Any tag name is a pattern element; elements without a usable slot are skipped.
    loadText (processor, state ("<patterns>"
                                "<Pattern slot=\"3\" from=\"5\" edited=\"1\" time=\"0,0;1,0.25\" volume=\"0,0.5;1,0.5\"/>"
                                "<Anything slot=\"9\" time=\"0,0.9;1,0.9\"/>"
                                "<Pattern slot=\"-1\" time=\"0,0.9;1,0.9\"/>"
                                "<Pattern slot=\"abc\" time=\"0,0.9;1,0.9\"/>"
                                "<Pattern slot=\"\" time=\"0,0.9;1,0.9\"/>"
                                "<Pattern time=\"0,0.9;1,0.9\"/>"
                                "text between elements"
                                "</patterns>"));

    EXPECT_EQ (patternLineToText (processor.getPatterns().getPatternLine (3, PatternModel::timeLine)), "0.00000,0.00000;1.00000,0.25000");
    EXPECT_EQ (processor.getPatterns().getPatternLine (3, PatternModel::volumeLine), PatternLine::flat (0.5f));
    EXPECT_EQ (processor.getPatterns().getPatternSource (3), 5);
    // The source and the edited mark are separate: slot 3 names pattern 5 as its origin and is
    // still marked as changed.
    EXPECT_TRUE (processor.getPatterns().isPatternEdited (3));

    EXPECT_EQ (processor.getPatterns().getPatternLine (0, PatternModel::timeLine), slot0);
    EXPECT_TRUE (processor.getPatterns().isPatternEdited (0));
    // Slots that the state does not name keep their earlier edits; slot 2 still has the source
    // that editSomething gave it.
    EXPECT_EQ (processor.getPatterns().getPatternSource (2), 6);
    // Slot 9 forced into range would be slot 7. That element has no volume, which loads as a flat
    // line, so the starting volume still being there shows the element was skipped.
    EXPECT_EQ (processor.getPatterns().getPatternLine (7, PatternModel::volumeLine), PatternModel::makeStartingPattern (7).volume);
    EXPECT_EQ (processor.getPatterns().getCues().size(), 4);   // no "Cues": the cue list stays
}

TEST (SavedState, PatternAttributesFallBackOneByOne)
{
    // The attributes of one element for slot 7, followed by the source, edited mark and lines
    // expected after loading it.
    struct Case
    {
        const char* attributes;
        int source;
        bool edited;
        const char* time;
        const char* volume;
    };

    const auto flatTime = "0.00000,0.00000;1.00000,0.00000";
    const auto flatVolume = "0.00000,1.00000;1.00000,1.00000";
    const auto ramp = "0.00000,0.00000;1.00000,0.30000";

    // Each attribute is judged alone. Whole numbers are limited to their range, so a source of 12
    // or 99999999999 becomes 7 and -5 becomes -1, while "abc" and "4.5" count as no source. A line
    // whose positions pass 1 or run backwards is replaced by a flat one, without spoiling the
    // other line.
    const Case cases[] = {
        { "from=\"12\" edited=\"2\" time=\"0,0;1,0.3\"", 7, true, ramp, flatVolume },
        { "from=\"-5\" edited=\"0\"", -1, false, flatTime, flatVolume },
        { "from=\"99999999999\" edited=\"-99999999999\"", 7, true, flatTime, flatVolume },
        { "from=\"abc\" edited=\"yes\"", -1, false, flatTime, flatVolume },
        { "from=\" 4 \"", 4, false, flatTime, flatVolume },
        { "from=\"4.5\"", -1, false, flatTime, flatVolume },
        { "time=\"0,0;1.2,0\" volume=\"0,0;1,0.3\"", -1, false, flatTime, ramp },
        { "time=\"0.5,0;0.4,0.3\" volume=\"0,1;1,1;\"", -1, false, flatTime, flatVolume },
        { "time=\"\" volume=\"garbage\"", -1, false, flatTime, flatVolume },
    };

    for (const auto& c : cases)
    {
        MorvaneProcessor processor;   // slot 7 starts as "Gate 1/8", whose volume line is not flat
        // A missing line must become flat instead of keeping what the slot held, which shows only
        // because this slot starts with a volume that is not flat.
        loadText (processor, state (juce::String ("<Patterns><Pattern slot=\"7\" ") + c.attributes + "/></Patterns>"));

        EXPECT_EQ (processor.getPatterns().getPatternSource (7), c.source) << c.attributes;
        EXPECT_EQ (processor.getPatterns().isPatternEdited (7), c.edited) << c.attributes;
        EXPECT_EQ (patternLineToText (processor.getPatterns().getPatternLine (7, PatternModel::timeLine)), c.time) << c.attributes;
        EXPECT_EQ (patternLineToText (processor.getPatterns().getPatternLine (7, PatternModel::volumeLine)), c.volume) << c.attributes;
    }
}

TEST (SavedState, CueAttributesFallBackAndInfiniteValuesAreLeftOut)
{
    // One cue's attributes, whether the cue survives loading and, if so, its expected fields. The
    // numbers of a cue that is dropped are not looked at.
    struct Case
    {
        const char* attributes;
        bool kept;
        int kind;
        double start;
        double length;
        int pattern;
    };

    // A missing length becomes 4, but an unreadable one counts as 0 and is raised to 0.25. Pattern
    // numbers are limited to 1 to 8. Kind names must match in case, so "Reverse" falls back to a
    // stop. A start or length that is infinite or not a number drops the whole cue, and 1e999 is
    // such a value because it overflows a double.
    const Case cases[] = {
        { "kind=\"pattern\" start=\"8\" length=\"2\" pattern=\"3\"", true, 1, 8.0, 2.0, 3 },
        { "kind=\"reverse\" start=\"1.5\" length=\"0.5\"", true, 2, 1.5, 0.5, 1 },
        { "kind=\"Reverse\" start=\"2\"", true, 0, 2.0, 4.0, 1 },
        { "kind=\"PATTERN\" pattern=\"12\"", true, 0, 0.0, 4.0, 8 },
        { "pattern=\"-3\"", true, 0, 0.0, 4.0, 1 },
        { "pattern=\"two\"", true, 0, 0.0, 4.0, 1 },
        { "start=\"abc\" length=\"xyz\"", true, 0, 0.0, 0.25, 1 },
        { "start=\"-4\" length=\"0\"", true, 0, 0.0, 0.25, 1 },
        { "start=\"inf\"", false, 0, 0.0, 0.0, 0 },
        { "length=\"-inf\"", false, 0, 0.0, 0.0, 0 },
        { "start=\"nan\"", false, 0, 0.0, 0.0, 0 },
        { "length=\"1e999\"", false, 0, 0.0, 0.0, 0 },
    };

    for (const auto& c : cases)
    {
        MorvaneProcessor processor;
        // The cue at 100 must be gone afterwards. An empty list then proves that the state was
        // applied and its cue dropped, not that the load was ignored.
        processor.getPatterns().setCues ({ cueOf (0, 100.0, 1.0, 1) });
        loadText (processor, state (juce::String ("<Cues><Cue ") + c.attributes + "/></Cues>"));

        const auto cues = processor.getPatterns().getCues();
        ASSERT_EQ (cues.size(), c.kept ? 1 : 0) << c.attributes;

        if (c.kept)
        {
            EXPECT_EQ ((int) cues[0].kind, c.kind) << c.attributes;
            EXPECT_EQ (cues[0].start, c.start) << c.attributes;
            EXPECT_EQ (cues[0].length, c.length) << c.attributes;
            EXPECT_EQ (cues[0].pattern, c.pattern) << c.attributes;
        }
    }
}

TEST (SavedState, MissingCuesKeepTheListAndEmptyCuesClearIt)
{
    MorvaneProcessor processor;
    editSomething (processor);

    // A state without a cue element leaves the list as it is, which is different from one with an
    // empty element.
    loadText (processor, state ("<Patterns/>"));
    EXPECT_EQ (processor.getPatterns().getCues().size(), 4);

    // The first element is empty apart from spaces and must clear the list; had the second been
    // used, there would be one cue.
    loadText (processor, state ("<cues>  </cues><Cues><Cue start=\"1\"/></Cues>"));   // the first one counts
    EXPECT_TRUE (processor.getPatterns().getCues().isEmpty());

    // Any tag name is a cue; more than 64 keep the earliest, sorted.
    juce::String many;
    // Written from 70 down to 1, so the order of sorting and cutting matters: cutting first would
    // keep 70 to 7, while sorting first keeps 1 to 64.
    for (int i = 70; i > 0; --i)
        many << "<C start=\"" << i << "\"/>";
    loadText (processor, state ("<Cues>" + many + "</Cues>"));
    const auto cues = processor.getPatterns().getCues();
    ASSERT_EQ (cues.size(), 64);
    EXPECT_EQ (cues[0].start, 1.0);
    EXPECT_EQ (cues[63].start, 64.0);
}

// STOP and REVERSE are presses of the moment, not settings: a state saved while one is down
// keeps it up, and one that says it is down (as an earlier build could save it) loads with it
// up, so a project never starts a stop on its first block.
TEST (SavedState, PressedStopAndReverseAreNeitherSavedNorRestored)
{
    MorvaneProcessor processor;
    processor.setStopPressed (true);
    processor.setReversePressed (true);
    // A setting changed along with the two presses, to show that only the presses are held back.
    // Its normalised 1.0 is saved in the parameter's own units, as 2.
    processor.getParameterState().getParameter (ParameterIds::machine)->setValueNotifyingHost (1.0f);

    const auto xml = savedXml (processor);
    ASSERT_NE (xml, nullptr);
    const auto* tree = xml->getChildByName ("Morvane");
    ASSERT_NE (tree, nullptr);

    // The fallback of -1 makes a missing attribute fail, so the value must really have been
    // written as 0.
    for (const auto* id : { ParameterIds::stop, ParameterIds::reverse })
        EXPECT_EQ (tree->getChildByAttribute ("id", id)->getDoubleAttribute ("value", -1.0), 0.0) << id;

    EXPECT_EQ (tree->getChildByAttribute ("id", ParameterIds::machine)->getDoubleAttribute ("value", -1.0), 2.0);

    MorvaneProcessor restored;
    // The machine value is in the same tree as the pressed buttons. Once it has loaded, the zeros
    // of the other two cannot come from a tree that was ignored.
    loadText (restored, state ("<Morvane><PARAM id=\"stop\" value=\"1\"/><PARAM id=\"reverse\" value=\"1\"/>"
                               "<PARAM id=\"machine\" value=\"2\"/></Morvane>"));

    for (const auto* id : { ParameterIds::stop, ParameterIds::reverse })
        EXPECT_EQ (restored.getParameterState().getParameter (id)->getValue(), 0.0f) << id;

    EXPECT_EQ (restored.getParameterState().getParameter (ParameterIds::machine)->getValue(), 1.0f);
}

TEST (SavedState, ParametersStayWhenTheTreeIsMissing)
{
    MorvaneProcessor processor;
    processor.getParameterState().getParameter (ParameterIds::machine)->setValueNotifyingHost (1.0f);
    // The view is a plain property of the tree, so it shows whether the tree was replaced or only
    // its parameters were set.
    processor.getParameterState().state.setProperty ("view", 2, nullptr);

    loadText (processor, state ("<Cues/>"));
    EXPECT_EQ (processor.getParameterState().getParameter (ParameterIds::machine)->getValue(), 1.0f);
    EXPECT_EQ ((int) processor.getParameterState().state.getProperty ("view"), 2);

    // A state that does hold the parameter tree replaces all of it, so a property that it does not
    // mention disappears instead of staying behind.
    loadText (processor, state ("<Morvane><PARAM id=\"machine\" value=\"0\"/></Morvane>"));
    EXPECT_EQ (processor.getParameterState().getParameter (ParameterIds::machine)->getValue(), 0.0f);
    EXPECT_FALSE (processor.getParameterState().state.hasProperty ("view"));
}

//==============================================================================
TEST (SavedState, UnreadableDataChangesNothing)
{
    // Far deeper than a real state and without closing tags. A reader that calls itself for each
    // level could run out of stack on it.
    juce::String deep;
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";

    const auto magicOnly = envelopeOf ("x");
    juce::MemoryBlock zeroLength (magicOnly);
    // Byte 4 is the lowest byte of the length, which was 2, so the envelope now claims to hold no
    // text although the text is still there.
    zeroLength[4] = 0;

    juce::MemoryBlock negativeLength (envelopeOf (state ("<Cues/>")));
    // Byte 7 is the highest byte of the length, and 0x80 sets its sign bit, so the length reads as
    // negative.
    negativeLength[7] = (char) 0x80;

    juce::MemoryBlock wrongMagic (envelopeOf (state ("<Cues/>")));
    // Spoils the marker at the front while the document behind it stays valid.
    wrongMagic[0] = 'X';

    // The list runs from damage in the envelope to text that is no XML, a foreign root, excessive
    // depth, an entity declaration and bytes that are not valid UTF-8. Several entries hold a cue
    // element that would empty the list if only part of the state were used.
    const juce::MemoryBlock blobs[] = {
        {},
        juce::MemoryBlock (magicOnly.getData(), 8),
        zeroLength,
        negativeLength,
        wrongMagic,
        envelopeOf ("not xml at all"),
        envelopeOf ("<MorvaneState><Cues></MorvaneState"),
        envelopeOf ("<OtherState><Patterns><Pattern slot=\"1\"/></Patterns><Cues/></OtherState>"),
        envelopeOf (state (deep)),
        envelopeOf ("<!DOCTYPE MorvaneState [<!ENTITY e \"<Cue/>\">]>" + state ("<Cues>&e;</Cues>")),
        envelopeOf (state ("<Cues><Cue kind=\"a<b\"/></Cues>")),
        envelopeOf (state ("<Cues><?pi?>text</Cues>")),
        envelopeOfBytes ("<MorvaneState><Cues><Cue/></Cues></Morv\xc7\xc7\xc7" "aneState>"),   // read past its end
    };

    for (const auto& blob : blobs)
    {
        // A new, edited processor for each blob, so that a reset to the starting state would be
        // noticed and one blob cannot hide the effect of another.
        MorvaneProcessor processor;
        editSomething (processor);
        const auto before = savedText (processor);

        loadBytes (processor, blob);
        EXPECT_EQ (savedText (processor), before) << blob.getSize() << " bytes";
    }

    MorvaneProcessor processor;
    const auto before = savedText (processor);
    // A null pointer has to be refused even when the size claims that there are bytes behind it.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (savedText (processor), before);
}

TEST (SavedState, TagNamesMatchWhateverTheirCase)
{
    MorvaneProcessor processor;
    // The root, the list and the cue are each spelled in a case that the writer does not use. This
    // leniency is for tag names; the value of the kind attribute has to match exactly.
    loadText (processor, "<morvanestate><CUES><cue kind=\"reverse\" start=\"3\"/></CUES></morvanestate>");
    const auto cues = processor.getPatterns().getCues();
    ASSERT_EQ (cues.size(), 1);
    EXPECT_EQ (cues[0].kind, CueKind::reverse);
}

TEST (SavedState, TruncatedStatesNeverCrashAndKeepWhatTheyCannotRead)
{
    MorvaneProcessor edited;
    editSomething (edited);
    const auto block = savedBytes (edited);

    // Cut anywhere before the end of the document, the state is unreadable as a whole.
    MorvaneProcessor processor;
    // One processor takes all the cut states in turn and must still equal a fresh one after each,
    // so even a partial load would be caught.
    const auto fresh = savedText (processor);

    // Tries every fifth length and stops short of the one that lacks just the last byte: that byte
    // is the zero after the text, and without it the document is still complete.
    for (size_t size = 0; size + 1 < block.getSize(); size += 5)
    {
        loadBytes (processor, juce::MemoryBlock (block.getData(), size));
        ASSERT_EQ (savedText (processor), fresh) << size << " bytes";
    }

    // The uncut block loads, so the refusals above were due to the cutting and not to something
    // else in this state.
    loadBytes (processor, block);
    EXPECT_EQ (savedText (processor), savedText (edited));
}

//==============================================================================
TEST (XmlShape, AcceptsWhatTheWriterWritesAndRefusesWhatCouldMisleadTheReader)
{
    MorvaneProcessor processor;
    editSomething (processor);
    const auto block = savedBytes (processor);
    // Steps over the 8 bytes of marker and length and leaves out the closing zero, hence 9 bytes
    // less than the block.
    const auto written = juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (written.startsWith ("<?xml"));
    // Depth counts elements that are opened and closed separately: the root is one and the pattern
    // or cue list inside it the second. The self-closing elements in those lists add nothing, so a
    // limit of 2 is enough and 1 is not.
    EXPECT_TRUE (isPlainXmlWithinDepth (written.toRawUTF8(), 2));    // elements with content
    EXPECT_FALSE (isPlainXmlWithinDepth (written.toRawUTF8(), 1));

    struct Case { const char* text; bool accepted; };
    // All of these run with a limit of 2. Tags inside comments and CDATA do not count towards the
    // depth, and text after the root's end is ignored. A document type, a bare ampersand, an
    // attribute without a quoted value or an element left open is refused.
    const Case cases[] = {
        { "<a/>", true },
        { "  <!-- note --> <?pi x?> <a b='1' c = \"&amp;&#60;&#x3c;\"><!-- <b><b> --><![CDATA[<b><b>]]>t&lt;</a> trailing <junk", true },
        { "<a><b><c/></b></a>", true },
        { "<a><b><c></c></b></a>", false },       // three deep, one more than allowed
        { "<a><b/><b/><b/><b/></a>", true },
        { "", false },
        { "text", false },
        { "<!DOCTYPE a><a/>", false },
        { "<a><!DOCTYPE b></a>", false },
        { "<a b=\"<c>\"/>", false },
        { "<a b=\"&e\"/>", false },
        { "<a>&;</a>", false },
        { "<a b/>", false },
        { "<a b=c/>", false },
        { "<a \"<b><b>\"/>", false },
        { "< a/>", false },
        { "<a></ a>", false },
        { "<a><!-- unterminated </a>", false },
        { "<a><![CDATA[ unterminated </a>", false },
        { "<a><b></b>", false },
        { "<a><?pi?>text</a>", false },             // sends the framework's reader into an endless loop
        { "<a> <?pi?><b/></a>", false },
        // The reader looks for a comment's or an instruction's end only after its opener:
        // "<!-->" and "<?>" open one and close nothing.
        { "<a><!--></a>", false },
        { "<a><!--><b><b><b></b></b></b>--></a>", true },
        { "<?><a/>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isPlainXmlWithinDepth (c.text, 2), c.accepted) << c.text;

    // A null text is refused in the same way as an empty one.
    EXPECT_FALSE (isPlainXmlWithinDepth (nullptr, 2));
}

// A state exactly as the build before presets, undo and the looks' locking wrote it: its
// parameters, an edited slot, a cue and the looks all come back, and it names no preset.
TEST (SavedState, AStateWrittenByTheEarlierBuildLoadsExactlyAsBefore)
{
    // Written out as literal text, not produced by the current writer, so a change to the writer
    // cannot quietly change what this test loads. It names only slot 2 and has no preset element.
    const juce::String earlier = state (
        "<Morvane theme=\"light\" view=\"2\" finish=\"4\">"
        "<PARAM id=\"drive\" value=\"30.0\"/><PARAM id=\"machine\" value=\"2.0\"/><PARAM id=\"pattern\" value=\"0.0\"/>"
        "<PARAM id=\"pitch\" value=\"-5.0\"/><PARAM id=\"quantize\" value=\"1.0\"/><PARAM id=\"reverse\" value=\"0.0\"/>"
        "<PARAM id=\"scratch\" value=\"100.0\"/><PARAM id=\"start\" value=\"1.0\"/><PARAM id=\"startLength\" value=\"1.0\"/>"
        "<PARAM id=\"stayStopped\" value=\"1.0\"/><PARAM id=\"stop\" value=\"0.0\"/><PARAM id=\"stopLength\" value=\"4.0\"/>"
        "<PARAM id=\"stopShape\" value=\"0.0\"/></Morvane>"
        "<Patterns><Pattern slot=\"2\" from=\"2\" edited=\"1\" time=\"0.00000,0.00000;0.50000,0.25000;1.00000,0.00000\""
        " volume=\"0.00000,1.00000;1.00000,0.50000\"/></Patterns>"
        "<Cues><Cue kind=\"stop\" start=\"4.0\" length=\"2.0\" pattern=\"1\"/></Cues>");

    MorvaneProcessor restored;
    loadText (restored, earlier);

    auto& tree = restored.getParameterState();
    // Raw values are in the parameters' own units and can be compared directly with the numbers in
    // the text, such as -5 for the pitch.
    EXPECT_EQ (tree.getRawParameterValue (ParameterIds::pitch)->load(), -5.0f);
    EXPECT_EQ (tree.getRawParameterValue (ParameterIds::machine)->load(), 2.0f);
    EXPECT_EQ (tree.getRawParameterValue (ParameterIds::drive)->load(), 30.0f);
    EXPECT_EQ (tree.getRawParameterValue (ParameterIds::stopLength)->load(), 4.0f);
    // Attributes on the parameter element come back as properties of the tree, next to the
    // parameters.
    EXPECT_EQ (tree.state.getProperty ("theme").toString(), "light");
    EXPECT_EQ ((int) tree.state.getProperty ("view"), 2);
    EXPECT_EQ ((int) tree.state.getProperty ("finish"), 4);

    EXPECT_TRUE (restored.getPatterns().isPatternEdited (2));
    EXPECT_EQ (patternLineToText (restored.getPatterns().getPatternLine (2, PatternModel::timeLine)),
               "0.00000,0.00000;0.50000,0.25000;1.00000,0.00000");
    ASSERT_EQ (restored.getPatterns().getCues().size(), 1);
    EXPECT_EQ (restored.getPatterns().getCues()[0].start, 4.0);
    // A fresh instance is labelled "Init", so the empty name shows that loading a state without a
    // preset clears the label instead of leaving the old one.
    EXPECT_TRUE (restored.getPresetLabel().name.isEmpty());
}
