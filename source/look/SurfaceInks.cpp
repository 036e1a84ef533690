/*
 * Chooses the dark or light inks by the component's theme, then adjusts page text and border
 * against the ground behind them.
 */
#include "look/SurfaceInks.h"

#include "look/Contrast.h"
#include "look/Theme.h"

namespace surfaceInk
{
Inks of (const juce::Component& component)
{
    auto inks = forTheme (glass::isLight (component));
    const auto page = glass::groundOf (component);
    inks.pageText = contrast::awayFrom (inks.pageText, page);
    inks.border = contrast::awayFrom (inks.border, page, contrast::controlEdge);
    return inks;
}
}
