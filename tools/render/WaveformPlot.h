#pragma once

#include "RenderSession.h"

#include <juce_graphics/juce_graphics.h>

/** A picture of a render: the input and output waveforms, the speed the engine published and
    its stop state, over time with the song's bar lines. It keeps only one column of extremes
    per pixel, so a long render costs no more memory than a short one. */
class WaveformPlot final
{
public:
    /** What the picture's time axis spans and how the song's grid lies on it. */
    struct Timeline
    {
        juce::int64 lengthInSamples;
        double sampleRate;
        double samplesPerBeat;
        double beatsPerBar;
        double startBeat;
        juce::String title;
    };

    explicit WaveformPlot (Timeline timeline);

    /** Takes one rendered block into the picture's columns. */
    void add (const RenderedBlock& block);

    /** Draws the picture. */
    juce::Image draw() const;

private:
    struct Column
    {
        float inputLow = 0.0f, inputHigh = 0.0f;
        float outputLow = 0.0f, outputHigh = 0.0f;
        float speed = 1.0f;
        int stopState = 0;
        bool filled = false;
    };

    int columnOf (juce::int64 sample) const noexcept;
    void drawGrid (juce::Graphics& g, juce::Rectangle<int> area) const;
    void drawWaveform (juce::Graphics& g, juce::Rectangle<int> area, bool output) const;
    void drawStopStates (juce::Graphics& g, juce::Rectangle<int> area) const;
    void drawSpeed (juce::Graphics& g, juce::Rectangle<int> area) const;
    void drawLegend (juce::Graphics& g, juce::Rectangle<int> area) const;

    Timeline timeline;
    std::vector<Column> columns;
};
