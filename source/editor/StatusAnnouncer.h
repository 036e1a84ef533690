#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** What a screen reader is told of the status line: each new status once, at most one a second;
    a status that changes again within the second is told when the second is up, and one that
    went back to what was last told is not told at all. The status the window opens on is not
    told. Plain arithmetic on the time the caller passes. */
class StatusAnnouncer
{
public:
    static constexpr double leastGapMs = 1000.0;

    /** The status now (its title) at a time in milliseconds; the words to announce now, if any. */
    std::optional<juce::String> update (const juce::String& status, double nowMs);

    /** The words a status title is told in: the reverse as "Playing backwards", any other as drawn. */
    static juce::String spokenStatus (const juce::String& title);

private:
    juce::String told;
    double toldAtMs = 0.0;
    bool started = false;
};
