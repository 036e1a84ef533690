#pragma once

/** What the engine is asked to do for one segment: the parameters, the MIDI note state and the
    stop pulse, read once so the sample loop touches no atomics. */
struct EngineControls
{
    bool stopPressed = false;
    bool reversePressed = false;
    int stopLengthIndex = 2;     // index into the length choices
    float stopShape = 0.0f;      // -1..1, the slow-down curve's exponent is 3^shape
    bool spinStart = false;      // "Spin up" rather than "Instant"
    int startLengthIndex = 1;
    double stayBeats = 0.0;      // -1 until let go, 0 none, else beats
    int quantize = 0;            // 0 now, 1 next beat, 2 next bar
    int patternChoice = 0;       // 0 off, 1..8
    int midiPattern = 0;         // 0 none, 1..8
    int machine = 0;             // 0 Clean, 1 Vinyl, 2 Tape
    float drive = 0.0f;          // 0..1
    float scratch = 1.0f;        // 0..1.5
};

/** The host's transport as the engine sees it at the start of a segment. */
struct HostTransport
{
    bool playing = false;        // the host plays and gives a song position
    double bpm = 120.0;
    double ppq = 0.0;            // song position in beats at the segment's first sample
    double beatsPerBar = 4.0;    // numerator * 4 / denominator
};
