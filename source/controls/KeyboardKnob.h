#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** A knob worked from the keyboard as well as the mouse: the arrows step it (Shift for fine
    steps), Home and End turn it to its ends; any other key goes on to the host. A screen reader
    reads its title and its value as the readout beside it shows it (textFromValueFunction) and
    steps it by the same coarse step. */
class KeyboardKnob : public juce::Slider
{
public:
    KeyboardKnob();

    /** The keyboard's coarse and fine steps in the knob's units; 0 takes the knob's interval
        (a choice's one step), or a hundredth of the range for a knob without one. */
    void setKeySteps (double coarse, double fine);

    double coarseStep() const noexcept;
    double fineStep() const noexcept;

    /** What a key does to a value between the ends: the value it turns to, or none when the key
        is not one the knob uses. */
    static std::optional<double> valueAfterKey (const juce::KeyPress& key, double value, juce::Range<double> ends,
                                                double coarse, double fine) noexcept;

    bool keyPressed (const juce::KeyPress& key) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    double stepOr (double chosen) const noexcept;

    double coarse = 0.0, fine = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardKnob)
};
