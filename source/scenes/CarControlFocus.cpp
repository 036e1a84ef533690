/*
 * Gives the keyboard and screen readers a way to work a control that is drawn elsewhere. The
 * current choice is not stored here: it is asked for through a callback each time, and a new one
 * is handed out through onPick. Keys, the accessibility press and the stepped value all end in
 * pick(), which does the range check for them.
 */
#include "scenes/CarControlFocus.h"

#include "controls/ButtonKeys.h"

namespace
{
    /** The pick as a screen reader steps it, one at a time, and says it, by name. */
    class PickValue final : public juce::AccessibilityValueInterface
    {
    public:
        explicit PickValue (CarControlFocus& c) : control (c) {}

        bool isReadOnly() const override { return false; }
        double getCurrentValue() const override { return control.getPicked(); }
        juce::String getCurrentValueAsString() const override { return control.getWords(); }
        void setValue (double newValue) override { control.pick (juce::roundToInt (newValue)); }
        void setValueAsString (const juce::String&) override {}
        // Choices count from 0, so five of them give a range of 0 to 4 in steps of 1.
        AccessibleValueRange getRange() const override { return { { 0.0, (double) (control.getCount() - 1) }, 1.0 }; }

    private:
        CarControlFocus& control;
    };

    bool isPress (const juce::KeyPress& key) noexcept
    {
        return key == juce::KeyPress::spaceKey || key == juce::KeyPress::returnKey;
    }
}

CarControlFocus::CarControlFocus (const juce::String& name, int choices, Picked p, Words w)
    : count (choices), picked (std::move (p)), words (std::move (w))
{
    setTitle (name);
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (false, false);
}

int CarControlFocus::pickAfterKey (const juce::KeyPress& key, int pick, int choices) noexcept
{
    // The remainder wraps the last choice to the first: with three choices, 2 goes to 0. The test
    // for no choices avoids dividing by zero.
    if (isPress (key))
        return choices > 0 ? (pick + 1) % choices : -1;

    return ButtonKeys::segmentAfterKey (key, pick, choices);
}

void CarControlFocus::placeOver (juce::Rectangle<float> box)
{
    setBounds (box.getSmallestIntegerContainer().expanded (margin));
}

void CarControlFocus::pick (int choice)
{
    if (choice >= 0 && choice < count && onPick)
        onPick (choice);

    // Sent after onPick, so a screen reader that asks for the value in response gets the owner's
    // answer to the change.
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

void CarControlFocus::setRinged (bool shown)
{
    ringed = shown;
    repaint();
}

bool CarControlFocus::keyPressed (const juce::KeyPress& key)
{
    const auto next = pickAfterKey (key, getPicked(), count);

    if (next < 0)
        return false;

    pick (next);
    return true;
}

void CarControlFocus::paint (juce::Graphics& g)
{
    // placeOver() added gap plus reach on each side; taking reach off again leaves the ring's
    // rectangle gap outside the control's box.
    if (ringed && ringInks)
        focusRing::paint (g, getLocalBounds().reduced (margin - focusRing::gap).toFloat(), focusRing::corner, ringInks());
}

std::unique_ptr<juce::AccessibilityHandler> CarControlFocus::createAccessibilityHandler()
{
    juce::AccessibilityActions actions;
    actions.addAction (juce::AccessibilityActionType::press, [this] { pick ((getPicked() + 1) % count); });

    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::slider, std::move (actions),
                                                         juce::AccessibilityHandler::Interfaces { std::make_unique<PickValue> (*this) });
}
