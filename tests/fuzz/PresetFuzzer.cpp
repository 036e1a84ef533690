// Feeds arbitrary bytes to the preset reader, as a damaged, hostile or later version's preset
// file would be. Nothing may crash or hang; whatever was read must hold only values the
// parameters can take and lines the engine can play, and once written read back to the same text.
#include "FuzzChecks.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Preset.h"

#include <juce_events/juce_events.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
    /** One instance for the whole run, for the parameters' ranges; never destroyed, as the
        run ends with exit(). */
    MorvaneProcessor& processor()
    {
        static MorvaneProcessor* const instance = []
        {
            juce::initialiseJuce_GUI();
            return new MorvaneProcessor();
        }();

        return *instance;
    }

    void requireLegalValues (const Preset& preset, const juce::AudioProcessorValueTreeState& parameters)
    {
        for (int i = 0; i < numParameters; ++i)
        {
            const auto& value = preset.values[(size_t) i];

            if (value.has_value() != Preset::carries ((Param) i))
                std::abort();

            if (! value.has_value())
                continue;

            const auto& range = parameters.getParameter (allParameterIds()[(size_t) i])->getNormalisableRange();

            if (! (std::isfinite (*value) && *value >= range.start && *value <= range.end))
                std::abort();
        }

        for (const auto& slot : preset.slots)
        {
            requireValidLine (slot.pattern.time, 1);
            requireValidLine (slot.pattern.volume, 1);

            if (slot.source < -1 || slot.source > 7)
                std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto& parameters = processor().getParameterState();
    const auto read = readPreset (data, size, parameters);

    if (! read.preset.has_value())
    {
        if (read.problem.isEmpty())
            std::abort();

        return 0;
    }

    requireLegalValues (*read.preset, parameters);

    // A file may hold finer coordinates than the writer keeps; once written, a preset reads
    // back and writes again to the very same text.
    const auto text = presetToText (*read.preset);
    const auto again = readPreset (text.toRawUTF8(), text.getNumBytesAsUTF8(), parameters);

    if (! again.preset.has_value() || presetToText (*again.preset) != text)
        std::abort();

    return 0;
}
