#include "look/Contrast.h"

#include "look/Palette.h"

#include <cmath>

namespace contrast
{
namespace
{
    // The sRGB transfer curve undone, per channel.
    double linearChannel (float value) noexcept
    {
        const auto v = static_cast<double> (value);
        return v <= 0.04045 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
    }

    constexpr double flare = 0.05;

    // Small steps keep a deepened fill as close to its accent as the text allows.
    constexpr float fillStep = 0.03f;
    constexpr int mostFillSteps = 33;        // at most 99 % of the way
}

double luminance (juce::Colour colour) noexcept
{
    return 0.2126 * linearChannel (colour.getFloatRed())
         + 0.7152 * linearChannel (colour.getFloatGreen())
         + 0.0722 * linearChannel (colour.getFloatBlue());
}

juce::Colour over (juce::Colour colour, juce::Colour ground) noexcept
{
    return ground.withAlpha (1.0f).overlaidWith (colour);
}

double ratio (juce::Colour ink, juce::Colour ground) noexcept
{
    const auto opaqueGround = ground.withAlpha (1.0f);
    const auto a = luminance (over (ink, opaqueGround));
    const auto b = luminance (opaqueGround);
    return (std::max (a, b) + flare) / (std::min (a, b) + flare);
}

juce::Colour betterInk (juce::Colour first, juce::Colour second, juce::Colour groundA, juce::Colour groundB) noexcept
{
    const auto worst = [groundA, groundB] (juce::Colour ink) { return std::min (ratio (ink, groundA), ratio (ink, groundB)); };
    return worst (first) >= worst (second) ? first : second;
}

juce::Colour inkOnAccent (juce::Colour accent, juce::Colour accent2) noexcept
{
    return betterInk (juce::Colour (palette::inkOnAccent), juce::Colour (palette::darkThemeText), accent, accent2);
}

juce::Colour awayFrom (juce::Colour colour, juce::Colour other, double needed) noexcept
{
    const auto opaque = colour.withAlpha (1.0f);
    const auto towards = luminance (over (other, opaque)) > luminance (opaque) ? juce::Colours::black : juce::Colours::white;
    auto result = colour;

    for (int step = 1; step <= mostFillSteps && ratio (other, result) < needed; ++step)
        result = colour.interpolatedWith (towards.withAlpha (colour.getAlpha()), fillStep * (float) step);

    return result;
}

LitFill litFill (juce::Colour accent, juce::Colour accent2) noexcept
{
    const auto ink = inkOnAccent (accent, accent2);
    return { awayFrom (accent, ink), awayFrom (accent2, ink), ink };
}
}
