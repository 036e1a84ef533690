#include "processor/MorvaneProcessor.h"

#include "processor/HostPosition.h"
#include "processor/Parameters.h"
#include "processor/SavedState.h"

namespace
{
    std::atomic<float>* rawValue (juce::AudioProcessorValueTreeState& state, const char* id)
    {
        auto* value = state.getRawParameterValue (id);
        jassert (value != nullptr);
        return value;
    }

    int asIndex (const std::atomic<float>* value) noexcept
    {
        return (int) value->load (std::memory_order_relaxed);
    }

    float asFloat (const std::atomic<float>* value) noexcept
    {
        return value->load (std::memory_order_relaxed);
    }

    // The choices list their entries in the enums' order.
    Quantize asQuantize (int index) noexcept
    {
        return static_cast<Quantize> (std::clamp (index, (int) Quantize::now, (int) Quantize::nextBar));
    }

    Machine asMachine (int index) noexcept
    {
        return static_cast<Machine> (std::clamp (index, (int) Machine::clean, (int) Machine::tape));
    }

    constexpr float percent = 0.01f;
    constexpr double historySeconds = 24.0;   // how far back a stop or a reverse can reach
}

//==============================================================================
MorvaneProcessor::ParameterHandles::ParameterHandles (juce::AudioProcessorValueTreeState& state)
    : stop (rawValue (state, ParameterIds::stop)),
      stopLength (rawValue (state, ParameterIds::stopLength)),
      stopShape (rawValue (state, ParameterIds::stopShape)),
      start (rawValue (state, ParameterIds::start)),
      startLength (rawValue (state, ParameterIds::startLength)),
      quantize (rawValue (state, ParameterIds::quantize)),
      pattern (rawValue (state, ParameterIds::pattern)),
      reverse (rawValue (state, ParameterIds::reverse)),
      stayStopped (rawValue (state, ParameterIds::stayStopped)),
      pitch (rawValue (state, ParameterIds::pitch)),
      machine (rawValue (state, ParameterIds::machine)),
      drive (rawValue (state, ParameterIds::drive)),
      scratch (rawValue (state, ParameterIds::scratch))
{
}

//==============================================================================
juce::AudioProcessor::BusesProperties MorvaneProcessor::stereoInAndOut()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

MorvaneProcessor::MorvaneProcessor (EditorFactory editorFactory)
    : juce::AudioProcessor (stereoInAndOut()),
      parameters (*this, nullptr, "Morvane", createParameterLayout()),
      makeEditor (editorFactory),
      handles (parameters)
{
}

MorvaneProcessor::~MorvaneProcessor() = default;

const juce::String MorvaneProcessor::getName() const { return "Morvane"; }

void MorvaneProcessor::prepareToPlay (double sampleRate, int)
{
    const auto rate = cleanSampleRate (sampleRate);
    const auto channels = juce::jmax (1, getTotalNumInputChannels(), getTotalNumOutputChannels());
    engine.prepare (rate, channels, historySeconds, status);
    pitchShifter.prepare (rate, channels);
    patterns.resetHandOver();
    follower.prepare (rate, status);
    midiNotes.clear();
}

void MorvaneProcessor::releaseResources() {}

void MorvaneProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    patterns.handOverTo (engine.modelCopy());

    const auto host = HostPosition::read (getPlayHead());
    host.publish (status);

    stopPulseThisBlock = stopPulse.exchange (false);

    // Every MIDI event splits the block, so a note acts from its own sample on.
    int done = 0;

    for (const auto event : midi)
    {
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

    midi.clear();
}

EngineControls MorvaneProcessor::makeControls() const noexcept
{
    EngineControls controls;
    controls.stopPressed = asFloat (handles.stop) > 0.5f || midiNotes.stopHeld() || stopPulseThisBlock;
    controls.reversePressed = asFloat (handles.reverse) > 0.5f || midiNotes.reverseHeld();
    controls.stopBeats = lengthInBeats (asIndex (handles.stopLength));
    controls.stopShape = asFloat (handles.stopShape);
    controls.start = asIndex (handles.start) == 1 ? StartMode::spinUp : StartMode::instant;
    controls.startBeats = lengthInBeats (asIndex (handles.startLength));
    controls.stayBeats = stayInBeats (asIndex (handles.stayStopped));
    controls.quantize = asQuantize (asIndex (handles.quantize));
    controls.patternChoice = asIndex (handles.pattern);
    controls.midiPattern = midiNotes.midiPattern();
    controls.machine = asMachine (asIndex (handles.machine));
    controls.drive = asFloat (handles.drive) * percent;
    controls.scratch = asFloat (handles.scratch) * percent;
    return controls;
}

void MorvaneProcessor::processSegment (juce::AudioBuffer<float>& buffer, int start, int length,
                                       const HostTransport& blockTransport)
{
    const auto samplesPerBeat = samplesPerBeatAt (getSampleRate(), blockTransport.bpm);

    auto transport = blockTransport;
    transport.ppq += start / samplesPerBeat;

    const auto controls = makeControls();
    engine.process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length, controls, transport, status);
    shiftPitch (buffer, start, length);
    follower.process (buffer.getArrayOfReadPointers(), buffer.getNumChannels(), start, length, transport,
                      samplesPerBeat, status);
}

void MorvaneProcessor::shiftPitch (juce::AudioBuffer<float>& buffer, int start, int length) noexcept
{
    std::array<float*, PitchShifter::maxChannels> channels {};
    const auto numChannels = juce::jmin (buffer.getNumChannels(), PitchShifter::maxChannels);

    for (int c = 0; c < numChannels; ++c)
        channels[(size_t) c] = buffer.getWritePointer (c, start);

    pitchShifter.process (channels.data(), numChannels, length, asFloat (handles.pitch));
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
int MorvaneProcessor::getNumPrograms() { return 1; }
int MorvaneProcessor::getCurrentProgram() { return 0; }
void MorvaneProcessor::setCurrentProgram (int) {}
const juce::String MorvaneProcessor::getProgramName (int) { return {}; }
void MorvaneProcessor::changeProgramName (int, const juce::String&) {}

void MorvaneProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    writeSavedState (*this, destData);
}

void MorvaneProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    readSavedState (*this, data, sizeInBytes);
}

bool MorvaneProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
void MorvaneProcessor::pressGesture (const char* parameterId, bool on)
{
    if (auto* parameter = parameters.getParameter (parameterId))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
        parameter->endChangeGesture();
    }
}

void MorvaneProcessor::setStopPressed (bool on) { pressGesture (ParameterIds::stop, on); }
void MorvaneProcessor::setReversePressed (bool on) { pressGesture (ParameterIds::reverse, on); }
void MorvaneProcessor::pulseStop() noexcept { stopPulse.exchange (true); }

bool MorvaneProcessor::stopRestartsByItself() const noexcept
{
    return asIndex (handles.stayStopped) >= 1;
}
