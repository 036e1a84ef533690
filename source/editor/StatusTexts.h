#pragma once

#include "editor/EditorLayout.h"
#include "engine/EngineStatus.h"

#include <juce_core/juce_core.h>

/** The words the window shows about what the effect is doing: built on every editor tick from a
    copy of the published status and a few parameters, as plain functions so that every text can
    be checked without a window. */
namespace statusText
{
    /** What the status lines and the transport readout are made from, copied once per tick. */
    struct Input
    {
        StopState stopState = StopState::playing;
        bool reversing = false;
        int patternNumber = 0;              // 1..8, or 0 with no pattern playing
        juce::String patternSourceName;     // the starting pattern the playing slot came from, or "Flat"
        bool hostPlaying = false;
        float hostTempo = 0.0f;             // 0 when the host gives none
        double songPosition = -1.0;         // beats; negative when the host gives none
        double beatsPerBar = 4.0;
        int quantize = 0;                   // the quantize choice: 0 off, 1 next beat, 2 next bar
        bool restartsByItself = false;      // the stay time ends the standstill without a second press
        EditorView view = EditorView::disc;

        bool operator== (const Input&) const = default;
    };

    /** The title while the sound plays backwards. */
    inline constexpr const char* reverseTitle = "Reverse";

    /** The large title and the detail line under it. */
    struct Lines
    {
        juce::String title, detail;

        bool operator== (const Lines& other) const { return title == other.title && detail == other.detail; }
        bool operator!= (const Lines& other) const { return ! operator== (other); }
    };

    /** Title and detail for the first state that applies: a reverse wins over every stop state. */
    Lines statusLines (const Input& input);

    /** "DAW STOPPED   BAR 1   BEAT 1   120 BPM" and its shorter forms. */
    juce::String transportReadout (const Input& input);

    /** A tempo with one decimal when it is not whole: 120 or 123.5. */
    juce::String tempoText (double bpm);

    /** The shape dial's readout: "drops early", "even" or "drops late". */
    juce::String shapeReadout (double shape);

    /** The pitch as a screen reader says it: "+7 semitones", "-0.50 semitones", "off". */
    juce::String spokenPitch (double semitones);

    /** "off", "+3 st", "-12 st", "+0.50 st". */
    juce::String pitchReadout (double semitones);

    /** "off" or a whole percentage, ties to the even number. */
    juce::String driveReadout (double percent);

    /** "silent" or a whole percentage, ties to the even number. */
    juce::String scratchReadout (double percent);

    /** The sentence under the machine choice, for a machine index clamped to Clean, Vinyl, Tape. */
    juce::String machineSentence (int machine);

    /** The lines of the right-click help on automating a parameter in FL Studio. An empty text
        stands for a separator; the header comes first and is shown as a section header. */
    struct AutomationHelp
    {
        juce::String header;
        juce::StringArray items;
    };

    /** The help for a parameter by its display name; a stop gets three lines on how the clip acts. */
    AutomationHelp automationHelp (const juce::String& parameterName, bool isStop);
}
