#pragma once

#include "engine/EngineControls.h"
#include "engine/EngineStatus.h"
#include "engine/LevelFollower.h"
#include "engine/PitchShifter.h"
#include "engine/StopEngine.h"
#include "model/PatternModel.h"
#include "processor/HostPosition.h"
#include "processor/MidiNoteState.h"
#include "processor/Parameters.h"
#include "processor/PresetSession.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in's audio processor: owns the parameters, the engine and the published status,
    turns the host's blocks, play head and MIDI into engine segments, and offers the editor the
    few operations it calls directly. */
class MorvaneProcessor final : public juce::AudioProcessor
{
public:
    /** Makes the window for a processor. The plug-in's entry point passes the real editor; a
        processor built without one (tests, the renderer) shows the host's generic editor. */
    using EditorFactory = juce::AudioProcessorEditor* (*) (MorvaneProcessor&);

    explicit MorvaneProcessor (EditorFactory editorFactory = nullptr);
    ~MorvaneProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** Presses or releases STOP as one host gesture. Message thread. */
    void setStopPressed (bool on);

    /** Presses or releases REVERSE as one host gesture. Message thread. */
    void setReversePressed (bool on);

    /** Makes the next block treat STOP as pressed for its whole length, even if the parameter
        has already been released: a click is never lost between two blocks. */
    void pulseStop() noexcept;

    /** True when a stop ends by itself, that is "Stay stopped" is not "Until let go". */
    bool stopRestartsByItself() const noexcept;

    //==============================================================================
    // What the editor, the saved state and the tools reach: the parameters (with the interface
    // preferences their tree carries) and their handles by Param, the status the audio thread
    // publishes, read field by field, and the pattern model.
    juce::AudioProcessorValueTreeState& getParameterState() noexcept   { return parameters; }
    const juce::AudioProcessorValueTreeState& getParameterState() const noexcept { return parameters; }
    const ParameterHandles& getParameterHandles() const noexcept       { return handles; }
    const EngineStatus& getStatus() const noexcept                     { return status; }
    EngineStatus& getStatus() noexcept                                 { return status; }   // for stand-ins of the audio thread
    PatternModel& getPatterns() noexcept                               { return patterns; }

    //==============================================================================
    /** Loads a preset, the one way every caller takes: its parameters through the host, each in
        its own change gesture so that automation recording and the host's undo see it, and its
        slots through the pattern model's hand-over, so the audio thread never waits. Cues and
        interface choices stay as they are. Message thread. */
    void loadPreset (const Preset& preset, bool user);

    /** The loaded preset's name and whether anything differs from it now. */
    PresetLabel getPresetLabel() const { return presetSession.current (parameters, patterns); }

    PresetSession& getPresetSession() noexcept                         { return presetSession; }
    const PresetSession& getPresetSession() const noexcept             { return presetSession; }

private:
    juce::AudioProcessorValueTreeState parameters;
    EngineStatus status;
    PatternModel patterns;
    PresetSession presetSession;

    static BusesProperties stereoInAndOut();
    EngineControls makeControls() const noexcept;
    void processSegment (juce::AudioBuffer<float>& buffer, int start, int length, const HostTransport& blockTransport);
    void shiftPitch (juce::AudioBuffer<float>& buffer, int start, int length) noexcept;
    void pressGesture (Param param, bool on);

    EditorFactory makeEditor;
    StopEngine engine;
    PitchShifter pitchShifter;
    LevelFollower follower;
    ParameterHandles handles;
    HostPositionReader hostPosition;
    std::atomic<bool> stopPulse { false };
    bool stopPulseThisBlock = false;
    MidiNoteState midiNotes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvaneProcessor)
};
