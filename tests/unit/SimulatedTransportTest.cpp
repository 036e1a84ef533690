#include "SimulatedTransport.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double sampleRate = 48000.0;   // at 120 bpm, 24000 samples a beat

    double beatOf (const SimulatedTransport& transport)
    {
        return *transport.getPosition()->getPpqPosition();
    }
}

// The song moves with the samples at its tempo, keeps its place through a change of tempo or a
// stop, and wraps at a loop's end; every answer carries the bar it is in.
TEST (SimulatedTransport, TheSongPositionFollowsTheSamplesAndKeepsItsPlace)
{
    auto song = SimulatedTransport::Song::at (sampleRate);
    song.startBeat = 2.0;
    song.numerator = 3;
    SimulatedTransport transport (song);

    transport.advance (36000);
    EXPECT_EQ (beatOf (transport), 3.5);
    EXPECT_EQ (*transport.getPosition()->getPpqPositionOfLastBarStart(), 3.0);
    EXPECT_EQ (*transport.getPosition()->getBarCount(), 1);
    EXPECT_EQ (*transport.getPosition()->getTimeInSamples(), 36000);

    transport.setTempo (60.0);                      // a beat is now 48000 samples
    EXPECT_EQ (beatOf (transport), 3.5);
    transport.advance (24000);
    EXPECT_EQ (beatOf (transport), 4.0);

    transport.setPlaying (false);
    transport.advance (48000);
    EXPECT_EQ (beatOf (transport), 4.0);
    EXPECT_FALSE (transport.getPosition()->getIsPlaying());

    transport.setPlaying (true);
    transport.advance (48000);
    EXPECT_EQ (beatOf (transport), 5.0);

    song.loopBeats = 4.0;
    transport.start (song);
    transport.moveTo (24000 * 3);
    EXPECT_EQ (beatOf (transport), 1.0);            // beat 5 wraps to 1
}

TEST (SimulatedTransport, SamplesOfSongPositionsStartAtTheFirstSample)
{
    auto song = SimulatedTransport::Song::at (sampleRate);
    song.startBeat = 4.0;
    const SimulatedTransport transport (song);

    EXPECT_EQ (transport.sampleAtBeat (5.5), 36000);
    EXPECT_EQ (transport.sampleAtBeat (4.0), 0);
    EXPECT_EQ (transport.sampleAtBeat (1.0), 0);    // before the start
    EXPECT_EQ (transport.samplesPerBeat(), 24000.0);
}

// A transport made without a song gives no position, as a host without one; a fixed answer
// holds until the song is followed again.
TEST (SimulatedTransport, AFixedAnswerStandsInForTheSongUntilItIsFollowed)
{
    SimulatedTransport transport;
    EXPECT_FALSE (transport.getPosition().hasValue());

    transport.answer (SimulatedTransport::playingAt (7.5, 90.0, 6, 8));
    transport.advance (48000);
    EXPECT_EQ (beatOf (transport), 7.5);
    EXPECT_EQ (*transport.getPosition()->getBpm(), 90.0);
    EXPECT_FALSE (transport.followsTheSong());

    transport.follow();
    EXPECT_TRUE (transport.followsTheSong());
    EXPECT_EQ (beatOf (transport), 2.0);            // 48000 samples of the default song

    transport.restart (false, 8.0);
    transport.advance (48000);
    EXPECT_EQ (beatOf (transport), 8.0);
    EXPECT_FALSE (transport.getPosition()->getIsPlaying());
}
