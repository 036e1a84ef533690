/*
 * Sets the MORVANE_TEST_ environment variables, builds a processor and an editor on them, and
 * checks the state the window opens in. The variables must be set before either object is
 * constructed. Well-formed, malformed and interacting values each have their own test, and the
 * timer is ticked by hand where a hook acts only after a delay.
 */
#include "editor/MorvaneEditor.h"
#include "processor/MorvaneProcessor.h"

#include "EditorFixture.h"
#include "EnvironmentVariables.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // Gives the value in the parameter's own units rather than 0 to 1, so it compares directly
    // with what a hook sets. An unknown id yields a null pointer, so the id must exist.
    float plainValue (MorvaneProcessor& processor, const char* id)
    {
        return processor.getParameterState().getRawParameterValue (id)->load();
    }
}

TEST (EditorHooks, OpenTheWindowInTheGivenStateWithoutStoringTheLook)
{
    // Good entries stand beside bad ones on purpose: an unknown name such as noSuch is passed
    // over, and scratch after it still takes effect.
    const ScopedEnvironment variables {
        { "MORVANE_TEST_CUES", "stop:4:2;pattern:3:8:4;reverse:16:1;bogus" },
        { "MORVANE_TEST_PARAMS", "pitch=3;drive=50;noSuch=2;scratch=900" },
        { "MORVANE_TEST_PAGE", "sound" },
        { "MORVANE_TEST_LOOK", "light,side,finish=9" },
        { "MORVANE_TEST_VIEW", "gear" },
        { "MORVANE_TEST_SIZE", "2000x400" },
        { "MORVANE_TEST_STOP", "2" },
    };

    MorvaneProcessor processor;
    MorvaneEditor editor (processor);

    // Four entries are given, but "bogus" describes no cue and is dropped.
    EXPECT_EQ (processor.getPatterns().getCues().size(), 3);
    EXPECT_FLOAT_EQ (plainValue (processor, "pitch"), 3.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "drive"), 50.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "scratch"), 150.0f);   // snapped to its top
    // The requested 2000 by 400 is brought within the window's limits: the width down to 1800, the
    // height up to 520.
    EXPECT_EQ (editor.getWidth(), 1800);
    EXPECT_EQ (editor.getHeight(), 520);
    EXPECT_EQ (editor.getLayout().page, EditorPage::sound);
    EXPECT_TRUE (editor.getLayout().sideMode);
    EXPECT_TRUE ((bool) editor.getProperties()["gear"]);
    EXPECT_FALSE ((bool) editor.getProperties()["light"]);   // Navy, from finish=9 clamped

    // What a hook shows is not written back as the user's choice.
    EXPECT_TRUE (processor.getParameterState().state.getProperty ("theme").isVoid());
    EXPECT_TRUE (processor.getParameterState().state.getProperty ("finish").isVoid());

    // The stop hook counts 3 ticks per tenth of a second, the window's first tick among them,
    // and then holds STOP down.
    const auto stopPressed = [&] { return plainValue (processor, "stop") > 0.5f; };
    // Two tenths make 6 ticks. The one on opening and the four here make 5, so STOP is still up,
    // and the next tick presses it.
    for (int tick = 1; tick < 5; ++tick)
        editor.timerCallback();
    EXPECT_FALSE (stopPressed());
    editor.timerCallback();
    EXPECT_TRUE (stopPressed());
}

TEST (EditorHooks, MalformedValuesOpenAnOrdinaryWindow)
{
    // Page and view names are matched by case, so "Sound" and "GEAR" select nothing. The numbers
    // include one that is not a number and one too large for a double.
    const ScopedEnvironment variables {
        { "MORVANE_TEST_CUES", ";;:::;stop:x" },
        { "MORVANE_TEST_PARAMS", "=;;pitch;=5;drive=nan;stopLength=1e999" },
        { "MORVANE_TEST_PAGE", "Sound" },
        { "MORVANE_TEST_LOOK", ",,,finish=,share=" },
        { "MORVANE_TEST_VIEW", "GEAR" },
        { "MORVANE_TEST_SIZE", "wide" },
        { "MORVANE_TEST_DRAG", "no comma" },
        { "MORVANE_TEST_STOP", "-5" },
    };

    MorvaneProcessor processor;
    MorvaneEditor editor (processor);

    EXPECT_EQ (processor.getPatterns().getCues().size(), 0);
    EXPECT_EQ (editor.getWidth(), MorvaneEditor::defaultWidth);
    EXPECT_EQ (editor.getLayout().page, EditorPage::deck);
    EXPECT_FALSE ((bool) editor.getProperties()["gear"]);
    // A NaN or an infinity that got into a parameter would carry on into whatever is computed from
    // it, so whatever is stored has to be finite.
    EXPECT_TRUE (std::isfinite (plainValue (processor, "drive")));
    EXPECT_TRUE (std::isfinite (plainValue (processor, "stopLength")));

    // Forty ticks are more than 13 tenths of a second, time enough for a negative delay to show if
    // it were taken as already over.
    for (int tick = 0; tick < 40; ++tick)
        editor.timerCallback();

    EXPECT_FALSE (plainValue (processor, "stop") > 0.5f);
}

// The pattern hook chooses the slot shown for editing before the parameter hook may move the
// pattern on; the pick names a cue of the sorted list and the cue status says which.
TEST (EditorHooks, PatternCuesAndPickOpenThePatternAndCuePagesInTheirState)
{
    const ScopedEnvironment variables {
        { "MORVANE_TEST_PATTERN", "3" },
        { "MORVANE_TEST_CUES", "reverse:16:1;pattern:3:8:4;stop:4:2" },
        { "MORVANE_TEST_PICK", "1" },
        { "MORVANE_TEST_PARAMS", "pattern=5" },
        { "MORVANE_TEST_PAGE", "cues" },
    };

    MorvaneProcessor processor;
    MorvaneEditor editor (processor);

    EXPECT_FLOAT_EQ (plainValue (processor, "pattern"), 5.0f);
    // The hook counts patterns from 1 and the editor counts slots from 0, so "3" is slot 2. It
    // stays there although the pattern parameter has moved to 5.
    EXPECT_EQ (editor.getEditingSlot(), 2);

    const auto* timeline = findChild<Timeline> (editor);
    const juce::Label* status = nullptr;

    // The window has several labels, so the status line is told apart by the bounds the layout
    // gives it.
    for (auto* child : editor.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && child->getBounds() == editor.getPatternCueLayout().cueStatus)
            status = label;

    ASSERT_NE (timeline, nullptr);
    ASSERT_NE (status, nullptr);
    ASSERT_EQ (timeline->getCues().size(), 3);
    // Sorted by start, the cues are the stop at beat 4, the pattern at 8 and the reverse at 16, so
    // index 1 is the pattern.
    EXPECT_EQ (timeline->getSelected(), 1);
    EXPECT_TRUE (timeline->isVisible());
    EXPECT_TRUE (status->getText().startsWith ("Pattern 3 (")) << status->getText();
    // Beat 8 comes after two full bars of four, which makes it bar 3, beat 1, and a length of 4
    // beats is 1 bar.
    EXPECT_TRUE (status->getText().endsWith ("at bar 3, beat 1, for 1 bar")) << status->getText();
}

TEST (EditorHooks, APickOutsideTheCuesOrWithoutThemPicksNothing)
{
    // A single cue can only be picked as 0, so a pick of 1 is already past the end and the
    // selection stays at -1, meaning none.
    for (const auto* cues : { "stop:4:2", "" })
    {
        SCOPED_TRACE (cues);
        const ScopedEnvironment variables { { "MORVANE_TEST_CUES", cues }, { "MORVANE_TEST_PICK", "1" } };
        MorvaneProcessor processor;
        MorvaneEditor editor (processor);

        const auto* timeline = findChild<Timeline> (editor);
        ASSERT_NE (timeline, nullptr);
        EXPECT_EQ (timeline->getSelected(), -1);
    }
}
