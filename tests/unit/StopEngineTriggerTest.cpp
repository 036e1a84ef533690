#include "EngineHarness.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double beat = 24000.0;   // samples per beat at 120 bpm and 48 kHz

    /** The lag m samples into a linear one-beat slow-down that began on sample 1. */
    double slowDownLag (double m) { return m * (m + 1.0) / (2.0 * beat); }

    /** Plays from beat 0 up to a song position, in blocks, with nothing pressed. */
    void playTo (EngineHarness& h, double ppq, int blockSize)
    {
        h.run ((long long) std::llround ((ppq - h.transport.ppq) * beat), blockSize);
    }
}

//==============================================================================
TEST (Quantize, NextBeatFiresExactlyOnTheBeat)
{
    // Blocks of one sample, a block edge on the line and a block straddling it.
    for (const auto blockSize : { 1, 500, 512, 333 })
    {
        EngineHarness h;
        h.controls.quantize = Quantize::nextBeat;
        h.controls.stayBeats = -1.0;
        h.play (0.0);
        playTo (h, 3.25, blockSize);

        h.controls.stopPressed = true;
        const auto waiting = h.runLags ((long long) (0.75 * beat), blockSize);
        EXPECT_EQ (h.status.stopState.load(), (int) StopState::waiting) << "block " << blockSize;

        for (const auto lag : waiting)
            ASSERT_EQ (lag, 0.0) << "block " << blockSize;

        // The first sample at beat 4.0 is the slow-down's first.
        const auto lags = h.runLags (4000, blockSize);
        EXPECT_EQ (h.engine.getStopState(), StopState::stopping);

        for (const auto m : { 1000, 2400, 3999 })
            EXPECT_NEAR (lags[(size_t) m], slowDownLag (m + 1), 0.03) << "block " << blockSize << ", " << m << " samples in";
    }
}

TEST (Quantize, NextBarFollowsTheHostsTimeSignature)
{
    // 6/8: a bar is 3 beats, so a press at beat 4.5 fires at beat 6.
    EngineHarness h;
    h.controls.quantize = Quantize::nextBar;
    h.controls.stayBeats = -1.0;
    h.transport.beatsPerBar = 3.0;
    h.play (0.0);
    playTo (h, 4.5, 256);

    h.controls.stopPressed = true;
    playTo (h, 6.0, 256);
    EXPECT_EQ (h.engine.getStopState(), StopState::waiting);

    const auto lags = h.runLags (2000, 256);
    EXPECT_NEAR (lags[1999], slowDownLag (2000), 0.03);
}

TEST (Quantize, HostStoppingBeforeTheLineStartsTheWaitingStop)
{
    EngineHarness h;
    h.controls.quantize = Quantize::nextBar;
    h.controls.reversePressed = false;
    h.play (0.0);
    playTo (h, 1.0, 128);

    h.controls.stopPressed = true;
    h.controls.reversePressed = true;
    playTo (h, 2.0, 128);
    EXPECT_EQ (h.engine.getStopState(), StopState::waiting);
    EXPECT_TRUE (h.engine.isReverseArmed());

    h.stopHost();
    h.run (1, 1);
    EXPECT_EQ (h.engine.getStopState(), StopState::stopping);
    EXPECT_TRUE (h.engine.isReverseActive());
    EXPECT_FALSE (h.engine.isReverseArmed());
}

TEST (Quantize, PressesWhileTheHostStandsStillActAtOnce)
{
    for (const auto quantize : { Quantize::now, Quantize::nextBeat, Quantize::nextBar })
    {
        EngineHarness h;
        h.controls.quantize = quantize;
        h.controls.stopPressed = true;
        h.controls.reversePressed = true;
        h.run (1, 1);
        EXPECT_EQ (h.engine.getStopState(), StopState::stopping) << (int) quantize;
        EXPECT_TRUE (h.engine.isReverseActive()) << (int) quantize;
    }
}

TEST (Quantize, BackwardLoopNeverFiresAndForwardJumpDoes)
{
    EngineHarness h;
    h.controls.quantize = Quantize::nextBeat;
    h.controls.stayBeats = -1.0;
    h.play (3.1);
    h.controls.stopPressed = true;
    h.controls.reversePressed = true;

    // The host loops 3.1 .. 3.9 three times: each loop jumps backwards, never over a line.
    for (int loop = 0; loop < 3; ++loop)
    {
        h.jumpTo (3.1);
        h.run ((long long) (0.8 * beat), 480);
        EXPECT_EQ (h.engine.getStopState(), StopState::waiting) << "loop " << loop;
        EXPECT_TRUE (h.engine.isReverseArmed()) << "loop " << loop;
    }

    // A jump forward over beat 4 fires on the first sample after it.
    h.jumpTo (7.5);
    h.run (1, 1);
    EXPECT_EQ (h.engine.getStopState(), StopState::stopping);
    EXPECT_TRUE (h.engine.isReverseActive());
}

TEST (Quantize, HostStartingOnABeatWaitsForTheNextOne)
{
    // The first sample of a host that starts exactly on a beat has no sample before it to cross.
    EngineHarness h;
    h.controls.quantize = Quantize::nextBeat;
    h.run (100, 100);
    h.play (2.0);
    h.controls.stopPressed = true;
    playTo (h, 2.99, 100);
    EXPECT_EQ (h.engine.getStopState(), StopState::waiting);
    playTo (h, 3.01, 100);
    EXPECT_EQ (h.engine.getStopState(), StopState::stopping);
}

//==============================================================================
namespace
{
    void setCues (EngineHarness& h, std::initializer_list<Cue> cues)
    {
        auto& copy = h.engine.modelCopy();
        copy.cueCount = 0;

        for (const auto& cue : cues)
            copy.cues[(size_t) copy.cueCount++] = cue;
    }

    Cue cueOf (CueKind kind, double start, double length, int pattern = 1)
    {
        return { kind, start, length, pattern };
    }
}

TEST (SongCues, ReverseCuePlaysBackFromWhereItStarts)
{
    EngineHarness h;
    setCues (h, { cueOf (CueKind::reverse, 8.0, 2.0) });
    h.play (0.0);
    playTo (h, 9.0, 512);

    // At beat 9 the song has moved a beat on and the sound a beat back: two beats behind.
    const auto lags = h.runLags (4, 4);
    EXPECT_NEAR (lags[0], 2.0 * beat, 0.05);
    EXPECT_NEAR (lags[3] - lags[0], 6.0, 0.05);
    EXPECT_TRUE (h.status.reversing.load());

    playTo (h, 10.5, 512);
    EXPECT_EQ (h.lagOfNextSample(), 0.0);
    EXPECT_FALSE (h.status.reversing.load());
}

TEST (SongCues, LaterStartingPatternCueWins)
{
    EngineHarness h;
    setCues (h, { cueOf (CueKind::pattern, 2.0, 4.0, 3), cueOf (CueKind::pattern, 3.0, 1.0, 5) });
    h.play (0.0);

    struct Step { double ppq; int pattern; double start; };
    const Step steps[] = { { 1.5, 0, 0.0 }, { 2.5, 3, 2.0 }, { 3.5, 5, 3.0 }, { 4.5, 3, 2.0 }, { 6.5, 0, 0.0 } };

    for (const auto& step : steps)
    {
        playTo (h, step.ppq, 200);
        EXPECT_EQ (h.engine.getCuePattern(), step.pattern) << "beat " << step.ppq;
        EXPECT_EQ (h.engine.getCuePatternStart(), step.start) << "beat " << step.ppq;
    }
}

TEST (SongCues, StopCueActsForItsLengthAndItsSpinUp)
{
    struct Case { bool spinUp; double lastActiveBeat; };

    for (const auto c : { Case { false, 12.0 }, Case { true, 13.0 } })
    {
        EngineHarness h;
        h.controls.start = c.spinUp ? StartMode::spinUp : StartMode::instant;
        h.controls.startBeats = 1.0;
        setCues (h, { cueOf (CueKind::stop, 8.0, 4.0) });
        h.play (0.0);

        struct Probe { double ppq; int state; };
        const Probe probes[] = {
            { 7.9, 0 }, { 8.5, 2 }, { 10.0, 3 }, { 11.9, 3 }, { 12.5, c.spinUp ? 4 : 0 }, { 13.2, 0 },
        };

        for (const auto& probe : probes)
        {
            playTo (h, probe.ppq, 240);
            EXPECT_EQ (h.status.stopState.load(), probe.state) << "beat " << probe.ppq << (c.spinUp ? " with" : " without") << " spin-up";
        }

        // A segment beginning more than 0.01 beats after the last active beat has no active cue.
        h.jumpTo (c.lastActiveBeat + 0.005);
        h.run (10, 10);
        EXPECT_EQ (h.engine.getActiveCueCount(), 1);
        h.jumpTo (c.lastActiveBeat + 0.02);
        h.run (10, 10);
        EXPECT_EQ (h.engine.getActiveCueCount(), 0);
    }
}

TEST (SongCues, StopCueFollowsTheClosedFormStop)
{
    EngineHarness h;
    h.controls.start = StartMode::spinUp;
    h.controls.startBeats = 1.0;
    setCues (h, { cueOf (CueKind::stop, 8.0, 4.0) });
    h.play (0.0);

    // Shape 0, slow-down 1 beat, 4 beats long, spin-up 1 beat.
    struct Probe { double ppq; double lag; double speed; };
    const Probe probes[] = {
        { 8.5, beat * 0.25 / 2.0, 0.5 },              // half-way down
        { 10.0, beat / 2.0 + beat, 0.0 },             // standing still
        { 12.5, (0.5 - 0.125) * beat, 0.5 },          // half-way up
    };

    for (const auto& probe : probes)
    {
        playTo (h, probe.ppq, 240);
        h.run (1, 1);
        EXPECT_NEAR (h.engine.getTotalLag(), probe.lag, 0.5) << "beat " << probe.ppq;
        EXPECT_NEAR (h.status.speed.load(), probe.speed, 1.0e-3) << "beat " << probe.ppq;
    }
}

TEST (SongCues, ShortCueActsForAQuarterBeat)
{
    EngineHarness h;
    setCues (h, { cueOf (CueKind::stop, 4.0, 0.1) });
    h.play (0.0);

    // The slow-down is squeezed into the quarter beat the cue acts for.
    playTo (h, 4.2, 100);
    EXPECT_EQ (h.status.stopState.load(), (int) StopState::stopping);
    EXPECT_NEAR (h.engine.getTotalLag(), 0.25 * beat * 0.8 * 0.8 / 2.0, 1.0);

    playTo (h, 4.3, 100);
    EXPECT_EQ (h.status.stopState.load(), (int) StopState::playing);
}

TEST (SongCues, CuesReplayAfterALoop)
{
    EngineHarness h;
    setCues (h, { cueOf (CueKind::reverse, 2.0, 1.0) });
    h.play (0.0);

    std::vector<double> passes;

    for (int pass = 0; pass < 3; ++pass)
    {
        h.jumpTo (0.0);
        playTo (h, 2.5, 333);
        passes.push_back (h.lagOfNextSample());
        playTo (h, 4.0, 333);
    }

    for (const auto lag : passes)
        EXPECT_NEAR (lag, beat, 0.05);
}

TEST (SongCues, HostStoppingDropsTheCue)
{
    EngineHarness h;
    setCues (h, { cueOf (CueKind::reverse, 2.0, 4.0) });
    h.play (0.0);
    playTo (h, 3.0, 256);
    EXPECT_GT (h.engine.getTotalLag(), 1000.0);

    h.stopHost();
    h.run (256, 256);
    EXPECT_EQ (h.engine.getTotalLag(), 0.0);
    EXPECT_EQ (h.engine.getActiveCueCount(), 0);
    EXPECT_FALSE (h.status.reversing.load());
}
