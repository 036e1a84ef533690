/*
 * Checks the menu of looks as plain data, without opening it. lookMenu::entries turns preferences
 * into a list with ticks, and lookMenu::apply turns a chosen id into new preferences plus the
 * flags chosen and showGear. Several tests feed the result of apply back into entries or apply, so
 * the two must agree on what each id means.
 */
#include "editor/LookMenu.h"

#include <gtest/gtest.h>

namespace
{
    bool ticked (const InterfacePreferences& p, int id)
    {
        for (const auto& entry : lookMenu::entries (p))
            if (entry.kind == lookMenu::Entry::Kind::item && entry.id == id)
                return entry.ticked;

        // Reports a missing id as a failure of its own; otherwise a test expecting false would
        // pass for an item that is not there. ADD_FAILURE also works in a function that returns a
        // value, where ASSERT does not.
        ADD_FAILURE() << "no item " << id;
        return false;
    }
}

TEST (LookMenu, FreshPreferencesTickTheDefaults)
{
    const InterfacePreferences fresh;
    const std::pair<int, bool> expected[] = {
        { lookMenu::normalSkin, true }, { lookMenu::novaSkin, false }, { lookMenu::dark, true }, { lookMenu::light, false },
        { lookMenu::blackAndWhite, false }, { lookMenu::viewOnTop, true }, { lookMenu::viewAtSide, false },
        { lookMenu::bigControls, false }, { lookMenu::firstFinish, true }, { lookMenu::firstFinish + 4, false },
    };

    for (const auto& [id, tick] : expected)
        EXPECT_EQ (ticked (fresh, id), tick) << id;

    const auto menu = lookMenu::entries (fresh);
    // Must stop the test on a mismatch, as back() and size() - 2 below need at least two entries.
    ASSERT_EQ (menu.size(), 19u);
    EXPECT_EQ (menu.back().text, "Tip: drag the line under the view to resize; double-click it to reset");
    EXPECT_FALSE (menu.back().enabled);
    EXPECT_EQ (menu[menu.size() - 2].kind, lookMenu::Entry::Kind::separator);
}

TEST (LookMenu, BigControlsIsTheSmallestViewOnTop)
{
    auto big = lookMenu::apply ({}, lookMenu::bigControls, false).preferences;
    EXPECT_TRUE (ticked (big, lookMenu::bigControls));
    EXPECT_FALSE (ticked (big, lookMenu::viewOnTop));

    // The layout stays the same, so shareTop alone moves the tick from one item to the other.
    big.shareTop = 0.08f;   // what a small drag of the split handle leaves
    EXPECT_TRUE (ticked (big, lookMenu::viewOnTop));
    EXPECT_FALSE (ticked (big, lookMenu::bigControls));

    // Choosing the view on top resets the share, here from 0.08 to 1, while choosing the side view
    // below keeps it.
    const auto onTop = lookMenu::apply (big, lookMenu::viewOnTop, false).preferences;
    EXPECT_EQ (onTop.shareTop, 1.0f);

    auto side = lookMenu::apply (big, lookMenu::viewAtSide, false).preferences;
    EXPECT_EQ (side.layout, LayoutMode::viewAtSide);
    EXPECT_EQ (side.shareTop, 0.08f);
}

TEST (LookMenu, ResultsChangeOnlyWhatTheyName)
{
    const InterfacePreferences fresh;

    // JUCE menus report 0 when closed without a choice, so this id must not count as chosen.
    auto outcome = lookMenu::apply (fresh, 0, false);
    EXPECT_FALSE (outcome.chosen);

    outcome = lookMenu::apply (fresh, lookMenu::resizeTip, false);
    EXPECT_TRUE (outcome.chosen);
    EXPECT_EQ (outcome.preferences.skin, fresh.skin);

    EXPECT_EQ (lookMenu::apply (fresh, lookMenu::novaSkin, false).preferences.skin, 1);
    EXPECT_EQ (lookMenu::apply (fresh, lookMenu::light, false).preferences.theme, 1);

    // This item is a toggle: applied to its own result, it switches mono off again.
    const auto once = lookMenu::apply (fresh, lookMenu::blackAndWhite, false).preferences;
    EXPECT_TRUE (once.mono);
    EXPECT_FALSE (lookMenu::apply (once, lookMenu::blackAndWhite, false).preferences.mono);
}

TEST (LookMenu, AFinishBringsTheGearView)
{
    const auto navy = lookMenu::apply ({}, lookMenu::firstFinish + 4, false);
    EXPECT_EQ (navy.preferences.finish, 4);
    EXPECT_TRUE (navy.showGear);

    // With the last argument true, a valid finish is still set but showGear stays false.
    const auto silver = lookMenu::apply ({}, lookMenu::firstFinish + 2, true);
    EXPECT_EQ (silver.preferences.finish, 2);
    EXPECT_FALSE (silver.showGear);
    // Finishes run from 0 to 4, so this id is one past the last and must not ask for the gear
    // view.
    EXPECT_FALSE (lookMenu::apply ({}, lookMenu::firstFinish + 5, false).showGear);
}
