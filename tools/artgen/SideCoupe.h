#pragma once

#include "CoupeInk.h"

namespace art
{
    /** The coupe side-on, facing right, in the side camera's frame (793 x 178 body pixels).

        The body leaves the two wheel circles open, because the view draws the wheels under
        it; the wheel frames hold both wheels in place, rear left and front right.
    */
    class SideCoupe final
    {
    public:
        using Layer = CoupeInk::Layer;

        /** The body with its lamps dark or lit, or the white paint mask. */
        juce::Image draw (Skin skin, Layer layer) const;

        /** Wheel frames 0..11 (a fifth of a turn of the five-spoke rims), 12 motion-blurred. */
        juce::Image drawWheels (Skin skin, int frame) const;

    private:
        juce::Path profile() const;
        juce::Path windows() const;

        void drawShadow (juce::Graphics& g, const CoupeInk& ink) const;
        void drawPanels (juce::Graphics& g, const CoupeInk& ink) const;
        void drawDetails (juce::Graphics& g, const CoupeInk& ink) const;
        void drawLamps (juce::Graphics& g, const CoupeInk& ink) const;
        void drawWheel (juce::Graphics& g, Skin skin, juce::Point<float> centre, int frame) const;
    };
}
