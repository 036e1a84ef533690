/*
 * Puts the picked cue into one line from its kind, its place in the list, its start and its
 * length. The accessibility handler gets a lambda that builds the line anew on each call, so the
 * words come from the cues as they are at that moment.
 */
#include "controls/Timeline.h"
#include "controls/SpokenValueHandler.h"

// The cue timeline as a screen reader reads it: one line for the picked cue, not the blocks.

juce::String Timeline::spokenText() const
{
    const auto* cue = selectedCue();

    if (cue == nullptr)
        return cues.isEmpty() ? juce::String ("No cues") : "No cue picked, " + juce::String (cues.size()) + " cues";

    juce::String kind;

    switch (cue->kind)
    {
        case CueKind::reverse: kind = "Reverse cue"; break;
        case CueKind::pattern: kind = "Pattern " + juce::String (cue->pattern) + " cue (" + patternNameOf (model, cue->pattern) + ")"; break;
        case CueKind::stop:    kind = "Stop cue"; break;
    }

    // selected counts from 0, so the first of three cues reads as 1 of 3.
    return kind + " " + juce::String (selected + 1) + " of " + juce::String (cues.size()) + " at "
           + cuePositionText (cue->start, beatsPerBar) + ", " + cueLengthText (cue->length, beatsPerBar);
}

std::unique_ptr<juce::AccessibilityHandler> Timeline::createAccessibilityHandler()
{
    return std::make_unique<SpokenValueHandler> (*this, juce::AccessibilityRole::group, juce::AccessibilityActions {},
                                                 [this] { return spokenText(); });
}
