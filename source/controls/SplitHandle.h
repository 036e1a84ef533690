#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The bar between the view and the page's controls: dragging it moves the split, a
    double-click puts the split back. It lies flat between a view above and controls below,
    or stands upright between them side by side. */
class SplitHandle final : public juce::Component,
                          public juce::SettableTooltipClient
{
public:
    SplitHandle();

    void setHorizontal (bool shouldBeHorizontal);
    bool isHorizontal() const noexcept { return horizontal; }

    /** The grip inside a handle of this size: a rounded bar 4 thick and at most 64 long, centred. */
    static juce::Rectangle<float> gripBounds (float width, float height, bool horizontal) noexcept;

    /** Called while dragged, with the mouse in the parent's coordinates. */
    std::function<void (juce::Point<int>)> onDrag;
    std::function<void()> onDoubleClick;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    bool horizontal = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SplitHandle)
};
