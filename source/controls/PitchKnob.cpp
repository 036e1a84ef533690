#include "controls/PitchKnob.h"

#include <cmath>

double PitchKnob::snapToSemitone (double attempted, bool fine) noexcept
{
    return fine ? attempted : std::round (attempted);
}

double PitchKnob::snapValue (double attemptedValue, DragMode)
{
    const auto mods = juce::ModifierKeys::getCurrentModifiers();
    return snapToSemitone (attemptedValue, mods.isShiftDown() || mods.isCtrlDown());
}
