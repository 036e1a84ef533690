#include "engine/PitchShifter.h"

#include "engine/ReadHistory.h"
#include "engine/ReadKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
    constexpr double fallbackSampleRate = 48000.0;

    // Half a second of past per channel is far more than the longest delay ever read.
    constexpr double ringSeconds = 0.5;
    constexpr int shortestRing = 1024;

    constexpr double searchRangeSeconds = 0.0125;
    constexpr double searchWindowSeconds = 0.008;
    constexpr double spliceFadeSeconds = 0.008;
    constexpr double spliceMarginSeconds = 0.012;
    constexpr double ratioGlideSeconds = 0.004;
    constexpr double wetFadeSeconds = 0.003;

    // Above this rate the search uses every second sample, which halves its cost.
    constexpr double sparseSearchAboveRate = 60000.0;

    // Shifts this close to 0 are no shift at all: the input passes untouched.
    constexpr float offSemitones = 0.004f;
    constexpr double widestShiftSemitones = 24.0;

    // Ratios this close to 1 never drift far enough to need a splice.
    constexpr double steadyRatioTolerance = 0.00001;

    // The samples beyond the sinc reader's reach that it needs before it takes over fully from
    // the cubic.
    constexpr double kernelHeadroom = 18.0;

    // The fine pass of the match search looks this many candidates either side of each of the
    // coarse pass's best peaks: on every second sample, noise and high partials can move a
    // peak by a few candidates.
    constexpr int fineSearchReach = 4;

    // The coarse pass's best peaks that the fine pass looks around: a steady tone matches about
    // as well one period back as the next (a 440 Hz tone has six in the range), and the coarse
    // pass alone may favour the wrong one.
    constexpr int coarsePeaks = 8;

    // Room kept free at the old end of the ring: more than a run's later samples, stored before
    // its reads are worked out, and the widest kernel's reach behind the oldest read.
    constexpr int ringReserve = 600;

    constexpr double silentEnergy = 1.0e-9;

    // A shift's kernel table is built a row every few samples (counted from the first sample, so
    // that it takes over on the same sample whatever the blocks): about 40 ms for a table.
    constexpr int64_t samplesPerTableRow = 4;

    int ringLengthFor (double sampleRate) noexcept
    {
        const auto wanted = std::max (shortestRing, (int) (sampleRate * ringSeconds));
        auto size = shortestRing;

        while (size < wanted)
            size *= 2;

        return size;
    }

    float finiteOrSilence (float sample) noexcept
    {
        return std::isfinite (sample) ? sample : 0.0f;
    }

    /** The room the reader's sinc needs ahead of the read point at this ratio. */
    double kernelReach (double ratio) noexcept
    {
        return std::min (ratio, readerWidestRate) * readerKernelHalfWidth + kernelHeadroom;
    }
}

//==============================================================================
void PitchShifter::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : fallbackSampleRate;
    channels = std::clamp (numChannels, 1, maxChannels);
    length = ringLengthFor (sampleRate);
    mask = length - 1;
    searchStep = sampleRate > sparseSearchAboveRate ? 2 : 1;
    searchRange = std::max (8, (int) (sampleRate * searchRangeSeconds));
    windowLength = std::max (8, (int) (sampleRate * searchWindowSeconds));
    fadeLength = std::max (4, (int) (sampleRate * spliceFadeSeconds));
    margin = std::max (4, (int) (sampleRate * spliceMarginSeconds));
    ratioCoefficient = 1.0 - std::exp (-1.0 / (sampleRate * ratioGlideSeconds));
    wetStep = (float) (1.0 / std::max (sampleRate * wetFadeSeconds, 1.0));

    for (int c = 0; c < maxChannels; ++c)
        rings[(size_t) c].assign (c < channels ? (size_t) length : 0, 0.0f);

    monoRing.assign ((size_t) length, 0.0f);

    windowTaps = (windowLength - 1) / searchStep + 1;
    candidateCount = searchRange / searchStep + 1;
    heardWindow.assign ((size_t) windowTaps, 0.0);
    candidateWindows.assign ((size_t) (candidateCount + windowTaps - 1), 0.0);
    crossProducts.assign ((size_t) candidateCount, 0.0);
    coarseTaps = (windowTaps + 1) / 2;
    coarseCount = (candidateCount + 1) / 2;
    coarseHeard.assign ((size_t) coarseTaps, 0.0);
    coarseCandidates.assign ((size_t) (coarseCount + coarseTaps - 1), 0.0);
    prepareHistoryReader();
    sincTable.prepare (std::exp2 (widestShiftSemitones / 12.0));

    // The raised-cosine crossfade of a splice, one weight per sample of it.
    fadeWeights.resize ((size_t) fadeLength);

    for (int i = 0; i < fadeLength; ++i)
        fadeWeights[(size_t) i] = (float) (0.5 - 0.5 * std::cos (std::numbers::pi * i / fadeLength));

    queuedCount = 0;
    queuedReadCount = 0;
    writeCount = 0;
    ratio = 1.0;
    delay = baseDelay;
    fadeDelay = baseDelay;
    fading = false;
    fadePosition = 0;
    wet = 0.0f;
}

void PitchShifter::process (float* const* channelData, int numChannels, int numSamples, float pitchSemitones) noexcept
{
    if (length == 0 || channelData == nullptr)
        return;

    const auto numShifted = std::min (channels, std::clamp (numChannels, 0, maxChannels));
    const auto on = std::abs (pitchSemitones) > offSemitones;
    const auto targetRatio = on ? std::exp2 (std::clamp ((double) pitchSemitones, -widestShiftSemitones, widestShiftSemitones) / 12.0)
                                : 1.0;

    // Resting, the whole block only passes into the rings; the next shift starts again from the
    // shortest delay.
    if (! on && wet == 0.0f && numSamples > 0)
    {
        storeBlock (channelData, numShifted, numSamples);
        delay = baseDelay;
        ratio = 1.0;
        fading = false;
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        storeInput (channelData, numShifted, i);

        if (! on && wet == 0.0f)
        {
            // Resting: the next shift starts again from the shortest delay.
            delay = baseDelay;
            ratio = 1.0;
            fading = false;
        }
        else
        {
            advanceDelay (on, targetRatio);
            queueSample (channelData, numShifted, i);
        }

        ++writeCount;
    }

    renderRun (channelData, numShifted);
}

//==============================================================================
void PitchShifter::storeInput (float* const* channelData, int numChannels, int sampleIndex) noexcept
{
    const auto slot = (size_t) (writeCount & mask);
    float sum = 0.0f;

    // A bad sample is stored as silence, so one broken block cannot poison the ring.
    for (int c = 0; c < numChannels; ++c)
    {
        const auto sample = finiteOrSilence (channelData[c][sampleIndex]);
        rings[(size_t) c][slot] = sample;
        sum += sample;
    }

    monoRing[slot] = sum;
}

void PitchShifter::storeBlock (float* const* channelData, int numChannels, int numSamples) noexcept
{
    // In at most two runs, split where the ring wraps; the mono sum adds the channels in order.
    for (int done = 0; done < numSamples;)
    {
        const auto slot = (int) (writeCount & mask);
        const auto run = std::min (numSamples - done, length - slot);
        auto* mono = monoRing.data() + slot;

        std::fill (mono, mono + run, 0.0f);

        for (int c = 0; c < numChannels; ++c)
        {
            const auto* input = channelData[c] + done;
            auto* stored = rings[(size_t) c].data() + slot;

            for (int i = 0; i < run; ++i)
            {
                stored[i] = finiteOrSilence (input[i]);
                mono[i] += stored[i];
            }
        }

        done += run;
        writeCount += run;
    }
}

void PitchShifter::advanceDelay (bool on, double targetRatio) noexcept
{
    const auto previousRatio = ratio;
    ratio += (targetRatio - ratio) * ratioCoefficient;

    // A shift held still reads from a table of its own widening once it is built.
    if (on && ratio == previousRatio)
        sincTable.request (readerWideningFor (ratio));

    if (sincTable.getBuilding() != 0.0 && writeCount % samplesPerTableRow == 0)
        sincTable.build (1);

    wet = on ? std::min (wet + wetStep, 1.0f) : std::max (wet - wetStep, 0.0f);

    // Reading faster than the input arrives eats into the delay; reading slower builds it up.
    const auto drift = 1.0 - ratio;
    delay += drift;

    if (fading)
    {
        fadeDelay += drift;
    }
    else if (ratio < 1.0 - steadyRatioTolerance)
    {
        if (delay >= searchRange + baseDelay + margin * (1.0 - ratio))
            spliceToward (baseDelay);
    }
    else if (ratio > 1.0 + steadyRatioTolerance)
    {
        const auto stretch = ratio - 1.0;

        if (delay <= fadeLength * stretch + kernelReach (ratio))
            spliceToward ((fadeLength + margin) * stretch + kernelReach (ratio));
    }

    delay = delay > length - ringReserve ? (double) (length - ringReserve) : std::max (delay, 1.0);
}

void PitchShifter::spliceToward (double base) noexcept
{
    const auto reference = writeCount - (int64_t) std::llround (delay);
    const auto nearest = (int64_t) std::ceil (base);
    gather (heardWindow, reference - 1, searchStep, 0, windowTaps);

    double heardEnergy = 0.0;

    for (const auto sample : heardWindow)
        heardEnergy += sample * sample;

    // Over silence every candidate matches equally: take the middle of the range.
    const auto best = heardEnergy > silentEnergy ? bestMatch (nearest) : (double) (nearest + searchRange / 2);

    fadeDelay = best;
    fading = true;
    fadePosition = 0;
}

void PitchShifter::gather (std::vector<double>& window, int64_t newest, int step, int from, int count) const noexcept
{
    for (auto i = (size_t) from; i < (size_t) (from + count); ++i)
        window[i] = monoRing[(size_t) ((newest - (int64_t) i * step) & mask)];
}

void PitchShifter::scoreCandidates (const std::vector<double>& heard, const std::vector<double>& candidates, int taps,
                                    int first, int count) noexcept
{
    // Candidate q's window is candidates[q .. q + taps), so its energy slides along from one to
    // the next. Each score goes where its cross product was.
    const auto* window = candidates.data() + first;
    double candidateEnergy = 0.0;

    for (int i = 0; i < taps; ++i)
        candidateEnergy += window[i] * window[i];

    readKernels().matchProducts (heard.data(), window, taps, count, crossProducts.data());

    for (int q = 0; q < count; ++q)
    {
        const auto* candidate = window + q;
        crossProducts[(size_t) q] /= std::sqrt (silentEnergy + std::max (candidateEnergy, 0.0));

        if (q + 1 < count)
            candidateEnergy += candidate[taps] * candidate[taps] - candidate[0] * candidate[0];
    }
}

double PitchShifter::bestMatch (int64_t nearest) noexcept
{
    // Candidate q lies q * searchStep samples further back than the nearest one. A coarse pass
    // scores every second candidate on every second sample, a quarter of the products; the fine
    // pass scores every candidate on every sample around the coarse pass's best peaks.
    const auto newest = writeCount - nearest - 1;

    for (size_t j = 0; j < coarseHeard.size(); ++j)
        coarseHeard[j] = heardWindow[2 * j];

    gather (coarseCandidates, newest, 2 * searchStep, 0, coarseCount + coarseTaps - 1);
    scoreCandidates (coarseHeard, coarseCandidates, coarseTaps, 0, coarseCount);

    // The best peaks, best first (a peak scores at least as well as both neighbours).
    std::array<int, coarsePeaks> peaks;
    std::array<double, coarsePeaks> peakScores;
    peaks.fill (-1);
    peakScores.fill (-1.0e30);

    for (int m = 0; m < coarseCount; ++m)
    {
        const auto score = crossProducts[(size_t) m];

        if ((m > 0 && crossProducts[(size_t) (m - 1)] > score) || (m + 1 < coarseCount && crossProducts[(size_t) (m + 1)] > score)
            || ! (score > peakScores.back()))
            continue;

        auto place = coarsePeaks - 1;

        for (; place > 0 && score > peakScores[(size_t) (place - 1)]; --place)
        {
            peaks[(size_t) place] = peaks[(size_t) (place - 1)];
            peakScores[(size_t) place] = peakScores[(size_t) (place - 1)];
        }

        peaks[(size_t) place] = m;
        peakScores[(size_t) place] = score;
    }

    gather (candidateWindows, newest, searchStep, 0, candidateCount + windowTaps - 1);
    auto best = 0;
    auto bestScore = -1.0e30;

    for (const auto peak : peaks)
    {
        if (peak < 0)
            continue;

        const auto first = std::max (0, 2 * peak - fineSearchReach);
        const auto count = std::min (candidateCount - 1, 2 * peak + fineSearchReach) - first + 1;
        scoreCandidates (heardWindow, candidateWindows, windowTaps, first, count);

        // Ties go to the nearer candidate, as a pass over all of them in order would take it.
        for (int q = 0; q < count; ++q)
        {
            const auto score = crossProducts[(size_t) q];

            if (score > bestScore || (score == bestScore && first + q < best))
            {
                bestScore = score;
                best = first + q;
            }
        }
    }

    return (double) (nearest + (int64_t) best * searchStep);
}

void PitchShifter::queueSample (float* const* channelData, int numChannels, int sampleIndex) noexcept
{
    // A run's reads share one rate and one table: a new ratio or a table taking over renders
    // what came before first, while the table it read is still whole.
    const auto& table = sincTable.rows();

    if (queuedCount == samplesPerRun
        || (queuedCount > 0 && (ratio != runRatio || table.rows != runTable.rows || table.widening != runTable.widening)))
        renderRun (channelData, numChannels);

    if (queuedCount == 0)
    {
        runRatio = ratio;
        runTable = table;
    }

    // All channels share the read point, so the reader weighs its taps once for them all; the
    // splice's second voice is read only while its crossfade runs.
    const auto newest = (double) writeCount;
    const auto run = (size_t) queuedCount++;
    queued[run] = { sampleIndex, (size_t) (writeCount & mask), wet, fading ? fadeWeights[(size_t) fadePosition] : -1.0f };
    queuedReads[(size_t) queuedReadCount++] = { newest - delay, newest, shiftedRun[run].data() };

    if (fading)
        queuedReads[(size_t) queuedReadCount++] = { newest - fadeDelay, newest, splicedRun[run].data() };

    if (fading && ++fadePosition >= fadeLength)
    {
        delay = fadeDelay;
        fading = false;
    }
}

void PitchShifter::renderRun (float* const* channelData, int numChannels) noexcept
{
    // The run's later samples are stored before its reads: they must not reach what it reads.
    static_assert (samplesPerRun + widestKernelTaps / 2 < ringReserve);

    std::array<const float*, maxChannels> channelRings {};

    for (int c = 0; c < numChannels; ++c)
        channelRings[(size_t) c] = rings[(size_t) c].data();

    readHistoryFrames (channelRings.data(), numChannels, length, queuedReads.data(), queuedReadCount, runRatio, runTable);

    for (int s = 0; s < queuedCount; ++s)
    {
        const auto& sample = queued[(size_t) s];
        auto& shifted = shiftedRun[(size_t) s];

        if (sample.fadeWeight >= 0.0f)
            for (int c = 0; c < numChannels; ++c)
                shifted[(size_t) c] += (splicedRun[(size_t) s][(size_t) c] - shifted[(size_t) c]) * sample.fadeWeight;

        for (int c = 0; c < numChannels; ++c)
        {
            const auto dry = rings[(size_t) c][sample.slot];
            channelData[c][sample.sampleIndex] = dry + (shifted[(size_t) c] - dry) * sample.wet;
        }
    }

    queuedCount = 0;
    queuedReadCount = 0;
}
