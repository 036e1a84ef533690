/*
 * Turns key presses on a focused juce::Button into clicks. keyPressed handles Space itself; for
 * other keys it collects the button's radio group, asks segmentAfterKey for an index in that list,
 * then clicks the button there and focuses it. A press that leads to no click returns false, so it
 * travels on.
 */
#include "controls/ButtonKeys.h"

// The row doesn't wrap. In a row of three with segment 2 picked, Right gives 3, which the range
// check turns into -1. An ungrouped button arrives with count 0 and gets -1 for the same reason.
int ButtonKeys::segmentAfterKey (const juce::KeyPress& key, int picked, int count) noexcept
{
    if (key.getModifiers().isAnyModifierKeyDown() || count <= 0)
        return -1;

    const auto code = key.getKeyCode();
    auto next = -1;

    if (code == juce::KeyPress::homeKey)
        next = 0;
    else if (code == juce::KeyPress::endKey)
        next = count - 1;
    else if (code == juce::KeyPress::leftKey || code == juce::KeyPress::upKey)
        next = picked - 1;
    else if (code == juce::KeyPress::rightKey || code == juce::KeyPress::downKey)
        next = picked + 1;

    return next >= 0 && next < count ? next : -1;
}

juce::Array<juce::Button*> ButtonKeys::segmentsOf (juce::Button& button)
{
    juce::Array<juce::Button*> segments;
    const auto group = button.getRadioGroupId();

    if (group == 0 || button.getParentComponent() == nullptr)
        return segments;

    for (auto* sibling : button.getParentComponent()->getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (sibling); b != nullptr && b->getRadioGroupId() == group)
            segments.add (b);

    return segments;
}

bool ButtonKeys::keyPressed (const juce::KeyPress& key, juce::Component* focused)
{
    auto* button = dynamic_cast<juce::Button*> (focused);

    if (button == nullptr || ! button->isEnabled())
        return false;

    // KeyPress equality compares modifiers too, so Shift+Space doesn't click.
    if (key == juce::KeyPress (juce::KeyPress::spaceKey))
    {
        button->triggerClick();
        return true;
    }

    const auto segments = segmentsOf (*button);
    const auto next = segmentAfterKey (key, segments.indexOf (button), segments.size());

    if (next < 0)
        return false;

    // The pick is a click on that segment, so it does everything a click does.
    auto* chosen = segments[next];
    chosen->triggerClick();
    chosen->grabKeyboardFocus();
    return true;
}
