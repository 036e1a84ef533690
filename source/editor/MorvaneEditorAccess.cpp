#include "editor/MorvaneEditor.h"

#include "editor/FrameInks.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"
#include "scenes/CarScene.h"

// Playing the window without a mouse and with a screen reader: every control reached with Tab
// in reading order and named by its caption, the focus ring, the keys of the text buttons, the
// views told in one line each and the status line's changes announced.

namespace
{
    // The knobs' names, as their captions read them.
    constexpr const char* dialNames[] = { "Slow-down", "Shape", "Stay stopped", "Spin-up" };
    constexpr const char* selectorNames[] = { "Starts on", "Comes back", "Pattern" };

    // Coarse and fine keyboard steps of the continuous knobs, in their own units.
    constexpr double shapeStep = 0.1, shapeFineStep = 0.01;
    constexpr double pitchStep = 1.0, pitchFineStep = 0.1;
    constexpr double percentStep = 5.0, percentFineStep = 0.5;

    struct ViewDescription
    {
        const char* title;
        const char* description;
    };

    constexpr ViewDescription viewDescriptions[] = {
        { "Disc view", "Two turntables whose records turn with the sound; a click on the record presses Stop." },
        { "Car view", "A car seen from above that brakes in a stop and drifts on the beat; a click on it presses Stop." },
        { "Gear view", "A 1970s front panel with two meters and four lamps; every control is a knob." },
    };
}

//==============================================================================
void MorvaneEditor::setUpKeyboardAndAccess()
{
    nameControls();
    describeViews();
    setFocusOrder();
    carScene->setRingInks ([this] { return focusRingInks(); });

    // Tab goes round the window's controls and stays inside it.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

void MorvaneEditor::nameControls()
{
    for (size_t i = 0; i < deck.dials.size(); ++i)
        deck.dials[i].setTitle (dialNames[i]);

    for (size_t i = 0; i < deck.selectors.size(); ++i)
        deck.selectors[i].setTitle (selectorNames[i]);

    sound.pitch.setTitle ("Pitch");
    sound.machineKnob.setTitle ("Machine");
    sound.drive.setTitle ("Drive");
    sound.scratch.setTitle ("Scratch volume");
    stopButton.setTitle ("Stop");
    reverseButton.setTitle ("Reverse");
    patternPage.editor.setTitle ("Pattern editor");

    // Buttons whose faces are signs or trail off into a menu are named in words.
    cuePage.earlier.setTitle ("Earlier");
    cuePage.later.setTitle ("Later");
    patternPage.loadPattern.setTitle ("Load pattern");
    patternPage.tools.setTitle ("Pattern tools");
    cuePage.addAtPlayhead.setTitle ("Add at playhead");
    cuePage.timeline.setTitle ("Song cues");

    // The knobs read as their readouts do; the shape's number means little said aloud.
    deck.dials[1].textFromValueFunction = [] (double shape) { return statusText::shapeReadout (shape); };
    sound.pitch.textFromValueFunction = [] (double semitones) { return statusText::spokenPitch (semitones); };
    sound.drive.textFromValueFunction = [] (double percent) { return statusText::driveReadout (percent); };
    sound.scratch.textFromValueFunction = [] (double percent) { return statusText::scratchReadout (percent); };

    deck.dials[1].setKeySteps (shapeStep, shapeFineStep);
    sound.pitch.setKeySteps (pitchStep, pitchFineStep);
    sound.drive.setKeySteps (percentStep, percentFineStep);
    sound.scratch.setKeySteps (percentStep, percentFineStep);

    // The readouts are the knobs' values, already read with them.
    for (auto& readout : deck.dialReadouts)
        readout.setAccessible (false);

    for (auto& readout : sound.readouts)
        readout.setAccessible (false);

    deck.stopCurve.setTitle ("The stop");
    deck.stopCurve.setDescription ("The speed over time as the dials set it: down, standing still, back up.");

    // The split handle and the window's resize corner are dragged, which a screen reader cannot do.
    splitHandle.setAccessible (false);

    for (auto* child : getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            child->setAccessible (false);
}

void MorvaneEditor::describeViews()
{
    juce::Component* views[] = { &djScene, carScene.get(), gearPanel.get() };

    for (size_t i = 0; i < std::size (views); ++i)
    {
        views[i]->setTitle (viewDescriptions[i].title);
        views[i]->setDescription (viewDescriptions[i].description);
    }
}

void MorvaneEditor::setFocusOrder()
{
    // Reading order: across the top the preset under the logo, the page tabs, Look and the view
    // buttons; each page's controls as their captions read; then STOP and REVERSE. Hidden
    // controls are skipped.
    std::vector<juce::Component*> order;
    const auto add = [&order] (auto& controls)
    {
        for (auto& c : controls)
            order.push_back (&c);
    };

    order.push_back (&presetBar);
    add (pageTabs);
    order.push_back (&lookButton);
    add (viewButtons);

    // The Car view's own controls, drawn at the top of the view, come next when it shows.
    order.push_back (carScene.get());

    add (deck.dials);
    add (deck.selectors);
    add (deck.quantizeButtons);
    add (deck.startButtons);

    // The Sound page's places are handed out here; orderSoundPage deals them as the layout reads.
    order.push_back (&sound.pitch);
    add (sound.machineButtons);
    order.insert (order.end(), { &sound.machineKnob, &sound.drive, &sound.scratch });

    add (patternPage.patternButtons);
    order.insert (order.end(), { &patternPage.loadPattern, &patternPage.clear, &patternPage.tools, &patternPage.undo,
                                 &patternPage.redo, &patternPage.editor });

    order.push_back (&cuePage.addAtPlayhead);
    add (cuePage.gridButtons);
    order.insert (order.end(), { &cuePage.earlier, &cuePage.later, &cuePage.shorter, &cuePage.longer, &cuePage.deleteCue,
                                 &cuePage.undo, &cuePage.redo, &cuePage.copy, &cuePage.paste, &cuePage.timeline });

    order.insert (order.end(), { &stopButton, &reverseButton });

    for (size_t i = 0; i < order.size(); ++i)
    {
        order[i]->setExplicitFocusOrder ((int) i + 1);

        if (auto* button = dynamic_cast<juce::TextButton*> (order[i]))
            button->addKeyListener (&buttonKeys);
    }

    // The views, the labels and the split handle take no keyboard focus: STOP does what a
    // click on a view does.
    for (auto* child : getChildren())
        if (std::find (order.begin(), order.end(), child) == order.end())
            child->setWantsKeyboardFocus (false);
}

void MorvaneEditor::orderSoundPage (bool machineBelowKnobs)
{
    // On top the machine sits between the pitch and the drive; in the side layout under all three knobs.
    const std::array<juce::Component*, 4> machine { &sound.machineButtons[0], &sound.machineButtons[1],
                                                    &sound.machineButtons[2], &sound.machineKnob };
    const std::array<juce::Component*, 2> knobs { &sound.drive, &sound.scratch };
    auto place = sound.pitch.getExplicitFocusOrder();

    const auto deal = [&place] (const auto& controls)
    {
        for (auto* c : controls)
            c->setExplicitFocusOrder (++place);
    };

    if (machineBelowKnobs)
    {
        deal (knobs);
        deal (machine);
    }
    else
    {
        deal (machine);
        deal (knobs);
    }
}

//==============================================================================
juce::Rectangle<int> MorvaneEditor::focusRingArea (const juce::Component& child) noexcept
{
    // STOP and REVERSE are rings round their discs.
    if (dynamic_cast<const RoundButton*> (&child) != nullptr)
        return RoundButton::discBounds ((float) child.getWidth(), (float) child.getHeight())
            .translated ((float) child.getX(), (float) child.getY())
            .getSmallestIntegerContainer()
            .expanded (focusRing::gap);

    // A knob is drawn in the square in the middle of its box.
    if (dynamic_cast<const juce::Slider*> (&child) != nullptr)
    {
        const auto side = juce::jmin (child.getWidth(), child.getHeight());
        return child.getBounds().withSizeKeepingCentre (side, side).expanded (focusRing::gap);
    }

    return child.getBounds().expanded (focusRing::gap);
}

focusRing::Inks MorvaneEditor::focusRingInks() const
{
    return focusRing::inksFor (frameInk::captionAccent (*this));
}

void MorvaneEditor::globalFocusChanged (juce::Component* focused)
{
    // A click shows no ring: only the keyboard or a screen reader moving the focus does.
    ringControl (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() ? nullptr : focused);
}

void MorvaneEditor::ringControl (juce::Component* control)
{
    const auto grow = focusRing::reach;

    if (auto* old = ringed.getComponent())
        repaint (focusRingArea (*old).expanded (grow));

    ringed = control != nullptr && control->getParentComponent() == this ? control : nullptr;

    if (auto* now = ringed.getComponent())
        repaint (focusRingArea (*now).expanded (grow));
}

void MorvaneEditor::paintFocusRing (juce::Graphics& g)
{
    auto* control = ringed.getComponent();

    if (control == nullptr || ! control->isVisible())
        return;

    const auto ring = focusRingArea (*control).toFloat();
    const auto corner = dynamic_cast<RoundButton*> (control) != nullptr ? ring.getWidth() / 2.0f : focusRing::corner;
    focusRing::paint (g, ring, corner, focusRingInks());
}

//==============================================================================
void MorvaneEditor::announceStatus()
{
    const auto words = announcer.update (statusTitle, juce::Time::getMillisecondCounterHiRes());

    if (! words)
        return;

    if (auto* handler = getAccessibilityHandler())
        handler->postAnnouncement (*words, juce::AccessibilityHandler::AnnouncementPriority::medium);
}
