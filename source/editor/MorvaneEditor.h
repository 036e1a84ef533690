#pragma once

#include "editor/EditorLayout.h"
#include "editor/InterfacePreferences.h"
#include "look/SleeveLook.h"
#include "scenes/GearPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class MorvaneProcessor;

/** The plug-in window: one animated view and one page of controls at a time over a frame of
    fixed lettering, with STOP, REVERSE, the status and the speed meter in the bottom band.
    It polls the processor on a 33 ms timer and never waits for the audio thread.
*/
class MorvaneEditor final : public juce::AudioProcessorEditor,
                            public juce::Timer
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

    /** The split handle's drag: moves the split to the mouse (editor coordinates) and saves it. */
    void dragSplitTo (juce::Point<int> mouse);

    /** The split handle's double-click: puts both splits back and saves them. */
    void resetSplit();

    /** The geometry of the last layout. */
    const EditorLayout& getLayout() const noexcept { return layout; }

    /** How many editors are open in this process, over all plug-in instances. */
    static int openEditorCount() noexcept;

private:
    void applyLook();
    void savePreferences();
    void renderFrame();
    void paintCaptions (juce::Graphics& g);
    void drawLettering (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Justification justification);
    void fillLetteringDot (juce::Graphics& g, juce::Rectangle<float> dot);
    void paintStatus (juce::Graphics& g);
    void followSpeed (float speed);

    void setUpViewButtons();
    void setUpPageTabs();
    void placeTopBar();

    LayoutInput layoutInput() const noexcept;
    void placeGearPanel();

    MorvaneProcessor& morvaneProcessor;

    // Held first, so that it outlives every child that draws with it.
    std::shared_ptr<sleeve::SleeveLook> look;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    std::unique_ptr<GearPanel> gearPanel;

    std::array<juce::TextButton, 3> viewButtons;        // Disc, Car, Gear
    juce::TextButton lookButton;
    std::array<juce::TextButton, 4> pageTabs;           // Deck, Sound, Patterns, Cues

    InterfacePreferences preferences;
    EditorLayout layout;
    EditorView view = EditorView::disc;
    EditorPage page = EditorPage::deck;

    juce::String statusTitle, statusDetail;
    float smoothedSpeed = 1.0f;

    juce::Image backgroundImage, captionImage;
    juce::RectangleList<int> letteringAreas;    // where the caption picture holds anything

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvaneEditor)
};
