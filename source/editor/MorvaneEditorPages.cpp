/*
 * Builds the Deck and Sound controls and connects them to the plugin's parameters. Knobs are bound
 * by slider attachments, segment buttons write their parameter when clicked, and STOP and REVERSE
 * go through the processor. Page controls are added hidden; showPageControls() then chooses by
 * page and view, because quantize, start and machine each have both a button group and a selector
 * knob. The text tables run parallel to the control arrays and are read by index, at set-up and
 * again in refreshTexts(), so a table and its array must keep the same order and length.
 */
#include "editor/MorvaneEditor.h"

#include "editor/FrameInks.h"
#include "look/Theme.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

// The Deck and Sound pages: every control with its texts, styles and attachment, which page
// and view shows it, STOP and REVERSE, and the texts a look change sets again.

namespace
{
    const juce::Identifier sleeveStyle { sleeve::styleKey::sleeveStyle };
    const juce::Identifier selectorKey { sleeve::styleKey::selector };
    const juce::Identifier marksKey { sleeve::styleKey::marks };

    // JUCE applies a radio group among the children of one parent, and all these segments are
    // children of the editor. Each set needs its own number, or clicking Bar would also switch off
    // Spin up.
    constexpr int quantizeGroup = 101;
    constexpr int startGroup = 102;
    constexpr int machineGroup = 106;

    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    constexpr float pi = juce::MathConstants<float>::pi;

    // Continuous knobs turn from lower left to lower right; selector knobs only as far as their marks.
    constexpr float dialStart = 5.0f * pi / 4.0f;
    // JUCE measures rotary angles clockwise from straight up. The start, 5/4 pi, is 225 degrees;
    // this end is 495, a full turn plus 135. The sweep is 270 degrees with its middle at 360,
    // straight up.
    constexpr float dialEnd = 11.0f * pi / 4.0f;
    // Drag distances are the pixels the mouse travels for the whole range, so a larger number
    // gives finer control: the sound knobs need 240 where a dial needs 140.
    constexpr int dialDrag = 140;
    constexpr int soundDrag = 240;
    constexpr int selectorDrag = 90;


    constexpr const char* stopTooltip =
        "Stop the track: it slows down over the Slow-down time, then starts again by itself (Stay stopped), or with "
        "Until let go, press again to start it. Right-click: how to automate Stop in FL.";
    constexpr const char* reverseTooltip =
        "Hold to play the sound backwards, like pulling a record back; let go and it slips back to where the song is. "
        "Right-click: how to automate Reverse in FL.";
    constexpr const char* stopCurveTooltip =
        "The stop: the speed over time, as the dials beside it are set: down, standing still, back up. "
        "A dot rides along it while a stop is happening.";
    constexpr const char* dialTooltipSuffix = " Drag up or down, or use the mouse wheel; double-click puts it back.";

    // One row for each entry of deck.dials, in the same order.
    struct DialText
    {
        Param param;
        const char* tooltip;
    };

    // paintPageCaptions() lists its dial names in this order too: slow-down, shape, stay stopped,
    // spin-up. Moving a row means moving the name there as well.
    constexpr DialText dialTexts[] = {
        { Param::stopLength, "Slow-down: how long the track takes to slow down to a standstill." },
        { Param::stopShape, "Shape: to the left the speed drops early and then drags out; in the middle it drops evenly; "
                            "to the right it holds, then drops late." },
        { Param::stayStopped, "Stay stopped: how long the track stands still before it starts again by itself. None: "
                              "straight away, so one automation clip does the whole stop and start. Until let go: it "
                              "stays stopped until Stop is switched off." },
        { Param::startLength, "Spin-up: how long it takes to spin back up to speed. Used with Spin up." },
    };

    struct SelectorText
    {
        Param param;
        float halfTurn;         // the knob turns this far either side of straight up
        // Names of the positions, separated by bars and listed from the parameter's value 0
        // upwards.
        const char* marks;
        const char* tooltip;
    };

    // The half turns are in radians: 0.95 is about 54 degrees, 0.62 about 36, and 3/4 pi is 135,
    // which gives the pattern knob the same 270 degree sweep as a dial. The gear view's captions
    // STARTS ON, COMES BACK and PATTERN follow this row order.
    const SelectorText selectorTexts[] = {
        { Param::quantize, 0.95f, "NOW|BEAT|BAR",
          "When the stop and the reverse start: the moment you press, on the next beat, or on the next bar (while the DAW "
          "plays). Drag up or down, or use the mouse wheel." },
        { Param::start, 0.62f, "CUT|SPIN",
          "After a stop: CUT, the track cuts straight back in; SPIN, it spins back up to speed over the Spin-up time. Drag up "
          "or down, or use the mouse wheel." },
        { Param::pattern, 3.0f * pi / 4.0f, "OFF|1|2|3|4|5|6|7|8",
          "The time pattern that plays while the DAW plays: off, or one of the eight (draw them on the Patterns page). Drag "
          "up or down, or use the mouse wheel." },
    };

    struct SegmentText
    {
        const char* text;
        const char* tooltip;
    };

    // The row number is the value written to the parameter: Now 0, Beat 1, Bar 2. It has to agree
    // with the marks NOW|BEAT|BAR of the selector knob, which sets the same parameter.
    constexpr SegmentText quantizeTexts[] = {
        { "Now", "The stop and the reverse start the moment you press them" },
        { "Beat", "The stop and the reverse wait for the next beat (while the DAW plays)" },
        { "Bar", "The stop and the reverse wait for the next bar (while the DAW plays)" },
    };

    constexpr SegmentText startTexts[] = {
        { "Instant", "After a stop, the track cuts straight back in" },
        { "Spin up", "After a stop, the track spins back up to speed" },
    };

    // Clean is 0, Vinyl 1 and Tape 2, the same order as the machine knob's marks in
    // setUpSoundPage().
    constexpr SegmentText machineTexts[] = {
        { "Clean", "Clean: a stop changes the speed and nothing else" },
        { "Vinyl", "Vinyl: a stop gets quieter and darker as it slows, like a record under a needle" },
        { "Tape", "Tape: a stop holds its level, softens at the top and wobbles as it runs down, like a tape machine" },
    };

    constexpr const char* pitchTooltip =
        "Pitch: the whole track up or down, as much as two octaves, at the same speed. It lands on whole semitones; hold "
        "Ctrl or Shift for anything between. Off (0) leaves the sound untouched. Drag up or down, or use the mouse wheel; "
        "double-click puts it back to off.";
    constexpr const char* driveTooltip =
        "Drive: pushes the sound into saturation, the way tape and transformers round off peaks: quiet sound comes up, loud "
        "peaks come down. Off (0) leaves the sound untouched. Drag up or down, or use the mouse wheel; double-click puts it "
        "back to off.";
    constexpr const char* scratchTooltip =
        "Scratch volume: how loud the scratch is: the sound while the effect moves it (a stop slowing down and spinning back "
        "up, the reverse, a pattern pulling the sound back and forth such as Scratch, a cue doing any of these), against the "
        "track playing as it is. 100% leaves it as it is; lower is quieter, down to silent; up to 150% is louder. Patterns "
        "that only change the volume (Gate) are not touched. Drag up or down, or use the mouse wheel; double-click puts it "
        "back to 100%.";
    constexpr const char* machineKnobTooltip =
        "The machine a stop behaves like. Clean: only the speed changes. Vinyl: quieter and darker as it slows. Tape: holds "
        "its level, softens and wobbles as it runs down. Drag up or down, or use the mouse wheel.";

    void setTextIfDifferent (juce::Button& button, const char* text)
    {
        if (button.getButtonText() != text)
            button.setButtonText (text);
    }

    void setUpLabel (juce::Label& label, juce::Justification justification)
    {
        label.setBorderSize ({});
        label.setJustificationType (justification);
        // Clicks pass through the label to whatever lies beneath it, so a readout cannot block a
        // drag on a knob.
        label.setInterceptsMouseClicks (false, false);
    }
}

//==============================================================================
void MorvaneEditor::setUpStopAndReverse()
{
    stopButton.setTooltip (stopTooltip);
    stopButton.setTriggeredOnMouseDown (true);   // a stop tapped in time starts on the tap
    stopButton.onClick = [this] { toggleStop(); };
    stopButton.onRightClick = [this] { showAutomationHelp (Param::stop); };
    addAndMakeVisible (stopButton);

    reverseButton.setTooltip (reverseTooltip);
    // Reverse has to act on the press and on the release, so it follows the button's state;
    // onClick would report only one moment.
    reverseButton.onStateChange = [this] { reverseStateChanged(); };
    reverseButton.onRightClick = [this] { showAutomationHelp (Param::reverse); };
    addAndMakeVisible (reverseButton);
}

void MorvaneEditor::setUpKnob (KeyboardKnob& knob, Param param, float startAngle, float endAngle, int dragDistance,
                               const juce::String& tooltip)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The true stops the knob at its ends; otherwise a drag past the maximum could jump round to
    // the minimum.
    knob.setRotaryParameters (startAngle, endAngle, true);
    knob.setMouseDragSensitivity (dragDistance);
    knob.setTooltip (tooltip);
    addChildComponent (knob);

    // The attachment gives the slider the parameter's range and current value, which is why no
    // range is set here. It keeps references to the knob and the parameter, so it must be gone
    // before either of them is destroyed.
    attachments.add (new juce::SliderParameterAttachment (morvaneProcessor.getParameterHandles().parameter (param), knob,
                                                          morvaneProcessor.getParameterState().undoManager));
}

void MorvaneEditor::setUpSegment (juce::TextButton& button, const char* text, int group, Param param, int index,
                                  const char* tooltip)
{
    button.setButtonText (text);
    button.getProperties().set (sleeveStyle, "segment");
    button.setClickingTogglesState (true);
    button.setRadioGroupId (group);
    button.setTooltip (tooltip);
    // param and index are copied because they are gone once set-up returns; the button can be held
    // by reference since it owns this callback.
    button.onClick = [this, &button, param, index]
    {
        // A radio button switched off by its neighbour can report a click as well. Only the one
        // that is now on writes, so going from Now to Bar sends 2 and never the 0 of the button
        // that went off.
        if (button.getToggleState())
            setChoiceParameter (param, index);
    };
    addChildComponent (button);
}

void MorvaneEditor::setUpDeckPage()
{
    for (size_t i = 0; i < deck.dials.size(); ++i)
    {
        setUpKnob (deck.dials[i], dialTexts[i].param, dialStart, dialEnd, dialDrag,
                   juce::String (dialTexts[i].tooltip) + dialTooltipSuffix);
        setUpLabel (deck.dialReadouts[i], juce::Justification::centred);
        // A long value is squeezed to as little as 75% of its width before the label shortens it
        // with dots.
        deck.dialReadouts[i].setMinimumHorizontalScale (0.75f);
        addChildComponent (deck.dialReadouts[i]);
    }

    for (size_t i = 0; i < deck.selectors.size(); ++i)
    {
        const auto& text = selectorTexts[i];
        auto& knob = deck.selectors[i];
        knob.getProperties().set (selectorKey, true);
        knob.getProperties().set (marksKey, text.marks);
        // Centring on a full turn keeps the start angle positive, as JUCE requires, while still
        // meaning straight up. For the pattern knob, 2 pi less and plus 3/4 pi gives 5/4 pi and
        // 11/4 pi, exactly the ends of a dial.
        setUpKnob (knob, text.param, twoPi - text.halfTurn, twoPi + text.halfTurn, selectorDrag, text.tooltip);
    }

    deck.stopCurve.setTooltip (stopCurveTooltip);
    addChildComponent (deck.stopCurve);

    for (size_t i = 0; i < deck.quantizeButtons.size(); ++i)
        setUpSegment (deck.quantizeButtons[i], quantizeTexts[i].text, quantizeGroup, Param::quantize, (int) i,
                      quantizeTexts[i].tooltip);

    for (size_t i = 0; i < deck.startButtons.size(); ++i)
        setUpSegment (deck.startButtons[i], startTexts[i].text, startGroup, Param::start, (int) i, startTexts[i].tooltip);
}

void MorvaneEditor::setUpSoundPage()
{
    // These tooltips already hold their own mouse hints, so dialTooltipSuffix is not added as it
    // is for the Deck's dials.
    setUpKnob (sound.pitch, Param::pitch, dialStart, dialEnd, soundDrag, pitchTooltip);
    setUpKnob (sound.drive, Param::drive, dialStart, dialEnd, soundDrag, driveTooltip);
    setUpKnob (sound.scratch, Param::scratch, dialStart, dialEnd, soundDrag, scratchTooltip);

    for (auto& readout : sound.readouts)
    {
        setUpLabel (readout, juce::Justification::centred);
        addChildComponent (readout);
    }

    for (size_t i = 0; i < sound.machineButtons.size(); ++i)
        setUpSegment (sound.machineButtons[i], machineTexts[i].text, machineGroup, Param::machine, (int) i,
                      machineTexts[i].tooltip);

    sound.machineKnob.getProperties().set (selectorKey, true);
    sound.machineKnob.getProperties().set (marksKey, "CLEAN|VINYL|TAPE");
    // Three marks, so it swings as far as the three-mark quantize selector.
    setUpKnob (sound.machineKnob, Param::machine, twoPi - 0.95f, twoPi + 0.95f, selectorDrag, machineKnobTooltip);

    setUpLabel (sound.machineDescription, juce::Justification::centredTop);
    sound.machineDescription.setMinimumHorizontalScale (0.8f);
    addChildComponent (sound.machineDescription);
}

//==============================================================================
void MorvaneEditor::showPageControls()
{
    // Every control below is set on each call, to hidden as well as to visible, so the result does
    // not depend on the page or view shown before. On the Deck page the dials stay in all views;
    // the Gear view swaps the stop curve and segment buttons for selector knobs.
    const auto onDeck = page == EditorPage::deck;
    const auto onSound = page == EditorPage::sound;
    const auto gearShows = view == EditorView::gear;

    for (size_t i = 0; i < deck.dials.size(); ++i)
    {
        deck.dials[i].setVisible (onDeck);
        deck.dialReadouts[i].setVisible (onDeck);
    }

    deck.stopCurve.setVisible (onDeck && ! gearShows);

    for (auto& button : deck.quantizeButtons)
        button.setVisible (onDeck && ! gearShows);

    for (auto& button : deck.startButtons)
        button.setVisible (onDeck && ! gearShows);

    for (auto& knob : deck.selectors)
        knob.setVisible (onDeck && gearShows);

    // A braced list needs a single element type, so the pointer to pitch is cast to match the
    // other two.
    for (auto* knob : { static_cast<KeyboardKnob*> (&sound.pitch), &sound.drive, &sound.scratch })
        knob->setVisible (onSound);

    for (auto& readout : sound.readouts)
        readout.setVisible (onSound);

    sound.machineDescription.setVisible (onSound);

    for (auto& button : sound.machineButtons)
        button.setVisible (onSound && ! gearShows);

    sound.machineKnob.setVisible (onSound && gearShows);
    showPatternCueControls();
}

//==============================================================================
float MorvaneEditor::parameterValue (Param param) const
{
    return morvaneProcessor.getParameterHandles().value (param);
}

// Rounds instead of cutting off, so a choice stored as 1.9999 still reads as 2.
int MorvaneEditor::choiceIndex (Param param) const
{
    return juce::roundToInt (parameterValue (param));
}

// Writes a choice the way a user's edit reaches the host. The index is snapped to a legal value
// and then converted, because the host takes 0 to 1: in a range from 0 to 2, index 1 is sent as
// 0.5 and index 2 as 1. The begin and end calls mark it as one gesture and must stay paired around
// the write.
void MorvaneEditor::setChoiceParameter (Param param, int index)
{
    auto& parameter = morvaneProcessor.getParameterHandles().parameter (param);
    const auto& range = parameter.getNormalisableRange();
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue ((float) index)));
    parameter.endChangeGesture();
}

void MorvaneEditor::toggleStop()
{
    // Read from the parameter, not from the button, so a stop that was switched on by automation
    // is switched off by the next click. A stop that is already on takes the setStopPressed
    // (false) path even when it would restart by itself.
    const auto stopOn = parameterValue (Param::stop) > 0.5f;

    // With a standstill of its own the stop ends by itself: a click is a short press that the
    // processor lets go.
    if (morvaneProcessor.stopRestartsByItself() && ! stopOn)
        morvaneProcessor.clickStop();
    else
        morvaneProcessor.setStopPressed (! stopOn);
}

void MorvaneEditor::reverseStateChanged()
{
    // Reverse lasts exactly as long as the button (or Space on it) is held down; dragging off it lets go.
    const auto pressed = reverseButton.getState() == juce::Button::buttonDown || reverseButton.isHeldByKey();

    // Moving the mouse over the button also changes its state. With nothing held and reverse off,
    // both sides are false and the processor is left alone; it is called only when the hold and
    // the parameter differ.
    if (pressed != (parameterValue (Param::reverse) > 0.5f))
        morvaneProcessor.setReversePressed (pressed);
}

//==============================================================================
void MorvaneEditor::refreshTexts()
{
    setTextIfDifferent (pageTabs[0], "Deck");
    setTextIfDifferent (pageTabs[1], "Sound");
    setTextIfDifferent (pageTabs[2], "Patterns");
    setTextIfDifferent (pageTabs[3], "Cues");

    for (size_t i = 0; i < deck.quantizeButtons.size(); ++i)
    {
        setTextIfDifferent (deck.quantizeButtons[i], quantizeTexts[i].text);
        deck.quantizeButtons[i].setTooltip (quantizeTexts[i].tooltip);
    }

    for (size_t i = 0; i < deck.startButtons.size(); ++i)
    {
        setTextIfDifferent (deck.startButtons[i], startTexts[i].text);
        deck.startButtons[i].setTooltip (startTexts[i].tooltip);
    }

    stopButton.setTooltip (stopTooltip);
    reverseButton.setTooltip (reverseTooltip);
    deck.stopCurve.setTooltip (stopCurveTooltip);

    for (size_t i = 0; i < deck.dials.size(); ++i)
        deck.dials[i].setTooltip (juce::String (dialTexts[i].tooltip) + dialTooltipSuffix);

    // Strong ink for values, soft ink for sentences.
    const auto strong = frameInk::title (*this);
    // Both inks are looked up once and handed on to the pattern and cue texts below, so all pages
    // use the same pair.
    const auto soft = frameInk::grey (*this);

    // A label keeps the colour it was given, so the inks of a new look reach it only by being set
    // again.
    for (auto& readout : deck.dialReadouts)
        readout.setColour (juce::Label::textColourId, strong);

    for (auto& readout : sound.readouts)
        readout.setColour (juce::Label::textColourId, strong);

    sound.machineDescription.setColour (juce::Label::textColourId, soft);
    refreshPatternCueTexts (strong, soft);
    refreshPresetInks();

    // A new look also changes controls whose text stayed the same, which setTextIfDifferent() does
    // not touch, so each direct child is asked to redraw.
    for (auto* child : getChildren())
        child->repaint();
}
