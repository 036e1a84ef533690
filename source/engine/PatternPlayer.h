#pragma once

#include "engine/PatternLine.h"

/** What the pattern asks of one sample. */
struct PatternOutput
{
    double lag = 0.0;            // samples behind the song
    float volume = 1.0f;         // 0..1, multiplies the output gain
    float progress = -1.0f;      // 0..1 through the bar, -1 with the host stopped
    int number = 0;              // the pattern playing, 1..8, or 0
};

/** Which pattern wants to play: a held MIDI pattern note wins over a running pattern cue,
    which wins over the pattern parameter. Each is 1..8, anything else means none. */
struct PatternChoice
{
    int midiPattern = 0;
    int cuePattern = 0;
    double cuePatternStart = 0.0;   // beats: a cue's pattern starts its bar here
    int patternChoice = 0;
};

/** Where the song is, for one sample. */
struct PatternClock
{
    bool playing = false;
    double position = 0.0;          // song position, beats
    double beatsPerBar = 4.0;       // at least 1
    double samplesPerBeat = 24000.0;
};

/** Where the last sample's reads of a pattern's two lines found their segments; they change only
    how fast the lines are read, never what they give. */
struct PatternCursors
{
    PatternLineCursor time, volume;
};

/** Plays the eight pattern slots against the song: within every bar the chosen slot's time line
    says how far behind the song the sound is (in units of 4 beats, whatever the bar length) and
    its volume line how loud it is. Nothing is remembered between samples, so a host loop or jump
    is followed at once. */
namespace PatternPlayer
{
    /** Whether any pattern plays for this choice; when none does, every position gives no lag
        and full volume. */
    bool choosesPattern (const PatternChoice& choice) noexcept;

    /** The pattern's lag, volume, progress and number at one song position. */
    PatternOutput at (const PatternSnapshot& slots, const PatternChoice& choice, const PatternClock& clock) noexcept;

    /** The same, the lines read on from the cursors, which it moves: for a run of samples moving
        through the bar, whose lines stay as they are while the cursors are kept. */
    PatternOutput at (const PatternSnapshot& slots, const PatternChoice& choice, const PatternClock& clock,
                      PatternCursors& cursors) noexcept;

    /** 0..1 through a bar of the given length, a position before a bar line counting back from
        the previous one. */
    double barPhase (double position, double beatsPerBar) noexcept;
}
