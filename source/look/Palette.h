#pragma once

#include <juce_graphics/juce_graphics.h>

/** The interface's inks, each written once: the frame, the looks and the knobs take their
    colours from here. */
namespace palette
{
    // Text on the dark theme and on the light one.
    inline constexpr juce::uint32 darkThemeText = 0xfff6efe6;
    inline constexpr juce::uint32 darkThemeDimText = 0xffb5a99c;
    inline constexpr juce::uint32 lightThemeText = 0xff1e1a22;
    inline constexpr juce::uint32 lightThemeDimText = 0xff5f5965;

    // The Gear panel's printing: dark on a pale finish, cream on the Nova panel, else pale.
    inline constexpr juce::uint32 panelDarkInk = 0xff221d18;
    inline constexpr juce::uint32 panelCreamInk = 0xffeadfc4;
    inline constexpr juce::uint32 panelLightInk = 0xffe9e8ee;

    // Popup menus, tooltips and scroll bars.
    inline constexpr juce::uint32 popupBackground = 0xff141218;
    inline constexpr juce::uint32 popupOutline = 0xff4a4350;
}
