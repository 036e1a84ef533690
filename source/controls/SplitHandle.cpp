/*
 * Draws a grip and turns mouse actions on it into callbacks; it neither moves itself nor stores
 * where the split is. One flag, set by setHorizontal(), picks both the cursor and the way the grip
 * lies. The owner does the moving in onDrag and onDoubleClick, and either may be left unset.
 */
#include "controls/SplitHandle.h"

#include "look/Palette.h"
#include "look/Theme.h"

namespace
{
    constexpr float gripLength = 64.0f;
    constexpr float gripThickness = 4.0f;
    constexpr float gripCorner = 2.0f;
    const juce::Colour lightInk { palette::lightThemeInk };

    constexpr const char* tooltipText =
        "Drag to make the view smaller and the controls bigger (or the other way). Double-click to put it back.";
}

SplitHandle::SplitHandle()
{
    setTooltip (tooltipText);
    setRepaintsOnMouseActivity (true);
    setHorizontal (true);
}

void SplitHandle::setHorizontal (bool shouldBeHorizontal)
{
    horizontal = shouldBeHorizontal;
    setMouseCursor (horizontal ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::LeftRightResizeCursor);
    repaint();
}

// On a short handle the grip shrinks to fit: a flat bar 40 wide and 10 high gets a grip 40 by 4 at
// (0, 3).
juce::Rectangle<float> SplitHandle::gripBounds (float width, float height, bool isHorizontalBar) noexcept
{
    const auto centre = juce::Point<float> (width / 2.0f, height / 2.0f);

    if (isHorizontalBar)
        return juce::Rectangle<float> (juce::jmin (width, gripLength), gripThickness).withCentre (centre);

    return juce::Rectangle<float> (gripThickness, juce::jmin (height, gripLength)).withCentre (centre);
}

void SplitHandle::paint (juce::Graphics& g)
{
    const auto ink = glass::isLight (*this) ? lightInk : glass::white;
    g.setColour (ink.withAlpha (isMouseOverOrDragging() ? 0.55f : 0.2f));
    g.fillRoundedRectangle (gripBounds ((float) getWidth(), (float) getHeight(), horizontal), gripCorner);
}

void SplitHandle::mouseDrag (const juce::MouseEvent& e)
{
    // The parent's coordinates hold still while the handle moves under the mouse; its own would
    // shift with it.
    if (onDrag && getParentComponent() != nullptr)
        onDrag (e.getEventRelativeTo (getParentComponent()).position.roundToInt());
}

void SplitHandle::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}
