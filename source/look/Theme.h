#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The theme vocabulary shared by every control, scene and look of the interface.

    The editor stores six properties on itself; whatever is drawn finds them by walking up its
    parent chain, so a property set on an inner component overrides the editor's value for that
    component and everything inside it. Outside the editor the defaults apply.
*/
namespace glass
{
/** The property names, as they appear in a component's getProperties(). */
namespace themeKey
{
    inline const juce::Identifier light { "light" };     // bool: light background, dark plain ink
    inline const juce::Identifier mono { "mono" };       // bool: black-and-white mode
    inline const juce::Identifier skin { "skin" };       // int: a Skin
    inline const juce::Identifier accent { "accent" };   // colour: the main accent
    inline const juce::Identifier accent2 { "accent2" }; // colour: the far end of accent gradients
    inline const juce::Identifier gear { "gear" };       // bool: the 1970s panel style of the Gear view
}

inline constexpr juce::uint32 defaultAccent = 0xffe6b84c;
inline constexpr juce::uint32 defaultAccent2 = 0xffff8f3c;

inline const juce::Colour white { 0xffffffff };
inline const juce::Colour black { 0xff000000 };

/** The form a colour property is stored in: a 64-bit integer whose low 32 bits are the ARGB value. */
juce::var themeColourVar (juce::Colour colour);

/** The colour-valued property found up the parent chain, or the fallback when nobody has it. */
juce::Colour findThemeColour (const juce::Component& component, const juce::Identifier& name, juce::Colour fallback);

juce::Colour accentOf (const juce::Component& component);
juce::Colour accent2Of (const juce::Component& component);
bool isLight (const juce::Component& component);
bool isMono (const juce::Component& component);
int skinOf (const juce::Component& component);
bool isGear (const juce::Component& component);

/** What lettering drawn straight on the window lies on: the theme's ground, or in the Gear view
    the panel's face (the darkest pale finish or the lightest deep one).
*/
juce::Colour groundOf (const juce::Component& component);

/** In black-and-white mode, the grey of the colour's luminance at the same alpha; otherwise the colour. */
juce::Colour monoColour (const juce::Component& component, juce::Colour colour);

/** Turns every pixel grey in place (R = G = B = (77 R + 150 G + 29 B) >> 8); alpha is kept. */
void greyscaleInPlace (juce::Image& image);

/** In black-and-white mode, the grey copy of the image; otherwise the image itself.

    Grey copies are cached process-wide by the source's pixel data, so every paint of the same
    picture reuses one copy. The cache holds on to its sources and empties as a whole once it
    has grown past 96 pictures. Message thread only.
*/
juce::Image monoImage (const juce::Component& component, const juce::Image& image);

/** The skin's picture "normal_" + stem (skin 0) or "special_" + stem (skin 1), decoded through the
    image cache; a null image when there is no such picture.
*/
juce::Image loadSkinImage (int skin, const juce::String& stem);

/** The bold interface font (Inter Bold through the installed look). */
juce::Font boldFont (float height);

/** The bold font with widened letter spacing used for small capital labels. */
juce::Font labelFont (float height);
} // namespace glass
