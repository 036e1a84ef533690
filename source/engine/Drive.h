#pragma once

#include "engine/EngineControls.h"

#include <array>

/** A soft tanh saturation: quiet sound comes up, loud peaks come down, and a level of 0.355
    leaves as it came for every setting. The curve is the first-order antiderivative form (the
    mean of tanh between two driven samples), so hard driving aliases far less than a plain tanh.

    The drive is set once per segment. The stage remembers the previous driven sample of each
    channel in the current pre-gain's units; when automation changes the pre-gain between
    segments that memory is carried over to the new gain, so the first sample of a segment comes
    out exactly as a steady setting would give it. Nothing here allocates. */
class Drive final
{
public:
    static constexpr int maxChannels = maxProcessedChannels;

    /** Stage off, memories cleared. */
    void reset() noexcept;

    /** The segment's drive, 0..1 (the parameter divided by 100); not-a-number counts as 0. The
        stage is on above 0.0005, compared in float as the control arrives: the parameter's
        0.05 % becomes the float nearest 0.0005, and is off. */
    void setDrive (float amount) noexcept;

    bool isOn() const noexcept              { return on; }
    double getPreGain() const noexcept      { return preGain; }
    double getMakeUp() const noexcept       { return makeUp; }

    /** Drives one sample of one of the first eight channels; call only while the stage is on. */
    float processSample (int channel, float y) noexcept;

    /** Drives a run of one channel's samples in place, as processSample one after the other
        would, within a rounding of each antiderivative (worked out side by side); call only
        while the stage is on, and endSample() after every channel's run. */
    void processRun (int channel, float* samples, int count) noexcept;

    /** Call after every sample, all channels done. */
    void endSample() noexcept               { wasOn = on; }

private:
    static constexpr int runLength = 256;

    void carryMemoryTo (double newPreGain) noexcept;

    double preGain = 1.0, makeUp = 1.0;
    bool on = false, wasOn = false;
    std::array<double, maxChannels> previousInput {}, previousIntegral {};
    std::array<double, runLength> runInputs {}, runIntegrals {};
};
