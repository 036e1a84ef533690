#include "scenes/CarControls.h"

#include "scenes/CarPaint.h"

namespace carControls
{
namespace
{
    constexpr float top = 10.0f, rowHeight = 20.0f;
    constexpr float arrowSize = 20.0f, previousArrowX = 14.0f, nextArrowX = 166.0f;
    constexpr float nameX = 38.0f, nameWidth = 124.0f;
    constexpr float swatchX = 16.0f, swatchY = 37.0f, swatchPitch = 17.0f, swatchSize = 13.0f;
    constexpr float camerasFromRight = 176.0f, cameraPitch = 54.0f, cameraWidth = 52.0f;

    // Small round targets answer a little outside their drawn edge.
    constexpr float roundTargetSlack = 2.0f;
}

juce::Rectangle<float> arrowBox (juce::Rectangle<float> area, int arrow)
{
    return { area.getX() + (arrow == previousCar ? previousArrowX : nextArrowX), area.getY() + top, arrowSize, arrowSize };
}

juce::Rectangle<float> swatchBox (juce::Rectangle<float> area, int paint)
{
    return { area.getX() + swatchX + swatchPitch * (float) paint, area.getY() + swatchY, swatchSize, swatchSize };
}

juce::Rectangle<float> cameraBox (juce::Rectangle<float> area, int camera)
{
    return { area.getRight() - camerasFromRight + cameraPitch * (float) camera, area.getY() + top, cameraWidth, rowHeight };
}

juce::Rectangle<float> nameBox (juce::Rectangle<float> area)
{
    return { area.getX() + nameX, area.getY() + top, nameWidth, rowHeight };
}

juce::Rectangle<float> pickerRegion (juce::Rectangle<float> area)
{
    return { area.getX() + 10.0f, area.getY() + 6.0f, 204.0f, 52.0f };
}

juce::Rectangle<float> cameraRegion (juce::Rectangle<float> area)
{
    return { area.getRight() - 180.0f, area.getY() + 6.0f, 170.0f, 28.0f };
}

int hitIndex (juce::Rectangle<float> area, int camera, juce::Point<float> point)
{
    const auto within = [point] (juce::Rectangle<float> box) { return box.contains (point); };

    if (camera == 0)
        for (const auto arrow : { previousCar, nextCar })
            if (within (arrowBox (area, arrow).expanded (roundTargetSlack)))
                return arrow;

    for (int paint = 0; paint < carPaint::count; ++paint)
        if (within (swatchBox (area, paint).expanded (roundTargetSlack)))
            return firstSwatch + paint;

    for (int j = 0; j < cameraCount; ++j)
        if (within (cameraBox (area, j)))
            return firstCamera + j;

    return none;
}

Stage Stage::fit (juce::Rectangle<float> area) noexcept
{
    Stage stage;
    stage.scale = juce::jmax (0.01f, juce::jmin (area.getHeight() / height, area.getWidth() / width));
    stage.origin = { area.getCentreX() - width * 0.5f * stage.scale, area.getCentreY() - height * 0.5f * stage.scale };
    return stage;
}

juce::AffineTransform Stage::transform (float shakeX, float shakeY) const noexcept
{
    return juce::AffineTransform::scale (scale).translated (origin.x + scale * shakeX, origin.y + scale * shakeY);
}
}
