#include "processor/HostPosition.h"

namespace
{
    constexpr double fallbackBeatsPerBar = 4.0;
    constexpr double quarterNotesPerWhole = 4.0;
}

HostPosition HostPosition::read (juce::AudioPlayHead* playHead)
{
    HostPosition result;

    if (playHead == nullptr)
        return result;

    const auto position = playHead->getPosition();

    if (! position.hasValue())
        return result;

    result.hasPosition = true;

    const auto ppq = position->getPpqPosition();
    result.transport.playing = position->getIsPlaying() && ppq.hasValue();
    result.transport.ppq = ppq.orFallback (0.0);
    result.songPosition = ppq.orFallback (-1.0);

    const auto bpm = position->getBpm();
    result.transport.bpm = cleanTempo (bpm.orFallback (0.0));

    if (bpm.hasValue() && *bpm > 0.0)
        result.reportedTempo = (float) *bpm;

    const auto signature = position->getTimeSignature();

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
