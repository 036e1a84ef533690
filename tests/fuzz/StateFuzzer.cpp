// Feeds arbitrary bytes to setStateInformation, as a damaged or hostile project file would:
// once as they are and once as the text inside the framework's binary envelope. Nothing may
// crash, hang or leave the model in a state the engine cannot play, and whatever was read must
// save and read back to the same patterns and cues.
#include "FuzzChecks.h"
#include "processor/MorvaneProcessor.h"

#include <juce_events/juce_events.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
    /** One instance for the whole run, as a host keeps one. It is never destroyed: the run
        ends with exit(), after the framework's own statics have gone. */
    MorvaneProcessor& processor()
    {
        static MorvaneProcessor* const instance = []
        {
            juce::initialiseJuce_GUI();
            return new MorvaneProcessor();
        }();

        return *instance;
    }

    /** The framework's binary XML envelope: magic number, text length, text, a zero byte. */
    juce::MemoryBlock inEnvelope (const uint8_t* text, size_t size)
    {
        constexpr juce::uint32 xmlMagic = 0x21324356;
        juce::MemoryOutputStream out;
        out.writeInt ((int) xmlMagic);
        out.writeInt ((int) size + 1);
        out.write (text, size);
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock saved (MorvaneProcessor& instance)
    {
        juce::MemoryBlock block;
        instance.getStateInformation (block);
        return block;
    }

    /** The patterns and cues of a saved state, as text. */
    juce::String modelPartOf (const juce::MemoryBlock& block)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

        if (xml == nullptr)
            std::abort();

        juce::String text;

        for (const auto* name : { "Patterns", "Cues" })
            if (const auto* child = xml->getChildByName (name))
                text << child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

        return text;
    }

    bool sameCue (const Cue& a, const Cue& b)
    {
        return a.kind == b.kind && a.pattern == b.pattern
            && std::memcmp (&a.start, &b.start, sizeof (double)) == 0
            && std::memcmp (&a.length, &b.length, sizeof (double)) == 0;
    }

    bool sameContents (const PatternModel::Contents& a, const PatternModel::Contents& b)
    {
        for (size_t slot = 0; slot < a.slots.size(); ++slot)
            if (! (a.slots[slot].pattern == b.slots[slot].pattern)
                || a.slots[slot].source != b.slots[slot].source || a.slots[slot].edited != b.slots[slot].edited)
                return false;

        if (a.cueCount != b.cueCount)
            return false;

        for (int i = 0; i < a.cueCount; ++i)
            if (! sameCue (a.cues[(size_t) i], b.cues[(size_t) i]))
                return false;

        return true;
    }

    void load (MorvaneProcessor& instance, const juce::MemoryBlock& block)
    {
        instance.setStateInformation (block.getData(), (int) block.getSize());
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    constexpr size_t largestState = 1 << 20;

    if (size > largestState)
        return 0;

    auto& instance = processor();
    const auto before = instance.getPatterns().getContents();

    instance.setStateInformation (data, (int) size);
    requireValidModel (instance.getPatterns());

    load (instance, inEnvelope (data, size));
    requireValidModel (instance.getPatterns());

    // Saving is checked only when something was read: most inputs are refused early, and the
    // round trip costs more than the reading.
    if (sameContents (before, instance.getPatterns().getContents()))
        return 0;

    const auto first = saved (instance);
    load (instance, first);
    requireValidModel (instance.getPatterns());

    if (modelPartOf (saved (instance)) != modelPartOf (first))
        std::abort();

    return 0;
}
