/*
 * Turns the argument list into a RenderOptions, or into a one-line reason why it cannot.
 * parseCommandLine walks the arguments once, handling plain flags itself and passing each option
 * with a value to applyValueOption, which picks the reader for it. The readers share one
 * convention: they return an empty string on success and the reason otherwise, and
 * parseCommandLine puts the option's name and value in front of that reason. Parsing stops at the
 * first error. The default output is worked out last, since it depends on the input.
 */
#include "RenderOptions.h"

#include "HostOptions.h"
#include "StrictNumbers.h"

namespace
{
    using strictNumbers::readNumber;
    using strictNumbers::readRanged;
    using strictNumbers::readRangedWhole;
    using strictNumbers::readWholeNumber;

    // The limits for --block, --bars and --rate. The usage text spells out the block range by
    // hand, so a change here has to be repeated there.
    constexpr int smallestBlock = 1;
    constexpr int largestBlock = 8192;
    constexpr int mostDemoBars = 256;
    constexpr double lowestDemoRate = 8000.0;
    constexpr double highestDemoRate = 384000.0;

    // Quotes get no special treatment. Empty parts between or after separators are kept, so "16:"
    // gives "16" and "", while empty text gives no parts at all.
    juce::StringArray splitOn (const juce::String& text, const char* separator)
    {
        juce::StringArray parts;
        parts.addTokens (text, separator, "");
        return parts;
    }

    /** "BEAT" or "BEAT:RELEASE", with the release after the press. */
    juce::String readBeatSpan (const juce::String& text, double& press, std::optional<double>& release)
    {
        const auto parts = splitOn (text, ":");
        // Empty text yields no parts, so the size is checked before the first one is read.
        const auto first = parts.size() >= 1 ? readNumber (parts[0]) : std::nullopt;

        if (parts.size() < 1 || parts.size() > 2 || ! first.has_value())
            return "expected BEAT or BEAT:RELEASE";

        // Both results are overwritten here, before the release has been checked, so a caller must
        // not use them after an error. With no second part the release stays empty, which means
        // held to the end: "16" gives 16 and nothing, "16:20" gives 16 and 20.
        press = *first;
        release.reset();

        if (parts.size() == 2)
        {
            const auto second = readNumber (parts[1]);

            if (! second.has_value())
                return "expected BEAT or BEAT:RELEASE";

            // An equal release is refused too, so a span that gets through has a length above
            // zero: "16:16" fails.
            if (*second <= press)
                return "the release must come after the press";

            release = *second;
        }

        return {};
    }

    // Cuts at the first colon only and leaves the rest to readBeatSpan: "60:4:8" becomes note 60
    // with the span "4:8", pressed at 4 and released at 8. The velocity is not part of the text
    // and keeps its default.
    juce::String readNote (const juce::String& text, TimedNote& note)
    {
        const auto colon = text.indexOfChar (':');

        if (colon < 0)
            return "expected NOTE:BEAT or NOTE:BEAT:RELEASE";

        const auto number = readWholeNumber (text.substring (0, colon));

        if (! number.has_value() || *number < 0 || *number > 127)
            return "the note must be a MIDI note number 0..127";

        note.note = *number;
        return readBeatSpan (text.substring (colon + 1), note.onBeat, note.offBeat);
    }

    // Expects a trimmed item that is not empty, which parseCues ensures. The whole item is quoted
    // in each error, so the user can find it in a longer list.
    juce::String readCue (const juce::String& item, Cue& cue)
    {
        const auto fields = splitOn (item, ":");
        const auto kind = fields[0].trim();

        // The number of fields is part of the match, so "stop:16" falls through to the general
        // message at the end, which shows the expected forms.
        if ((kind == "stop" || kind == "reverse") && fields.size() == 3)
        {
            const auto start = readNumber (fields[1]);
            const auto length = readNumber (fields[2]);

            if (! start.has_value() || ! length.has_value())
                return "cue \"" + item + "\": start and length must be numbers of beats";

            cue.kind = kind == "stop" ? CueKind::stop : CueKind::reverse;
            cue.start = *start;
            cue.length = *length;
            // These kinds carry no pattern number in their text, so the field is given a fixed
            // value within the valid range.
            cue.pattern = 1;
            return {};
        }

        if (kind == "pattern" && fields.size() == 4)
        {
            const auto number = readWholeNumber (fields[1]);
            const auto start = readNumber (fields[2]);
            const auto length = readNumber (fields[3]);

            // Slots count from 1 here. The limit comes from numSlots but the message names 8
            // itself, so the two have to change together. As an example, "pattern:3:16:4" gives
            // pattern 3 from beat 16 for 4 beats.
            if (! number.has_value() || *number < 1 || *number > PatternSnapshot::numSlots)
                return "cue \"" + item + "\": the pattern must be 1..8";

            if (! start.has_value() || ! length.has_value())
                return "cue \"" + item + "\": start and length must be numbers of beats";

            cue.kind = CueKind::pattern;
            cue.pattern = *number;
            cue.start = *start;
            cue.length = *length;
            return {};
        }

        return "cue \"" + item + "\": expected stop:START:LENGTH, reverse:START:LENGTH or pattern:N:START:LENGTH";
    }

    // Splits at the first "=" and stores both sides as text; neither the ID nor the value is
    // checked here. Settings are kept in the order given, including repeated IDs.
    juce::String readSetting (const juce::String& text, RenderOptions& options)
    {
        const auto equals = text.indexOfChar ('=');

        // Covers both a missing "=" (-1) and one in first place (0), which would leave no ID.
        if (equals <= 0)
            return "expected ID=VALUE, for example stopLength=2 or start=\"Spin up\"";

        options.settings.push_back ({ text.substring (0, equals).trim(), text.substring (equals + 1).trim() });
        return {};
    }

    juce::File fileFrom (const juce::String& path)
    {
        // An absolute path is taken as it is; only a relative one is joined to the working
        // directory.
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }

    /** Applies one option that takes a value; returns the reason when the value is wrong. */
    juce::String applyValueOption (const juce::String& name, const juce::String& value, RenderOptions& options)
    {
        if (name == "--out" || name == "-o")        { options.output = fileFrom (value); return {}; }
        if (name == "--plot")                        { options.plot = fileFrom (value); return {}; }
        if (name == "--state")                       { options.state = fileFrom (value); return {}; }
        if (name == "--save-state")                  { options.savedState = fileFrom (value); return {}; }
        // Kept as text instead of a file, because it can also be a preset's name.
        if (name == "--preset")                      { options.preset = value; return value.isEmpty() ? "expected a preset's name or file" : ""; }
        if (name == "--gallery")                     { options.gallery = fileFrom (value); return {}; }
        if (name == "--set")                         return readSetting (value, options);
        if (name == "--tempo")                       return hostOptions::readTempo (value, options.host.tempo);
        if (name == "--time-signature")              return hostOptions::readTimeSignature (value, options.host.numerator, options.host.denominator);
        if (name == "--start")                       return hostOptions::readSongPosition (value, false, options.host.startBeat);
        // The ranged readers write to the option only on success, so a refused value leaves the
        // default in place.
        if (name == "--block")                       return readRangedWhole (value, smallestBlock, largestBlock, options.blockSize);
        if (name == "--bars")                        return readRangedWhole (value, 1, mostDemoBars, options.demoBars);
        if (name == "--rate")                        return readRanged (value, lowestDemoRate, highestDemoRate, options.demoSampleRate);

        if (name == "--stop" || name == "--reverse")
        {
            // Collected in a local first, so a malformed span adds nothing to the list. Repeating
            // the option adds another press.
            TimedPress press;
            press.button = name == "--stop" ? TimedPress::Button::stop : TimedPress::Button::reverse;
            const auto error = readBeatSpan (value, press.pressBeat, press.releaseBeat);

            if (error.isEmpty())
                options.presses.push_back (press);

            return error;
        }

        if (name == "--note")
        {
            TimedNote note;
            const auto error = readNote (value, note);

            if (error.isEmpty())
                options.notes.push_back (note);

            return error;
        }

        if (name == "--cue")
        {
            // The list is created even when the value holds no cues. That matters, because an
            // absent list means keeping the cues of the state, while "--cue=" asks for none. A
            // repeated --cue adds to the same list.
            if (! options.cues.has_value())
                options.cues.emplace();

            return parseCues (value, *options.cues);
        }

        // Reached only when takesValue accepts a name that has no branch above.
        jassertfalse;
        return "unknown option";
    }

    // This list has to match the branches of applyValueOption: a name missing here is refused as
    // unknown before its branch is ever tried.
    bool takesValue (const juce::String& name)
    {
        static const juce::StringArray valueOptions { "--out", "-o", "--plot", "--state", "--save-state", "--set", "--tempo",
                                                      "--time-signature", "--start", "--block", "--bars", "--rate",
                                                      "--stop", "--reverse", "--note", "--cue", "--preset", "--gallery" };
        return valueOptions.contains (name);
    }

    /** The default output: next to the input, or the demo's name in the working directory. */
    juce::File defaultOutput (const RenderOptions& options)
    {
        // No input means the demo loop, which has no folder of its own to write beside.
        if (options.input == juce::File())
            return fileFrom ("morvane-demo.wav");

        // An input of "song.flac" gives "song-morvane.wav" in the same folder.
        return options.input.getSiblingFile (options.input.getFileNameWithoutExtension() + "-morvane.wav");
    }
}

// Appends to cues without clearing it first. On an error the items read before the bad one stay in
// the vector, so the caller has to go by the returned text.
juce::String parseCues (const juce::String& text, std::vector<Cue>& cues)
{
    for (const auto& item : splitOn (text, ";"))
    {
        // Lets a trailing or doubled ";" pass without an error.
        if (item.trim().isEmpty())
            continue;

        Cue cue;
        const auto error = readCue (item.trim(), cue);

        if (error.isNotEmpty())
            return error;

        cues.push_back (cue);
    }

    return {};
}

ParsedCommandLine parseCommandLine (const juce::StringArray& arguments)
{
    ParsedCommandLine parsed;
    auto& options = parsed.options;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        if (argument == "--help" || argument == "-h")
        {
            // Only noted; reading goes on, so a wrong argument further along still sets the error.
            options.showHelp = true;
            continue;
        }

        if (argument == "--list-presets")
        {
            options.listPresets = true;
            continue;
        }

        if (argument == "--host-stopped")
        {
            options.host.playing = false;
            continue;
        }

        // A single "-" is too short to be an option and is treated as an input path.
        if (argument.startsWith ("-") && argument.length() > 1)
        {
            // "--name value" or "--name=value".
            const auto name = argument.upToFirstOccurrenceOf ("=", false, false);
            // Only the first "=" separates name from value, so "--set=pitch=-12" gives "--set" and
            // "pitch=-12".
            const auto inlineValue = argument.containsChar ('=');

            if (! takesValue (name))
            {
                parsed.error = "unknown option " + name;
                return parsed;
            }

            // An inline value may be empty and still counts as given; this catches only an option
            // that ends the list.
            if (! inlineValue && i + 1 >= arguments.size())
            {
                parsed.error = name + ": missing value";
                return parsed;
            }

            // Advancing i consumes the next argument as the value whatever it looks like, so the
            // -1 in "--stop -1" is not mistaken for an option.
            const auto value = inlineValue ? argument.fromFirstOccurrenceOf ("=", false, false) : arguments[++i];
            const auto error = applyValueOption (name, value, options);

            if (error.isNotEmpty())
            {
                // For instance: --block "0": expected a whole number from 1 to 8192.
                parsed.error = name + " " + value.quoted() + ": " + error;
                return parsed;
            }

            continue;
        }

        if (options.input != juce::File())
        {
            parsed.error = "only one input file can be given (" + argument.quoted() + " is a second)";
            return parsed;
        }

        options.input = fileFrom (argument);
    }

    // Done after the loop because INPUT may come after the options. An early return on an error
    // skips this, so output can still be empty then.
    if (options.output == juce::File())
        options.output = defaultOutput (options);

    return parsed;
}

// The defaults quoted here are plain text, not taken from the code: block size 512, 8 bars and
// 48000 Hz must be kept in step with RenderOptions, and the option names with takesValue.
juce::String usageText()
{
    return "Usage: morvane-render [INPUT] [options]\n"
           "Runs Morvane over a WAV, AIFF or FLAC file (or, without INPUT, over a built-in demo loop)\n"
           "and writes a WAV at the input's sample rate and sample width.\n"
           "\n"
           "Output\n"
           "  -o, --out FILE            the WAV to write (default INPUT-morvane.wav, or morvane-demo.wav)\n"
           "  --plot FILE.png           also draw input, output, speed and stop state over time\n"
           "\n"
           "The plug-in\n"
           "  --state FILE              start from a saved state (as the plug-in saves it)\n"
           "  --save-state FILE         keep the state the render ends with, for a later --state\n"
           "  --preset NAME|FILE        start from a factory preset (by name) or a preset file; after --state\n"
           "  --list-presets            list the factory presets by category and stop\n"
           "  --gallery FOLDER          render every factory preset over the demo loop (STOP held over\n"
           "                            beats 16 to 20) to FOLDER/NN-name.wav and .png\n"
           "  --set ID=VALUE            set a parameter in its own units (stopLength=2, pitch=-12) or by its\n"
           "                            value text (stopLength=\"1 bar\", start=\"Spin up\", reverse=on)\n"
           "  --stop BEAT[:RELEASE]     press STOP at a song position, held until RELEASE (or the end)\n"
           "  --reverse BEAT[:RELEASE]  the same for REVERSE\n"
           "  --note NOTE:BEAT[:OFF]    a MIDI note (48..55 patterns, 60 stop, 62 reverse)\n"
           "  --cue CUES                song cues: stop:START:LENGTH, reverse:START:LENGTH,\n"
           "                            pattern:N:START:LENGTH; several separated by \";\"\n"
           "\n"
           "The simulated host\n"
           "  --tempo BPM               tempo (default 120)\n"
           "  --time-signature N/D      time signature (default 4/4)\n"
           "  --start BEAT              song position of the first sample (default 0)\n"
           "  --host-stopped            the transport does not play\n"
           "  --block N                 block size in samples, 1..8192 (default 512)\n"
           "\n"
           "The demo loop (no INPUT)\n"
           "  --bars N                  bars of drums, bass and chords (default 8)\n"
           "  --rate HZ                 its sample rate (default 48000)\n"
           "\n"
           "Song positions are in beats (quarter notes) from the start of the song; with --host-stopped\n"
           "they still count time at the tempo.\n"
           "Exit status: 0 done, 2 a wrong option, an unreadable input or an unwritable output.\n";
}
