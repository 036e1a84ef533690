#pragma once

#include <juce_graphics/juce_graphics.h>

/** The interface's inks, each written once: the frame, the looks and the knobs take their
    colours from here. */
namespace palette
{
    // The window's ground on the light theme and on the dark one, which the views run out into.
    inline constexpr juce::uint32 lightBackground = 0xfff2efea;
    inline constexpr juce::uint32 darkBackground = 0xff000000;

    // Lines, tracks and glyphs on the light theme (the dark theme draws them white).
    inline constexpr juce::uint32 lightThemeInk = 0xff17141b;

    // Text and glyphs on a lit accent: a button that is on, the picked car.
    inline constexpr juce::uint32 inkOnAccent = 0xff150d18;

    // Black and white's accents on a dark ground, which a lit round button keeps on both themes:
    // its disc is dark whatever the theme, and a lit lamp must outshine an unlit one.
    inline constexpr juce::uint32 monoAccentOnDark = 0xfff0f0f0;
    inline constexpr juce::uint32 monoAccent2OnDark = 0xffa6a6a6;

    // The Normal skin's violet and blue lights and the Nova Edition's pink, in the views' pictures.
    inline constexpr juce::uint32 normalViolet = 0xff8f55ff;
    inline constexpr juce::uint32 normalBlue = 0xff3f7dff;
    inline constexpr juce::uint32 novaPink = 0xffff4fa0;

    // Text on the dark theme and on the light one.
    inline constexpr juce::uint32 darkThemeText = 0xfff6efe6;
    inline constexpr juce::uint32 darkThemeDimText = 0xffb5a99c;
    inline constexpr juce::uint32 lightThemeText = 0xff1e1a22;
    inline constexpr juce::uint32 lightThemeDimText = 0xff5f5965;

    // The Gear panel's printing: dark on a pale finish, cream on the Nova panel, else pale.
    inline constexpr juce::uint32 panelDarkInk = 0xff221d18;
    inline constexpr juce::uint32 panelCreamInk = 0xffeadfc4;
    inline constexpr juce::uint32 panelLightInk = 0xffe9e8ee;

    // The Gear panel's face as lettering finds it, measured on its finishes: the darkest of the
    // pale ones (Silver) and the lightest of the deep ones (Bronze). An ink that reads on these
    // reads on every finish of its kind.
    inline constexpr juce::uint32 paleFaceDarkest = 0xff7c7a82;
    inline constexpr juce::uint32 deepFaceLightest = 0xff4b3224;

    // The Gear panel's machined keys, top and bottom of their brushed body.
    inline constexpr juce::uint32 panelKeyTop = 0xff4a423b;
    inline constexpr juce::uint32 panelKeyBottom = 0xff1d1915;

    // Popup menus, tooltips and scroll bars.
    inline constexpr juce::uint32 popupBackground = 0xff141218;
    inline constexpr juce::uint32 popupOutline = 0xff4a4350;
}
