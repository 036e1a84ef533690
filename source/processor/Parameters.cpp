/*
 * Builds the plug-in's parameters from one compile-time table and gives access to them afterwards.
 * Each row pairs a Param with its ID, version, name and maker function; createParameterLayout()
 * runs the makers in table order, and ParameterHandles later finds each parameter in the finished
 * state by the same IDs. A static_assert ties the row order to the enum, so a Param cast to an
 * integer indexes the same parameter in the table, the ID list and the handles. The state has to
 * be built from the layout before handles can be made from it.
 */
#include "processor/Parameters.h"

const juce::StringArray& lengthChoices()
{
    static const juce::StringArray choices { "1/4 beat", "1/2 beat", "1 beat", "2 beats", "1 bar", "2 bars", "4 bars" };
    return choices;
}

const juce::StringArray& stayChoices()
{
    // The two entries in front shift each length by two: "1/4 beat" is index 0 in lengthChoices()
    // but 2 here, and "4 bars" moves from 6 to 8.
    static const juce::StringArray choices = []
    {
        juce::StringArray list { "Until let go", "None" };
        list.addArray (lengthChoices());
        return list;
    }();
    return choices;
}

const juce::StringArray& machineChoices()
{
    static const juce::StringArray choices { "Clean", "Vinyl", "Tape" };
    return choices;
}

namespace
{
    using Maker = std::unique_ptr<juce::RangedAudioParameter> (*) (const juce::ParameterID& id, const char* name);

    /** One parameter: its ID and version (what hosts and saved states know it by), its name and
        how it is made. */
    struct Row
    {
        Param param;
        const char* id;
        // The version hint of juce::ParameterID. Audio Unit hosts order parameters by it, so a
        // parameter added later needs a higher number than those before it.
        int version;
        const char* name;
        // A plain function pointer, so a lambda in a row converts to it only while it captures
        // nothing.
        Maker make;
    };

    std::unique_ptr<juce::RangedAudioParameter> makeSwitch (const juce::ParameterID& id, const char* name)
    {
        return std::make_unique<juce::AudioParameterBool> (id, name, false);
    }

    std::unique_ptr<juce::RangedAudioParameter> makeChoice (const juce::ParameterID& id, const char* name,
                                                            const juce::StringArray& choices, int defaultIndex)
    {
        return std::make_unique<juce::AudioParameterChoice> (id, name, choices, defaultIndex);
    }

    // The skew of 1.0 keeps the range linear: with -24 to 24, a normalised 0.75 is 12.
    std::unique_ptr<juce::RangedAudioParameter> makeFloat (const juce::ParameterID& id, const char* name, float start,
                                                           float end, float interval, float defaultValue, const char* label)
    {
        return std::make_unique<juce::AudioParameterFloat> (id, name, juce::NormalisableRange<float> { start, end, interval, 1.0f },
                                                            defaultValue, juce::AudioParameterFloatAttributes().withLabel (label));
    }

    // The whole table: adding a parameter is a row here and its place in Param.
    namespace id = ParameterIds;
    using PID = const juce::ParameterID&;

    // Choice defaults are indexes into their lists: 2 is "1 beat" for stopLength, 1 is "1/2 beat"
    // for startLength and "None" for stayStopped. Reordering a list changes its default and the
    // meaning of indexes already saved.
    constexpr Row table[] = {
        { Param::stop, id::stop, 1, "Stop", makeSwitch },
        { Param::stopLength, id::stopLength, 1, "Stop over", [] (PID i, const char* n) { return makeChoice (i, n, lengthChoices(), 2); } },
        { Param::stopShape, id::stopShape, 1, "Stop shape", [] (PID i, const char* n) { return makeFloat (i, n, -1.0f, 1.0f, 0.01f, 0.0f, ""); } },
        { Param::start, id::start, 1, "Start", [] (PID i, const char* n) { return makeChoice (i, n, { "Instant", "Spin up" }, 0); } },
        { Param::startLength, id::startLength, 1, "Spin up over", [] (PID i, const char* n) { return makeChoice (i, n, lengthChoices(), 1); } },
        { Param::quantize, id::quantize, 1, "Stop and reverse on", [] (PID i, const char* n) { return makeChoice (i, n, { "Now", "Next beat", "Next bar" }, 0); } },
        { Param::pattern, id::pattern, 1, "Pattern", [] (PID i, const char* n) { return makeChoice (i, n, { "Off", "1", "2", "3", "4", "5", "6", "7", "8" }, 0); } },
        { Param::reverse, id::reverse, 1, "Reverse", makeSwitch },
        { Param::stayStopped, id::stayStopped, 2, "Stay stopped", [] (PID i, const char* n) { return makeChoice (i, n, stayChoices(), 1); } },
        { Param::pitch, id::pitch, 3, "Pitch", [] (PID i, const char* n) { return makeFloat (i, n, -24.0f, 24.0f, 0.01f, 0.0f, "st"); } },
        { Param::machine, id::machine, 3, "Machine", [] (PID i, const char* n) { return makeChoice (i, n, machineChoices(), 0); } },
        { Param::drive, id::drive, 3, "Drive", [] (PID i, const char* n) { return makeFloat (i, n, 0.0f, 100.0f, 0.1f, 0.0f, "%"); } },
        { Param::scratch, id::scratch, 4, "Scratch volume", [] (PID i, const char* n) { return makeFloat (i, n, 0.0f, 150.0f, 0.1f, 100.0f, "%"); } },
    };

    constexpr bool rowsInParamOrder()
    {
        for (int i = 0; i < numParameters; ++i)
            if ((int) table[i].param != i)
                return false;

        return true;
    }

    // The size is compared first, so with too few rows the && stops before the loop could read
    // past the table.
    static_assert (std::size (table) == (size_t) numParameters && rowsInParamOrder(), "one row per parameter, in Param order");
}

const std::array<const char*, numParameters>& allParameterIds()
{
    static const auto ids = []
    {
        std::array<const char*, numParameters> list {};

        for (const auto& row : table)
            list[(size_t) row.param] = row.id;

        return list;
    }();
    return ids;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // The order of these add() calls becomes the order the host sees, which is why the rows must
    // follow Param.
    for (const auto& row : table)
        layout.add (row.make (juce::ParameterID { row.id, row.version }, row.name));

    return layout;
}

// Keeps bare pointers to objects the state owns, so the state must outlive the handles.
ParameterHandles::ParameterHandles (juce::AudioProcessorValueTreeState& state)
{
    for (const auto& row : table)
    {
        const auto i = (size_t) row.param;
        values[i] = state.getRawParameterValue (row.id);
        parameters[i] = state.getParameter (row.id);
        // Both lookups give null for an ID the state does not have, and value() and parameter()
        // dereference without a check.
        jassert (values[i] != nullptr && parameters[i] != nullptr);
    }
}

float ParameterHandles::value (Param param) const noexcept
{
    // Relaxed order suits a single independent number; two values read in a row may come from
    // before and after a host's change.
    return values[(size_t) param]->load (std::memory_order_relaxed);
}

juce::RangedAudioParameter& ParameterHandles::parameter (Param param) const noexcept
{
    return *parameters[(size_t) param];
}
