#pragma once

#include "look/FocusRingInks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** An unseen stand-in over one of the Car view's drawn controls (the car picker, the paints,
    the cameras), so that the keyboard and a screen reader reach it as they reach a knob: it
    takes the focus and draws the focus ring round the control, the arrows, Home and End pick
    the one before, after or at an end, Space and Enter the next one round, and a screen reader
    reads the pick by name and steps it. The mouse goes through to the view.
*/
class CarControlFocus final : public juce::Component
{
public:
    /** The pick 0..count-1 as it is now, and its name as a screen reader says it. */
    using Picked = std::function<int()>;
    using Words = std::function<juce::String (int pick)>;

    CarControlFocus (const juce::String& name, int choices, Picked picked, Words words);

    std::function<void (int pick)> onPick;          // a key or a screen reader picked this
    std::function<focusRing::Inks()> ringInks;      // the ring's inks in the look shown

    int getCount() const noexcept { return count; }
    int getPicked() const { return picked(); }
    juce::String getWords() const { return words (getPicked()); }

    /** What a key picks from the pick now, or -1 when the key is not one of the control's. */
    static int pickAfterKey (const juce::KeyPress& key, int pick, int count) noexcept;

    /** Covers the control's box (parent coordinates) with room round it for the ring. */
    void placeOver (juce::Rectangle<float> box);

    void pick (int choice);

    /** Shows or hides the ring: the focus does it, and a snapshot asks for it. */
    void setRinged (bool shown);

    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void focusGained (FocusChangeType) override { setRinged (true); }
    void focusLost (FocusChangeType) override { setRinged (false); }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    static constexpr int margin = focusRing::gap + focusRing::reach;

    const int count;
    bool ringed = false;
    Picked picked;
    Words words;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CarControlFocus)
};
