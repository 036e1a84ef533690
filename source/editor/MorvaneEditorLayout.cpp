#include "editor/MorvaneEditor.h"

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
    input.previousMaxTopScale = layout.maxTopScale;
    return input;
}

void MorvaneEditor::resized()
{
    layout = EditorLayout::compute (layoutInput());
    placeTopBar();
    placeGearPanel();
    renderFrame();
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

void MorvaneEditor::dragSplitTo (juce::Point<int> mouse)
{
    const auto shares = layout.sharesAfterDrag ({ preferences.shareTop, preferences.shareSide }, mouse);
    preferences.shareTop = shares.top;
    preferences.shareSide = shares.side;
    savePreferences();
    resized();
    repaint();
}

void MorvaneEditor::resetSplit()
{
    const auto shares = SplitShares::defaults();
    preferences.shareTop = shares.top;
    preferences.shareSide = shares.side;
    savePreferences();
    resized();
    repaint();
}
