#include "controls/Timeline.h"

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

    return kind + " " + juce::String (selected + 1) + " of " + juce::String (cues.size()) + " at "
           + cuePositionText (cue->start, beatsPerBar) + ", " + cueLengthText (cue->length, beatsPerBar);
}

namespace
{
    class TimelineAccessibility final : public juce::AccessibilityHandler
    {
    public:
        explicit TimelineAccessibility (Timeline& t)
            : juce::AccessibilityHandler (t, juce::AccessibilityRole::group, juce::AccessibilityActions {},
                                          Interfaces { std::make_unique<PickedCue> (t) })
        {
        }

    private:
        class PickedCue final : public juce::AccessibilityTextValueInterface
        {
        public:
            explicit PickedCue (Timeline& t) : timeline (t) {}

            bool isReadOnly() const override { return true; }
            juce::String getCurrentValueAsString() const override { return timeline.spokenText(); }
            void setValueAsString (const juce::String&) override {}

        private:
            Timeline& timeline;
        };
    };
}

std::unique_ptr<juce::AccessibilityHandler> Timeline::createAccessibilityHandler()
{
    return std::make_unique<TimelineAccessibility> (*this);
}
