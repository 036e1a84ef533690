#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Whether a view lies behind every button and slider of its window: only other views may sit
    further back. */
inline bool isBehindEveryControl (const juce::Component& window, const juce::Component& view)
{
    const auto viewIndex = window.getIndexOfChildComponent (&view);

    for (auto* child : window.getChildren())
        if (dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::Slider*> (child) != nullptr)
            if (window.getIndexOfChildComponent (child) < viewIndex)
                return false;

    return viewIndex >= 0;
}
