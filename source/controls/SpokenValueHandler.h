#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A control as a screen reader sees it when it is read, not typed into: a role, the actions it
    offers, and a value in words worked out each time it is asked (the picked point, the picked
    cue, the preset's name), never the control pixel by pixel. */
class SpokenValueHandler final : public juce::AccessibilityHandler
{
public:
    using Words = std::function<juce::String()>;

    SpokenValueHandler (juce::Component& control, juce::AccessibilityRole controlRole,
                        juce::AccessibilityActions controlActions, Words words)
        : juce::AccessibilityHandler (control, controlRole, std::move (controlActions),
                                      Interfaces { std::make_unique<ReadOnlyWords> (std::move (words)) })
    {
    }

private:
    class ReadOnlyWords final : public juce::AccessibilityTextValueInterface
    {
    public:
        explicit ReadOnlyWords (Words w) : words (std::move (w)) {}

        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return words(); }
        void setValueAsString (const juce::String&) override {}

    private:
        Words words;
    };
};
