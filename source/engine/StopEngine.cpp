#include "engine/StopEngine.h"

#include "engine/BeatLengths.h"
#include "engine/ReadHistory.h"

#include <xsimd/xsimd.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
    constexpr double fallbackBeatsPerBar = 4.0;

    // The history keeps a few samples beyond the longest lag for the reader's kernel.
    constexpr int historyMargin = (int) readerKernelHalfWidth;
    constexpr int shortestHistory = 1024;
    constexpr double longestHistorySamples = 67108864.0;   // per channel, whatever the rate

    constexpr double crossfadeSeconds = 0.004;
    constexpr double reverseBendSeconds = 0.03;

    // A lag change of more than this per sample is heard as a jump and crossfaded, not played.
    constexpr double largestPlayedLagChange = 8.0;
    constexpr float audibleGain = 0.001f;

    constexpr double fastestShownSpeed = 3.0;

    // Song positions summed from block offsets carry rounding; a position this close to a grid
    // line counts as on it, so a line that the host reaches exactly fires on that sample.
    constexpr double gridToleranceBeats = 1.0e-9;

    double finiteOr (double value, double fallback) noexcept
    {
        return std::isfinite (value) ? value : fallback;
    }

    /** Copies a run of input into the history and out again, a sample that is not a number as
        silence; input and output may be the same. */
    void storeFinite (const float* input, float* stored, float* output, int count) noexcept
    {
        using Floats = xsimd::batch<float>;
        constexpr int lanes = (int) Floats::size;
        const Floats largest (std::numeric_limits<float>::max());
        int i = 0;

        for (; i + lanes <= count; i += lanes)
        {
            const auto x = Floats::load_unaligned (input + i);
            const auto y = xsimd::select (xsimd::abs (x) <= largest, x, Floats (0.0f));
            y.store_unaligned (stored + i);
            y.store_unaligned (output + i);
        }

        for (; i < count; ++i)
        {
            const auto x = input[i];
            stored[i] = std::isfinite (x) ? x : 0.0f;
            output[i] = stored[i];
        }
    }

    /** Controls with every number made safe to compute with. */
    EngineControls sanitised (EngineControls controls) noexcept
    {
        controls.stopShape = (float) std::clamp (finiteOr (controls.stopShape, 0.0), -1.0, 1.0);
        controls.stopBeats = std::clamp (finiteOr (controls.stopBeats, shortestLengthBeats), shortestLengthBeats, longestLengthBeats);
        controls.startBeats = std::clamp (finiteOr (controls.startBeats, shortestLengthBeats), shortestLengthBeats, longestLengthBeats);
        controls.stayBeats = finiteOr (controls.stayBeats, 0.0);
        controls.drive = (float) finiteOr (controls.drive, 0.0);
        controls.scratch = (float) finiteOr (controls.scratch, 1.0);
        return controls;
    }
}

//==============================================================================
void StopEngine::prepare (double newSampleRate, int numChannels, double historySeconds, EngineStatus& status)
{
    sampleRate = cleanSampleRate (newSampleRate);

    const auto channels = std::max (1, numChannels);
    const auto seconds = std::max (0.0, finiteOr (historySeconds, 0.0));
    const auto wanted = std::min (std::ceil (sampleRate * seconds) + historyMargin, longestHistorySamples);
    const auto newLength = std::max (shortestHistory, (int) wanted);

    if (newLength != length || channels != historyChannels)
    {
        history = ResidentSamples ((size_t) channels * (size_t) newLength);
        writeCount = 0;
        length = newLength;
        historyChannels = channels;
        historyRings.resize ((size_t) channels);
        played.assign ((size_t) channels, 0.0f);
        fadingOut.assign ((size_t) channels, 0.0f);
    }

    maxLag = length - historyMargin;
    fadeLength = std::max (1, (int) std::lround (sampleRate * crossfadeSeconds));
    character.prepare (sampleRate);
    reverseStep = 2.0 / std::max (sampleRate * reverseBendSeconds, 1.0);

    prepareHistoryReader();
    reset (status);
}

void StopEngine::reset (EngineStatus& status) noexcept
{
    // Only what was written since the history was last clear holds sound.
    const auto written = (size_t) std::clamp (writeCount, int64_t { 0 }, (int64_t) length);

    for (int c = 0; c < historyChannels; ++c)
        std::fill_n (history.data() + (size_t) c * (size_t) length, written, 0.0f);

    writeCount = 0;

    motion.reset();
    stopHeld = reverseHeld = false;
    reverseArmed = reverseActive = false;
    reverseRate = 1.0;
    reverseLag = 0.0;

    previousLag = 0.0;
    previousEndPosition = 0.0;
    previousPlaying = false;
    fadeFromLag = 0.0;
    fadeCount = 0;

    character.reset();
    drive.reset();

    snapshot = PatternSnapshot {};   // and the next hand-over fills it again
    cueTrack.clear();
    measuredSpeed = 1.0;
    lastCue = {};
    lastPattern = {};

    status.resetEngineFields();
}

//==============================================================================
SegmentClock StopEngine::clockFor (const HostTransport& transport) const noexcept
{
    SegmentClock clock;
    clock.playing = transport.playing && std::isfinite (transport.ppq);
    clock.ppq = finiteOr (transport.ppq, 0.0);

    clock.samplesPerBeat = samplesPerBeatAt (sampleRate, transport.bpm);

    const auto beatsPerBar = finiteOr (transport.beatsPerBar, fallbackBeatsPerBar);
    clock.beatsPerBar = std::max (beatsPerBar, 1.0);
    return clock;
}

void StopEngine::process (float* const* channelData, int numChannels, int startSample, int numSamples,
                          const EngineControls& rawControls, const HostTransport& transport,
                          EngineStatus& status) noexcept
{
    if (length == 0 || numSamples <= 0 || channelData == nullptr)
        return;

    const auto controls = sanitised (rawControls);
    const auto clock = clockFor (transport);
    const auto samplesPerBeat = clock.samplesPerBeat;
    const auto channels = std::min (historyChannels, std::max (0, numChannels));

    // Pointed again on every block, so a copied engine reads its own history.
    for (size_t c = 0; c < historyRings.size(); ++c)
        historyRings[c] = history.data() + c * (size_t) length;

    drive.setDrive (controls.drive);
    patternCursors = {};
    cueTrack.collect (snapshot, clock, numSamples, controls);
    applyPressEdges (controls, clock);
    measuredSpeed = 1.0;

    CueOutput cue;
    PatternOutput pattern;

    // When nothing moves the sound the whole block is the input, stored as it passes.
    if (blockIsStill (controls, clock))
    {
        passStill (channelData, channels, startSample, numSamples, controls.machine);
        pattern = patternAt (clock.ppq + (numSamples - 1) / samplesPerBeat, controls, cue, clock);
    }
    else
    {
        const auto cuesPlay = clock.playing && cueTrack.getActiveCount() > 0;
        const PatternChoice choice { controls.midiPattern, 0, 0.0, controls.patternChoice };
        const auto patternMayPlay = cuesPlay || (clock.playing && PatternPlayer::choosesPattern (choice));

        // Where the next sample goes in the rings, stepped along with the count of samples written.
        auto slot = writeCount % length;

        // Each run's samples are read one by one; then each channel's run goes through the
        // machine filter and the drive as a whole.
        for (int runStart = 0; runStart < numSamples; runStart += runLength)
        {
            const auto runEnd = std::min (numSamples, runStart + runLength);

            for (int i = runStart; i < runEnd; ++i)
            {
                // The song position is worked out only where something waits for it.
                const auto position = clock.ppq + i / samplesPerBeat;
                const auto waitsForGrid = motion.getState() == StopState::waiting || reverseArmed;

                if (clock.playing && (i > 0 || previousPlaying) && waitsForGrid)
                    fireOnGrid (position, i > 0 ? clock.ppq + (i - 1) / samplesPerBeat : previousEndPosition, controls, clock);

                stepReverse();
                motion.leaveStandstillIfDue (controls, stopHeld, samplesPerBeat);
                motion.step (maxLag, sampleRate);

                // Without cues every sample's cue output is the default the block started with.
                if (cuesPlay)
                    cue = cueTrack.at (snapshot, position, controls, clock, sampleRate);

                // Without a pattern every sample has no lag and full volume; only the last sample's
                // place in the bar is published, so it alone is worked out, after the loop.
                if (patternMayPlay)
                    pattern = patternAt (position, controls, cue, clock);

                const auto ownStop = motion.isActive();
                const auto speed = motion.getSpeed();
                const auto wobble = ownStop ? character.stepTapeWobble (speed, motion.getSeconds(), controls.machine) : 0.0;
                const auto summed = pattern.lag + motion.getLag() + cue.lag + reverseLag + wobble;
                const auto totalLag = std::isfinite (summed) ? std::clamp (summed, 0.0, maxLag) : 0.0;

                const auto readRate = readRateAfterJumpTest (totalLag);

                const auto stopGain = motion.getState() == StopState::stopped ? 0.0 : MachineCharacter::machineGain (speed, controls.machine);
                character.updateGain (stopGain * pattern.volume * cue.gain);

                const auto cueStops = cue.state != StopState::playing;
                const auto moved = totalLag > 0.5 || ownStop || reverseActive || cue.reverse || cueStops;
                const auto level = character.scratchFactor (moved, controls.scratch) * character.getGain();

                filterSpeeds[(size_t) (i - runStart)] = ownStop ? speed : (cueStops ? cue.speed : 1.0);

                renderFrame (channelData, channels, startSample + i, (size_t) slot, totalLag, readRate, level);

                if (fadeCount > 0)
                    --fadeCount;

                ++writeCount;

                if (++slot == length)
                    slot = 0;
            }

            shapeRun (channelData, channels, startSample + runStart, runEnd - runStart, controls.machine);
        }

        if (! patternMayPlay)
            pattern = patternAt (clock.ppq + (numSamples - 1) / samplesPerBeat, controls, cue, clock);
    }

    lastCue = cue;
    lastPattern = pattern;
    previousPlaying = clock.playing;
    previousEndPosition = clock.ppq + (numSamples - 1) / samplesPerBeat;
    publish (status, clock);
}

void StopEngine::applyPressEdges (const EngineControls& controls, const SegmentClock& clock) noexcept
{
    const auto samplesPerBeat = clock.samplesPerBeat;
    const auto actsAtOnce = controls.quantize == Quantize::now || ! clock.playing;

    if (controls.stopPressed && ! stopHeld)
    {
        stopHeld = true;

        if (const auto state = motion.getState(); state == StopState::playing || state == StopState::spinningUp)
        {
            if (actsAtOnce)
                motion.beginStopping (controls.stopBeats, controls.stopShape, samplesPerBeat);
            else
                motion.wait();
        }
    }
    else if (! controls.stopPressed && stopHeld)
    {
        stopHeld = false;

        if (controls.stayBeats < 0.0)
            motion.beginStarting (controls.start, controls.startBeats, samplesPerBeat);
    }

    if (motion.getState() == StopState::waiting && ! clock.playing)
        motion.beginStopping (controls.stopBeats, controls.stopShape, samplesPerBeat);

    if (controls.reversePressed && ! reverseHeld)
    {
        reverseHeld = true;

        if (actsAtOnce)
            reverseActive = true;
        else
            reverseArmed = true;
    }
    else if (! controls.reversePressed && reverseHeld)
    {
        reverseHeld = reverseArmed = reverseActive = false;
        reverseRate = 1.0;
        reverseLag = 0.0;
    }

    if (reverseArmed && ! clock.playing)
    {
        reverseArmed = false;
        reverseActive = true;
    }
}

void StopEngine::fireOnGrid (double position, double previousPosition, const EngineControls& controls,
                             const SegmentClock& clock) noexcept
{
    const auto waiting = motion.getState() == StopState::waiting;

    if (! waiting && ! reverseArmed)
        return;

    const auto grid = controls.quantize == Quantize::nextBar ? clock.beatsPerBar : 1.0;

    if (std::floor ((position + gridToleranceBeats) / grid) <= std::floor ((previousPosition + gridToleranceBeats) / grid))
        return;

    if (waiting)
        motion.beginStopping (controls.stopBeats, controls.stopShape, clock.samplesPerBeat);

    if (reverseArmed)
    {
        reverseArmed = false;
        reverseActive = true;
    }
}

void StopEngine::stepReverse() noexcept
{
    if (! reverseActive)
        return;

    // The record is pulled back: the rate bends from forward to backward, then stays there.
    reverseRate = std::max (reverseRate - reverseStep, -1.0);
    reverseLag = std::min (reverseLag + 1.0 - reverseRate, maxLag);
}

//==============================================================================
PatternOutput StopEngine::patternAt (double position, const EngineControls& controls,
                                     const CueOutput& cue, const SegmentClock& clock) noexcept
{
    const PatternChoice choice { controls.midiPattern, cue.pattern, cue.patternStart, controls.patternChoice };
    return PatternPlayer::at (snapshot, choice, { clock.playing, position, clock.beatsPerBar, clock.samplesPerBeat },
                              patternCursors);
}

//==============================================================================
double StopEngine::readRateAfterJumpTest (double totalLag) noexcept
{
    const auto change = totalLag - previousLag;
    auto readRate = 1.0;

    if (std::abs (change) <= largestPlayedLagChange)
    {
        readRate = std::abs (1.0 - change);
        measuredSpeed = 1.0 - change;
    }
    else if (character.getGain() > audibleGain)
    {
        // The old read head keeps playing from where it was and fades out under the new one.
        fadeCount = fadeLength;
        fadeFromLag = previousLag;
    }

    previousLag = totalLag;
    return readRate;
}

bool StopEngine::blockIsStill (const EngineControls& controls, const SegmentClock& clock) const noexcept
{
    const PatternChoice choice { controls.midiPattern, 0, 0.0, controls.patternChoice };
    const auto patternPlays = clock.playing && PatternPlayer::choosesPattern (choice);
    const auto cuesPlay = clock.playing && cueTrack.getActiveCount() > 0;

    return motion.getState() == StopState::playing && ! reverseActive && ! reverseArmed && reverseLag == 0.0
           && ! patternPlays && ! cuesPlay && previousLag == 0.0 && fadeCount == 0
           && character.getGain() == 1.0f && character.getScratchMix() == 0.0f
           && MachineCharacter::machineGain (1.0, controls.machine) == 1.0 && ! drive.isOn();
}

void StopEngine::passStill (float* const* channelData, int channels, int startSample, int numSamples, Machine machine) noexcept
{
    // What every sample of the block would do: the motion at rest, the read head on the newest
    // sample at full gain, the machine's filter open.
    motion.step (maxLag, sampleRate);
    const MachineFilter open;

    for (int channel = 0; channel < channels; ++channel)
    {
        auto* ring = history.data() + (size_t) channel * (size_t) length;
        auto* samples = channelData[channel] + startSample;
        auto slot = (int) (writeCount % length);

        // In at most two runs, split where the ring wraps.
        for (int done = 0; done < numSamples;)
        {
            const auto run = std::min (numSamples - done, length - slot);
            storeFinite (samples + done, ring + slot, samples + done, run);
            done += run;
            slot = 0;
        }

        if (channel < maxProcessedChannels && MachineCharacter::isFiltering (machine))
            for (int i = 0; i < numSamples; ++i)
                samples[i] = character.filterSample (channel, samples[i], machine, open);
    }

    drive.endSample();
    writeCount += numSamples;
}

void StopEngine::renderFrame (float* const* channelData, int channels, int sampleIndex, size_t slot, double totalLag,
                              double readRate, float level) noexcept
{
    // A sample that is not a number is stored as silence, so a bad block costs only that block
    // instead of poisoning every read that later passes over it.
    for (int channel = 0; channel < channels; ++channel)
    {
        const auto input = channelData[channel][sampleIndex];
        history.data()[(size_t) channel * (size_t) length + slot] = std::isfinite (input) ? input : 0.0f;
    }

    // Every channel is read at the same point, so the reader weighs its taps once for them all.
    const auto newest = (double) writeCount;
    readHistoryFrame (historyRings.data(), channels, length, newest - totalLag, newest, readRate, played.data());

    if (fadeCount > 0)
        readHistoryFrame (historyRings.data(), channels, length, newest - fadeFromLag, newest, 1.0, fadingOut.data());

    for (int channel = 0; channel < channels; ++channel)
    {
        auto y = played[(size_t) channel];

        if (fadeCount > 0)
        {
            const auto w = (float) fadeCount / (float) fadeLength;
            y = w * fadingOut[(size_t) channel] + (1.0f - w) * y;
        }

        channelData[channel][sampleIndex] = y * level;
    }
}

void StopEngine::shapeRun (float* const* channelData, int channels, int startSample, int count, Machine machine) noexcept
{
    // The filter and the drive keep their own memory per channel and sample, and nothing else
    // depends on them, so a channel's run goes through each in one go.
    const auto filtering = MachineCharacter::isFiltering (machine);

    if (filtering)
        character.filtersFor (filterSpeeds.data(), count, machine, filterCoefficients.data(), filterMixes.data());

    for (int channel = 0; channel < std::min (channels, maxProcessedChannels); ++channel)
    {
        auto* samples = channelData[channel] + startSample;

        if (filtering)
            character.filterRun (channel, samples, count, machine, filterCoefficients.data(), filterMixes.data());

        if (drive.isOn())
            drive.processRun (channel, samples, count);
    }

    drive.endSample();
}

void StopEngine::publish (EngineStatus& status, const SegmentClock& clock) const noexcept
{
    const auto cueStops = lastCue.state != StopState::playing;
    const auto shownSpeed = motion.isActive() ? motion.getSpeed() : (cueStops ? lastCue.speed : measuredSpeed);

    status.speed = (float) std::clamp (shownSpeed, -fastestShownSpeed, fastestShownSpeed);
    const auto ownState = motion.getState();
    status.stopState = (int) (ownState != StopState::playing ? ownState : lastCue.state);
    status.patternProgress = clock.playing ? lastPattern.progress : -1.0f;
    status.patternNumber = clock.playing ? lastPattern.number : 0;
    status.reversing = lastCue.reverse || reverseActive;
    status.playSeconds = ((double) writeCount - previousLag) / sampleRate;
}
