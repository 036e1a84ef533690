// Writes the fuzzers' seed corpora from real states: a fresh instance, an instance with drawn
// patterns, cues of every kind and interface preferences, every line of the starting
// patterns, and a few factory presets as files. Run as: MorvaneFuzzSeeds tests/fuzz/corpus
#include "model/PatternLineText.h"
#include "processor/MorvaneProcessor.h"

#include <juce_events/juce_events.h>

namespace
{
    void writeState (MorvaneProcessor& processor, const juce::File& file)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        file.replaceWithData (block.getData(), block.getSize());
    }

    void editSomething (MorvaneProcessor& processor)
    {
        PatternLine drawn;
        drawn.addPoint (0.0f, 0.1f);
        drawn.addPoint (0.4f, 0.6f);
        drawn.addPoint (0.4f, 0.2f);
        drawn.addPoint (1.0f, 0.0f);
        processor.getPatterns().setPatternLine (0, PatternModel::timeLine, drawn);
        processor.getPatterns().setPatternLine (3, PatternModel::volumeLine, drawn);
        processor.getPatterns().loadStartingPattern (5, -1);

        juce::Array<Cue> cues;
        for (int kind = 0; kind < 3; ++kind)
        {
            Cue cue;
            cue.kind = static_cast<CueKind> (kind);
            cue.start = 4.0 * kind + 0.5;
            cue.length = 1.0 + kind;
            cue.pattern = 2 + kind;
            cues.add (cue);
        }
        processor.getPatterns().setCues (cues);
        processor.getParameterState().state.setProperty ("theme", "light", nullptr);
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto states = corpus.getChildFile ("state");
    const auto lines = corpus.getChildFile ("pattern-line");
    const auto presets = corpus.getChildFile ("preset");
    states.createDirectory();
    lines.createDirectory();
    presets.createDirectory();

    MorvaneProcessor processor;

    // Init, a stop, a drawn pattern and a gate: every part of the preset file's vocabulary.
    for (const auto* name : { "Init", "Power Cut", "Stall and Recover", "Chirps" })
        if (const auto* preset = processor.getPresetSession().findFactory (name))
            presets.getChildFile (juce::String (name).toLowerCase().replaceCharacter (' ', '-') + ".morvanepreset")
                .replaceWithText (presetToText (*preset));

    writeState (processor, states.getChildFile ("fresh.state"));
    editSomething (processor);
    writeState (processor, states.getChildFile ("edited.state"));

    // Each distinct line once: the flat lines that most patterns share are one seed.
    juce::StringArray written;

    for (int n = 0; n < PatternModel::numStartingPatterns; ++n)
    {
        const auto pattern = PatternModel::makeStartingPattern (n);
        const auto stem = PatternModel::startingPatternName (n).toLowerCase().replaceCharacters (" /", "--");

        for (const auto& [line, suffix] : { std::pair (&pattern.time, "-time.txt"), std::pair (&pattern.volume, "-volume.txt") })
        {
            const auto text = patternLineToText (*line);

            if (! written.contains (text))
            {
                written.add (text);
                lines.getChildFile (stem + suffix).replaceWithText (text);
            }
        }
    }

    return 0;
}
