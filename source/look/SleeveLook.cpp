/*
 * Draws buttons, combo boxes, menu frames and horizontal sliders, and maps font requests to the
 * Inter typefaces loaded by the base class. Components carry their style as properties, and the
 * theme and accents are looked up per component at each paint. For a button, drawButtonBackground
 * works out one body shape and hands it to one of four painters, while drawButtonText asks
 * labelInk for a colour that suits that same background, so a change to either side has to be
 * matched in the other. sharedSleeveLook gives its callers a common instance that lives only while
 * one of them holds it.
 */
#include "look/SleeveLook.h"

#include "look/Contrast.h"
#include "look/Palette.h"
#include "look/Theme.h"

namespace sleeve
{
namespace
{
    const juce::Colour lightInk { palette::lightThemeInk };
    const juce::Colour buttonTextLight { palette::darkThemeText };
    const juce::Colour buttonTextDim { palette::darkThemeDimText };
    const juce::Colour lightThemeText { palette::lightThemeText };
    const juce::Colour lightThemeDimText { palette::lightThemeDimText };
    const juce::Colour popupOutline { palette::popupOutline };
    const juce::Colour panelButtonTop { palette::panelKeyTop };
    const juce::Colour panelButtonBottom { palette::panelKeyBottom };

    constexpr float disabledButtonAlpha = 0.4f;
    constexpr float gearButtonCorner = 3.5f;
    constexpr float haloStep = 1.3f;
    constexpr juce::uint8 haloAlpha = 0x12;
    constexpr juce::uint8 glossAlpha = 0x47;
    constexpr juce::uint8 plainOutlineAlpha = 0x47;

    juce::Font semiBoldFont (float height)
    {
        // getTypefaceForFont recognises this pairing of default sans-serif name and style and
        // answers with Inter SemiBold; under another typeface name the request would pass to the
        // stock lookup.
        return juce::Font (juce::Font::getDefaultSansSerifFontName(), "SemiBold", height);
    }

    juce::String styleOf (const juce::Component& component)
    {
        // A component without the property yields an empty string, which matches no style, so it
        // is drawn as a plain button.
        return component.getProperties()[styleKey::sleeveStyle].toString();
    }

    bool isNav (const juce::Component& component)
    {
        return styleOf (component) == "nav";
    }

    // Segments and page tabs light up in the accent when they are chosen.
    bool isLitStyle (const juce::Component& component)
    {
        const auto style = styleOf (component);
        return style == "segment" || style == "nav";
    }

    bool isPrimary (const juce::Component& component)
    {
        // An unset property converts to false, so a button has to be marked to count as primary.
        return static_cast<bool> (component.getProperties()[styleKey::primary]);
    }

    float enabledFactor (const juce::Component& component, float disabledAlpha)
    {
        return component.isEnabled() ? 1.0f : disabledAlpha;
    }

    // The body every button style fills: the button less one pixel all round.
    struct ButtonBody
    {
        juce::Rectangle<float> area;
        float corner;
        // 1 when enabled, otherwise disabledButtonAlpha; the plain and panel painters multiply
        // their alphas by it.
        float enabled;
    };

    // A 100 by 30 button gives a 98 by 28 body with a corner of 14, a full pill, or 3.5 on the
    // Gear view. The clamps keep a button under 2 px from producing negative sizes.
    ButtonBody buttonBodyOf (const juce::Button& button)
    {
        const auto w = juce::jmax (0.0f, static_cast<float> (button.getWidth()) - 2.0f);
        const auto h = juce::jmax (0.0f, static_cast<float> (button.getHeight()) - 2.0f);
        return { { 1.0f, 1.0f, w, h },
                 glass::isGear (button) ? gearButtonCorner : h / 2.0f,
                 enabledFactor (button, disabledButtonAlpha) };
    }

    void drawLitOffBackground (juce::Graphics& g, const ButtonBody& body, juce::Colour ink, bool light,
                               bool highlighted, bool down)
    {
        // Pressed wins over hovered, and the theme matters only at rest.
        const auto alpha = down ? 0.16f : highlighted ? 0.1f : light ? 0.06f : 0.045f;
        g.setColour (ink.withAlpha (alpha));
        g.fillRoundedRectangle (body.area, body.corner);
    }

    void drawLitOnBackground (juce::Graphics& g, const ButtonBody& body, juce::Colour accent, juce::Colour accent2)
    {
        // The fill may be deeper than the accents so that its ink reads on it. labelInk calls
        // litFill with the same two accents, which is what keeps the label matched to this fill.
        const auto fill = contrast::litFill (accent, accent2);
        const auto w = body.area.getWidth();
        const auto h = body.area.getHeight();

        g.setColour (accent.withAlpha (haloAlpha));

        // Three translucent layers, largest first, reach 3.9, 2.6 and 1.3 px beyond the body. They
        // overlap, so the glow grows stronger towards the button. The largest starts at -2.9,
        // outside the button's own bounds. The corner grows by the same amount to keep the curves
        // parallel.
        for (int n = 3; n >= 1; --n)
        {
            const auto grow = haloStep * static_cast<float> (n);
            g.fillRoundedRectangle (1.0f - grow, 1.0f - grow, juce::jmax (0.0f, w + 2.0f * grow),
                                    juce::jmax (0.0f, h + 2.0f * grow), body.corner + grow);
        }

        // The gradient runs between opposite corners of the body, from (1, 1) to (w + 1, h + 1),
        // so both end colours are reached inside it.
        g.setGradientFill (juce::ColourGradient (fill.from, 1.0f, 1.0f, fill.to, w + 1.0f, h + 1.0f, false));
        g.fillRoundedRectangle (body.area, body.corner);

        g.setColour (glass::white.withAlpha (glossAlpha));
        // Starting 0.55 corners in and giving up 1.1 corners of width centres the gloss line and
        // keeps it off the curved ends: with w 98 and corner 14 it runs from 8.7 to 91.3, 7.7 px
        // short of the body on each side.
        g.fillRoundedRectangle (1.0f + 0.55f * body.corner, 2.6f, juce::jmax (0.0f, w - 1.1f * body.corner), 1.0f, 0.5f);
    }

    // primaryInk also uses the first two of these to work out the ground under the label, so
    // changing them changes the measured contrast as well.
    constexpr float plainFillAlpha = 0.04f, plainHoverFillAlpha = 0.13f, plainDownFillAlpha = 0.22f;
    constexpr float panelHoverLift = 0.18f;

    void drawPlainBackground (juce::Graphics& g, const ButtonBody& body, juce::Colour ink, juce::Colour accent,
                              bool primary, bool highlighted, bool down)
    {
        const auto fillAlpha = down ? plainDownFillAlpha : highlighted ? plainHoverFillAlpha : plainFillAlpha;
        // withAlpha replaces the colour's own alpha, so accent and ink give equally faint fills.
        g.setColour ((primary ? accent : ink).withAlpha (fillAlpha * body.enabled));
        g.fillRoundedRectangle (body.area, body.corner);

        // Hovering gives any plain button the accent outline that a primary one has at rest.
        const auto outline = primary || highlighted ? accent : ink.withAlpha (plainOutlineAlpha);
        g.setColour (outline.withMultipliedAlpha (body.enabled));
        g.drawRoundedRectangle (body.area, body.corner, 1.0f);
    }

    // A machined key on the Gear view's front panel: drop shadow, brushed body, lit top edge;
    // its warm brown turns grey in black and white.
    void drawPanelBackground (juce::Graphics& g, const juce::Component& key, const ButtonBody& body, juce::Colour accent,
                              bool primary, bool highlighted, bool down)
    {
        const auto bodyTop = glass::monoColour (key, panelButtonTop), bodyBottom = glass::monoColour (key, panelButtonBottom);
        const auto e = body.enabled;
        const auto w = body.area.getWidth();
        const auto h = body.area.getHeight();

        // The shadow is painted first and sits 1.2 px lower than the body, so once the body covers
        // it only a thin strip shows along the bottom.
        g.setColour (glass::black.withAlpha (0.55f * e));
        g.fillRoundedRectangle (1.0f, 2.2f, w, h, body.corner);

        // A pressed key drops the hover lift even though the pointer is still over it; together
        // with the dimmer top edge below, this makes it look pushed in.
        const auto top = highlighted && ! down ? bodyTop.brighter (panelHoverLift) : bodyTop;
        // The gradient is vertical, since both ends share x 0. Both colours take the enabled
        // factor as alpha, which lets the shadow and panel show through a disabled key.
        g.setGradientFill (juce::ColourGradient (top.withAlpha (e), 0.0f, 1.0f,
                                                 bodyBottom.withAlpha (e), 0.0f, h + 1.0f, false));
        g.fillRoundedRectangle (body.area, body.corner);

        g.setColour (glass::white.withAlpha ((down ? 0.05f : 0.2f) * e));
        g.fillRoundedRectangle (4.0f, 2.0f, juce::jmax (0.0f, w - 6.0f), 1.0f, 0.5f);

        if (primary)
        {
            // The accent outline goes on last, over the body and the lit edge, and marks the main
            // action without changing the key's fill.
            g.setColour (accent.withMultipliedAlpha (e));
            g.drawRoundedRectangle (body.area, body.corner, 1.0f);
        }
    }

    // The main action's label is in its accent, lifted, and kept readable on the button's body:
    // the Gear panel's dark key, or the window's ground under the accent's faint fill.
    juce::Colour primaryInk (const juce::Button& button, bool highlighted)
    {
        const auto accent = glass::accentOf (button);
        // On a key this is the top colour, the lighter end of the gradient and so the harder one
        // for pale lettering. Elsewhere the faint accent is first flattened onto the window's
        // ground, because contrast has to be measured against what is really seen.
        const auto body = glass::isGear (button)
                              ? glass::monoColour (button, highlighted ? panelButtonTop.brighter (panelHoverLift) : panelButtonTop)
                              : contrast::over (accent.withAlpha (highlighted ? plainHoverFillAlpha : plainFillAlpha),
                                                glass::groundOf (button));
        // awayFrom returns the lifted accent unchanged when it already reaches its default of 4.5,
        // and otherwise moves it towards black or white.
        return contrast::awayFrom (accent.brighter (0.2f), body);
    }

    juce::Colour labelInk (const juce::Button& button, bool highlighted)
    {
        const auto gear = glass::isGear (button);
        const auto light = glass::isLight (button);
        // Gear keys are dark on either theme, so their labels stay pale even when the theme is
        // light.
        const auto bright = gear || ! light ? buttonTextLight : lightThemeText;
        const auto dim = gear ? buttonTextDim.brighter (0.15f) : light ? lightThemeDimText : buttonTextDim;

        juce::Colour colour;

        // A chosen segment or tab takes the ink that litFill paired with its fill. An unchosen one
        // is dim at rest and bright under the pointer. Other buttons ignore the toggle state here.
        if (isLitStyle (button))
            colour = button.getToggleState() ? contrast::litFill (glass::accentOf (button), glass::accent2Of (button)).ink
                                             : highlighted ? bright : dim;
        else
            colour = isPrimary (button) ? primaryInk (button, highlighted) : bright;

        // Fading comes last, so the ink is chosen at full strength and a disabled label then drops
        // to 40 % of its alpha.
        return colour.withMultipliedAlpha (enabledFactor (button, disabledButtonAlpha));
    }
} // namespace

juce::Colour SleeveLook::buttonTextColour (const juce::Button& button, bool highlighted)
{
    return labelInk (button, highlighted);
}

// The picture source is only stored at construction; the knob image is not fetched until something
// calls it.
SleeveLook::SleeveLook()
    : SleeveLook (loadEmbeddedInter(), [] (int skin) { return glass::loadSkinImage (skin, "gear_knob_png"); })
{
}

SleeveLook::SleeveLook (InterTypefaces typefaces, KnobPictureSource source)
    : GlassLook (std::move (typefaces)), knobPictureSource (std::move (source))
{
    // These are the look's defaults, used where a component sets no colour of its own. The tooltip
    // and scroll bar entries are the ones the base class reads in drawTooltip and drawScrollbar.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (palette::popupBackground));
    setColour (juce::PopupMenu::textColourId, juce::Colour (palette::darkThemeText));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff3a2440));
    setColour (juce::PopupMenu::highlightedTextColourId, glass::white);
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (palette::darkThemeDimText));
    setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (palette::popupBackground));
    setColour (juce::TooltipWindow::textColourId, juce::Colour (palette::darkThemeText));
    setColour (juce::TooltipWindow::outlineColourId, juce::Colour (palette::popupOutline));
    setColour (juce::ComboBox::textColourId, juce::Colour (palette::darkThemeText));
    setColour (juce::ComboBox::arrowColourId, juce::Colour (palette::darkThemeDimText));
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (palette::popupOutline));
}

juce::Colour SleeveLook::inkOf (const juce::Component& component)
{
    return glass::isLight (component) ? lightInk : glass::white;
}

//==============================================================================
juce::Typeface::Ptr SleeveLook::getTypefaceForFont (const juce::Font& font)
{
    // Only the default sans-serif name is mapped to Inter, so a font asked for by another name
    // keeps its own typeface. Testing the regular weight here also guarantees the last line a
    // typeface to fall back on.
    if (font.getTypefaceName() != juce::Font::getDefaultSansSerifFontName() || interRegular == nullptr)
        return juce::LookAndFeel::getTypefaceForFont (font);

    // Lower case without spaces or hyphens makes "Semi-Bold", "Semi Bold" and "SemiBold" all read
    // "semibold".
    const auto style = font.getTypefaceStyle().toLowerCase().removeCharacters (" -");
    juce::Typeface::Ptr chosen;

    // This test has to precede the one for "bold", because "semibold" contains that word and would
    // otherwise be given the bold weight.
    if (style.contains ("semibold"))
        chosen = interSemiBold;
    else if (style.contains ("bold") || style.contains ("black"))
        chosen = interBold;
    else if (style.contains ("medium"))
        chosen = interMedium;
    else
        chosen = interRegular;

    // A weight whose font could not be read is replaced by the regular one, already known to be
    // present.
    return chosen != nullptr ? chosen : interRegular;
}

//==============================================================================
void SleeveLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                       bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The body is computed once so that all four painters share the same area, corner and enabled
    // factor. An unchosen segment on the Gear view becomes a panel key, and the same segment once
    // chosen becomes a lit pill.
    const auto body = buttonBodyOf (button);
    const auto lit = isLitStyle (button);
    const auto on = button.getToggleState();
    const auto accent = glass::accentOf (button);

    // A chosen segment keeps its accent even on the Gear view's panel, so the choice reads at a glance.
    if (glass::isGear (button) && ! (lit && on))
        drawPanelBackground (g, button, body, accent, isPrimary (button), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    else if (lit && on)
        drawLitOnBackground (g, body, accent, glass::accent2Of (button));
    else if (lit)
        drawLitOffBackground (g, body, inkOf (button), glass::isLight (button),
                              shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    else
        drawPlainBackground (g, body, inkOf (button), accent, isPrimary (button),
                             shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

juce::Font SleeveLook::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    const auto height = static_cast<float> (buttonHeight);

    // At a height of 30 a tab's text is 13.2 and other labels are 14.4; the caps take over at
    // heights of about 39 and 40.
    if (isNav (button))
        return glass::labelFont (juce::jmin (0.44f * height, 17.0f));

    return semiBoldFont (juce::jmin (0.48f * height, 19.0f));
}

void SleeveLook::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                 bool shouldDrawButtonAsHighlighted, bool)
{
    g.setColour (buttonTextColour (button, shouldDrawButtonAsHighlighted));
    g.setFont (getTextButtonFont (button, button.getHeight()));

    // Capitals are applied only to the drawn copy, so the button's stored text is unchanged.
    const auto text = isNav (button) ? button.getButtonText().toUpperCase() : button.getButtonText();
    // The text stays on one line between 6 px margins and may be squeezed to 80 % of its width
    // before it is cut short.
    g.drawFittedText (text, { 6, 0, juce::jmax (0, button.getWidth() - 12), juce::jmax (0, button.getHeight()) },
                      juce::Justification::centred, 1, 0.8f);
}

//==============================================================================
void SleeveLook::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);

    // Passing true counts the box's children, so the hover tint stays on while the pointer is over
    // the text label.
    g.setColour (inkOf (box).withAlpha (box.isMouseOver (true) ? 0.1f : 0.045f));
    g.fillRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, (h - 1.0f) / 2.0f);

    juce::Path chevron;
    // The chevron is 8 px wide and 4 px high, centred 14 px from the right edge.
    chevron.startNewSubPath (w - 18.0f, h / 2.0f - 2.0f);
    chevron.lineTo (w - 14.0f, h / 2.0f + 2.0f);
    chevron.lineTo (w - 10.0f, h / 2.0f - 2.0f);

    g.setColour (glass::accentOf (box).withMultipliedAlpha (enabledFactor (box, disabledButtonAlpha)));
    g.strokePath (chevron, juce::PathStrokeType (1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Font SleeveLook::getComboBoxFont (juce::ComboBox&)
{
    return semiBoldFont (13.5f);
}

void SleeveLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label ends at 10 + width - 32, which is 22 px from the right edge. The chevron starts at
    // 18 px, so 4 px stay free between them.
    label.setBounds (10, 0, box.getWidth() - 32, box.getHeight());
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void SleeveLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (popupOutline);
    // The frame is drawn after the fill, which would otherwise cover it.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height)), 1.0f);
}

//==============================================================================
void SleeveLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                   float sliderPos, float minSliderPos, float maxSliderPos,
                                   juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Only the plain horizontal slider is drawn here; vertical, bar and multi-thumb styles keep
    // the stock drawing.
    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto e = enabledFactor (slider, disabledButtonAlpha);
    const auto left = static_cast<float> (x);
    const auto cy = static_cast<float> (y) + static_cast<float> (height) / 2.0f;
    // This is the middle of the track in pixels, not a value, so the bar vanishes only when the
    // thumb stands exactly there.
    const auto mid = left + static_cast<float> (width) / 2.0f;

    g.setColour (inkOf (slider).withAlpha (0.14f * e));
    g.fillRoundedRectangle (left, cy - 1.5f, static_cast<float> (width), 3.0f, 1.5f);

    // The value bar grows from the middle, so a centred value shows as no change.
    g.setColour (glass::accentOf (slider).withMultipliedAlpha (e));
    // Taking the smaller end and the absolute distance covers both directions: on a track from 0
    // to 200, a thumb at 60 gives a bar from 60 to 100 and one at 140 a bar from 100 to 140.
    g.fillRoundedRectangle (juce::jmin (sliderPos, mid), cy - 1.5f, std::abs (sliderPos - mid), 3.0f, 1.5f);

    g.setColour ((glass::isLight (slider) ? lightThemeText : buttonTextLight).withMultipliedAlpha (e));
    // The thumb is drawn last to hide the end of the value bar, and reaches 6 px either side of
    // sliderPos.
    g.fillEllipse (sliderPos - 6.0f, cy - 6.0f, 12.0f, 12.0f);
}

//==============================================================================
std::shared_ptr<SleeveLook> sharedSleeveLook()
{
    // The lock covers both the check and the creation, so two threads cannot each find the pointer
    // empty and build a look of their own. A second caller spins while the first one constructs
    // it, font loading included.
    static juce::SpinLock lock;
    // Being weak, this does not keep the look alive: it goes when the last caller lets go, and a
    // later call builds a new one. Callers therefore have to hold the returned pointer for as long
    // as components use the look.
    static std::weak_ptr<SleeveLook> current;

    const juce::SpinLock::ScopedLockType hold (lock);

    // Locking the weak pointer takes shared ownership in one step, so the look cannot be destroyed
    // between the test and the return.
    if (auto look = current.lock())
        return look;

    auto look = std::make_shared<SleeveLook>();
    current = look;
    return look;
}
} // namespace sleeve
