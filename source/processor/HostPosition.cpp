/*
 * Turns a play head's answer into the transport the engine runs on, with a fallback for what is
 * left out. The static functions convert one answer and remember nothing; the reader adds the
 * memory that lets a block without a position continue. With carrying on, an answer first gets its
 * missing beats, is then converted, and either becomes the new anchor or gives way to the old one
 * moved on. The reader therefore has to be called once per block with that block's length, or the
 * carried position drifts.
 */
#include "processor/HostPosition.h"

namespace
{
    constexpr double fallbackBeatsPerBar = 4.0;
    constexpr double quarterNotesPerWhole = 4.0;
    constexpr double secondsPerMinute = 60.0;

    /** The position a playing transport reaches after numSamples; a stopped one stays put. */
    HostPosition movedOn (HostPosition position, double numSamples, double sampleRate) noexcept
    {
        if (! position.transport.playing || sampleRate <= 0.0)
            return position;

        // At 120 bpm and 48000 Hz, 24000 samples are 24000 * 120 / (60 * 48000) = 1 beat.
        const auto beats = numSamples * position.transport.bpm / (secondsPerMinute * sampleRate);
        position.transport.ppq += beats;

        // The value -1 marks a missing position; adding beats to it would soon make it look like a
        // real one.
        if (position.songPosition >= 0.0)
            position.songPosition += beats;

        return position;
    }

    /** Gives a position that has a sample but no beats the beats of that sample at the position's
        tempo, which is exact for a song in one tempo. */
    void takeBeatsFromSamples (juce::AudioPlayHead::PositionInfo& info, double sampleRate) noexcept
    {
        const auto samples = info.getTimeInSamples();
        const auto bpm = info.getBpm();

        if (info.getPpqPosition().hasValue() || ! samples.hasValue() || ! bpm.hasValue() || *bpm <= 0.0
            || sampleRate <= 0.0)
            return;

        info.setPpqPosition ((double) *samples * *bpm / (secondsPerMinute * sampleRate));
    }
}

HostPosition HostPosition::read (juce::AudioPlayHead* playHead)
{
    if (playHead == nullptr)
        return {};

    return from (playHead->getPosition());
}

HostPosition HostPosition::from (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position)
{
    HostPosition result;

    if (! position.hasValue())
        return result;

    result.hasPosition = true;

    const auto ppq = position->getPpqPosition();
    // A host that reports playing but gives no beats counts as stopped, since there is no position
    // to run from.
    result.transport.playing = position->getIsPlaying() && ppq.hasValue();
    result.transport.ppq = ppq.orFallback (0.0);
    result.songPosition = ppq.orFallback (-1.0);

    const auto bpm = position->getBpm();
    result.transport.bpm = cleanTempo (bpm.orFallback (0.0));

    // Kept apart from the cleaned tempo, so the status can still tell that the host gave none.
    if (bpm.hasValue() && *bpm > 0.0)
        result.reportedTempo = (float) *bpm;

    const auto signature = position->getTimeSignature();

    // 6/8 gives 6 * 4 / 8 = 3 quarter notes per bar; the check also keeps a zero denominator out
    // of the division.
    if (signature.hasValue() && signature->numerator >= 1 && signature->denominator >= 1)
        result.transport.beatsPerBar = signature->numerator * quarterNotesPerWhole / signature->denominator;
    else
        result.transport.beatsPerBar = fallbackBeatsPerBar;

    return result;
}

void HostPosition::publish (EngineStatus& status) const noexcept
{
    status.hostPlaying = transport.playing;
    status.hostTempo = reportedTempo;
    status.beatsPerBar = transport.beatsPerBar;

    if (hasPosition)
        status.songPosition = songPosition;
}

//==============================================================================
HostPositionReader::HostPositionReader (bool carriesPositionForward) noexcept
    : carries (carriesPositionForward)
{
}

HostPosition HostPositionReader::read (juce::AudioPlayHead* playHead, int numSamples, double sampleRate) noexcept
{
    if (! carries)
        return HostPosition::read (playHead);

    auto answer = playHead != nullptr ? playHead->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();

    if (answer.hasValue())
        takeBeatsFromSamples (*answer, sampleRate);

    auto position = HostPosition::from (answer);

    // Moved on from the host's last position in one step, so that no rounding adds up.
    if (position.hasPosition)
    {
        lastGiven = position;
        samplesSinceGiven = 0.0;
        hasGiven = true;
    }
    else if (hasGiven)
    {
        position = movedOn (lastGiven, samplesSinceGiven, sampleRate);
    }

    // Counted after the position is settled: a given block of 512 samples leaves 512 here, which
    // is where the next block starts.
    samplesSinceGiven += numSamples;
    return position;
}
