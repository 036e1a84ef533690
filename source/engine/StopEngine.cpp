#include "engine/StopEngine.h"

#include "engine/BeatLengths.h"
#include "engine/ReadHistory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    constexpr double fallbackBeatsPerBar = 4.0;

    // The history keeps a few samples beyond the longest lag for the reader's kernel.
    constexpr int historyMargin = 16;
    constexpr int shortestHistory = 1024;
    constexpr double longestHistorySamples = 67108864.0;   // per channel, whatever the rate

    constexpr double crossfadeSeconds = 0.004;
    constexpr double reverseBendSeconds = 0.03;

    // A lag change of more than this per sample is heard as a jump and crossfaded, not played.
    constexpr double largestPlayedLagChange = 8.0;
    constexpr float audibleGain = 0.001f;

    constexpr double cueActivityMarginBeats = 0.01;
    constexpr double shapeBase = 3.0;
    constexpr double fastestShownSpeed = 3.0;
    constexpr double reverseCueLagPerBeat = 2.0;   // the song moves on one beat, the sound back one

    // Song positions summed from block offsets carry rounding; a position this close to a grid
    // line counts as on it, so a line that the host reaches exactly fires on that sample.
    constexpr double gridToleranceBeats = 1.0e-9;

    bool isStopCue (const Cue& cue) noexcept
    {
        return cue.kind != CueKind::pattern && cue.kind != CueKind::reverse;
    }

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

    double shapeExponentOf (float shape) noexcept
    {
        return std::pow (shapeBase, (double) shape);
    }

    double spinTailBeats (const EngineControls& controls) noexcept
    {
        return controls.start == StartMode::spinUp ? controls.startBeats : 0.0;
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

    stopState = StopState::playing;
    stopHeld = reverseHeld = false;
    reverseArmed = reverseActive = false;
    reverseRate = 1.0;
    reverseLag = 0.0;

    progress = progressStep = 0.0;
    speed = startSpeed = 1.0;
    shapeExponent = 1.0;
    stopLag = 0.0;
    stoppedSamples = 0.0;

    previousLag = 0.0;
    previousEndPosition = 0.0;
    previousPlaying = false;
    fadeFromLag = 0.0;
    fadeCount = 0;

    stopSeconds = 0.0;
    character.reset();
    drive.reset();

    snapshot.patterns.fill (Pattern {});
    activeCount = 0;
    measuredSpeed = 1.0;
    lastCue = {};
    lastPattern = {};

    status.resetEngineFields();
}

//==============================================================================
StopEngine::SegmentClock StopEngine::clockFor (const HostTransport& transport) const noexcept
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
    collectActiveCues (clock, numSamples, controls);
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
        leaveStandstillIfDue (controls, samplesPerBeat);
        stepStopMotion();

        cue = clock.playing && activeCount > 0 ? cuesAt (position, controls, clock) : CueOutput {};
        pattern = patternAt (position, controls, cue, clock);

        const auto ownStop = ownStopIsActive();
        const auto wobble = ownStop ? tapeWobble (speed, stopSeconds, controls.machine) : 0.0;
        const auto summed = pattern.lag + stopLag + cue.lag + reverseLag + wobble;
        const auto totalLag = std::isfinite (summed) ? std::clamp (summed, 0.0, maxLag) : 0.0;

        const auto readRate = readRateAfterJumpTest (totalLag);

        const auto stopGain = stopState == StopState::stopped ? 0.0 : machineGain (speed, controls.machine);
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

//==============================================================================
void StopEngine::collectActiveCues (const SegmentClock& clock, int numSamples, const EngineControls& controls) noexcept
{
    activeCount = 0;

    if (! clock.playing || snapshot.cueCount <= 0)
        return;

    const auto begin = clock.ppq;
    const auto end = begin + numSamples / clock.samplesPerBeat;
    const auto spinTail = spinTailBeats (controls);
    const auto count = std::clamp (snapshot.cueCount, 0, maxCues);

    for (int index = 0; index < count; ++index)
    {
        const auto& cue = snapshot.cues[(size_t) index];
        const auto tail = isStopCue (cue) ? spinTail : 0.0;
        const auto lastBeat = cue.start + std::max (cue.length, Cue::shortestLength) + tail + cueActivityMarginBeats;

        if (cue.start <= end && begin <= lastBeat)
            activeCues[(size_t) activeCount++] = index;
    }
}

void StopEngine::applyPressEdges (const EngineControls& controls, const SegmentClock& clock) noexcept
{
    const auto samplesPerBeat = clock.samplesPerBeat;
    const auto actsAtOnce = controls.quantize == Quantize::now || ! clock.playing;

    if (controls.stopPressed && ! stopHeld)
    {
        stopHeld = true;

        if (stopState == StopState::playing || stopState == StopState::spinningUp)
        {
            if (actsAtOnce)
                beginStopping (controls, samplesPerBeat);
            else
                stopState = StopState::waiting;
        }
    }
    else if (! controls.stopPressed && stopHeld)
    {
        stopHeld = false;

        if (controls.stayBeats < 0.0)
            beginStarting (controls, samplesPerBeat);
    }

    if (stopState == StopState::waiting && ! clock.playing)
        beginStopping (controls, samplesPerBeat);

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
    const auto waiting = stopState == StopState::waiting;

    if (! waiting && ! reverseArmed)
        return;

    const auto grid = controls.quantize == Quantize::nextBar ? clock.beatsPerBar : 1.0;

    if (std::floor ((position + gridToleranceBeats) / grid) <= std::floor ((previousPosition + gridToleranceBeats) / grid))
        return;

    if (waiting)
        beginStopping (controls, clock.samplesPerBeat);

    if (reverseArmed)
    {
        reverseArmed = false;
        reverseActive = true;
    }
}

StopEngine::CueOutput StopEngine::cuesAt (double position, const EngineControls& controls,
                                          const SegmentClock& clock) const noexcept
{
    CueOutput out;
    auto reverseTaken = false;
    auto stopTaken = false;
    auto latestPatternStart = -std::numeric_limits<double>::infinity();
    const auto spinTail = spinTailBeats (controls);

    for (int a = 0; a < activeCount; ++a)
    {
        const auto& cue = snapshot.cues[(size_t) activeCues[(size_t) a]];
        const auto sinceStart = position - cue.start;

        if (sinceStart < 0.0)
            continue;

        const auto cueLength = std::max (cue.length, Cue::shortestLength);

        if (cue.kind == CueKind::reverse)
        {
            if (sinceStart < cueLength && ! reverseTaken)
            {
                reverseTaken = true;
                out.reverse = true;
                out.lag += reverseCueLagPerBeat * sinceStart * clock.samplesPerBeat;
            }
        }
        else if (cue.kind == CueKind::pattern)
        {
            if (sinceStart < cueLength && cue.pattern >= 1 && cue.pattern <= PatternSnapshot::numSlots
                && cue.start > latestPatternStart)
            {
                latestPatternStart = cue.start;
                out.pattern = cue.pattern;
                out.patternStart = cue.start;
            }
        }
        else if (! stopTaken && sinceStart < cueLength + spinTail)
        {
            stopTaken = true;
            applyStopCue (sinceStart, cueLength, controls, clock, out);
        }
    }

    return out;
}

void StopEngine::applyStopCue (double sinceStart, double cueLength, const EngineControls& controls,
                               const SegmentClock& clock, CueOutput& out) const noexcept
{
    // The engine's own stop in closed form: the lag is the integral of (1 - speed) so far.
    const auto samplesPerBeat = clock.samplesPerBeat;
    const auto slow = std::min (controls.stopBeats, cueLength);
    const auto exponent = shapeExponentOf (controls.stopShape);

    if (sinceStart < slow)
    {
        const auto t = sinceStart / slow;
        out.speed = 1.0 - std::pow (t, exponent);
        out.lag = slow * samplesPerBeat * std::pow (t, exponent + 1.0) / (exponent + 1.0);
        out.gain = (float) machineGain (out.speed, controls.machine);
        out.state = StopState::stopping;
    }
    else if (sinceStart < cueLength)
    {
        out.speed = 0.0;
        out.lag = slow * samplesPerBeat / (exponent + 1.0) + (sinceStart - slow) * samplesPerBeat;
        out.gain = 0.0f;
        out.state = StopState::stopped;
    }
    else
    {
        const auto spin = spinTailBeats (controls);
        const auto s = (sinceStart - cueLength) / spin;
        out.speed = s;
        out.lag = (s - s * s * 0.5) * spin * samplesPerBeat;
        out.gain = (float) machineGain (s, controls.machine);
        out.state = StopState::spinningUp;
    }

    out.seconds = sinceStart * samplesPerBeat / sampleRate;
    out.lag += tapeWobble (out.speed, out.seconds, controls.machine);
}

//==============================================================================
void StopEngine::beginStopping (const EngineControls& controls, double samplesPerBeat) noexcept
{
    shapeExponent = shapeExponentOf (controls.stopShape);
    startSpeed = speed;
    progress = 0.0;
    stopSeconds = 0.0;
    stopState = StopState::stopping;
    progressStep = 1.0 / std::max (samplesPerBeat * controls.stopBeats, 1.0);
}

void StopEngine::beginStarting (const EngineControls& controls, double samplesPerBeat) noexcept
{
    if (stopState == StopState::waiting)
    {
        stopState = StopState::playing;
        return;
    }

    if (stopState != StopState::stopping && stopState != StopState::stopped)
        return;

    if (controls.start == StartMode::instant)
    {
        // Straight back to the song; the jump crossfade smooths the cut.
        stopLag = 0.0;
        speed = 1.0;
        stopState = StopState::playing;
        return;
    }

    // From a standstill the spin-up starts where the song is now; a slow-down that is let go
    // keeps the lag it built and spins up from its current speed, in proportionally less time.
    if (stopState == StopState::stopped || speed <= 0.0)
        stopLag = 0.0;

    progress = 0.0;
    startSpeed = std::max (speed, 0.0);
    stopState = StopState::spinningUp;
    progressStep = 1.0 / std::max (samplesPerBeat * controls.startBeats * (1.0 - startSpeed), 1.0);
}

void StopEngine::leaveStandstillIfDue (const EngineControls& controls, double samplesPerBeat) noexcept
{
    if (stopState != StopState::stopped)
        return;

    const auto due = controls.stayBeats < 0.0 ? ! stopHeld
                                              : controls.stayBeats * samplesPerBeat <= stoppedSamples;

    if (due)
        beginStarting (controls, samplesPerBeat);
}

void StopEngine::stepStopMotion() noexcept
{
    switch (stopState)
    {
        case StopState::playing:
        case StopState::waiting:
            speed = 1.0;
            stopLag = 0.0;
            return;

        case StopState::stopping:
            progress += progressStep;

            if (progress < 1.0)
            {
                speed = startSpeed * (1.0 - std::pow (progress, shapeExponent));
            }
            else
            {
                stopState = StopState::stopped;
                speed = 0.0;
                stoppedSamples = 1.0;
            }
            break;

        case StopState::stopped:
            speed = 0.0;
            stoppedSamples += 1.0;
            break;

        case StopState::spinningUp:
            progress += progressStep;

            if (progress >= 1.0)
            {
                // Landing back on time: the lag the spin-up built is dropped, with a crossfade.
                speed = 1.0;
                stopState = StopState::playing;
                stopLag = 0.0;
                return;
            }

            speed = startSpeed + (1.0 - startSpeed) * progress;
            break;
    }

    stopLag = std::min (stopLag + 1.0 - speed, maxLag);
    stopSeconds += 1.0 / sampleRate;
}

void StopEngine::stepReverse() noexcept
{
    if (! reverseActive)
        return;

    // The record is pulled back: the rate bends from forward to backward, then stays there.
    reverseRate = std::max (reverseRate - reverseStep, -1.0);
    reverseLag = std::min (reverseLag + 1.0 - reverseRate, maxLag);
}

bool StopEngine::ownStopIsActive() const noexcept
{
    return stopState == StopState::stopping
        || stopState == StopState::stopped
        || stopState == StopState::spinningUp;
}

//==============================================================================
PatternOutput StopEngine::patternAt (double position, const EngineControls& controls,
                                     const CueOutput& cue, const SegmentClock& clock) const noexcept
{
    const PatternChoice choice { controls.midiPattern, cue.pattern, cue.patternStart, controls.patternChoice };
    return PatternPlayer::at (snapshot, choice, { clock.playing, position, clock.beatsPerBar, clock.samplesPerBeat });
}

double StopEngine::machineGain (double atSpeed, Machine machine) const noexcept
{
    return MachineCharacter::machineGain (atSpeed, machine);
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

    if (channel < maxFilteredChannels)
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
    const auto shownSpeed = ownStopIsActive() ? speed : (cueStops ? lastCue.speed : measuredSpeed);

    status.speed = (float) std::clamp (shownSpeed, -fastestShownSpeed, fastestShownSpeed);
    status.stopState = (int) (stopState != StopState::playing ? stopState : lastCue.state);
    status.patternProgress = clock.playing ? lastPattern.progress : -1.0f;
    status.patternNumber = clock.playing ? lastPattern.number : 0;
    status.reversing = lastCue.reverse || reverseActive;
    status.playSeconds = ((double) writeCount - previousLag) / sampleRate;
}
