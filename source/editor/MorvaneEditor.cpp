#include "editor/MorvaneEditor.h"

#include "look/AccentTable.h"
#include "look/Theme.h"
#include "processor/MorvaneProcessor.h"

#include <atomic>
#include <cmath>

namespace
{
    // Every open editor of every plug-in instance in the process; the last one to close takes
    // the shared look back out of the framework.
    std::atomic<int> openEditors { 0 };

    constexpr int tooltipDelayMs = 600;
    constexpr int viewButtonGroup = 105;
    constexpr int pageTabGroup = 100;

    // The smoothed speed closes half the distance to the engine's speed on every tick.
    constexpr float speedFollow = 0.5f;
    constexpr float meterRepaintStep = 0.005f;
    constexpr int meterRepaintMargin = 10;

    const juce::Identifier sleeveStyle { sleeve::styleKey::sleeveStyle };

    struct ViewButtonText
    {
        const char* name;
        const char* tooltip;
    };

    constexpr ViewButtonText viewButtonTexts[] = {
        { "Disc", "Show the desk: the records turn with the sound" },
        { "Car", "Show a car seen from above: it brakes with tyre smoke in a stop, and drifts on the beat while a pattern plays" },
        { "Gear", "Show a 1970s front panel: two meters, four lamps, and every control a knob" },
    };

    // The tabs in the order they sit in their row, and the page each one shows.
    constexpr const char* tabNames[] = { "Deck", "Sound", "Patterns", "Cues" };
    constexpr EditorPage tabPages[] = { EditorPage::deck, EditorPage::sound, EditorPage::patterns, EditorPage::cues };

    constexpr const char* soundTabTooltip =
        "The sound: the pitch of the whole track, the machine a stop behaves like, the drive, and how loud the scratch is";

    constexpr const char* lookButtonTooltip =
        "The look: the skin (Normal, or the limited Nova Edition), dark or light, black & white, the layout, the GEAR panel's finish";
}

//==============================================================================
MorvaneEditor::MorvaneEditor (MorvaneProcessor& p)
    : juce::AudioProcessorEditor (p),
      morvaneProcessor (p),
      look (sleeve::sharedSleeveLook())
{
    ++openEditors;
    juce::LookAndFeel::setDefaultLookAndFeel (look.get());
    setLookAndFeel (look.get());
    setOpaque (true);

    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);
    tooltipWindow->setLookAndFeel (look.get());

    lookButton.setButtonText ("Look");
    lookButton.setTooltip (lookButtonTooltip);
    addAndMakeVisible (lookButton);

    setUpViewButtons();
    setUpPageTabs();

    setPage ((int) EditorPage::deck);

    preferences = InterfacePreferences::read (morvaneProcessor.getParameterState().state);

    setView (InterfacePreferences::readView (morvaneProcessor.getParameterState().state));

    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    setSize (defaultWidth, defaultHeight);

    timerCallback();
    startTimer (timerIntervalMs);
}

MorvaneEditor::~MorvaneEditor()
{
    stopTimer();
    tooltipWindow.reset();
    setLookAndFeel (nullptr);

    if (--openEditors == 0)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

int MorvaneEditor::openEditorCount() noexcept
{
    return openEditors.load();
}

//==============================================================================
void MorvaneEditor::setUpViewButtons()
{
    for (size_t i = 0; i < viewButtons.size(); ++i)
    {
        auto& button = viewButtons[i];
        button.setButtonText (viewButtonTexts[i].name);
        button.getProperties().set (sleeveStyle, "segment");
        button.setClickingTogglesState (true);
        button.setRadioGroupId (viewButtonGroup);
        button.setTooltip (viewButtonTexts[i].tooltip);
        button.onClick = [this, &button, i]
        {
            if (button.getToggleState())
                setView ((int) i);
        };
        addAndMakeVisible (button);
    }
}

void MorvaneEditor::setUpPageTabs()
{
    for (size_t i = 0; i < pageTabs.size(); ++i)
    {
        auto& tab = pageTabs[i];
        tab.setButtonText (tabNames[i]);
        tab.getProperties().set (sleeveStyle, "nav");
        tab.setClickingTogglesState (true);
        tab.setRadioGroupId (pageTabGroup);
        tab.onClick = [this, &tab, i]
        {
            if (tab.getToggleState())
                setPage ((int) tabPages[i]);
        };

        if (tabPages[i] == EditorPage::sound)
            tab.setTooltip (soundTabTooltip);

        addAndMakeVisible (tab);
    }
}

//==============================================================================
void MorvaneEditor::setView (int v)
{
    view = (EditorView) juce::jlimit (0, 2, v);

    for (size_t i = 0; i < viewButtons.size(); ++i)
        viewButtons[i].setToggleState ((int) i == (int) view, juce::dontSendNotification);

    for (auto& button : viewButtons)
        button.getProperties().set (sleeveStyle, "segment");

    lookButton.getProperties().set (sleeveStyle, "segment");

    getProperties().set (glass::themeKey::gear, view == EditorView::gear);

    applyLook();
    setPage ((int) page);

    InterfacePreferences::writeView (morvaneProcessor.getParameterState().state, (int) view);

    if (getWidth() >= 1)
    {
        resized();
        repaint();
    }
}

void MorvaneEditor::setPage (int p)
{
    page = (EditorPage) juce::jlimit (0, 3, p);

    for (size_t i = 0; i < pageTabs.size(); ++i)
        pageTabs[i].setToggleState (tabPages[i] == page, juce::dontSendNotification);

    if (getWidth() >= 1)
    {
        resized();
        repaint();
    }
}

void MorvaneEditor::applyLook()
{
    glass::LookChoice choice;
    choice.skin = preferences.skin;
    choice.lightTheme = preferences.theme == 1;
    choice.mono = preferences.mono;
    choice.view = (int) view;
    choice.finish = preferences.finish;
    glass::storeTheme (*this, choice);

    if (getWidth() >= 1)
    {
        resized();
        repaint();
    }
}

void MorvaneEditor::savePreferences()
{
    preferences.write (morvaneProcessor.getParameterState().state);
}

//==============================================================================
void MorvaneEditor::timerCallback()
{
    followSpeed (morvaneProcessor.getStatus().speed.load());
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
