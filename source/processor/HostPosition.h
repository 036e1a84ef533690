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

    /** Stores the host fields of the status; the song position only when the host gave one. */
    void publish (EngineStatus& status) const noexcept;
};
