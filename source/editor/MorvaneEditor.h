#pragma once

#include "controls/ButtonKeys.h"
#include "controls/KeyboardKnob.h"
#include "controls/PatternEditor.h"
#include "controls/PitchKnob.h"
#include "controls/PresetBar.h"
#include "controls/RoundButton.h"
#include "controls/ShowingTimer.h"
#include "controls/SplitHandle.h"
#include "controls/StopCurve.h"
#include "controls/Timeline.h"
#include "editor/EditorLayout.h"
#include "editor/EnvironmentHooks.h"
#include "editor/InterfacePreferences.h"
#include "editor/PageLayout.h"
#include "editor/PatternCuePages.h"
#include "editor/StatusAnnouncer.h"
#include "editor/StatusTexts.h"
#include "look/FocusRingInks.h"
#include "look/SleeveLook.h"
#include "processor/Parameters.h"
#include "scenes/DjScene.h"
#include "scenes/GearPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class MorvaneProcessor;
class CarScene;

/** The plug-in window: one animated view and one page of controls at a time over a frame of
    fixed lettering, with STOP, REVERSE, the status and the speed meter in the bottom band.
    It polls the processor on a 33 ms timer and never waits for the audio thread.
*/
class MorvaneEditor final : public juce::AudioProcessorEditor,
                            public juce::Timer,
                            private juce::FocusChangeListener
{
public:
    static constexpr int defaultWidth = 840;
    static constexpr int defaultHeight = 580;
    static constexpr int minimumWidth = 740;
    static constexpr int minimumHeight = 520;
    static constexpr int maximumWidth = 1800;
    static constexpr int maximumHeight = 1300;
    static constexpr int timerIntervalMs = 33;

    explicit MorvaneEditor (MorvaneProcessor& processor);
    ~MorvaneEditor() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    /** Polls the processor and refreshes what moved. */
    void timerCallback() override;

    //==============================================================================
    /** Shows one of the three views (0 Disc, 1 Car, 2 Gear; clamped) and remembers it. */
    void setView (int v);

    /** Shows one page (an EditorPage value). */
    void setPage (int p);

    /** The press action of STOP and of the views' record and car: with "Until let go" it
        switches the stop on and off; otherwise it sends a click the processor lets go. */
    void toggleStop();


    /** Sets a choice parameter to an index in one host gesture; a missing parameter is skipped. */
    void setChoiceParameter (Param param, int index);

    /** Re-sets button texts, tooltips and label inks after a look change. */
    void refreshTexts();

    /** The split handle's drag: moves the split to the mouse (editor coordinates) and saves it. */
    void dragSplitTo (juce::Point<int> mouse);

    /** The split handle's double-click: puts both splits back and saves them. */
    void resetSplit();

    /** The geometry of the last layout. */
    const EditorLayout& getLayout() const noexcept { return layout; }

    /** Opens the Look menu under the Look button; a pick is applied if the window is still open. */
    void showLookMenu();

    /** Applies a Look menu result: 0 or less when the menu was dismissed. */
    void lookMenuChosen (int result);

    /** Right-click help on automating a parameter in the host, at the mouse. */
    void showAutomationHelp (Param param);

    /** The two status lines as they are drawn now. */
    const juce::String& getStatusTitle() const noexcept { return statusTitle; }
    const juce::String& getStatusDetail() const noexcept { return statusDetail; }
    juce::String getTransportReadout() const { return transportReadout.getText(); }

    /** Where the Deck and Sound page controls sit, from the last layout. */
    const PageLayout& getPageLayout() const noexcept { return pageLayout; }

    /** The size of the cached frame pictures in pixels (empty before the first layout). */
    juce::Rectangle<int> framePictureBounds() const noexcept { return captionImage.getBounds(); }

    /** How many times the window has been laid out; a view, page or look change counts once. */
    int layoutCount() const noexcept { return layoutsDone; }

    /** How many editors are open in this process, over all plug-in instances. */
    static int openEditorCount() noexcept;

    /** Shows a pattern slot (clamped to 0..7) in the pattern editor and its labels. */
    void selectPatternSlot (int slot);
    int getEditingSlot() const noexcept { return editingSlot; }

    /** Where the Patterns and Cues page controls sit, from the last layout. */
    const PatternCuePages& getPatternCueLayout() const noexcept { return patternCueLayout; }

    /** The two inks of the keyboard focus ring in the current look (MorvaneEditorAccess.cpp). */
    focusRing::Inks focusRingInks() const;

    /** The child the focus ring is drawn around, or null. */
    juce::Component* ringedControl() const noexcept { return ringed.getComponent(); }

    /** Draws the focus ring around a child of the window (anything else: none), as the keyboard
        moving there does. */
    void ringControl (juce::Component* control);

    /** Where the focus ring of a child is drawn, in the editor's coordinates. */
    static juce::Rectangle<int> focusRingArea (const juce::Component& child) noexcept;

    //==============================================================================
    /** Undoes or redoes the last pattern or cue edit and shows the result; false with none. */
    bool undoEdit();
    bool redoEdit();

    /** The shown page's copy and paste: the slot's pattern on the Patterns page, the picked
        (or every) cue on the Cues page; text not ours says so in the page's status line. */
    void copyToClipboard();
    void pasteFromClipboard();

    /** Where copy and paste go: the system clipboard, unless a test gives one of its own (the
        system's is one for every test on the display). */
    struct Clipboard
    {
        std::function<void (const juce::String&)> put = juce::SystemClipboard::copyTextToClipboard;
        std::function<juce::String()> get = juce::SystemClipboard::getTextFromClipboard;
    };

    void useClipboard (Clipboard c) { clipboard = std::move (c); }

    /** On the Patterns and Cues pages: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, Ctrl+C
        and Ctrl+V copy and paste. Every other key, and these on the other pages, go on to the
        host, which keeps the parameters' undo. */
    bool keyPressed (const juce::KeyPress& key) override;

    /** The preset bar beside the logo, and the message it last asked the window to show. */
    PresetBar& getPresetBar() noexcept { return presetBar; }
    juce::String getPresetMessage() const { return presetMessage.isVisible() ? presetMessage.getText() : juce::String(); }

private:
    /** The Deck page's controls: the four dials for every view, the stop curve and the
        quantize and start buttons for the Disc and Car views, the selector knobs for the Gear view. */
    struct DeckControls
    {
        std::array<KeyboardKnob, 4> dials;          // slow-down, shape, stay stopped, spin-up
        std::array<juce::Label, 4> dialReadouts;
        std::array<KeyboardKnob, 3> selectors;      // starts on, comes back, pattern
        StopCurve stopCurve;
        std::array<juce::TextButton, 3> quantizeButtons;    // Now, Beat, Bar
        std::array<juce::TextButton, 2> startButtons;       // Instant, Spin up
    };

    /** The Sound page's controls: pitch, drive and scratch with their readouts, the machine as
        three buttons or, in the Gear view, a knob, and the machine's description. */
    struct SoundControls
    {
        PitchKnob pitch;
        KeyboardKnob drive, scratch;
        std::array<juce::Label, 3> readouts;        // pitch, drive, scratch
        std::array<juce::TextButton, 3> machineButtons;     // Clean, Vinyl, Tape
        KeyboardKnob machineKnob;
        juce::Label machineDescription;
    };

    /** The Patterns page: the nine pattern buttons, the slot's buttons and labels, the pattern editor. */
    struct PatternControls
    {
        explicit PatternControls (PatternModel& model) : editor (model) {}

        std::array<juce::TextButton, PatternCuePages::patternButtonCount> patternButtons;     // Off, 1 .. 8
        juce::TextButton loadPattern, clear, tools, undo, redo;
        juce::Label slotTitle, slotDescription, help;
        PatternEditor editor;
    };

    /** The Cues page: pinning at the playhead, the grid, the picked cue's buttons, its status, the timeline. */
    struct CueControls
    {
        explicit CueControls (PatternModel& model) : timeline (model) {}

        juce::TextButton addAtPlayhead;
        std::array<juce::TextButton, 3> gridButtons;        // 1/16, Beat, Bar
        juce::TextButton earlier, later, shorter, longer, deleteCue;
        juce::TextButton undo, redo, copy, paste;
        juce::Label status;
        Timeline timeline;
    };

    // The preset bar and its messages (MorvaneEditorPresets.cpp).
    void setUpPresetBar();
    void placePresetBar();
    void showPresetMessage (const juce::String& message);
    void countDownPresetMessage();
    void refreshPresetInks();

    // The Patterns and Cues pages (MorvaneEditorPatternPages.cpp).
    void setUpPatternPage();
    void setUpCuePage();
    void showPatternCueControls();
    void placePatternCuePages();
    void mirrorPatternsAndCues();
    void refreshPatternCueTexts (juce::Colour strongInk, juce::Colour softInk);
    void paintPatternCueCaptions (juce::Graphics& g);
    void updatePatternTexts();
    void updateCueInfo();

    // The keyboard, the focus ring and what a screen reader is told (MorvaneEditorAccess.cpp).
    void setUpKeyboardAndAccess();
    void nameControls();
    void setFocusOrder();

    /** Tab takes the Sound page's controls in the order the layout shown reads them. */
    void orderSoundPage (bool machineBelowKnobs);
    void describeViews();
    void globalFocusChanged (juce::Component* focused) override;
    void paintFocusRing (juce::Graphics& g);
    void announceStatus();

    // Undo, redo, the clipboard and the tools menu (MorvaneEditorEditing.cpp).
    void setUpEditing();
    void showEditingControls();
    void placeEditingControls();
    void showPatternTools (juce::Component* target);
    void applyPatternToolsChoice (int menuResult);
    void mirrorHistory();
    void showEdited();
    void showPageNotice (const juce::String& notice);

    void applyLook();
    void storeLook();
    void layOutAgain();
    void choosePage (int p);
    /** Takes a changed copy of the preferences and stores what changed. */
    void changePreferences (const InterfacePreferences& changed);

    /** Takes up the preferences of a state the host restored since the last tick. */
    void followRestoredState();
    void renderFrame();
    void renderFramePictures (float scale);
    void paintCaptions (juce::Graphics& g);
    void paintPageCaptions (juce::Graphics& g);
    /** The width each caption of a row may take: to its neighbours, less a gap. */
    std::vector<int> captionRoom (const std::vector<juce::Rectangle<int>>& controls) const;
    void drawKnobCaptions (juce::Graphics& g, const juce::StringArray& texts, const std::vector<juce::Rectangle<int>>& controls,
                           const std::vector<int>& slotWidths, bool fitCommonHeight);
    void drawSectionCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> control);
    void drawLettering (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Justification justification);
    void fillLetteringDot (juce::Graphics& g, juce::Rectangle<float> dot);
    void paintStatus (juce::Graphics& g);
    void followSpeed (float speed);
    void applyStateHooks (const EnvironmentHooks& hooks);
    void scheduleWindowHooks (const EnvironmentHooks& hooks);
    void countDownStopHook();
    statusText::Input statusInput() const;
    void updateStatus();
    void showStatus (const statusText::Input& input);
    void placeTransportReadout();

    void setUpViewButtons();
    void setUpPageTabs();
    void setUpCarScene();
    void placeViews();
    void setUpSplitHandle();
    void setUpStopAndReverse();
    void setUpDeckPage();
    void setUpSoundPage();
    void setUpKnob (KeyboardKnob& knob, Param param, float startAngle, float endAngle, int dragDistance,
                    const juce::String& tooltip);
    void setUpSegment (juce::TextButton& button, const char* text, int group, Param param, int index,
                       const char* tooltip);
    void showPageControls();
    void placeTopBar();
    void placeBand();
    void placePages();

    void reverseStateChanged();
    void lightStopAndReverse();
    void mirrorParameters();
    void mirrorDeckReadouts();
    void mirrorStopCurve();
    void mirrorSoundReadouts();
    float parameterValue (Param param) const;
    int choiceIndex (Param param) const;

    LayoutInput layoutInput() const noexcept;
    void placeGearPanel();

    MorvaneProcessor& morvaneProcessor;

    // Held first, so that it outlives every child that draws with it.
    std::shared_ptr<sleeve::SleeveLook> look;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<GearPanel> gearPanel;

    DjScene djScene;                                    // the Disc view, behind every control
    std::unique_ptr<CarScene> carScene;

    std::array<juce::TextButton, 3> viewButtons;        // Disc, Car, Gear
    juce::TextButton lookButton;
    juce::Label transportReadout;
    std::array<juce::TextButton, 4> pageTabs;           // Deck, Sound, Patterns, Cues
    SplitHandle splitHandle;
    RoundButton stopButton { RoundButton::Kind::stop, "Stop" };
    RoundButton reverseButton { RoundButton::Kind::reverse, "Reverse" };

    DeckControls deck;
    SoundControls sound;
    PatternControls patternPage;
    CueControls cuePage;
    PatternCuePages patternCueLayout;
    PresetBar presetBar;
    juce::Label presetMessage;
    int presetMessageTicks = -1;    // ticks until the preset message goes; -1 idle
    int editingSlot = 0;            // the pattern slot the pattern editor shows
    int historySeen = -1;           // the history's change count the undo buttons show
    Clipboard clipboard;
    double cueGridStep = 1.0;       // beats; -1 is one bar of the song
    juce::OwnedArray<juce::SliderParameterAttachment> attachments;

    ButtonKeys buttonKeys;
    StatusAnnouncer announcer;
    juce::Component::SafePointer<juce::Component> ringed;   // the child the focus ring is around

    InterfacePreferences preferences;
    EditorLayout layout;
    PageLayout pageLayout;
    int layoutsDone = 0;
    int restoredStatesSeen = 0;     // the processor's count of restored states the window has taken up
    EditorView view = EditorView::disc;
    EditorPage page = EditorPage::deck;

    static constexpr int idleTimer = -1;
    int stopHookTicks = idleTimer;      // ticks until the stop hook presses STOP
    bool zoomHeld = false;              // the Disc view stays on the turntables

    StatusSnapshot published;           // what the engine published, read at the start of each tick
    juce::String statusTitle, statusDetail;
    std::optional<statusText::Input> shownStatus;   // what the status texts were last built from
    float smoothedSpeed = 1.0f;

    juce::Image backgroundImage, captionImage;
    float framePictureScale = 1.0f;             // the drawing scale the frame pictures were made for
    juce::RectangleList<int> letteringAreas;    // where the caption picture holds anything

    ShowingTimer showing { *this, *this, timerIntervalMs };   // declared last: it watches the finished editor

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvaneEditor)
};
