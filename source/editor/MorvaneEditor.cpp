#include "editor/MorvaneEditor.h"

#include "processor/MorvaneProcessor.h"

MorvaneEditor::MorvaneEditor (MorvaneProcessor& p)
    : juce::AudioProcessorEditor (p)
{
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    setSize (defaultWidth, defaultHeight);
}

MorvaneEditor::~MorvaneEditor() = default;

void MorvaneEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void MorvaneEditor::resized() {}
