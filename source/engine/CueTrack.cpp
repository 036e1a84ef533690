/*
 * Works out what the song's cues ask of a sample from the song position alone. For a segment,
 * collect keeps the indexes of the cues whose span touches it, and at then walks that short list
 * for each position, handing a stop cue to applyStopCue. Because the list holds indexes and its
 * range test includes the spin-up, at needs the same cues and controls that collect was given.
 */
#include "engine/CueTrack.h"

#include "engine/MachineCharacter.h"
#include "engine/StopMotion.h"

#include <algorithm>
#include <limits>

namespace
{
    constexpr double cueActivityMarginBeats = 0.01;
    constexpr double reverseCueLagPerBeat = 2.0;   // the song moves on one beat, the sound back one

    // Defined by exclusion, so a newly added cue kind would count as a stop here and in the last
    // branch of at.
    bool isStopCue (const Cue& cue) noexcept
    {
        return cue.kind != CueKind::pattern && cue.kind != CueKind::reverse;
    }

    double spinTailBeats (const EngineControls& controls) noexcept
    {
        // Without a spin-up the cue has no tail and its effect ends with its length.
        return controls.start == StartMode::spinUp ? controls.startBeats : 0.0;
    }
}

void CueTrack::collect (const PatternSnapshot& cues, const SegmentClock& clock, int numSamples,
                        const EngineControls& controls) noexcept
{
    activeCount = 0;

    if (! clock.playing || cues.cueCount <= 0)
        return;

    const auto begin = clock.ppq;
    const auto end = begin + numSamples / clock.samplesPerBeat;
    const auto spinTail = spinTailBeats (controls);
    const auto count = std::clamp (cues.cueCount, 0, maxCues);

    for (int index = 0; index < count; ++index)
    {
        const auto& cue = cues.cues[(size_t) index];
        const auto tail = isStopCue (cue) ? spinTail : 0.0;
        // The margin keeps a cue that ends right at the segment's edge from being lost to
        // rounding; at makes the exact test for each sample.
        const auto lastBeat = cue.start + std::max (cue.length, Cue::shortestLength) + tail + cueActivityMarginBeats;

        if (cue.start <= end && begin <= lastBeat)
            activeCues[(size_t) activeCount++] = index;
    }
}

CueOutput CueTrack::at (const PatternSnapshot& cues, double position, const EngineControls& controls,
                        const SegmentClock& clock, double sampleRate) const noexcept
{
    CueOutput out;
    auto reverseTaken = false;
    auto stopTaken = false;
    // Starts below every possible position, so the first matching pattern is taken even if it
    // begins at a negative beat.
    auto latestPatternStart = -std::numeric_limits<double>::infinity();
    const auto spinTail = spinTailBeats (controls);

    for (int a = 0; a < activeCount; ++a)
    {
        const auto& cue = cues.cues[(size_t) activeCues[(size_t) a]];
        const auto sinceStart = position - cue.start;

        // A collected cue may begin partway through the segment, so earlier samples pass it by.
        if (sinceStart < 0.0)
            continue;

        const auto cueLength = std::max (cue.length, Cue::shortestLength);

        if (cue.kind == CueKind::reverse)
        {
            if (sinceStart < cueLength && ! reverseTaken)
            {
                reverseTaken = true;
                out.reverse = true;
                // Half a beat into the cue at 24000 samples per beat gives 2 * 0.5 * 24000 = 24000
                // samples.
                out.lag += reverseCueLagPerBeat * sinceStart * clock.samplesPerBeat;
            }
        }
        else if (cue.kind == CueKind::pattern)
        {
            // Among overlapping patterns the latest start wins; with equal starts the one earlier
            // in the list stays.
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
            applyStopCue (sinceStart, cueLength, controls, clock, sampleRate, out);
        }
    }

    return out;
}

void CueTrack::applyStopCue (double sinceStart, double cueLength, const EngineControls& controls,
                             const SegmentClock& clock, double sampleRate, CueOutput& out) noexcept
{
    // The engine's own stop in closed form: the lag is the integral of (1 - speed) so far.
    const auto samplesPerBeat = clock.samplesPerBeat;
    // A slow-down longer than the cue is squeezed into it: 4 beats in a 2-beat cue reach
    // standstill after 2. A length of 0 skips the first branch, and with it the division by slow.
    const auto slow = std::min (controls.stopBeats, cueLength);
    const auto exponent = shapeExponentOf (controls.stopShape);

    if (sinceStart < slow)
    {
        const auto point = slowDownAt (sinceStart / slow, exponent, slow * samplesPerBeat);
        out.speed = point.speed;
        out.lag = point.lag;
        out.gain = (float) MachineCharacter::machineGain (out.speed, controls.machine);
        out.state = StopState::stopping;
    }
    else if (sinceStart < cueLength)
    {
        out.speed = 0.0;
        // The first term is the lag of the whole slow-down, and standing still adds a full beat
        // per beat. With exponent 1, a 2-beat slow-down and 24000 samples per beat, 3 beats in
        // gives 24000 + 24000 = 48000.
        out.lag = slow * samplesPerBeat / (exponent + 1.0) + (sinceStart - slow) * samplesPerBeat;
        out.gain = 0.0f;
        out.state = StopState::stopped;
    }
    else
    {
        const auto spin = spinTailBeats (controls);
        // The tail is above zero here, since at stops calling once the cue's length plus the tail
        // is over.
        const auto s = (sinceStart - cueLength) / spin;
        out.speed = s;
        // Speed climbs in a straight line, so 1 - s adds up to s - s * s / 2, counted from the end
        // of the cue. Halfway through a 2-beat tail that is 0.375 * 2 * 24000 = 18000 samples.
        out.lag = (s - s * s * 0.5) * spin * samplesPerBeat;
        out.gain = (float) MachineCharacter::machineGain (s, controls.machine);
        out.state = StopState::spinningUp;
    }

    out.seconds = sinceStart * samplesPerBeat / sampleRate;
    // Comes last because the wobble depends on the speed and time settled above.
    out.lag += MachineCharacter::tapeWobble (out.speed, out.seconds, controls.machine, sampleRate);
}
