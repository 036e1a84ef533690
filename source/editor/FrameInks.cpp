#include "editor/FrameInks.h"

#include "look/Theme.h"

namespace frameInk
{
namespace
{
    constexpr juce::uint32 gearTitleLight = 0xff221d18;
    constexpr juce::uint32 gearTitleNova = 0xffeadfc4;
    constexpr juce::uint32 gearTitleNormal = 0xffe9e8ee;
    constexpr juce::uint32 textLight = 0xff1e1a22;
    constexpr juce::uint32 textDark = 0xfff6efe6;
    constexpr juce::uint32 greyLight = 0xff5f5965;
    constexpr juce::uint32 greyDark = 0xffb5a99c;

    constexpr int novaSkin = 1;
    constexpr float captionLift = 1.15f;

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
        return juce::Colour (gearTitleLight);

    return juce::Colour (glass::skinOf (component) == novaSkin ? gearTitleNova : gearTitleNormal);
}

juce::Colour text (const juce::Component& component)
{
    return juce::Colour (glass::isLight (component) ? textLight : textDark);
}

juce::Colour grey (const juce::Component& component)
{
    return juce::Colour (glass::isLight (component) ? greyLight : greyDark);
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
