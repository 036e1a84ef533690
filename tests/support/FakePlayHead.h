#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A play head that answers with whatever the test set, or with nothing at all. */
struct FakePlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    juce::Optional<PositionInfo> position;
};
