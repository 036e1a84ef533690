#pragma once

#include "engine/EngineControls.h"
#include "engine/EngineStatus.h"
#include "engine/LevelFollower.h"
#include "engine/PitchShifter.h"
#include "engine/StopEngine.h"
#include "model/EditHistory.h"
#include "model/PatternModel.h"
#include "processor/HostPosition.h"
#include "processor/MidiNoteState.h"
#include "processor/Parameters.h"
#include "processor/PresetSession.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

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
    /** Presses or releases STOP as one host gesture, in place of any click still to be let
        go. Message thread. */
    void setStopPressed (bool on);

    /** A click on STOP when the stop ends by itself: a press as one host gesture that the next
        block sees even once it is let go (pulseStop), let go a moment later by the processor's
        own timer, so the release never waits for a window that may have closed. Message thread. */
    void clickStop();

    /** How long a click holds STOP: about as long as a quick tap on a key, long enough for a
        host that records automation to see the press. */
    static constexpr int clickHoldMs = 165;

    /** Presses or releases REVERSE as one host gesture. Message thread. */
    void setReversePressed (bool on);

    /** Makes the next block treat STOP as pressed for its whole length, even if the parameter
        has already been released: a click is never lost between two blocks. */
    void pulseStop() noexcept;

    /** True when a stop ends by itself, that is "Stay stopped" is not "Until let go". */
    bool stopRestartsByItself() const noexcept;

    //==============================================================================
    // The interface preferences live as properties of the parameter tree, which the host's
    // state calls read and replace on whatever thread the host likes; the window reads and
    // edits them only through these, under the same lock. A tree is not safe to share.

    /** Runs an edit of the tree's properties under the state lock. Message thread. */
    void editStateProperties (const std::function<void (juce::ValueTree&)>& edit);

    /** A copy of the tree with its properties, taken under the state lock. */
    juce::ValueTree copyStateProperties() const;

    /** How many states the host has restored so far, so a window can take up what they hold. */
    int restoredStateCount() const noexcept { return statesRestored.load(); }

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

    /** The undo history of the patterns and cues: kept while the window closes and opens,
        cleared by a project load. */
    EditHistory& getEditHistory() noexcept                             { return editHistory; }

private:
    juce::AudioProcessorValueTreeState parameters;
    juce::CriticalSection stateLock;
    std::atomic<int> statesRestored { 0 };
    EngineStatus status;
    PatternModel patterns;
    EditHistory editHistory { patterns };
    PresetSession presetSession;

    static BusesProperties stereoInAndOut();
    EngineControls makeControls() const noexcept;
    void processSegment (juce::AudioBuffer<float>& buffer, int start, int length, const HostTransport& blockTransport);
    void shiftPitch (juce::AudioBuffer<float>& buffer, int start, int length) noexcept;
    void pressGesture (Param param, bool on);

    /** Lets a clicked STOP go, on the message thread. */
    struct ClickRelease final : juce::Timer
    {
        explicit ClickRelease (MorvaneProcessor& owner) : processor (owner) {}
        void timerCallback() override { processor.setStopPressed (false); }
        MorvaneProcessor& processor;
    };

    EditorFactory makeEditor;
    StopEngine engine;
    PitchShifter pitchShifter;
    LevelFollower follower;
    ParameterHandles handles;
    HostPositionReader hostPosition;
    std::atomic<bool> stopPulse { false };
    bool stopPulseThisBlock = false;
    MidiNoteState midiNotes;
    ClickRelease clickRelease { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvaneProcessor)
};
