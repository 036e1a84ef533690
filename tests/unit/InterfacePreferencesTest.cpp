/*
 * Checks how interface preferences travel to and from a juce::ValueTree. Reading has to turn an
 * empty, damaged or text-valued tree into usable settings, so the first tests compare fields read
 * from such trees. Writing takes the earlier preferences as a second argument and stores the
 * differences, shown by altering the tree between two writes. The view number goes through its own
 * pair, readView and writeView.
 */
#include "editor/InterfacePreferences.h"

#include <gtest/gtest.h>

#include <limits>

TEST (InterfacePreferences, AFreshStateReadsAsTheDefaults)
{
    const auto p = InterfacePreferences::read (juce::ValueTree ("Morvane"));
    EXPECT_EQ (p.skin, 0);
    EXPECT_EQ (p.theme, 0);
    EXPECT_FALSE (p.mono);
    EXPECT_EQ (p.layout, LayoutMode::viewOnTop);
    EXPECT_EQ (p.shareTop, 1.0f);
    EXPECT_EQ (p.shareSide, 0.6f);
    EXPECT_EQ (p.finish, 0);
    EXPECT_EQ (InterfacePreferences::readView (juce::ValueTree ("Morvane")), 0);
}

// A state written by another version, or damaged, cannot break the layout.
TEST (InterfacePreferences, OutOfRangeAndMalformedValuesAreClampedOrIgnored)
{
    struct Case
    {
        const char* key;
        juce::var stored;
        int theme, layout, finish, skin;
        float shareTop, shareSide;
    };

    const auto nan = std::numeric_limits<double>::quiet_NaN();

    // The columns after the stored value are theme, layout, finish, skin, shareTop, shareSide.
    // Numbers out of range are clamped (finish 9 becomes 4, shareTop -2.0 becomes 0), while NaN
    // and words give the default: "rubbish" reads as 1.0, not 0. The text "1e9" must be read as a
    // large number and clamped to 4; taking just its leading digit would give 1.
    const Case cases[] = {
        { "theme", 7, 1, 0, 0, 0, 1.0f, 0.6f },
        { "theme", -3, 0, 0, 0, 0, 1.0f, 0.6f },
        { "layout", 5, 0, 1, 0, 0, 1.0f, 0.6f },
        { "finish", 9, 0, 0, 4, 0, 1.0f, 0.6f },
        { "skin", 2, 0, 0, 0, 1, 1.0f, 0.6f },
        { "shareTop", -2.0, 0, 0, 0, 0, 0.0f, 0.6f },
        { "shareTop", 0.25, 0, 0, 0, 0, 0.25f, 0.6f },
        { "shareSide", 3.0, 0, 0, 0, 0, 1.0f, 1.0f },
        { "shareSide", nan, 0, 0, 0, 0, 1.0f, 0.6f },
        { "shareTop", "rubbish", 0, 0, 0, 0, 1.0f, 0.6f },
        { "theme", "light", 0, 0, 0, 0, 1.0f, 0.6f },
        // A restored project gives its numbers back as text.
        { "shareTop", "0.5", 0, 0, 0, 0, 0.5f, 0.6f },
        { "finish", "3", 0, 0, 3, 0, 1.0f, 0.6f },
        { "finish", "1e9", 0, 0, 4, 0, 1.0f, 0.6f },
    };

    for (const auto& c : cases)
    {
        // Named by its place in the table: JUCE's text of a NaN var is undefined behaviour.
        SCOPED_TRACE (juce::String (c.key) + ", case " + juce::String ((int) (&c - cases)));
        // A new tree for each row leaves the other properties absent, so a bad value that
        // disturbed another field would show.
        juce::ValueTree state ("Morvane");
        state.setProperty (c.key, c.stored, nullptr);
        const auto p = InterfacePreferences::read (state);
        EXPECT_EQ (p.theme, c.theme);
        EXPECT_EQ ((int) p.layout, c.layout);
        EXPECT_EQ (p.finish, c.finish);
        EXPECT_EQ (p.skin, c.skin);
        EXPECT_EQ (p.shareTop, c.shareTop);
        EXPECT_EQ (p.shareSide, c.shareSide);
    }
}

TEST (InterfacePreferences, WriteThenReadRoundTrips)
{
    // No field keeps its default here, since one lost on the way would read back as the default
    // and go unnoticed.
    InterfacePreferences p;
    p.skin = 1;
    p.theme = 1;
    p.mono = true;
    p.layout = LayoutMode::viewAtSide;
    p.shareTop = 0.125f;
    p.shareSide = 0.875f;
    p.finish = 3;

    juce::ValueTree state ("Morvane");
    p.write (state, InterfacePreferences {});
    const auto back = InterfacePreferences::read (state);

    EXPECT_EQ (back.skin, 1);
    EXPECT_EQ (back.theme, 1);
    EXPECT_TRUE (back.mono);
    EXPECT_EQ (back.layout, LayoutMode::viewAtSide);
    EXPECT_EQ (back.shareTop, 0.125f);
    EXPECT_EQ (back.shareSide, 0.875f);
    EXPECT_EQ (back.finish, 3);

    // The shares are stored as doubles, the way the saved state keeps them.
    EXPECT_TRUE (state["shareTop"].isDouble());

    // Only what differs from before is written: what else the tree holds is left as it is.
    state.setProperty ("theme", 0, nullptr);
    auto next = p;
    next.finish = 4;
    // p and next agree on theme 1, so the 0 put straight into the tree must survive; finish
    // differs, 3 against 4, and is stored.
    next.write (state, p);
    EXPECT_EQ ((int) state["theme"], 0);
    EXPECT_EQ ((int) state["finish"], 4);
}

TEST (InterfacePreferences, ViewIsStoredOnlyWhenItChanges)
{
    juce::ValueTree state ("Morvane");
    int changes = 0;

    struct Counter final : juce::ValueTree::Listener
    {
        explicit Counter (int& n) : count (n) {}
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++count; }
        int& count;
    } counter (changes);

    state.addListener (&counter);
    // An empty tree already reads as view 0, so this must not add the property; adding it would
    // call the listener.
    InterfacePreferences::writeView (state, 0);
    EXPECT_EQ (changes, 0);
    InterfacePreferences::writeView (state, 2);
    InterfacePreferences::writeView (state, 2);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (InterfacePreferences::readView (state), 2);
    // The tree holds a bare pointer to the listener, and counter is destroyed before state, so it
    // is detached first.
    state.removeListener (&counter);
}
