/*
 * Converts presets to and from text, and captures or compares the settings of a running instance.
 * Parameter values are held raw in an array indexed by Param, with the pattern slots beside them.
 * Reading starts from initPreset() and overwrites only what the file gives in usable form, so
 * whatever is left out keeps its default. Nothing here sets a parameter or a pattern: the results
 * are plain Preset values.
 */
#include "processor/Preset.h"

#include "processor/SavedState.h"
#include "processor/StateVocabulary.h"

#include <charconv>
#include <cmath>
#include <string>

namespace
{
    namespace tags
    {
        const juce::Identifier preset { "MorvanePreset" };
        const juce::Identifier parameters { "Parameters" };
    }

    namespace attributes
    {
        const juce::Identifier description { "description" };
    }

    // Written on the root element; readPreset() goes by the elements it recognises and not by this
    // number.
    constexpr int presetVersion = 1;

    // A preset file is a few kilobytes; anything far larger is not one of ours.
    constexpr size_t largestPresetBytes = 1 << 20;

    // A float setting matches its preset within this; choices and switches match exactly.
    constexpr float settingTolerance = 1.0e-4f;

    // The strings are built once, on the first call, and handed out by reference, so a lookup
    // makes no new one.
    const juce::String& idOf (Param param)
    {
        static const auto ids = []
        {
            std::array<juce::String, numParameters> list;

            for (int i = 0; i < numParameters; ++i)
                list[(size_t) i] = allParameterIds()[(size_t) i];

            return list;
        }();
        return ids[(size_t) param];
    }

    // The comparison is exact, case included. An unknown ID gives nullopt, which readValues()
    // takes as a setting to skip.
    std::optional<Param> paramOf (const juce::String& id)
    {
        for (int i = 0; i < numParameters; ++i)
            if (idOf ((Param) i) == id)
                return (Param) i;

        return std::nullopt;
    }

    /** A finite decimal number and nothing else; the framework's own reading would take "3x"
        as 3 and "1e999" as infinity. */
    std::optional<double> strictNumber (const juce::String& text)
    {
        const auto s = text.trim().toStdString();
        double value = 0.0;
        const auto* end = s.data() + s.size();
        const auto result = std::from_chars (s.data(), end, value);

        // from_chars stops at the first character it cannot use: for "3x" it reads 3 and leaves
        // ptr at the x, short of end, so the text is refused. "1e999" fails through ec, while
        // "inf" and "nan" do parse and are caught by isfinite. A leading plus sign is refused too.
        if (s.empty() || result.ec != std::errc() || result.ptr != end || ! std::isfinite (value))
            return std::nullopt;

        return value;
    }

    // The load goes through the looked-up pointer unchecked, so the state must hold every
    // parameter in the table.
    float rawValueOf (const juce::AudioProcessorValueTreeState& parameters, Param param)
    {
        return parameters.getRawParameterValue (idOf (param))->load (std::memory_order_relaxed);
    }

    /** A value in the parameter's own units, clamped to its range and snapped as the host's
        setting of it would snap it. */
    float legalValue (const juce::RangedAudioParameter& parameter, double value)
    {
        const auto& range = parameter.getNormalisableRange();
        // Clamped as a double before it is narrowed: 1e300 is finite and passes strictNumber() but
        // does not fit a float. For pitch it becomes 24.
        const auto clamped = juce::jlimit ((double) range.start, (double) range.end, value);
        return range.convertFrom0to1 (range.convertTo0to1 ((float) clamped));
    }

}

// Uses only the parameters' defaults; the values the instance has at the moment play no part.
Preset initPreset (const juce::AudioProcessorValueTreeState& parameters)
{
    Preset preset;
    preset.name = "Init";

    for (int i = 0; i < numParameters; ++i)
    {
        const auto param = (Param) i;

        if (Preset::carries (param))
        {
            const auto* parameter = parameters.getParameter (idOf (param));
            // getDefaultValue() is normalised, while a preset holds the parameter's own units:
            // scratch gives about 0.667, which converts back to 100 in its range of 0 to 150.
            preset.values[(size_t) i] = parameter->convertFrom0to1 (parameter->getDefaultValue());
        }
    }

    for (int slot = 0; slot < PatternModel::numSlots; ++slot)
        preset.slots[(size_t) slot] = { PatternModel::makeStartingPattern (slot), slot, false };

    return preset;
}

namespace
{
    void readValues (const juce::XmlElement& element, const juce::AudioProcessorValueTreeState& parameters, Preset& preset)
    {
        for (const auto* child : element.getChildIterator())
        {
            if (child->isTextElement() || ! savedState::isNamed (*child, stateVocabulary::parameter))
                continue;

            const auto param = paramOf (child->getStringAttribute (stateVocabulary::parameterId));
            const auto value = strictNumber (child->getStringAttribute (stateVocabulary::parameterValue));

            // An unknown ID, a malformed number or a parameter presets do not carry leaves the
            // entry as it was. If an ID appears twice, the later usable value wins.
            if (param.has_value() && value.has_value() && Preset::carries (*param))
                preset.values[(size_t) *param] = legalValue (*parameters.getParameter (idOf (*param)), *value);
        }
    }

    /** One line of text, as long as a menu or a label can show: no control characters. */
    juce::String oneLine (const juce::String& text, int longest)
    {
        // Line breaks and tabs are dropped, not turned into spaces, so two lines join without a
        // gap. Trimming comes after the cut, so a space left at the cut is removed as well.
        return text.removeCharacters ("\r\n\t").substring (0, longest).trim();
    }
}

//==============================================================================
Preset Preset::capture (const juce::AudioProcessorValueTreeState& parameters, const PatternModel& patterns)
{
    // Name, category and description stay empty here. The caller has to fill in at least the name
    // before PresetLibrary::save() will take the preset.
    Preset preset;

    for (int i = 0; i < numParameters; ++i)
        if (carries ((Param) i))
            preset.values[(size_t) i] = rawValueOf (parameters, (Param) i);

    preset.slots = patterns.getContents().slots;
    return preset;
}

bool Preset::matches (const juce::AudioProcessorValueTreeState& parameters, const PatternModel& patterns) const
{
    return sameSettings (capture (parameters, patterns));
}

bool Preset::sameSettings (const Preset& other) const noexcept
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        // Must come before the subtraction, which dereferences both optionals. A value set on one
        // side only counts as a difference.
        if (values[i].has_value() != other.values[i].has_value())
            return false;

        // Absorbs rounding from the trip through text and the 0 to 1 range. The finest step in the
        // parameter table, 0.01, is a hundred times the tolerance, so neighbouring settings still
        // count as different.
        if (values[i].has_value() && std::abs (*values[i] - *other.values[i]) > settingTolerance)
            return false;
    }

    // Only the patterns are compared; a difference in a slot's other fields does not make the
    // settings differ.
    for (size_t slot = 0; slot < slots.size(); ++slot)
        if (! (slots[slot].pattern == other.slots[slot].pattern))
            return false;

    return true;
}

//==============================================================================
juce::String presetToText (const Preset& preset)
{
    juce::XmlElement root (tags::preset);
    root.setAttribute (stateVocabulary::version, presetVersion);
    root.setAttribute (stateVocabulary::name, preset.name);
    root.setAttribute (stateVocabulary::category, preset.category);
    root.setAttribute (attributes::description, preset.description);

    auto* values = root.createNewChildElement (tags::parameters);

    for (int i = 0; i < numParameters; ++i)
    {
        // Unset values get no element, so a captured preset's text has no entry for STOP or
        // REVERSE.
        if (const auto& value = preset.values[(size_t) i]; value.has_value())
        {
            auto* element = values->createNewChildElement (stateVocabulary::parameter);
            element->setAttribute (stateVocabulary::parameterId, idOf ((Param) i));
            element->setAttribute (stateVocabulary::parameterValue, (double) *value);
        }
    }

    // The root takes ownership of the element and deletes it along with itself, hence the
    // release().
    root.addChildElement (savedState::slotsElement (preset.slots).release());
    return root.toString();
}

PresetReading readPreset (const void* data, size_t sizeInBytes, const juce::AudioProcessorValueTreeState& parameters)
{
    constexpr int longestName = 64;
    constexpr int longestDescription = 200;

    // The reasons returned here have no file name and no full stop, because
    // PresetLibrary::readFile() adds both.
    if (data == nullptr || sizeInBytes == 0)
        return { std::nullopt, "the file is empty" };

    // Checked before parsing, so an oversized file costs no parsing work. Exactly 1,048,576 bytes
    // still passes.
    if (sizeInBytes > largestPresetBytes)
        return { std::nullopt, "the file is far too large to be a Morvane preset" };

    const auto root = savedState::parsePlainXml (static_cast<const char*> (data), sizeInBytes);

    if (root == nullptr)
        return { std::nullopt, "the file is damaged, cut short or not a Morvane preset" };

    if (! savedState::isNamed (*root, tags::preset))
        return { std::nullopt, "the file is not a Morvane preset" };

    // Every carried parameter and every slot has a value from here on, so the steps below can skip
    // missing or unusable parts without leaving gaps.
    auto preset = initPreset (parameters);
    preset.name.clear();
    preset.name = oneLine (root->getStringAttribute (stateVocabulary::name), longestName);
    preset.category = oneLine (root->getStringAttribute (stateVocabulary::category), longestName);
    preset.description = oneLine (root->getStringAttribute (attributes::description), longestDescription);

    if (const auto* values = savedState::firstChildNamed (*root, tags::parameters))
        readValues (*values, parameters, preset);

    if (const auto* slots = savedState::firstChildNamed (*root, stateVocabulary::patterns))
    {
        const auto read = savedState::readSlots (*slots);

        // A slot that could not be read keeps the starting pattern it got from initPreset().
        for (size_t slot = 0; slot < read.size(); ++slot)
            if (read[slot].has_value())
                preset.slots[slot] = *read[slot];
    }

    return { std::move (preset), {} };
}
