#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Whether the mouse is over, or dragging, a visible button, menu or slider anywhere inside the
    component: the editor zooms the Disc view in on the turntables while it is.
*/
bool isPointerOnControl (const juce::Component& root);
