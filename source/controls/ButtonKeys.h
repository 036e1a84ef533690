#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The keys of the window's text buttons, for every button it listens to: Space presses the
    focused button as Enter already does; in a group of segments (one radio group) the arrows
    pick the segment before or after, Home and End the first and the last, and the keyboard goes
    with the pick. Any other key goes on to the host. */
class ButtonKeys final : public juce::KeyListener
{
public:
    /** The segment a key picks in a row of count segments from the picked one, or -1 when the key
        picks none (not an arrow, Home or End, a modifier held, or the row's end reached). */
    static int segmentAfterKey (const juce::KeyPress& key, int picked, int count) noexcept;

    /** The buttons of the button's radio group among its siblings, in their order. */
    static juce::Array<juce::Button*> segmentsOf (juce::Button& button);

    bool keyPressed (const juce::KeyPress& key, juce::Component* focused) override;
};
