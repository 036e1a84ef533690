#include "engine/StopMotion.h"

#include <gtest/gtest.h>

// The slow-down is written twice: stepped sample by sample for the engine's own stop, and in
// closed form for stop cues. Both must leave the sound the same distance behind the song.
TEST (SlowDownCurve, SteppedAndClosedFormGiveTheSameLag)
{
    constexpr double sampleRate = 48000.0;
    constexpr double samplesPerBeat = 24000.0;   // 120 bpm
    constexpr double roomyHistory = 1.0e12;

    for (const auto shape : { -1.0, 0.0, 1.0 })
    {
        for (const auto beats : { 0.25, 1.0, 4.0, 16.0 })
        {
            const auto length = beats * samplesPerBeat;
            const auto exponent = shapeExponentOf (shape);

            StopMotion motion;
            motion.beginStopping (beats, shape, samplesPerBeat);
            long long stepped = 0;

            for (const auto fraction : { 0.1, 0.25, 0.5, 0.75, 0.99 })
            {
                for (const auto target = (long long) (fraction * length); stepped < target; ++stepped)
                    motion.step (roomyHistory, sampleRate);

                ASSERT_EQ (motion.getState(), StopState::stopping);
                const auto closed = slowDownAt ((double) stepped / length, exponent, length);

                // A sum of samples against an integral of a rising curve from 0 to at most 1:
                // within one sample of each other.
                EXPECT_NEAR (motion.getLag(), closed.lag, 1.0)
                    << "shape " << shape << ", " << beats << " beats, " << fraction << " of the way";
                EXPECT_NEAR (motion.getSpeed(), closed.speed, 1.0e-9)
                    << "shape " << shape << ", " << beats << " beats, " << fraction << " of the way";
            }
        }
    }
}
