#include "controls/PitchKnob.h"

#include <cmath>

PitchKnob::PitchKnob()
{
    // The slider would take Ctrl (or Alt or Cmd) as a switch to its velocity drag; here Ctrl,
    // like Shift, asks for the steps between semitones, so no key switches the drag's kind.
    constexpr double sensitivity = 1.0, offset = 0.0;
    constexpr int threshold = 1;
    setVelocityModeParameters (sensitivity, threshold, offset, false);
}

double PitchKnob::snapToSemitone (double attempted, bool fine) noexcept
{
    return fine ? attempted : std::round (attempted);
}

double PitchKnob::snapValue (double attemptedValue, DragMode)
{
    return snapToSemitone (attemptedValue, fine);
}

// The keys are read from the event that moves the knob, which is what the hand holds then.
void PitchKnob::holdFine (const juce::MouseEvent& e) noexcept
{
    fine = e.mods.isShiftDown() || e.mods.isCtrlDown();
}

void PitchKnob::mouseDown (const juce::MouseEvent& e)
{
    holdFine (e);
    juce::Slider::mouseDown (e);
}

void PitchKnob::mouseDrag (const juce::MouseEvent& e)
{
    holdFine (e);
    juce::Slider::mouseDrag (e);
}

void PitchKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    holdFine (e);
    juce::Slider::mouseWheelMove (e, wheel);
}
