#pragma once

#include "engine/EngineControls.h"
#include "engine/ReadHistory.h"
#include "engine/WidenedSincTable.h"

#include <array>
#include <cstdint>
#include <vector>

/** Changes the pitch of up to eight channels without changing their speed.

    Each channel is read back from a short ring at the pitch ratio through a delay that drifts:
    it shrinks when the pitch is raised and grows when it is lowered. When the delay runs out of
    room the reader splices to a new delay where the waveform matches best (a cross-correlation
    search over the sum of the channels) with a raised-cosine crossfade. At no shift the shifted
    signal fades out over 3 ms and then the input passes through untouched, with no delay.

    prepare() is the only place that allocates; process() never allocates, locks or fails. */
class PitchShifter final
{
public:
    static constexpr int maxChannels = maxProcessedChannels;

    /** Sizes the rings for the sample rate (0 or below counts as 48000) and the channel count
        (clamped to 1..8), and clears all state. */
    void prepare (double newSampleRate, int numChannels);

    /** Shifts numSamples samples of the first min(prepared, given) channels in place by
        pitchSemitones (clamped to -24..24; within 0.004 of 0 counts as no shift). Does nothing
        before prepare(). */
    void process (float* const* channelData, int numChannels, int numSamples, float pitchSemitones) noexcept;

    //==============================================================================
    double getSampleRate() const noexcept     { return sampleRate; }
    int getNumChannels() const noexcept       { return channels; }
    int getRingLength() const noexcept        { return length; }
    int getSearchStep() const noexcept        { return searchStep; }
    int getSearchRange() const noexcept       { return searchRange; }
    int getWindowLength() const noexcept      { return windowLength; }
    int getFadeLength() const noexcept        { return fadeLength; }
    int getMargin() const noexcept            { return margin; }

    /** The smoothed pitch ratio, 1 at rest. */
    double getRatio() const noexcept          { return ratio; }

    /** How far behind the input the shifted sound is read, in samples. */
    double getDelay() const noexcept          { return delay; }

    /** The delay a running splice crossfades to. */
    double getSpliceDelay() const noexcept    { return fadeDelay; }

    bool isSplicing() const noexcept          { return fading; }

    /** 0..1: how much of the output is the shifted signal. */
    float getWet() const noexcept             { return wet; }

    /** The shortest delay the reader ever runs at: the sinc needs this much of the past ahead. */
    static constexpr double baseDelay = 34.0;

private:
    void storeInput (float* const* channelData, int numChannels, int sampleIndex) noexcept;
    void storeBlock (float* const* channelData, int numChannels, int numSamples) noexcept;
    void advanceDelay (bool on, double targetRatio) noexcept;
    void spliceToward (double base) noexcept;
    void gather (std::vector<double>& window, int64_t newest, int step, int from, int count) const noexcept;
    double bestMatch (int64_t nearest) noexcept;
    void scoreCandidates (const std::vector<double>& heard, const std::vector<double>& candidates, int taps,
                          int first, int count) noexcept;
    void queueSample (float* const* channelData, int numChannels, int sampleIndex) noexcept;
    void renderRun (float* const* channelData, int numChannels) noexcept;

    double sampleRate = 48000.0;
    int channels = 1;
    int length = 0;
    int64_t mask = 0;
    int searchStep = 1;
    int searchRange = 600;
    int windowLength = 384;
    int fadeLength = 384;
    int margin = 576;
    double ratioCoefficient = 0.0;
    float wetStep = 0.0f;

    std::array<std::vector<float>, maxChannels> rings;
    std::vector<float> monoRing;

    // The search's view of monoRing, every searchStep-th sample going back in time: the stretch
    // just before the heard point, and the stretch just before the nearest candidate, long
    // enough for every candidate's window.
    int windowTaps = 0;
    int candidateCount = 0;
    std::vector<double> heardWindow;
    std::vector<double> candidateWindows;
    std::vector<double> crossProducts;   // each candidate's match with the heard window, then its score

    // The same two stretches at every second of those samples, for the coarse pass over every
    // second candidate that the fine pass then narrows down.
    int coarseTaps = 0;
    int coarseCount = 0;
    std::vector<double> coarseHeard;
    std::vector<double> coarseCandidates;

    // The kernel tabulated for the widening of a shift held still, and the splice's crossfade.
    WidenedSincTable sincTable;
    std::vector<float> fadeWeights;

    // The samples of a run whose reads are worked out together (their rate and table the same):
    // each one's place in the block, its ring slot, its wet level and its splice's crossfade
    // weight (below 0 where no splice runs), and the reads of them all.
    struct QueuedSample
    {
        int sampleIndex;
        size_t slot;
        float wet;
        float fadeWeight;
    };

    static constexpr int samplesPerRun = 64;
    std::array<QueuedSample, samplesPerRun> queued;
    std::array<FrameRead, 2 * samplesPerRun> queuedReads;
    std::array<std::array<float, maxChannels>, samplesPerRun> shiftedRun, splicedRun;
    int queuedCount = 0;
    int queuedReadCount = 0;
    double runRatio = 1.0;
    WidenedSincRows runTable;

    int64_t writeCount = 0;
    double ratio = 1.0;
    double delay = baseDelay;
    double fadeDelay = baseDelay;
    bool fading = false;
    int fadePosition = 0;
    float wet = 0.0f;
};
