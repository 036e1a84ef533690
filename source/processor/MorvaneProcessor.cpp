/*
 * Connects the host to the engine. Each block takes over pattern edits, reads the play head, and
 * is cut at its MIDI events into segments that run through the engine, the pitch shifter and the
 * level follower in that order. Controls are built anew for every segment from the parameters, the
 * held notes and a stop pulse that lasts one block. Calls from the message thread reach the audio
 * through parameters, the pattern hand-over and an atomic flag, while saving, restoring and
 * property edits share a lock that processBlock does not take.
 */
#include "processor/MorvaneProcessor.h"

#include "processor/FactoryPresets.h"
#include "processor/HostPosition.h"
#include "processor/ParameterAnnouncement.h"
#include "processor/SavedState.h"

namespace
{
    // The choices list their entries in the enums' order.
    Quantize asQuantize (int index) noexcept
    {
        // The clamp matters because casting an index outside the list would give a value that no
        // enumerator names.
        return static_cast<Quantize> (std::clamp (index, (int) Quantize::now, (int) Quantize::nextBar));
    }

    Machine asMachine (int index) noexcept
    {
        return static_cast<Machine> (std::clamp (index, (int) Machine::clean, (int) Machine::tape));
    }

    constexpr float percent = 0.01f;

    // Hosts and Steinberg's validator expect every program to have a name, the one there is too.
    constexpr const char* programName = "Default";
    constexpr double historySeconds = 24.0;   // how far back a stop or a reverse can reach

}

//==============================================================================
juce::AudioProcessor::BusesProperties MorvaneProcessor::stereoInAndOut()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

// Members are built in the order the header declares them, not the order written here, so
// parameters must stay declared before presetSession and handles, which are both built from it.
MorvaneProcessor::MorvaneProcessor (EditorFactory editorFactory)
    : juce::AudioProcessor (stereoInAndOut()),
      parameters (*this, nullptr, "Morvane", createParameterLayout()),
      presetSession (sharedFactoryPresets (parameters)),
      makeEditor (editorFactory),
      handles (parameters),
      hostPosition (wrapperType == wrapperType_LV2)   // LV2 hosts send their position only on changes
{
}

MorvaneProcessor::~MorvaneProcessor() = default;

const juce::String MorvaneProcessor::getName() const { return "Morvane"; }

void MorvaneProcessor::prepareToPlay (double sampleRate, int)
{
    const auto rate = cleanSampleRate (sampleRate);
    // At least one channel is prepared even when the host has no channels connected.
    const auto channels = juce::jmax (1, getTotalNumInputChannels(), getTotalNumOutputChannels());
    engine.prepare (rate, channels, historySeconds, status);
    pitchShifter.prepare (rate, channels);
    follower.prepare (rate, status);
    // Notes held before this point are forgotten, so a note-off that never arrives cannot leave
    // STOP or REVERSE held.
    midiNotes.clear();

    // The LV2 wrapper prepares once, right after it starts listening, before the host's first block.
    if (wrapperType == wrapperType_LV2)
        announceParameterValues (*this);
}

void MorvaneProcessor::releaseResources() {}

void MorvaneProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    // Channels without an input hold whatever the host left in the buffer, which would otherwise
    // be processed as sound.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    // Done once, ahead of the first segment, so this call never changes the patterns partway
    // through a block.
    patterns.handOverTo (engine.modelCopy());

    const auto host = hostPosition.read (getPlayHead(), numSamples, cleanSampleRate (getSampleRate()));
    host.publish (status);

    // Reading and resetting in one step means a pulse set during this block is kept for the next
    // one. The member holds the answer because makeControls runs once per segment and each must
    // see the same press.
    stopPulseThisBlock = stopPulse.exchange (false);

    // Every MIDI event splits the block, so a note acts from its own sample on.
    int done = 0;

    for (const auto event : midi)
    {
        // In a block of 512 samples, one event at 100 gives segments of 100 and 412 samples. A
        // second event at 100 adds no empty segment, and a position outside the block is pulled to
        // its nearest end.
        const auto position = juce::jlimit (0, numSamples, event.samplePosition);

        if (position > done)
        {
            processSegment (buffer, done, position - done, host.transport);
            done = position;
        }

        midiNotes.apply (event.getMessage());
    }

    if (done < numSamples)
        processSegment (buffer, done, numSamples - done, host.transport);

    // Incoming events are used up here; left in the buffer, they would be handed back to the host
    // as output.
    midi.clear();
}

EngineControls MorvaneProcessor::makeControls() const noexcept
{
    EngineControls controls;
    // Any one source is enough, so releasing a note does not end a stop that the parameter still
    // holds.
    controls.stopPressed = handles.value (Param::stop) > 0.5f || midiNotes.stopHeld() || stopPulseThisBlock;
    controls.reversePressed = handles.value (Param::reverse) > 0.5f || midiNotes.reverseHeld();
    controls.stopBeats = lengthInBeats (handles.index (Param::stopLength));
    controls.stopShape = handles.value (Param::stopShape);
    controls.start = handles.index (Param::start) == spinUpStart ? StartMode::spinUp : StartMode::instant;
    controls.startBeats = lengthInBeats (handles.index (Param::startLength));
    controls.stayBeats = stayInBeats (handles.index (Param::stayStopped));
    controls.quantize = asQuantize (handles.index (Param::quantize));
    controls.patternChoice = handles.index (Param::pattern);
    controls.midiPattern = midiNotes.midiPattern();
    controls.machine = asMachine (handles.index (Param::machine));
    // Drive and scratch are in percent, so a parameter value of 50 reaches the engine as 0.5.
    controls.drive = handles.value (Param::drive) * percent;
    controls.scratch = handles.value (Param::scratch) * percent;
    return controls;
}

void MorvaneProcessor::processSegment (juce::AudioBuffer<float>& buffer, int start, int length,
                                       const HostTransport& blockTransport)
{
    const auto samplesPerBeat = samplesPerBeatAt (getSampleRate(), blockTransport.bpm);

    auto transport = blockTransport;
    // The play head describes the block's first sample; with 24000 samples per beat, a segment
    // starting at sample 12000 begins half a beat later.
    transport.ppq += start / samplesPerBeat;

    const auto controls = makeControls();
    engine.process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length, controls, transport, status);
    shiftPitch (buffer, start, length);
    // The follower runs last, so the levels it measures are those of the shifted sound that leaves
    // the plug-in.
    follower.process (buffer.getArrayOfReadPointers(), buffer.getNumChannels(), start, length, transport,
                      samplesPerBeat, status);
}

void MorvaneProcessor::shiftPitch (juce::AudioBuffer<float>& buffer, int start, int length) noexcept
{
    std::array<float*, PitchShifter::maxChannels> channels {};
    const auto numChannels = juce::jmin (buffer.getNumChannels(), PitchShifter::maxChannels);

    // The pointers already include the segment's start, so the shifter counts from 0. Channels
    // beyond maxChannels pass through unshifted.
    for (int c = 0; c < numChannels; ++c)
        channels[(size_t) c] = buffer.getWritePointer (c, start);

    pitchShifter.process (channels.data(), numChannels, length, handles.value (Param::pitch));
}

double MorvaneProcessor::getTailLengthSeconds() const { return 0.0; }
bool MorvaneProcessor::acceptsMidi() const { return true; }
bool MorvaneProcessor::producesMidi() const { return false; }
juce::AudioProcessorEditor* MorvaneProcessor::createEditor()
{
    if (makeEditor != nullptr)
        return makeEditor (*this);

    return new juce::GenericAudioProcessorEditor (*this);
}

bool MorvaneProcessor::hasEditor() const { return true; }
void MorvaneProcessor::loadPreset (const Preset& preset, bool user)
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& value = preset.values[(size_t) i];

        // A parameter the preset has no value for, or that presets do not carry, keeps its present
        // setting.
        if (! value.has_value() || ! Preset::carries ((Param) i))
            continue;

        auto& parameter = handles.parameter ((Param) i);
        parameter.beginChangeGesture();
        // Presets store values in the parameter's own units, while the host is notified in the
        // range 0 to 1.
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (*value));
        parameter.endChangeGesture();
    }

    std::array<std::optional<PatternModel::Slot>, PatternModel::numSlots> slots;

    for (size_t slot = 0; slot < slots.size(); ++slot)
        slots[slot] = preset.slots[slot];

    // The slots are one undo step with the pattern edits; the parameters are the host's to undo.
    editHistory.perform ("load preset", [this, &slots] { patterns.restoreSlots (slots); });
    presetSession.loaded (preset, user);
}

// The host sees one fixed program; presets are loaded through loadPreset instead.
int MorvaneProcessor::getNumPrograms() { return 1; }
int MorvaneProcessor::getCurrentProgram() { return 0; }
void MorvaneProcessor::setCurrentProgram (int) {}
const juce::String MorvaneProcessor::getProgramName (int) { return programName; }
void MorvaneProcessor::changeProgramName (int, const juce::String&) {}

void MorvaneProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock hold (stateLock);
    writeSavedState (parameters, patterns, getPresetLabel(), destData);
}

void MorvaneProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock hold (stateLock);

    if (const auto label = readSavedState (parameters, patterns, data, sizeInBytes))
        presetSession.restored (*label);

    // The steps before a project load belong to another song.
    editHistory.clear();
    // Raised after the state has been read, so a window that notices the new count does not pick
    // up the old properties.
    statesRestored.fetch_add (1);
}

void MorvaneProcessor::editStateProperties (const std::function<void (juce::ValueTree&)>& edit)
{
    const juce::ScopedLock hold (stateLock);
    edit (parameters.state);
}

juce::ValueTree MorvaneProcessor::copyStateProperties() const
{
    const juce::ScopedLock hold (stateLock);
    // A ValueTree is a handle to shared data, so returning it directly would let the caller read
    // it outside the lock.
    return parameters.state.createCopy();
}

bool MorvaneProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    // Mono to mono and stereo to stereo are accepted; mono in with stereo out is refused.
    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
void MorvaneProcessor::pressGesture (Param param, bool on)
{
    auto& parameter = handles.parameter (param);
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (on ? 1.0f : 0.0f);
    parameter.endChangeGesture();
}

void MorvaneProcessor::setStopPressed (bool on)
{
    // A click's pending release is cancelled first, or it could let go of a newer press that is
    // still held. The timer's own callback comes through here too, which makes it fire once per
    // click.
    clickRelease.stopTimer();
    pressGesture (Param::stop, on);
}

void MorvaneProcessor::clickStop()
{
    setStopPressed (true);
    pulseStop();
    // The timer has to start last, because setStopPressed stops it; started earlier, it would
    // never let the click go.
    clickRelease.startTimer (clickHoldMs);
}
void MorvaneProcessor::setReversePressed (bool on) { pressGesture (Param::reverse, on); }
void MorvaneProcessor::pulseStop() noexcept { stopPulse.exchange (true); }

bool MorvaneProcessor::stopRestartsByItself() const noexcept
{
    return handles.index (Param::stayStopped) >= 1;
}
