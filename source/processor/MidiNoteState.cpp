/*
 * Folds incoming notes into what is held right now: a count each for stop and reverse, a flag per
 * pattern slot, and the one slot that plays. Messages must be applied in playing order, because
 * the latest pattern note-on wins and a release is judged against it.
 */
#include "processor/MidiNoteState.h"

namespace
{
    constexpr int allSoundOffController = 120;
    constexpr int allNotesOffController = 123;

    void countOn (int& count) noexcept { ++count; }
    // Stopping at 0 keeps a stray note-off, such as one arriving after clear, from cancelling the
    // next press.
    void countOff (int& count) noexcept { count = std::max (0, count - 1); }
}

void MidiNoteState::clear() noexcept
{
    stopCount = 0;
    reverseCount = 0;
    held.fill (false);
    pattern = 0;
}

void MidiNoteState::apply (const juce::MidiMessage& message) noexcept
{
    if (message.isController())
    {
        const auto controller = message.getControllerNumber();

        if (controller == allNotesOffController || controller == allSoundOffController)
            clear();

        return;
    }

    const bool on = message.isNoteOn();   // a note-on with velocity 0 is not "on"

    if (! on && ! message.isNoteOnOrOff())
        return;

    const auto note = message.getNoteNumber();

    // Pattern notes become slots counted from 1: note 50 gives 50 - 48 + 1 = 3.
    if (note == stopNote)
        on ? countOn (stopCount) : countOff (stopCount);
    else if (note == reverseNote)
        on ? countOn (reverseCount) : countOff (reverseCount);
    else if (note >= firstPatternNote && note < firstPatternNote + numPatterns)
        on ? patternNoteOn (note - firstPatternNote + 1) : patternNoteOff (note - firstPatternNote + 1);
}

void MidiNoteState::patternNoteOn (int slot) noexcept
{
    held[(size_t) slot - 1] = true;
    pattern = slot;
}

void MidiNoteState::patternNoteOff (int slot) noexcept
{
    held[(size_t) slot - 1] = false;

    // With slots 2 and 5 held and 5 playing, letting 2 go changes nothing, while letting 5 go
    // returns to 2.
    if (slot != pattern)
        return;

    // Fall back to the lowest pattern still held, so releasing the top note of a chord
    // hands over to what the player is still holding.
    pattern = 0;

    for (int k = 1; k <= numPatterns; ++k)
    {
        if (held[(size_t) k - 1])
        {
            pattern = k;
            break;
        }
    }
}
