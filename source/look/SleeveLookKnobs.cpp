#include "look/SleeveLook.h"

#include "look/Palette.h"
#include "look/Skin.h"
#include "look/Theme.h"

// The two rotary knobs of the installed look: the modern dark knob with an accent arc, and the
// Gear view's 1970s panel knob with ticks, printed marks and a picture or vector cap.
namespace sleeve
{
namespace
{
    const juce::Colour pointerLight { palette::darkThemeText };
    const juce::Colour darkCapTop { 0xff3a3540 };
    const juce::Colour darkCapBottom { 0xff0c0b0f };
    const juce::Colour cream { palette::panelCreamInk };
    const juce::Colour panelLightInk { palette::panelLightInk };
    const juce::Colour panelDarkInk { palette::panelDarkInk };
    const juce::Colour pictureKnobPointer { 0xff141210 };
    const juce::Colour vectorBodyTop { 0xff46403b };
    const juce::Colour vectorBodyBottom { 0xff0b0a09 };
    const juce::Colour plateTop { 0xff5a534c };
    const juce::Colour plateBottom { 0xff17140f };
    const juce::Colour capLight { 0xfff2efe8 };
    const juce::Colour capShade { 0xff7d7870 };
    const juce::Colour capPointer { plateBottom };    // cut in the same dark as the selector plate's foot

    constexpr float darkKnobDisabledAlpha = 0.32f;
    constexpr float panelKnobDisabledAlpha = 0.36f;
    constexpr int maximumSteps = 12;
    constexpr int continuousTicks = 10;
    constexpr int knurlLines = 40;

    // The knob picture is 300 pixels square, centred on (150, 150), its cap 143 pixels in radius
    // and its pointer groove 99 pixels long.
    constexpr float knobPictureCentre = 150.0f;
    constexpr float knobPictureRadius = 143.0f;
    constexpr float knobPicturePointer = 99.0f;

    /** The number of steps of a slider that clicks between a few values, or 0 for a continuous one. */
    int stepCountOf (const juce::Slider& slider)
    {
        const auto interval = slider.getInterval();

        if (! (interval > 0.0))
            return 0;

        const auto steps = (slider.getMaximum() - slider.getMinimum()) / interval;
        return steps >= 0.5 && steps < maximumSteps + 0.5 ? juce::roundToInt (steps) : 0;
    }

    void drawRadialLine (juce::Graphics& g, juce::Point<float> centre, float from, float to, float angle, float thickness)
    {
        g.drawLine ({ centre.getPointOnCircumference (from, angle), centre.getPointOnCircumference (to, angle) }, thickness);
    }

    void fillDot (juce::Graphics& g, juce::Point<float> centre, float diameter)
    {
        g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
    }

    void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float thickness)
    {
        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
        g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The printed label of one tick, set beside the tick on the knob's left and right and
    // centred above it at the top and bottom.
    void drawTickLabel (juce::Graphics& g, const juce::String& text, juce::Point<float> anchor, float angle, float s)
    {
        const auto side = std::sin (angle);

        if (side < -0.25f)
            g.drawText (text, juce::Rectangle<float> (anchor.x - 60.0f * s, anchor.y - 7.0f * s, 60.0f * s, 10.0f * s),
                        juce::Justification::centredRight, false);
        else if (side > 0.25f)
            g.drawText (text, juce::Rectangle<float> (anchor.x, anchor.y - 7.0f * s, 60.0f * s, 10.0f * s),
                        juce::Justification::centredLeft, false);
        else
            g.drawText (text, juce::Rectangle<float> (anchor.x - 30.0f * s, anchor.y - 9.0f * s, 60.0f * s, 10.0f * s),
                        juce::Justification::centred, false);
    }

    /** One paint of a Gear panel knob: where it sits, how far it has turned, and how it is lit. */
    constexpr float largestPrintScale = 3.0f;

    /** How much larger than at the default window the knob's printing is drawn: as the editor
        sets it, and the default size for a missing or nonsensical value. */
    float printScaleOf (const juce::Component& c)
    {
        const auto s = static_cast<float> (static_cast<double> (c.getProperties().getWithDefault (styleKey::printScale, 1.0)));
        return std::isfinite (s) ? juce::jlimit (1.0f, largestPrintScale, s) : 1.0f;
    }

    struct PanelKnob
    {
        juce::Point<float> centre;
        float radius = 0.0f;
        float startAngle = 0.0f, span = 0.0f, valueAngle = 0.0f;
        float sliderPos = 0.0f;
        float e = 1.0f;             // the opacity: dimmed when disabled
        bool hover = false;
        float printScale = 1.0f;    // the printed scale's size against the default window's
        juce::Colour accent;
        const juce::Component* owner = nullptr;

        /** A colour of the knob's own (its warm browns and creams) as the look shows it: grey
            in black and white. */
        juce::Colour inLook (juce::Colour c) const { return owner != nullptr ? glass::monoColour (*owner, c) : c; }
    };

    void drawSelectorPlate (juce::Graphics& g, const PanelKnob& k)
    {
        const auto centre = k.centre;
        const auto radius = k.radius, valueAngle = k.valueAngle, e = k.e;
        juce::Path outline;
        outline.startNewSubPath (-0.36f * radius, 0.62f * radius);
        outline.lineTo (0.36f * radius, 0.62f * radius);
        outline.lineTo (0.13f * radius, -1.02f * radius);
        outline.lineTo (-0.13f * radius, -1.02f * radius);
        outline.closeSubPath();

        auto plate = outline.createPathWithRoundedCorners (0.12f * radius);
        plate.applyTransform (juce::AffineTransform::rotation (valueAngle).translated (centre.x, centre.y));

        g.setColour (glass::black.withAlpha (0.45f * e));
        g.fillPath (plate, juce::AffineTransform::translation (1.0f, 2.0f));

        g.setGradientFill (juce::ColourGradient (k.inLook (plateTop).withAlpha (e), centre.x - radius, centre.y - radius,
                                                 k.inLook (plateBottom).withAlpha (e), centre.x + radius, centre.y + radius, false));
        g.fillPath (plate);

        g.setColour (glass::white.withAlpha (0.25f * e));
        g.strokePath (plate, juce::PathStrokeType (0.7f));

        g.setColour (k.inLook (cream).withMultipliedAlpha (e));
        drawRadialLine (g, centre, 0.1f * radius, 0.92f * radius, valueAngle, 1.8f);
    }

    void drawPlainCap (juce::Graphics& g, const PanelKnob& k)
    {
        const auto centre = k.centre;
        const auto radius = k.radius, valueAngle = k.valueAngle, e = k.e;
        const auto cap = juce::Rectangle<float> (1.3f * radius, 1.3f * radius).withCentre (centre);

        g.setGradientFill (juce::ColourGradient (k.inLook (capLight).withAlpha (e), cap.getX(), cap.getY(),
                                                 k.inLook (capShade).withAlpha (e), cap.getRight(), cap.getBottom(), false));
        g.fillEllipse (cap);

        // Spun-metal glints: two light and two dark wedges across the cap.
        for (int w = 0; w < 4; ++w)
        {
            const auto glint = static_cast<float> (w) * juce::MathConstants<float>::halfPi + 0.6f;
            juce::Path wedge;
            wedge.addPieSegment (cap, glint - 0.22f, glint + 0.22f, 0.0f);
            g.setColour ((w % 2 == 0 ? glass::white : glass::black).withAlpha (0.16f * e));
            g.fillPath (wedge);
        }

        g.setColour (glass::black.withAlpha (0.55f * e));
        g.drawEllipse (cap, 0.9f);

        g.setColour (k.inLook (capPointer).withAlpha (e));
        drawRadialLine (g, centre, 0.14f * radius, 0.6f * radius, valueAngle, 2.2f);
        g.setColour (k.inLook (cream).withMultipliedAlpha (e));
        drawRadialLine (g, centre, 0.7f * radius, 0.97f * radius, valueAngle, 2.0f);
    }

    PanelKnob panelKnobIn (juce::Rectangle<float> area, float sliderPos, float startAngle, float endAngle,
                           const juce::Slider& slider, bool hasMarks)
    {
        PanelKnob k;

        // Printed marks need room around the knob, and sit it a little lower to clear the ones on
        // top; the printing, and so its room, grows with the window.
        const auto s = printScaleOf (slider);
        k.centre = { area.getCentreX(), area.getCentreY() + (hasMarks ? 5.0f * s : 0.0f) };
        k.radius = juce::jmax (8.0f, juce::jmin (area.getHeight() / 2.0f - (hasMarks ? 19.0f : 9.0f) * s,
                                                 area.getWidth() / 2.0f - (hasMarks ? 26.0f : 9.0f) * s));
        k.printScale = s;
        k.startAngle = startAngle;
        k.span = endAngle - startAngle;
        k.valueAngle = startAngle + sliderPos * k.span;
        k.sliderPos = sliderPos;
        k.e = slider.isEnabled() ? 1.0f : panelKnobDisabledAlpha;
        k.hover = slider.isEnabled() && slider.isMouseOverOrDragging();
        k.accent = glass::accentOf (slider);
        k.owner = &slider;
        return k;
    }

    /** The panel's printing: dark on a pale finish, cream on the Nova panel, else pale; grey
        like the rest of the panel in black and white. */
    juce::Colour panelInkOf (const juce::Component& c)
    {
        const auto ink = glass::isLight (c) ? panelDarkInk : glass::skinOf (c) == (int) Skin::nova ? cream : panelLightInk;
        return glass::monoColour (c, ink);
    }

    /** The scale printed round the knob: a tick per step, the current one lit, or ten ticks with
        every fifth longer for a continuous knob; and the marks' labels beside their ticks. */
    void drawPanelScale (juce::Graphics& g, const PanelKnob& k, int steps, const juce::StringArray& marks,
                         juce::Colour panelInk, juce::Colour currentColour)
    {
        const auto stepped = steps > 0;
        const auto ticks = stepped ? steps : continuousTicks;

        const auto s = k.printScale;
        g.setFont (glass::labelFont (8.0f * s));

        for (int i = 0; i <= ticks; ++i)
        {
            const auto fraction = static_cast<float> (i) / static_cast<float> (ticks);
            const auto angle = k.startAngle + k.span * fraction;
            // Measured in steps, so that a position halfway between two steps lights neither.
            const auto current = stepped && std::abs (static_cast<float> (i) - k.sliderPos * static_cast<float> (ticks)) < 0.5f;
            const auto major = ! current && (stepped || i % 5 == 0);

            g.setColour (current ? currentColour : panelInk.withAlpha ((major ? 0.8f : 0.45f) * k.e));
            const auto length = (current ? 8.0f : major ? 6.5f : 5.0f) * s;
            drawRadialLine (g, k.centre, k.radius + 3.0f * s, k.radius + length, angle, (current ? 1.8f : 1.1f) * s);

            if (i < marks.size() && marks[i].isNotEmpty())
                drawTickLabel (g, marks[i], k.centre.getPointOnCircumference (k.radius + 11.0f * s, angle), angle, s);
        }
    }

    /** The knob's shadow on the panel, down and to the right. */
    void drawKnobShadow (juce::Graphics& g, const PanelKnob& k)
    {
        g.setColour (glass::black.withAlpha (0.5f * k.e));
        g.fillEllipse (juce::Rectangle<float> (2.0f * (k.radius + 1.5f), 2.0f * (k.radius + 1.5f))
                           .withCentre (k.centre.translated (1.5f, 3.2f)));
    }

    /** The skin's knob picture, scaled to the knob, with its pointer drawn over the groove and an
        accent ring while the mouse is over it. */
    void drawPictureKnob (juce::Graphics& g, const PanelKnob& k, const juce::Image& picture)
    {
        const auto scale = k.radius / knobPictureRadius;

        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.setOpacity (k.e);
            g.drawImageTransformed (picture, juce::AffineTransform::scale (scale)
                                                 .translated (k.centre.x - knobPictureCentre * scale,
                                                              k.centre.y - knobPictureCentre * scale));
        }

        const auto pointer = knobPicturePointer * scale;
        g.setColour (k.inLook (pictureKnobPointer).withAlpha (k.e));
        drawRadialLine (g, k.centre, 0.3f * pointer, 0.92f * pointer, k.valueAngle, juce::jmax (1.5f, 0.15f * pointer));

        if (k.hover)
        {
            g.setColour (k.accent.withAlpha (0.55f));
            g.drawEllipse (juce::Rectangle<float> (2.0f * k.radius + 3.2f, 2.0f * k.radius + 3.2f).withCentre (k.centre), 1.0f);
        }
    }

    /** The drawn knob where there is no picture, and every selector: a dark body with a knurled
        edge that turns with the value, under a selector's plate or a spun-metal cap. */
    void drawVectorKnob (juce::Graphics& g, const PanelKnob& k, bool selector)
    {
        const auto inset = selector ? 0.14f * k.radius : 0.0f;
        const auto diameter = juce::jmax (0.0f, 2.0f * k.radius - 2.0f * inset);
        const juce::Rectangle<float> body (k.centre.x - k.radius + inset, k.centre.y - k.radius + inset, diameter, diameter);

        g.setGradientFill (juce::ColourGradient (k.inLook (vectorBodyTop).withAlpha (k.e), body.getX(), body.getY(),
                                                 k.inLook (vectorBodyBottom).withAlpha (k.e), body.getX(), body.getBottom(), false));
        g.fillEllipse (body);

        // The knurled edge turns with the value, as a real knob's grip would.
        g.setColour (glass::white.withAlpha (0.11f * k.e));

        for (int j = 0; j < knurlLines; ++j)
            drawRadialLine (g, k.centre, 0.86f * diameter / 2.0f, 0.985f * diameter / 2.0f,
                            k.valueAngle + static_cast<float> (j) * juce::MathConstants<float>::twoPi / knurlLines, 0.8f);

        g.setColour (glass::white.withAlpha (0.2f * k.e));
        g.drawEllipse (body.reduced (0.5f), 0.8f);

        if (selector)
            drawSelectorPlate (g, k);
        else
            drawPlainCap (g, k);

        if (k.hover)
        {
            g.setColour (k.accent.withAlpha (static_cast<juce::uint8> (0x8c)));
            g.drawEllipse (body.expanded (1.6f), 1.0f);
        }
    }
} // namespace

void SleeveLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                   float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                   juce::Slider& slider)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat();

    if (glass::isGear (slider))
        drawPanelKnob (g, area, sliderPosProportional, rotaryStartAngle, rotaryEndAngle, slider);
    else
        drawDarkKnob (g, area, sliderPosProportional, rotaryStartAngle, rotaryEndAngle, slider);
}

void SleeveLook::drawDarkKnob (juce::Graphics& g, juce::Rectangle<float> area, float sliderPos,
                               float startAngle, float endAngle, juce::Slider& slider)
{
    const auto centre = area.getCentre();
    const auto radius = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f - 7.5f;
    const auto e = slider.isEnabled() ? 1.0f : darkKnobDisabledAlpha;
    const auto hover = slider.isEnabled() && slider.isMouseOverOrDragging();
    const auto accent = glass::accentOf (slider);
    const auto accent2 = glass::accent2Of (slider);
    const auto ink = inkOf (slider);

    const auto span = endAngle - startAngle;
    const auto valueAngle = startAngle + sliderPos * span;
    const auto bipolar = slider.getMinimum() < 0.0;
    const auto origin = bipolar ? (startAngle + endAngle) / 2.0f : startAngle;

    const auto capDiameter = 1.5f * radius;
    const auto cap = juce::Rectangle<float> (capDiameter, capDiameter).withCentre (centre);

    if (hover)
    {
        g.setColour (accent.withAlpha (static_cast<juce::uint8> (0x0d)));

        for (int i = 1; i <= 4; ++i)
            g.fillEllipse (cap.expanded (2.2f * static_cast<float> (i)));
    }

    g.setColour (glass::black.withAlpha (0.55f * e));
    g.fillEllipse (cap.getX() - 1.0f, cap.getY() + 1.0f, capDiameter + 2.0f, capDiameter + 2.0f);

    g.setGradientFill (juce::ColourGradient (darkCapTop.withAlpha (e), centre.x, cap.getY(),
                                             darkCapBottom.withAlpha (e), centre.x, cap.getBottom(), false));
    g.fillEllipse (cap);

    g.setColour (glass::white.withAlpha (0.16f * e));
    g.drawEllipse (cap.reduced (0.5f), 1.0f);

    g.setColour (ink.withAlpha (0.13f * e));
    strokeArc (g, centre, radius, startAngle, endAngle, 3.2f);

    if (std::abs (valueAngle - origin) > 0.01f)
    {
        const auto from = juce::jmin (valueAngle, origin);
        const auto to = juce::jmax (valueAngle, origin);

        g.setColour (accent.withAlpha (0.25f * e));
        strokeArc (g, centre, radius, from, to, 7.0f);

        g.setGradientFill (juce::ColourGradient (accent.withMultipliedAlpha (e), centre.x - radius, centre.y,
                                                 accent2.withMultipliedAlpha (e), centre.x + radius, centre.y, false));
        strokeArc (g, centre, radius, from, to, 3.2f);
    }

    const auto dotRadius = radius + 5.6f;

    if (const auto steps = stepCountOf (slider); steps > 0)
    {
        for (int i = 0; i <= steps; ++i)
        {
            const auto t = static_cast<float> (i) / static_cast<float> (steps);
            const auto lit = sliderPos + 0.001f >= t;
            g.setColour ((lit ? accent2.brighter (0.2f) : ink.withAlpha (static_cast<juce::uint8> (0x4c))).withMultipliedAlpha (e));
            fillDot (g, centre.getPointOnCircumference (dotRadius, startAngle + t * span), lit ? 2.6f : 2.0f);
        }
    }
    else if (bipolar)
    {
        g.setColour (ink.withAlpha (0.45f * e));
        fillDot (g, centre.getPointOnCircumference (dotRadius, origin), 2.4f);
    }

    g.setColour (pointerLight.withMultipliedAlpha (e));
    drawRadialLine (g, centre, 0.22f * radius, 0.62f * radius, valueAngle, 2.2f);

    const auto tip = centre.getPointOnCircumference (radius, valueAngle);
    g.setColour (accent.withMultipliedAlpha (e));
    fillDot (g, tip, 4.2f);
    g.setColour (glass::white.withMultipliedAlpha (e));
    fillDot (g, tip, 2.0f);
}

void SleeveLook::drawPanelKnob (juce::Graphics& g, juce::Rectangle<float> area, float sliderPos,
                                float startAngle, float endAngle, juce::Slider& slider)
{
    const auto marks = juce::StringArray::fromTokens (slider.getProperties()[styleKey::marks].toString(), "|", "");
    const auto selector = static_cast<bool> (slider.getProperties()[styleKey::selector]);
    const auto knob = panelKnobIn (area, sliderPos, startAngle, endAngle, slider, ! marks.isEmpty());

    drawPanelScale (g, knob, stepCountOf (slider), marks, panelInkOf (slider), glass::monoColour (slider, knob.accent).withAlpha (knob.e));
    drawKnobShadow (g, knob);

    if (! selector)
    {
        if (const auto& picture = knobPictureFor (glass::skinOf (slider)); picture.isValid())
        {
            drawPictureKnob (g, knob, glass::monoImage (slider, picture));
            return;
        }
    }

    drawVectorKnob (g, knob, selector);
}

const juce::Image& SleeveLook::knobPictureFor (int skin)
{
    const auto index = skin == (int) Skin::nova ? 1 : 0;

    // A missing picture is asked for again on the next paint; the vector knob stands in meanwhile.
    if (knobImages[static_cast<size_t> (index)].isNull() && knobPictureSource != nullptr)
        knobImages[static_cast<size_t> (index)] = knobPictureSource (index);

    return knobImages[static_cast<size_t> (index)];
}
} // namespace sleeve
