#pragma once

#include "engine/EngineStatus.h"

#include <array>

/** What one tick of the Gear panel reads from the engine. */
struct GearStatusReading
{
    float speed = 1.0f;         // 1 normal, 0 standing, negative while reversing
    StopState stopState = StopState::playing;
    bool reversing = false;
    float level = 0.0f;         // the output level envelope
};

/** The Gear panel's moving parts, two needles and four lamps, and how they follow the engine
    from one 33 ms tick to the next. Plain arithmetic: the panel paints what this holds.
*/
struct GearPanelState
{
    enum Lamp
    {
        live = 0,
        slowing = 1,
        stopped = 2,
        reverse = 3
    };

    static constexpr int lampCount = 4;

    /** Which parts moved in a tick, so only their pictures are repainted. */
    struct Moved
    {
        bool speedNeedle = false;
        bool levelNeedle = false;
        bool lamps = false;

        bool any() const noexcept { return speedNeedle || levelNeedle || lamps; }
    };

    /** Advances the needles and lamps by one tick towards what the engine reports. */
    Moved tick (const GearStatusReading& reading) noexcept;

    /** Where the LEVEL needle points for a level envelope: 0 is 20 dB below full scale of twice
        the envelope, 0.87 is 0 dB and 1 is +3 dB, as the scale is lettered. */
    static float levelTarget (float envelope) noexcept;

    float speedNeedle = 1.0f;
    float levelNeedle = 0.0f;
    std::array<float, lampCount> lamps { 1.0f, 0.0f, 0.0f, 0.0f };

    // The talk hook: a voice that speaks while the track turns, for looking at the meters with no audio.
    bool talk = false;
    float talkPhase = 0.0f;

    int tickCount = 0;
};
