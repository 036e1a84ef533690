/*
 * Searches the component tree depth first and stops at the first hit. A hidden child is skipped
 * with everything inside it, and the root itself is not tested, just its descendants.
 */
#include "editor/ControlHover.h"

bool isPointerOnControl (const juce::Component& root)
{
    for (const auto* child : root.getChildren())
    {
        if (! child->isVisible())
            continue;

        const auto isControl = dynamic_cast<const juce::Button*> (child) != nullptr
                            || dynamic_cast<const juce::ComboBox*> (child) != nullptr
                            || dynamic_cast<const juce::Slider*> (child) != nullptr;

        if ((isControl && child->isMouseOverOrDragging (true)) || isPointerOnControl (*child))
            return true;
    }

    return false;
}
