#pragma once

#include "RenderOptions.h"
#include "SimulatedHost.h"
#include "processor/MorvaneProcessor.h"

#include <functional>

/** One block as the host saw it: the audio it sent, the audio it got back, and what the
    processor published for the editor after it. */
struct RenderedBlock
{
    const juce::AudioBuffer<float>& input;
    const juce::AudioBuffer<float>& output;
    juce::int64 startSample;
    int numSamples;
    float speed;
    int stopState;
};

/** Runs a real MorvaneProcessor over audio the way a host would: the play head, parameter
    changes and presses between blocks (a block is cut where one falls), MIDI notes inside the
    blocks at their own samples. */
class RenderSession final
{
public:
    /** Fills the first numSamples of the buffer with the input starting at a sample. */
    using Source = std::function<void (juce::AudioBuffer<float>&, juce::int64 startSample, int numSamples)>;

    /** Takes each rendered block; returns false to abandon the render (a failed write). */
    using Sink = std::function<bool (const RenderedBlock&)>;

    RenderSession (const RenderOptions& options, double sampleRate, int numChannels);

    /** Restores the saved state, applies the parameter settings and cues, and prepares the
        processor. Fails, naming the culprit, on an unreadable state, an unknown parameter or a
        value the parameter cannot take. */
    juce::Result prepare();

    /** Renders lengthInSamples samples from the source into the sink. Fails when the sink does. */
    juce::Result run (juce::int64 lengthInSamples, const Source& source, const Sink& sink);

    const SimulatedTransport& playHead() const noexcept { return host.transport; }
    MorvaneProcessor& processor() noexcept { return morvane; }

private:
    /** A parameter change that the host makes between blocks. */
    struct ParameterChange
    {
        juce::int64 sample;
        juce::RangedAudioParameter* parameter;
        float normalisedValue;
    };

    juce::Result restoreState();
    juce::Result applyPreset();
    juce::Result applySetting (const ParameterSetting& setting);
    void applyCues();
    void schedulePresses();
    void scheduleNotes();
    juce::int64 nextChangeAfter (juce::int64 sample) const noexcept;
    void applyChangesUpTo (juce::int64 sample);
    void collectMidi (juce::int64 blockStart, int numSamples);

    const RenderOptions& options;
    int numChannels;
    MorvaneProcessor morvane;
    SimulatedHost host;

    std::vector<ParameterChange> changes;     // in order of sample
    size_t nextChange = 0;
    juce::MidiBuffer allNotes;                // at samples of the whole render
    juce::MidiBuffer blockMidi;
};
