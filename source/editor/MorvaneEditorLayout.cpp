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
    input.previousMaxTopScale = layout.maxTopScale;
    return input;
}

void MorvaneEditor::resized()
{
    layout = EditorLayout::compute (layoutInput());
    placeTopBar();
    placeTransportReadout();
    placeViews();
    renderFrame();
}

void MorvaneEditor::placeViews()
{
    djScene.setBounds (getLocalBounds());
    djScene.viewArea = layout.stage.toFloat();
    djScene.toBack();
    carScene->setBounds (getLocalBounds());
    carScene->setViewArea (layout.stage.toFloat());
    carScene->toBack();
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
