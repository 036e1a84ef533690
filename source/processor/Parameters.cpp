#include "processor/Parameters.h"

namespace
{
    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

    void addBool (Layout& layout, const char* id, int version, const char* name)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, version }, name, false));
    }

    void addChoice (Layout& layout, const char* id, int version, const char* name,
                    const juce::StringArray& choices, int defaultIndex)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, version }, name,
                                                                  choices, defaultIndex));
    }

    void addFloat (Layout& layout, const char* id, int version, const char* name,
                   float start, float end, float interval, float defaultValue, const char* label)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, version }, name,
                                                                 juce::NormalisableRange<float> { start, end, interval, 1.0f },
                                                                 defaultValue,
                                                                 juce::AudioParameterFloatAttributes().withLabel (label)));
    }
}

const juce::StringArray& lengthChoices()
{
    static const juce::StringArray choices { "1/4 beat", "1/2 beat", "1 beat", "2 beats", "1 bar", "2 bars", "4 bars" };
    return choices;
}

const juce::StringArray& stayChoices()
{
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

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    namespace id = ParameterIds;
    Layout layout;

    addBool (layout, id::stop, 1, "Stop");
    addChoice (layout, id::stopLength, 1, "Stop over", lengthChoices(), 2);
    addFloat (layout, id::stopShape, 1, "Stop shape", -1.0f, 1.0f, 0.01f, 0.0f, "");
    addChoice (layout, id::start, 1, "Start", { "Instant", "Spin up" }, 0);
    addChoice (layout, id::startLength, 1, "Spin up over", lengthChoices(), 1);
    addChoice (layout, id::quantize, 1, "Stop and reverse on", { "Now", "Next beat", "Next bar" }, 0);
    addChoice (layout, id::pattern, 1, "Pattern", { "Off", "1", "2", "3", "4", "5", "6", "7", "8" }, 0);
    addBool (layout, id::reverse, 1, "Reverse");
    addChoice (layout, id::stayStopped, 2, "Stay stopped", stayChoices(), 1);
    addFloat (layout, id::pitch, 3, "Pitch", -24.0f, 24.0f, 0.01f, 0.0f, "st");
    addChoice (layout, id::machine, 3, "Machine", machineChoices(), 0);
    addFloat (layout, id::drive, 3, "Drive", 0.0f, 100.0f, 0.1f, 0.0f, "%");
    addFloat (layout, id::scratch, 4, "Scratch volume", 0.0f, 150.0f, 0.1f, 100.0f, "%");

    return layout;
}
