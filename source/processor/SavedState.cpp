#include "processor/SavedState.h"

#include "processor/MorvaneProcessor.h"

namespace
{
    const juce::Identifier stateTag { "MorvaneState" };
    const juce::Identifier versionAttribute { "version" };
    constexpr int stateVersion = 1;
}

void writeSavedState (MorvaneProcessor& processor, juce::MemoryBlock& destData)
{
    juce::XmlElement root (stateTag);
    root.setAttribute (versionAttribute, stateVersion);

    if (auto tree = processor.parameters.copyState().createXml())
        root.addChildElement (tree.release());

    juce::AudioProcessor::copyXmlToBinary (root, destData);
}

void readSavedState (MorvaneProcessor& processor, const void* data, int sizeInBytes)
{
    const auto root = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);

    if (root == nullptr || ! root->hasTagName (stateTag.toString()))
        return;

    if (auto* tree = root->getChildByName (processor.parameters.state.getType()))
        processor.parameters.replaceState (juce::ValueTree::fromXml (*tree));
}
