/*
 * Builds the controls of two editor pages once, then shows, places and refreshes them as the page,
 * the window and the processor's state change. Clicks go to a parameter, to the pattern model
 * through the edit history, or straight to the timeline, and on the timer mirrorPatternsAndCues
 * brings parameters and published status back to the buttons and both surfaces. Three members tie
 * the methods together: editingSlot says whose texts are shown, cueGridStep goes to the timeline
 * in each feed, and patternCueLayout holds the last placing. The captions are painted from that
 * layout, so placing has to come before painting.
 */
#include "editor/MorvaneEditor.h"

#include "look/SurfaceInks.h"
#include "look/Theme.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

// The Patterns and Cues pages: the buttons and labels around the pattern editor and the cue
// timeline, what their clicks do, where they sit, and what the timer hands both surfaces.

namespace
{
    using Texts = PatternCuePages::Texts;

    const juce::Identifier sleeveStyle { sleeve::styleKey::sleeveStyle };
    const juce::Identifier primaryStyle { sleeve::styleKey::primary };

    // JUCE keeps radio buttons exclusive among siblings with the same group id, and both sets are
    // children of this one editor. The ids must therefore differ, or choosing a grid step would
    // switch the pattern button off.
    constexpr int patternGroup = 103;
    constexpr int cueGridGroup = 104;
    // An index into gridButtons, Texts::grid and gridSteps. Only the button's toggle is set from
    // it, so the value cueGridStep starts with has to agree with it.
    constexpr int beatGrid = 1;         // "Beat" is on when the window opens

    constexpr float patternLabelsLeast = 0.8f;      // the labels squeeze this far before they cut
    constexpr float cueStatusLeast = 0.75f;

    // Used at set-up and again at each placing, so the status line keeps its face and weight while
    // its height follows the window.
    juce::Font cueStatusFont (float height)
    {
        return { juce::Font::getDefaultSansSerifFontName(), "SemiBold", height };
    }

    // The font and ink given here are starting values: placePatternCuePages sets the font again at
    // the scaled height, and refreshPatternCueTexts replaces the colour.
    void setUpLabel (juce::Label& label, juce::Font font, juce::Justification justification, float least, juce::Colour ink)
    {
        // Without JUCE's default border the text starts at the label's own left edge and can use
        // the whole of its bounds.
        label.setBorderSize ({});
        label.setFont (font);
        label.setJustificationType (justification);
        label.setMinimumHorizontalScale (least);
        label.setColour (juce::Label::textColourId, ink);
        label.setInterceptsMouseClicks (false, false);
    }

    // An unchanged text leaves the label alone; a changed one is set without telling the label's
    // listeners.
    void setTextIfDifferent (juce::Label& label, const juce::String& text)
    {
        if (label.getText() != text)
            label.setText (text, juce::dontSendNotification);
    }

    void setTextIfDifferent (juce::Button& button, const juce::String& text)
    {
        if (button.getButtonText() != text)
            button.setButtonText (text);
    }
}

//==============================================================================
void MorvaneEditor::setUpPatternPage()
{
    for (size_t i = 0; i < patternPage.patternButtons.size(); ++i)
    {
        auto& button = patternPage.patternButtons[i];
        const auto n = (int) i;
        button.setButtonText (PatternCuePages::patternButtonText (n));
        button.getProperties().set (sleeveStyle, "segment");
        button.setClickingTogglesState (true);
        button.setRadioGroupId (patternGroup);
        button.setTooltip (PatternCuePages::patternButtonTooltip (n));
        // The click comes long after the loop has ended: n is copied, and button refers to an
        // element of the patternPage member, so neither dangles.
        button.onClick = [this, &button, n]
        {
            // JUCE also calls onClick on the button that another one of the group switches off.
            // Without this check that call would select the pattern being left.
            if (! button.getToggleState())
                return;

            // The button's index goes to the parameter as it is, but the slot to edit is worked
            // out from that index and the present slot. The two numbers must not be taken for each
            // other.
            setChoiceParameter (Param::pattern, n);
            selectPatternSlot (PatternCuePages::slotAfterPatternButton (n, editingSlot));
        };
        // addChildComponent leaves the button hidden; showPatternCueControls shows it when its
        // page is chosen.
        addChildComponent (button);
    }

    patternPage.loadPattern.setButtonText (Texts::loadPattern);
    patternPage.loadPattern.setTooltip (Texts::loadPatternTip);
    patternPage.loadPattern.onClick = [this] { patternPage.editor.showLoadPatternMenu(); };
    addChildComponent (patternPage.loadPattern);

    patternPage.clear.setButtonText (Texts::clear);
    patternPage.clear.setTooltip (Texts::clearTip);
    patternPage.clear.onClick = [this]
    {
        // The model is changed from inside the history's perform, going round the pattern editor,
        // so reload() has to follow before the texts are rebuilt. editingSlot is read at the
        // click, not at set-up, so the slot in view at that moment is the one acted on.
        morvaneProcessor.getEditHistory().perform ("clear pattern",
                                                   [this] { morvaneProcessor.getPatterns().loadStartingPattern (editingSlot, -1); });
        patternPage.editor.reload();
        updatePatternTexts();
    };
    addChildComponent (patternPage.clear);

    setUpLabel (patternPage.slotTitle, glass::boldFont (PatternCuePages::slotTitleText), juce::Justification::centredLeft, patternLabelsLeast,
                surfaceInk::dark.brightText);
    setUpLabel (patternPage.slotDescription, juce::Font (PatternCuePages::slotDescriptionText), juce::Justification::centredLeft,
                patternLabelsLeast, surfaceInk::dark.dimText);
    setUpLabel (patternPage.help, juce::Font (PatternCuePages::helpText), juce::Justification::topLeft, patternLabelsLeast, surfaceInk::dark.dimText);
    patternPage.help.setText (Texts::help, juce::dontSendNotification);

    for (auto* label : { &patternPage.slotTitle, &patternPage.slotDescription, &patternPage.help })
        addChildComponent (*label);

    // The title and description are read from the pattern model, so an edit made on the surface
    // has to refresh them through this callback.
    patternPage.editor.onChange = [this] { updatePatternTexts(); };
    patternPage.editor.onLineMenu = [this] (int line) { patternPage.editor.showLineToolsMenu (line, nullptr); };
    // The timeline and the clear button use this same history object, so the edits of both pages
    // go into one history.
    patternPage.editor.setHistory (&morvaneProcessor.getEditHistory());
    addChildComponent (patternPage.editor);
}

void MorvaneEditor::setUpCuePage()
{
    // The lambdas below that capture timeline by reference outlive this call. They stay valid
    // because it names the cuePage member and not a local object.
    auto& timeline = cuePage.timeline;
    timeline.onChange = [this] { updateCueInfo(); };
    timeline.onAddAt = [this] (double position) { cuePage.timeline.showPinMenu (position, nullptr); };
    timeline.onCueMenu = [this] (int) { cuePage.timeline.showCueMenu(); };
    timeline.setHistory (&morvaneProcessor.getEditHistory());
    addChildComponent (timeline);

    auto& add = cuePage.addAtPlayhead;
    add.setButtonText (Texts::addAtPlayhead);
    add.setTooltip (Texts::addAtPlayheadTip);
    add.getProperties().set (primaryStyle, true);
    // The playhead position is asked for at the click. The menu also gets the button it was opened
    // from, where a click on the timeline itself passes nullptr.
    add.onClick = [this] { cuePage.timeline.showPinMenu (cuePage.timeline.playheadPinPosition(), &cuePage.addAtPlayhead); };
    addChildComponent (add);

    for (size_t i = 0; i < cuePage.gridButtons.size(); ++i)
    {
        auto& button = cuePage.gridButtons[i];
        button.setButtonText (Texts::grid[i]);
        button.getProperties().set (sleeveStyle, "segment");
        button.setClickingTogglesState (true);
        button.setRadioGroupId (cueGridGroup);
        button.setTooltip (PatternCuePages::gridButtonTooltip ((int) i));
        // Only shows the starting step: without a notification no click handler runs and
        // cueGridStep is not touched.
        button.setToggleState ((int) i == beatGrid, juce::dontSendNotification);
        button.onClick = [this, &button, i]
        {
            if (! button.getToggleState())
                return;

            // The timeline takes the new grid at once, so a pin right after the click lands on it.
            cueGridStep = PatternCuePages::gridSteps[i];
            // The step is turned into beats with the timeline's present bar length. cueGridStep
            // has to be stored as well, because each timer feed hands it to the timeline again; a
            // step set only here would be missing from the next feed.
            cuePage.timeline.setStep (PatternCuePages::gridStepInBeats (cueGridStep, cuePage.timeline.getBeatsPerBar()));
        };
        addChildComponent (button);
    }

    // A row of the table below. It refers to a button and borrows its texts, so it serves this
    // call only; the action is copied into onClick and lives on there.
    struct CueButton
    {
        juce::TextButton& button;
        const char* text;
        const char* tooltip;
        std::function<void()> action;
    };

    // One grid step at a time; the timeline keeps starts from 0 and lengths from 1/16 up.
    const CueButton cueButtons[] = {
        { cuePage.earlier, Texts::earlier, Texts::earlierTip, [&timeline] { timeline.moveSelectedBy (-timeline.getStep()); } },
        { cuePage.later, Texts::later, Texts::laterTip, [&timeline] { timeline.moveSelectedBy (timeline.getStep()); } },
        { cuePage.shorter, Texts::shorter, Texts::shorterTip, [&timeline] { timeline.resizeSelectedBy (-timeline.getStep()); } },
        { cuePage.longer, Texts::longer, Texts::longerTip, [&timeline] { timeline.resizeSelectedBy (timeline.getStep()); } },
        { cuePage.deleteCue, Texts::deleteCue, Texts::deleteCueTip, [&timeline] { timeline.deleteSelected(); } },
    };

    for (const auto& c : cueButtons)
    {
        c.button.setButtonText (c.text);
        c.button.setTooltip (c.tooltip);
        c.button.onClick = c.action;
        addChildComponent (c.button);
    }

    // A click on the page's buttons leaves the keyboard with the timeline, so the arrows and
    // Delete go on acting on the picked cue.
    for (auto* button : { &add, &cuePage.gridButtons[0], &cuePage.gridButtons[1], &cuePage.gridButtons[2], &cuePage.earlier,
                          &cuePage.later, &cuePage.shorter, &cuePage.longer, &cuePage.deleteCue })
        button->setMouseClickGrabsKeyboardFocus (false);

    setUpLabel (cuePage.status, cueStatusFont (PatternCuePages::cueStatusText),
                juce::Justification::centredLeft, cueStatusLeast, surfaceInk::dark.brightText);
    addChildComponent (cuePage.status);
}

//==============================================================================
void MorvaneEditor::selectPatternSlot (int slot)
{
    // Slots count from 0, and numbers outside the range are pulled in: -1 gives 0 and numSlots
    // gives numSlots - 1. Other methods can then use editingSlot as an index without checking it.
    editingSlot = juce::jlimit (0, PatternModel::numSlots - 1, slot);
    // There is no early return for the slot already in view: after a preset is loaded, onLoaded
    // passes editingSlot itself to bring the page up to date.
    patternPage.editor.setSlot (editingSlot);
    updatePatternTexts();
}

// mirrorPatternsAndCues does not rebuild these texts itself, so code that changes a pattern or the
// slot has to call this.
void MorvaneEditor::updatePatternTexts()
{
    setTextIfDifferent (patternPage.help, Texts::help);
    setTextIfDifferent (patternPage.slotTitle, PatternEditor::titleText (morvaneProcessor.getPatterns(), editingSlot));
    setTextIfDifferent (patternPage.slotDescription, PatternEditor::descriptionText (morvaneProcessor.getPatterns(), editingSlot));
}

void MorvaneEditor::updateCueInfo()
{
    const auto& timeline = cuePage.timeline;
    setTextIfDifferent (cuePage.status, timeline.infoText());

    // With no cue picked, the five buttons that act on the selection are disabled; adding a cue
    // and choosing the grid stay possible.
    const auto picked = timeline.selectedCue() != nullptr;

    for (auto* button : { &cuePage.earlier, &cuePage.later, &cuePage.shorter, &cuePage.longer, &cuePage.deleteCue })
        button->setEnabled (picked);
}

//==============================================================================
void MorvaneEditor::showPatternCueControls()
{
    // Both sets are switched on every call, so changing page also hides the controls of the page
    // being left. On other pages both flags are false.
    const auto onPatterns = page == EditorPage::patterns;
    const auto onCues = page == EditorPage::cues;

    for (auto& button : patternPage.patternButtons)
        button.setVisible (onPatterns);

    // The list's type is spelled out because pointers to different classes give no common type to
    // deduce; each one converts to Component*.
    for (auto* c : std::initializer_list<juce::Component*> { &patternPage.loadPattern, &patternPage.clear, &patternPage.slotTitle,
                                                              &patternPage.slotDescription, &patternPage.help, &patternPage.editor })
        c->setVisible (onPatterns);

    for (auto& button : cuePage.gridButtons)
        button.setVisible (onCues);

    for (auto* c : std::initializer_list<juce::Component*> { &cuePage.addAtPlayhead, &cuePage.earlier, &cuePage.later,
                                                              &cuePage.shorter, &cuePage.longer, &cuePage.deleteCue,
                                                              &cuePage.status, &cuePage.timeline })
        c->setVisible (onCues);

    showEditingControls();
}

void MorvaneEditor::placePatternCuePages()
{
    // The result is kept in the member, and p only refers to it. Both pages are placed whichever
    // is in view, since showPatternCueControls changes visibility and not bounds.
    const auto& p = patternCueLayout = PatternCuePages::compute (layout.controlsArea, layout.uiScale, layout.scaled (pageMeasure::caption),
                                                                 layout.scaled (pageMeasure::button));

    for (size_t i = 0; i < patternPage.patternButtons.size(); ++i)
        patternPage.patternButtons[i].setBounds (p.patternButtons[i]);

    patternPage.loadPattern.setBounds (p.loadPattern);
    patternPage.clear.setBounds (p.clear);
    patternPage.slotTitle.setBounds (p.slotTitle);
    patternPage.slotDescription.setBounds (p.slotDescription);
    patternPage.help.setBounds (p.help);
    patternPage.slotTitle.setFont (glass::boldFont (p.text.slotTitle));
    patternPage.slotDescription.setFont (juce::Font (p.text.slotDescription));
    patternPage.help.setFont (juce::Font (p.text.help));
    // The scale goes in before the bounds, so a resize set off by setBounds already finds the new
    // text size.
    patternPage.editor.setTextScale (p.textScale);
    patternPage.editor.setBounds (p.patternEditor);

    cuePage.addAtPlayhead.setBounds (p.addAtPlayhead);

    for (size_t i = 0; i < cuePage.gridButtons.size(); ++i)
        cuePage.gridButtons[i].setBounds (p.gridButtons[i]);

    cuePage.earlier.setBounds (p.earlier);
    cuePage.later.setBounds (p.later);
    cuePage.shorter.setBounds (p.shorter);
    cuePage.longer.setBounds (p.longer);
    cuePage.deleteCue.setBounds (p.deleteCue);
    cuePage.status.setBounds (p.cueStatus);
    cuePage.status.setFont (cueStatusFont (p.text.cueStatus));
    cuePage.timeline.setTextScale (p.textScale);
    cuePage.timeline.setBounds (p.timeline);
    placeEditingControls();
}

//==============================================================================
void MorvaneEditor::mirrorPatternsAndCues()
{
    const auto playing = choiceIndex (Param::pattern);

    // The buttons follow the parameter, also when the host moved it. With a notification, onClick
    // would write the parameter back and could change the slot being edited.
    for (size_t i = 0; i < patternPage.patternButtons.size(); ++i)
        if (patternPage.patternButtons[i].getToggleState() != ((int) i == playing))
            patternPage.patternButtons[i].setToggleState ((int) i == playing, juce::dontSendNotification);

    // Published pattern numbers count from 1 and slots from 0, so slot 2 matches number 3. The
    // flag is true only while the pattern being played is the one in the editor.
    patternPage.editor.setPlayhead (published.patternProgress, published.patternNumber == editingSlot + 1);

    Timeline::Feed feed;
    feed.gridStep = cueGridStep;
    feed.slowDownBeats = lengthInBeats (choiceIndex (Param::stopLength));
    // The spin-up length counts only for the spin-up start; another start gives 0.0 beats whatever
    // the length says. mirrorStopCurve follows the same rule, so change both together.
    feed.spinUpBeats = choiceIndex (Param::start) == spinUpStart ? lengthInBeats (choiceIndex (Param::startLength)) : 0.0;
    feed.beatsPerBar = published.beatsPerBar;
    feed.songPosition = published.songPosition;
    feed.hostPlaying = published.hostPlaying;
    cuePage.timeline.feed (feed);
    mirrorHistory();
}

void MorvaneEditor::refreshPatternCueTexts (juce::Colour strong, juce::Colour soft)
{
    setTextIfDifferent (patternPage.loadPattern, Texts::loadPattern);
    setTextIfDifferent (cuePage.addAtPlayhead, Texts::addAtPlayhead);
    patternPage.loadPattern.setTooltip (Texts::loadPatternTip);
    cuePage.addAtPlayhead.setTooltip (Texts::addAtPlayheadTip);

    patternPage.slotTitle.setColour (juce::Label::textColourId, strong);
    cuePage.status.setColour (juce::Label::textColourId, strong);
    patternPage.slotDescription.setColour (juce::Label::textColourId, soft);
    patternPage.help.setColour (juce::Label::textColourId, soft);

    updatePatternTexts();
}

void MorvaneEditor::paintPatternCueCaptions (juce::Graphics& g)
{
    // Each caption takes its place from the bounds of its page's first control, as kept by the
    // last placing.
    if (page == EditorPage::patterns)
        drawSectionCaption (g, "TIME PATTERNS", patternCueLayout.patternButtons[0]);
    else if (page == EditorPage::cues)
        drawSectionCaption (g, "SONG CUES", patternCueLayout.addAtPlayhead);
}
