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
    if (ratio (colour, other) >= needed)
        return colour;

    // Towards black and towards white (opaque, so a thin ink firms up as it goes): the way that
    // reaches the ratio in fewer steps, or failing that the one that comes closer.
    const auto moved = [colour] (juce::Colour towards, int step)
    {
        return colour.interpolatedWith (towards, fillStep * (float) step);
    };

    const auto stepsTowards = [&] (juce::Colour towards)
    {
        int step = 1;

        while (step < mostFillSteps && ratio (moved (towards, step), other) < needed)
            ++step;

        return step;
    };

    const auto toBlack = stepsTowards (juce::Colours::black), toWhite = stepsTowards (juce::Colours::white);
    const auto black = moved (juce::Colours::black, toBlack), white = moved (juce::Colours::white, toWhite);
    const auto blackReads = ratio (black, other) >= needed, whiteReads = ratio (white, other) >= needed;

    if (blackReads != whiteReads)
        return blackReads ? black : white;

    if (blackReads)
        return toBlack <= toWhite ? black : white;

    return ratio (black, other) >= ratio (white, other) ? black : white;
}

LitFill litFill (juce::Colour accent, juce::Colour accent2) noexcept
{
    const auto ink = inkOnAccent (accent, accent2);
    return { awayFrom (accent, ink), awayFrom (accent2, ink), ink };
}
}
