/*
 * Draws and drives a round lamp button that clicks as one kind and is held down as the other.
 * Mouse presses go through juce::Button, while holds from the keyboard or a screen reader live in
 * keyHeld, and setHeldByKey announces their changes through onStateChange. paintButton sends the
 * disc from discBounds to the panel or the flat painter, and both finish in paintGlyph. The lit
 * flag comes from the owner through setLit; a click doesn't change it here, though it decides the
 * colours, the glyph and the checked state.
 */
#include "controls/RoundButton.h"

#include "look/Contrast.h"
#include "look/Palette.h"
#include "look/Theme.h"

namespace
{
    constexpr float discInset = 10.0f;
    constexpr float glyphUnit = 0.16f;          // of the disc's diameter

    const juce::Colour stopLamp { 0xffe8402e };
    const juce::Colour reverseLamp { 0xffffaa2e };
    const juce::Colour cream { palette::panelCreamInk };
    const juce::Colour litPanelGlyph { 0xff240a06 };
    const juce::Colour restFlatGlyph { palette::darkThemeText };
    const juce::Colour discTop { 0xff37313d };
    const juce::Colour discBottom { 0xff0b0a0e };

    constexpr juce::uint8 panelShadowAlpha = 0x8c;
    constexpr juce::uint8 flatShadowAlpha = 0x80;
    constexpr juce::uint8 lampRingAlpha = 0x14;
    constexpr juce::uint8 glossAlpha = 0x1a;
    constexpr float hoverOnAmount = 0.22f;
    constexpr int glowRings = 4;

    bool isRightButton (const juce::MouseEvent& e)
    {
        return e.mods.isRightButtonDown();
    }

    juce::Colour alphaByte (juce::Colour colour, juce::uint8 alpha)
    {
        return colour.withAlpha (alpha);
    }
}

RoundButton::RoundButton (Kind k, const juce::String& name)
    : juce::Button (name), kind (k)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

// Stores the flag without asking for a repaint, so a changed lamp shows the next time something
// repaints the button.
void RoundButton::setLit (bool shouldBeLit)
{
    lit = shouldBeLit;
}

void RoundButton::setPanelStyle (bool shouldUsePanelStyle)
{
    if (panelStyle != shouldUsePanelStyle)
    {
        panelStyle = shouldUsePanelStyle;
        repaint();
    }
}

juce::Rectangle<float> RoundButton::discBounds (float width, float height) noexcept
{
    // The floor of zero gives a button of 10 pixels or less an empty disc, which paintButton
    // skips. A 60 by 50 button gets q = 40, placed at (10, 5).
    const auto q = juce::jmax (0.0f, juce::jmin (width, height) - discInset);
    return { width / 2.0f - q / 2.0f, height / 2.0f - q / 2.0f, q, q };
}

RoundButton::Glyph RoundButton::glyphFor (Kind kind, bool lit) noexcept
{
    if (kind == Kind::reverse)
        return Glyph::rewind;

    return lit ? Glyph::play : Glyph::pause;
}

float RoundButton::flatGlowAlpha (Kind kind, bool lit, bool highlighted) noexcept
{
    // Lit is tested before hover, so a lit button glows the same with or without the pointer on
    // it.
    if (lit)
        return 0.09f;

    if (highlighted)
        return 0.055f;

    return kind == Kind::stop ? 0.028f : 0.0f;
}

//==============================================================================
namespace
{
    /** STOP and REVERSE as a screen reader sees them: toggle buttons, checked while their lamp is
        lit. STOP's press and toggle are its click; REVERSE's latch it on and off, as nobody can
        hold a screen reader's action down. */
    class RoundButtonAccessibility final : public juce::AccessibilityHandler
    {
    public:
        explicit RoundButtonAccessibility (RoundButton& b)
            : juce::AccessibilityHandler (b, juce::AccessibilityRole::toggleButton, actionsFor (b)), button (b)
        {
        }

        juce::AccessibleState getCurrentState() const override
        {
            // Checked follows lit and not keyHeld, so a latched REVERSE reads as checked once the
            // owner has lit its lamp.
            auto state = juce::AccessibilityHandler::getCurrentState().withCheckable();
            return button.isLit() ? state.withChecked() : state;
        }

    private:
        // Static because its result is an argument to the base class constructor, which runs
        // before the button member is bound.
        static juce::AccessibilityActions actionsFor (RoundButton& b)
        {
            const auto act = [&b]
            {
                if (b.getKind() == RoundButton::Kind::stop)
                    b.triggerClick();
                else
                    b.setHeldByKey (! b.isHeldByKey());
            };

            return juce::AccessibilityActions {}
                .addAction (juce::AccessibilityActionType::press, act)
                .addAction (juce::AccessibilityActionType::toggle, act);
        }

        RoundButton& button;
    };
}

std::unique_ptr<juce::AccessibilityHandler> RoundButton::createAccessibilityHandler()
{
    return std::make_unique<RoundButtonAccessibility> (*this);
}

bool RoundButton::isPressKey (const juce::KeyPress& key) noexcept
{
    const auto code = key.getKeyCode();
    // With a modifier down the key is refused, so a shortcut such as Ctrl+Space isn't taken by the
    // button.
    return (code == juce::KeyPress::spaceKey || code == juce::KeyPress::returnKey)
           && ! key.getModifiers().isAnyModifierKeyDown();
}

void RoundButton::setHeldByKey (bool shouldBeHeld)
{
    // A repeated key sends the same value again; returning here keeps that from repainting and
    // calling the owner each time.
    if (keyHeld == shouldBeHeld)
        return;

    keyHeld = shouldBeHeld;
    repaint();

    // juce::Button calls this same callback when the mouse changes its state, so the owner hears
    // of both kinds of hold in one place.
    if (onStateChange)
        onStateChange();
}

bool RoundButton::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled() || ! isPressKey (key))
        return false;

    // A held key repeats: STOP clicks once per stroke, REVERSE stays held.
    if (kind == Kind::stop)
    {
        if (! keyHeld)
            triggerClick();

        // Set directly and not through setHeldByKey: for STOP the flag only marks that the stroke
        // has had its click, so the owner isn't told of a hold.
        keyHeld = true;
    }
    else
    {
        setHeldByKey (true);
    }

    return true;
}

bool RoundButton::keyStateChanged (bool)
{
    if (! keyHeld)
        return false;

    // The callback doesn't say which key changed, so both are polled. Letting go of Space while
    // Enter is still down keeps the hold.
    const auto stillDown = juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey)
                           || juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::returnKey);

    if (stillDown)
        return true;

    if (kind == Kind::stop)
        keyHeld = false;
    else
        setHeldByKey (false);

    return true;
}

void RoundButton::focusLost (FocusChangeType)
{
    // Reverse never sticks on because the keyboard went elsewhere while Space was down.
    if (kind == Kind::stop)
        keyHeld = false;
    else
        setHeldByKey (false);
}

void RoundButton::mouseDown (const juce::MouseEvent& e)
{
    if (isRightButton (e))
    {
        if (onRightClick)
            onRightClick();

        return;
    }

    juce::Button::mouseDown (e);
}

void RoundButton::mouseUp (const juce::MouseEvent& e)
{
    // JUCE leaves the released button in a mouse-up event's modifiers, so the test that kept the
    // press from juce::Button also matches its release.
    if (! isRightButton (e))
        juce::Button::mouseUp (e);
}

void RoundButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! isRightButton (e))
        juce::Button::mouseDrag (e);
}

void RoundButton::paintButton (juce::Graphics& g, bool highlighted, bool pressedDown)
{
    // juce::Button knows nothing of keyHeld, so a REVERSE held by key has to be added here to look
    // pressed. STOP needs no such help, as triggerClick flashes it down.
    const auto down = pressedDown || (kind == Kind::reverse && keyHeld);
    const auto disc = discBounds ((float) getWidth(), (float) getHeight());

    if (disc.isEmpty())
        return;

    if (panelStyle)
        paintPanel (g, disc, highlighted, down);
    else
        paintFlat (g, disc, highlighted, down);
}

void RoundButton::loadPicturesFor (int skin)
{
    if (skin == picturesSkin)
        return;

    const auto stopKind = kind == Kind::stop;
    offPicture = glass::loadSkinImage (skin, stopKind ? "gear_button_red_off_png" : "gear_button_amber_off_png");
    onPicture = glass::loadSkinImage (skin, stopKind ? "gear_button_red_on_png" : "gear_button_amber_on_png");
    // Recorded even when a picture came back invalid, so a missing one isn't looked up again on
    // each paint; paintPanel checks isValid before drawing.
    picturesSkin = skin;
}

void RoundButton::paintPanel (juce::Graphics& g, juce::Rectangle<float> disc, bool highlighted, bool down)
{
    const auto stopKind = kind == Kind::stop;
    loadPicturesFor (glass::skinOf (*this));
    const auto& off = offPicture;
    const auto& on = onPicture;
    const auto lamp = glass::monoColour (*this, stopKind ? stopLamp : reverseLamp);

    g.setColour (alphaByte (glass::black, panelShadowAlpha));
    g.fillEllipse (disc.translated (0.0f, 2.5f));

    if (lit)
    {
        g.setColour (alphaByte (lamp, lampRingAlpha));

        // The rings are translucent discs that reach 2, 4, 6 and 8 pixels past the edge. They
        // overlap, so the glow is strongest next to the disc and fades outwards.
        for (int j = 1; j <= glowRings; ++j)
            g.fillEllipse (disc.expanded (2.0f * (float) j));
    }

    const auto onAmount = lit ? 1.0f : (highlighted ? hoverOnAmount : 0.0f);
    // A press lowers the picture by 1 pixel while its shadow stays 2.5 pixels down, which makes
    // the button look pushed in.
    const auto picture = down ? disc.translated (0.0f, 1.0f) : disc;

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // Images are drawn with the opacity of the current colour. Without this reset the shadow's
    // 0x8c alpha would leave the picture about 55% opaque, and a ring's alpha fainter still.
    g.setOpacity (1.0f);

    if (off.isValid())
        g.drawImage (glass::monoImage (*this, off), picture, juce::RectanglePlacement::stretchToFit);

    // The lit picture is laid over the unlit one, so hover at 0.22 hints at the lamp and a lit
    // button covers it at full strength.
    if (onAmount > 0.0f && on.isValid())
    {
        g.setOpacity (onAmount);
        g.drawImage (glass::monoImage (*this, on), picture, juce::RectanglePlacement::stretchToFit);
        g.setOpacity (1.0f);
    }

    paintGlyph (g, disc, lit ? litPanelGlyph : glass::monoColour (*this, cream));
}

void RoundButton::paintFlat (juce::Graphics& g, juce::Rectangle<float> disc, bool highlighted, bool down)
{
    // In black and white the light theme's accents are dark greys, which on this dark disc would
    // make a lit button look duller than an unlit one; it lights in the pale greys instead.
    const auto mono = glass::isMono (*this);
    const auto accent = mono ? juce::Colour (palette::monoAccentOnDark) : glass::accentOf (*this);
    const auto accent2 = mono ? juce::Colour (palette::monoAccent2OnDark) : glass::accent2Of (*this);
    // The two fill colours and the ink come as a set, so the glyph of a lit disc must use
    // litInks.ink to suit the gradient under it.
    const auto litInks = contrast::litFill (accent, accent2);
    const auto glow = flatGlowAlpha (kind, lit, highlighted);
    const auto centre = disc.getCentre();

    if (glow > 0.0f)
    {
        g.setColour ((lit ? accent2 : accent).withAlpha (glow));

        for (int i = 1; i <= glowRings; ++i)
            g.fillEllipse (disc.expanded (1.2f * (float) i));
    }

    g.setColour (alphaByte (glass::black, flatShadowAlpha));
    g.fillEllipse (disc.translated (0.0f, 2.0f));

    if (lit)
    {
        g.setGradientFill (juce::ColourGradient (litInks.from, disc.getTopLeft(), litInks.to, disc.getBottomRight(), false));
    }
    else
    {
        // A press outranks hover. This brightening is for the unlit disc; a lit one looks the same
        // in this style whether hovered or pressed.
        const auto top = discTop.brighter (down ? 0.3f : (highlighted ? 0.15f : 0.0f));
        g.setGradientFill (juce::ColourGradient (top, centre.x, disc.getY(), discBottom, centre.x, disc.getBottom(), false));
    }

    g.fillEllipse (disc);

    if (kind == Kind::reverse || lit)
    {
        g.setColour (glass::white.withAlpha (lit ? 0.55f : 0.24f));
        // A stroke is centred on its outline, so each ring is inset by half its thickness, 0.6 for
        // 1.2 here and 1.0 for 2.0 below, to stay inside the disc.
        g.drawEllipse (disc.reduced (0.6f), 1.2f);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (accent, disc.getX(), centre.y, accent2, disc.getRight(), centre.y, false));
        g.drawEllipse (disc.reduced (1.0f), 2.0f);
    }

    // A soft highlight across the top of the disc.
    glyphPath.clear();
    // Angles are radians clockwise from the top, so the band runs about 60 degrees to each side,
    // and the 0.8 inner proportion keeps it thin. glyphPath is only borrowed here; paintGlyph
    // clears it before building the glyph.
    glyphPath.addPieSegment (disc.reduced (3.5f), -1.05f, 1.05f, 0.8f);
    g.setColour (alphaByte (glass::white, glossAlpha));
    g.fillPath (glyphPath);

    paintGlyph (g, disc, lit ? litInks.ink : restFlatGlyph);
}

void RoundButton::paintGlyph (juce::Graphics& g, juce::Rectangle<float> disc, juce::Colour colour)
{
    // All glyph sizes are multiples of v, so they scale with the disc. A disc 50 wide gives v = 8,
    // and the pause bars are then 2.8 wide and 16 high with a gap of 4 between them.
    const auto v = glyphUnit * disc.getWidth();
    const auto cx = disc.getCentreX(), cy = disc.getCentreY();

    glyphPath.clear();

    switch (glyphFor (kind, lit))
    {
        case Glyph::rewind:
            glyphPath.addTriangle (cx - 1.2f * v, cy, cx - 0.1f * v, cy - 0.8f * v, cx - 0.1f * v, cy + 0.8f * v);
            // This triangle's tip touches the middle of the first one's base at cx - 0.1 v, so the
            // two read as one double arrow pointing left.
            glyphPath.addTriangle (cx - 0.1f * v, cy, cx + v, cy - 0.8f * v, cx + v, cy + 0.8f * v);
            break;

        case Glyph::pause:
            glyphPath.addRectangle (cx - 0.6f * v, cy - v, 0.35f * v, 2.0f * v);
            glyphPath.addRectangle (cx + 0.25f * v, cy - v, 0.35f * v, 2.0f * v);
            break;

        case Glyph::play:
            glyphPath.addTriangle (cx - 0.7f * v, cy - v, cx - 0.7f * v, cy + v, cx + v, cy);
            break;
    }

    g.setColour (colour);
    g.fillPath (glyphPath);
}
