#include "editor/MorvaneEditor.h"

#include "editor/FrameInks.h"
#include "look/Theme.h"

// The preset bar beside the logo, and the one-line messages of its actions over the top of
// the view: shown for a few seconds, or until the next action.

namespace
{
    constexpr int messageTicks = 150;      // about five seconds at the editor's 33 ms tick
    constexpr float messageFontHeight = 13.0f;
    constexpr float messageBackdropAlpha = 0.86f;
}

void MorvaneEditor::setUpPresetBar()
{
    addAndMakeVisible (presetBar);
    presetBar.onMessage = [this] (const juce::String& message) { showPresetMessage (message); };

    // A loaded preset brings new patterns: the pattern page's labels follow.
    presetBar.onLoaded = [this] { selectPatternSlot (editingSlot); };

    presetMessage.setJustificationType (juce::Justification::centredLeft);
    presetMessage.setFont (juce::Font (messageFontHeight));
    presetMessage.setMinimumHorizontalScale (1.0f);     // a long path wraps onto a second line
    presetMessage.setInterceptsMouseClicks (false, false);
    addChildComponent (presetMessage);
}

void MorvaneEditor::placePresetBar()
{
    presetBar.setBounds (layout.presetBar);
    presetMessage.setBounds (layout.presetMessage);
}

void MorvaneEditor::refreshPresetInks()
{
    const auto accent = frameInk::captionAccent (*this);
    presetBar.setInks (frameInk::title (*this), frameInk::grey (*this), accent);

    const auto backdrop = glass::isLight (*this) ? juce::Colours::white : juce::Colours::black;
    presetMessage.setColour (juce::Label::backgroundColourId, backdrop.withAlpha (messageBackdropAlpha));
    presetMessage.setColour (juce::Label::textColourId, frameInk::title (*this));
    presetMessage.setColour (juce::Label::outlineColourId, accent);
}

void MorvaneEditor::showPresetMessage (const juce::String& message)
{
    presetMessage.setText (message, juce::dontSendNotification);
    presetMessage.setVisible (message.isNotEmpty());
    presetMessage.toFront (false);
    presetMessageTicks = message.isNotEmpty() ? messageTicks : -1;
}

void MorvaneEditor::countDownPresetMessage()
{
    if (presetMessageTicks < 0)
        return;

    if (--presetMessageTicks <= 0)
        showPresetMessage ({});
}
