/*
 * Turns patterns and cues into headed plain text and back. Writing joins the header, keywords and
 * numbers; reading splits the text into trimmed lines, checks the header and line count, then
 * parses each line through helpers that return nothing on failure. One failure makes the whole
 * read return nothing, so a caller never gets a half-read pattern or cue list. Pattern lines go
 * through the same conversion as the saved form, while cue numbers are converted here.
 */
#include "model/ClipboardText.h"

#include "model/PatternLineText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace
{
    constexpr const char* timeWord = "time";
    constexpr const char* volumeWord = "volume";
    // Indexed by the integer value of CueKind, so the order here must follow the enum.
    constexpr const char* cueKindNames[] = { "stop", "pattern", "reverse" };
    constexpr int cueFields = 4;

    /** The text's lines without their surrounding spaces (a text editor may add "\r" or
        trailing blanks), empty lines left out. */
    juce::StringArray linesOf (const juce::String& text)
    {
        juce::StringArray lines;
        lines.addLines (text);
        lines.trim();
        lines.removeEmptyStrings();
        return lines;
    }

    /** "word rest" with the word matching: the rest, trimmed. */
    std::optional<juce::String> afterWord (const juce::String& line, const char* word)
    {
        // A line without a space comes back whole, so "time" alone matches with an empty rest,
        // which patternLineFromText then refuses.
        const auto first = line.upToFirstOccurrenceOf (" ", false, false);

        if (first != word)
            return std::nullopt;

        return line.fromFirstOccurrenceOf (" ", false, false).trim();
    }

    /** A number written in full and nothing else; read the same in every locale. */
    std::optional<double> numberFrom (const juce::String& word)
    {
        const auto utf8 = word.toStdString();
        double value = 0.0;
        const auto [end, error] = std::from_chars (utf8.data(), utf8.data() + utf8.size(), value);

        // Parsing stops at the first character that doesn't fit, so "4,5" or "16x" ends early and
        // is refused. The finite check is needed because from_chars also accepts "inf" and "nan".
        if (error != std::errc() || end != utf8.data() + utf8.size() || ! std::isfinite (value))
            return std::nullopt;

        return value;
    }

    /** The shortest text that reads back as exactly the same number. */
    juce::String numberText (double value)
    {
        // The shortest exact form of a double takes at most 24 characters, so 32 are enough. Whole
        // values come out bare: 16.0 is written "16".
        std::array<char, 32> buffer {};
        const auto [end, error] = std::to_chars (buffer.data(), buffer.data() + buffer.size(), value);
        return error == std::errc() ? juce::String (buffer.data(), (size_t) (end - buffer.data())) : juce::String ("0");
    }

    std::optional<Cue> cueFrom (const juce::String& line)
    {
        juce::StringArray fields;
        // Tabs and runs of spaces count as one separator once the empty tokens are gone, so
        // hand-aligned columns still read.
        fields.addTokens (line, " \t", {});
        fields.removeEmptyStrings();

        if (fields.size() != cueFields)
            return std::nullopt;

        const auto kind = clipboardText::cueKindNamed (fields[0]);
        const auto start = numberFrom (fields[1]);
        const auto length = numberFrom (fields[2]);
        const auto pattern = numberFrom (fields[3]);

        // The optionals are tested before they are dereferenced, so keep that order. A pattern of
        // "3" passes and "2.5" fails the floor test. A very short positive length passes too;
        // PatternModel::setCues raises it to the shortest allowed.
        if (! kind || ! start || ! length || ! pattern || *start < 0.0 || *length <= 0.0 || *pattern != std::floor (*pattern)
            || *pattern < 1.0 || *pattern > (double) PatternSnapshot::numSlots)
            return std::nullopt;

        Cue cue;
        cue.kind = *kind;
        cue.start = *start;
        cue.length = *length;
        cue.pattern = (int) *pattern;
        return cue;
    }
}

namespace clipboardText
{
    const char* cueKindName (CueKind kind) noexcept
    {
        // The clamp keeps a kind outside the enum from indexing past the table; it gets the
        // nearest end's name.
        return cueKindNames[juce::jlimit ((int) CueKind::stop, (int) CueKind::reverse, (int) kind)];
    }

    std::optional<CueKind> cueKindNamed (const juce::String& name) noexcept
    {
        for (const auto kind : { CueKind::stop, CueKind::pattern, CueKind::reverse })
            if (name == cueKindName (kind))
                return kind;

        return std::nullopt;
    }

    // The time line must come before the volume line, because patternFromText expects each at a
    // fixed place.
    juce::String patternToText (const Pattern& pattern)
    {
        return juce::String (patternHeader) + "\n" + timeWord + " " + patternLineToText (pattern.time) + "\n" + volumeWord + " "
               + patternLineToText (pattern.volume) + "\n";
    }

    std::optional<Pattern> patternFromText (const juce::String& text)
    {
        const auto lines = linesOf (text);

        if (lines.size() != 3 || lines[0] != patternHeader)
            return std::nullopt;

        const auto timeText = afterWord (lines[1], timeWord);
        const auto volumeText = afterWord (lines[2], volumeWord);

        if (! timeText || ! volumeText)
            return std::nullopt;

        const auto time = patternLineFromText (*timeText);
        const auto volume = patternLineFromText (*volumeText);

        if (! time || ! volume)
            return std::nullopt;

        Pattern pattern;
        pattern.time = *time;
        pattern.volume = *volume;
        return pattern;
    }

    // With allOfThem false the list must hold exactly one cue, and with true at least one, or
    // cuesFromText refuses the text.
    juce::String cuesToText (const juce::Array<Cue>& cues, bool allOfThem)
    {
        auto text = juce::String (allOfThem ? allCuesHeader : oneCueHeader) + "\n";

        for (const auto& cue : cues)
            text << cueKindName (cue.kind) << " " << numberText (cue.start) << " " << numberText (cue.length)
                 << " " << cue.pattern << "\n";

        return text;
    }

    std::optional<CueText> cuesFromText (const juce::String& text)
    {
        const auto lines = linesOf (text);

        if (lines.isEmpty())
            return std::nullopt;

        CueText result;
        result.allOfThem = lines[0] == allCuesHeader;
        const auto expected = result.allOfThem || lines[0] == oneCueHeader;
        const auto count = lines.size() - 1;

        // The count leaves out the header: "Morvane cue" followed by two cue lines is refused, and
        // so is a header alone.
        if (! expected || count < 1 || count > PatternSnapshot::maxCues || (! result.allOfThem && count != 1))
            return std::nullopt;

        for (int i = 1; i < lines.size(); ++i)
        {
            const auto cue = cueFrom (lines[i]);

            if (! cue)
                return std::nullopt;

            // Cues stay in the order of the text; setCues sorts them by start.
            result.cues.add (*cue);
        }

        return result;
    }
}
