#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A mouse event on a component at a point of it, with these buttons down, as the main mouse
    makes it: for handing a control its mouse calls directly, without a window. A dragged event
    is the release of a press that moved. */
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> at,
                                      juce::ModifierKeys buttons, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, buttons,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, at, now, 1, dragged);
}
