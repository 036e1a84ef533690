#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glass
{
/** The base look of the interface: the four embedded Inter typefaces, the text-selection colours,
    and the tooltips, text-editor frames and scrollbars that every look built on it shares.
    It is never installed by itself; sleeve::SleeveLook builds on it.
*/
class GlassLook : public juce::LookAndFeel_V4
{
public:
    /** The four Inter weights; any of them may be null when its font could not be read. */
    struct InterTypefaces
    {
        juce::Typeface::Ptr regular, medium, semiBold, bold;
    };

    /** Reads the four typefaces from the embedded font files. */
    static InterTypefaces loadEmbeddedInter();

    GlassLook();
    explicit GlassLook (InterTypefaces typefaces);
    ~GlassLook() override;

    //==============================================================================
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    juce::Font getPopupMenuFont() override;

    /** Draws a menu line as the base look does, indented by the width of its leading spaces,
        which the base look's text fitting would trim away. */
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;

protected:
    juce::Typeface::Ptr interRegular, interMedium, interSemiBold, interBold;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlassLook)
};
} // namespace glass
