/*
 * Takes presets through their whole life: the factory bank, the text they are stored as, loading
 * into a processor, the label naming the current one, the user's folder and the render tool.
 * Settings are compared with matches() when one side is a live processor and with sameSettings()
 * when both are presets. The helpers below carry saved states as bytes, translate parameter values
 * to and from their own units, and measure how far two renders differ. Tests that write files do
 * so under a ScratchFolder, so they share no files with one another.
 */
#include "DemoLoop.h"
#include "RenderTool.h"
#include "ScratchFolder.h"
#include "processor/FactoryPresets.h"
#include "processor/MorvaneProcessor.h"
#include "processor/PresetLibrary.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

namespace
{
    juce::MemoryBlock savedBytes (MorvaneProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void loadBytes (MorvaneProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    // Hands over the length in bytes rather than characters, since the two differ outside ASCII:
    // "Électrique" has 10 characters but 11 bytes. The processor supplies the parameters the text
    // is read against, and its own settings stay as they are.
    PresetReading readText (const juce::String& text, const MorvaneProcessor& processor)
    {
        return readPreset (text.toRawUTF8(), text.getNumBytesAsUTF8(), processor.getParameterState());
    }

    // Takes the value in the parameter's own units, such as -5 for pitch, and converts it because
    // setValueNotifyingHost expects 0 to 1. The id must exist: the pointer is used without a
    // check.
    void setRaw (MorvaneProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.getParameterState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Reads the value in the parameter's own units, the counterpart of setRaw. As there, an
    // unknown id would dereference null.
    float raw (const MorvaneProcessor& processor, const char* id)
    {
        return processor.getParameterState().getRawParameterValue (id)->load();
    }

    /** Counts the host's change gestures, as automation recording sees them. */
    struct GestureCounter final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begun; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }

        // Begins and ends are counted apart so that a gesture left open shows up as a mismatch.
        int changes = 0, begun = 0, ended = 0;
    };

    // Reads the first channel of a WAV file as floats. A file that is not a readable WAV gives an
    // empty vector, which callers have to check before comparing.
    std::vector<float> monoSamples (const juce::File& file)
    {
        juce::WavAudioFormat wav;
        // The reader takes over the stream, hence release(). The true has the stream deleted as
        // well when no reader can be made from it.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        std::vector<float> samples ((size_t) buffer.getNumSamples());

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[(size_t) i] = buffer.getSample (0, i);

        return samples;
    }

    /** The difference of two renders against their loudness: 0 for the same sound. */
    double relativeDifference (const std::vector<float>& a, const std::vector<float>& b)
    {
        // Compares the stretch both renders have. A longer tail on one side does not count as a
        // difference.
        const auto n = std::min (a.size(), b.size());
        double difference = 0.0, energy = 0.0;

        for (size_t i = 0; i < n; ++i)
        {
            difference += (a[i] - b[i]) * (a[i] - b[i]);
            // The mean energy of the two, so the order of the arguments does not matter. The
            // result runs from 0 to 2: for a = {1} and b = {0} it is sqrt (1 / 0.5), about 1.41,
            // and for b = {-1} it is sqrt (4 / 1) = 2.
            energy += 0.5 * (a[i] * a[i] + b[i] * b[i]);
        }

        // Two silent or empty inputs would divide 0 by 0. They count as the same sound instead.
        return energy > 0.0 ? std::sqrt (difference / energy) : 0.0;
    }
}

//==============================================================================
TEST (FactoryPresets, ABankOfNamedPerformancesThatStartsWithTheFreshState)
{
    MorvaneProcessor processor;
    const auto& bank = processor.getPresetSession().factory();

    // Has to stop the test on failure: front() on an empty bank is undefined.
    ASSERT_GE (bank.size(), 25u);
    EXPECT_EQ (bank.front().name, "Init");
    EXPECT_TRUE (bank.front().matches (processor.getParameterState(), processor.getPatterns()));
    // The last field is the modified mark. A processor nobody has touched already names Init and
    // counts as unmodified.
    EXPECT_EQ (processor.getPresetLabel(), (PresetLabel { "Init", {}, false, false }));

    std::set<juce::String> names, categories;

    for (size_t i = 0; i < bank.size(); ++i)
    {
        const auto& preset = bank[i];
        SCOPED_TRACE (preset.name);
        // insert() reports false for a name already in the set. Lower case makes "Warm Tape" and
        // "warm tape" collide, as they must, because presets are also looked up by name in any
        // case.
        EXPECT_TRUE (names.insert (preset.name.toLowerCase()).second) << "names are unique";
        EXPECT_TRUE (preset.description.isNotEmpty());
        // Init, at index 0, is the one preset without a category.
        EXPECT_EQ (preset.category.isEmpty(), i == 0);

        if (i > 0)
        {
            categories.insert (preset.category);
            EXPECT_TRUE (factoryCategories().contains (preset.category));
            EXPECT_FALSE (preset.sameSettings (bank.front())) << "every preset changes something";
        }

        // An empty optional means the preset has no say over that parameter. Stop and reverse are
        // buttons the player holds, so a preset must not press or release them.
        EXPECT_FALSE (preset.values[(size_t) Param::stop].has_value());
        EXPECT_FALSE (preset.values[(size_t) Param::reverse].has_value());
    }

    // The loop has shown that the categories found are among the listed ones, so equal sizes mean
    // that no listed category is left without a preset.
    EXPECT_EQ (categories.size(), (size_t) factoryCategories().size());
}

TEST (FactoryPresets, InstancesAliveTogetherShareOneBankAndALaterOneBuildsTheSame)
{
    // Copies of the names, kept outside the scope below, because the bank must not be read through
    // its reference once both processors are gone.
    std::vector<juce::String> firstNames;

    {
        MorvaneProcessor first, second;
        const auto& bank = first.getPresetSession().factory();
        // Compares addresses, not contents: both sessions must refer to the same bank object.
        EXPECT_EQ (&bank, &second.getPresetSession().factory());

        // Loading a preset into one leaves the other's bank and label as they were.
        first.getPresetSession().loaded (bank[3], false);
        EXPECT_EQ (second.getPresetLabel(), (PresetLabel { "Init", {}, false, false }));

        for (const auto& preset : bank)
            firstNames.push_back (preset.name);
    }

    MorvaneProcessor later;   // every earlier instance is gone: the bank is built again
    const auto& bank = later.getPresetSession().factory();
    // Guards the indexing below, which uses one size for both containers.
    ASSERT_EQ (bank.size(), firstNames.size());

    for (size_t i = 0; i < bank.size(); ++i)
        EXPECT_EQ (bank[i].name, firstNames[i]);

    EXPECT_TRUE (bank.front().matches (later.getParameterState(), later.getPatterns()));
}

// One processor takes the presets in turn with no reset in between, so each load starts from the
// settings the previous preset left behind rather than from fresh ones.
TEST (FactoryPresets, EachLoadsRoundTripsThroughItsTextAndASavedState)
{
    MorvaneProcessor processor;
    const auto& bank = processor.getPresetSession().factory();

    for (const auto& preset : bank)
    {
        SCOPED_TRACE (preset.name);
        const auto read = readText (presetToText (preset), processor);
        // A failed read stops the whole test here, since the lines below dereference the optional.
        ASSERT_TRUE (read.preset.has_value()) << read.problem;
        EXPECT_TRUE (read.preset->sameSettings (preset));
        EXPECT_EQ (read.preset->name, preset.name);
        EXPECT_EQ (read.preset->category, preset.category);
        EXPECT_EQ (read.preset->description, preset.description);

        processor.loadPreset (preset, false);
        EXPECT_TRUE (preset.matches (processor.getParameterState(), processor.getPatterns()));
        EXPECT_EQ (processor.getPresetLabel(), (PresetLabel { preset.name, preset.category, false, false }));

        // A new processor starts as Init, so for the later presets both the settings and the label
        // can only have come out of the saved bytes.
        MorvaneProcessor restored;
        loadBytes (restored, savedBytes (processor));
        EXPECT_TRUE (preset.matches (restored.getParameterState(), restored.getPatterns()));
        EXPECT_EQ (restored.getPresetLabel(), processor.getPresetLabel());
    }
}

TEST (FactoryPresets, EachRendersTheDemoLoopToASoundOfItsOwn)
{
    const ScratchFolder scratch;
    const auto folder = scratch.getFile().getChildFile ("gallery");
    std::ostringstream out, err;
    // Bars and rate have to agree with the DemoLoop set up further down; otherwise the dry signal
    // would not line up with the renders sample by sample. A status of 0 is success.
    ASSERT_EQ (runRenderTool ({ "--gallery", folder.getFullPathName(), "--bars", "6", "--rate", "16000" }, out, err), 0) << err.str();


    MorvaneProcessor processor;
    const auto& bank = processor.getPresetSession().factory();
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.wav");
    // One file for each preset. Two presets writing to the same file name would leave the count
    // short.
    ASSERT_EQ (files.size(), (int) bank.size());

    std::vector<std::vector<float>> renders;
    auto sorted = files;
    // Puts the files in a fixed order, as a directory search promises none. From here renders[i]
    // belongs to sorted[i], which the failure messages rely on.
    sorted.sort();

    for (const auto& file : sorted)
        renders.push_back (monoSamples (file));

    DemoLoop loop;
    loop.sampleRate = 16000.0;
    loop.bars = 6;
    const auto input = loop.render();
    // Channel 0 of the input, because monoSamples also takes channel 0 of the renders.
    const std::vector<float> dry (input.getReadPointer (0), input.getReadPointer (0) + input.getNumSamples());

    for (size_t i = 0; i < renders.size(); ++i)
    {
        SCOPED_TRACE (sorted[(int) i].getFileName());
        // An empty render would compare as 0, the same as an identical one. Checking first tells
        // an unreadable file from a preset that does nothing.
        ASSERT_FALSE (renders[i].empty());
        // The limit applies to the ratio of amplitudes: 0.1 means the difference carries more than
        // a hundredth of the mean energy.
        EXPECT_GT (relativeDifference (renders[i], dry), 0.1) << "differs from the input";

        // Starting at i + 1 compares each pair once and no file with itself: 25 files make 25 * 24
        // / 2 = 300 comparisons. The limit is half the one against the input, so two related
        // presets may lie closer together.
        for (size_t j = i + 1; j < renders.size(); ++j)
            EXPECT_GT (relativeDifference (renders[i], renders[j]), 0.05) << "against " << sorted[(int) j].getFileName();
    }
}

//==============================================================================
TEST (PresetLoading, SetsParametersInGesturesAndSlotsButNeverCuesOrLooks)
{
    MorvaneProcessor processor;
    // The theme and the cue are put in place before the load, so the checks afterwards can show
    // that it left them alone.
    processor.getParameterState().state.setProperty ("theme", 1, nullptr);
    processor.getPatterns().setCues ({ Cue { CueKind::reverse, 8.0, 2.0, 1 } });
    const auto& bank = processor.getPresetSession().factory();
    const auto* drawn = processor.getPresetSession().findFactory ("double-time chop");
    ASSERT_NE (drawn, nullptr);

    GestureCounter counter;
    // Attached just before the load and detached just after, so the counts belong to that one
    // call. The processor keeps a plain pointer, and the counter is destroyed before it.
    processor.addListener (&counter);
    processor.loadPreset (*drawn, false);
    processor.removeListener (&counter);

    // One gesture for each parameter except stop and reverse, which presets do not carry.
    EXPECT_EQ (counter.begun, numParameters - 2);
    EXPECT_EQ (counter.ended, counter.begun);
    EXPECT_EQ (processor.getPatterns().getPatternLine (0, PatternModel::timeLine), drawn->slots[0].pattern.time);
    EXPECT_EQ (processor.getPatterns().getCues().size(), 1);
    EXPECT_EQ ((int) processor.getParameterState().state.getProperty ("theme"), 1);
    // Presets are not offered to the host as programs; it goes on seeing a single one.
    EXPECT_EQ (processor.getNumPrograms(), 1);

    // The momentary buttons stay where the player has them.
    setRaw (processor, ParameterIds::stop, 1.0f);
    processor.loadPreset (bank.front(), false);
    // Init has no value for stop, so loading it keeps the 1 set above instead of falling back to a
    // default.
    EXPECT_EQ (raw (processor, ParameterIds::stop), 1.0f);
}

// The mark comes from comparing the current settings with the loaded preset. It is not a flag that
// stays up after the first edit, which is why undoing an edit by hand clears it.
TEST (PresetLoading, TheMarkShowsAnyDifferenceAndTravelsWithTheState)
{
    MorvaneProcessor processor;
    const auto* preset = processor.getPresetSession().findFactory ("Warm Tape");
    ASSERT_NE (preset, nullptr);
    processor.loadPreset (*preset, false);
    EXPECT_FALSE (processor.getPresetLabel().modified);

    const auto drive = raw (processor, ParameterIds::drive);
    // The step of 10 must stay inside the range of drive. At the top end it would be clamped away
    // and there would be no edit to notice.
    setRaw (processor, ParameterIds::drive, drive + 10.0f);
    EXPECT_TRUE (processor.getPresetLabel().modified);
    // The value passes through the 0 to 1 conversion and back, so the comparison has to hold up
    // against whatever rounding that brings.
    setRaw (processor, ParameterIds::drive, drive);
    EXPECT_FALSE (processor.getPresetLabel().modified) << "back where the preset had it";

    // This is a copy: adding a point changes nothing in the processor until setPatternLine puts
    // the line back.
    auto line = processor.getPatterns().getPatternLine (3, PatternModel::volumeLine);
    line.addPoint (0.5f, 0.2f);
    processor.getPatterns().setPatternLine (3, PatternModel::volumeLine, line);
    EXPECT_TRUE (processor.getPresetLabel().modified);

    // Cues belong to the song: they never mark a preset.
    MorvaneProcessor other;
    other.getPatterns().setCues ({ Cue {} });
    EXPECT_FALSE (other.getPresetLabel().modified);

    MorvaneProcessor restored;
    loadBytes (restored, savedBytes (processor));
    // Drive is back at the preset's value by now, so the added volume point alone keeps the mark
    // up, and it has to survive the round trip too.
    EXPECT_EQ (restored.getPresetLabel(), (PresetLabel { "Warm Tape", preset->category, false, true }));
}

TEST (PresetLoading, AStateFromBeforePresetsLoadsAsBeforeAndNamesNone)
{
    MorvaneProcessor edited;
    setRaw (edited, ParameterIds::pitch, -5.0f);
    edited.getPatterns().loadStartingPattern (2, 6);

    // The same state as a build without presets wrote it: no Preset element.
    const auto block = savedBytes (edited);
    // The block is XML in a binary wrapping. It is unwrapped, edited and wrapped again, so
    // setStateInformation receives the form it expects.
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    // Makes sure there is something to remove. If the element had another name, the rest of the
    // test would run on a current state and prove nothing about older ones.
    ASSERT_NE (xml->getChildByName ("Preset"), nullptr);
    xml->removeChildElement (xml->getChildByName ("Preset"), true);
    juce::MemoryBlock older;
    juce::AudioProcessor::copyXmlToBinary (*xml, older);

    MorvaneProcessor restored;
    loadBytes (restored, older);
    EXPECT_EQ (raw (restored, ParameterIds::pitch), -5.0f);
    EXPECT_EQ (restored.getPatterns().getPatternSource (2), 6);
    // The settings differ from Init, yet with no preset named there is nothing to differ from: the
    // name is empty and the mark stays down.
    EXPECT_TRUE (restored.getPresetLabel().name.isEmpty());
    EXPECT_FALSE (restored.getPresetLabel().modified);

    // A state that could not be read leaves the label alone, as it leaves everything else.
    const auto before = restored.getPresetLabel();
    restored.setStateInformation ("junk", 4);
    EXPECT_EQ (restored.getPresetLabel(), before);
}

//==============================================================================
TEST (PresetReader, BadFilesGiveAReasonAndNoPreset)
{
    MorvaneProcessor processor;
    const auto good = presetToText (processor.getPresetSession().factory()[3]);

    // Opens 200 elements inside the root and closes none, so the text is both very deep and
    // incomplete.
    juce::String deep = "<MorvanePreset name=\"x\">";

    for (int i = 0; i < 200; ++i)
        deep << "<a>";

    // Appended rather than concatenated: GCC 12 misreads the bounds of a long temporary's copy.
    std::string tooLarge ("<MorvanePreset>");
    // 2 << 20 is 2,097,152 spaces, or 2 MiB, between a proper opening and closing tag. The XML is
    // well formed; its size is what sets it apart.
    tooLarge.append (2 << 20, ' ');
    tooLarge += "</MorvanePreset>";

    // The bytes are kept in a std::string because readPreset is given their length, not just a
    // pointer.
    struct Case
    {
        const char* what;
        std::string bytes;
    };

    // The saved state and the VST3Preset are well-formed XML, so a reader that looked no further
    // than the syntax would accept them: the root's name has to count. In the UTF-8 case, c3 opens
    // a two-byte character, but 28 is a plain bracket and cannot complete it.
    const Case cases[] = {
        { "empty", "" },
        { "not XML", "just some words" },
        { "a saved state, not a preset", "<MorvaneState version=\"1\"/>" },
        { "someone else's XML", "<VST3Preset/>" },
        { "cut short", good.substring (0, good.length() / 2).toStdString() },
        { "nested without end", deep.toStdString() },
        { "a document type", "<!DOCTYPE x [<!ENTITY a \"b\">]><MorvanePreset/>" },
        { "broken UTF-8", "<MorvanePreset name=\"\xc3\x28\"/>" },
        { "a processing instruction inside", "<MorvanePreset><?x y?>text</MorvanePreset>" },
        { "far too large", tooLarge },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto read = readPreset (c.bytes.data(), c.bytes.size(), processor.getParameterState());
        // A refusal has two halves, no preset and a reason, so the caller has something to show
        // the user.
        EXPECT_FALSE (read.preset.has_value());
        EXPECT_TRUE (read.problem.isNotEmpty());
    }
}

TEST (PresetReader, ReadsWhatItKnowsAndClampsTheRest)
{
    MorvaneProcessor processor;
    // The version, the colour attribute, laterKnob, slot 99 and the Sparkles element are things
    // this reader has no place for. They must be passed over without the file being refused, so
    // presets with additions still load.
    const auto text = juce::String (
        "<MorvanePreset version=\"7\" name=\"Later\" category=\"Stops\" description=\"two\nlines\" colour=\"red\">"
        "<Parameters>"
        "<PARAM id=\"pitch\" value=\"1e308\"/>"
        "<PARAM id=\"drive\" value=\"1e999\"/>"
        "<PARAM id=\"stopShape\" value=\"0.5abc\"/>"
        "<PARAM id=\"scratch\" value=\"-40\"/>"
        "<PARAM id=\"stop\" value=\"1\"/>"
        "<PARAM id=\"laterKnob\" value=\"3\"/>"
        "</Parameters>"
        "<Patterns><Pattern slot=\"1\" time=\"0,0;1,0.5\" volume=\"0,1;1,1\"/><Pattern slot=\"99\"/></Patterns>"
        "<Sparkles amount=\"11\"/>"
        "</MorvanePreset>");
    const auto read = readText (text, processor);
    ASSERT_TRUE (read.preset.has_value()) << read.problem;
    const auto& preset = *read.preset;
    const auto init = initPreset (processor.getParameterState());

    EXPECT_EQ (preset.name, "Later");
    // The line break is dropped, not turned into a space, which keeps the description on one line.
    EXPECT_EQ (preset.description, "twolines");
    // 1e308 still fits a double but is far beyond a float. It has to be limited to 24, the top of
    // the range, before it is stored as one.
    EXPECT_EQ (preset.values[(size_t) Param::pitch], 24.0f) << "clamped to the range";
    // 1e999 overflows even a double, so unlike 1e308 there is no finite number to clamp.
    EXPECT_EQ (preset.values[(size_t) Param::drive], init.values[(size_t) Param::drive]) << "not a number: the default";
    // The whole text has to be a number. The letters after 0.5 spoil it, and the default is used.
    EXPECT_EQ (preset.values[(size_t) Param::stopShape], init.values[(size_t) Param::stopShape]);
    // -40 lies below the range and is raised to its lower end, 0.
    EXPECT_EQ (preset.values[(size_t) Param::scratch], 0.0f);
    EXPECT_FALSE (preset.values[(size_t) Param::stop].has_value()) << "a preset never presses STOP";
    // Slots count from 0, so slot="1" fills slots[1], and its time line keeps the two points
    // given.
    EXPECT_EQ (preset.slots[1].pattern.time.count, 2);
    EXPECT_EQ (preset.slots[0].pattern, init.slots[0].pattern) << "a missing slot keeps its starting pattern";
}

//==============================================================================
TEST (PresetLibrary, SavesListsLoadsRenamesAndDeletesInItsOwnFolder)
{
    const ScratchFolder scratch;
    // The Presets folder does not exist yet, so the first save has to create it.
    PresetLibrary library (scratch.getFile().getChildFile ("Presets"));
    MorvaneProcessor processor;

    auto preset = processor.getPresetSession().factory()[7];
    preset.name = "My Brake";
    preset.category = {};
    ASSERT_TRUE (library.save (preset).wasOk());
    preset.name = "Wobble";
    preset.category = "Live set";
    ASSERT_TRUE (library.save (preset).wasOk());

    const auto listed = library.list();
    // Stops here on a wrong count, because the entries are indexed below.
    ASSERT_EQ (listed.size(), 2u);
    EXPECT_EQ (listed[0].name, "My Brake");
    EXPECT_EQ (listed[1].category, "Live set");

    const auto loaded = library.load (listed[1].file, processor.getParameterState());
    ASSERT_TRUE (loaded.preset.has_value()) << loaded.problem;
    // The variable still holds what was saved last, so it can serve as the expected result.
    EXPECT_TRUE (loaded.preset->sameSettings (preset));
    EXPECT_EQ (loaded.preset->category, "Live set");

    // The list is a snapshot: listed[1] keeps the old path after the rename, which lets the next
    // line check that the old file is gone. The new file keeps the category "Live set".
    ASSERT_TRUE (library.rename (listed[1], "Wobble Two", processor.getParameterState()).wasOk());
    EXPECT_FALSE (listed[1].file.exists());
    EXPECT_TRUE (library.fileFor ("Wobble Two", "Live set").existsAsFile());
    preset.name = "Taken";
    preset.category = {};
    ASSERT_TRUE (library.save (preset).wasOk());
    // "Taken" already exists in the same category, so the rename must fail rather than overwrite
    // it. The next rename fails on the name itself, as it contains a slash.
    EXPECT_TRUE (library.rename ({ "My Brake", {}, library.fileFor ("My Brake", {}) }, "Taken", processor.getParameterState()).failed());
    EXPECT_TRUE (library.rename ({ "My Brake", {}, library.fileFor ("My Brake", {}) }, "bad/name", processor.getParameterState()).failed());

    // Three presets are stored now and "My Brake" must come first; the checks below confirm that
    // it was the one removed.
    ASSERT_TRUE (library.remove (library.list()[0]).wasOk());
    EXPECT_EQ (library.list().size(), 2u);
    EXPECT_FALSE (library.fileFor ("My Brake", {}).exists());

    // Nothing but the presets: every write went through a temporary file renamed into place.
    const auto everything = library.getFolder().findChildFiles (juce::File::findFiles, true, "*");
    // "Taken" and "Wobble Two" are left. A temporary file that stayed behind would raise the
    // count.
    EXPECT_EQ (everything.size(), 2);
}

TEST (PresetLibrary, AFolderThatCannotBeWrittenLosesNothing)
{
    const ScratchFolder scratch;
    // A plain file stands where the parent folder should be, so creating the folder fails whatever
    // the user's permissions are.
    const auto blocker = scratch.getFile().getChildFile ("not-a-folder");
    ASSERT_TRUE (blocker.replaceWithText ("a file where the folder should be"));
    PresetLibrary library (blocker.getChildFile ("Presets"));
    MorvaneProcessor processor;

    auto preset = processor.getPresetSession().factory()[2];
    const auto saved = library.save (preset);
    EXPECT_TRUE (saved.failed());
    EXPECT_TRUE (saved.getErrorMessage().contains ("Cannot"));
    EXPECT_EQ (blocker.loadFileAsString(), "a file where the folder should be");
    // A folder that cannot be opened lists as empty instead of failing.
    EXPECT_TRUE (library.list().empty());
}

TEST (PresetLibrary, NamesTheFileSystemRefusesAreRefusedFirst)
{
    // The strictest file system sets the rules on each platform, so a preset file can move between
    // them. Windows reserves device names such as CON and com1 in any case, and nul.txt too
    // despite its extension.
    const struct { const char* name; bool fine; } cases[] = {
        { "Big Stop", true }, { "Stop 2 (slow)", true }, { "Électrique", true }, { "", false }, { "   ", false },
        { "a/b", false }, { "a\\b", false }, { "what?", false }, { "c:d", false }, { "x*", false }, { "\"q\"", false },
        { "<>", false }, { "pipe|", false }, { " lead", false }, { "trail.", false }, { ".hidden", false },
        { "CON", false }, { "nul.txt", false }, { "com1", false }, { "tab\there", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetLibrary::nameProblem (c.name).isEmpty(), c.fine) << c.name;

    // One character over 64 is already too long.
    EXPECT_FALSE (PresetLibrary::nameProblem (juce::String::repeatedString ("x", 65)).isEmpty());
}

TEST (PresetLibrary, TheFolderComesFromTheVariableWhenItIsSet)
{
    // The whole suite runs with the variable pointing at a scratch folder (see TestMain), so no
    // test ever lists or writes the user's own presets.
    const auto folder = PresetLibrary::defaultFolder();
    // Fails when the suite is started without the variable, before a test could go unnoticed into
    // the user's own folder.
    EXPECT_TRUE (folder.getFullPathName().startsWith (juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName()))
        << folder.getFullPathName();
}

//==============================================================================
TEST (PresetRendering, TheToolTakesAPresetByNameOrFileAndSaysWhenItCannot)
{
    const ScratchFolder scratch;
    const auto path = [&scratch] (const char* name) { return scratch.getFile().getChildFile (name).getFullPathName(); };
    // Fresh streams for each run and plain assignment at the end, so printed and errors describe
    // the latest run alone.
    const auto run = [] (const juce::StringArray& arguments, std::string& printed, std::string& errors)
    {
        std::ostringstream out, err;
        const auto status = runRenderTool (arguments, out, err);
        printed = out.str();
        errors = err.str();
        return status;
    };
    std::string printed, errors;

    ASSERT_EQ (run ({ "--list-presets" }, printed, errors), 0);
    MorvaneProcessor processor;
    // One line for each preset. trim() takes off the last line break so that it cannot count as a
    // further line.
    EXPECT_EQ (juce::StringArray::fromLines (juce::String (printed).trim()).size(), (int) processor.getPresetSession().factory().size());
    EXPECT_TRUE (juce::String (printed).contains ("Tape and vinyl | Warm Tape | "));

    // A factory name in any case, and a file.
    EXPECT_EQ (run ({ "--bars", "1", "--preset", "warm tape", "--out", path ("a.wav") }, printed, errors), 0) << errors;
    const auto file = scratch.getFile().getChildFile ("Mine.morvanepreset");
    ASSERT_TRUE (file.replaceWithText (presetToText (processor.getPresetSession().factory()[5])));
    EXPECT_EQ (run ({ "--bars", "1", "--preset", file.getFullPathName(), "--out", path ("b.wav") }, printed, errors), 0) << errors;

    // The first pair names a path where no file exists; the second names the file written inside
    // the loop, which breaks off in the middle of an attribute. The messages must tell the two
    // cases apart.
    for (const auto& [preset, says] : { std::pair { "No Such Preset", "neither a factory preset" }, std::pair { "bad", "damaged" } })
    {
        SCOPED_TRACE (preset);
        scratch.getFile().getChildFile ("bad").replaceWithText ("<MorvanePreset name=\"cut");
        EXPECT_EQ (run ({ "--bars", "1", "--preset", path (preset), "--out", path ("c.wav") }, printed, errors), 2);
        EXPECT_TRUE (juce::String (errors).contains (says)) << errors;
        // A refused preset leaves no output file behind.
        EXPECT_FALSE (scratch.getFile().getChildFile ("c.wav").exists());
    }
}
