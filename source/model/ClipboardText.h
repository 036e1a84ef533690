#pragma once

#include "engine/PatternLine.h"

#include <juce_core/juce_core.h>

#include <optional>

/** What the Patterns and Cues pages put on the system clipboard and take back from it: plain
    text a person can read and keep in a text editor, a header line saying what it is, then the
    model's own forms. A pattern is its two lines in their saved form:

        Morvane pattern
        time 0.00000,0.00000;1.00000,0.00000
        volume 0.00000,1.00000;1.00000,1.00000

    and cues one a line, "kind start length pattern" in beats, under "Morvane cues" (all the
    cues of a song) or "Morvane cue" (one picked cue):

        Morvane cues
        stop 16 4 1
        pattern 32 8 3

    Reading is strict: text that is not ours, or is damaged anywhere, reads as nothing at all.
*/
namespace clipboardText
{
    constexpr const char* patternHeader = "Morvane pattern";
    constexpr const char* allCuesHeader = "Morvane cues";
    constexpr const char* oneCueHeader = "Morvane cue";

    juce::String patternToText (const Pattern& pattern);
    std::optional<Pattern> patternFromText (const juce::String& text);

    /** The cues as text: all of a song's, or one picked cue. */
    juce::String cuesToText (const juce::Array<Cue>& cues, bool allOfThem);

    struct CueText
    {
        juce::Array<Cue> cues;
        bool allOfThem = true;     // false: one picked cue
    };

    /** At least one and at most 64 cues, each with a known kind, finite start at or after 0,
        finite length above 0 and a pattern 1..8; one only under "Morvane cue". */
    std::optional<CueText> cuesFromText (const juce::String& text);

    /** The word a cue's kind is written as ("stop", "pattern", "reverse"), here and in the
        saved state, and back; exact words only. */
    const char* cueKindName (CueKind kind) noexcept;
    std::optional<CueKind> cueKindNamed (const juce::String& name) noexcept;
}
