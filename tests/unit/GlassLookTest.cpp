/*
 * Checks how controls find their theme, which accents a look gives, how colours and pictures turn
 * grey, and a few drawing routines. Theme values are stored as component properties, and a lookup
 * starts at the control and climbs through its parents, so most tests set a value on the editor
 * and ask the innermost control. Grey pictures come from a cache shared by the whole process, so
 * the test that counts its entries first brings it to a known state. The drawing tests paint into
 * off-screen images and read pixels back.
 */
#include "look/AccentTable.h"
#include "look/GlassLook.h"
#include "look/Theme.h"

#include <gtest/gtest.h>

namespace
{
// An editor with a panel inside it and a control inside the panel, the way controls sit in the
// real window.
struct ThemedTree
{
    ThemedTree()
    {
        // Adding a child this way neither shows it nor hands over ownership. Nothing here needs to
        // be visible, since lookups go by parent links alone.
        editor.addChildComponent (panel);
        panel.addChildComponent (control);
    }

    // Members are destroyed in reverse order, so the control goes before the panel and the panel
    // before the editor.
    juce::Component editor, panel, control;
};

juce::Colour rawPixel (const juce::Image& image, int x, int y)
{
    // Reads the pixel as stored, with its colour already multiplied by alpha, where getPixelAt
    // would undo that. The cast below fits ARGB images only.
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
    const auto* pixel = reinterpret_cast<const juce::PixelARGB*> (bitmap.getPixelPointer (x, y));
    return juce::Colour (pixel->getNativeARGB());
}

juce::Image solidPicture (juce::Colour colour, juce::Image::PixelFormat format = juce::Image::ARGB)
{
    // The image is created without clearing, so the fill on the next line has to cover all of it.
    // Each call has pixel data of its own, so two pictures of one colour still count as different
    // pictures.
    juce::Image image (format, 2, 2, false);
    image.clear (image.getBounds(), colour);
    return image;
}
} // namespace

//==============================================================================
TEST (ThemeProperties, ControlOutsideTheEditorUsesTheDefaults)
{
    const juce::Component loose;

    EXPECT_EQ (glass::accentOf (loose), juce::Colour (0xffe6b84c));
    EXPECT_EQ (glass::accent2Of (loose), juce::Colour (0xffff8f3c));
    EXPECT_FALSE (glass::isLight (loose));
    EXPECT_FALSE (glass::isMono (loose));
    EXPECT_EQ (glass::skinOf (loose), 0);
    EXPECT_FALSE (glass::isGear (loose));
}

TEST (ThemeProperties, InnerComponentOverridesTheEditorForItselfAndItsChildren)
{
    ThemedTree tree;
    tree.editor.getProperties().set (glass::themeKey::accent, glass::themeColourVar (juce::Colour (0xff102030)));
    tree.editor.getProperties().set (glass::themeKey::light, true);
    tree.editor.getProperties().set (glass::themeKey::skin, 1);
    tree.panel.getProperties().set (glass::themeKey::accent, glass::themeColourVar (juce::Colour (0xff405060)));
    tree.panel.getProperties().set (glass::themeKey::light, false);

    EXPECT_EQ (glass::accentOf (tree.control), juce::Colour (0xff405060));
    EXPECT_FALSE (glass::isLight (tree.control));
    EXPECT_EQ (glass::skinOf (tree.control), 1) << "what the panel does not override still comes from the editor";

    // Lookups climb and never descend, so the panel's values do not reach the editor above it.
    EXPECT_EQ (glass::accentOf (tree.editor), juce::Colour (0xff102030));
    EXPECT_TRUE (glass::isLight (tree.editor));
}

TEST (ThemeProperties, ColourIsTakenFromTheLowThirtyTwoBitsOfTheStoredInteger)
{
    ThemedTree tree;
    const juce::Colour colour (0xff9a63ff);

    tree.editor.getProperties().set (glass::themeKey::accent2, glass::themeColourVar (colour));
    EXPECT_EQ (glass::accent2Of (tree.control), colour);

    // A 32-bit int holding the same bits is negative; its low 32 bits are still the colour.
    tree.editor.getProperties().set (glass::themeKey::accent2, static_cast<int> (colour.getARGB()));
    EXPECT_EQ (glass::accent2Of (tree.control), colour);

    // A name that is set nowhere up the tree gives back the caller's fallback.
    EXPECT_EQ (glass::findThemeColour (tree.control, "missing", juce::Colour (0xff010203)), juce::Colour (0xff010203));
}

TEST (ThemeProperties, StoredThemeReachesEveryControlInside)
{
    ThemedTree tree;
    // In order: skin 1, light theme, no mono, the car view and finish 0. The accents expected
    // below are those of the "Nova Car light" row further down.
    glass::storeTheme (tree.editor, { 1, true, false, 1, 0 });

    EXPECT_TRUE (glass::isLight (tree.control));
    EXPECT_FALSE (glass::isMono (tree.control));
    EXPECT_EQ (glass::skinOf (tree.control), 1);
    EXPECT_EQ (glass::accentOf (tree.control), juce::Colour (0xffd42a1e));
    EXPECT_EQ (glass::accent2Of (tree.control), juce::Colour (0xffd2820c));
    EXPECT_FALSE (glass::isGear (tree.control)) << "the view, not the look, sets \"gear\"";
}

//==============================================================================
namespace
{
struct AccentCase
{
    const char* what;
    glass::LookChoice choice; // skin, light theme, mono, view, finish
    // The expected result, which can differ from the light theme in the choice, because in the
    // gear view the finish decides.
    bool light;
    juce::uint32 accent, accent2;
};

constexpr int disc = 0, car = 1, gear = 2;

// Mono is decided first and ignores the skin. Without it the skin picks the accents: Normal uses
// one pair for all views, while Nova has a pair for each view. Light follows the theme in the disc
// and car views, but in the gear view it follows the finish: 2 and 3 are light, 0 and 4 are dark,
// whatever the theme says.
const AccentCase accentCases[] = {
    { "mono dark wins over Normal", { 0, false, true, disc, 0 }, false, 0xfff0f0f0, 0xffa6a6a6 },
    { "mono dark wins over Nova Disc", { 1, false, true, disc, 0 }, false, 0xfff0f0f0, 0xffa6a6a6 },
    { "mono light wins over Nova Car", { 1, true, true, car, 0 }, true, 0xff262626, 0xff6e6e6e },
    { "mono wins over Nova Gear on a pale finish", { 1, false, true, gear, 3 }, true, 0xff262626, 0xff6e6e6e },
    { "Normal dark", { 0, false, false, disc, 0 }, false, 0xff9a63ff, 0xff4a86ff },
    { "Normal light, any view", { 0, true, false, car, 0 }, true, 0xff6a2ee0, 0xff2a5fe0 },
    { "Nova Disc dark", { 1, false, false, disc, 0 }, false, 0xffff4fa0, 0xffff9a4a },
    { "Nova Disc light", { 1, true, false, disc, 0 }, true, 0xffd81f72, 0xffe2651a },
    { "Nova Car dark", { 1, false, false, car, 0 }, false, 0xffff4a3d, 0xffffb547 },
    { "Nova Car light", { 1, true, false, car, 0 }, true, 0xffd42a1e, 0xffd2820c },
    { "Nova Gear, dark finish under a light theme", { 1, true, false, gear, 0 }, false, 0xffe8823a, 0xffe0b04a },
    { "Nova Gear, Silver finish under a dark theme", { 1, false, false, gear, 2 }, true, 0xff9f5927, 0xff957531 },
    { "Normal Gear, Cream finish", { 0, false, false, gear, 3 }, true, 0xff6a2ee0, 0xff2a5fe0 },
    { "Normal Gear, last finish is dark", { 0, true, false, gear, 4 }, false, 0xff9a63ff, 0xff4a86ff },
};
} // namespace

TEST (AccentTable, EveryRowGivesItsLightAndAccents)
{
    for (const auto& c : accentCases)
    {
        const auto theme = glass::themeFor (c.choice);
        EXPECT_EQ (theme.light, c.light) << c.what;
        EXPECT_EQ (theme.accent, juce::Colour (c.accent)) << c.what;
        EXPECT_EQ (theme.accent2, juce::Colour (c.accent2)) << c.what;
    }
}

TEST (AccentTable, NovaGearLightAccentsAreTheDarkOnesDarkened)
{
    // Finish 2 is a pale one, so the darkened pair applies. Darkening by 0.45 divides each channel
    // by 1.45, which takes the red of 232 to about 160.
    const auto theme = glass::themeFor ({ 1, false, false, gear, 2 });
    EXPECT_EQ (theme.accent, juce::Colour (0xffe8823a).darker (0.45f));
    EXPECT_EQ (theme.accent2, juce::Colour (0xffe0b04a).darker (0.5f));
}

//==============================================================================
TEST (MonoColour, GreysByLuminanceOnlyInMonoMode)
{
    struct Case
    {
        juce::uint32 colour, grey;
    };

    // Results are rounded to the nearest step: 0xff336699 gives 0.299 * 51 + 0.587 * 102 + 0.114 *
    // 153 = 92.6, which becomes 93, or 0x5d.
    const Case cases[] = {
        { 0xffff0000, 0xff4c4c4c }, // 0.299 of full red
        { 0x8000ff00, 0x80969696 }, // 0.587 of full green, alpha kept
        { 0xff0000ff, 0xff1d1d1d }, // 0.114 of full blue
        { 0xff336699, 0xff5d5d5d },
        { 0xffffffff, 0xffffffff },
        { 0x00000000, 0x00000000 },
    };

    ThemedTree tree;

    // Runs before mono is switched on, to show that colours then pass through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ (glass::monoColour (tree.control, juce::Colour (c.colour)), juce::Colour (c.colour));

    tree.editor.getProperties().set (glass::themeKey::mono, true);

    for (const auto& c : cases)
        EXPECT_EQ (glass::monoColour (tree.control, juce::Colour (c.colour)).getARGB(), c.grey)
            << juce::String::toHexString (static_cast<int> (c.colour));
}

TEST (GreyscaleInPlace, WeighsTheChannelsAndKeepsAlpha)
{
    struct Case
    {
        juce::uint8 r, g, b, grey;
    };

    // The weights 77, 150 and 29 add up to 256, so white stays at 255. The shift drops the
    // fraction: full blue is 29 * 255 / 256 = 28.9 and becomes 28.
    const Case cases[] = {
        { 200, 100, 50, 124 }, // (77 * 200 + 150 * 100 + 29 * 50) >> 8
        { 255, 255, 255, 255 },
        { 0, 0, 255, 28 },
        { 255, 0, 0, 76 },
        { 0, 0, 0, 0 },
    };

    // The two formats store their pixels differently, and RGB has no alpha, so each needs its own
    // pass.
    for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
    {
        for (const auto& c : cases)
        {
            auto image = solidPicture (juce::Colour (c.r, c.g, c.b), format);
            glass::greyscaleInPlace (image);
            EXPECT_EQ (image.getPixelAt (1, 1), juce::Colour (c.grey, c.grey, c.grey)) << int (c.r) << " " << int (c.g) << " " << int (c.b);
        }
    }

    // Translucent pixels are greyed as stored, so they stay valid premultiplied pixels.
    auto translucent = solidPicture (juce::Colour (0x80806020));
    // Has to be read first, because the picture is changed in place.
    const auto before = rawPixel (translucent, 0, 0);
    glass::greyscaleInPlace (translucent);
    const auto after = rawPixel (translucent, 0, 0);
    // A weighted mean is never above the largest channel, and no stored channel is above alpha, so
    // the grey cannot exceed alpha either.
    const auto expected = static_cast<juce::uint8> ((77 * before.getRed() + 150 * before.getGreen() + 29 * before.getBlue()) >> 8);

    EXPECT_EQ (after.getAlpha(), before.getAlpha());
    EXPECT_EQ (after.getRed(), expected);
    EXPECT_EQ (after.getGreen(), expected);
    EXPECT_EQ (after.getBlue(), expected);
}

//==============================================================================
class MonoImageCache : public testing::Test
{
protected:
    MonoImageCache()
    {
        // Without mono, pictures are passed straight through and the cache would not be reached.
        tree.editor.getProperties().set (glass::themeKey::mono, true);
    }

    juce::Image greyOf (const juce::Image& image) { return glass::monoImage (tree.control, image); }

    juce::Image addDistinctPicture()
    {
        // Keeping each source in the list means its pixel data stays alive, so no later picture
        // can turn up at the same address and be taken for it.
        pictures.push_back (solidPicture (juce::Colours::orange));
        return greyOf (pictures.back());
    }

    // Other tests may have used the process-wide cache, so bring it to a known state: feed it
    // new pictures until the probe's grey copy is found rebuilt. That happens on the request
    // right after an emptying, so the cache then holds exactly the last new picture and the probe.
    void startFromTwoEntries()
    {
        // Held for the whole loop, so its memory cannot be reused and a different address really
        // means a rebuilt copy.
        const auto firstGrey = greyOf (probe);

        // Each round adds one new picture, so 200 rounds are well beyond the 98 at which the cache
        // empties.
        for (int i = 0; i < 200; ++i)
        {
            addDistinctPicture();

            if (greyOf (probe).getPixelData() != firstGrey.getPixelData())
                return;
        }

        FAIL() << "the cache never emptied";
    }

    ThemedTree tree;
    juce::Image probe = solidPicture (juce::Colours::purple);
    std::vector<juce::Image> pictures;
};

TEST_F (MonoImageCache, SameSourceGivesTheSameGreyPicture)
{
    const auto source = solidPicture (juce::Colour (0xff336699));
    const auto grey = greyOf (source);
    // Copying a JUCE image shares its pixels, so both handles name the same source and must find
    // the same grey copy.
    const juce::Image sameSource (source);

    EXPECT_EQ (greyOf (source).getPixelData(), grey.getPixelData());
    EXPECT_EQ (greyOf (sameSource).getPixelData(), grey.getPixelData());
    EXPECT_NE (grey.getPixelData(), source.getPixelData()) << "the source itself must stay in colour";
    // Pictures are greyed with whole-number weights and the fraction dropped: (77 * 51 + 150 * 102
    // + 29 * 153) >> 8 is 92, or 0x5c. That is one less than monoColour gives for the same colour.
    EXPECT_EQ (grey.getPixelAt (0, 0), juce::Colour (0xff5c5c5c));
    EXPECT_EQ (source.getPixelAt (0, 0), juce::Colour (0xff336699));
}

TEST_F (MonoImageCache, EmptiesWholeOnTheNinetyEighthDistinctPicture)
{
    startFromTwoEntries();
    const auto probeGrey = greyOf (probe);

    // The two entries already there and these 95 make 97. Asking for the probe afterwards finds it
    // and adds nothing, so the next new picture is the 98th.
    for (int i = 0; i < 95; ++i)
        addDistinctPicture();

    EXPECT_EQ (greyOf (probe).getPixelData(), probeGrey.getPixelData()) << "97 pictures are still kept";

    addDistinctPicture();
    EXPECT_NE (greyOf (probe).getPixelData(), probeGrey.getPixelData()) << "the 98th emptied the cache";
}

TEST_F (MonoImageCache, ColourModeAndNullPicturesPassThrough)
{
    const auto source = solidPicture (juce::Colours::red);
    tree.editor.getProperties().set (glass::themeKey::mono, false);
    // In colour mode the very same pixel data comes back, not a copy of it.
    EXPECT_EQ (greyOf (source).getPixelData(), source.getPixelData());

    tree.editor.getProperties().set (glass::themeKey::mono, true);
    EXPECT_TRUE (greyOf (juce::Image()).isNull());
}

//==============================================================================
TEST (ThemeFonts, BoldAndLabelFonts)
{
    const auto bold = glass::boldFont (12.0f);
    EXPECT_EQ (bold.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (bold.getTypefaceStyle(), "Bold");
    EXPECT_FLOAT_EQ (bold.getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (bold.getExtraKerningFactor(), 0.0f);

    const auto label = glass::labelFont (8.0f);
    EXPECT_EQ (label.getTypefaceStyle(), "Bold");
    EXPECT_FLOAT_EQ (label.getHeight(), 8.0f);
    // Kerning is a share of the font height, so at height 8 the letters stand about 1.1 further
    // apart.
    EXPECT_FLOAT_EQ (label.getExtraKerningFactor(), 0.14f);

    // JUCE does not allow a font height below 0.1, so a height of 0 is raised to that.
    EXPECT_FLOAT_EQ (glass::boldFont (0.0f).getHeight(), 0.1f);
}

TEST (SkinImages, UnknownStemGivesANullPicture)
{
    EXPECT_TRUE (glass::loadSkinImage (0, "no_such_picture_png").isNull());
    EXPECT_TRUE (glass::loadSkinImage (1, "").isNull());
}

//==============================================================================
TEST (GlassLookDrawing, TextEditorBackgroundOnlyWhenItHasAColour)
{
    glass::GlassLook look { glass::GlassLook::InterTypefaces {} };
    juce::TextEditor editor;
    editor.setSize (60, 24);

    // Cleared to transparent, so any alpha above 0 later on means something was painted.
    juce::Image image (juce::Image::ARGB, 60, 24, true);

    {
        // The graphics context lives in a block of its own, so that painting has ended before the
        // pixels are read.
        juce::Graphics g (image);
        editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        look.fillTextEditorBackground (g, 60, 24, editor);
    }

    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (30, 12).getAlpha(), 0);

    {
        juce::Graphics g (image);
        // With an opaque colour two layers are painted: a dark underlay over the full rectangle
        // and the colour in a rounded shape on top. The corner pixel lies outside the rounding,
        // the centre inside it.
        editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff2050a0));
        look.fillTextEditorBackground (g, 60, 24, editor);
    }

    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xff16181d)) << "the rounded corner shows the underlay";
    EXPECT_EQ (image.getPixelAt (30, 12), juce::Colour (0xff2050a0));
}

TEST (GlassLookDrawing, TooltipOpensTowardsTheMiddleOfTheScreen)
{
    glass::GlassLook look { glass::GlassLook::InterTypefaces {} };
    const juce::Rectangle<int> screen (0, 0, 1000, 800);
    const auto tip = juce::String ("Stop the track");

    // A pointer in the upper left gets its tip to the right and below, 24 across and 6 down from
    // the pointer.
    const auto topLeft = look.getTooltipBounds (tip, { 100, 100 }, screen);
    EXPECT_EQ (topLeft.getX(), 124);
    EXPECT_EQ (topLeft.getY(), 106);

    // In the lower right the tip opens the other way, so its right and bottom edges are measured,
    // 12 and 6 short of the pointer.
    const auto bottomRight = look.getTooltipBounds (tip, { 900, 700 }, screen);
    EXPECT_EQ (bottomRight.getRight(), 900 - 12);
    EXPECT_EQ (bottomRight.getBottom(), 700 - 6);

    // Only 10 pixels are left to the right of this pointer, so a tip opening that way would run
    // off the screen.
    const auto nearEdge = look.getTooltipBounds (tip, { 990, 10 }, juce::Rectangle<int> (0, 0, 1000, 800));
    EXPECT_TRUE (screen.contains (nearEdge));
}

//==============================================================================
// A menu line that starts with spaces keeps them: the help menu's continuation lines are drawn
// indented under the line they continue.
TEST (GlassLookDrawing, MenuLinesKeepTheirLeadingSpaces)
{
    glass::GlassLook look;
    const auto firstInk = [&look] (const juce::String& text)
    {
        juce::Image image (juce::Image::ARGB, 600, 40, true);
        {
            juce::Graphics g (image);
            // All five flags are off, so the line is neither a separator nor highlighted, and a
            // painted highlight cannot be mistaken for the text.
            look.drawPopupMenuItem (g, image.getBounds(), false, false, false, false, false, text, {}, nullptr, nullptr);
        }

        // Scans column by column from the left, so the first painted pixel found gives the left
        // edge of the text. An image with nothing painted gives -1.
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    return x;

        return -1;
    };

    const auto plain = firstInk ("then right-click");
    const auto indented = firstInk ("     then right-click");
    // The text should move right by exactly the width of its five spaces in the menu font. The
    // check allows 2 pixels, since the ink edge is found in whole pixels.
    const auto spaces = look.getPopupMenuFont().getStringWidthFloat ("     ");
    ASSERT_GE (plain, 0);
    EXPECT_NEAR ((float) (indented - plain), spaces, 2.0f);
}
