#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The built-in demo: a stereo loop of drums, bass and chords, synthesised so that the tool
    works on a machine without any audio files. The same arguments always give the same audio. */
struct DemoLoop
{
    double sampleRate = 48000.0;
    double bpm = 120.0;
    double beatsPerBar = 4.0;
    int bars = 8;

    /** Samples in the whole loop. */
    int lengthInSamples() const noexcept;

    /** Synthesises the loop, peaking just below full scale. */
    juce::AudioBuffer<float> render() const;
};
