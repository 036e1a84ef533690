/*
 * Checks the values written to EngineStatus while sound is processed. The engine tests set
 * controls, transport or cues on a harness and run it for a counted number of samples; engine
 * state and song position carry over from one run to the next, so the order of the runs matters.
 * The LevelFollower tests need no engine: they call its process function directly with hand-set
 * transport positions.
 */
#include "EngineHarness.h"
#include "engine/LevelFollower.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    constexpr double beat = 24000.0;   // samples per beat at 120 bpm and 48 kHz
}

TEST (EngineStatusPublishing, HostStoppedAndNothingPressed)
{
    EngineHarness h;
    h.run (1000, 100);
    EXPECT_EQ (h.status.speed.load(), 1.0f);
    EXPECT_EQ (h.status.stopState.load(), 0);
    // With the host stopped there is no song position to show, which is published as -1 rather
    // than as 0, the start of a bar.
    EXPECT_EQ (h.status.patternProgress.load(), -1.0f);
    EXPECT_EQ (h.status.patternNumber.load(), 0);
    EXPECT_FALSE (h.status.reversing.load());
}

TEST (EngineStatusPublishing, WaitingUntilTheBarLineThenStopping)
{
    EngineHarness h;
    h.controls.quantize = Quantize::nextBar;
    h.controls.stayBeats = -1.0;
    h.play (0.0);
    h.run ((long long) beat, 512);
    h.controls.stopPressed = true;

    // Segments of 512 samples from beat 1 up to the bar line at beat 4.
    while (h.transport.ppq + 512.0 / beat <= 4.0)
    {
        h.run (512, 512);
        ASSERT_EQ (h.status.stopState.load(), (int) StopState::waiting) << "beat " << h.transport.ppq;
        ASSERT_EQ (h.status.speed.load(), 1.0f);
    }

    // The line falls 320 samples into this run, so about 700 samples of slow-down have passed when
    // the status is read.
    h.run (1024, 512);
    EXPECT_EQ (h.status.stopState.load(), (int) StopState::stopping);
    EXPECT_LT (h.status.speed.load(), 1.0f);
}

TEST (EngineStatusPublishing, PatternProgressRunsThroughTheBarWhileTheHostPlays)
{
    EngineHarness h;
    h.transport.beatsPerBar = 3.0;
    h.play (0.0);
    // The extra sample puts the last one processed exactly on beat 1.5, half of a 3-beat bar.
    h.run ((long long) (1.5 * beat) + 1, 500);
    EXPECT_NEAR (h.status.patternProgress.load(), 0.5f, 1.0e-4f);
    EXPECT_EQ (h.status.patternNumber.load(), 0);

    h.stopHost();
    h.run (10, 10);
    EXPECT_EQ (h.status.patternProgress.load(), -1.0f);
}

TEST (EngineStatusPublishing, SpeedAndStateOfAStopCueWhileTheEngineIsIdle)
{
    EngineHarness h;
    auto& copy = h.engine.modelCopy();
    copy.cues[0] = { CueKind::stop, 2.0, 4.0, 1 };
    copy.cueCount = 1;
    h.play (0.0);
    h.run ((long long) (2.5 * beat), 500);
    // The published state includes the cue, while the engine's own state follows the STOP button
    // and stays at playing.
    EXPECT_EQ (h.status.stopState.load(), (int) StopState::stopping);
    EXPECT_NEAR (h.status.speed.load(), 0.5f, 1.0e-3f);
    EXPECT_EQ (h.engine.getStopState(), StopState::playing);
}

TEST (EngineStatusPublishing, PlaySecondsFollowsTheReadHead)
{
    EngineHarness h;
    h.run (48000, 480);
    EXPECT_NEAR (h.status.playSeconds.load(), 1.0, 1.0e-9);

    // Standing still, the read head does not move.
    h.controls.stayBeats = -1.0;
    h.controls.stopPressed = true;
    // Long enough for the one-beat slow-down of 24000 samples, with 6000 to spare at the
    // standstill.
    h.run (30000, 480);
    ASSERT_EQ (h.engine.getStopState(), StopState::stopped);
    const auto still = h.status.playSeconds.load();
    h.run (48000, 480);
    EXPECT_NEAR (h.status.playSeconds.load(), still, 1.0e-9);
    EXPECT_EQ (h.status.speed.load(), 0.0f);

    // Reversing, it runs backwards at one second per second.
    h.controls.stopPressed = false;
    h.controls.reversePressed = true;
    // Gets past the 1440-sample bend, so that the next 24000 samples all run at -1 and take off
    // exactly 0.5 s.
    h.run (4800, 480);
    const auto turning = h.status.playSeconds.load();
    h.run (24000, 480);
    EXPECT_NEAR (h.status.playSeconds.load(), turning - 0.5, 1.0e-6);
    EXPECT_EQ (h.status.speed.load(), -1.0f);
    EXPECT_TRUE (h.status.reversing.load());
}

TEST (EngineStatusPublishing, PreparationPutsTheEngineFieldsBack)
{
    EngineHarness h;
    h.controls.reversePressed = true;
    h.run (4800, 480);
    ASSERT_TRUE (h.status.reversing.load());

    // REVERSE is still held, but nothing runs after this call, so the values below come from the
    // preparation itself.
    h.engine.prepare (48000.0, 1, 24.0, h.status);
    EXPECT_FALSE (h.status.reversing.load());
    EXPECT_EQ (h.status.speed.load(), 1.0f);
    EXPECT_EQ (h.status.playSeconds.load(), 0.0);
    EXPECT_EQ (h.engine.getWriteCount(), 0);
}

//==============================================================================
TEST (LevelFollower, PositionInBarRunsOverTheHostsBar)
{
    LevelFollower follower;
    EngineStatus status;
    follower.prepare (48000.0, status);

    std::vector<float> silence (600, 0.0f);
    const float* channels[] = { silence.data() };
    HostTransport transport;
    transport.playing = true;
    transport.beatsPerBar = 3.0;

    // In 3/4, one and a half beats is half a bar; the last sample of the segment counts.
    transport.ppq = 1.5 - 599.0 / beat;
    follower.process (channels, 1, 0, 600, transport, beat, status);
    EXPECT_NEAR (status.positionInBar.load(), 0.5f, 1.0e-6f);

    // Just short of the bar's end, so that the next segment has to wrap.
    transport.ppq = 2.999;
    follower.process (channels, 1, 0, 1, transport, beat, status);
    EXPECT_NEAR (status.positionInBar.load(), 0.999f / 3.0f + 2.0f / 3.0f, 1.0e-6f);

    // With the host stopped the position runs on from where it was.
    transport.playing = false;
    transport.ppq = 0.0;
    follower.process (channels, 1, 0, 600, transport, beat, status);
    // 600 samples are 0.025 beats: 3.024 / 3 - 1 = 0.008. Taking up the host's beat 0 instead
    // would miss this by far more than the tolerance.
    EXPECT_NEAR (status.positionInBar.load(), (2.999 + 600.0 / beat) / 3.0 - 1.0, 1.0e-6);
}

TEST (LevelFollower, LevelRisesFastFallsSlowlyAndRecoversFromBadInput)
{
    LevelFollower follower;
    EngineStatus status;
    // Before preparation fixed defaults apply; afterwards the factors are 1 - exp (-1 / n), with n
    // = 240 samples (5 ms) and 4320 samples (90 ms).
    EXPECT_EQ (follower.getAttack(), 0.1f);
    EXPECT_EQ (follower.getRelease(), 0.001f);
    follower.prepare (48000.0, status);
    EXPECT_NEAR (follower.getAttack(), 1.0 - std::exp (-1.0 / 240.0), 1.0e-7);
    EXPECT_NEAR (follower.getRelease(), 1.0 - std::exp (-1.0 / 4320.0), 1.0e-7);

    // Two channels whose mean is 0.5: 5 ms of attack reaches 1 - 1/e of it.
    std::vector<float> left (240, 0.75f), right (240, 0.25f);
    const float* channels[] = { left.data(), right.data() };
    HostTransport transport;
    follower.process (channels, 2, 0, 240, transport, beat, status);
    EXPECT_NEAR (status.level.load(), 0.5f * (1.0f - std::exp (-1.0f)), 1.0e-3f);

    // Smoothing towards infinity would make the level infinite, then not a number on the next
    // sample, and good input could not bring it back. The published level has to be 0 instead.
    left.assign (240, std::numeric_limits<float>::infinity());
    follower.process (channels, 2, 0, 240, transport, beat, status);
    EXPECT_EQ (status.level.load(), 0.0f);
}
