#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A play head the host test drives by hand, as a host's transport would. */
struct TestPlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    /** Sets a playing (or stopped) transport at a song position, tempo and time signature. */
    void set (bool playing, double ppq, double bpm = 120.0, int numerator = 4, int denominator = 4)
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { numerator, denominator });
        position = info;
    }

    /** Moves the song position on by a block, as a playing host does between blocks. */
    void advance (int numSamples, double sampleRate)
    {
        if (! position.hasValue() || ! position->getIsPlaying())
            return;

        const auto bpm = position->getBpm().orFallback (120.0);
        position->setPpqPosition (position->getPpqPosition().orFallback (0.0) + numSamples * bpm / (60.0 * sampleRate));
    }

    juce::Optional<PositionInfo> position;
};

/** The built Morvane.vst3, or the one MORVANE_TEST_VST3 names: the bundle, or on Windows the
    module file inside it. */
juce::File morvaneBundle();

/** Loads the built bundle through JUCE's VST3 hosting, prepared for the given rate and block
    size, stereo in and out. Fails the calling test when it cannot. */
std::unique_ptr<juce::AudioPluginInstance> loadMorvane (double sampleRate = 48000.0, int blockSize = 512);

/** The thirteen parameter IDs in the order the plug-in gives them to a host. */
const juce::StringArray& parameterIdsInHostOrder();

/** The plug-in's parameter with the given ID (found by its place in host order), or null. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& id);

/** Sets a parameter in its own units (choice index, 0/1, or the float's value). */
void setParameter (juce::AudioPluginInstance& plugin, const juce::String& id, float value);

/** The names in the module's program lists, read through its unit information as Steinberg's
    validator reads them (the framework's host shows no list of one program). */
juce::StringArray programNamesOf (juce::AudioPluginInstance& plugin);

/** The plug-in's own document ("MorvaneState") inside the state a VST3 host saved for it. */
std::unique_ptr<juce::XmlElement> pluginDocumentOf (const juce::MemoryBlock& hostState);
