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
    constexpr float pickerX = 10.0f, pickerTop = 6.0f, pickerWidth = 204.0f, pickerHeight = 52.0f;
    constexpr float cameraRegionInset = 4.0f, cameraRegionTop = 6.0f, cameraRegionHeight = 28.0f;

    // Narrower than this, the camera row would run into the picker's arrows and swatches, so it
    // goes on a row of its own under them, from the picker's left edge.
    constexpr float cameraRowGap = 10.0f;
    constexpr float oneRowWidth = pickerX + pickerWidth + cameraRowGap + camerasFromRight;
    constexpr float belowPickerX = previousArrowX, belowPickerTop = pickerTop + pickerHeight + 4.0f;

    bool camerasBelowPicker (juce::Rectangle<float> area) noexcept
    {
        return area.getWidth() < oneRowWidth;
    }

    /** Where the camera row's first button starts. */
    juce::Point<float> cameraRowStart (juce::Rectangle<float> area) noexcept
    {
        if (camerasBelowPicker (area))
            return { area.getX() + belowPickerX, area.getY() + belowPickerTop };

        return { area.getRight() - camerasFromRight, area.getY() + top };
    }

    // Small round targets answer a little outside their drawn edge.
    constexpr float roundTargetSlack = 2.0f;
}

static_assert (paintNames.size() == (size_t) carPaint::count);

juce::String spokenName (const char* printed)
{
    const auto lower = juce::String (printed).toLowerCase();
    return lower.substring (0, 1).toUpperCase() + lower.substring (1);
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
    const auto start = cameraRowStart (area);
    return { start.x + cameraPitch * (float) camera, start.y, cameraWidth, rowHeight };
}

juce::Rectangle<float> nameBox (juce::Rectangle<float> area)
{
    return { area.getX() + nameX, area.getY() + top, nameWidth, rowHeight };
}

juce::Rectangle<float> pickerRegion (juce::Rectangle<float> area)
{
    return { area.getX() + pickerX, area.getY() + pickerTop, pickerWidth, pickerHeight };
}

juce::Rectangle<float> cameraRegion (juce::Rectangle<float> area)
{
    const auto start = cameraRowStart (area);
    const auto rowWidth = cameraPitch * (float) (cameraCount - 1) + cameraWidth;
    return { start.x - cameraRegionInset, start.y - (top - cameraRegionTop), rowWidth + 2.0f * cameraRegionInset, cameraRegionHeight };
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
