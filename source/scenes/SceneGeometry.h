#pragma once

#include <array>

/** Where the animated overlays of the three views sit on their pictures.

    The art generator draws the platters, pads, laptop screen, wheel arches and meter faces at
    these places, and the views draw their turning labels, glowing pads, wheels and needles at
    the same places, so both read them from here. Plain values only: the generator includes this
    header without the plug-in's library.
*/
namespace sceneGeometry
{
    struct Box
    {
        float x, y, w, h;

        constexpr float right() const noexcept  { return x + w; }
        constexpr float bottom() const noexcept { return y + h; }
        constexpr float centreX() const noexcept { return x + w * 0.5f; }
        constexpr float centreY() const noexcept { return y + h * 0.5f; }
        constexpr bool contains (float px, float py) const noexcept { return px >= x && px < x + w && py >= y && py < y + h; }
    };

    struct Ellipse
    {
        float cx, cy, rx, ry;

        constexpr bool contains (float px, float py) const noexcept
        {
            const auto u = (px - cx) / rx, v = (py - cy) / ry;
            return u * u + v * v <= 1.0f;
        }
    };

    struct Point
    {
        float x, y;
    };

    //==============================================================================
    /** The desk picture of the Disc view: 3840 x 1720 pixels, handled as a 640 x 286.66666
        unit picture (six pixels to the unit). Disc positions are in pixels, the rest in units.
    */
    namespace desk
    {
        constexpr int pixelWidth = 3840, pixelHeight = 1720;
        constexpr float pixelsPerUnit = 6.0f;
        constexpr float unitWidth = 640.0f, unitHeight = 286.66666f;

        /** The turning centre labels of the platters (pixels). */
        constexpr Ellipse leftPlatterLabel  { 1348.0f, 908.5f, 85.2f, 56.2f };
        constexpr Ellipse rightPlatterLabel { 2492.0f, 908.5f, 85.2f, 56.2f };

        /** The two small turning discs on the laptop screen (pixels). */
        constexpr Ellipse leftLaptopDisc  { 1761.9f, 268.7f, 31.1f, 28.1f };
        constexpr Ellipse rightLaptopDisc { 2078.1f, 268.7f, 31.1f, 28.1f };

        /** The whole platters, seen at a slant (units): the click areas and the drawn rims. */
        constexpr Ellipse leftPlatter  { 224.66667f, 151.41667f, 34.79f, 22.948334f };
        constexpr Ellipse rightPlatter { 415.33334f, 151.41667f, 34.79f, 22.948334f };

        /** The 4 x 2 pad blocks under the platters (units). */
        constexpr Box leftPads  { 183.15f, 191.58333f, 67.666664f, 21.800001f };
        constexpr Box rightPads { 389.2f, 191.58333f, 67.666664f, 21.800001f };
        constexpr int padColumns = 4, padRows = 2;

        /** The mixer's two level ladders (pixels): fifteen LEDs from the bottom up, left channel
            then right, in the deck colour and, towards the top, amber then red. The picture
            holds them dark; the view lights them by the output level. */
        namespace ladder
        {
            constexpr std::array<float, 2> x { 1898.0f, 1942.0f };
            constexpr int leds = 15;
            constexpr float bottomY = 1032.0f, pitch = 22.0f, ledWidth = 20.0f, ledHeight = 12.0f;
            constexpr float amberFrom = 0.65f, redFrom = 0.85f;
            constexpr unsigned int amber = 0xffffd060, red = 0xffff7a5a;

            /** The share of the ladder LED k (0 at the bottom) stands for. */
            constexpr float share (int k) noexcept { return (float) k / (float) (leds - 1); }
        }

        /** The bar progress track on the laptop screen and the screen region around it (units). */
        constexpr Box barTrack { 275.3f, 28.233334f, 89.416664f, 2.9333334f };
        constexpr Box laptopScreen { 261.85f, -0.91666675f, 116.299995f, 69.91667f };

        /** The controller and the turntable region the view zooms to (units). */
        constexpr Box controller { 119.53333f, 105.13333f, 400.93335f, 126.76666f };
        constexpr Point turntableCentre { 320.0f, 168.51667f };
        constexpr float turntableWidth = 388.93335f, turntableHeight = 114.76666f;

        constexpr Ellipse toPixels (Ellipse e) noexcept
        {
            return { e.cx * pixelsPerUnit, e.cy * pixelsPerUnit, e.rx * pixelsPerUnit, e.ry * pixelsPerUnit };
        }

        constexpr Box toPixels (Box b) noexcept
        {
            return { b.x * pixelsPerUnit, b.y * pixelsPerUnit, b.w * pixelsPerUnit, b.h * pixelsPerUnit };
        }
    }

    //==============================================================================
    /** The top-view cars: 1200 pixels long, nose to the right, centred in their pictures. */
    namespace topCar
    {
        constexpr int count = 8;
        constexpr float length = 1200.0f;

        struct Car
        {
            int height;          // picture height in pixels
            float trackFactor;   // the body width as a share of the picture height
        };

        constexpr std::array<Car, count> cars { {
            { 567, 0.85f }, { 525, 0.815f }, { 505, 0.855f }, { 495, 0.861f },
            { 556, 0.836f }, { 507, 0.872f }, { 576, 0.814f }, { 541, 0.874f } } };

        /** Axle positions along the car from its centre, as shares of the length, and the tyre
            contact line across it as a share of the body width. */
        constexpr float rearAxle = -0.3f, frontAxle = 0.29f, tyreLine = 0.42f;
    }

    //==============================================================================
    /** The chase camera: a 1024 x 384 sprite-pixel stage seen from behind the coupe. The body,
        its mask and its wheel frames share one frame per pose; arches are in body pixels.
    */
    namespace chase
    {
        constexpr int stageWidth = 1024, stageHeight = 384;
        constexpr int roadFrames = 36, wheelFrames = 12;

        /** One run through the road frames covers this much road (metres). */
        constexpr float roadLoopMetres = 20.0f;

        struct Pose
        {
            Box body;                 // where the body picture sits on the stage
            Box wheels;               // where the wheel frames sit on the stage
            float referenceDegrees;   // the yaw this pose shows
            Box leftArch, rightArch;  // where tyres may show, in body-picture pixels
        };

        constexpr std::array<Pose, 3> poses { {
            { { 255.0f, 142.0f, 468.0f, 242.0f }, { 341.0f, 166.0f, 285.0f, 166.0f }, -10.0f,
              { 87.0f, 108.0f, 74.0f, 82.0f }, { 306.0f, 112.0f, 64.0f, 76.0f } },
            { { 271.0f, 142.0f, 475.0f, 242.0f }, { 378.0f, 166.0f, 284.0f, 167.0f }, 0.0f,
              { 108.0f, 112.0f, 64.0f, 77.0f }, { 320.0f, 112.0f, 64.0f, 77.0f } },
            { { 257.0f, 142.0f, 541.0f, 242.0f }, { 350.0f, 165.0f, 343.0f, 172.0f }, 10.0f,
              { 108.0f, 112.0f, 64.0f, 78.0f }, { 318.0f, 96.0f, 118.0f, 98.0f } } } };

        constexpr Point tiltPivot { 516.7f, 317.3f };
        constexpr std::array<Point, 2> rearTyres { { { 626.5f, 317.3f }, { 406.9f, 323.9f } } };
    }

    //==============================================================================
    /** The side camera, in sprite pixels (the same 1024 x 384 stage). */
    namespace side
    {
        constexpr int wheelFrames = 12;
        constexpr Box body { 91.0f, 159.0f, 793.0f, 178.0f };
        constexpr Box wheels { 312.0f, 190.0f, 354.0f, 119.0f };
        constexpr Point frontWheel { 625.1f, 267.7f };
        constexpr Point rearWheel { 353.0f, 267.7f };
        constexpr float wheelRadius = 35.6558f;
        constexpr Point pitchPivot { 489.05f, 267.7f };
        constexpr float layerPeriod = 1950.4f;
        constexpr int layerWidth = 1950, layerHeight = 384;

        /** A rim has five spokes, so the twelve frames step it through a fifth of a turn. */
        constexpr int spokes = 5;
        constexpr float wheelFrameRadians = 0.10471976f;
    }

    //==============================================================================
    /** The top camera's road tile: 2097 x 900 pixels drawn at this scale and height. */
    namespace topRoad
    {
        constexpr int pixelWidth = 2097, pixelHeight = 900;
        constexpr float scale = 0.39784694f;
        constexpr float top = -55.27147f;
        constexpr float laneDashY = 118.6f;     // stage units, drawn by the view
        constexpr float carCentreY = 162.5f;    // stage units

        constexpr float toPixelY (float stageY) noexcept { return (stageY - top) / scale; }
    }

    //==============================================================================
    /** The Gear view's meter picture, 1140 x 575 pixels; the needle turns about a pivot far
        below the face.
    */
    namespace meter
    {
        constexpr int pixelWidth = 1140, pixelHeight = 575;
        constexpr Point pivot { 572.0f, 1445.0f };
        constexpr float halfSweepRadians = 0.3245f;
        constexpr float scaleRadius = 1208.0f, labelRadius = 1278.0f, needleRadius = 1232.0f;
        constexpr Box face { 70.0f, 65.0f, 990.0f, 440.0f };
        constexpr float faceCorner = 10.0f;
        constexpr Box cap { 472.0f, 449.0f, 200.0f, 58.0f };
    }

    /** The gear knob picture, 300 x 300: centred, with the spun top inside the knurled skirt. */
    namespace knob
    {
        constexpr int pixelSize = 300;
        constexpr float centre = 150.0f, radius = 143.0f, topRadius = 99.0f;
    }
}
