#pragma once

/** The channels the engine gives their own filter, drive and pitch memories; any beyond them are
    stopped and reversed with the rest but pass those stages untouched. */
inline constexpr int maxProcessedChannels = 8;

/** When a press of STOP or REVERSE acts with the host playing. */
enum class Quantize : int
{
    now = 0,
    nextBeat = 1,
    nextBar = 2
};

/** How the sound comes back after a stop. */
enum class StartMode : int
{
    instant = 0,
    spinUp = 1
};

/** The machine a stop behaves like. */
enum class Machine : int
{
    clean = 0,
    vinyl = 1,
    tape = 2
};

/** What the engine is asked to do for one segment: the parameters, the MIDI note state and the
    stop pulse in musical units, read once so the sample loop touches no atomics. */
struct EngineControls
{
    bool stopPressed = false;
    bool reversePressed = false;
    double stopBeats = 1.0;      // the slow-down's length
    float stopShape = 0.0f;      // -1..1, the slow-down curve's exponent is 3^shape
    StartMode start = StartMode::instant;
    double startBeats = 0.5;     // the spin-up's length
    double stayBeats = 0.0;      // -1 until let go, 0 none, else beats
    Quantize quantize = Quantize::now;
    int patternChoice = 0;       // 0 off, 1..8
    int midiPattern = 0;         // 0 none, 1..8
    Machine machine = Machine::clean;
    float drive = 0.0f;          // 0..1
    float scratch = 1.0f;        // 0..1.5
};

/** The host's transport as the engine sees it at the start of a segment. */
struct HostTransport
{
    bool playing = false;        // the host plays and gives a song position
    double bpm = 120.0;          // as cleanTempo leaves it
    double ppq = 0.0;            // song position in beats at the segment's first sample
    double beatsPerBar = 4.0;    // numerator * 4 / denominator
};

/** The tempo the engine runs at for a host's reported one: 120 bpm for none (0, negative or not a
    number), else clamped to 20..999 bpm, so every beat has a sane length in samples. */
double cleanTempo (double bpm) noexcept;

/** The sample rate the engine runs at for a host's reported one: 48000 for none (0, negative or
    not a number). */
double cleanSampleRate (double sampleRate) noexcept;

/** Samples in one beat at a clean tempo and sample rate. */
double samplesPerBeatAt (double sampleRate, double bpm) noexcept;
