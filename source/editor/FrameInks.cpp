#include "editor/FrameInks.h"

#include "look/Palette.h"
#include "look/Skin.h"
#include "look/Theme.h"

namespace frameInk
{
namespace
{
    constexpr float captionLift = 1.15f;
    constexpr juce::uint8 gearSoftInkAlpha = 191;

    // The Gear face behind the top bar, measured on its finishes: the darkest of the pale ones
    // and the lightest of the deep ones.
    constexpr juce::uint32 darkestPaleFace = 0xff9a9693;
    constexpr juce::uint32 lightestDeepFace = 0xff4b3224;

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
        return juce::Colour (palette::panelDarkInk);

    return juce::Colour (glass::skinOf (component) == (int) Skin::nova ? palette::panelCreamInk : palette::panelLightInk);
}

juce::Colour ground (const juce::Component& component)
{
    if (glass::isGear (component))
        return juce::Colour (glass::isLight (component) ? darkestPaleFace : lightestDeepFace);

    return juce::Colour (glass::isLight (component) ? palette::lightBackground : palette::darkBackground);
}

juce::Colour text (const juce::Component& component)
{
    return juce::Colour (glass::isLight (component) ? palette::lightThemeText : palette::darkThemeText);
}

juce::Colour grey (const juce::Component& component)
{
    // On the Gear panel's face the soft ink is the printed ink, thinned, whatever the finish.
    if (glass::isGear (component))
        return title (component).withAlpha (gearSoftInkAlpha);

    return juce::Colour (glass::isLight (component) ? palette::lightThemeDimText : palette::darkThemeDimText);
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
    return towardWhite (glass::accentOf (component), captionLift);
}

juce::Colour pageCaption (const juce::Component& component)
{
    if (glass::isGear (component))
        return glass::monoColour (component, title (component));

    return glass::isLight (component) ? glass::accentOf (component) : captionAccent (component);
}
} // namespace frameInk
