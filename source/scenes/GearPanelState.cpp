#include "scenes/GearPanelState.h"

#include "engine/EngineStatus.h"

#include <algorithm>
#include <cmath>

namespace
{
    // A stop shows 6 ticks lit and 6 dark: about 200 ms on and 200 ms off at 33 ms ticks.
    constexpr int blinkTicks = 6;

    // Needles are heavy: SPEED follows quickly, LEVEL rises faster than it falls, like a VU meter.
    constexpr float speedFollow = 0.45f;
    constexpr float levelRise = 0.3f;
    constexpr float levelFall = 0.14f;
    constexpr float lampFollow = 0.5f;

    // Smaller steps than this are not seen on the panel, so they repaint nothing.
    constexpr float visibleStep = 0.0008f;

    // The LEVEL scale: 23 dB from "-20" to "+3", a little needle travel past either end.
    constexpr float levelFloor = 0.00001f;
    constexpr float scaleBottomDb = -20.0f;
    constexpr float scaleSpanDb = 23.0f;
    constexpr float needleOvershoot = 0.03f;

    // The talk hook's voice: syllables at about 1.35 per second at full speed, phrases slower.
    constexpr float talkPhasePerTick = 0.28333333f;
    constexpr float phraseRate = 0.31f;

    // Both sines of the voice repeat after 3100 turns (0.31 x 3100 = 961), so the phase wraps
    // there without a jump and stays small enough for float steps.
    constexpr float talkPhaseWrap = 6.2831853f * 3100.0f;

    float finiteOr (float value, float fallback) noexcept
    {
        return std::isfinite (value) ? value : fallback;
    }

    float talkLevel (float phase, float turning) noexcept
    {
        const auto syllable = 0.5f * std::sin (phase) + 0.5f;
        const auto phrase = 0.3f * std::sin (phraseRate * phase) + 0.7f;
        return syllable * syllable / 2.0f * phrase * std::min (1.0f, 1.5f * turning);
    }

    bool follow (float& value, float target, float rate) noexcept
    {
        const auto before = value;
        value += (target - value) * rate;
        return std::abs (value - before) > visibleStep;
    }
}

float GearPanelState::levelTarget (float envelope) noexcept
{
    const auto db = 20.0f * std::log10 (std::max (2.0f * finiteOr (envelope, 0.0f), levelFloor));
    return std::clamp ((db - scaleBottomDb) / scaleSpanDb, -needleOvershoot, 1.0f + needleOvershoot);
}

GearPanelState::Moved GearPanelState::tick (const GearStatusReading& reading) noexcept
{
    const auto state = reading.stopState;
    const auto standing = state == StopState::stopped;

    // A speed reported as not a number counts as full speed, a level as silence: the panel then
    // simply shows the track playing quietly.
    auto turning = std::min (1.0f, std::abs (finiteOr (reading.speed, 1.0f)));

    auto envelope = reading.level;

    if (talk)
    {
        talkPhase = std::fmod (talkPhase + talkPhasePerTick * turning, talkPhaseWrap);
        envelope = standing ? 0.0f : talkLevel (talkPhase, turning);
    }

    ++tickCount;
    const auto blink = (tickCount / blinkTicks) % 2 == 1;

    std::array<float, lampCount> targets {};

    if (standing)
        turning = 0.0f;    // the engine may still report a crawl; the needle rests on 0
    else if (state == StopState::spinningUp)
        targets[live] = blink ? 0.0f : 1.0f;
    else
        targets[live] = (state == StopState::playing || state == StopState::waiting) ? 1.0f : 0.0f;

    if (state == StopState::stopping)
        targets[slowing] = 1.0f;
    else if (state == StopState::waiting)
        targets[slowing] = blink ? 0.0f : 1.0f;

    targets[stopped] = standing ? 1.0f : 0.0f;
    targets[reverse] = reading.reversing ? 1.0f : 0.0f;

    Moved moved;
    moved.speedNeedle = follow (speedNeedle, turning, speedFollow);

    const auto level = levelTarget (envelope);
    moved.levelNeedle = follow (levelNeedle, level, level > levelNeedle ? levelRise : levelFall);

    for (int k = 0; k < lampCount; ++k)
        moved.lamps = follow (lamps[(size_t) k], targets[(size_t) k], lampFollow) || moved.lamps;

    return moved;
}
