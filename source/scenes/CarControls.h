#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where the Car view's controls sit in its view area, and which one a point hits.

    The picker (two arrows around the car's name, ten paint swatches) sits at the top left, the
    three camera buttons at the top right, or under the picker where the view is too narrow for
    both side by side, so no control ever covers another. Plain geometry, so tests need no pixels.

    Every measure is given at the window's default size and grows by the scale the editor asks
    for (its frame's), as far as the view's width and height leave room for it. A view too narrow
    for the row at that size takes it a little smaller, so that the cameras stay beside the picker
    and the picture is not covered; only narrower still do the cameras go under the picker.
*/
namespace carControls
{
    constexpr int none = -1;
    constexpr int previousCar = 0, nextCar = 1;
    constexpr int firstSwatch = 2;              // 2..11: paint 0..9
    constexpr int firstCamera = 20;             // 20..22: camera 0..2

    constexpr int carCount = 8, cameraCount = 3;

    constexpr std::array<const char*, carCount> carNames {
        "SUPERCAR", "HYPERCAR", "MUSCLE CAR", "LUXURY SEDAN",
        "LUXURY SUV", "GRAND TOURER", "ELECTRIC", "OFF-ROAD TRUCK"
    };

    /** The one car the chase and side cameras show. */
    constexpr const char* coupeName = "COUPE";

    constexpr std::array<const char*, cameraCount> cameraNames { "TOP", "CHASE", "SIDE" };

    /** The paints by name, for a screen reader, in the swatches' order. */
    constexpr std::array<const char*, 10> paintNames {
        "Red", "Orange", "Yellow", "Green", "Teal", "Blue", "Purple", "Pink", "Black", "White"
    };

    /** A name as the picker prints it ("MUSCLE CAR"), as a sentence says it ("Muscle car"). */
    juce::String spokenName (const char* printed);

    /** How large the controls are drawn in this area, against their size at the default
        window, for the scale asked for: that scale where the area has room for it, never above
        it, and below 1 only where a narrow area would otherwise push the cameras under the picker.
    */
    float sizeFactor (juce::Rectangle<float> area, float scale = 1.0f) noexcept;

    /** The lettering's heights at the default size: the car's name, and the cameras'. */
    constexpr float nameLettering = 10.5f, cameraLettering = 9.5f;

    /** How large the lettering is drawn against its default size: as the controls grow, but
        never smaller, so that a narrow view's slightly smaller controls still read as well.
    */
    float letteringFactor (juce::Rectangle<float> area, float scale = 1.0f) noexcept;

    /** True where the camera buttons sit on a row of their own under the picker. */
    bool camerasBelowPicker (juce::Rectangle<float> area, float scale = 1.0f) noexcept;

    juce::Rectangle<float> arrowBox (juce::Rectangle<float> area, int arrow, float scale = 1.0f);
    juce::Rectangle<float> swatchBox (juce::Rectangle<float> area, int paint, float scale = 1.0f);
    juce::Rectangle<float> cameraBox (juce::Rectangle<float> area, int camera, float scale = 1.0f);
    juce::Rectangle<float> nameBox (juce::Rectangle<float> area, float scale = 1.0f);

    /** What a hover repaints: the picker, and the camera buttons; each control's plate. */
    juce::Rectangle<float> pickerRegion (juce::Rectangle<float> area, float scale = 1.0f);
    juce::Rectangle<float> cameraRegion (juce::Rectangle<float> area, float scale = 1.0f);

    /** The control under a point, or none; the car arrows answer in the top camera only. */
    int hitIndex (juce::Rectangle<float> area, int camera, juce::Point<float> point, float scale = 1.0f);

    /** The 640 x 240 unit stage fitted and centred in the view area. */
    struct Stage
    {
        static constexpr float width = 640.0f, height = 240.0f;

        float scale = 1.0f;
        juce::Point<float> origin;

        static Stage fit (juce::Rectangle<float> area) noexcept;

        /** Stage units to view pixels, shaken by (shakeX, shakeY) stage units. */
        juce::AffineTransform transform (float shakeX, float shakeY) const noexcept;

        juce::Rectangle<float> bounds() const noexcept { return { origin.x, origin.y, width * scale, height * scale }; }
    };
}
