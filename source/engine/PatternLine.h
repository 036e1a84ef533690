#pragma once

#include <array>

struct PatternLine;

/** Where the last read of a line found its segment. Every point before that segment lay at or
    before the x it was read at, so a read further on in the bar searches on from there instead
    of from the first point; a read further back, or of another line, starts again. Whoever holds
    one resets it wherever the line it points at may have been rewritten. */
struct PatternLineCursor
{
    const PatternLine* line = nullptr;
    float x = 0.0f;
    int next = 1;
};

/** A line drawn across one pattern bar: up to 64 points (x, y), both 0..1, kept in order of x.
    Equal x values are allowed and make a vertical step. */
struct PatternLine
{
    static constexpr int maxPoints = 64;

    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    std::array<Point, maxPoints> points {};
    int count = 0;

    /** Inserts a point after every point whose x is at most x; x and y are clamped to 0..1.
        Returns the new point's index, or -1 when the line is full. */
    int addPoint (float x, float y) noexcept;

    /** Removes a point, moving the later ones down; an index out of range does nothing. */
    void removePoint (int index) noexcept;

    /** The line's value at x: linear between points, the later point's y at a vertical step,
        the end points' y beyond the ends, 0 for an empty line. */
    float valueAt (float x) const noexcept;

    /** valueAt (x), searching on from the cursor where it allows that, and moving it to x. */
    float valueAt (float x, PatternLineCursor& cursor) const noexcept;

    /** The level line (0, level)-(1, level), level clamped to 0..1. */
    static PatternLine flat (float level) noexcept;

    bool operator== (const PatternLine& other) const noexcept;
    bool operator!= (const PatternLine& other) const noexcept { return ! operator== (other); }
};

/** One pattern slot: how far the sound lags the song (in units of 4 beats) and its gain,
    across one bar. */
struct Pattern
{
    PatternLine time = PatternLine::flat (0.0f);
    PatternLine volume = PatternLine::flat (1.0f);

    bool operator== (const Pattern& other) const noexcept { return time == other.time && volume == other.volume; }
};

enum class CueKind : int
{
    stop = 0,
    pattern = 1,
    reverse = 2
};

/** A stop, a reverse or a pattern pinned to a song position. */
struct Cue
{
    static constexpr double shortestLength = 0.25;   // beats: a shorter cue plays this long

    CueKind kind = CueKind::stop;
    double start = 0.0;               // song position in beats
    double length = 4.0;              // beats
    int pattern = 1;                  // 1..8, for pattern cues

    bool operator== (const Cue&) const noexcept = default;
};

/** The audio thread's own copy of the eight slots and the cue list, taken over from the model
    at the start of a block; fixed-size so the copy never allocates. */
struct PatternSnapshot
{
    static constexpr int numSlots = 8;
    static constexpr int maxCues = 64;

    std::array<Pattern, numSlots> patterns {};
    std::array<Cue, maxCues> cues {};
    int cueCount = 0;

    // The model's edit generation this copy holds; 0 before the first copy, so an emptied copy
    // asks the model for everything again.
    int generation = 0;
};
