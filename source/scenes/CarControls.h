#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where the Car view's controls sit in its view area, and which one a point hits.

    The picker (two arrows around the car's name, ten paint swatches) sits at the top left, the
    three camera buttons at the top right, or under the picker where the view is too narrow for
    both side by side, so no control ever covers another. Plain geometry, so tests need no pixels.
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

    juce::Rectangle<float> arrowBox (juce::Rectangle<float> area, int arrow);
    juce::Rectangle<float> swatchBox (juce::Rectangle<float> area, int paint);
    juce::Rectangle<float> cameraBox (juce::Rectangle<float> area, int camera);
    juce::Rectangle<float> nameBox (juce::Rectangle<float> area);

    /** What a hover repaints: the picker, and the camera buttons. */
    juce::Rectangle<float> pickerRegion (juce::Rectangle<float> area);
    juce::Rectangle<float> cameraRegion (juce::Rectangle<float> area);

    /** The control under a point, or none; the car arrows answer in the top camera only. */
    int hitIndex (juce::Rectangle<float> area, int camera, juce::Point<float> point);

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
