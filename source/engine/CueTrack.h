#pragma once

#include "engine/EngineControls.h"
#include "engine/EngineStatus.h"
#include "engine/PatternLine.h"

#include <array>

/** The segment's tempo and grid, from the host's transport with its fallbacks. */
struct SegmentClock
{
    bool playing = false;
    double ppq = 0.0;
    double samplesPerBeat = 24000.0;
    double beatsPerBar = 4.0;
};

/** What the song cues ask of one sample. */
struct CueOutput
{
    double lag = 0.0;            // samples
    double speed = 1.0;          // of a stop cue
    double seconds = 0.0;        // since a stop cue began
    float gain = 1.0f;
    StopState state = StopState::playing;
    int pattern = 0;             // 0 none, 1..8
    double patternStart = 0.0;   // beats
    bool reverse = false;
};

/** The song cues pinned to song positions: which of them a segment can reach, and what they
    ask of each of its samples. A stop cue plays the engine's own stop in closed form, a reverse
    cue pulls the sound back one beat for every beat the song moves on, a pattern cue chooses the
    pattern. Nothing is remembered between segments, so host loops and jumps are followed at once. */
class CueTrack final
{
public:
    static constexpr int maxCues = PatternSnapshot::maxCues;

    /** Notes the cues that act somewhere in the segment's numSamples samples. */
    void collect (const PatternSnapshot& cues, const SegmentClock& clock, int numSamples,
                  const EngineControls& controls) noexcept;

    /** Forgets the cues collected. */
    void clear() noexcept                        { activeCount = 0; }

    /** The collected cues' lag, speed, gain, state, pattern and reverse at one song position. */
    CueOutput at (const PatternSnapshot& cues, double position, const EngineControls& controls,
                  const SegmentClock& clock, double sampleRate) const noexcept;

    int getActiveCount() const noexcept          { return activeCount; }

private:
    static void applyStopCue (double sinceStart, double cueLength, const EngineControls& controls,
                              const SegmentClock& clock, double sampleRate, CueOutput& out) noexcept;

    std::array<int, maxCues> activeCues {};
    int activeCount = 0;
};
