/*
 * Filters a stream of statuses down to the words worth speaking, comparing each with the last one
 * told, not the last one seen.
 */
#include "editor/StatusAnnouncer.h"

#include "editor/StatusTexts.h"

std::optional<juce::String> StatusAnnouncer::update (const juce::String& status, double nowMs)
{
    const auto spoken = spokenStatus (status);

    if (! started)
    {
        started = true;
        told = spoken;
        toldAtMs = nowMs;
        return std::nullopt;
    }

    // Nothing is stored here, so a status held back by the gap is told by a later call if it still
    // stands.
    if (spoken == told || spoken.isEmpty() || nowMs - toldAtMs < leastGapMs)
        return std::nullopt;

    told = spoken;
    toldAtMs = nowMs;
    return spoken;
}

juce::String StatusAnnouncer::spokenStatus (const juce::String& title)
{
    return title == statusText::reverseTitle ? juce::String ("Playing backwards") : title;
}
