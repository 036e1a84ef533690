/*
 * Steps the playback speed through a stop and back, and adds up how far playback falls behind. The
 * begin calls pick the state and the progress made per sample; step() then turns progress into
 * speed and speed into lag. Speed and lag carry over between states, so a stop can cut into a
 * spin-up, and a start into a slow-down, without a jump in speed. slowDownAt() gives a slow-down
 * from full speed directly, with no stepping.
 */
#include "engine/StopMotion.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double shapeBase = 3.0;
}

SlowDownPoint slowDownAt (double t, double exponent, double lengthSamples) noexcept
{
    // The lag integrates t^exponent over the length: exponent 1, t 1 and 48000 samples give speed
    // 0 and lag 24000.
    return { 1.0 - std::pow (t, exponent), lengthSamples * std::pow (t, exponent + 1.0) / (exponent + 1.0) };
}

double shapeExponentOf (double shape) noexcept
{
    // Shape -1 gives 1/3, which loses speed early; 0 gives 1, a straight line; 1 gives 3, which
    // drops late.
    return std::pow (shapeBase, shape);
}

//==============================================================================
void StopMotion::reset() noexcept
{
    state = StopState::playing;
    progress = progressStep = 0.0;
    speed = startSpeed = 1.0;
    shapeExponent = 1.0;
    lag = 0.0;
    stoppedSamples = 0.0;
    seconds = 0.0;
}

void StopMotion::beginStopping (double stopBeats, double shape, double samplesPerBeat) noexcept
{
    shapeExponent = shapeExponentOf (shape);
    // The lag is not cleared here, so a stop begun during a spin-up adds to what is already there.
    startSpeed = speed;
    progress = 0.0;
    seconds = 0.0;
    state = StopState::stopping;
    // At least one sample long, so zero beats stops on the next step instead of dividing by zero.
    progressStep = 1.0 / std::max (samplesPerBeat * stopBeats, 1.0);
}

void StopMotion::beginStarting (StartMode start, double startBeats, double samplesPerBeat) noexcept
{
    if (state == StopState::waiting)
    {
        // The slow-down never began, so there is no lag or speed to recover.
        state = StopState::playing;
        return;
    }

    if (state != StopState::stopping && state != StopState::stopped)
        return;

    if (start == StartMode::instant)
    {
        // Straight back to the song; the jump crossfade smooths the cut.
        lag = 0.0;
        speed = 1.0;
        state = StopState::playing;
        return;
    }

    // From a standstill the spin-up starts where the song is now; a slow-down that is let go
    // keeps the lag it built and spins up from its current speed, in proportionally less time.
    if (state == StopState::stopped || speed <= 0.0)
        lag = 0.0;

    progress = 0.0;
    startSpeed = std::max (speed, 0.0);
    state = StopState::spinningUp;
    // Only the missing speed takes time: from speed 0.5, 2 beats of 24000 samples take 24000
    // steps, not 48000.
    progressStep = 1.0 / std::max (samplesPerBeat * startBeats * (1.0 - startSpeed), 1.0);
}

void StopMotion::leaveStandstillIfDue (const EngineControls& controls, bool stopHeld, double samplesPerBeat) noexcept
{
    if (state != StopState::stopped)
        return;

    // A stay of 0 beats is due at once, held or not.
    const auto due = controls.stayBeats < 0.0 ? ! stopHeld
                                              : controls.stayBeats * samplesPerBeat <= stoppedSamples;

    if (due)
        beginStarting (controls.start, controls.startBeats, samplesPerBeat);
}

void StopMotion::step (double maxLag, double sampleRate) noexcept
{
    switch (state)
    {
        case StopState::playing:
        case StopState::waiting:
            speed = 1.0;
            lag = 0.0;
            return;

        case StopState::stopping:
            progress += progressStep;

            if (progress < 1.0)
            {
                // The straight slow-down needs no power: x^1 is x exactly.
                const auto curve = shapeExponent == 1.0 ? progress : std::pow (progress, shapeExponent);
                speed = startSpeed * (1.0 - curve);
            }
            else
            {
                state = StopState::stopped;
                speed = 0.0;
                // The sample that reaches speed 0 already counts towards the stay.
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
                state = StopState::playing;
                lag = 0.0;
                return;
            }

            speed = startSpeed + (1.0 - startSpeed) * progress;
            break;
    }

    // A standstill adds one whole sample of lag per step, until maxLag holds it.
    lag = std::min (lag + 1.0 - speed, maxLag);
    seconds += 1.0 / sampleRate;
}

bool StopMotion::isActive() const noexcept
{
    return state == StopState::stopping || state == StopState::stopped || state == StopState::spinningUp;
}
