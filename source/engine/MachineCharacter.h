#pragma once

#include "engine/EngineControls.h"

#include <array>

/** The machine filter's settings for one sample. */
struct MachineFilter
{
    float coefficient = 1.0f;    // one-pole low-pass, 1 = open
    float mix = 0.0f;            // 0 = dry, 1 = fully filtered
};

/** What a stop sounds like on the chosen machine, and how loud moved sound is.

    "Clean" changes only the speed; "Vinyl" gets quieter and darker as it slows; "Tape" holds its
    level, softens at the top and wobbles as it runs down. Every machine fades to silence over the
    last 12 % of speed. The output gain follows its target by at most a 2 ms ramp from silence to
    full, and the scratch volume blends in over 10 ms whenever the sound is moved off normal play.

    Holds the smoothed gain, the scratch blend and the filter memories; prepare() sets the ramps
    for the sample rate, and nothing here allocates. */
class MachineCharacter final
{
public:
    static constexpr int maxFilteredChannels = maxProcessedChannels;

    /** Sets the ramps for the sample rate (0 or below counts as 48000) and resets. */
    void prepare (double newSampleRate) noexcept;

    /** Full gain, no scratch blend, filter memories cleared. */
    void reset() noexcept;

    /** Whether the machine has a low-pass that follows a stop's speed (Clean has none). */
    static bool isFiltering (Machine machine) noexcept;

    /** The level a machine gives a stop running at the given speed (1 = normal). */
    static double machineGain (double speed, Machine machine) noexcept;

    /** The extra lag, in samples, that a Tape stop wobbles by at the given speed, the given
        seconds after it began; 0 for the other machines and at full speed, never negative. */
    static double tapeWobble (double speed, double seconds, Machine machine, double sampleRate) noexcept;

    /** The low-pass that follows a stop's speed down: open at full speed and with Clean, its
        cutoff falling with the speed and fully mixed in below 0.8. */
    MachineFilter filterFor (double speed, Machine machine) const noexcept;

    /** Moves the output gain one sample toward its target, by at most the 2 ms ramp's step. */
    void updateGain (double target) noexcept;
    float getGain() const noexcept             { return gain; }

    /** Advances the scratch blend one sample (toward 1 while the sound is moved, else toward 0)
        and returns the factor that moved sound is scaled by, scratch clamped to 0..1.5. */
    float scratchFactor (bool moved, float scratch) noexcept;
    float getScratchMix() const noexcept       { return scratchMix; }

    /** Runs one sample of one of the first eight channels through the machine filter; with Clean
        the sample and the filter memory are left alone. */
    float filterSample (int channel, float y, Machine machine, MachineFilter filter) noexcept;

private:
    double sampleRate = 48000.0;
    float gain = 1.0f, gainStep = 1.0f;
    float scratchMix = 0.0f, scratchStep = 1.0f;
    std::array<float, maxFilteredChannels> filterState {};
};
