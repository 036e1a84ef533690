#pragma once

#include "CoupeInk.h"

namespace art
{
    /** The coupe seen from behind at road level, in one of the chase camera's three poses
        (0 turned to its left, 1 straight, 2 turned to its right).

        The body, its paint mask and its wheel frames are drawn from the same shapes in the
        pose's one frame (body-picture pixels). The body is open where the tyres show through
        the arches, because the view draws the wheels first and the body over them.
    */
    class RearCoupe final
    {
    public:
        using Layer = CoupeInk::Layer;

        explicit RearCoupe (int pose);

        /** The body with its lights dark or lit, or the white paint mask. */
        juce::Image draw (Skin skin, Layer layer) const;

        /** Tyre frames 0..11 (one repeat of the tread), 12 the motion-blurred tyres. */
        juce::Image drawWheels (Skin skin, int frame) const;

    private:
        struct Tyre
        {
            float backX, backWidth;   // the tread seen from behind
            float faceX, faceRadius;  // the outer face seen at a slant (radius 0: hidden)
        };

        int pose;
        float left, right, centre;    // the rear face's extent and middle
        int flankSide;                // which flank turns toward the camera: -1, 0, +1
        float flankWidth, cabinShift;
        std::array<Tyre, 2> tyres;

        /** A point of the turned flank: t from the tail (0) to the nose (1), y its height at the tail. */
        juce::Point<float> onFlank (float t, float y) const;
        /** The same on the glasshouse, which leans in toward the roof. */
        juce::Point<float> onGlass (float t, float y) const;

        juce::Path tyreWindows() const;
        juce::Path mainBody() const;
        juce::Path flank() const;

        void drawShadow (juce::Graphics& g, const CoupeInk& ink) const;
        void drawFlank (juce::Graphics& g, const CoupeInk& ink) const;
        void drawFlankWheel (juce::Graphics& g, const CoupeInk& ink, float start, float end, float leastFace) const;
        void drawRearQuarter (juce::Graphics& g, const CoupeInk& ink) const;
        void drawRearFace (juce::Graphics& g, const CoupeInk& ink) const;
        void reflectStreet (juce::Graphics& g, const CoupeInk& ink, const juce::Path& panel) const;
        void drawCabin (juce::Graphics& g, const CoupeInk& ink) const;
        void drawLights (juce::Graphics& g, const CoupeInk& ink) const;
        void drawTyre (juce::Graphics& g, Skin skin, const Tyre& tyre, juce::Rectangle<float> arch, int frame, bool outerLeft) const;
    };
}
