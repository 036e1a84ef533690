/*
 * Checks how a SleeveLook chooses typefaces and fonts, and what it paints for buttons and rotary
 * knobs. The drawing tests share a fixture that holds the look and an editor component carrying
 * the theme as properties; controls are added to that editor, drawn into an off-screen image and
 * judged by a few pixels. Theme flags must be set on the editor before rendering. Typeface, font
 * and shared-instance tests need no editor and build or fetch their own look.
 */
#include "look/Contrast.h"
#include "look/SleeveLook.h"
#include "look/Skin.h"
#include "look/Theme.h"

#include "Pixels.h"

#include <gtest/gtest.h>

namespace
{
using Faces = glass::GlassLook::InterTypefaces;

// The default sans-serif family is the name the look answers with Inter, so only the style varies
// between cases. A font with another family name takes a different path.
juce::Font interfaceFont (const juce::String& style)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), style, 14.0f);
}

// Green must exceed twice red and twice blue by more than 20, so neither greys nor near-black
// pass: the pure accent (0, 224, 0) gives 224 > 20, white gives 255 > 530 and fails. The channels
// are promoted to int, so the doubling cannot wrap.
bool isAccentGreen (juce::Colour c)
{
    return c.getGreen() > 2 * c.getRed() + 20 && c.getGreen() > 2 * c.getBlue() + 20;
}

bool isAccentBlue (juce::Colour c)
{
    return c.getBlue() > 2 * c.getRed() + 20 && c.getBlue() > 2 * c.getGreen() + 20;
}

// The brightest pixel of the 3 x 3 block around (x, y): a thin line shows in one of them however
// it falls across the pixel grid.
juce::Colour brightestAround (const juce::Image& image, int x, int y)
{
    auto brightest = image.getPixelAt (x, y);

    // getPixelAt gives a transparent colour outside the image, so a block that hangs over the
    // border only loses candidates.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (const auto c = image.getPixelAt (x + dx, y + dy); c.getPerceivedBrightness() > brightest.getPerceivedBrightness())
                brightest = c;

    return brightest;
}

// Neighbouring channels may differ by up to 23, so red and blue can be up to 46 apart. Black
// passes as well, which is why callers also check the brightness.
bool isGreyish (juce::Colour c)
{
    return std::abs (c.getRed() - c.getGreen()) < 24 && std::abs (c.getGreen() - c.getBlue()) < 24;
}
} // namespace

//==============================================================================
TEST (SleeveTypeface, StyleNamePicksTheInterWeight)
{
    const auto faces = glass::GlassLook::loadEmbeddedInter();
    ASSERT_NE (faces.regular, nullptr);
    ASSERT_NE (faces.medium, nullptr);
    ASSERT_NE (faces.semiBold, nullptr);
    ASSERT_NE (faces.bold, nullptr);

    sleeve::SleeveLook look (faces, {});

    // Expected faces are compared by pointer, so the look must hand back the very object it was
    // given. The spellings of SemiBold also contain "Bold" and must not end up at the bold face;
    // Light and Italic have no face of their own and get Regular.
    const std::pair<const char*, juce::Typeface*> cases[] = {
        { "SemiBold", faces.semiBold.get() }, { "Semi Bold", faces.semiBold.get() }, { "Semi-Bold", faces.semiBold.get() },
        { "Bold", faces.bold.get() },         { "ExtraBold", faces.bold.get() },     { "Black", faces.bold.get() },
        { "Medium", faces.medium.get() },     { "Regular", faces.regular.get() },    { "Light", faces.regular.get() },
        { "Italic", faces.regular.get() },
    };

    for (const auto& [style, expected] : cases)
        EXPECT_EQ (look.getTypefaceForFont (interfaceFont (style)).get(), expected) << style;

    const auto named = look.getTypefaceForFont (juce::Font ("Some Other Family", "Bold", 14.0f));
    EXPECT_NE (named.get(), faces.bold.get()) << "a font asked for by family name is not ours to replace";
}

TEST (SleeveTypeface, MissingWeightFallsBackToRegularThenToTheSystem)
{
    const auto faces = glass::GlassLook::loadEmbeddedInter();

    // The faces are given in the order regular, medium, semi-bold, bold. With only the first
    // present, a request for a missing weight must still yield Inter rather than a null typeface.
    sleeve::SleeveLook onlyRegular (Faces { faces.regular, nullptr, nullptr, nullptr }, {});

    for (const auto* style : { "SemiBold", "Bold", "Medium", "Regular" })
        EXPECT_EQ (onlyRegular.getTypefaceForFont (interfaceFont (style)).get(), faces.regular.get()) << style;

    // Regular is the condition for using Inter at all: the bold face is present here and Bold is
    // asked for, yet it must not be returned.
    sleeve::SleeveLook noRegular (Faces { nullptr, faces.medium, faces.semiBold, faces.bold }, {});
    const auto system = noRegular.getTypefaceForFont (interfaceFont ("Bold"));
    EXPECT_NE (system, nullptr);
    EXPECT_NE (system.get(), faces.bold.get()) << "without Regular the look leaves the choice to JUCE";
}

//==============================================================================
TEST (SleeveFonts, ButtonFontByStyle)
{
    // Empty faces are enough here, because the height, style name and kerning are read from the
    // font description and no glyph is drawn.
    sleeve::SleeveLook look (Faces {}, {});

    struct Case
    {
        const char* style;
        int buttonHeight;
        float height;
        const char* typefaceStyle;
        float kerning;
    };

    // The nav height does not simply follow the button: 30 gives 13.2, but 60 gives 17.0 and not
    // the doubled 26.4. An empty style stands for a plain button.
    const Case cases[] = {
        { "nav", 30, 13.2f, "Bold", 0.14f },
        { "nav", 60, 17.0f, "Bold", 0.14f },
        { "segment", 30, 14.4f, "SemiBold", 0.0f },
        { "", 50, 19.0f, "SemiBold", 0.0f },
    };

    for (const auto& c : cases)
    {
        juce::TextButton button;
        button.getProperties().set (sleeve::styleKey::sleeveStyle, c.style);
        const auto font = look.getTextButtonFont (button, c.buttonHeight);
        EXPECT_NEAR (font.getHeight(), c.height, 1.0e-4f) << c.style << " " << c.buttonHeight;
        EXPECT_EQ (font.getTypefaceStyle(), c.typefaceStyle) << c.style;
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), c.kerning) << c.style;
    }
}

//==============================================================================
// A green-to-blue accent makes it easy to tell accent pixels from ink and panel pixels.
class SleeveDrawing : public testing::Test
{
protected:
    SleeveDrawing()
    {
        // The theme is set on the editor alone, not on the controls, so a control has to be its
        // child before it is drawn for these accents to apply.
        editor.setSize (400, 300);
        editor.getProperties().set (glass::themeKey::accent, glass::themeColourVar (juce::Colour (0xff00e000)));
        editor.getProperties().set (glass::themeKey::accent2, glass::themeColourVar (juce::Colour (0xff0000e0)));
    }

    // The editor does not take ownership. A control local to a test or a loop pass is destroyed
    // first, and its destructor takes it out of the editor.
    template <typename Control>
    Control& addControl (Control& control, int width, int height)
    {
        control.setSize (width, height);
        editor.addAndMakeVisible (control);
        return control;
    }

    void showGearView() { editor.getProperties().set (glass::themeKey::gear, true); }

    // Paints onto black, so that translucent ink and accent pixels compare directly.
    template <typename Paint>
    static juce::Image render (int width, int height, Paint&& paint)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        paint (g);
        return image;
    }

    // The two flags passed to the look are highlighted and down; down stays false, so the pressed
    // appearance is not covered by these tests.
    juce::Image renderBackground (juce::Button& button, bool highlighted = false)
    {
        return render (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g)
                       { look.drawButtonBackground (g, button, {}, highlighted, false); });
    }

    juce::Image renderText (juce::TextButton& button)
    {
        return render (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g)
                       { look.drawButtonText (g, button, false, false); });
    }

    // The position comes from the slider's own range, as it would in a normal paint: value 1 in 0
    // to 3 gives 1/3. Tests that need a position the slider would snap away from call
    // drawRotarySlider directly.
    juce::Image renderKnob (juce::Slider& slider, int size)
    {
        return render (size, size, [&] (juce::Graphics& g)
                       { look.drawRotarySlider (g, 0, 0, size, size, static_cast<float> (slider.valueToProportionOfLength (slider.getValue())),
                                                startAngle, endAngle, slider); });
    }

    static bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        return sameRegion (a, b, a.getBounds());
    }

    // Radians clockwise from the top, as JUCE counts rotary angles. The sweep is symmetric, so a
    // position of 0.5 lies at angle 0, straight up.
    static constexpr float startAngle = -2.4f;
    static constexpr float endAngle = 2.4f;

    // The counter and the picture are declared before the look, whose callback reads them through
    // this: they are initialised before it and destroyed after it. A default picture is a null
    // image, which means that none was found.
    int knobPictureRequests = 0;
    juce::Image knobPicture;
    sleeve::SleeveLook look { glass::GlassLook::loadEmbeddedInter(), [this] (int)
                              {
                                  ++knobPictureRequests;
                                  return knobPicture;
                              } };
    juce::Component editor;
};

TEST_F (SleeveDrawing, ChosenSegmentFillsWithTheAccentGradientAlsoInTheGearView)
{
    juce::TextButton segment;
    addControl (segment, 100, 30);
    segment.getProperties().set (sleeve::styleKey::sleeveStyle, "segment");
    segment.setToggleState (true, juce::dontSendNotification);

    for (const auto gear : { false, true })
    {
        editor.getProperties().set (glass::themeKey::gear, gear);
        const auto image = renderBackground (segment);
        EXPECT_TRUE (isAccentGreen (image.getPixelAt (20, 20))) << "gear " << gear << ": accent end";
        // The far end is accent2, lifted only as far as the label's ink needs to read on it:
        // still blue.
        const auto pixel = image.getPixelAt (85, 20);
        // A margin of 40 replaces isAccentBlue here, since lifting accent2 raises its red and
        // green and could break the stricter two-to-one ratio.
        EXPECT_GT (pixel.getBlue(), pixel.getRed() + 40) << "gear " << gear << ": accent2 end";
        EXPECT_GT (pixel.getBlue(), pixel.getGreen() + 40) << "gear " << gear << ": accent2 end";
    }

    // The loop ends with the gear flag set, so this render shows the key on the panel.
    segment.setToggleState (false, juce::dontSendNotification);
    const auto panelKey = renderBackground (segment).getPixelAt (50, 15);
    EXPECT_FALSE (isAccentGreen (panelKey) || isAccentBlue (panelKey));
    EXPECT_GT (panelKey.getRed(), panelKey.getBlue()) << "an unchosen segment on the panel is a warm dark key";
}

TEST_F (SleeveDrawing, PlainButtonOutlineIsTheAccentWhenPrimaryOrHovered)
{
    struct Case
    {
        bool primary, highlighted, accentOutline;
    };

    // Either flag alone is enough for an accent outline, and both together change nothing; only
    // the last case, with neither, gets the ink outline.
    const Case cases[] = {
        { true, false, true },
        { true, true, true },
        { false, true, true },
        { false, false, false },
    };

    for (const auto& c : cases)
    {
        juce::TextButton button;
        addControl (button, 100, 30);
        button.getProperties().set (sleeve::styleKey::primary, c.primary);

        // The top edge of the pill, half a pixel into the body.
        const auto edge = renderBackground (button, c.highlighted).getPixelAt (50, 1);
        EXPECT_EQ (isAccentGreen (edge), c.accentOutline) << "primary " << c.primary << " highlighted " << c.highlighted;

        if (! c.accentOutline)
        {
            // Black counts as greyish too, so this check alone would accept a missing outline; the
            // brightness check below rules that out.
            EXPECT_TRUE (isGreyish (edge));
            EXPECT_GT (edge.getBrightness(), 0.05f) << "the plain outline is faint ink, not nothing";
        }
    }
}

TEST_F (SleeveDrawing, NavTextIsUpperCasedOtherStylesKeepTheirCase)
{
    auto renderWithText = [this] (const char* style, const char* text)
    {
        juce::TextButton button (text);
        addControl (button, 110, 30);
        button.getProperties().set (sleeve::styleKey::sleeveStyle, style);
        return renderText (button);
    };

    // Equal images show that nav ignores the case of its text. The two unequal pairs also prove
    // that text is drawn and that case shows in the pixels, as blank images would satisfy the
    // first check.
    EXPECT_TRUE (samePixels (renderWithText ("nav", "patterns"), renderWithText ("nav", "PATTERNS")));
    EXPECT_FALSE (samePixels (renderWithText ("segment", "patterns"), renderWithText ("segment", "PATTERNS")));
    EXPECT_FALSE (samePixels (renderWithText ("", "patterns"), renderWithText ("", "PATTERNS")));
}

TEST_F (SleeveDrawing, DisabledDarkKnobDrawsAtReducedAlpha)
{
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    addControl (knob, 100, 100);
    knob.setRange (0.0, 1.0);
    knob.setValue (0.5);

    // This draws onto a transparent image instead of using render, whose opaque black would make
    // the alpha 255 whatever the knob does.
    auto capAlpha = [&]
    {
        juce::Image image (juce::Image::ARGB, 100, 100, true);
        juce::Graphics g (image);
        look.drawRotarySlider (g, 0, 0, 100, 100, 0.5f, startAngle, endAngle, knob);
        return image.getPixelAt (50, 50).getAlpha();
    };

    EXPECT_EQ (capAlpha(), 255);

    // The cap at 0.32 over its shadow at 0.55 x 0.32: 0.32 + 0.176 x 0.68 of full alpha.
    knob.setEnabled (false);
    // That sum is 0.4397, and 0.4397 x 255 = 112.1; the tolerance of 3 leaves room for rounding in
    // the blending.
    EXPECT_NEAR (capAlpha(), 112, 3);
}

TEST_F (SleeveDrawing, SteppedPanelKnobDrawsTheCurrentTickInTheAccent)
{
    showGearView();
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    addControl (knob, 120, 120);
    knob.setRange (0.0, 3.0, 1.0);

    // Knob 120 square without marks: centre (60, 60), radius 51; ticks run from 54 to 59 or more.
    auto tickPixel = [&] (const juce::Image& image, int tick)
    {
        // Four values split the sweep into three equal parts: tick 1 lies at -2.4 + 4.8 / 3 =
        // -0.8. The radius of 56.5 is the middle of the 54 to 59 stretch, which gives (19.5,
        // 20.6), cut to pixel (19, 20); brightestAround makes up for the cut.
        const auto angle = startAngle + (endAngle - startAngle) * static_cast<float> (tick) / 3.0f;
        const auto p = juce::Point<float> (60.0f, 60.0f).getPointOnCircumference (56.5f, angle).toInt();
        return brightestAround (image, p.x, p.y);
    };

    // Each value is checked against each tick, so an accent that stays behind on an earlier tick
    // fails as surely as one that is missing.
    for (int value = 0; value <= 3; ++value)
    {
        knob.setValue (value);
        const auto image = renderKnob (knob, 120);

        for (int tick = 0; tick <= 3; ++tick)
        {
            const auto pixel = tickPixel (image, tick);
            EXPECT_EQ (isAccentGreen (pixel), tick == value) << "value " << value << " tick " << tick;

            if (tick != value)
            {
                EXPECT_GT (pixel.getBrightness(), 0.3f) << "the other ticks are printed in panel ink";
            }
        }
    }
}

TEST_F (SleeveDrawing, PanelKnobHasNoCurrentTickWhenContinuousOrHalfwayBetweenSteps)
{
    showGearView();
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    addControl (knob, 120, 120);

    struct Case
    {
        const char* what;
        double maximum;
        float sliderPos;
        int ticks;
    };

    // In the first case the position is exactly on the last tick, so only the number of steps can
    // keep the accent away; its 20 steps are printed as 10 tick intervals. The others sit at 0.5 /
    // 3 and 2.5 / 3, equally far from two ticks, where neither may count as current.
    const Case cases[] = {
        { "twenty steps are too many to click through", 20.0, 1.0f, 10 },
        { "halfway between the first two of three steps", 3.0, 0.5f / 3.0f, 3 },
        { "halfway between the last two of three steps", 3.0, 2.5f / 3.0f, 3 },
    };

    for (const auto& c : cases)
    {
        knob.setRange (0.0, c.maximum, 1.0);
        // The position is passed straight to the look, because the slider's interval of 1 would
        // snap a value such as 0.5 to a whole step.
        const auto image = render (120, 120, [&] (juce::Graphics& g)
                                   { look.drawRotarySlider (g, 0, 0, 120, 120, c.sliderPos, startAngle, endAngle, knob); });

        for (int tick = 0; tick <= c.ticks; ++tick)
        {
            const auto angle = startAngle + (endAngle - startAngle) * static_cast<float> (tick) / static_cast<float> (c.ticks);
            const auto p = juce::Point<float> (60.0f, 60.0f).getPointOnCircumference (56.0f, angle).toInt();
            const auto pixel = brightestAround (image, p.x, p.y);
            EXPECT_FALSE (isAccentGreen (pixel)) << c.what << ", tick " << tick;
            EXPECT_GT (pixel.getBrightness(), 0.2f) << c.what << ", tick " << tick << " is printed";
        }
    }
}

TEST_F (SleeveDrawing, MissingKnobPictureGivesTheVectorKnobAndIsAskedForAgain)
{
    showGearView();
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    addControl (knob, 120, 120);
    knob.setRange (0.0, 1.0);
    // Mid-range puts the pointer at angle 0, straight up, away from the sample point below the
    // centre.
    knob.setValue (0.5);

    // Below the centre, on the cap and clear of its pointer and glints.
    const auto capPoint = juce::Point<int> (60, 75);

    const auto vector = renderKnob (knob, 120).getPixelAt (capPoint.x, capPoint.y);
    EXPECT_TRUE (isGreyish (vector));
    EXPECT_GT (vector.getBrightness(), 0.55f) << "the spun-metal cap of the vector knob";
    // A second render at the same size must ask again: an empty answer is not remembered, so a
    // picture that turns up later can still be used.
    renderKnob (knob, 120);
    EXPECT_EQ (knobPictureRequests, 2);

    // Opaque magenta cannot be mistaken for the grey vector cap: its red is high and its green is
    // zero.
    knobPicture = juce::Image (juce::Image::ARGB, 300, 300, true);
    knobPicture.clear (knobPicture.getBounds(), juce::Colour (0xffff00ff));

    const auto pictured = renderKnob (knob, 120).getPixelAt (capPoint.x, capPoint.y);
    EXPECT_GT (pictured.getRed(), 200);
    EXPECT_LT (pictured.getGreen(), 60);
    // The third render found the picture and this fourth one must reuse it, so the count stays at
    // 3.
    renderKnob (knob, 120);
    EXPECT_EQ (knobPictureRequests, 3) << "a picture once found is kept";
}

//==============================================================================
TEST (SharedSleeveLook, OneLookForAllHoldersAndANewOneAfterTheLastLetGo)
{
    auto first = sleeve::sharedSleeveLook();
    auto second = sleeve::sharedSleeveLook();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first.get(), second.get());

    // A weak pointer watches the look without holding it. That it expires after the second reset
    // shows that sharedSleeveLook keeps no owning reference of its own.
    const std::weak_ptr<sleeve::SleeveLook> watched = first;
    first.reset();
    EXPECT_FALSE (watched.expired()) << "one holder is left";
    second.reset();
    EXPECT_TRUE (watched.expired());

    // The new look is not compared with the old one by address, since the allocator may reuse the
    // freed memory. Holding fresh keeps it alive for the second call.
    const auto fresh = sleeve::sharedSleeveLook();
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (sleeve::sharedSleeveLook().get(), fresh.get());
}

TEST_F (SleeveDrawing, PanelKeysAndSelectorsAreGreyInBlackAndWhite)
{
    // The Gear panel's keys, selectors and knob caps are warm browns and creams of their own,
    // which black and white turns grey with everything else.
    showGearView();
    editor.getProperties().set (glass::themeKey::mono, true);

    // A pixel counts as warm when red exceeds blue by more than 3, so tiny rounding differences in
    // a grey do not count.
    const auto warm = [] (const juce::Image& image)
    {
        return countPixels (image, image.getBounds(), [] (juce::Colour c, int, int) { return c.getRed() > c.getBlue() + 3; });
    };

    juce::TextButton key;
    addControl (key, 100, 30);
    key.getProperties().set (sleeve::styleKey::sleeveStyle, "segment");

    for (const auto highlighted : { false, true })
        EXPECT_EQ (warm (renderBackground (key, highlighted)), 0) << "highlighted " << highlighted;

    for (const auto selector : { false, true })
    {
        juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        addControl (knob, 120, 120);
        knob.setRange (0.0, 3.0, 1.0);
        knob.getProperties().set (sleeve::styleKey::selector, selector);
        EXPECT_EQ (warm (renderKnob (knob, 120)), 0) << (selector ? "selector" : "knob cap");
    }

    // The Nova panel prints its scales and marks in cream: grey too in black and white.
    editor.getProperties().set (glass::themeKey::skin, (int) Skin::nova);
    juce::Slider marked (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    addControl (marked, 160, 160);
    marked.setRange (0.0, 2.0, 1.0);
    // One mark for each of the three positions 0, 1 and 2, separated by bars.
    marked.getProperties().set (sleeve::styleKey::marks, "LOW|MID|HIGH");
    const auto printed = renderKnob (marked, 160);
    // Without this check an empty drawing would pass the next one, as it has no warm pixels
    // either.
    EXPECT_GT (countPixels (printed, printed.getBounds(), [] (juce::Colour c, int, int) { return c.getBrightness() > 0.5f; }), 20)
        << "the scale is printed";
    EXPECT_EQ (warm (printed), 0) << "Nova scale and marks";
}
