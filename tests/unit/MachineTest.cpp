#include "EngineHarness.h"
#include "engine/MachineCharacter.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <complex>
#include <limits>
#include <vector>

namespace
{
    using testSignals::noise;

    constexpr double beat = 24000.0;   // samples per beat at 120 bpm and 48 kHz
    constexpr double twoPi = 6.283185307179586;
    constexpr auto clean = Machine::clean, vinyl = Machine::vinyl, tape = Machine::tape;

    /** The amplitude a sine of the given frequency leaves the machine filter with, measured
        after the filter has settled. */
    double measuredFilterGain (Machine machine, double speed, double frequency, double sampleRate = 48000.0)
    {
        MachineCharacter character;
        character.prepare (sampleRate);
        const auto filter = character.filterFor (speed, machine);
        const auto settle = (int) sampleRate / 10, measure = (int) sampleRate / 2;
        double inputEnergy = 0.0, outputEnergy = 0.0;

        for (int n = 0; n < settle + measure; ++n)
        {
            const auto x = (float) std::sin (twoPi * frequency * n / sampleRate);
            const auto y = character.filterSample (0, x, machine, filter);

            if (n >= settle)
            {
                inputEnergy += (double) x * x;
                outputEnergy += (double) y * y;
            }
        }

        return std::sqrt (outputEnergy / inputEnergy);
    }

    /** The response a one-pole low-pass at the cutoff, blended in by mix, should have. */
    double intendedFilterGain (double cutoff, double mix, double frequency, double sampleRate = 48000.0)
    {
        const auto a = 1.0 - std::exp (-twoPi * cutoff / sampleRate);
        const auto z = std::polar (1.0, -twoPi * frequency / sampleRate);
        const auto lowPass = a / (1.0 - (1.0 - a) * z);
        return std::abs (mix * lowPass + (1.0 - mix));
    }

    /** Pressed STOP with "Until let go": the slow-down runs and then stands still. */
    void pressStop (EngineHarness& h, Machine machine, double stopBeats = 1.0)
    {
        h.controls.machine = machine;
        h.controls.stopBeats = stopBeats;
        h.controls.stayBeats = -1.0;
        h.controls.stopPressed = true;
    }
}

//==============================================================================
TEST (MachineCharacter, GainLawOfEachMachine)
{
    struct Case { Machine machine; double speed; double gain; };
    const Case cases[] = {
        { clean, 1.0, 1.0 },    { clean, 0.5, 1.0 },   { clean, 0.12, 1.0 },   { clean, 0.06, 0.5 },
        { clean, 0.0, 0.0 },    { clean, -0.3, 0.0 },  { vinyl, 1.0, 1.0 },    { vinyl, 0.5, std::pow (0.5, 0.6) },
        { vinyl, 0.06, 0.5 * std::pow (0.06, 0.6) },   { vinyl, 1.5, 1.0 },    { tape, 0.9, 1.0 },
        { tape, 0.06, 0.5 },    { tape, 0.03, (3.0 - 0.5) * 0.0625 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (MachineCharacter::machineGain (c.speed, c.machine), c.gain, 1.0e-12)
            << "machine " << (int) c.machine << " at speed " << c.speed;

    EXPECT_NEAR (MachineCharacter::machineGain (0.5, vinyl), 0.66, 0.005);
}

TEST (MachineCharacter, EngineGainFollowsTheMachineThroughAStop)
{
    for (const auto machine : { clean, vinyl, tape })
    {
        EngineHarness h;
        pressStop (h, machine);

        for (const auto speed : { 0.9, 0.5, 0.2, 0.1, 0.05 })
        {
            while (h.engine.getSpeed() > speed)
                h.run (100, 100);

            EXPECT_NEAR (h.engine.getGain(), MachineCharacter::machineGain (h.engine.getSpeed(), machine), 1.0e-3)
                << "machine " << (int) machine << " at speed " << speed;
        }
    }
}

TEST (MachineCharacter, StandstillRampsToSilenceWithinTwoMilliseconds)
{
    struct Case { Machine machine; double sampleRate; };
    const Case cases[] = { { clean, 48000.0 }, { vinyl, 44100.0 }, { tape, 96000.0 } };

    for (const auto& c : cases)
    {
        EngineHarness h (c.sampleRate);
        pressStop (h, c.machine, 0.25);
        h.controls.stopShape = 1.0f;     // the speed holds up and drops at the very end
        h.controls.stayBeats = 1.0;

        while (h.engine.getStopState() != StopState::stopped)
            h.run (1, 1, noise);

        const auto ramp = (size_t) std::ceil (c.sampleRate * 0.002);
        const auto standstill = h.run ((long long) (h.samplesPerBeat() - 10.0), 1, noise);
        ASSERT_EQ (h.engine.getStopState(), StopState::stopped);

        // Clean is exactly silent once the gain is down; the other machines' low-pass, which
        // follows the gain, lets the last of its memory die away over a few milliseconds.
        const auto tail = c.machine == clean ? 0.0f : 1.0e-3f;
        const auto settledTail = c.machine == clean ? 0.0f : 1.0e-9f;
        const auto settled = (size_t) (c.sampleRate * 0.02);

        for (size_t i = ramp; i < standstill.size(); ++i)
            ASSERT_LE (std::abs (standstill[i]), i < settled ? tail : settledTail)
                << "machine " << (int) c.machine << ", sample " << i << " of the standstill";
    }
}

TEST (MachineCharacter, OutputGainMovesByAtMostTheTwoMillisecondStep)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 192000.0 })
    {
        MachineCharacter character;
        character.prepare (sampleRate);
        const auto ramp = (int) std::ceil (sampleRate * 0.002);

        for (int n = 1; n < ramp; ++n)
        {
            character.updateGain (0.0);
            ASSERT_NEAR (character.getGain(), 1.0 - n / (sampleRate * 0.002), 1.0e-4) << sampleRate;
        }

        character.updateGain (0.0);
        EXPECT_EQ (character.getGain(), 0.0f) << sampleRate;

        // Toward a target within a step it lands on the target exactly.
        character.updateGain (0.3 / ramp);
        EXPECT_EQ (character.getGain(), (float) (0.3 / ramp));
    }
}

//==============================================================================
TEST (MachineFilter, CoefficientAndMixFollowTheSpeed)
{
    struct Case { Machine machine; double speed; double cutoff; double mix; };
    const Case cases[] = {
        { vinyl, 0.5, 4500.0, 1.0 },   { tape, 0.9, 10800.0, 0.5 },  { vinyl, 0.9, 8100.0, 0.5 },
        { tape, 0.95, 11400.0, 0.25 }, { vinyl, 0.01, 150.0, 1.0 },  { tape, 0.0, 150.0, 1.0 },
    };

    MachineCharacter character;
    character.prepare (48000.0);

    for (const auto& c : cases)
    {
        const auto filter = character.filterFor (c.speed, c.machine);
        EXPECT_NEAR (filter.coefficient, 1.0 - std::exp (-twoPi * c.cutoff / 48000.0), 1.0e-6) << (int) c.machine << " at " << c.speed;
        EXPECT_NEAR (filter.mix, c.mix, 1.0e-6) << (int) c.machine << " at " << c.speed;
    }

    // Open at full speed, and always open with Clean.
    for (const auto& [machine, speed] : { std::pair { clean, 0.5 }, { clean, 0.0 }, { vinyl, 0.999 }, { tape, 1.0 } })
    {
        const auto filter = character.filterFor (speed, machine);
        EXPECT_EQ (filter.coefficient, 1.0f) << (int) machine << " at " << speed;
        EXPECT_EQ (filter.mix, 0.0f) << (int) machine << " at " << speed;
    }
}

TEST (MachineFilter, ARunOfSettingsIsEachSettingWithinARounding)
{
    // Speeds over the whole range and past it, a few not numbers, in runs of several lengths
    // (whatever its place in a run, a speed gets the same setting).
    std::vector<double> speeds;

    for (int n = 0; n < 1200; ++n)
        speeds.push_back (n % 97 == 0 ? std::numeric_limits<double>::quiet_NaN() : -0.1 + n * 0.001);

    MachineCharacter character;
    character.prepare (44100.0);

    for (const auto machine : { clean, vinyl, tape })
    {
        std::vector<float> coefficients (speeds.size()), mixes (speeds.size()), again (speeds.size()), againMixes (speeds.size());
        character.filtersFor (speeds.data(), (int) speeds.size(), machine, coefficients.data(), mixes.data());

        for (size_t first = 0; first < speeds.size(); first += 37)
        {
            const auto count = (int) std::min<size_t> (37, speeds.size() - first);
            character.filtersFor (speeds.data() + first, count, machine, again.data() + first, againMixes.data() + first);
        }

        EXPECT_EQ (coefficients, again);
        EXPECT_EQ (mixes, againMixes);

        for (size_t i = 0; i < speeds.size(); ++i)
        {
            const auto one = character.filterFor (speeds[i], machine);
            ASSERT_NEAR (coefficients[i], one.coefficient, std::abs (one.coefficient) * 1.2e-7f) << (int) machine << " at " << speeds[i];
            ASSERT_EQ (mixes[i], one.mix) << (int) machine << " at " << speeds[i];
        }
    }

    // The run through the filter is the samples one by one.
    const std::vector<float> coefficients { 0.2f, 0.5f, 1.0f, 0.05f }, mixes { 1.0f, 0.5f, 0.0f, 0.75f };
    MachineCharacter byRun, bySample;
    byRun.prepare (48000.0);
    bySample.prepare (48000.0);
    std::vector<float> run;

    for (int n = 0; n < 400; ++n)
        run.push_back (noise (n));

    const auto input = run;

    for (int first = 0; first < 400; first += 4)
        byRun.filterRun (1, run.data() + first, 4, vinyl, coefficients.data(), mixes.data());

    for (int n = 0; n < 400; ++n)
        ASSERT_EQ (run[(size_t) n], bySample.filterSample (1, input[(size_t) n], vinyl, { coefficients[(size_t) n % 4], mixes[(size_t) n % 4] })) << n;
}

TEST (MachineFilter, MeasuredLowPassFollowsTheSpeedDown)
{
    // A sine through the filter: each case's measured level against a one-pole low-pass at the
    // machine's cutoff for that speed, blended in by its mix.
    struct Case { Machine machine; double speed; double frequency; double cutoff; double mix; };
    const Case cases[] = {
        { vinyl, 0.5, 4500.0, 4500.0, 1.0 },   { vinyl, 0.5, 500.0, 4500.0, 1.0 },
        { vinyl, 0.5, 18000.0, 4500.0, 1.0 },  { vinyl, 0.25, 2250.0, 2250.0, 1.0 },
        { vinyl, 0.25, 4500.0, 2250.0, 1.0 },  { tape, 0.9, 10800.0, 10800.0, 0.5 },
        { tape, 0.5, 6000.0, 6000.0, 1.0 },    { tape, 0.1, 1200.0, 1200.0, 1.0 },
    };

    for (const auto& c : cases)
    {
        const auto measured = measuredFilterGain (c.machine, c.speed, c.frequency);
        EXPECT_NEAR (measured, intendedFilterGain (c.cutoff, c.mix, c.frequency), 0.01)
            << (int) c.machine << " at speed " << c.speed << ", " << c.frequency << " Hz";
    }

    // Near -3 dB at the cutoff, untouched far below it, and darker as the speed falls.
    EXPECT_NEAR (measuredFilterGain (vinyl, 0.5, 4500.0), 0.707, 0.03);
    EXPECT_GT (measuredFilterGain (vinyl, 0.5, 300.0), 0.99);
    EXPECT_LT (measuredFilterGain (vinyl, 0.25, 4500.0), measuredFilterGain (vinyl, 0.5, 4500.0) - 0.2);
    EXPECT_NEAR (measuredFilterGain (clean, 0.5, 10000.0), 1.0, 1.0e-6);
    EXPECT_NEAR (measuredFilterGain (vinyl, 1.0, 10000.0), 1.0, 1.0e-6);
}

TEST (MachineFilter, CleanLeavesTheFilterMemoryAlone)
{
    MachineCharacter character;
    character.prepare (48000.0);
    const auto darker = character.filterFor (0.5, vinyl);

    for (int n = 0; n < 1000; ++n)
        character.filterSample (0, 1.0f, vinyl, darker);

    // Clean passes the sample through and the memory keeps the settled level of 1.
    for (int n = 0; n < 1000; ++n)
        ASSERT_EQ (character.filterSample (0, 0.0f, clean, darker), 0.0f);

    EXPECT_NEAR (character.filterSample (0, 0.0f, vinyl, darker), 1.0f - darker.coefficient, 1.0e-6f);

    // Channels have their own memories, and only the first eight are filtered.
    EXPECT_EQ (character.filterSample (1, 0.0f, vinyl, darker), 0.0f);
    EXPECT_EQ (character.filterSample (8, 0.7f, vinyl, darker), 0.7f);
}

//==============================================================================
TEST (TapeWobble, StaysWithinItsBoundAndNeverGoesNegative)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        auto largest = 0.0;

        for (int s = 0; s <= 120; ++s)
        {
            const auto speed = s / 100.0;
            const auto bound = std::pow (std::clamp (1.0 - speed, 0.0, 1.0), 1.5) * 0.0006 * sampleRate;

            for (int t = 0; t < 2000; ++t)
            {
                const auto wobble = MachineCharacter::tapeWobble (speed, t * 0.0037, tape, sampleRate);
                ASSERT_GE (wobble, 0.0) << "speed " << speed << " at " << t * 0.0037 << " s";
                ASSERT_LE (wobble, bound + 1.0e-9) << "speed " << speed << " at " << t * 0.0037 << " s";
                largest = std::max (largest, wobble);
            }
        }

        EXPECT_GT (largest, 0.95 * 0.0006 * sampleRate) << sampleRate;
        EXPECT_EQ (MachineCharacter::tapeWobble (0.0, 0.2, clean, sampleRate), 0.0);
        EXPECT_EQ (MachineCharacter::tapeWobble (0.0, 0.2, vinyl, sampleRate), 0.0);
        EXPECT_EQ (MachineCharacter::tapeWobble (1.0, 0.2, tape, sampleRate), 0.0);
    }

    // Smooth: at a standstill it moves by well under a sample per sample.
    for (int n = 1; n < 48000; ++n)
        ASSERT_LT (std::abs (MachineCharacter::tapeWobble (0.0, n / 48000.0, tape, 48000.0)
                             - MachineCharacter::tapeWobble (0.0, (n - 1) / 48000.0, tape, 48000.0)), 0.02) << n;
}

TEST (TapeWobble, TheRunningWobbleFollowsTheClosedForm)
{
    // A stop's seconds as StopMotion counts them, with a new stop (back to 0) and a jump in the
    // middle: the rotation starts again from the sines at each, and never strays.
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        MachineCharacter character;
        character.prepare (sampleRate);
        auto seconds = 0.0;
        auto largestError = 0.0;

        for (int n = 0; n < 5 * (int) sampleRate; ++n)
        {
            if (n == 2 * (int) sampleRate)
                seconds = 0.0;
            else if (n == 3 * (int) sampleRate)
                seconds += 0.25;

            seconds += 1.0 / sampleRate;
            const auto speed = 0.5 + 0.5 * std::cos (n * 1.0e-4);
            const auto running = character.stepTapeWobble (speed, seconds, tape);
            largestError = std::max (largestError, std::abs (running - MachineCharacter::tapeWobble (speed, seconds, tape, sampleRate)));
        }

        EXPECT_LT (largestError, 1.0e-9) << sampleRate;
        EXPECT_EQ (character.stepTapeWobble (0.0, seconds, clean), 0.0);
        EXPECT_EQ (character.stepTapeWobble (0.0, seconds, vinyl), 0.0);
        EXPECT_EQ (character.stepTapeWobble (1.0, seconds + 1.0 / sampleRate, tape), 0.0);
    }
}

TEST (TapeWobble, BendsTheEngineStopAndStopCues)
{
    // The engine's own stop: the wobble is the total lag beyond the stop's own lag.
    {
        EngineHarness h;
        pressStop (h, tape);
        h.controls.stayBeats = 2.0;
        auto largest = 0.0;

        for (int step = 0; step < 700; ++step)
        {
            h.run (100, 100);
            const auto bound = std::pow (1.0 - h.engine.getSpeed(), 1.5) * 28.8;
            const auto wobble = h.engine.getTotalLag() - h.engine.getStopLag();
            ASSERT_GE (wobble, -1.0e-6) << "sample " << h.written;
            ASSERT_LE (wobble, bound + 1.0e-6) << "sample " << h.written;
            largest = std::max (largest, wobble);
        }

        EXPECT_GT (largest, 20.0);
    }

    // A stop cue: the Tape run lags the Clean run by the wobble alone.
    EngineHarness cleanRun, tapeRun;
    auto largest = 0.0;

    for (auto* h : { &cleanRun, &tapeRun })
    {
        h->engine.modelCopy().cues[0] = { CueKind::stop, 1.0, 4.0, 1 };
        h->engine.modelCopy().cueCount = 1;
        h->controls.machine = h == &tapeRun ? tape : clean;
        h->play (0.0);
    }

    for (int step = 0; step < 1200; ++step)
    {
        cleanRun.run (100, 100);
        tapeRun.run (100, 100);
        const auto wobble = tapeRun.engine.getTotalLag() - cleanRun.engine.getTotalLag();
        ASSERT_GE (wobble, -1.0e-6) << "sample " << tapeRun.written;
        ASSERT_LE (wobble, 28.8 + 1.0e-6) << "sample " << tapeRun.written;
        largest = std::max (largest, wobble);
    }

    EXPECT_GT (largest, 20.0);
}

//==============================================================================
TEST (ScratchVolume, BlendsInOverTenMillisecondsWhileTheSoundIsMoved)
{
    MachineCharacter character;
    character.prepare (48000.0);

    for (int n = 1; n <= 480; ++n)
        ASSERT_NEAR (character.scratchFactor (true, 1.5f), 1.0 + 0.5 * n / 480.0, 1.0e-4) << n;

    EXPECT_EQ (character.scratchFactor (true, 1.5f), 1.5f);
    EXPECT_EQ (character.scratchFactor (true, 9.0f), 1.5f);    // clamped to 150 %
    EXPECT_EQ (character.scratchFactor (true, -1.0f), 0.0f);   // and to 0

    for (int n = 1; n < 480; ++n)
        character.scratchFactor (false, 0.0f);

    EXPECT_NEAR (character.scratchFactor (false, 0.0f), 1.0f, 1.0e-5f);
    EXPECT_EQ (character.scratchFactor (false, 0.0f), 1.0f);
}

TEST (ScratchVolume, ScalesOnlyMovedSound)
{
    // Normal play, a held reverse and a pattern holding a steady one-beat delay, at 0, 100 and
    // 150 %: after the 10 ms blend, moved sound is scaled by the scratch volume and normal play
    // is untouched. The reference is the same run at 100 %, whose lags read straight off the ramp.
    enum Situation { normalPlay, reverse, delayedPattern };
    struct Case { Situation situation; float scratch; double expectedFactor; };
    const Case cases[] = {
        { normalPlay, 0.0f, 1.0 }, { normalPlay, 1.5f, 1.0 }, { reverse, 0.0f, 0.0 },
        { reverse, 1.0f, 1.0 },    { reverse, 1.5f, 1.5 },    { delayedPattern, 0.0f, 0.0 },
        { delayedPattern, 1.0f, 1.0 }, { delayedPattern, 1.5f, 1.5 },
    };

    const auto runOf = [] (Situation situation, float scratch)
    {
        EngineHarness h;
        h.controls.scratch = scratch;
        h.engine.modelCopy().patterns[0].time = PatternLine::flat (0.25f);
        h.play (0.0);
        h.run (30000, 100);
        h.controls.reversePressed = situation == reverse;
        h.controls.patternChoice = situation == delayedPattern ? 1 : 0;
        return h.run (4000, 100);
    };

    for (const auto& c : cases)
    {
        const auto output = runOf (c.situation, c.scratch);
        const auto reference = runOf (c.situation, 1.0f);

        for (size_t i = 480; i < output.size(); ++i)
            ASSERT_NEAR (output[i], reference[i] * c.expectedFactor, 1.0e-6)
                << "situation " << c.situation << " at " << c.scratch << ", sample " << i;

        if (c.scratch == 1.0f || c.situation == normalPlay)
        {
            for (size_t i = 0; i < output.size(); ++i)
                ASSERT_EQ (output[i], reference[i]) << "situation " << c.situation << " at " << c.scratch << ", sample " << i;
        }
    }

    // At 100 % the moved sound is the plain read: one beat behind for the delayed pattern.
    const auto delayed = runOf (delayedPattern, 1.0f);
    EXPECT_EQ ((double) delayed[3000] * EngineHarness::rampScale, 30000.0 + 3000.0 - beat);
}

TEST (ScratchVolume, ReverseAtOneHundredFiftyPercentIsLouderAfterTenMilliseconds)
{
    const auto levelOf = [] (float scratch)
    {
        EngineHarness h;
        h.controls.scratch = scratch;
        h.run (48000, 256, noise);
        h.controls.reversePressed = true;
        return h.run (2400, 1, noise);
    };

    const auto louder = levelOf (1.5f), plain = levelOf (1.0f);

    for (size_t i = 0; i < louder.size(); ++i)
    {
        const auto factor = 1.0 + 0.5 * std::min ((double) (i + 1) / 480.0, 1.0);
        ASSERT_NEAR (louder[i], plain[i] * factor, 1.0e-5) << "sample " << i;
    }
}
