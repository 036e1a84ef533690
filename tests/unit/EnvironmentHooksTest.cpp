/*
 * Feeds named text values to the environment hooks and checks the editor settings that come out.
 * hooksFrom hands EnvironmentHooks::read a lookup over a map, so these tests leave the process
 * environment alone. lookFrom goes one step further and applies the parsed look words to fresh
 * preferences. The tests cover absent variables, word lists, cue lists, and numbers that are out
 * of range or unreadable.
 */
#include "editor/EnvironmentHooks.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    using Variables = std::map<std::string, juce::String>;

    EnvironmentHooks hooksFrom (const Variables& variables)
    {
        // The lookup refers to the map instead of copying it, and callers pass temporaries that
        // die with their statement, so it is valid only during this call.
        return EnvironmentHooks::read ([&] (const char* name)
        {
            const auto found = variables.find (name);
            // An unset variable and one set to empty text look the same to the parser.
            return found != variables.end() ? found->second : juce::String();
        });
    }

    InterfacePreferences lookFrom (const juce::String& words)
    {
        InterfacePreferences p;
        hooksFrom ({ { "MORVANE_TEST_LOOK", words } }).applyLook (p);
        return p;
    }
}

TEST (EnvironmentHooks, NoVariablesChangeNothing)
{
    const auto hooks = hooksFrom ({});
    EXPECT_FALSE (hooks.pattern.has_value());
    EXPECT_EQ (hooks.stopAfterTicks, 0);
    EXPECT_FALSE (hooks.cues.has_value());
    EXPECT_EQ (hooks.page, EditorPage::deck);
    EXPECT_TRUE (hooks.parameters.empty());
    EXPECT_FALSE (hooks.holdZoom || hooks.openLookMenu);
    EXPECT_FALSE (hooks.paint || hooks.car || hooks.camera || hooks.view || hooks.drag || hooks.size);

    InterfacePreferences p;
    hooks.applyLook (p);
    EXPECT_EQ (p.theme, 0);
    EXPECT_EQ (p.shareTop, 1.0f);
}

TEST (EnvironmentHooks, LookWordsApplyInOrderAndUnknownOnesAreIgnored)
{
    const auto p = lookFrom ("light,mono,side,finish=9");
    EXPECT_EQ (p.theme, 1);
    EXPECT_TRUE (p.mono);
    EXPECT_EQ (p.layout, LayoutMode::viewAtSide);
    EXPECT_EQ (p.finish, 4);

    // Words are not trimmed: " mono" with its space matches nothing.
    const auto spaced = lookFrom ("light, mono");
    EXPECT_EQ (spaced.theme, 1);
    EXPECT_FALSE (spaced.mono);

    // One share word sets both the top and side shares, limited to 0..1, and text without a number
    // counts as 0.
    EXPECT_EQ (lookFrom ("share=0.25").shareTop, 0.25f);
    EXPECT_EQ (lookFrom ("share=0.25").shareSide, 0.25f);
    EXPECT_EQ (lookFrom ("share=3").shareTop, 1.0f);
    EXPECT_EQ (lookFrom ("share=-1").shareSide, 0.0f);
    EXPECT_EQ (lookFrom ("share=nonsense").shareTop, 0.0f);
    EXPECT_EQ (lookFrom ("nova").skin, 1);
    EXPECT_EQ (lookFrom ("special,normal").skin, 0);
    EXPECT_EQ (lookFrom ("finish=-7").finish, 0);
    EXPECT_EQ (lookFrom ("Light,dark,colour,,").theme, 0);

    const auto big = lookFrom ("side,big");
    EXPECT_EQ (big.layout, LayoutMode::viewOnTop);
    EXPECT_EQ (big.shareTop, 0.0f);
}

TEST (EnvironmentHooks, CuesKeepOnlyWellShapedItemsAndPickCountsInTheList)
{
    const auto hooks = hooksFrom ({ { "MORVANE_TEST_CUES", "stop:4:2;pattern:3:8:4;reverse:16:1" }, { "MORVANE_TEST_PICK", "1" } });
    ASSERT_TRUE (hooks.cues.has_value());
    ASSERT_EQ (hooks.cues->size(), 3);
    EXPECT_EQ (hooks.cues->getReference (0).kind, CueKind::stop);
    EXPECT_EQ (hooks.cues->getReference (0).start, 4.0);
    EXPECT_EQ (hooks.cues->getReference (0).length, 2.0);
    EXPECT_EQ (hooks.cues->getReference (1).kind, CueKind::pattern);
    EXPECT_EQ (hooks.cues->getReference (1).pattern, 3);
    EXPECT_EQ (hooks.cues->getReference (1).start, 8.0);
    EXPECT_EQ (hooks.cues->getReference (2).kind, CueKind::reverse);
    // The pick is checked against the list length as an index from zero: 1 fits a list of 3 but
    // not a list of 1.
    EXPECT_EQ (hooks.pickAmong (3), 1);
    EXPECT_FALSE (hooks.pickAmong (1).has_value());

    // Of these seven items two have the right shape: "reverse:x:y" and "pattern:2:0:4". The others
    // have too few or too many fields, a capital letter, or nothing.
    const auto malformed = hooksFrom ({ { "MORVANE_TEST_CUES", "stop:4;stop:1:2:3;pattern:1:2;Stop:1:1;reverse:x:y;;pattern:2:0:4" },
                                        { "MORVANE_TEST_PICK", "-1" } });
    ASSERT_EQ (malformed.cues->size(), 2);
    EXPECT_EQ (malformed.cues->getReference (0).kind, CueKind::reverse);
    EXPECT_EQ (malformed.cues->getReference (0).start, 0.0);   // unreadable numbers are 0
    EXPECT_FALSE (malformed.pickAmong (2).has_value());

    EXPECT_FALSE (hooksFrom ({ { "MORVANE_TEST_PICK", "0" } }).pick.has_value());
}

TEST (EnvironmentHooks, NumbersWordsAndSizesFallBackOrClamp)
{
    const auto hooks = hooksFrom ({
        { "MORVANE_TEST_PATTERN", "12" },
        { "MORVANE_TEST_STOP", "10" },
        { "MORVANE_TEST_PAGE", "sound" },
        { "MORVANE_TEST_PARAMS", " pitch =3;drive=50;noSuch;stopLength=abc" },
        { "MORVANE_TEST_ZOOM", "1" },
        { "MORVANE_TEST_PAINT", "7 coats" },
        { "MORVANE_TEST_CAM", "chase" },
        { "MORVANE_TEST_DRAG", "-40.5,12" },
        { "MORVANE_TEST_MENU", "yes" },
        { "MORVANE_TEST_VIEW", "gear" },
        { "MORVANE_TEST_SIZE", "2000x400" },
    });

    EXPECT_EQ (hooks.pattern, 8);
    // The variable does not count in ticks: 10 comes out as 30.
    EXPECT_EQ (hooks.stopAfterTicks, 30);
    EXPECT_EQ (hooks.page, EditorPage::sound);
    // An id that matches no parameter, even without a value, is still kept in the list.
    ASSERT_EQ (hooks.parameters.size(), 4u);
    EXPECT_EQ (hooks.parameters[0].id, "pitch");
    EXPECT_EQ (hooks.parameters[0].value, 3.0);
    EXPECT_EQ (hooks.parameters[1].value, 50.0);
    EXPECT_EQ (hooks.parameters[2].id, "noSuch");
    EXPECT_EQ (hooks.parameters[3].value, 0.0);
    EXPECT_TRUE (hooks.holdZoom && hooks.openLookMenu);
    EXPECT_EQ (hooks.paint, 7);
    EXPECT_EQ (hooks.camera, 1);
    EXPECT_EQ (*hooks.drag, juce::Point<float> (-40.5f, 12.0f));
    EXPECT_EQ (hooks.view, EditorView::gear);
    // Width and height are limited separately: 2000 drops to 1800 while 400 rises to 520.
    EXPECT_EQ (*hooks.size, juce::Point<int> (1800, 520));

    const auto odd = hooksFrom ({
        { "MORVANE_TEST_PATTERN", "-3" },
        { "MORVANE_TEST_STOP", "99999999999999999999" },
        { "MORVANE_TEST_PAGE", "Cues" },
        { "MORVANE_TEST_CAM", "top " },
        { "MORVANE_TEST_DRAG", "12" },
        { "MORVANE_TEST_VIEW", "Car" },
        { "MORVANE_TEST_SIZE", "900X700" },
        { "MORVANE_TEST_CAR", "many" },
    });

    EXPECT_EQ (odd.pattern, 0);
    // The number is too big for an int; the result must not wrap round to zero or below.
    EXPECT_GT (odd.stopAfterTicks, 0);
    EXPECT_EQ (odd.page, EditorPage::deck);
    EXPECT_FALSE (odd.camera || odd.drag || odd.view || odd.size);
    EXPECT_EQ (odd.car, 0);
    EXPECT_EQ (hooksFrom ({ { "MORVANE_TEST_STOP", "-2" } }).stopAfterTicks, 0);
    // Both sides of the x are empty and read as 0, so the smallest size results.
    EXPECT_EQ (*hooksFrom ({ { "MORVANE_TEST_SIZE", "x" } }).size, juce::Point<int> (740, 520));
    // A capital X alone gives no size, as with "900X700" above, but once a small x is present the
    // first two numbers count.
    EXPECT_EQ (*hooksFrom ({ { "MORVANE_TEST_SIZE", "1000X800x600" } }).size, juce::Point<int> (1000, 800));
}
