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

    /** The Tape wobble of a stop that runs sample after sample, for the seconds StopMotion counts:
        what tapeWobble gives, with its two waves carried from one sample to the next by a
        rotation instead of two sines each. They are started again from their sines whenever the
        seconds do not follow on by one sample, and every wobbleReseedSamples, so the rotation's
        rounding never builds up: within a billionth of a sample of tapeWobble. */
    double stepTapeWobble (double speed, double seconds, Machine machine) noexcept;

    /** The low-pass that follows a stop's speed down: open at full speed and with Clean, its
        cutoff falling with the speed and fully mixed in below 0.8. */
    MachineFilter filterFor (double speed, Machine machine) const noexcept;

    /** filterFor for a run of speeds, the exponentials worked out side by side; each the same
        whatever its place in the run, so the settings do not depend on the block size. */
    void filtersFor (const double* speeds, int count, Machine machine, float* coefficients, float* mixes) const noexcept;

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

    /** filterSample over a run of one channel's samples in place, with a setting per sample. */
    void filterRun (int channel, float* samples, int count, Machine machine, const float* coefficients,
                    const float* mixes) noexcept;

    /** Samples of a wobble's rotation before its waves are started again from their sines. */
    static constexpr int wobbleReseedSamples = 1024;

private:
    double sampleRate = 48000.0;
    double samplePeriod = 1.0 / 48000.0;   // seconds, the step StopMotion counts them by
    float gain = 1.0f, gainStep = 1.0f;
    float scratchMix = 0.0f, scratchStep = 1.0f;
    std::array<float, maxFilteredChannels> filterState {};

    /** A wave as the sine and cosine of its phase, turned by one sample's angle at a time. */
    struct Rotation
    {
        double sine = 0.0, cosine = 1.0;
        double stepSine = 0.0, stepCosine = 1.0;

        void setFrequency (double radiansPerSample) noexcept;
        void seed (double phase) noexcept;
        void turn() noexcept;
    };

    Rotation slowWave, fastWave;
    double wobbleSeconds = -1.0;   // the seconds the waves stand at; below 0 before any
    int wobbleTurns = 0;
};
