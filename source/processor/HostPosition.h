#pragma once

#include "engine/EngineControls.h"
#include "engine/EngineStatus.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** One block's reading of the host's play head, with the fallbacks for whatever it leaves out. */
struct HostPosition
{
    HostTransport transport;
    bool hasPosition = false;       // the play head answered at all
    float reportedTempo = 0.0f;     // 0 when the host gives no tempo
    double songPosition = -1.0;     // the PPQ position, -1 when the position carries none

    /** Reads the play head; a null play head or an empty answer gives a stopped host at 120 bpm. */
    static HostPosition read (juce::AudioPlayHead* playHead);

    /** The same for an answer already taken from a play head. */
    static HostPosition from (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position);

    /** Stores the host fields of the status; the song position only when the host gave one. */
    void publish (EngineStatus& status) const noexcept;
};

/** Reads the host position block by block. Some hosts send their position only when it changes,
    and JUCE 7's LV2 wrapper hands the processor a position only in the block where one arrived;
    with carrying on, a block without a position continues the last one the host gave, moved on
    by the samples played since at its tempo. LV2 hosts such as Ardour and Jalv send the song
    position as bar, beat in the bar and sample, and the wrapper passes on only the sample, so with
    carrying on a position without beats takes them from its sample at its tempo. Before the host's
    first position, and with carrying off, a block reads exactly what the play head gives. */
class HostPositionReader
{
public:
    explicit HostPositionReader (bool carriesPositionForward) noexcept;

    /** Reads the block's position and remembers where the next block starts. Audio thread. */
    HostPosition read (juce::AudioPlayHead* playHead, int numSamples, double sampleRate) noexcept;

private:
    const bool carries;
    bool hasGiven = false;
    HostPosition lastGiven;             // the host's last position, at the start of its block
    double samplesSinceGiven = 0.0;     // from there to the start of the next block
};
