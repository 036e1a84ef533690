/*
 * Reads the command line into a SnapshotOptions and holds the help text. parseSnapshotOptions
 * walks the arguments once from left to right: flags are set on the spot, while any other name is
 * handed with the argument after it to apply, which picks a reader by name. The readers share one
 * convention: they write into the options and return an empty string, or return the reason they
 * refused the text. The first reason ends the walk and becomes the one-line error. Options land in
 * the same struct in the order given, so a later one overrides an earlier one for the same field.
 */
#include "SnapshotOptions.h"

#include "HostOptions.h"
#include "StrictNumbers.h"
#include "editor/MorvaneEditor.h"

namespace
{
    using strictNumbers::readNumber;
    using strictNumbers::readRanged;
    using strictNumbers::readRangedWhole;

    /** The index of a word in a list, or nothing. */
    std::optional<int> readWord (const juce::String& text, const juce::StringArray& words)
    {
        // The true makes the match ignore case, so "Light" finds "light". indexOf gives -1 for a
        // word that is not listed, which becomes nullopt below.
        const auto index = words.indexOf (text, true);
        return index >= 0 ? std::optional<int> (index) : std::nullopt;
    }

    juce::String readSize (const juce::String& text, SnapshotOptions& o)
    {
        // The split ignores case too, so 840X580 reads like 840x580. Both halves must be whole
        // numbers before the range check below may dereference them.
        const auto w = strictNumbers::readWholeNumber (text.upToFirstOccurrenceOf ("x", false, true));
        const auto h = strictNumbers::readWholeNumber (text.fromFirstOccurrenceOf ("x", false, true));

        if (! w.has_value() || ! h.has_value())
            return "expected WIDTHxHEIGHT, for example 840x580";

        // A host can only give the window a size within its resize limits.
        if (*w < MorvaneEditor::minimumWidth || *w > MorvaneEditor::maximumWidth
            || *h < MorvaneEditor::minimumHeight || *h > MorvaneEditor::maximumHeight)
            return "the window's size is " + juce::String (MorvaneEditor::minimumWidth) + "x" + juce::String (MorvaneEditor::minimumHeight)
                 + " to " + juce::String (MorvaneEditor::maximumWidth) + "x" + juce::String (MorvaneEditor::maximumHeight);

        o.size = juce::Point<int> (*w, *h);
        return {};
    }

    juce::String readSetting (const juce::String& text, SnapshotOptions& o)
    {
        // The split is at the first "=": "pitch=3" gives the ID "pitch" and the value 3. Without
        // an "=" the first half would be the whole text and the second empty, which is why
        // contains is tested as well.
        const auto id = text.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto value = readNumber (text.fromFirstOccurrenceOf ("=", false, false));

        if (! text.contains ("=") || id.isEmpty() || ! value.has_value())
            return "expected ID=VALUE in the parameter's own units, for example pitch=3";

        // The ID is not looked up here, as no processor exists yet; takeSnapshot reports an
        // unknown one and skips it. Entries keep their order and are applied in it, so with
        // pitch=3 and then pitch=5 the parameter ends at 5.
        o.settings.push_back ({ id, (float) *value });
        return {};
    }

    juce::String readPoint (const juce::String& text, SnapshotOptions& o)
    {
        const auto x = readNumber (text.upToFirstOccurrenceOf (",", false, false));
        const auto y = readNumber (text.fromFirstOccurrenceOf (",", false, false));

        // The has_value tests must stay ahead of the comparisons, which dereference both numbers.
        // The ends are included, so 0,1 is a valid point.
        if (! text.contains (",") || ! x.has_value() || ! y.has_value() || *x < 0.0 || *x > 1.0 || *y < 0.0 || *y > 1.0)
            return "expected X,Y from 0 to 1, for example 0.5,0.25";

        o.points.push_back ({ (float) *x, (float) *y });
        return {};
    }

    /** Applies one option and its value; the text is the reason it failed, empty when it did not. */
    juce::String apply (const juce::String& name, const juce::String& value, SnapshotOptions& o)
    {
        const auto whole = [&] (int& target, int lowest, int highest)
        {
            return readRangedWhole (value, lowest, highest, target);
        };

        // Reads into a double first and converts to the target's own type only on success, so a
        // refused value leaves the default in place.
        const auto number = [&] (auto& target, double lowest, double highest)
        {
            double n = 0.0;
            auto error = readRanged (value, lowest, highest, n);

            if (error.isEmpty())
                target = (std::remove_reference_t<decltype (target)>) n;

            return error;
        };

        // Stores the word's place in the list, not the word. The target is generic because page is
        // an optional int and the others are plain ints; the return type is spelled out because
        // the empty braces below could not be deduced.
        const auto word = [&] (auto& target, const juce::StringArray& words) -> juce::String
        {
            const auto index = readWord (value, words);

            if (! index.has_value())
                return "expected one of " + words.joinIntoString (", ");

            target = *index;
            return {};
        };

        // Ticks count from 0 and the run covers ticks 0 to --ticks minus 1, so with the default of
        // 30 a press at 30 is accepted here but never happens. The target is filled even when
        // reading fails; the error then ends the parsing and main does not use the options.
        const auto tick = [&] (std::optional<int>& target) -> juce::String
        {
            int n = 0;
            auto error = whole (n, 0, 100000);
            target = n;
            return error;
        };

        // A relative path is resolved against the working directory, while an absolute one is
        // taken as it is.
        if (name == "--out")        { o.output = juce::File::getCurrentWorkingDirectory().getChildFile (value); return {}; }
        if (name == "--size")       return readSize (value, o);
        if (name == "--scale")      return number (o.scale, 0.25, 4.0);
        if (name == "--ticks")      return whole (o.ticks, 0, 100000);
        if (name == "--tempo")      return hostOptions::readTempo (value, o.host.tempo);
        if (name == "--position")   return hostOptions::readSongPosition (value, true, o.host.startBeat);
        if (name == "--signature")  return hostOptions::readTimeSignature (value, o.host.numerator, o.host.denominator);
        // In this and the other word lists the order is part of the meaning, since the index is
        // what gets stored: "light" is 1. Reordering a list or inserting a word in the middle
        // changes which look each word selects.
        if (name == "--theme")      return word (o.theme, { "dark", "light" });
        if (name == "--skin")       return word (o.skin, { "normal", "nova" });
        if (name == "--layout")     return word (o.layout, { "top", "side" });
        // One value serves both layouts, so the split is the same whether the controls are at the
        // top or at the side.
        if (name == "--share")      { auto e = number (o.shareTop, 0.0, 1.0); o.shareSide = o.shareTop; return e; }
        if (name == "--finish")     return word (o.finish, { "bronze", "black", "silver", "cream", "navy" });
        if (name == "--view")       return word (o.view, { "disc", "car", "gear" });
        // The index is passed to setPage as an EditorPage value, so "sound" is 3 although the help
        // text names it second.
        if (name == "--page")       return word (o.page, { "deck", "patterns", "cues", "sound" });
        if (name == "--set")        return readSetting (value, o);
        if (name == "--stop")       return tick (o.stopTick);
        if (name == "--reverse")    return tick (o.reverseTick);
        // Within one tick the press is handled before the release, so --stop 5 --release 5 leaves
        // STOP let go.
        if (name == "--release")    return tick (o.releaseTick);
        if (name == "--car")        return whole (o.car, 0, 7);
        if (name == "--paint")      return whole (o.paint, 0, 9);
        if (name == "--camera")     return word (o.camera, { "top", "chase", "side" });
        if (name == "--click-stop") return tick (o.clickStopTick);
        // Any text is accepted here; it is matched against the visible buttons only after the
        // ticks have run, and a name that fits none gives a warning, not an error.
        if (name == "--hover")      { o.hover = value; return {}; }
        if (name == "--focus")      { o.focus = value; return {}; }
        // The local int is needed because whole writes to a plain int and slot is optional, where
        // empty means that no slot was asked for.
        if (name == "--slot")       { int n = 0; auto e = whole (n, 1, 8); o.slot = n; return e; }
        if (name == "--point")      return readPoint (value, o);
        if (name == "--cues")       { o.cues = value; return {}; }
        if (name == "--pick")       { int n = 0; auto e = whole (n, 0, 63); o.pick = n; return e; }
        // The preset is loaded before the settings are applied wherever it stands on the command
        // line, so --set pitch=3 --preset NAME still ends with pitch at 3.
        if (name == "--preset")     { o.preset = value; return {}; }

        // Reached only when a value followed the name, so "--foo 1" is reported as unknown, while
        // "--foo" as the last argument is told that it needs a value.
        return "unknown option";
    }
}

ParsedSnapshotOptions parseSnapshotOptions (const juce::StringArray& arguments)
{
    ParsedSnapshotOptions parsed;
    auto& o = parsed.options;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& name = arguments[i];

        // Reading goes on after --help, so a mistake later on the line still counts, and main
        // reports it instead of printing the help.
        if (name == "--help" || name == "-h")  { o.showHelp = true; continue; }
        if (name == "--stopped")               { o.host.playing = false; continue; }
        if (name == "--mono")                  { o.mono = true; continue; }
        if (name == "--zoom")                  { o.zoomed = true; continue; }
        // Sets two fields that --layout and --share also set, so the order matters: --big --share
        // 0.5 ends with a split of 0.5, and the reverse order with 0.
        if (name == "--big")                   { o.layout = 0; o.shareTop = 0.0f; continue; }
        if (name == "--preset-menu")           { o.presetMenu = true; continue; }

        if (i + 1 >= arguments.size())
        {
            parsed.error = name + ": needs a value (see --help)";
            return parsed;
        }

        // The increment consumes the value, so the loop goes on at the next name. The value is
        // taken whatever it looks like: --hover --mono looks for a button called "--mono" and does
        // not set mono.
        const auto error = apply (name, arguments[++i], o);

        if (error.isNotEmpty())
        {
            // The index already points at the value here, while name still refers to the option,
            // so the message shows both.
            parsed.error = name + " " + arguments[i] + ": " + error;
            return parsed;
        }
    }

    return parsed;
}

juce::String snapshotUsage()
{
    // The sizes, defaults and ranges in this text are typed by hand, so a change to the editor's
    // limits, to the defaults in SnapshotOptions or to the ranges in apply has to be repeated
    // here.
    return "morvane-snapshot: opens the Morvane editor offscreen, plays a simulated host into the\n"
           "processor between the editor's timer ticks, and writes the window as a PNG.\n"
           "\n"
           "  --out FILE.png        where to write (default morvane-snapshot.png)\n"
           "  --size WxH            window size, 740x520 to 1800x1300 (default 840x580)\n"
           "  --scale K             picture pixels per window pixel (default 1)\n"
           "  --ticks N             timer ticks of 33 ms to run before the picture (default 30)\n"           "  --preset NAME         load a factory preset first (a --set after it shows the modified mark)\n"
           "  --preset-menu         the preset menu open under the bar (needs a display: xvfb-run)\n"

           "  --tempo BPM           host tempo (default 120)\n"
           "  --position BEATS      song position at the start (default 0)\n"
           "  --signature N/D       time signature (default 4/4)\n"
           "  --stopped             the host is not playing\n"
           "  --set ID=VALUE        a parameter in its own units (repeatable), e.g. pitch=3\n"
           "  --stop TICK           press STOP at that tick and hold it\n"
           "  --reverse TICK        press REVERSE at that tick and hold it\n"
           "  --release TICK        let go of STOP at that tick\n"
           "  --click-stop TICK     click STOP at that tick, as the mouse does (a short press\n"
           "                        unless Stay stopped is Until let go)\n"
           "  --hover BUTTON        the mouse rests over a visible button, named by its text\n"
           "                        or name: Stop, Reverse, Beat, Spin up, Tape, Sound, ...\n"
           "  --focus CONTROL       the keyboard's focus ring around a visible control, by its\n"
           "                        text or title: Shape, Stop, Bar, Pattern editor, Preset, ...\n"
           "  --theme dark|light    --skin normal|nova    --mono\n"
           "  --layout top|side     --big (big controls)  --share S (both splits, 0..1)\n"
           "  --finish bronze|black|silver|cream|navy\n"
           "  --view disc|car|gear  --page deck|sound|patterns|cues\n"
           "  --zoom                the Disc view zooms in on the turntables, as while the\n"
           "                        pointer is over a control (30 ticks settle it)\n"
           "  --car 0..7  --paint 0..9  --camera top|chase|side   (the Car view)\n"
           "  --slot 1..8           the pattern slot shown for editing (a --set pattern=N\n"
           "                        afterwards plays another one)\n"
           "  --point X,Y           add a point to the shown slot's time line (repeatable)\n"
           "  --cues LIST           cues as stop:START:LENGTH, reverse:START:LENGTH and\n"
           "                        pattern:N:START:LENGTH, separated by ;\n"
           "  --pick N              pick the N-th cue (from 0, in song order)\n";
}
