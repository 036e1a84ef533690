/*
 * Makes choices from the look menu on an open editor and checks what lands in the processor's
 * parameter state, then publishes engine status and checks the texts the editor shows. Menu ids go
 * straight to lookMenuChosen, so no menu has to appear. The editor takes up outside changes,
 * whether a restored project or new status, in timerCallback, which the tests call themselves
 * before reading the result.
 */
#include "editor/LookMenu.h"
#include "editor/MorvaneEditor.h"
#include "processor/MorvaneProcessor.h"

#include "EditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    struct EditorLookAndStatus : EditorFixture
    {
        EditorLookAndStatus() { open(); }
    };
}

TEST_F (EditorLookAndStatus, NavyFromTheDiscViewStoresTheFinishAndTheGearView)
{
    // Finish ids run on from firstFinish, so the offset is the finish number that gets stored.
    editor->lookMenuChosen (lookMenu::firstFinish + 4);

    EXPECT_EQ ((int) stored ("finish"), 4);
    EXPECT_EQ ((int) stored ("view"), 2);
    EXPECT_TRUE ((bool) editor->getProperties()["gear"]);
    EXPECT_FALSE ((bool) editor->getProperties()["light"]);      // Navy is a dark face

    editor->lookMenuChosen (lookMenu::firstFinish + 3);
    EXPECT_TRUE ((bool) editor->getProperties()["light"]);       // and Cream a pale one

    editor->lookMenuChosen (lookMenu::light);                     // the Gear view keeps following its finish
    EXPECT_EQ ((int) stored ("theme"), 1);
    // Choosing light alone would prove little, since the property was already true; only dark
    // shows that the theme leaves it alone.
    editor->lookMenuChosen (lookMenu::dark);
    EXPECT_TRUE ((bool) editor->getProperties()["light"]);
}

// A host restores a project while the window is open: a look change made before the window
// has caught up stores only what it changed, and the window then takes up the restored look.
TEST_F (EditorLookAndStatus, APreferenceChangeKeepsWhatTheHostRestoredAndTheWindowFollowsIt)
{
    // With the timer stopped, the window still holds its old look until the direct timerCallback
    // below.
    editor->stopTimer();

    // A second processor builds the project, so the restore passes through the real save and load
    // path.
    MorvaneProcessor other;
    other.getParameterState().state.setProperty ("theme", 1, nullptr);
    other.getParameterState().state.setProperty ("finish", 2, nullptr);
    other.getParameterState().state.setProperty ("car", 5, nullptr);
    juce::MemoryBlock project;
    other.getStateInformation (project);
    processor.setStateInformation (project.getData(), (int) project.getSize());

    // Writing back the window's whole set of preferences here would overwrite the restored theme,
    // finish and car with its older values.
    editor->lookMenuChosen (lookMenu::blackAndWhite);
    editor->resetSplit();
    EXPECT_EQ ((int) stored ("theme"), 1);
    EXPECT_EQ ((int) stored ("finish"), 2);
    EXPECT_EQ ((int) stored ("car"), 5);
    EXPECT_TRUE ((bool) stored ("mono"));

    // Once it has caught up, the window's next change starts from the restored look.
    editor->timerCallback();
    editor->lookMenuChosen (lookMenu::viewAtSide);
    const auto now = InterfacePreferences::read (processor.getParameterState().state);
    EXPECT_EQ (now.theme, 1);
    EXPECT_EQ (now.finish, 2);
    EXPECT_EQ (now.car, 5);
    EXPECT_TRUE (now.mono);
    EXPECT_EQ (now.layout, LayoutMode::viewAtSide);

    const auto entries = lookMenu::entries (now);
    const auto light = std::find_if (entries.begin(), entries.end(), [] (const auto& entry) { return entry.id == lookMenu::light; });
    ASSERT_NE (light, entries.end());
    EXPECT_TRUE (light->ticked);
}

TEST_F (EditorLookAndStatus, ADismissedMenuStoresNothingAndBigControlsGivesTheViewItsLeast)
{
    editor->lookMenuChosen (0);
    // Void means the property was never written, which a stored 0 would not show.
    EXPECT_TRUE (stored ("theme").isVoid());

    editor->lookMenuChosen (lookMenu::bigControls);
    EXPECT_EQ ((double) stored ("shareTop"), 0.0);
    EXPECT_EQ ((int) stored ("layout"), 0);

}

TEST_F (EditorLookAndStatus, StatusFollowsThePublishedStateOnTheNextTick)
{
    processor.getStatus().hostPlaying = false;
    processor.getStatus().hostTempo = 120.0f;
    processor.getStatus().songPosition = 0.0;
    processor.getStatus().beatsPerBar = 4.0;
    editor->timerCallback();
    EXPECT_EQ (editor->getStatusTitle(), "Ready");
    EXPECT_EQ (editor->getStatusDetail(), "press play in the DAW");
    EXPECT_EQ (editor->getTransportReadout(), "DAW STOPPED   BAR 1   BEAT 1   120 BPM");

    processor.getStatus().hostPlaying = true;
    // In bars of 3 beats, 7.5 lies past two full bars (6), so bar 3; the remaining 1.5 falls in
    // beat 2, as both count from one.
    processor.getStatus().songPosition = 7.5;
    processor.getStatus().beatsPerBar = 3.0;
    processor.getStatus().stopState = 2;
    // The stop state is set as well, so the title shows that reversing goes first.
    processor.getStatus().reversing = true;
    editor->timerCallback();
    EXPECT_EQ (editor->getStatusTitle(), "Reverse");
    EXPECT_EQ (editor->getTransportReadout(), "BAR 3   BEAT 2   120 BPM");

    processor.getStatus().reversing = false;
    processor.getStatus().stopState = 0;
    processor.getStatus().patternNumber = 4;
    editor->timerCallback();
    EXPECT_EQ (editor->getStatusTitle(), "Pattern 4");
    EXPECT_EQ (editor->getStatusDetail(), "Roll 1/16");

    // Pattern 4 is still published, so the title also shows that a stop state outranks a pattern.
    processor.getStatus().stopState = 99;    // a value out of range reads as the nearest state
    editor->timerCallback();
    EXPECT_EQ (editor->getStatusTitle(), "Spinning up");
}
