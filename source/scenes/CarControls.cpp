#include "scenes/CarControls.h"

#include "scenes/CarPaint.h"

namespace carControls
{
namespace
{
    // The measures at the window's default size; each is drawn at the size factor.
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

    // A narrow view takes the controls down to this size to keep them in one row; the car's
    // longest name and the camera names still fit their boxes at the lettering's own size.
    constexpr float smallestFactor = 0.85f;

    // Grown with the window, the controls take at most this share of the picture's height.
    constexpr float tallestShare = 0.4f;

    // Small round targets answer a little outside their drawn edge, at every size.
    constexpr float roundTargetSlack = 2.0f;

    // Made smaller than their default, the swatches keep this much air between their targets.
    constexpr float targetAir = 0.5f;

    /** The swatches' pitch: grown, the row keeps its proportions; made smaller, the swatches
        shrink but keep the gap two targets' slack needs, so that no click falls between two.
    */
    float pitchOfSwatches (float k) noexcept
    {
        return k >= 1.0f ? swatchPitch * k : swatchSize * k + 2.0f * roundTargetSlack + targetAir;
    }

    /** Where the camera row's first button starts. */
    juce::Point<float> cameraRowStart (juce::Rectangle<float> area, float scale) noexcept
    {
        const auto k = sizeFactor (area, scale);

        if (camerasBelowPicker (area, scale))
            return { area.getX() + belowPickerX * k, area.getY() + belowPickerTop * k };

        return { area.getRight() - camerasFromRight * k, area.getY() + top * k };
    }
}

float sizeFactor (juce::Rectangle<float> area, float scale) noexcept
{
    const auto acrossFits = area.getWidth() / oneRowWidth;
    const auto downFits = juce::jmax (1.0f, area.getHeight() * tallestShare / (pickerTop + pickerHeight));
    return juce::jmin (scale, downFits, juce::jmax (acrossFits, smallestFactor));
}

float letteringFactor (juce::Rectangle<float> area, float scale) noexcept
{
    return juce::jmax (1.0f, sizeFactor (area, scale));
}

bool camerasBelowPicker (juce::Rectangle<float> area, float scale) noexcept
{
    // Compared as the factor is worked out, so that a row that just fits stays a row.
    return area.getWidth() / oneRowWidth < sizeFactor (area, scale);
}

static_assert (paintNames.size() == (size_t) carPaint::count);

juce::String spokenName (const char* printed)
{
    const auto lower = juce::String (printed).toLowerCase();
    return lower.substring (0, 1).toUpperCase() + lower.substring (1);
}

juce::Rectangle<float> arrowBox (juce::Rectangle<float> area, int arrow, float scale)
{
    const auto k = sizeFactor (area, scale);
    return { area.getX() + (arrow == previousCar ? previousArrowX : nextArrowX) * k, area.getY() + top * k, arrowSize * k, arrowSize * k };
}

juce::Rectangle<float> swatchBox (juce::Rectangle<float> area, int paint, float scale)
{
    const auto k = sizeFactor (area, scale);
    return { area.getX() + swatchX * k + pitchOfSwatches (k) * (float) paint, area.getY() + swatchY * k, swatchSize * k, swatchSize * k };
}

juce::Rectangle<float> cameraBox (juce::Rectangle<float> area, int camera, float scale)
{
    const auto k = sizeFactor (area, scale);
    const auto start = cameraRowStart (area, scale);
    return { start.x + cameraPitch * k * (float) camera, start.y, cameraWidth * k, rowHeight * k };
}

juce::Rectangle<float> nameBox (juce::Rectangle<float> area, float scale)
{
    const auto k = sizeFactor (area, scale);
    return { area.getX() + nameX * k, area.getY() + top * k, nameWidth * k, rowHeight * k };
}

juce::Rectangle<float> pickerRegion (juce::Rectangle<float> area, float scale)
{
    const auto k = sizeFactor (area, scale);
    return { area.getX() + pickerX * k, area.getY() + pickerTop * k, pickerWidth * k, pickerHeight * k };
}

juce::Rectangle<float> cameraRegion (juce::Rectangle<float> area, float scale)
{
    const auto k = sizeFactor (area, scale);
    const auto start = cameraRowStart (area, scale);
    const auto rowWidth = (cameraPitch * (float) (cameraCount - 1) + cameraWidth) * k;
    return { start.x - cameraRegionInset * k, start.y - (top - cameraRegionTop) * k,
             rowWidth + 2.0f * cameraRegionInset * k, cameraRegionHeight * k };
}

int hitIndex (juce::Rectangle<float> area, int camera, juce::Point<float> point, float scale)
{
    const auto within = [point] (juce::Rectangle<float> box) { return box.contains (point); };

    if (camera == 0)
        for (const auto arrow : { previousCar, nextCar })
            if (within (arrowBox (area, arrow, scale).expanded (roundTargetSlack)))
                return arrow;

    for (int paint = 0; paint < carPaint::count; ++paint)
        if (within (swatchBox (area, paint, scale).expanded (roundTargetSlack)))
            return firstSwatch + paint;

    for (int j = 0; j < cameraCount; ++j)
        if (within (cameraBox (area, j, scale)))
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
