#include "processor/FactoryPresets.h"

#include "model/PatternLineText.h"

#include <cmath>
#include <mutex>

namespace
{
    namespace category
    {
        const char* const stops = "Stops";
        const char* const restarts = "Spin-ups and restarts";
        const char* const time = "Half and double time";
        const char* const gates = "Gates and volume rhythms";
        const char* const scratches = "Scratches and reverses";
        const char* const character = "Tape and vinyl";
    }

    // More than the bank holds, so that it never moves while it is filled.
    constexpr size_t bankRoom = 32;

    // Choice indices in the order the parameters list them.
    namespace length
    {
        constexpr int quarterBeat = 0, halfBeat = 1, beat = 2, twoBeats = 3, bar = 4, twoBars = 5, fourBars = 6;
    }

    namespace stay
    {
        constexpr int untilLetGo = 0, none = 1;
        constexpr int lengthOf (int lengthIndex) noexcept { return lengthIndex + 2; }
    }

    // The choices a preset moves away from; the first of each list is the parameter's default.
    namespace start { constexpr int spinUp = spinUpStart; }
    namespace quantize { constexpr int nextBeat = 1, nextBar = 2; }
    namespace machine { constexpr int vinyl = 1, tape = 2; }

    // Starting patterns by their slot, for the presets that play one as it is.
    namespace starting
    {
        constexpr int halfSpeed = 0, halfTime = 1, stutter = 2, roll = 3, reverse = 4, barEndStop = 5, scratch = 6, gate = 7;
    }

    //==============================================================================
    // Drawn lines. A time line's y is the lag behind the song in units of a 4-beat bar, so a
    // slope of 1 stands still, 0.5 plays at half speed, above 1 plays backwards and a falling
    // line plays faster than the song. Points are rounded once to what the saved form keeps.
    void add (PatternLine& line, double x, double y)
    {
        line.addPoint (atSavedResolution (x), atSavedResolution (y));
    }

    constexpr double beat = 0.25;   // one beat in bar units

    /** Every half beat plays the beat before it at twice the speed, an octave up. */
    PatternLine doubleTime()
    {
        constexpr double halfBeat = beat / 2.0;
        PatternLine line;

        for (int half = 0; half < 8; ++half)
        {
            add (line, half * halfBeat, halfBeat);
            add (line, (half + 1) * halfBeat, 0.0);
        }

        return line;
    }

    /** The bar drags: the speed sinks evenly from full to half, and the next bar starts live. */
    PatternLine barDrag()
    {
        constexpr int steps = 16;
        PatternLine line;

        // Lag = x^2 / 4 gives a speed of 1 - x / 2.
        for (int i = 0; i <= steps; ++i)
        {
            const auto x = (double) i / steps;
            add (line, x, x * x / 4.0);
        }

        return line;
    }

    /** Beats 1 and 2 play, beat 3 brakes to a standstill, beat 4 spins back up to speed. */
    PatternLine stallAndRecover()
    {
        constexpr int steps = 16;
        PatternLine line;
        add (line, 0.0, 0.0);
        add (line, 2.0 * beat, 0.0);

        // Braking: speed 1 - u over the beat; spinning up: speed u over the next.
        for (int i = 1; i <= steps; ++i)
        {
            const auto u = (double) i / steps;
            add (line, (2.0 + u) * beat, u * u / 2.0 * beat);
        }

        for (int i = 1; i <= steps; ++i)
        {
            const auto u = (double) i / steps;
            add (line, (3.0 + u) * beat, (0.5 + u - u * u / 2.0) * beat);
        }

        return line;
    }

    /** A slow wow: the speed swings a few percent either side, twice a bar. */
    PatternLine wow (double depth)
    {
        constexpr int cycles = 2;
        constexpr int pointsPerCycle = 16;
        const auto amplitude = depth / (juce::MathConstants<double>::pi * cycles);
        PatternLine line;

        for (int i = 0; i <= cycles * pointsPerCycle; ++i)
        {
            const auto x = (double) i / (cycles * pointsPerCycle);
            add (line, x, amplitude * (1.0 - std::cos (juce::MathConstants<double>::twoPi * cycles * x)) / 2.0);
        }

        return line;
    }

    /** Beat 4 rewinds: the sound runs backwards at twice the speed, then the next bar starts live. */
    PatternLine rewindLastBeat()
    {
        PatternLine line;
        add (line, 0.0, 0.0);
        add (line, 3.0 * beat, 0.0);
        add (line, 1.0, 3.0 * beat);
        return line;
    }

    /** Chirps on beats 2 and 4: on every 1/8 a pull back, then a quick push forward to the song. */
    PatternLine chirpTime()
    {
        constexpr double eighth = beat / 2.0;
        constexpr double pull = eighth * 0.8;
        PatternLine line;
        add (line, 0.0, 0.0);

        for (const int b : { 1, 3 })
        {
            for (int e = 0; e < 2; ++e)
            {
                const auto x0 = b * beat + e * eighth;
                add (line, x0, 0.0);
                add (line, x0 + eighth * 0.5, pull);
                add (line, x0 + eighth, 0.0);
            }
        }

        add (line, 1.0, 0.0);
        return line;
    }

    /** The chirps' volume: closed while the sound is pulled back, open on the push. */
    PatternLine chirpVolume()
    {
        constexpr double eighth = beat / 2.0;
        PatternLine line;
        add (line, 0.0, 1.0);

        for (const int b : { 1, 3 })
        {
            for (int e = 0; e < 2; ++e)
            {
                const auto x0 = b * beat + e * eighth;
                add (line, x0 + eighth * 0.05, 1.0);
                add (line, x0 + eighth * 0.05, 0.0);
                add (line, x0 + eighth * 0.5, 0.0);
                add (line, x0 + eighth * 0.5, 1.0);
            }
        }

        add (line, 1.0, 1.0);
        return line;
    }

    /** Open for a share of every step, closed for the rest: a hard gate. */
    PatternLine gate (int steps, double openShare)
    {
        PatternLine line;

        for (int i = 0; i < steps; ++i)
        {
            add (line, (double) i / steps, 1.0);
            add (line, (i + openShare) / steps, 1.0);
            add (line, (i + openShare) / steps, 0.0);
            add (line, (double) (i + 1) / steps, 0.0);
        }

        return line;
    }

    /** Ducks on every beat and swells back, as a kick keyed compressor pumps. */
    PatternLine pump()
    {
        constexpr double floor = 0.12;
        PatternLine line;

        for (int b = 0; b < 4; ++b)
        {
            add (line, b * beat, floor);
            add (line, (b + 0.15) * beat, floor + 0.35);
            add (line, (b + 0.5) * beat, 0.92);
            add (line, (b + 0.98) * beat, 1.0);
        }

        add (line, 1.0, floor);
        return line;
    }

    /** Opens on eighths 1, 4 and 7 of the bar: the tresillo's 3+3+2. */
    PatternLine tresilloGate()
    {
        constexpr double eighth = beat / 2.0;
        constexpr double open = eighth * 0.9;
        PatternLine line;
        add (line, 0.0, 0.0);

        for (const int e : { 0, 3, 6 })
        {
            add (line, e * eighth, 0.0);
            add (line, e * eighth, 1.0);
            add (line, e * eighth + open * (e == 6 ? 2.0 : 2.5), 1.0);
            add (line, e * eighth + open * (e == 6 ? 2.0 : 2.5), 0.0);
        }

        add (line, 1.0, 0.0);
        return line;
    }

    /** Beats 1 to 3 repeat the first 1/8 of each beat twice; beat 4 plays through. */
    PatternLine beatRepeat()
    {
        constexpr double eighth = beat / 2.0;
        PatternLine line;

        for (int b = 0; b < 3; ++b)
        {
            add (line, b * beat, 0.0);
            add (line, b * beat + eighth, 0.0);
            add (line, b * beat + eighth, eighth);
            add (line, (b + 1) * beat, eighth);
            add (line, (b + 1) * beat, 0.0);
        }

        add (line, 1.0, 0.0);
        return line;
    }

    //==============================================================================
    /** One factory preset being written: settings over Init's, then its name and words. */
    class Maker
    {
    public:
        Maker (const Preset& init, const char* name, const char* presetCategory, const char* description)
            : preset (init)
        {
            preset.name = name;
            preset.category = presetCategory;
            preset.description = description;
        }

        Maker& set (Param param, float value)
        {
            preset.values[(size_t) param] = value;
            return *this;
        }

        Maker& stop (int over, float shape, int stays) { return set (Param::stopLength, (float) over).set (Param::stopShape, shape).set (Param::stayStopped, (float) stays); }
        Maker& spinUp (int over) { return set (Param::start, (float) start::spinUp).set (Param::startLength, (float) over); }
        Maker& on (int quantizeIndex) { return set (Param::quantize, (float) quantizeIndex); }
        Maker& sound (int machineIndex, float drive) { return set (Param::machine, (float) machineIndex).set (Param::drive, drive); }
        Maker& pitch (float semitones) { return set (Param::pitch, semitones); }
        Maker& scratch (float percent) { return set (Param::scratch, percent); }

        /** Plays slot n (0..7) in every bar. */
        Maker& plays (int slot) { return set (Param::pattern, (float) (slot + 1)); }

        /** Draws slot 1 (or another) for this preset and plays it. */
        Maker& draws (const PatternLine& time, const PatternLine& volume, int slot = 0)
        {
            preset.slots[(size_t) slot] = { Pattern { time, volume }, -1, true };
            return plays (slot);
        }

        Preset preset;
    };

    const PatternLine& live() { static const auto line = PatternLine::flat (0.0f); return line; }
    const PatternLine& full() { static const auto line = PatternLine::flat (1.0f); return line; }
}

const juce::StringArray& factoryCategories()
{
    static const juce::StringArray names { category::stops, category::restarts, category::time,
                                           category::gates, category::scratches, category::character };
    return names;
}

std::vector<Preset> makeFactoryPresets (const juce::AudioProcessorValueTreeState& parameters)
{
    namespace c = category;
    namespace l = length;
    const auto init = initPreset (parameters);
    const auto make = [&init] (const char* name, const char* presetCategory, const char* description)
    {
        return Maker (init, name, presetCategory, description);
    };

    std::vector<Preset> bank;
    bank.reserve (bankRoom);
    bank.push_back (init);
    bank.back().description = "Every setting at its default and the eight starting patterns.";

    // Stops: how long the slow-down takes, how it bends, how long it stands.
    bank.push_back (make ("Quick Brake", c::stops, "A half-beat brake that drops straight back in: a fill in a flash.")
                        .stop (l::halfBeat, 0.3f, stay::none).preset);
    bank.push_back (make ("Hand on the Platter", c::stops, "A record stopped by hand in one beat, held until you let go.")
                        .stop (l::beat, -0.3f, stay::untilLetGo).sound (machine::vinyl, 0.0f).preset);
    bank.push_back (make ("Power Cut", c::stops, "The deck loses power: a one-bar slide into silence, late and heavy.")
                        .stop (l::bar, 0.6f, stay::untilLetGo).sound (machine::tape, 12.0f).preset);
    bank.push_back (make ("End of the Night", c::stops, "Four bars of tape winding down, for the last track of a set.")
                        .stop (l::fourBars, 0.4f, stay::untilLetGo).sound (machine::tape, 25.0f).preset);
    bank.push_back (make ("On the Bar Line", c::stops, "Waits for the next bar, brakes over two beats, a beat of silence, back in.")
                        .stop (l::twoBeats, 0.0f, stay::lengthOf (l::beat)).on (quantize::nextBar).preset);

    // Spin-ups and restarts: what happens after the stop.
    bank.push_back (make ("Spin Back In", c::restarts, "A one-beat stop that spins back up over a beat, on the next beat.")
                        .stop (l::beat, 0.0f, stay::lengthOf (l::halfBeat)).spinUp (l::beat).on (quantize::nextBeat).preset);
    bank.push_back (make ("Slow Wake", c::restarts, "Two beats down, a short rest, then a whole bar to get back to speed.")
                        .stop (l::twoBeats, -0.2f, stay::lengthOf (l::halfBeat)).spinUp (l::bar).sound (machine::vinyl, 0.0f).preset);
    bank.push_back (make ("Cut and Wind", c::restarts, "Cuts dead, stands for two beats, winds the tape back up over two more.")
                        .stop (l::quarterBeat, 0.0f, stay::lengthOf (l::twoBeats)).spinUp (l::twoBeats).sound (machine::tape, 18.0f).preset);
    bank.push_back (make ("Stall and Recover", c::restarts, "Every bar stalls on beat 3 and spins back up on beat 4.")
                        .draws (stallAndRecover(), full()).preset);

    // Half and double time.
    bank.push_back (make ("Half-Time Groove", c::time, "Each half bar plays its first beat at half speed: the groove sits back.")
                        .plays (starting::halfTime).preset);
    bank.push_back (make ("Half Speed, Same Key", c::time, "The bar at half speed with the pitch put back up an octave.")
                        .plays (starting::halfSpeed).pitch (12.0f).preset);
    bank.push_back (make ("Double-Time Chop", c::time, "Every half beat replays the beat before it at twice the speed, an octave down to keep the key.")
                        .draws (doubleTime(), full()).pitch (-12.0f).preset);
    bank.push_back (make ("Bar Drag", c::time, "The speed sinks evenly across each bar to half, and snaps back live.")
                        .draws (barDrag(), full()).sound (machine::tape, 10.0f).preset);

    // Gates and volume rhythms.
    bank.push_back (make ("Trance Gate 1/16", c::gates, "Every 1/16 note chopped to a short, hard pulse.")
                        .draws (live(), gate (16, 0.55)).preset);
    bank.push_back (make ("Eighth Gate", c::gates, "Every 1/8 note cut short: the starting gate as it is.")
                        .plays (starting::gate).preset);
    bank.push_back (make ("Pump", c::gates, "Ducks on every beat and swells back, as a kick-keyed compressor pumps.")
                        .draws (live(), pump()).preset);
    bank.push_back (make ("Tresillo Gate", c::gates, "Opens on the 3+3+2 of the bar's eighths: a Latin push over a straight beat.")
                        .draws (live(), tresilloGate()).preset);
    bank.push_back (make ("Stutter Eighths", c::gates, "The second 1/8 of every beat repeats the first.")
                        .plays (starting::stutter).preset);
    bank.push_back (make ("Beat Repeat", c::gates, "Beats 1 to 3 each say their first 1/8 twice; beat 4 runs free.")
                        .draws (beatRepeat(), full()).preset);

    // Scratches and reverses.
    bank.push_back (make ("Baby Scratch", c::scratches, "Beats 2 and 4 scratch back and forth, loud and on vinyl.")
                        .plays (starting::scratch).sound (machine::vinyl, 0.0f).scratch (125.0f).preset);
    bank.push_back (make ("Chirps", c::scratches, "Beats 2 and 4 pull back silently and push forward loud: a chirp on every 1/8.")
                        .draws (chirpTime(), chirpVolume()).sound (machine::vinyl, 0.0f).preset);
    bank.push_back (make ("Reverse Tail", c::scratches, "Beat 4 plays beat 3 backwards: a backwards tail into every bar.")
                        .plays (starting::reverse).preset);
    bank.push_back (make ("Rewind", c::scratches, "Beat 4 rewinds at twice the speed, and the next bar lands live.")
                        .draws (rewindLastBeat(), full()).sound (machine::vinyl, 0.0f).scratch (90.0f).preset);
    bank.push_back (make ("Roll Into the Bar", c::scratches, "Beats 3 and 4 roll one 1/16 note into the next bar.")
                        .plays (starting::roll).preset);

    // Tape and vinyl character.
    bank.push_back (make ("Dusty Record", c::character, "Vinyl with a little drive and a one-beat hand stop.")
                        .sound (machine::vinyl, 22.0f).stop (l::beat, -0.2f, stay::none).preset);
    bank.push_back (make ("Warm Tape", c::character, "Driven tape that slows over two bars and winds back up over one.")
                        .sound (machine::tape, 38.0f).stop (l::twoBars, 0.3f, stay::lengthOf (l::beat)).spinUp (l::bar).preset);
    bank.push_back (make ("Worn Cassette", c::character, "A tired cassette: slow wow of a few percent, heavy drive.")
                        .draws (wow (0.035), full()).sound (machine::tape, 55.0f).preset);
    bank.push_back (make ("Bar-End Stop", c::character, "Beat 4 brakes to a stop on tape; the next bar starts live.")
                        .plays (starting::barEndStop).sound (machine::tape, 20.0f).preset);

    return bank;
}

std::shared_ptr<const std::vector<Preset>> sharedFactoryPresets (const juce::AudioProcessorValueTreeState& parameters)
{
    // Held only by the instances: the bank goes with the last of them.
    static std::mutex guard;
    static std::weak_ptr<const std::vector<Preset>> shared;

    const std::scoped_lock lock (guard);
    auto bank = shared.lock();

    if (bank == nullptr)
    {
        bank = std::make_shared<const std::vector<Preset>> (makeFactoryPresets (parameters));
        shared = bank;
    }

    return bank;
}
