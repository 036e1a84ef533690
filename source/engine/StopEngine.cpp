#include "engine/StopEngine.h"

#include "engine/BeatLengths.h"
#include "engine/ReadHistory.h"

#include <algorithm>
#include <cmath>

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
        history = std::vector<float> ((size_t) channels * (size_t) newLength, 0.0f);
        length = newLength;
        historyChannels = channels;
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
    std::fill (history.begin(), history.end(), 0.0f);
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

    snapshot.patterns.fill (Pattern {});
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

    drive.setDrive (controls.drive);
    cueTrack.collect (snapshot, clock, numSamples, controls);
    applyPressEdges (controls, clock);
    measuredSpeed = 1.0;

    CueOutput cue;
    PatternOutput pattern;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto position = clock.ppq + i / samplesPerBeat;

        if (clock.playing && (i > 0 || previousPlaying))
            fireOnGrid (position, i > 0 ? clock.ppq + (i - 1) / samplesPerBeat : previousEndPosition, controls, clock);

        stepReverse();
        motion.leaveStandstillIfDue (controls, stopHeld, samplesPerBeat);
        motion.step (maxLag, sampleRate);

        cue = clock.playing && cueTrack.getActiveCount() > 0 ? cueTrack.at (snapshot, position, controls, clock, sampleRate)
                                                             : CueOutput {};
        pattern = patternAt (position, controls, cue, clock);

        const auto ownStop = motion.isActive();
        const auto speed = motion.getSpeed();
        const auto wobble = ownStop ? tapeWobble (speed, motion.getSeconds(), controls.machine) : 0.0;
        const auto summed = pattern.lag + motion.getLag() + cue.lag + reverseLag + wobble;
        const auto totalLag = std::isfinite (summed) ? std::clamp (summed, 0.0, maxLag) : 0.0;

        const auto readRate = readRateAfterJumpTest (totalLag);

        const auto stopGain = motion.getState() == StopState::stopped ? 0.0 : MachineCharacter::machineGain (speed, controls.machine);
        character.updateGain (stopGain * pattern.volume * cue.gain);

        const auto cueStops = cue.state != StopState::playing;
        const auto moved = totalLag > 0.5 || ownStop || reverseActive || cue.reverse || cueStops;
        const auto level = character.scratchFactor (moved, controls.scratch) * character.getGain();

        const auto filterSpeed = ownStop ? speed : (cueStops ? cue.speed : 1.0);
        const auto filter = character.filterFor (filterSpeed, controls.machine);

        for (int channel = 0; channel < channels; ++channel)
        {
            auto& sample = channelData[channel][startSample + i];
            sample = renderChannel (channel, sample, totalLag, readRate, level, controls.machine, filter);
        }

        drive.endSample();

        if (fadeCount > 0)
            --fadeCount;

        ++writeCount;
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
                                     const CueOutput& cue, const SegmentClock& clock) const noexcept
{
    const PatternChoice choice { controls.midiPattern, cue.pattern, cue.patternStart, controls.patternChoice };
    return PatternPlayer::at (snapshot, choice, { clock.playing, position, clock.beatsPerBar, clock.samplesPerBeat });
}

double StopEngine::tapeWobble (double atSpeed, double seconds, Machine machine) const noexcept
{
    return MachineCharacter::tapeWobble (atSpeed, seconds, machine, sampleRate);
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

float StopEngine::renderChannel (int channel, float input, double totalLag, double readRate, float level,
                                 Machine machine, MachineFilter filter) noexcept
{
    auto* ring = history.data() + (size_t) channel * (size_t) length;

    // A sample that is not a number is stored as silence, so a bad block costs only that block
    // instead of poisoning every read that later passes over it.
    ring[writeCount % length] = std::isfinite (input) ? input : 0.0f;

    const auto newest = (double) writeCount;
    auto y = readHistory (ring, length, newest - totalLag, newest, readRate);

    if (fadeCount > 0)
    {
        const auto w = (float) fadeCount / (float) fadeLength;
        y = w * readHistory (ring, length, newest - fadeFromLag, newest, 1.0) + (1.0f - w) * y;
    }

    y *= level;

    if (channel < maxProcessedChannels)
    {
        y = character.filterSample (channel, y, machine, filter);

        if (drive.isOn())
            y = drive.processSample (channel, y);
    }

    return y;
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
