#pragma once

#include "look/AccentTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** One column per theme (dark, light, Nova, Gear dark and pale, black and white), each holding
    every kind of control the installed look draws, in its usual states.
*/
class LookGallery final : public juce::Component
{
public:
    LookGallery();
    ~LookGallery() override;

    static constexpr int columnWidth = 312;
    static constexpr int columnHeight = 790;

private:
    class ThemeColumn;

    std::vector<std::unique_ptr<ThemeColumn>> columns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookGallery)
};
