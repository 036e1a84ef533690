#include "editor/MorvaneEditor.h"
#include "processor/MorvaneProcessor.h"

namespace
{
    juce::AudioProcessorEditor* makeMorvaneEditor (MorvaneProcessor& processor)
    {
        return new MorvaneEditor (processor);
    }
}

// The plug-in's entry point: the processor with its own window. It lives with the interface so
// the processor below it never sees the editor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MorvaneProcessor (makeMorvaneEditor);
}
