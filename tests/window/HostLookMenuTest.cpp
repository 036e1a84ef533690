#include "window/RealWindow.h"

#include <gtest/gtest.h>

using namespace realWindow;

namespace
{
    // The Look button in the default 840 x 580 window: 50 x 24 at (604, 14).
    constexpr int lookX = 629, lookY = 26;

    /** The visible top-level windows on the display, as xdotool reports them. */
    std::vector<juce::Rectangle<int>> visibleWindows()
    {
        juce::ChildProcess search;
        std::vector<juce::Rectangle<int>> windows;

        if (! search.start (juce::StringArray { "/usr/bin/xdotool", "search", "--onlyvisible", "--name", ".*" }))
            return windows;

        for (const auto& id : juce::StringArray::fromLines (search.readAllProcessOutput()))
        {
            if (id.trim().isEmpty())
                continue;

            juce::ChildProcess geometry;

            if (! geometry.start (juce::StringArray { "/usr/bin/xdotool", "getwindowgeometry", "--shell", id.trim() }))
                continue;

            const auto raw = geometry.readAllProcessOutput();
            const auto lines = juce::StringArray::fromLines (raw);
            const auto field = [&lines] (const char* name)
            {
                for (const auto& line : lines)
                    if (line.upToFirstOccurrenceOf ("=", false, false) == name)
                        return line.fromFirstOccurrenceOf ("=", false, false).getIntValue();

                return 0;
            };

            windows.emplace_back (field ("X"), field ("Y"), field ("WIDTH"), field ("HEIGHT"));
        }

        return windows;
    }

    /** The popup menu that opened under the Look button: the window whose top is just below it. */
    std::optional<juce::Rectangle<int>> menuUnder (juce::Point<int> button)
    {
        for (const auto& window : visibleWindows())
            if (window.getY() > button.y && window.getY() < button.y + 60 && window.getHeight() > 100
                && window.getWidth() < 700)
                return window;

        return std::nullopt;
    }

    // A band of the Gear panel's face between the SPEED meter and the knob plate.
    const juce::Rectangle<int> faceBand { 60, 295, 270, 40 };

    // The Look menu holds 18 rows of one height (4 headers, 14 items) and one separator; Navy is
    // the 17th row.
    constexpr int menuRows = 18;
    constexpr int navyRow = 16;
    constexpr int separatorHeight = 10;
    constexpr int menuBorder = 2;
}

// The Look menu opened and a finish picked with real pointer events: the window turns to the
// Gear view in that finish, and the choice is stored with the plug-in's state.
TEST (HostLookMenu, NavyPickedWithThePointerShowsTheGearViewAndIsStored)
{
    if (! canDriveTheMouse())
        GTEST_SKIP() << "needs an X display and xdotool";

    HostWindow host;
    ASSERT_NE (host.plugin, nullptr);
    host.openEditor ({ 0, 0 }, 400);

    const auto look = host.onScreen (lookX, lookY);
    ASSERT_TRUE (xdotool ("mousemove " + juce::String (look.x) + " " + juce::String (look.y) + " click 1"));
    host.run (400);

    const auto menu = menuUnder (look);
    ASSERT_TRUE (menu.has_value()) << "no menu opened under the Look button";

    const auto rowHeight = (menu->getHeight() - 2 * menuBorder - separatorHeight) / menuRows;
    const auto navy = juce::Point<int> (menu->getCentreX(), menu->getY() + menuBorder + navyRow * rowHeight + rowHeight / 2);
    ASSERT_TRUE (xdotool ("mousemove " + juce::String (navy.x) + " " + juce::String (navy.y)));
    host.run (200);
    ASSERT_TRUE (xdotool ("click 1"));
    host.run (400);

    EXPECT_FALSE (menuUnder (look).has_value());

    // The choice travels with the project: a new instance loads it and opens in the same look.
    juce::MemoryBlock saved;
    host.plugin->getStateInformation (saved);
    const auto document = pluginDocumentOf (saved);
    ASSERT_NE (document, nullptr);
    const auto* tree = document->getChildByName ("Morvane");
    ASSERT_NE (tree, nullptr);
    EXPECT_EQ (tree->getIntAttribute ("finish", -1), 4);
    EXPECT_EQ (tree->getIntAttribute ("view", -1), 2);

    host.closeEditor();
    HostWindow reopened;
    ASSERT_NE (reopened.plugin, nullptr);
    reopened.plugin->setStateInformation (saved.getData(), (int) saved.getSize());
    reopened.openEditor ({ 0, 0 }, 200);
    const auto face = meanScreenColour (faceBand + reopened.editor->getScreenPosition());
    ASSERT_TRUE (face.has_value()) << "the screen could not be read";
    EXPECT_GT (face->getBlue(), face->getRed() + 20) << "a Navy face is blue: " << face->toDisplayString (false);
    EXPECT_LT (face->getBrightness(), 0.5f);
}
