#include "look/SurfaceInks.h"

#include "look/Theme.h"

namespace surfaceInk
{
const Inks& of (const juce::Component& component)
{
    return forTheme (glass::isLight (component));
}
}
