/*
 * Gathers the engine's published status and a few settings into one input, and rebuilds the words
 * on screen only when that input differs from the last one shown. On a timer tick updateStatus
 * compares, then showStatus makes the texts and touches only those that changed. The automation
 * help stands apart: it puts its own lines below the host's menu for the parameter, if the host
 * offers one.
 */
#include "editor/MorvaneEditor.h"

#include "editor/FrameInks.h"
#include "editor/StatusTexts.h"
#include "look/Theme.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

// The words under the buttons: the status lines and the transport readout, rebuilt from the
// published status on a tick that changed what they say, and the right-click help on
// automating a parameter.

namespace
{
    constexpr float transportFontHeight = 9.5f;
}

statusText::Input MorvaneEditor::statusInput() const
{
    statusText::Input input;
    input.stopState = published.stopState;
    input.reversing = published.reversing;
    input.patternNumber = published.patternNumber;
    input.hostPlaying = published.hostPlaying;
    input.hostTempo = published.hostTempo;
    input.songPosition = published.songPosition;
    input.beatsPerBar = published.beatsPerBar;
    input.restartsByItself = morvaneProcessor.stopRestartsByItself();
    input.view = view;

    input.quantize = choiceIndex (Param::quantize);

    // Pattern numbers count from 1 and sources from 0, so number 3 reads source 2. A number
    // outside the range leaves the name at its default.
    if (input.patternNumber >= 1 && input.patternNumber <= PatternSnapshot::numSlots)
    {
        const auto source = morvaneProcessor.getPatterns().getPatternSource (input.patternNumber - 1);
        input.patternSourceName = PatternModel::startingPatternName (source);
    }

    return input;
}

void MorvaneEditor::updateStatus()
{
    auto input = statusInput();

    // Before the first call shownStatus holds nothing and equals no input, so the first tick shows
    // the status.
    if (shownStatus == input)
        return;

    shownStatus = std::move (input);
    showStatus (*shownStatus);
}

void MorvaneEditor::showStatus (const statusText::Input& input)
{
    const auto lines = statusText::statusLines (input);

    // The input carries the song position too, so it can differ while the words stay the same.
    // Comparing the words saves a repaint of the area.
    if (lines.title != statusTitle || lines.detail != statusDetail)
    {
        statusTitle = lines.title;
        statusDetail = lines.detail;
        repaint (layout.statusArea);
    }

    announceStatus();

    const auto readout = statusText::transportReadout (input);

    if (transportReadout.getText() != readout)
        transportReadout.setText (readout, juce::dontSendNotification);
}

void MorvaneEditor::placeTransportReadout()
{
    transportReadout.setBounds (layout.transportReadout);
    transportReadout.setFont (glass::labelFont (transportFontHeight * layout.uiScale));
    transportReadout.setColour (juce::Label::textColourId, frameInk::text (*this));
    transportReadout.setBorderSize ({});
}

void MorvaneEditor::showAutomationHelp (Param param)
{
    // A menu belongs to a window on the screen; an editor that is not showing has nowhere to put it.
    if (! isShowing())
        return;

    auto& parameter = morvaneProcessor.getParameterHandles().parameter (param);
    const auto name = parameter.getName (40);
    juce::PopupMenu menu;

    if (auto* host = getHostContext())
    {
        if (const auto hostMenu = host->getContextMenuForParameter (&parameter))
        {
            menu = hostMenu->getEquivalentPopupMenu();

            // A host menu may be empty or hold only separators; then no further separator goes
            // above the help.
            bool hasItems = false;

            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                hasItems = hasItems || ! it.getItem().isSeparator;

            if (hasItems)
                menu.addSeparator();
        }
    }

    const auto help = statusText::automationHelp (name, param == Param::stop);
    menu.addSectionHeader (help.header);

    for (const auto& line : help.items)
    {
        // An empty line stands for a separator. The others are disabled items, there to be read
        // and not chosen.
        if (line.isEmpty())
            menu.addSeparator();
        else
            menu.addItem (line, false, false, nullptr);
    }

    const auto mouse = juce::Desktop::getMousePosition();
    // The one-pixel target opens the menu at the pointer, and the call returns without waiting for
    // a choice.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 }));
}
