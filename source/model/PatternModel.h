#pragma once

#include "engine/PatternLine.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <optional>

/** The eight pattern slots and the song cues. The editor and the state calls change them under
    a spin lock; the audio thread takes a private copy at the start of a block when something
    changed, without ever waiting for the lock. */
class PatternModel final
{
public:
    static constexpr int numSlots = PatternSnapshot::numSlots;
    static constexpr int maxCues = PatternSnapshot::maxCues;
    static constexpr int numStartingPatterns = 8;

    /** Line numbers for setPatternLine and getPatternLine; any number but volumeLine means the
        time line. */
    static constexpr int timeLine = 0;
    static constexpr int volumeLine = 1;

    /** One slot with where it came from, as the saved state carries it. */
    struct Slot
    {
        Pattern pattern;
        int source = -1;        // the starting pattern it was loaded from, -1 for none
        bool edited = false;    // changed since it was loaded

        bool operator== (const Slot&) const noexcept = default;
    };

    /** Everything the model holds, copied in one piece. */
    struct Contents
    {
        std::array<Slot, numSlots> slots {};
        std::array<Cue, maxCues> cues {};
        int cueCount = 0;

        bool operator== (const Contents& other) const noexcept;
    };

    /** Slot n holds starting pattern n, nothing edited, no cues. */
    PatternModel();

    //==============================================================================
    /** Loads starting pattern n into a slot, unedited; an n outside 0..7 loads the flat pattern
        with no source. A slot outside 0..7 does nothing. */
    void loadStartingPattern (int slot, int startingPattern);

    /** Stores one line of a slot and marks the slot edited, unless the line is already there. */
    void setPatternLine (int slot, int line, const PatternLine& newLine);

    /** A copy of one line of a slot (slot clamped to 0..7). */
    PatternLine getPatternLine (int slot, int line) const;

    int getPatternSource (int slot) const;
    bool isPatternEdited (int slot) const;

    /** Replaces the cue list: each cue made valid, the list sorted by start (equal starts keep
        their order) and cut to the 64 earliest. */
    void setCues (juce::Array<Cue> list);

    juce::Array<Cue> getCues() const;

    //==============================================================================
    /** All slots and cues as one consistent copy, for saving. */
    Contents getContents() const;

    /** Replaces the slots that hold a value and counts it as one change; the others keep their
        content. */
    void restoreSlots (const std::array<std::optional<Slot>, numSlots>& restored);

    /** Puts back a copy taken by getContents (slots, where they came from, and cues) as one
        change: what undo and redo hand the audio thread. */
    void setContents (const Contents& contents);

    //==============================================================================
    /** Audio thread, start of a block: copies slots and cues into the engine's storage when the
        model changed since the generation that copy holds (an emptied copy holds none). Never
        waits: when the lock is busy the engine keeps its previous copy and a later block tries
        again. */
    void handOverTo (PatternSnapshot& engineCopy) noexcept;

    //==============================================================================
    static juce::String startingPatternName (int startingPattern);
    static juce::String startingPatternDescription (int startingPattern);
    static Pattern makeStartingPattern (int startingPattern);

private:
    friend struct PatternModelTestAccess;   // lets the tests hold the lock as a busy editor would

    void changed() noexcept;

    /** Copies under a try-lock and records the generation that was read before the copy began. */
    void copyForEngine (PatternSnapshot& engineCopy, int generationSeen) noexcept;

    mutable juce::SpinLock lock;
    PatternSnapshot current;
    std::array<int, numSlots> sources {};
    std::array<bool, numSlots> edited {};
    std::atomic<int> editGeneration { 1 };

    JUCE_DECLARE_NON_COPYABLE (PatternModel)
};
