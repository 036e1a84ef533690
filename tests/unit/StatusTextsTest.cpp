/*
 * Checks the wording the editor shows: status title and detail, transport line, sound readouts,
 * machine sentences and automation help. Each test feeds plain values to a function from
 * statusText and compares the returned text, so no editor or audio engine is needed. The status
 * and transport functions read one Input, whose fields the tests fill in; the others take their
 * values directly.
 */
#include "editor/StatusTexts.h"

#include <gtest/gtest.h>

using namespace statusText;

namespace
{
    // The common starting point for the status cases. Fields not set here keep their defaults,
    // which must mean no stop, no reverse and no pattern, or the unchanged first case would not
    // read "Ready".
    Input hostStoppedAtStart()
    {
        Input input;
        input.hostPlaying = false;
        input.hostTempo = 120.0f;
        input.songPosition = 0.0;
        input.beatsPerBar = 4.0;
        return input;
    }
}

TEST (StatusTexts, FirstMatchingStateGivesTitleAndDetail)
{
    struct Case
    {
        const char* name;
        std::function<void (Input&)> set;
        const char* title;
        const char* detail;
    };

    // The order of precedence is reverse, then a stop, then a pattern, then playing or ready; two
    // cases set a pair of states at once to pin it down. A tempo of 0 means unknown and empties
    // the detail, while a quantize of 1 waits for the beat and 2 for the bar. The view matters
    // only for the hint on how to start again.
    const Case cases[] = {
        { "host stopped", [] (Input&) {}, "Ready", "press play in the DAW" },
        { "playing", [] (Input& i) { i.hostPlaying = true; }, "Playing", "at 120 BPM" },
        { "playing at a broken tempo", [] (Input& i) { i.hostPlaying = true; i.hostTempo = 123.5f; }, "Playing", "at 123.5 BPM" },
        { "playing without a tempo", [] (Input& i) { i.hostPlaying = true; i.hostTempo = 0.0f; }, "Playing", "" },
        { "reverse wins over a stop", [] (Input& i) { i.reversing = true; i.stopState = StopState::stopping; },
          "Reverse", "backwards, then straight back on time" },
        { "stopping", [] (Input& i) { i.stopState = StopState::stopping; }, "Stopping", "slowing to a standstill" },
        { "spinning up", [] (Input& i) { i.stopState = StopState::spinningUp; }, "Spinning up", "back up to speed" },
        { "waiting for the beat", [] (Input& i) { i.stopState = StopState::waiting; i.quantize = 1; }, "Waiting", "stops on the next beat" },
        { "waiting for the bar", [] (Input& i) { i.stopState = StopState::waiting; i.quantize = 2; }, "Waiting", "stops on the next bar" },
        { "stopped, restarts", [] (Input& i) { i.stopState = StopState::stopped; i.restartsByItself = true; }, "Stopped", "starts again by itself" },
        { "stopped until let go, Disc", [] (Input& i) { i.stopState = StopState::stopped; }, "Stopped", "press the record or the button to start" },
        { "stopped until let go, Car", [] (Input& i) { i.stopState = StopState::stopped; i.view = EditorView::car; },
          "Stopped", "press the record or the button to start" },
        { "stopped until let go, Gear", [] (Input& i) { i.stopState = StopState::stopped; i.view = EditorView::gear; },
          "Stopped", "press STOP again to start" },
        { "a stop wins over a pattern", [] (Input& i) { i.stopState = StopState::stopping; i.patternNumber = 2; }, "Stopping", "slowing to a standstill" },
        { "pattern from a starting pattern", [] (Input& i) { i.patternNumber = 4; i.patternSourceName = "Roll 1/16"; }, "Pattern 4", "Roll 1/16" },
        { "flat pattern slot", [] (Input& i) { i.patternNumber = 1; i.patternSourceName = "Flat"; }, "Pattern 1", "Flat" },
    };

    for (const auto& c : cases)
    {
        // Each case changes a fresh input, so a state set by one cannot leak into the next.
        auto input = hostStoppedAtStart();
        c.set (input);
        const auto lines = statusLines (input);
        EXPECT_EQ (lines.title, c.title) << c.name;
        EXPECT_EQ (lines.detail, c.detail) << c.name;
    }
}

TEST (StatusTexts, TransportReadoutCountsBarsAndBeats)
{
    struct Case
    {
        bool playing;
        float tempo;
        double position, beatsPerBar;
        const char* text;
    };

    // Positions are beats from 0, while bars and beats are shown from 1: 7.5 in bars of 3 is two
    // whole bars with 1.5 left over, so bar 3, beat 2. A negative position drops the bar and beat,
    // a tempo of 0 drops the BPM, and the parts that remain are joined by three spaces.
    const Case cases[] = {
        { false, 120.0f, 0.0, 4.0, "DAW STOPPED   BAR 1   BEAT 1   120 BPM" },
        { true, 120.0f, 7.5, 3.0, "BAR 3   BEAT 2   120 BPM" },
        { true, 96.5f, 16.0, 4.0, "BAR 5   BEAT 1   96.5 BPM" },
        { true, 120.0f, 3.0, 0.25, "BAR 4   BEAT 1   120 BPM" },      // under one beat a bar reads as one
        { false, 0.0f, -1.0, 4.0, "DAW STOPPED" },                      // no host position at all
        { true, 0.0f, -1.0, 4.0, "" },
        { true, 0.0f, 9.0, 4.0, "BAR 3   BEAT 2" },
        { false, 140.0f, -1.0, 4.0, "DAW STOPPED   140 BPM" },
    };

    for (const auto& c : cases)
    {
        Input input;
        input.hostPlaying = c.playing;
        input.hostTempo = c.tempo;
        input.songPosition = c.position;
        input.beatsPerBar = c.beatsPerBar;
        EXPECT_EQ (transportReadout (input), c.text) << c.position << " in " << c.beatsPerBar;
    }
}

TEST (StatusTexts, SoundReadoutsRoundAsTheyShow)
{
    // The value is judged after rounding to two decimals: 2.996 becomes 3.00 and prints as a whole
    // "+3 st", and -0.004 becomes zero and reads "off" instead of a signed zero.
    const std::pair<double, const char*> pitches[] = {
        { 0.0, "off" }, { -0.004, "off" }, { 0.004, "off" }, { 2.996, "+3 st" }, { 3.0, "+3 st" },
        { -12.0, "-12 st" }, { 0.5, "+0.50 st" }, { -1.5, "-1.50 st" }, { 24.0, "+24 st" }, { 1.25, "+1.25 st" },
    };

    for (const auto& [value, text] : pitches)
        EXPECT_EQ (pitchReadout (value), text) << value;

    // "off" ends at 0.05, not where the rounded number leaves 0, so 0.05 and 0.5 read "0%". Halves
    // go to the even neighbour: 48.5 gives 48, 49.5 gives 50.
    const std::pair<double, const char*> drives[] = {
        { 0.0, "off" }, { 0.04, "off" }, { 0.05, "0%" }, { 49.5, "50%" }, { 48.5, "48%" }, { 0.5, "0%" },
        { 1.5, "2%" }, { 100.0, "100%" }, { 33.4, "33%" },
    };

    for (const auto& [value, text] : drives)
        EXPECT_EQ (driveReadout (value), text) << value;

    EXPECT_EQ (scratchReadout (0.0), "silent");
    EXPECT_EQ (scratchReadout (0.049), "silent");
    EXPECT_EQ (scratchReadout (100.0), "100%");
    // Again a half goes to the even number, so 62.5 gives 62 and not 63.
    EXPECT_EQ (scratchReadout (62.5), "62%");
}

TEST (StatusTexts, MachineSentenceClampsTheIndex)
{
    EXPECT_TRUE (machineSentence (0).startsWith ("Clean: "));
    EXPECT_TRUE (machineSentence (1).startsWith ("Vinyl: "));
    EXPECT_TRUE (machineSentence (2).startsWith ("Tape: "));
    // An index outside 0 to 2 gets the nearest machine's sentence, so -3 reads as 0 and 9 as 2.
    EXPECT_EQ (machineSentence (-3), machineSentence (0));
    EXPECT_EQ (machineSentence (9), machineSentence (2));
}

TEST (StatusTexts, AutomationHelpExplainsTheClipOnlyForStop)
{
    const auto stop = automationHelp ("Stop", true);
    EXPECT_EQ (stop.header, "Automate Stop in FL Studio");
    // The size is asserted before indexing because a StringArray returns an empty string for an
    // index out of range, which would let the check for the blank line at index 2 pass on a list
    // that is too short.
    ASSERT_EQ (stop.items.size(), 9);
    EXPECT_EQ (stop.items[0], "1.  Click STOP once here");
    EXPECT_EQ (stop.items[2], "");
    EXPECT_EQ (stop.items[4], "     then right-click \"Stop\" > Create automation clip");
    EXPECT_EQ (stop.items[6], "In the clip: up = stop, down = play. Stay stopped None:");

    const auto reverse = automationHelp ("Reverse", false);
    ASSERT_EQ (reverse.items.size(), 5);
    EXPECT_FALSE (reverse.items.joinIntoString ("\n").contains ("In the clip"));
}
