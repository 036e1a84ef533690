#pragma once

#include "engine/EngineControls.h"
#include "engine/EngineStatus.h"

/** One point of the slow-down in closed form. */
struct SlowDownPoint
{
    double speed = 1.0;
    double lag = 0.0;   // samples: the integral of (1 - speed) since the slow-down began
};

/** The slow-down t of the way through (0..1), for a curve exponent and a length in samples: the
    speed is 1 - t^exponent. Song cues use this; the engine's own stop steps the same curve. */
SlowDownPoint slowDownAt (double t, double exponent, double lengthSamples) noexcept;

/** The curve exponent of a stop shape of -1..1: 3^shape. */
double shapeExponentOf (double shape) noexcept;

/** The engine's own stop, sample by sample: waiting for its grid line, slowing down along the
    shaped curve, standing still, spinning up, and the lag in samples all of that builds up. */
class StopMotion final
{
public:
    /** Playing, at full speed, with no lag. */
    void reset() noexcept;

    /** Waits for a grid line before slowing down. */
    void wait() noexcept                            { state = StopState::waiting; }

    /** Starts the slow-down from the current speed. */
    void beginStopping (double stopBeats, double shape, double samplesPerBeat) noexcept;

    /** Ends a wait at once, or starts back from a slow-down or a standstill: a cut straight back
        to the song, or a spin-up over startBeats. */
    void beginStarting (StartMode start, double startBeats, double samplesPerBeat) noexcept;

    /** Starts back from a standstill when it has lasted stayBeats, or, with stayBeats below 0,
        once STOP is no longer held. */
    void leaveStandstillIfDue (const EngineControls& controls, bool stopHeld, double samplesPerBeat) noexcept;

    /** Advances one sample, the lag held to at most maxLag. */
    void step (double maxLag, double sampleRate) noexcept;

    /** Slowing down, standing still or spinning up. */
    bool isActive() const noexcept;

    StopState getState() const noexcept     { return state; }
    double getSpeed() const noexcept        { return speed; }
    double getLag() const noexcept          { return lag; }
    double getSeconds() const noexcept      { return seconds; }

private:
    StopState state = StopState::playing;
    double progress = 0.0, progressStep = 0.0;
    double startSpeed = 1.0, speed = 1.0;
    double shapeExponent = 1.0;
    double lag = 0.0;
    double stoppedSamples = 0.0;
    double seconds = 0.0;           // since the slow-down began, for the tape wobble
};
