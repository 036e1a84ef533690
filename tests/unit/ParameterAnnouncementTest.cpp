#include "processor/MorvaneProcessor.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    /** Counts the parameter changes a wrapper would hear and pass on to its host. */
    struct ChangeCounter final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            values[index] = value;
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::map<int, float> values;
    };
}

TEST (ParameterAnnouncement, OnlyAnLv2ProcessorTellsItsListenersEveryValueWhenPrepared)
{
    // An LV2 host learns the values from what the wrapper hears; a VST3 wrapper would take the
    // same calls for edits and mark the host's project as changed.
    const std::pair<juce::AudioProcessor::WrapperType, size_t> cases[] = {
        { juce::AudioProcessor::wrapperType_LV2, 13 },
        { juce::AudioProcessor::wrapperType_VST3, 0 },
        { juce::AudioProcessor::wrapperType_Standalone, 0 },
    };

    for (const auto& [wrapper, expectedCount] : cases)
    {
        SCOPED_TRACE ((int) wrapper);
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        MorvaneProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        ChangeCounter counter;
        processor.addListener (&counter);
        processor.prepareToPlay (48000.0, 512);
        processor.removeListener (&counter);

        ASSERT_EQ (counter.values.size(), expectedCount);

        for (const auto& [index, value] : counter.values)
            EXPECT_EQ (value, processor.getParameters()[index]->getDefaultValue());
    }
}
