#include "editor/MorvaneEditor.h"

#include "editor/ControlHover.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

#include <cmath>

// The 33 ms timer: it lets a short STOP press go, lights STOP and REVERSE, mirrors the
// parameters into the page controls and moves the speed meter. It only reads the engine's
// published status and never waits for the audio thread.

namespace
{
    // The smoothed speed closes half the distance to the engine's speed on every tick.
    constexpr float speedFollow = 0.5f;
    constexpr float meterRepaintStep = 0.005f;
    constexpr int meterRepaintMargin = 10;

    constexpr float dimmedReadoutAlpha = 0.4f;

    constexpr int lastMachine = 2;


    void setTextIfDifferent (juce::Label& label, const juce::String& text)
    {
        if (label.getText() != text)
            label.setText (text, juce::dontSendNotification);
    }

    template <size_t n>
    void showChoice (std::array<juce::TextButton, n>& buttons, int chosen)
    {
        for (size_t i = 0; i < n; ++i)
            if (buttons[i].getToggleState() != ((int) i == chosen))
                buttons[i].setToggleState ((int) i == chosen, juce::dontSendNotification);
    }

    juce::String choiceText (const juce::StringArray& choices, int index)
    {
        return juce::isPositiveAndBelow (index, choices.size()) ? choices[index] : juce::String();
    }

    /** The standstill's captions under the stop curve: the stay choices in lower case, the
        first one "until let go"; made once so the timer does not build them on every tick. */
    const juce::StringArray& stayCaptions()
    {
        static const juce::StringArray captions = []
        {
            juce::StringArray list;

            for (const auto& choice : stayChoices())
                list.add (choice.toLowerCase());

            if (! list.isEmpty())
                list.set (0, "until let go");

            return list;
        }();

        return captions;
    }

}

void MorvaneEditor::timerCallback()
{
    published = morvaneProcessor.getStatus().read();
    followRestoredState();
    countDownStopHook();

    // Hidden, the window only counts its stop hook down; it shows nothing until it is seen again.
    if (! ShowingTimer::canBeSeen (*this))
    {
        showing.update();
        return;
    }

    djScene.zoomTarget = zoomHeld || isPointerOnControl (*this) ? 1.0f : 0.0f;
    lightStopAndReverse();
    mirrorParameters();
    presetBar.refresh();
    countDownPresetMessage();
    updateStatus();
    followSpeed (published.speed);
}

void MorvaneEditor::lightStopAndReverse()
{
    const auto stopState = published.stopState;
    const auto stopOn = parameterValue (Param::stop) > 0.5f;

    // A stop that restarts by itself is lit for its whole run; one held until let go while it
    // is held or still slowing or standing.
    const auto stopLit = morvaneProcessor.stopRestartsByItself()
                           ? stopState != StopState::playing
                           : stopOn || stopState == StopState::stopping || stopState == StopState::stopped;

    // Each lamp is repainted only when it changes: a tick that changes nothing paints nothing.
    for (auto [button, shouldBeLit] : { std::pair { &stopButton, stopLit }, std::pair { &reverseButton, published.reversing } })
    {
        if (button->isLit() != shouldBeLit)
        {
            button->setLit (shouldBeLit);
            button->repaint();
        }
    }
}

void MorvaneEditor::mirrorParameters()
{
    showChoice (deck.quantizeButtons, choiceIndex (Param::quantize));
    showChoice (deck.startButtons, choiceIndex (Param::start));
    showChoice (sound.machineButtons, juce::jlimit (0, lastMachine, choiceIndex (Param::machine)));

    mirrorDeckReadouts();
    mirrorStopCurve();
    mirrorSoundReadouts();
    mirrorPatternsAndCues();
}

void MorvaneEditor::mirrorDeckReadouts()
{

    setTextIfDifferent (deck.dialReadouts[0], choiceText (lengthChoices(), choiceIndex (Param::stopLength)));
    setTextIfDifferent (deck.dialReadouts[1], statusText::shapeReadout (deck.dials[1].getValue()));
    setTextIfDifferent (deck.dialReadouts[2], choiceText (stayChoices(), choiceIndex (Param::stayStopped)));
    setTextIfDifferent (deck.dialReadouts[3], choiceText (lengthChoices(), choiceIndex (Param::startLength)));

    // The spin-up time matters only when the track spins back up.
    const auto spinUsed = choiceIndex (Param::start) == spinUpStart;
    deck.dialReadouts[3].setAlpha (spinUsed ? 1.0f : dimmedReadoutAlpha);
}

void MorvaneEditor::mirrorStopCurve()
{
    const auto stopLength = choiceIndex (Param::stopLength);
    const auto stay = choiceIndex (Param::stayStopped);
    const auto startLength = choiceIndex (Param::startLength);
    const auto spinUp = choiceIndex (Param::start) == spinUpStart;

    StopCurveValues values;
    values.stopBeats = lengthInBeats (stopLength);
    values.stayBeats = stayInBeats (stay);
    values.spinBeats = spinUp ? lengthInBeats (startLength) : 0.0;
    values.shape = parameterValue (Param::stopShape);
    values.speed = published.speed;
    values.stopState = published.stopState;
    values.slowCaption = choiceText (lengthChoices(), stopLength);
    values.stayCaption = choiceText (stayCaptions(), stay);
    values.spinCaption = choiceText (lengthChoices(), startLength);

    if (! std::isfinite (values.speed))
        values.speed = deck.stopCurve.getValues().speed;

    deck.stopCurve.update (values);
}

void MorvaneEditor::mirrorSoundReadouts()
{
    // From the knobs themselves, so the readouts follow a drag at once.
    setTextIfDifferent (sound.readouts[0], statusText::pitchReadout (sound.pitch.getValue()));
    setTextIfDifferent (sound.readouts[1], statusText::driveReadout (sound.drive.getValue()));
    setTextIfDifferent (sound.readouts[2], statusText::scratchReadout (sound.scratch.getValue()));

    setTextIfDifferent (sound.machineDescription, statusText::machineSentence (choiceIndex (Param::machine)));
}

void MorvaneEditor::followSpeed (float speed)
{
    if (! std::isfinite (speed))
        return;

    const auto difference = speed - smoothedSpeed;
    smoothedSpeed += difference * speedFollow;

    if (std::abs (difference) > meterRepaintStep)
        repaint (layout.meterArea.expanded (meterRepaintMargin));
}
