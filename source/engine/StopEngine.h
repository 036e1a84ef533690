#pragma once

#include "engine/CueTrack.h"
#include "engine/Drive.h"
#include "engine/EngineControls.h"
#include "engine/EngineStatus.h"
#include "engine/MachineCharacter.h"
#include "engine/PatternLine.h"
#include "engine/PatternPlayer.h"
#include "engine/ResidentSamples.h"
#include "engine/StopMotion.h"

#include <array>
#include <cstdint>
#include <vector>

/** The heart of the effect: keeps the last seconds of input in a history and plays the output
    from a read head that trails the live input by a lag in samples. The stop and spin-up, the
    reverse, the song cues and the patterns each add to that lag; the read speed is 1 minus the
    lag's change per sample. With nothing active the lag is 0 and the output is the input, sample
    for sample, with no latency.

    prepare() is the only place that allocates; process() never allocates, locks or fails. */
class StopEngine final
{
public:
    StopEngine() = default;
    StopEngine (const StopEngine&) = delete;
    StopEngine& operator= (const StopEngine&) = delete;

    /** Sizes the history for the sample rate (0 or below counts as 48000), the channel count (at
        least 1) and the seconds of history, and resets all motion and the engine's status. The
        history is reallocated only when its size changes. */
    void prepare (double newSampleRate, int numChannels, double historySeconds, EngineStatus& status);

    /** Clears the history, every motion and the copy of the patterns, as freshly prepared: the
        next hand-over copies the patterns again. */
    void reset (EngineStatus& status) noexcept;

    /** Runs one segment, samples startSample .. startSample + numSamples - 1 of the given channels,
        in place, and publishes the engine's status at its end. Does nothing before prepare(). */
    void process (float* const* channelData, int numChannels, int startSample, int numSamples,
                  const EngineControls& controls, const HostTransport& transport, EngineStatus& status) noexcept;

    /** The engine's own copy of the pattern slots and the cue list, which the model's hand-over
        writes at the start of a block (audio thread). */
    PatternSnapshot& modelCopy() noexcept               { return snapshot; }
    const PatternSnapshot& modelCopy() const noexcept   { return snapshot; }

    //==============================================================================
    double getSampleRate() const noexcept       { return sampleRate; }
    int getHistoryLength() const noexcept       { return length; }
    double getMaxLag() const noexcept           { return maxLag; }
    int getFadeLength() const noexcept          { return fadeLength; }
    int64_t getWriteCount() const noexcept      { return writeCount; }
    StopState getStopState() const noexcept     { return motion.getState(); }
    double getSpeed() const noexcept            { return motion.getSpeed(); }
    double getStopLag() const noexcept          { return motion.getLag(); }
    bool isReverseArmed() const noexcept        { return reverseArmed; }
    bool isReverseActive() const noexcept       { return reverseActive; }
    double getReverseRate() const noexcept      { return reverseRate; }
    double getReverseLag() const noexcept       { return reverseLag; }
    int getActiveCueCount() const noexcept      { return cueTrack.getActiveCount(); }

    /** The total lag of the last sample processed. */
    double getTotalLag() const noexcept         { return previousLag; }

    /** Samples of the jump crossfade still to run. */
    int getFadeCount() const noexcept           { return fadeCount; }

    float getGain() const noexcept              { return character.getGain(); }

    /** The pattern that the song cues chose for the last sample (0 none, 1..8), and its start. */
    int getCuePattern() const noexcept          { return lastCue.pattern; }
    double getCuePatternStart() const noexcept  { return lastCue.patternStart; }

private:
    SegmentClock clockFor (const HostTransport& transport) const noexcept;

    // Presses and grid lines.
    void applyPressEdges (const EngineControls& controls, const SegmentClock& clock) noexcept;
    void fireOnGrid (double position, double previousPosition, const EngineControls& controls,
                     const SegmentClock& clock) noexcept;
    void stepReverse() noexcept;

    // Patterns, machine character, scratch volume and drive.
    PatternOutput patternAt (double position, const EngineControls& controls, const CueOutput& cue,
                             const SegmentClock& clock) noexcept;

    // The read head.
    double readRateAfterJumpTest (double totalLag) noexcept;
    bool blockIsStill (const EngineControls& controls, const SegmentClock& clock) const noexcept;
    void passStill (float* const* channelData, int channels, int startSample, int numSamples, Machine machine) noexcept;
    void renderFrame (float* const* channelData, int channels, int sampleIndex, size_t slot, double totalLag,
                      double readRate, float level) noexcept;
    void shapeRun (float* const* channelData, int channels, int startSample, int count, Machine machine) noexcept;
    void publish (EngineStatus& status, const SegmentClock& clock) const noexcept;

    //==============================================================================
    // Silence once when it is sized, on the preparing thread, with every page of it the
    // process's own before the first block: the audio thread never takes a page fault on it.
    ResidentSamples history;   // channel after channel, each length samples long
    std::vector<const float*> historyRings;   // where each channel's ring starts in history
    std::vector<float> played, fadingOut;     // one sample per channel: the read, and the old read under a jump
    int length = 0;
    int historyChannels = 0;
    int64_t writeCount = 0;
    double sampleRate = 48000.0;
    double maxLag = 0.0;

    PatternSnapshot snapshot;
    CueTrack cueTrack;

    // The pattern lines' segments from one sample to the next, within a block: the hand-over may
    // rewrite the lines before the next one.
    PatternCursors patternCursors;

    StopMotion motion;
    bool stopHeld = false, reverseHeld = false;
    bool reverseArmed = false, reverseActive = false;
    double reverseRate = 1.0;
    double reverseLag = 0.0;
    double reverseStep = 0.0;

    double previousLag = 0.0;
    double previousEndPosition = 0.0;
    bool previousPlaying = false;
    double fadeFromLag = 0.0;
    int fadeCount = 0, fadeLength = 1;

    MachineCharacter character;   // output gain, scratch blend and machine filter
    Drive drive;

    // A block is worked in runs of this many samples: read one by one, then filtered and driven
    // channel by channel, with each sample's filter speed kept for that.
    static constexpr int runLength = 256;
    std::array<double, runLength> filterSpeeds {};
    std::array<float, runLength> filterCoefficients {}, filterMixes {};

    // What the last sample of a segment leaves for the status.
    double measuredSpeed = 1.0;
    CueOutput lastCue;
    PatternOutput lastPattern;
};
