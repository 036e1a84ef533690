/*
 * Chooses the editor frame's lettering colours from the theme properties of the component drawn,
 * keeping no state of its own. Each ink starts as a palette colour or the accent, picked by Gear
 * view, light theme and skin, and ends in one helper that moves it away from the ground behind it.
 * The Gear captions and soft ink are built on the title ink, the other captions on the accent.
 */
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

    // Every frame ink is kept readable on what it is drawn over, moved off its value only as
    // far as that needs.
    juce::Colour readable (const juce::Component& component, juce::Colour ink)
    {
        return contrast::awayFrom (ink, ground (component));
    }

    // Divides the distance to 255, so 255 stays put: with divisor 1.15, channel 140 is 115 away,
    // which shrinks to 100 and gives 155. The divisor must be at least 1, or a dark channel would
    // fall below 0 and wrap in the cast.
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
    // The lift comes first and the contrast step last, since a lifted accent may sit too close to
    // a pale ground.
    return readable (component, towardWhite (glass::accentOf (component), captionLift));
}

juce::Colour pageCaption (const juce::Component& component)
{
    // Turning the title ink to its mono colour can change its contrast, so it is checked against
    // the ground again.
    if (glass::isGear (component))
        return readable (component, glass::monoColour (component, title (component)));

    return glass::isLight (component) ? readable (component, glass::accentOf (component)) : captionAccent (component);
}
} // namespace frameInk
