/*
 * Adds stepping by keys and a spoken value to a juce::Slider. keyPressed hands the current value,
 * range and both steps to the static valueAfterKey, which only computes, and then sets the result.
 * KnobValue gives assistive technology the same text and coarse step, and both routes set the
 * value inside a drag notification.
 */
#include "controls/KeyboardKnob.h"

namespace
{
    constexpr double stepsAcrossRange = 100.0;

    /** The knob as a screen reader sees it: a slider whose value reads as the knob's readout and
        whose small change is the keyboard's coarse step. */
    class KnobValue final : public juce::AccessibilityValueInterface
    {
    public:
        explicit KnobValue (KeyboardKnob& k) : knob (k) {}

        bool isReadOnly() const override { return false; }
        double getCurrentValue() const override { return knob.getValue(); }

        void setValue (double newValue) override
        {
            // Slider listeners see a drag start, the new value and a drag end, as with a mouse.
            // The notification is synchronous so that it falls before the gesture closes at the
            // end of the scope.
            const juce::Slider::ScopedDragNotification gesture (knob);
            knob.setValue (newValue, juce::sendNotificationSync);
        }

        juce::String getCurrentValueAsString() const override { return knob.getTextFromValue (knob.getValue()); }
        void setValueAsString (const juce::String& text) override { setValue (knob.getValueFromText (text)); }

        AccessibleValueRange getRange() const override
        {
            return { { knob.getMinimum(), knob.getMaximum() }, knob.coarseStep() };
        }

    private:
        KeyboardKnob& knob;
    };
}

KeyboardKnob::KeyboardKnob()
{
    setWantsKeyboardFocus (true);
}

void KeyboardKnob::setKeySteps (double coarseStep, double fineStep)
{
    coarse = coarseStep;
    fine = fineStep;
}

// The first positive candidate wins: the chosen step, the slider's interval, then a hundredth of
// the range. From -24 to 24 with neither set, the step is 48 / 100 = 0.48.
double KeyboardKnob::stepOr (double chosen) const noexcept
{
    if (chosen > 0.0)
        return chosen;

    if (getInterval() > 0.0)
        return getInterval();

    return (getMaximum() - getMinimum()) / stepsAcrossRange;
}

double KeyboardKnob::coarseStep() const noexcept { return stepOr (coarse); }
double KeyboardKnob::fineStep() const noexcept { return stepOr (fine); }

std::optional<double> KeyboardKnob::valueAfterKey (const juce::KeyPress& key, double value, juce::Range<double> ends,
                                                   double coarseStep, double fineStep) noexcept
{
    const auto mods = key.getModifiers();

    // Ctrl, Alt and Cmd combinations belong to the host.
    if (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return std::nullopt;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::homeKey)
        return ends.getStart();

    if (code == juce::KeyPress::endKey)
        return ends.getEnd();

    const auto step = mods.isShiftDown() ? fineStep : coarseStep;

    // Clipping stops a step at the end: 0.995 + 0.01 in a range of 0 to 1 gives 1.0. A key pressed
    // at the end still returns a value, so it counts as used and isn't passed on.
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        return ends.clipValue (value + step);

    if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        return ends.clipValue (value - step);

    return std::nullopt;
}

bool KeyboardKnob::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    const auto next = valueAfterKey (key, getValue(), getRange(), coarseStep(), fineStep());

    if (! next)
        return false;

    // One host gesture per key, as a drag is one.
    const ScopedDragNotification gesture (*this);
    setValue (*next, juce::sendNotificationSync);
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> KeyboardKnob::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::slider, juce::AccessibilityActions {},
        juce::AccessibilityHandler::Interfaces { std::make_unique<KnobValue> (*this) });
}
