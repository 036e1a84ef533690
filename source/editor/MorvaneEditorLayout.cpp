/*
 * Turns the editor's size, preferences, page and view into the bounds of its components. resized()
 * gathers a LayoutInput, computes layout and then pageLayout from it, and the place methods copy
 * rectangles out of those two members, so both must be up to date before any of them runs. The
 * frame pictures come last because they are painted from the same members. Dragging or resetting
 * the split stores new shares in the preferences and then runs the whole path again.
 */
#include "editor/MorvaneEditor.h"

#include "scenes/CarScene.h"

// The editor's geometry: every rectangle comes from EditorLayout; this places the components
// in them and moves the split.

LayoutInput MorvaneEditor::layoutInput() const noexcept
{
    LayoutInput input;
    input.width = getWidth();
    input.height = getHeight();
    input.layout = preferences.layout;
    input.page = page;
    input.view = view;
    input.shareTop = preferences.shareTop;
    input.shareSide = preferences.shareSide;
    // Read from the layout still in place, so each result depends on the one before it. resized()
    // replaces layout only after this call has returned.
    input.previousMaxTopScale = layout.maxTopScale;
    return input;
}

void MorvaneEditor::resized()
{
    ++layoutsDone;
    layout = EditorLayout::compute (layoutInput());
    // Needs the layout assigned just above; in the other order the pages would be placed by the
    // previous size's frame.
    pageLayout = PageLayout::compute (layout, view);
    placeTopBar();
    placePresetBar();
    placeTransportReadout();
    placeViews();
    placeBand();
    placePages();
    orderSoundPage (layout.sideMode);
    placeGearPanel();
    renderFrame();
}

void MorvaneEditor::placeViews()
{
    djScene.setBounds (getLocalBounds());
    djScene.viewArea = layout.stage.toFloat();
    // Each toBack() goes behind whatever was sent back before it. The car scene therefore ends up
    // under this one, and the gear panel, sent back later in resized(), under both.
    djScene.toBack();
    carScene->setBounds (getLocalBounds());
    carScene->setViewArea (layout.stage.toFloat(), layout.frameScale);
    carScene->toBack();
}

void MorvaneEditor::placeGearPanel()
{
    // The panel lies behind every control; its plate sits under the knobs, its rule over the
    // bottom band, and the maker's logo where the other views show the speed meter.
    GearPanelAreas areas;
    areas.viewArea = layout.gear.window;
    areas.plate = layout.gear.knobArea;
    areas.rule = layout.controlsBand.toFloat();
    areas.logoArea = layout.meterArea.toFloat();
    areas.trimTop = layout.topBarArea.getBottom();
    areas.cheekWidth = layout.gear.plateInset;
    areas.divider = (float) layout.gear.dialsEndX;

    gearPanel->setBounds (getLocalBounds());
    gearPanel->toBack();
    gearPanel->setAreas (areas);
}

void MorvaneEditor::placeTopBar()
{
    for (size_t i = 0; i < viewButtons.size(); ++i)
        viewButtons[i].setBounds (layout.viewButtons[i]);

    lookButton.setBounds (layout.lookButton);

    for (size_t i = 0; i < pageTabs.size(); ++i)
        pageTabs[i].setBounds (layout.pageTabs[i]);
}

void MorvaneEditor::placeBand()
{
    stopButton.setBounds (layout.stopButton);
    reverseButton.setBounds (layout.reverseButton);

    splitHandle.setBounds (layout.splitHandle);
    splitHandle.setHorizontal (layout.splitHorizontal);
    // Keeps the handle above its siblings so that it gets the mouse where they overlap. The false
    // leaves the keyboard focus where it is.
    splitHandle.toFront (false);
}

void MorvaneEditor::placePages()
{
    const auto& p = pageLayout;
    const auto u = layout.uiScale;
    const auto dialFont = juce::Font (juce::Font::getDefaultSansSerifFontName(), "SemiBold", 12.5f * u);
    const auto soundFont = juce::Font (juce::Font::getDefaultSansSerifFontName(), "SemiBold", 13.5f * u);

    for (size_t i = 0; i < deck.dials.size(); ++i)
    {
        deck.dials[i].setBounds (p.dials[i]);
        deck.dialReadouts[i].setBounds (p.dialReadouts[i]);
        deck.dialReadouts[i].setFont (dialFont);
    }

    for (size_t i = 0; i < deck.selectors.size(); ++i)
        deck.selectors[i].setBounds (p.selectors[i]);

    // The panel knobs' printed scales and marks grow with the frame, as its lettering does.
    const auto setPrintScale = [this] (juce::Slider& knob) { knob.getProperties().set (sleeve::styleKey::printScale, layout.frameScale); };

    for (auto& knob : deck.dials)
        setPrintScale (knob);

    for (auto& knob : deck.selectors)
        setPrintScale (knob);

    for (auto* knob : std::array<juce::Slider*, 4> { &sound.pitch, &sound.drive, &sound.scratch, &sound.machineKnob })
        setPrintScale (*knob);

    deck.stopCurve.setBounds (p.stopCurve);

    for (size_t i = 0; i < deck.quantizeButtons.size(); ++i)
        deck.quantizeButtons[i].setBounds (p.quantizeButtons[i]);

    for (size_t i = 0; i < deck.startButtons.size(); ++i)
        deck.startButtons[i].setBounds (p.startButtons[i]);

    // The numbers 0 pitch, 1 drive and 2 scratch are shared with paintPageCaptions(), which
    // captions the same slots by index; reordering them here alone would put captions over the
    // wrong knobs.
    sound.pitch.setBounds (p.soundKnobs[0]);
    sound.drive.setBounds (p.soundKnobs[1]);
    sound.scratch.setBounds (p.soundKnobs[2]);

    for (size_t i = 0; i < sound.readouts.size(); ++i)
    {
        sound.readouts[i].setBounds (p.soundReadouts[i]);
        sound.readouts[i].setFont (soundFont);
    }

    for (size_t i = 0; i < sound.machineButtons.size(); ++i)
        sound.machineButtons[i].setBounds (p.machineButtons[i]);

    sound.machineKnob.setBounds (p.machineKnob);
    sound.machineDescription.setBounds (p.machineDescription);
    sound.machineDescription.setFont (juce::Font (13.0f * u));
    placePatternCuePages();
}

void MorvaneEditor::dragSplitTo (juce::Point<int> mouse)
{
    // Measured against the layout on screen, so it has to come before resized() replaces it.
    const auto shares = layout.sharesAfterDrag ({ preferences.shareTop, preferences.shareSide }, mouse);
    // A changed copy carries the other preferences along untouched.
    auto changed = preferences;
    changed.shareTop = shares.top;
    changed.shareSide = shares.side;
    changePreferences (changed);
    // Called directly because the editor's own bounds have not changed, so JUCE would not call it;
    // the new shares reach the layout only through layoutInput().
    resized();
    repaint();
}

void MorvaneEditor::resetSplit()
{
    // Both shares go back together, whichever way the split runs at the moment.
    const auto shares = SplitShares::defaults();
    auto changed = preferences;
    changed.shareTop = shares.top;
    changed.shareSide = shares.side;
    changePreferences (changed);
    resized();
    repaint();
}
