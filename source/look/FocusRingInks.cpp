/*
 * Finds a ring colour and a black or white halo whose mutual contrast is at least the square of
 * the ratio asked for, then strokes both along one rectangle.
 */
#include "look/FocusRingInks.h"

#include <cmath>

namespace focusRing
{
    double worstOverAnyGround (Inks inks) noexcept
    {
        // A pair at 9:1 guarantees 3:1, since the worst ground splits it evenly.
        return std::sqrt (contrast::ratio (inks.ring, inks.halo));
    }

    Inks inksFor (juce::Colour preferred, double needed) noexcept
    {
        constexpr int liftSteps = 20;
        const auto opaque = preferred.withAlpha (1.0f);
        const auto light = contrast::ratio (opaque, juce::Colours::black) >= contrast::ratio (opaque, juce::Colours::white);
        const auto halo = light ? juce::Colours::black : juce::Colours::white;
        const auto far = light ? juce::Colours::white : juce::Colours::black;

        for (int step = 0; step <= liftSteps; ++step)
        {
            const Inks inks { opaque.interpolatedWith (far, (float) step / liftSteps), halo };

            if (worstOverAnyGround (inks) >= needed)
                return inks;
        }

        return { far, halo };
    }

    void paint (juce::Graphics& g, juce::Rectangle<float> ring, float cornerSize, Inks inks)
    {
        // The halo goes first as a 5 px stroke; the 2 px ring then covers its middle, leaving 1.5
        // px either side.
        g.setColour (inks.halo);
        g.drawRoundedRectangle (ring, cornerSize, ringThickness + 2.0f * haloThickness);
        g.setColour (inks.ring);
        g.drawRoundedRectangle (ring, cornerSize, ringThickness);
    }
}
