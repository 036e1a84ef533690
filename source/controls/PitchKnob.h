#pragma once

#include "controls/KeyboardKnob.h"

/** The Sound page's pitch knob: drags and wheel moves land on whole semitones, and on anything
    between while Shift or Ctrl is held. */
class PitchKnob final : public KeyboardKnob
{
public:
    PitchKnob();

    /** The value a move to attempted lands on: unchanged when fine, else the nearest whole semitone. */
    static double snapToSemitone (double attempted, bool fine) noexcept;

    double snapValue (double attemptedValue, DragMode) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    /** Whether the event that moves the knob now holds Shift or Ctrl. */
    bool fine = false;
    void holdFine (const juce::MouseEvent& e) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchKnob)
};
