#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class MorvaneProcessor;

/** The plug-in window. */
class MorvaneEditor final : public juce::AudioProcessorEditor
{
public:
    static constexpr int defaultWidth = 840;
    static constexpr int defaultHeight = 580;
    static constexpr int minimumWidth = 740;
    static constexpr int minimumHeight = 520;
    static constexpr int maximumWidth = 1800;
    static constexpr int maximumHeight = 1300;

    explicit MorvaneEditor (MorvaneProcessor& processor);
    ~MorvaneEditor() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvaneEditor)
};
