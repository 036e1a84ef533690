/*
 * Builds the plug-in window and keeps its view, page and look in step with the processor's stored
 * properties. The constructor wires the controls, reads the stored preferences, lays the test
 * hooks over them and only then gives the window a size. Later changes pass through setView,
 * setPage or changePreferences, which update the window's own copy and, for the view and the
 * preferences, the stored state. When the host restores a state, the copy is read again and the
 * view set afresh. Look and page are settled before a single layout at the end.
 */
#include "editor/MorvaneEditor.h"

#include "look/AccentTable.h"
#include "look/Theme.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"
#include "scenes/CarScene.h"

#include <atomic>
#include <utility>

namespace
{
    // Every open editor of every plug-in instance in the process; the last one to close takes
    // the shared look back out of the framework.
    std::atomic<int> openEditors { 0 };

    constexpr int tooltipDelayMs = 600;
    // JUCE matches radio groups among the children of one parent, and the view buttons and page
    // tabs share this window, so their ids must differ or picking a page would switch the view
    // button off.
    constexpr int viewButtonGroup = 105;
    constexpr int pageTabGroup = 100;

    const juce::Identifier sleeveStyle { sleeve::styleKey::sleeveStyle };

    struct ViewButtonText
    {
        const char* name;
        const char* tooltip;
    };

    // The position in this table is the view number passed to setView, so the order must match
    // EditorView.
    constexpr ViewButtonText viewButtonTexts[] = {
        { "Disc", "Show the desk: the records turn with the sound" },
        { "Car", "Show a car seen from above: it brakes with tyre smoke in a stop, and drifts on the beat while a pattern plays" },
        { "Gear", "Show a 1970s front panel: two meters, four lamps, and every control a knob" },
    };

    // The tabs in the order they sit in their row, and the page each one shows.
    constexpr const char* tabNames[] = { "Deck", "Sound", "Patterns", "Cues" };
    // Must stay in step with tabNames; the tabs go through this table instead of using their
    // position as the page number.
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
      look (sleeve::sharedSleeveLook()),
      djScene (p.getStatus()),
      patternPage (p.getPatterns()),
      cuePage (p.getPatterns()),
      presetBar (p)
{
    // Counted before the shared look is installed, to pair with the decrement in the destructor.
    ++openEditors;
    juce::LookAndFeel::setDefaultLookAndFeel (look.get());
    setLookAndFeel (look.get());
    // Promises JUCE that paint covers the whole window, so nothing behind it is drawn first.
    setOpaque (true);

    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);
    tooltipWindow->setLookAndFeel (look.get());

    // The views are added hidden, and setView decides which one shows. Adding the scene before the
    // controls keeps it behind them.
    addChildComponent (djScene);
    djScene.onClick = [this] { toggleStop(); };
    djScene.onRightClick = [this] { showAutomationHelp (Param::stop); };
    gearPanel = std::make_unique<GearPanel> (p.getStatus());
    addChildComponent (*gearPanel);

    lookButton.setButtonText ("Look");
    lookButton.setTooltip (lookButtonTooltip);
    lookButton.onClick = [this] { showLookMenu(); };
    addAndMakeVisible (lookButton);
    setUpSplitHandle();

    transportReadout.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (transportReadout);

    setUpViewButtons();
    setUpStopAndReverse();
    setUpPageTabs();
    setUpCarScene();
    setUpDeckPage();
    setUpSoundPage();
    setUpPatternPage();
    setUpCuePage();
    setUpEditing();
    setUpPresetBar();

    const auto hooks = EnvironmentHooks::fromEnvironment();
    applyStateHooks (hooks);
    setPage ((int) page);

    // The count is taken before the copy. A state restored between the two then looks new to
    // followRestoredState and is read again; the other way round it would be missed.
    restoredStatesSeen = morvaneProcessor.restoredStateCount();
    const auto stored = morvaneProcessor.copyStateProperties();
    preferences = InterfacePreferences::read (stored);
    // Comes after read, which would replace the hooks' choices, and before the scene is given its
    // car and camera.
    hooks.applyCarChoice (preferences);
    carScene->setCarAndPaint (preferences.car, preferences.paint);
    carScene->setCamera (preferences.carCamera);
    // Must precede setView, which passes these preferences on through storeLook.
    hooks.applyLook (preferences);
    scheduleWindowHooks (hooks);

    setView (hooks.view ? (int) *hooks.view : InterfacePreferences::readView (stored));

    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    setUpKeyboardAndAccess();
    // The first real size. Until now the width was 0 and layOutAgain did nothing, so the first
    // layout comes from the resized call this causes.
    setSize (defaultWidth, defaultHeight);

    if (hooks.size)
        setSize (hooks.size->x, hooks.size->y);

    // Runs one tick by hand, so the window starts from the present state instead of waiting for
    // the timer.
    timerCallback();
    // Holds as long as the stop hook still has ticks to count down.
    showing.keepRunning = [this] { return stopHookTicks != idleTimer; };
    showing.update();

    // A window shown again catches up with the present state before its first paint.
    showing.onResume = [this] { timerCallback(); };
}

MorvaneEditor::~MorvaneEditor()
{
    // Stopped first, so that no tick reaches members already taken down.
    stopTimer();
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    // The attachments refer to the knobs and must go while those still exist.
    attachments.clear();
    tooltipWindow.reset();
    gearPanel.reset();
    // Lets go of the look before this window's share in it is released.
    setLookAndFeel (nullptr);

    // The atomic decrement lets exactly one closing editor see 0. With two open, the first to
    // close leaves 1 and the default look stays for the other.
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
            // JUCE also sends a click to the radio button that another's press switches off;
            // without this check the old view would be set as well.
            if (button.getToggleState())
                setView ((int) i);
        };
        addAndMakeVisible (button);
    }
}

void MorvaneEditor::setUpSplitHandle()
{
    splitHandle.onDrag = [this] (juce::Point<int> mouse) { dragSplitTo (mouse); };
    splitHandle.onDoubleClick = [this] { resetSplit(); };
    addAndMakeVisible (splitHandle);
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
            // The same check as for the view buttons: just the tab now on chooses the page.
            if (tab.getToggleState())
                setPage ((int) tabPages[i]);
        };

        if (tabPages[i] == EditorPage::sound)
            tab.setTooltip (soundTabTooltip);

        addAndMakeVisible (tab);
    }
}

void MorvaneEditor::setUpCarScene()
{
    carScene = std::make_unique<CarScene> (morvaneProcessor.getStatus());
    carScene->onClick = [this] { toggleStop(); };
    carScene->onRightClick = [this] { showAutomationHelp (Param::stop); };
    carScene->onCarChanged = [this] (int car, int paint)
    {
        // Changes a copy, because changePreferences finds what to store by comparing with the old
        // member. Editing the member directly would leave no difference and store nothing.
        auto changed = preferences;
        changed.car = car;
        changed.paint = paint;
        changePreferences (changed);
    };
    carScene->onCameraChanged = [this] (int camera)
    {
        auto changed = preferences;
        changed.carCamera = camera;
        changePreferences (changed);
    };
    addChildComponent (*carScene);
}

//==============================================================================
void MorvaneEditor::setView (int v)
{
    // Out-of-range numbers go to the nearest view: -1 shows Disc and 7 shows Gear.
    view = (EditorView) juce::jlimit (0, 2, v);

    // Set without notification, since a click message would lead back into setView.
    for (size_t i = 0; i < viewButtons.size(); ++i)
        viewButtons[i].setToggleState ((int) i == (int) view, juce::dontSendNotification);

    for (auto& button : viewButtons)
        button.getProperties().set (sleeveStyle, "segment");

    lookButton.getProperties().set (sleeveStyle, "segment");

    getProperties().set (glass::themeKey::gear, view == EditorView::gear);
    djScene.setVisible (view == EditorView::disc);
    carScene->setVisible (view == EditorView::car);
    gearPanel->setVisible (view == EditorView::gear);

    // The look, the page's controls and the window follow the view; the window is laid out once.
    storeLook();
    // Uses choosePage and not setPage, which would lay the window out a second time.
    choosePage ((int) page);

    morvaneProcessor.editStateProperties ([this] (juce::ValueTree& state) { InterfacePreferences::writeView (state, (int) view); });
    layOutAgain();
}

void MorvaneEditor::setPage (int p)
{
    choosePage (p);
    layOutAgain();
}

void MorvaneEditor::choosePage (int p)
{
    page = (EditorPage) juce::jlimit (0, 3, p);

    // Compares the page each tab stands for, not its position in the row.
    for (size_t i = 0; i < pageTabs.size(); ++i)
        pageTabs[i].setToggleState (tabPages[i] == page, juce::dontSendNotification);

    showPageControls();
}

void MorvaneEditor::applyLook()
{
    storeLook();
    layOutAgain();
}

void MorvaneEditor::storeLook()
{
    glass::LookChoice choice;
    choice.skin = preferences.skin;
    choice.lightTheme = preferences.theme == 1;
    choice.mono = preferences.mono;
    choice.view = (int) view;
    choice.finish = preferences.finish;
    // The theme properties are stored before refreshTexts runs below, because the frame inks are
    // chosen from them.
    glass::storeTheme (*this, choice);
    gearPanel->setSkin (preferences.skin);
    gearPanel->setFinish (preferences.finish);

    const auto panel = view == EditorView::gear;
    stopButton.setPanelStyle (panel);
    reverseButton.setPanelStyle (panel);
    refreshTexts();
}

void MorvaneEditor::layOutAgain()
{
    // Does nothing until the window has a width. After that resized is called directly, since a
    // change of view, page or look leaves the size as it was and JUCE would not call it.
    if (getWidth() >= 1)
    {
        resized();
        repaint();
    }
}

void MorvaneEditor::changePreferences (const InterfacePreferences& changed)
{
    // Puts the new copy in place and keeps the old one for the comparison. Going from car 2 to car
    // 3 alone thus writes just "car", and the other properties keep whatever the tree holds.
    const auto before = std::exchange (preferences, changed);
    morvaneProcessor.editStateProperties ([this, &before] (juce::ValueTree& state) { preferences.write (state, before); });
}

void MorvaneEditor::followRestoredState()
{
    const auto restored = morvaneProcessor.restoredStateCount();

    // Usually nothing was restored, and the tick ends here without copying the properties.
    if (restored == restoredStatesSeen)
        return;

    // The host restored a project: its look, car and view replace the window's copy.
    restoredStatesSeen = restored;
    const auto stored = morvaneProcessor.copyStateProperties();
    preferences = InterfacePreferences::read (stored);
    // The scene keeps its own car, paint and camera, so it has to be told; the look reaches the
    // window through setView.
    carScene->setCarAndPaint (preferences.car, preferences.paint);
    carScene->setCamera (preferences.carCamera);
    // Comes last, because it passes on the new preferences, shows the page's controls and lays out
    // once. A restored view of 5 is shown as 2 and stored back as 2; one in range is already equal
    // and is not written.
    setView (InterfacePreferences::readView (stored));
}
