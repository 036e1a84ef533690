/*
 * Supplies the shared drawing for text editors, menu lines, tooltips and scroll bars, and reads
 * the embedded Inter fonts. The typefaces are loaded at construction, or handed in, and kept in
 * members for derived looks to pick from; the drawing here does not touch them directly. The
 * drawing methods keep nothing between calls, so a colour changed on a component or on the look
 * shows at the next paint. Sizing a tooltip and painting it are separate calls that have to agree
 * on font and margins.
 */
#include "look/GlassLook.h"

#include "assets/SkinResources.h"
#include "look/Theme.h"

namespace glass
{
namespace
{
    constexpr float tooltipTextHeight = 14.0f;
    constexpr float tooltipMaxTextWidth = 340.0f;
    constexpr float tooltipCorner = 5.0f;
    constexpr float popupLineToFont = 1.3f;   // the base look's menu text is at most a line's height over this
    constexpr float textEditorCorner = 7.0f;
    constexpr float textEditorOutlineCorner = 6.5f;
    const juce::Colour textEditorUnderlay { 0xff16181d };

    // A font file that FreeType cannot read still yields a typeface object, but one without a
    // name; such a typeface is treated as missing so that the choice falls back to another.
    juce::Typeface::Ptr typefaceFromFontFile (const char* resourceName)
    {
        const auto font = skinResources::find (resourceName);

        if (! font.exists())
            return nullptr;

        auto typeface = juce::Typeface::createSystemTypefaceFor (font.data, static_cast<size_t> (font.size));
        return typeface != nullptr && typeface->getName().isNotEmpty() ? typeface : nullptr;
    }
} // namespace

GlassLook::InterTypefaces GlassLook::loadEmbeddedInter()
{
    InterTypefaces typefaces;
    typefaces.regular = typefaceFromFontFile ("InterRegular_ttf");
    typefaces.medium = typefaceFromFontFile ("InterMedium_ttf");
    typefaces.semiBold = typefaceFromFontFile ("InterSemiBold_ttf");
    typefaces.bold = typefaceFromFontFile ("InterBold_ttf");
    return typefaces;
}

GlassLook::GlassLook() : GlassLook (loadEmbeddedInter())
{
}

GlassLook::GlassLook (InterTypefaces typefaces)
    : interRegular (std::move (typefaces.regular)),
      interMedium (std::move (typefaces.medium)),
      interSemiBold (std::move (typefaces.semiBold)),
      interBold (std::move (typefaces.bold))
{
    // An alpha of 0x73, about 45 %, lets the editor's own fill show through the selection.
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0x733b7cff));
    setColour (juce::TextEditor::highlightedTextColourId, glass::white);
    setColour (juce::CaretComponent::caretColourId, juce::Colour (0xff6aa6ff));
}

GlassLook::~GlassLook()
{
    interBold = nullptr;
    interSemiBold = nullptr;
    interMedium = nullptr;
    interRegular = nullptr;
}

//==============================================================================
void GlassLook::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const auto background = editor.findColour (juce::TextEditor::backgroundColourId);

    if (background.isTransparent())
        return;

    // The opaque underlay covers the whole rectangle, corners included, so a translucent
    // background colour blends with it and not with whatever lies behind the editor.
    g.fillAll (textEditorUnderlay);
    g.setColour (background);
    g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height), textEditorCorner);
}

void GlassLook::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    auto colour = editor.findColour (juce::TextEditor::outlineColourId);

    // The unfocused outline colour decides whether there is a frame at all: when it is
    // transparent, focus does not bring one back.
    if (colour.isTransparent())
        return;

    // Passing true also counts focus held by a child of the editor. A read-only or disabled editor
    // keeps the plain frame even then.
    const auto focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly() && editor.isEnabled();

    if (focused)
        colour = editor.findColour (juce::TextEditor::focusedOutlineColourId);

    if (! editor.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);

    g.setColour (colour);
    // The inset of 0.75 is half the focused stroke, so that stroke ends exactly on the bounds: at
    // width 100 the path runs from 0.75 to 99.25 and the paint from 0 to 100.
    g.drawRoundedRectangle (0.75f, 0.75f, static_cast<float> (width) - 1.5f, static_cast<float> (height) - 1.5f,
                            textEditorOutlineCorner, focused ? 1.5f : 1.0f);
}

juce::Font GlassLook::getPopupMenuFont()
{
    // drawPopupMenuItem measures its indent in this same font, so the indent follows a change made
    // here.
    return juce::Font (15.5f);
}

void GlassLook::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                   bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                   const juce::String& text, const juce::String& shortcutKeyText,
                                   const juce::Drawable* icon, const juce::Colour* textColour)
{
    const auto words = text.trimStart();
    // The length difference is the number of leading characters trimmed: two spaces before "Car"
    // give 5 - 3 = 2.
    const auto spaces = text.substring (0, text.length() - words.length());

    // Measured in the font the base look draws the line in: the menu font, no taller than the line allows.
    auto font = getPopupMenuFont();
    // A 13 px line gives 13 / 1.3 = 10, while the full 15.5 fits from about 20.2 px up.
    font.setHeight (juce::jmin (font.getHeight(), (float) area.getHeight() / popupLineToFont));
    const auto indent = isSeparator ? 0 : juce::roundToInt (font.getStringWidthFloat (spaces));

    // The base look gets the narrowed area for the whole line, so the highlight is indented with
    // the text. Capping the indent at the line's width leaves an empty area at worst.
    juce::LookAndFeel_V4::drawPopupMenuItem (g, area.withTrimmedLeft (juce::jmin (indent, area.getWidth())), isSeparator,
                                             isActive, isHighlighted, isTicked, hasSubMenu, words, shortcutKeyText,
                                             icon, textColour);
}

void GlassLook::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);

    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, tooltipCorner);

    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    // Half a pixel of inset keeps the 1 px line inside the bounds; the clamps stop a tiny tip from
    // giving negative sizes.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), tooltipCorner, 1.0f);

    g.setColour (findColour (juce::TooltipWindow::textColourId));
    g.setFont (juce::Font (tooltipTextHeight));
    g.drawFittedText (text, { 8, 4, juce::jmax (0, width - 16), juce::jmax (0, height - 8) },
                      juce::Justification::centredLeft, 6, 0.9f);
}

juce::Rectangle<int> GlassLook::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                  juce::Rectangle<int> parentArea)
{
    juce::AttributedString text;
    text.append (tipText, juce::Font (tooltipTextHeight));

    juce::TextLayout layout;
    layout.createLayout (text, tooltipMaxTextWidth);

    // The added 20 by 12 px is more than the 16 by 8 px of margins drawTooltip takes off, which
    // leaves 4 px of slack each way. Change the two together.
    const auto w = juce::roundToInt (layout.getWidth()) + 20;
    const auto h = juce::roundToInt (layout.getHeight()) + 12;

    // Keep the tip on the side of the pointer that faces the middle of the screen.
    const auto x = screenPos.x > parentArea.getCentreX() ? screenPos.x - w - 12 : screenPos.x + 24;
    // The same choice vertically: with the parent's centre at y 300, a 30 px tip for a pointer at
    // 500 starts at 500 - 30 - 6 = 464, and for one at 100 it starts at 106.
    const auto y = screenPos.y > parentArea.getCentreY() ? screenPos.y - h - 6 : screenPos.y + 6;

    // Near an edge the tip is moved back inside the parent, and it is shrunk if it is larger than
    // the parent.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void GlassLook::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                               bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                               bool isMouseOver, bool isMouseDown)
{
    auto colour = bar.findColour (juce::ScrollBar::thumbColourId);

    // Pressed is tested first because the mouse is normally over the bar while it is held down.
    if (isMouseDown)
        colour = colour.brighter (0.3f);
    else if (isMouseOver)
        colour = colour.brighter (0.15f);

    // The 2 px margins apply across the bar only; along it the thumb keeps the position and length
    // it was given.
    const auto thumb = isScrollbarVertical
                           ? juce::Rectangle<int> (x + 2, thumbStartPosition, width - 4, thumbSize)
                           : juce::Rectangle<int> (thumbStartPosition, y + 2, thumbSize, height - 4);

    g.setColour (colour);
    // Half the shorter side rounds the ends fully: a 12 px wide vertical bar has an 8 px thumb
    // with a radius of 4.
    g.fillRoundedRectangle (thumb.toFloat(), static_cast<float> (juce::jmin (thumb.getWidth(), thumb.getHeight())) * 0.5f);
}
} // namespace glass
