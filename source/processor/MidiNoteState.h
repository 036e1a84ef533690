#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The notes that hold STOP (60), REVERSE (62) and the patterns (48..55) on any channel. */
class MidiNoteState
{
public:
    static constexpr int stopNote = 60;
    static constexpr int reverseNote = 62;
    static constexpr int firstPatternNote = 48;
    static constexpr int numPatterns = 8;

    /** Releases everything: no stop or reverse note down, no pattern held. */
    void clear() noexcept;

    /** Applies one incoming message; anything but notes and the all-off controllers is ignored. */
    void apply (const juce::MidiMessage& message) noexcept;

    bool stopHeld() const noexcept { return stopCount > 0; }
    bool reverseHeld() const noexcept { return reverseCount > 0; }

    /** The pattern a held note plays, 1..8, or 0 when none is held. */
    int midiPattern() const noexcept { return pattern; }

private:
    void patternNoteOn (int slot) noexcept;
    void patternNoteOff (int slot) noexcept;

    int stopCount = 0;
    int reverseCount = 0;
    std::array<bool, numPatterns> held {};
    int pattern = 0;
};
