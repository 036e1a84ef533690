#pragma once

#include "engine/EngineControls.h"
#include "engine/EngineStatus.h"

/** Follows the output as the host receives it: where in the bar the song is (free-running at
    the last tempo while the host stands still) and a smoothed level, for the editor's views. */
class LevelFollower final
{
public:
    /** Sets the attack and release for the sample rate, starts from silence at the start of a
        bar, and stores that in the status. */
    void prepare (double sampleRate, EngineStatus& status) noexcept;

    /** Follows one segment of output and stores the bar position and the level in the status. */
    void process (const float* const* channelData, int numChannels, int startSample, int numSamples,
                  const HostTransport& transport, double samplesPerBeat, EngineStatus& status) noexcept;

    float getAttack() const noexcept    { return attack; }
    float getRelease() const noexcept   { return release; }
    float getLevel() const noexcept     { return level; }

private:
    float attack = 0.1f;
    float release = 0.001f;
    float level = 0.0f;
    double freePosition = 0.0;   // beats, continues where the last segment ended
};
