#include "editor/FrameInks.h"

#include "look/Contrast.h"
#include "look/Palette.h"
#include "look/Skin.h"
#include "look/Theme.h"

namespace frameInk
{
namespace
{
    constexpr float captionLift = 1.15f;
    constexpr juce::uint8 gearSoftInkAlpha = 191;
    constexpr float statusAccentLift = 1.3f;
    constexpr float statusAccent2Lift = 1.2f;
    constexpr juce::uint8 statusDetailAlpha = 235;
    constexpr float dimmedReadoutAlpha = 0.4f, dimmedAlphaStep = 0.02f;

    // Every frame ink is kept readable on what it is drawn over, moved off its value only as
    // far as that needs.
    juce::Colour readable (const juce::Component& component, juce::Colour ink)
    {
        return contrast::awayFrom (ink, ground (component));
    }

    juce::uint8 liftChannel (juce::uint8 channel, float divisor)
    {
        return (juce::uint8) (255 - juce::roundToInt ((float) (255 - channel) / divisor));
    }
}

juce::Colour title (const juce::Component& component)
{
    if (! glass::isGear (component))
        return text (component);

    if (glass::isLight (component))
        return readable (component, juce::Colour (palette::panelDarkInk));

    return readable (component, juce::Colour (glass::skinOf (component) == (int) Skin::nova ? palette::panelCreamInk
                                                                                            : palette::panelLightInk));
}

juce::Colour ground (const juce::Component& component)
{
    return glass::groundOf (component);
}

juce::Colour text (const juce::Component& component)
{
    return readable (component, juce::Colour (glass::isLight (component) ? palette::lightThemeText : palette::darkThemeText));
}

juce::Colour grey (const juce::Component& component)
{
    // On the Gear panel's face the soft ink is the printed ink, thinned, whatever the finish.
    if (glass::isGear (component))
        return readable (component, title (component).withAlpha (gearSoftInkAlpha));

    return readable (component, juce::Colour (glass::isLight (component) ? palette::lightThemeDimText : palette::darkThemeDimText));
}

juce::Colour towardWhite (juce::Colour colour, float divisor)
{
    return juce::Colour (liftChannel (colour.getRed(), divisor),
                         liftChannel (colour.getGreen(), divisor),
                         liftChannel (colour.getBlue(), divisor),
                         colour.getAlpha());
}

juce::Colour captionAccent (const juce::Component& component)
{
    return readable (component, towardWhite (glass::accentOf (component), captionLift));
}

juce::Colour pageCaption (const juce::Component& component)
{
    if (glass::isGear (component))
        return readable (component, glass::monoColour (component, title (component)));

    return glass::isLight (component) ? readable (component, glass::accentOf (component)) : captionAccent (component);
}
Gradient statusTitle (const juce::Component& component)
{
    const auto light = glass::isLight (component);
    const auto from = light ? glass::accentOf (component) : towardWhite (glass::accentOf (component), statusAccentLift);
    const auto to = light ? glass::accent2Of (component) : towardWhite (glass::accent2Of (component), statusAccent2Lift);

    // Large lettering: the accents as they are wherever they read as large text.
    return { contrast::awayFrom (from, ground (component), contrast::largeText),
             contrast::awayFrom (to, ground (component), contrast::largeText) };
}

juce::Colour statusDetail (const juce::Component& component)
{
    return readable (component, contrast::over (text (component).withAlpha (statusDetailAlpha), ground (component)));
}

float dimmedAlpha (const juce::Component& component)
{
    // Faded as far as it can be while it still reads as large text does on the ground.
    const auto ink = title (component);
    auto alpha = dimmedReadoutAlpha;

    while (alpha < 1.0f && contrast::ratio (ink.withMultipliedAlpha (alpha), ground (component)) < contrast::largeText)
        alpha = juce::jmin (1.0f, alpha + dimmedAlphaStep);

    return alpha;
}
} // namespace frameInk
