/*
 * Measures contrast between opaque colours and uses it to choose inks. Each channel is made
 * linear, the weighted sum gives a luminance, and ratio compares two of those. The worst-case
 * functions reduce many grounds to one number, which readableInk and ringInks test against the
 * ratio asked for.
 */
#include "look/InkContrast.h"

#include <cmath>

namespace inkContrast
{
    namespace
    {
        // The sRGB transfer curve undone, per channel.
        double linear (juce::uint8 channel) noexcept
        {
            const auto c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
        }

        constexpr double flare = 0.05;
    }

    double luminance (juce::Colour colour) noexcept
    {
        return 0.2126 * linear (colour.getRed()) + 0.7152 * linear (colour.getGreen()) + 0.0722 * linear (colour.getBlue());
    }

    double ratio (juce::Colour a, juce::Colour b) noexcept
    {
        const auto la = luminance (a);
        const auto lb = luminance (b);
        return (juce::jmax (la, lb) + flare) / (juce::jmin (la, lb) + flare);
    }

    double worstRatio (juce::Colour ink, std::initializer_list<juce::Colour> grounds) noexcept
    {
        // Black on white gives 1.05 / 0.05 = 21, the highest ratio possible, so each ground can
        // only lower this start value.
        auto worst = 21.0;

        for (auto ground : grounds)
            worst = juce::jmin (worst, ratio (ink, ground));

        return worst;
    }

    double worstRatio (juce::Colour ink, const juce::Array<juce::Colour>& grounds) noexcept
    {
        auto worst = 21.0;

        for (auto ground : grounds)
            worst = juce::jmin (worst, ratio (ink, ground));

        return worst;
    }

    juce::Colour readableInk (juce::Colour preferred, const juce::Array<juce::Colour>& grounds, double needed) noexcept
    {
        if (worstRatio (preferred, grounds) >= needed)
            return preferred;

        const auto black = juce::Colours::black;
        const auto white = juce::Colours::white;
        // This choice is not tested against needed: with both black and white among the grounds,
        // each ink's worst is 1 and the tie goes to black.
        return worstRatio (black, grounds) >= worstRatio (white, grounds) ? black : white;
    }

    double worstOverAnyGround (RingInks inks) noexcept
    {
        return std::sqrt (ratio (inks.ring, inks.halo));
    }

    RingInks ringInks (juce::Colour preferred, double needed) noexcept
    {
        constexpr int liftSteps = 20;
        const auto light = luminance (preferred) >= luminance (juce::Colour (0xff767676));   // mid grey, 4.5:1 either way
        const auto halo = light ? juce::Colours::black : juce::Colours::white;
        const auto far = light ? juce::Colours::white : juce::Colours::black;

        for (int step = 0; step <= liftSteps; ++step)
        {
            // Step 0 is the preferred colour itself and each step adds 5 %. Since ratio ignores
            // alpha, the ring is made opaque to match what was measured.
            const RingInks inks { preferred.interpolatedWith (far, (float) step / liftSteps).withAlpha (1.0f), halo };

            if (worstOverAnyGround (inks) >= needed)
                return inks;
        }

        // Reached when needed exceeds about 4.58, the square root of 21, which is the most two
        // inks can offer.
        return { far, halo };
    }
}
