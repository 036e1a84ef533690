/*
 * Holds the patterns and cues being edited, builds the starting patterns and hands everything to
 * the audio engine. Edits write under a spin lock, release it and then raise a generation number.
 * The engine compares that number with the one in its own copy and, when they differ, tries the
 * lock without waiting; if it fails, it keeps playing its old copy and tries again at the next
 * call. Source and edited flags sit beside the patterns for the editor and are not part of the
 * engine's copy.
 */
#include "model/PatternModel.h"

#include "model/PatternLineText.h"

#include <algorithm>

namespace
{
    struct StartingPatternText
    {
        const char* name;
        const char* description;
    };

    // Entry n describes what case n of makeStartingPattern builds, and a slot's source is the same
    // index, so all of these must keep one order.
    constexpr std::array<StartingPatternText, PatternModel::numStartingPatterns> startingPatternTexts {{
        { "Half speed", "The whole bar plays at half speed, an octave lower." },
        { "Half time", "Each half bar plays its first beat at half speed." },
        { "Stutter 1/8", "The second 1/8 of every beat repeats the first." },
        { "Roll 1/16", "Beats 3 and 4 repeat one 1/16 note: a roll into the next bar." },
        { "Reverse", "Beat 4 plays beat 3 backwards." },
        { "Bar-end stop", "Beat 4 slows down to a stop; the next bar starts live." },
        { "Scratch", "Beats 2 and 4 scratch back and forth." },
        { "Gate 1/8", "Every 1/8 note is cut short." },
    }};

    constexpr StartingPatternText flatPatternText { "Flat", "Live, at full volume: draw your own." };

    bool isStartingPattern (int n) noexcept { return n >= 0 && n < PatternModel::numStartingPatterns; }
    bool isSlot (int slot) noexcept { return slot >= 0 && slot < PatternModel::numSlots; }
    // The getters clamp a bad slot to the nearest valid one, while loadStartingPattern and
    // setPatternLine ignore the call.
    size_t clampedSlot (int slot) noexcept { return (size_t) std::clamp (slot, 0, PatternModel::numSlots - 1); }

    const StartingPatternText& textOf (int n) noexcept
    {
        return isStartingPattern (n) ? startingPatternTexts[(size_t) n] : flatPatternText;
    }

    // Coordinates are worked out in double and rounded once, to what the saved form keeps, so
    // a starting pattern reads back from a saved state exactly as it was built.
    void add (PatternLine& line, double x, double y)
    {
        line.addPoint (atSavedResolution (x), atSavedResolution (y));
    }

    // Time lines: y is the lag in units of 4 beats, x the place in the bar.
    PatternLine halfSpeed()
    {
        PatternLine line;
        add (line, 0.0, 0.0);
        // A lag of 0.5 is 2 beats: after 4 beats only 2 have been heard, which is half speed.
        add (line, 1.0, 0.5);
        return line;
    }

    PatternLine halfTime()
    {
        PatternLine line;
        add (line, 0.0, 0.0);
        add (line, 0.5, 0.25);
        // A second point at the same x makes the lag drop at once. Over the first 2 beats it
        // climbs to 0.25, or 1 beat, so 1 beat is heard in the time of 2; the next half bar then
        // starts live again.
        add (line, 0.5, 0.0);
        add (line, 1.0, 0.25);
        return line;
    }

    PatternLine stutterEighth()
    {
        // 0.125 of 4 beats is half a beat, the length of a 1/8 note.
        constexpr double eighthBehind = 0.125;
        PatternLine line;

        for (int beat = 0; beat < 4; ++beat)
        {
            add (line, beat / 4.0, 0.0);
            add (line, (beat + 0.5) / 4.0, 0.0);
            // From mid-beat on, playback runs half a beat behind and so repeats the first half.
            // The next beat's first point brings the lag back to 0.
            add (line, (beat + 0.5) / 4.0, eighthBehind);
            add (line, (beat + 1) / 4.0, eighthBehind);
        }

        // The last beat ends lagging at x = 1, so this point returns the line to live at the bar's
        // end.
        add (line, 1.0, 0.0);
        return line;
    }

    PatternLine rollSixteenth()
    {
        PatternLine line;
        add (line, 0.0, 0.0);
        add (line, 0.5, 0.0);
        // Ends the first 1/16, which plays live and is the slice the loop repeats.
        add (line, 0.5625, 0.0);

        for (int k = 1; k <= 7; ++k)
        {
            // Each 1/16 is 0.0625 of the bar, or a quarter beat, and the lag grows by the same
            // amount per slice. For k = 3 the slice starts at beat position 2.75 with a lag of
            // 0.75 beats, so it reads from 2.0 like all the others.
            add (line, 0.5 + k / 16.0, k / 16.0);
            add (line, 0.5 + (k + 1) / 16.0, k / 16.0);
        }

        add (line, 1.0, 0.0);
        return line;
    }

    PatternLine reverseLastBeat()
    {
        PatternLine line;
        add (line, 0.0, 0.0);
        add (line, 0.75, 0.0);
        // The lag grows by 2 beats during 1 beat, so the reading place moves back at normal speed:
        // from position 3 at the start of beat 4 to 4 - 2 = 2 at its end.
        add (line, 1.0, 0.5);
        return line;
    }

    PatternLine barEndStopTime()
    {
        PatternLine line;
        add (line, 0.0, 0.0);
        add (line, 0.75, 0.0);

        // The lag grows with the square of the time, as a platter braking evenly.
        for (int i = 1; i <= 8; ++i)
        {
            // t runs from 0 to 1 over the last beat. The lag is t * t / 2 in beats, so the speed
            // is 1 - t: full at the start of the beat, half in the middle and zero at the bar's
            // end.
            const auto t = i / 8.0;
            add (line, 0.75 + i / 32.0, t * t / 8.0);
        }

        return line;
    }

    PatternLine barEndStopVolume()
    {
        PatternLine line;
        add (line, 0.0, 1.0);
        // The fade covers only the last half beat, where the sound has already dropped below half
        // speed.
        add (line, 0.875, 1.0);
        add (line, 1.0, 0.0);
        return line;
    }

    PatternLine scratchBackAndForth()
    {
        // Half a beat of lag gained in a quarter beat plays backwards at normal speed; losing it
        // again in the next quarter beat plays forwards at three times the speed.
        constexpr double pullBack = 0.125;
        PatternLine line;
        add (line, 0.0, 0.0);

        // Counted from 0, so these are beats 2 and 4 of the bar.
        for (const int beat : { 1, 3 })
        {
            add (line, beat / 4.0, 0.0);
            add (line, (beat + 0.25) / 4.0, pullBack);
            add (line, (beat + 0.5) / 4.0, 0.0);
            add (line, (beat + 0.75) / 4.0, pullBack);
            add (line, (beat + 1) / 4.0, 0.0);
        }

        add (line, 1.0, 0.0);
        return line;
    }

    PatternLine gateEighthVolume()
    {
        constexpr double openPart = 0.7;
        PatternLine line;

        for (int i = 0; i < 8; ++i)
        {
            add (line, i / 8.0, 1.0);
            // The gate is open for 70% of each 1/8: the first runs at full volume from 0 to
            // 0.0875, then is silent until 0.125.
            add (line, (i + openPart) / 8.0, 1.0);
            add (line, (i + openPart) / 8.0, 0.0);
            add (line, (i + 1) / 8.0, 0.0);
        }

        return line;
    }

    /** Cues as the engine can rely on them: a known kind, a start from 0 on, a length of at
        least a quarter beat and a pattern 1..8. Not-a-number values take the lower bounds. */
    Cue sanitised (Cue cue) noexcept
    {
        // Written as a "greater than" test on purpose: it is false for not-a-number, so the bound
        // wins, whereas std::max with the value first would let it through.
        cue.start = cue.start > 0.0 ? cue.start : 0.0;
        cue.length = cue.length > Cue::shortestLength ? cue.length : Cue::shortestLength;

        if (cue.kind != CueKind::pattern && cue.kind != CueKind::reverse)
            cue.kind = CueKind::stop;

        cue.pattern = std::clamp (cue.pattern, 1, 8);
        return cue;
    }
}

//==============================================================================
PatternModel::PatternModel()
{
    for (int slot = 0; slot < numSlots; ++slot)
    {
        current.patterns[(size_t) slot] = makeStartingPattern (slot);
        sources[(size_t) slot] = slot;
    }
}

void PatternModel::changed() noexcept
{
    // Called after the new data is in place and the lock is released. Raised earlier, the number
    // could be paired with a copy of the old data, and the engine would miss the edit.
    editGeneration.fetch_add (1, std::memory_order_release);
}

void PatternModel::loadStartingPattern (int slot, int startingPattern)
{
    if (! isSlot (slot))
        return;

    // Built before the lock is taken, to keep the hold short: while it is held, the engine can't
    // fetch a new copy.
    const auto pattern = makeStartingPattern (startingPattern);

    {
        const juce::SpinLock::ScopedLockType hold (lock);
        current.patterns[(size_t) slot] = pattern;
        // Any other number loads the flat pattern, recorded as source -1.
        sources[(size_t) slot] = isStartingPattern (startingPattern) ? startingPattern : -1;
        edited[(size_t) slot] = false;
    }

    changed();
}

void PatternModel::setPatternLine (int slot, int line, const PatternLine& newLine)
{
    if (! isSlot (slot))
        return;

    {
        const juce::SpinLock::ScopedLockType hold (lock);
        auto& pattern = current.patterns[(size_t) slot];
        // Any line number other than volumeLine means the time line.
        auto& stored = line == volumeLine ? pattern.volume : pattern.time;

        // Setting an identical line neither marks the slot as edited nor makes the engine copy
        // again.
        if (stored == newLine)
            return;

        stored = newLine;
        edited[(size_t) slot] = true;
    }

    changed();
}

PatternLine PatternModel::getPatternLine (int slot, int line) const
{
    const juce::SpinLock::ScopedLockType hold (lock);
    const auto& pattern = current.patterns[clampedSlot (slot)];
    return line == volumeLine ? pattern.volume : pattern.time;
}

int PatternModel::getPatternSource (int slot) const
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return sources[clampedSlot (slot)];
}

bool PatternModel::isPatternEdited (int slot) const
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return edited[clampedSlot (slot)];
}

void PatternModel::setCues (juce::Array<Cue> list)
{
    for (auto& cue : list)
        cue = sanitised (cue);

    // Sorting comes before the cut, so a list that is too long loses its latest cues. The sort is
    // stable, so cues with equal starts keep the order they were given in.
    std::stable_sort (list.begin(), list.end(), [] (const Cue& a, const Cue& b) { return a.start < b.start; });
    const auto kept = std::min (list.size(), maxCues);

    {
        const juce::SpinLock::ScopedLockType hold (lock);
        // Entries beyond the new count keep their old values, so readers must stop at cueCount.
        std::copy (list.begin(), list.begin() + kept, current.cues.begin());
        current.cueCount = kept;
    }

    changed();
}

juce::Array<Cue> PatternModel::getCues() const
{
    // Copied to the stack under the lock, so that the array's memory is allocated only after the
    // lock is released.
    std::array<Cue, maxCues> cues;
    int count = 0;

    {
        const juce::SpinLock::ScopedLockType hold (lock);
        cues = current.cues;
        count = current.cueCount;
    }

    return juce::Array<Cue> (cues.data(), count);
}

//==============================================================================
PatternModel::Contents PatternModel::getContents() const
{
    Contents contents;
    // One hold covers slots and cues, so the copy never mixes the states before and after an edit.
    const juce::SpinLock::ScopedLockType hold (lock);

    for (size_t slot = 0; slot < (size_t) numSlots; ++slot)
        contents.slots[slot] = { current.patterns[slot], sources[slot], edited[slot] };

    contents.cues = current.cues;
    contents.cueCount = current.cueCount;
    return contents;
}

bool PatternModel::Contents::operator== (const Contents& other) const noexcept
{
    // Only the cues in use are compared, since leftovers beyond the count may differ between equal
    // states. Comparing the counts first makes one range fit both sides.
    return cueCount == other.cueCount
        && slots == other.slots
        && std::equal (cues.begin(), cues.begin() + std::clamp (cueCount, 0, maxCues), other.cues.begin());
}

void PatternModel::setContents (const Contents& contents)
{
    {
        const juce::SpinLock::ScopedLockType hold (lock);

        for (size_t slot = 0; slot < (size_t) numSlots; ++slot)
        {
            current.patterns[slot] = contents.slots[slot].pattern;
            sources[slot] = contents.slots[slot].source;
            edited[slot] = contents.slots[slot].edited;
        }

        current.cues = contents.cues;
        current.cueCount = std::clamp (contents.cueCount, 0, maxCues);
    }

    changed();
}

// A slot without a value keeps its present pattern, source and edited flag. The change is
// announced once for the whole set.
void PatternModel::restoreSlots (const std::array<std::optional<Slot>, numSlots>& restored)
{
    {
        const juce::SpinLock::ScopedLockType hold (lock);

        for (size_t slot = 0; slot < (size_t) numSlots; ++slot)
        {
            if (const auto& given = restored[slot])
            {
                current.patterns[slot] = given->pattern;
                sources[slot] = given->source;
                edited[slot] = given->edited;
            }
        }
    }

    changed();
}

//==============================================================================
void PatternModel::handOverTo (PatternSnapshot& engineCopy) noexcept
{
    const auto generation = editGeneration.load (std::memory_order_acquire);

    // Tests for a difference rather than for a larger number, so a wrapped counter still triggers
    // a copy. With nothing new, the call costs one atomic read and no lock.
    if (generation != engineCopy.generation)
        copyForEngine (engineCopy, generation);
}

void PatternModel::copyForEngine (PatternSnapshot& engineCopy, int generationSeen) noexcept
{
    const juce::SpinLock::ScopedTryLockType tryHold (lock);

    // The engine copy still holds its old generation here, so the next handOverTo finds the
    // difference again and retries.
    if (! tryHold.isLocked())
        return;

    // A change that slipped in after the generation was read is copied too, but the engine
    // keeps the older generation, so the next block copies again and nothing is lost.
    engineCopy.patterns = current.patterns;
    engineCopy.cues = current.cues;
    engineCopy.cueCount = std::clamp (current.cueCount, 0, maxCues);
    engineCopy.generation = generationSeen;
}

//==============================================================================
juce::String PatternModel::startingPatternName (int startingPattern)
{
    return textOf (startingPattern).name;
}

juce::String PatternModel::startingPatternDescription (int startingPattern)
{
    return textOf (startingPattern).description;
}

Pattern PatternModel::makeStartingPattern (int startingPattern)
{
    Pattern pattern;

    // Each case replaces only the lines it needs and leaves the other at Pattern's default; an
    // unknown number leaves both, which gives the flat pattern.
    switch (startingPattern)
    {
        case 0: pattern.time = halfSpeed(); break;
        case 1: pattern.time = halfTime(); break;
        case 2: pattern.time = stutterEighth(); break;
        case 3: pattern.time = rollSixteenth(); break;
        case 4: pattern.time = reverseLastBeat(); break;
        case 5: pattern.time = barEndStopTime(); pattern.volume = barEndStopVolume(); break;
        case 6: pattern.time = scratchBackAndForth(); break;
        case 7: pattern.volume = gateEighthVolume(); break;
        default: break;
    }

    return pattern;
}
