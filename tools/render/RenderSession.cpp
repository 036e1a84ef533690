/*
 * Drives a MorvaneProcessor offline, block by block, as a host would. prepare() sets the bus
 * layout, puts the processor into its starting state, and turns presses and notes given in beats
 * into sample positions. run() then applies the changes that are due, pulls input, plays the block
 * and hands the result to the sink, until the length is reached or the sink gives up. The sorted
 * change list and its cursor carry the schedule from prepare() to run(). The cursor moves forward
 * and is not rewound, so prepare() comes first and a second run() would not repeat the presses.
 * The options are held by reference and must outlive the session.
 */
#include "RenderSession.h"

#include "processor/PresetLibrary.h"

#include "StrictNumbers.h"
#include "processor/Parameters.h"

#include <cmath>

namespace
{
    // The rate comes from the input, so it is filled in on a copy and the options stay as given.
    SimulatedTransport::Song transportFor (const RenderOptions& options, double sampleRate)
    {
        auto song = options.host;
        song.sampleRate = sampleRate;
        return song;
    }

    /** The text as a whole number in the parameter's own units, or nothing. */
    std::optional<float> plainNumber (const juce::String& text)
    {
        const auto value = strictNumbers::readNumber (text);

        // Tested after narrowing to float: 1e300 is finite as a double but infinite as a float,
        // and so counts as no number.
        if (! value.has_value() || ! std::isfinite ((float) *value))
            return {};

        return (float) *value;
    }

    // The words match in any case, so "ON" passes. Text that reads as a number does not get this
    // far, because normalisedValueFor() deals with numbers first.
    bool isBoolText (const juce::String& text)
    {
        static const juce::StringArray words { "on", "off", "yes", "no", "true", "false" };
        return words.contains (text, true);
    }

    // Called when applySetting() meets an unknown id, so that the error can list what would have
    // worked.
    juce::String knownParameterIds()
    {
        juce::StringArray ids;

        for (const auto* id : allParameterIds())
            ids.add (id);

        return ids.joinIntoString (", ");
    }

    /** The normalised value for a text in the parameter's units or one of its value texts. */
    juce::Result normalisedValueFor (const juce::RangedAudioParameter& parameter, const juce::String& text, float& normalised)
    {
        const auto& range = parameter.getNormalisableRange();
        const auto rangeText = juce::String (range.start) + ".." + juce::String (range.end);

        if (const auto number = plainNumber (text))
        {
            // Checked before snapping, because snapToLegalValue() pulls a value outside the range
            // to its nearest end: with a range of 0 to 1, a 5 would quietly become 1 instead of an
            // error.
            if (*number < range.start || *number > range.end)
                return juce::Result::fail ("out of range " + rangeText);

            normalised = range.convertTo0to1 (range.snapToLegalValue (*number));
            return juce::Result::ok();
        }

        // From here on the text is not a plain number. A choice given by number has already been
        // taken above as its index.
        if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        {
            if (! choice->choices.contains (text, true))
                return juce::Result::fail ("not one of \"" + choice->choices.joinIntoString ("\", \"") + "\"");
        }
        else if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        {
            if (! isBoolText (text))
                return juce::Result::fail ("expected on or off");
        }
        else if (! plainNumber (text.upToFirstOccurrenceOf (" ", false, false)).has_value())
        {
            // The part before the first space decides: "250 ms" passes on its "250" and leaves the
            // rest to getValueForText(), while "fast" fails here. Text without a space is tested
            // whole, and fails as it did above.
            return juce::Result::fail ("expected a number in " + rangeText);
        }

        // The choice texts are matched ignoring case, so hand the parameter its own spelling.
        const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter);
        // indexOf() cannot miss here, since a choice text that is not in the list has already
        // returned an error.
        const auto spelling = choice != nullptr ? choice->choices[choice->choices.indexOf (text, true)] : text;
        normalised = parameter.getValueForText (spelling);

        const auto value = range.convertFrom0to1 (normalised);

        if (value < range.start || value > range.end)
            return juce::Result::fail ("out of range " + rangeText);

        return juce::Result::ok();
    }
}

//==============================================================================
RenderSession::RenderSession (const RenderOptions& renderOptions, double rate, int channels)
    : options (renderOptions),
      numChannels (channels),
      host (morvane, transportFor (renderOptions, rate))
{
}

// The order decides who wins: the saved state first, a preset over it, then the single settings
// over both. The first failure returns at once, with earlier steps still applied and the host not
// prepared, so run() must not follow a failed prepare().
juce::Result RenderSession::prepare()
{
    // Input and output get the same layout, which lets run() copy channel for channel.
    const auto layout = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (layout);
    buses.outputBuses.add (layout);

    if (! morvane.setBusesLayout (buses))
        return juce::Result::fail ("the plug-in refuses " + juce::String (numChannels) + " channels");

    if (auto restored = restoreState(); restored.failed())
        return restored;

    if (auto loaded = applyPreset(); loaded.failed())
        return loaded;

    // Settings go in as listed, so when an id appears twice the later value stays.
    for (const auto& setting : options.settings)
        if (auto applied = applySetting (setting); applied.failed())
            return applied;

    applyCues();
    schedulePresses();
    scheduleNotes();

    host.prepare (options.blockSize);
    return juce::Result::ok();
}

juce::Result RenderSession::restoreState()
{
    // A default-constructed File means that no state was asked for, which is not an error.
    if (options.state == juce::File())
        return juce::Result::ok();

    juce::MemoryBlock data;

    if (! options.state.existsAsFile() || ! options.state.loadFileAsData (data))
        return juce::Result::fail ("cannot read the state file " + options.state.getFullPathName());

    // Parsed here just to check it: setStateInformation() returns nothing, so a wrong file could
    // not be reported from there.
    const auto document = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());

    if (document == nullptr || ! document->hasTagName ("MorvaneState"))
        return juce::Result::fail (options.state.getFullPathName() + " is not a saved Morvane state");

    morvane.setStateInformation (data.getData(), (int) data.getSize());
    return juce::Result::ok();
}

juce::Result RenderSession::applyPreset()
{
    if (options.preset.isEmpty())
        return juce::Result::ok();

    // Factory names are tried first, so a file with the same name as a factory preset is not
    // reached by its bare name.
    if (const auto* preset = morvane.getPresetSession().findFactory (options.preset))
    {
        morvane.loadPreset (*preset, false);
        return juce::Result::ok();
    }

    // A relative path is taken from the working directory; getChildFile() returns an absolute path
    // as it is.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (options.preset);

    if (! file.existsAsFile())
        return juce::Result::fail (options.preset.quoted() + " is neither a factory preset (see --list-presets) nor a file");

    const auto reading = PresetLibrary::readFile (file, morvane.getParameterState());

    if (! reading.preset.has_value())
        return juce::Result::fail (reading.problem);

    morvane.loadPreset (*reading.preset, true);
    return juce::Result::ok();
}

juce::Result RenderSession::applySetting (const ParameterSetting& setting)
{
    auto* parameter = morvane.getParameterState().getParameter (setting.id);

    if (parameter == nullptr)
        return juce::Result::fail ("unknown parameter " + setting.id.quoted() + " (known: " + knownParameterIds() + ")");

    float normalised = 0.0f;

    // The option is repeated as typed in front of the reason, so that the message shows which of
    // several settings failed.
    if (auto valid = normalisedValueFor (*parameter, setting.value, normalised); valid.failed())
        return juce::Result::fail ("--set " + setting.id + "=" + setting.value + ": " + valid.getErrorMessage());

    parameter->setValueNotifyingHost (normalised);
    return juce::Result::ok();
}

void RenderSession::applyCues()
{
    // Without cues in the options, those from the state or preset stay. A list that is present but
    // empty is still handed over and replaces them.
    if (! options.cues.has_value())
        return;

    juce::Array<Cue> cues;

    for (const auto& cue : *options.cues)
        cues.add (cue);

    morvane.getPatterns().setCues (cues);
}

void RenderSession::schedulePresses()
{
    for (const auto& press : options.presses)
    {
        const auto* id = press.button == TimedPress::Button::stop ? ParameterIds::stop : ParameterIds::reverse;
        auto* parameter = morvane.getParameterState().getParameter (id);

        // A press is the parameter going to 1 and a release is it going to 0. Without a release
        // beat the button stays down to the end of the render.
        changes.push_back ({ host.transport.sampleAtBeat (press.pressBeat), parameter, 1.0f });

        if (press.releaseBeat.has_value())
            changes.push_back ({ host.transport.sampleAtBeat (*press.releaseBeat), parameter, 0.0f });
    }

    // Same-sample changes keep the order given, so a release never overtakes its own press.
    std::stable_sort (changes.begin(), changes.end(), [] (const auto& a, const auto& b) { return a.sample < b.sample; });
}

// No sorting is needed here, because a MidiBuffer keeps its events in order of sample and puts
// equal positions in the order added. A note without an off beat gets no note-off.
void RenderSession::scheduleNotes()
{
    for (const auto& note : options.notes)
    {
        allNotes.addEvent (juce::MidiMessage::noteOn (1, note.note, (juce::uint8) note.velocity),
                           (int) host.transport.sampleAtBeat (note.onBeat));

        if (note.offBeat.has_value())
            allNotes.addEvent (juce::MidiMessage::noteOff (1, note.note), (int) host.transport.sampleAtBeat (*note.offBeat));
    }
}

// The strict comparison skips changes at the given sample, which are already applied. With none
// left it returns the largest value, which drops out of the minimum taken in run(). Relies on the
// list being sorted.
juce::int64 RenderSession::nextChangeAfter (juce::int64 sample) const noexcept
{
    for (auto i = nextChange; i < changes.size(); ++i)
        if (changes[i].sample > sample)
            return changes[i].sample;

    return std::numeric_limits<juce::int64>::max();
}

// Applies each change that is due and moves the cursor past it, so none is applied twice. Several
// at one sample all take effect before the block that starts there.
void RenderSession::applyChangesUpTo (juce::int64 sample)
{
    for (; nextChange < changes.size() && changes[nextChange].sample <= sample; ++nextChange)
        changes[nextChange].parameter->setValueNotifyingHost (changes[nextChange].normalisedValue);
}

void RenderSession::collectMidi (juce::int64 blockStart, int numSamples)
{
    blockMidi.clear();

    for (const auto event : allNotes)
    {
        // Offsets count from the block's start: with a block of 512 from sample 1024, an event at
        // 1500 lands at 476. One at 1536 has offset 512, is left out, and opens the next block at
        // 0.
        const auto offset = event.samplePosition - blockStart;

        if (offset >= 0 && offset < numSamples)
            blockMidi.addEvent (event.getMessage(), (int) offset);
    }
}

juce::Result RenderSession::run (juce::int64 lengthInSamples, const Source& source, const Sink& sink)
{
    juce::AudioBuffer<float> input (numChannels, options.blockSize);
    juce::AudioBuffer<float> output (numChannels, options.blockSize);

    for (juce::int64 start = 0; start < lengthInSamples;)
    {
        applyChangesUpTo (start);

        // The block ends at the full size, the end of the render or the next change, whichever
        // comes first. With blocks of 512 and a change at 700, the blocks are 0 to 512, 512 to
        // 700, then 700 to 1212 with the change applied. The next change lies strictly after
        // start, so a cut does not make an empty block.
        const auto end = std::min ({ start + options.blockSize, lengthInSamples, nextChangeAfter (start) });
        const auto numSamples = (int) (end - start);

        // The last flag keeps the memory allocated above, so cut blocks shrink the buffers without
        // allocating again.
        input.setSize (numChannels, numSamples, false, false, true);
        output.setSize (numChannels, numSamples, false, false, true);
        source (input, start, numSamples);

        // The host plays in place on the output buffer; the copy keeps the input untouched for the
        // sink.
        for (int channel = 0; channel < numChannels; ++channel)
            output.copyFrom (channel, 0, input, channel, 0, numSamples);

        collectMidi (start, numSamples);
        host.play (output, blockMidi);

        // Speed and stop state are read after playing, so they describe the end of this block. The
        // block refers to buffers that the next pass overwrites, so a sink must not keep it.
        const RenderedBlock block { input, output, start, numSamples,
                                    morvane.getStatus().speed.load(), morvane.getStatus().stopState.load() };

        if (! sink (block))
            return juce::Result::fail ("writing the output failed");

        start = end;
    }

    return juce::Result::ok();
}
