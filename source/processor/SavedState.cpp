/*
 * Turns the parameters, patterns, cues and preset label into one XML document in a binary
 * envelope, and back again. Reading passes through readDocument(), which checks size, UTF-8 and
 * shape before the framework parses anything. The parameter, pattern and cue sections are then
 * restored one by one, and a section the document lacks leaves that part of the plug-in as it was.
 * Damaged values inside a section mostly fall back to defaults or are clamped. The functions in
 * savedState offer the same slot handling and checks to code outside this one.
 */
#include "processor/SavedState.h"

#include "model/ClipboardText.h"
#include "model/PatternLineText.h"
#include "processor/Parameters.h"
#include "processor/StateVocabulary.h"
#include "processor/XmlShape.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace
{
    namespace tags
    {
        const juce::Identifier state { "MorvaneState" };
        const juce::Identifier pattern { "Pattern" };
        const juce::Identifier cues { "Cues" };
        const juce::Identifier cue { "Cue" };
        const juce::Identifier preset { "Preset" };
    }

    namespace attributes
    {
        const juce::Identifier slot { "slot" };
        const juce::Identifier from { "from" };
        const juce::Identifier edited { "edited" };
        const juce::Identifier time { "time" };
        const juce::Identifier volume { "volume" };
        const juce::Identifier kind { "kind" };
        const juce::Identifier start { "start" };
        const juce::Identifier length { "length" };
        const juce::Identifier pattern { "pattern" };
        const juce::Identifier user { "user" };
        const juce::Identifier modified { "modified" };
    }

    constexpr int stateVersion = 1;
    constexpr double defaultCueLengthBeats = 4.0;
    constexpr int defaultCuePattern = 1;

    // Our own documents nest three deep; anything far deeper is not a state of ours.
    constexpr int deepestNesting = 64;
    // The text length is read from the last four of these bytes, and the text starts straight
    // after them.
    constexpr int envelopeHeaderBytes = 8;

    //==============================================================================
    std::unique_ptr<juce::XmlElement> patternsElement (const std::array<PatternModel::Slot, PatternModel::numSlots>& slots)
    {
        auto element = std::make_unique<juce::XmlElement> (stateVocabulary::patterns);

        for (int slot = 0; slot < PatternModel::numSlots; ++slot)
        {
            const auto& saved = slots[(size_t) slot];
            auto* child = element->createNewChildElement (tags::pattern);
            // The index is written out because readSlots() places each slot by this number and not
            // by the order of the elements.
            child->setAttribute (attributes::slot, slot);
            child->setAttribute (attributes::from, saved.source);
            // Flags are written as 1 or 0 because they are read back through integerAttribute(); a
            // word such as "true" would count as missing and so as false.
            child->setAttribute (attributes::edited, saved.edited ? 1 : 0);
            child->setAttribute (attributes::time, patternLineToText (saved.pattern.time));
            child->setAttribute (attributes::volume, patternLineToText (saved.pattern.volume));
        }

        return element;
    }

    std::unique_ptr<juce::XmlElement> cuesElement (const PatternModel::Contents& contents)
    {
        auto element = std::make_unique<juce::XmlElement> (tags::cues);

        // The clamp keeps the index between 0 and maxCues - 1 whatever the count says; a negative
        // count writes no cues.
        for (int i = 0; i < std::clamp (contents.cueCount, 0, PatternModel::maxCues); ++i)
        {
            const auto& cue = contents.cues[(size_t) i];
            auto* child = element->createNewChildElement (tags::cue);
            child->setAttribute (attributes::kind, clipboardText::cueKindName (cue.kind));
            child->setAttribute (attributes::start, cue.start);
            child->setAttribute (attributes::length, cue.length);
            child->setAttribute (attributes::pattern, cue.pattern);
        }

        return element;
    }

    //==============================================================================
    /** Tag names match whatever their case, as the framework's own look-ups do. */
    bool isNamed (const juce::XmlElement& element, const juce::Identifier& name)
    {
        return element.getTagName().equalsIgnoreCase (name.toString());
    }

    const juce::XmlElement* firstChildNamed (const juce::XmlElement& parent, const juce::Identifier& name)
    {
        for (const auto* child : parent.getChildIterator())
            if (isNamed (*child, name))
                return child;

        return nullptr;
    }

    /** An attribute that is a whole integer, saturated to the int range; nothing when it is
        missing or holds anything else. */
    std::optional<int> integerAttribute (const juce::XmlElement& element, const juce::Identifier& name)
    {
        if (! element.hasAttribute (name.toString()))
            return std::nullopt;

        // Trimming lets " 7 " read as 7, since from_chars skips no leading space itself. It takes
        // no plus sign either, so "+7" is refused.
        const auto text = element.getStringAttribute (name).trim().toStdString();
        const auto* first = text.data();
        const auto* end = first + text.size();
        long long value = 0;
        const auto result = std::from_chars (first, end, value);

        // Any character left over refuses the whole value: "12x" stops at the x and "3.5" at the
        // point. A number too large for long long still has all its digits consumed, so it passes
        // this test and is dealt with next.
        if (result.ptr != end || text.empty())
            return std::nullopt;

        // from_chars leaves value untouched on overflow, so only the sign in the text can tell
        // which end of the int range to give.
        if (result.ec == std::errc::result_out_of_range)
            return text.front() == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();

        if (result.ec != std::errc())
            return std::nullopt;

        // Catches numbers that fit long long but not int: 3000000000 comes back as 2147483647.
        return (int) std::clamp<long long> (value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }

    // Text that cannot be read as a line becomes a flat one at flatLevel, so one bad attribute
    // does not cost the slot its other values.
    PatternLine lineAttribute (const juce::XmlElement& element, const juce::Identifier& name, float flatLevel)
    {
        return patternLineFromText (element.getStringAttribute (name)).value_or (PatternLine::flat (flatLevel));
    }

    PatternModel::Slot readSlot (const juce::XmlElement& element)
    {
        constexpr int noSource = -1;
        constexpr int lastSource = PatternModel::numStartingPatterns - 1;

        PatternModel::Slot slot;
        // The fallbacks differ by line: time goes flat at 0 and volume flat at 1.
        slot.pattern.time = lineAttribute (element, attributes::time, 0.0f);
        slot.pattern.volume = lineAttribute (element, attributes::volume, 1.0f);
        // A missing source becomes -1, and one out of range is pulled to the nearer end: "-5"
        // gives -1, and a number past the last starting pattern gives the last.
        slot.source = std::clamp (integerAttribute (element, attributes::from).value_or (noSource), noSource, lastSource);
        slot.edited = integerAttribute (element, attributes::edited).value_or (0) != 0;
        return slot;
    }

    /** STOP and REVERSE are presses of the moment, not settings: a tree saved or restored has
        them let go, so a project never opens with a press nobody holds and starts a stop on its
        first block. */
    void letGoOfPresses (juce::XmlElement& tree)
    {

        // Every direct child with a matching id is set, not just the first, so a repeated entry
        // cannot bring a press back. An entry with no value attribute is given one of 0.
        for (const auto* id : { ParameterIds::stop, ParameterIds::reverse })
            for (auto* parameter : tree.getChildIterator())
                if (parameter->getStringAttribute (stateVocabulary::parameterId) == id)
                    parameter->setAttribute (stateVocabulary::parameterValue, 0.0);
    }

    /** The tree keeps its own type name even when the saved one differs in case. */
    void restoreParameters (juce::AudioProcessorValueTreeState& parameters, const juce::XmlElement& saved)
    {
        // The caller's document is const, so the tag and the presses are changed on a copy.
        juce::XmlElement tree (saved);
        tree.setTagName (parameters.state.getType().toString());
        // This has to come before replaceState(), or the live parameters would take on a saved
        // press.
        letGoOfPresses (tree);
        parameters.replaceState (juce::ValueTree::fromXml (tree));
    }

    // A missing name or category reads as an empty string, and a missing or malformed flag as
    // false.
    PresetLabel readPresetLabel (const juce::XmlElement& element)
    {
        PresetLabel label;
        label.name = element.getStringAttribute (stateVocabulary::name);
        label.category = element.getStringAttribute (stateVocabulary::category);
        label.user = integerAttribute (element, attributes::user).value_or (0) != 0;
        label.modified = integerAttribute (element, attributes::modified).value_or (0) != 0;
        return label;
    }

    CueKind cueKindOf (const juce::String& name)
    {
        // Exact names only: anything else, whatever its case, is a stop.
        return clipboardText::cueKindNamed (name).value_or (CueKind::stop);
    }

    // Builds the full list first and hands it over in one call, in document order. A cue section
    // with no usable entries therefore passes on an empty list, unlike a document with no cue
    // section, for which this is not called.
    void restoreCues (PatternModel& model, const juce::XmlElement& cues)
    {
        juce::Array<Cue> list;

        for (const auto* element : cues.getChildIterator())
        {
            // Text carries no attributes, so without this skip a stray piece of it would become a
            // default cue: a stop at 0, 4 beats long, with pattern 1.
            if (element->isTextElement())
                continue;

            Cue cue;
            cue.kind = cueKindOf (element->getStringAttribute (attributes::kind));
            cue.start = element->getDoubleAttribute (attributes::start, 0.0);
            cue.length = element->getDoubleAttribute (attributes::length, defaultCueLengthBeats);
            cue.pattern = integerAttribute (*element, attributes::pattern).value_or (defaultCuePattern);

            // A start or length that is infinite or not a number drops the whole cue; the cues
            // around it are kept.
            if (std::isfinite (cue.start) && std::isfinite (cue.length))
                list.add (cue);
        }

        model.setCues (std::move (list));
    }

    //==============================================================================
    /** The document inside the framework's binary envelope, read only when its shape is safe
        for the framework's reader. The text is taken out of the envelope exactly as
        getXmlFromBinary takes it, so the check sees what the reader would see. */
    std::unique_ptr<juce::XmlElement> readDocument (const void* data, int sizeInBytes)
    {
        // At least one byte of text must follow the header, which also makes the read of the
        // length below stay inside the block.
        if (data == nullptr || sizeInBytes <= envelopeHeaderBytes)
            return {};

        const auto* bytes = static_cast<const char*> (data);
        // The stored length is unsigned, so one of 2147483648 or more turns negative in the cast
        // and is refused by the next test.
        const auto textLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

        if (textLength <= 0)
            return {};

        const auto* textStart = bytes + envelopeHeaderBytes;
        // The length is the document's own claim, so it is held to what the block really has: a
        // block of 100 bytes that claims 500 gives 92 bytes of text.
        const auto textBytes = std::min (sizeInBytes - envelopeHeaderBytes, textLength);

        // The reader counts its way through a broken multi-byte sequence one way and steps
        // through it another, which can carry it past the end of the text.
        if (! juce::CharPointer_UTF8::isValidString (textStart, textBytes))
            return {};

        // The copy into a String supplies the terminating null that the shape check relies on to
        // stop; the host's block need not have one.
        if (! isPlainXmlWithinDepth (juce::String::fromUTF8 (textStart, textBytes).toRawUTF8(), deepestNesting))
            return {};

        // The reader tests the envelope's marker itself, so null can still come back here and
        // callers must check for it.
        return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
    }
}

//==============================================================================
namespace savedState
{
    bool isNamed (const juce::XmlElement& element, const juce::Identifier& name)
    {
        // The leading :: selects the helper in the unnamed namespace. Without it the name would
        // resolve to this very function, which would call itself without end; the two functions
        // below need it for the same reason.
        return ::isNamed (element, name);
    }

    const juce::XmlElement* firstChildNamed (const juce::XmlElement& parent, const juce::Identifier& name)
    {
        return ::firstChildNamed (parent, name);
    }

    std::optional<int> integerAttribute (const juce::XmlElement& element, const juce::Identifier& name)
    {
        return ::integerAttribute (element, name);
    }

    std::unique_ptr<juce::XmlElement> slotsElement (const std::array<PatternModel::Slot, PatternModel::numSlots>& slots)
    {
        return patternsElement (slots);
    }

    std::array<std::optional<PatternModel::Slot>, PatternModel::numSlots> readSlots (const juce::XmlElement& patterns)
    {
        // Entries start out empty, so the caller can tell a slot the document never named from one
        // that was read.
        std::array<std::optional<PatternModel::Slot>, PatternModel::numSlots> restored;

        for (const auto* element : patterns.getChildIterator())
        {
            if (element->isTextElement())
                continue;

            const auto slot = ::integerAttribute (*element, attributes::slot);

            // An index out of range is skipped and not clamped, as clamping would overwrite a real
            // slot: with eight slots, 8 is ignored. When two elements name the same slot, the
            // later one wins.
            if (slot.has_value() && *slot >= 0 && *slot < PatternModel::numSlots)
                restored[(size_t) *slot] = readSlot (*element);
        }

        return restored;
    }

    std::unique_ptr<juce::XmlElement> parsePlainXml (const char* utf8, size_t sizeInBytes)
    {
        // The functions below take the size as an int, so a larger one is refused before the casts
        // can change it.
        if (utf8 == nullptr || sizeInBytes == 0 || sizeInBytes > (size_t) std::numeric_limits<int>::max())
            return {};

        if (! juce::CharPointer_UTF8::isValidString (utf8, (int) sizeInBytes))
            return {};

        const auto text = juce::String::fromUTF8 (utf8, (int) sizeInBytes);

        if (! isPlainXmlWithinDepth (text.toRawUTF8(), deepestNesting))
            return {};

        // The string that was checked is the one parsed, so the reader sees exactly the text that
        // passed.
        return juce::XmlDocument::parse (text);
    }
}

//==============================================================================
void writeSavedState (juce::AudioProcessorValueTreeState& parameters, const PatternModel& patterns,
                      const PresetLabel& label, juce::MemoryBlock& destData)
{
    juce::XmlElement root (tags::state);
    root.setAttribute (stateVocabulary::version, stateVersion);

    if (auto tree = parameters.copyState().createXml())
    {
        // The tree was made from a copy of the state, so letting go here alters only what is
        // written and a press held during a save goes on.
        letGoOfPresses (*tree);
        // addChildElement() takes ownership of the raw pointer, hence release() here and for the
        // sections below.
        root.addChildElement (tree.release());
    }

    // Slots and cues are both taken from this one result, not fetched by separate calls that could
    // see different contents.
    const auto contents = patterns.getContents();
    root.addChildElement (patternsElement (contents.slots).release());
    root.addChildElement (cuesElement (contents).release());

    auto* preset = root.createNewChildElement (tags::preset);
    preset->setAttribute (stateVocabulary::name, label.name);
    preset->setAttribute (stateVocabulary::category, label.category);
    preset->setAttribute (attributes::user, label.user ? 1 : 0);
    preset->setAttribute (attributes::modified, label.modified ? 1 : 0);

    juce::AudioProcessor::copyXmlToBinary (root, destData);
}

std::optional<PresetLabel> readSavedState (juce::AudioProcessorValueTreeState& parameters, PatternModel& patterns,
                                           const void* data, int sizeInBytes)
{
    const auto root = readDocument (data, sizeInBytes);

    // Leaves before anything is touched, so a refused document changes neither parameters nor
    // patterns.
    if (root == nullptr || ! isNamed (*root, tags::state))
        return std::nullopt;

    // Only the first section of each name is used, and its place among the others does not matter.
    if (const auto* tree = firstChildNamed (*root, parameters.state.getType()))
        restoreParameters (parameters, *tree);

    if (const auto* slots = firstChildNamed (*root, stateVocabulary::patterns))
        patterns.restoreSlots (savedState::readSlots (*slots));

    if (const auto* cues = firstChildNamed (*root, tags::cues))
        restoreCues (patterns, *cues);

    // A state saved before presets existed names none.
    const auto* preset = firstChildNamed (*root, tags::preset);
    return preset != nullptr ? readPresetLabel (*preset) : PresetLabel {};
}
