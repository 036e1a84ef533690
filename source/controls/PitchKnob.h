#pragma once

#include "controls/KeyboardKnob.h"

/** The Sound page's pitch knob: drags and wheel moves land on whole semitones, and on anything
    between while Shift or Ctrl is held. */
class PitchKnob final : public KeyboardKnob
{
public:
    PitchKnob() = default;

    /** The value a move to attempted lands on: unchanged when fine, else the nearest whole semitone. */
    static double snapToSemitone (double attempted, bool fine) noexcept;

    double snapValue (double attemptedValue, DragMode) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchKnob)
};
