#include "editor/PageLayout.h"

#include <gtest/gtest.h>

namespace
{
    using Rect = juce::Rectangle<int>;

    EditorLayout frameFor (int w, int h, EditorPage page, LayoutMode mode, EditorView view, float share = 1.0f)
    {
        LayoutInput in;
        in.width = w;
        in.height = h;
        in.page = page;
        in.layout = mode;
        in.view = view;
        in.shareTop = share;
        return EditorLayout::compute (in);
    }

    /** A frame of our own: only the controls area and the scale matter to the pages. */
    EditorLayout bareFrame (Rect controls, float scale, bool side)
    {
        EditorLayout l;
        l.controlsArea = controls;
        l.uiScale = scale;
        l.sideMode = side;
        l.stopCurveStrip = side ? Rect (controls.getX() - 300, controls.getBottom() - 98, 280, 98) : Rect();
        return l;
    }

    bool hasNoNegativeSize (Rect r)
    {
        return r.getWidth() >= 0 && r.getHeight() >= 0;
    }

    template <size_t n>
    bool rowIsJoined (const std::array<Rect, n>& row)
    {
        for (size_t i = 1; i < n; ++i)
            if (row[i].getX() != row[i - 1].getRight() || row[i].getY() != row[0].getY() || row[i].getHeight() != row[0].getHeight())
                return false;

        return true;
    }
}

//==============================================================================
// The default window, worked out by hand from the layout rules.
TEST (PageLayout, DeckAndSoundAtTheDefaultSize)
{
    const auto deck = PageLayout::compute (frameFor (840, 580, EditorPage::deck, LayoutMode::viewOnTop, EditorView::disc), EditorView::disc);
    EXPECT_EQ (deck.stopCurve, Rect (44, 378, 218, 82));
    EXPECT_EQ (deck.dialSlotWidth, 83);
    EXPECT_EQ (deck.dials[0], Rect (289, 378, 58, 58));
    EXPECT_EQ (deck.dials[3], Rect (289 + 3 * 83, 378, 58, 58));
    EXPECT_EQ (deck.dialReadouts[0], Rect (271, 436, 95, 16));
    EXPECT_EQ (deck.quantizeButtons[0], Rect (624, 378, 57, 26));
    EXPECT_EQ (deck.quantizeButtons[2], Rect (738, 378, 58, 26));
    EXPECT_EQ (deck.startButtons[0], Rect (624, 434, 86, 26));
    EXPECT_EQ (deck.startButtons[1], Rect (710, 434, 86, 26));

    const auto sound = PageLayout::compute (frameFor (840, 580, EditorPage::sound, LayoutMode::viewOnTop, EditorView::disc), EditorView::disc);
    EXPECT_EQ (sound.soundKnobs[0], Rect (88, 296, 100, 100));
    EXPECT_EQ (sound.soundReadouts[0], Rect (44, 396, 188, 18));
    EXPECT_EQ (sound.soundKnobs[1], Rect (520, 306, 80, 80));
    EXPECT_EQ (sound.machineButtons[0], Rect (237, 333, 80, 26));
    EXPECT_EQ (sound.machineButtons[2], Rect (397, 333, 80, 26));
    EXPECT_EQ (sound.machineDescription, Rect (60, 422, 720, 36));
}

// Over sizes, both layouts, Disc and Gear: everything stays inside its area, rows stay joined,
// the knobs keep their design size at scale 1 and nothing gets a negative size.
TEST (PageLayout, TableOfSizesLayoutsAndViews)
{
    struct Size
    {
        int w, h;
    };

    const Size sizes[] = { { 740, 520 }, { 840, 580 }, { 1100, 760 }, { 1800, 1300 }, { 1800, 520 }, { 740, 1300 } };

    for (const auto size : sizes)
        for (const auto mode : { LayoutMode::viewOnTop, LayoutMode::viewAtSide })
            for (const auto view : { EditorView::disc, EditorView::gear })
                for (const auto share : { 1.0f, 0.0f })
                {
                    SCOPED_TRACE (std::to_string (size.w) + "x" + std::to_string (size.h) + " mode " + std::to_string ((int) mode)
                                  + " view " + std::to_string ((int) view) + " share " + std::to_string (share));

                    const auto deckFrame = frameFor (size.w, size.h, EditorPage::deck, mode, view, share);
                    const auto deck = PageLayout::compute (deckFrame, view);
                    const auto area = deckFrame.controlsArea;
                    const auto s = [&] (float n) { return deckFrame.scaled (n); };

                    for (size_t i = 0; i < 4; ++i)
                    {
                        EXPECT_TRUE (area.contains (deck.dials[i])) << deck.dials[i].toString();
                        EXPECT_TRUE (hasNoNegativeSize (deck.dialReadouts[i]));

                        if (i > 0 && deck.dials[i].getY() == deck.dials[i - 1].getY())
                        {
                            EXPECT_GE (deck.dials[i].getX(), deck.dials[i - 1].getRight());
                        }
                    }

                    if (view == EditorView::gear)
                    {
                        EXPECT_TRUE (rowIsJoined (deck.selectors));
                        EXPECT_LE (deck.selectors[2].getRight(), area.getRight());
                        EXPECT_EQ (deck.dials[0].getHeight(), juce::jmin (s (pageMeasure::gearDial), area.getHeight() - s (pageMeasure::caption)));
                    }
                    else
                    {
                        EXPECT_TRUE (rowIsJoined (deck.quantizeButtons));
                        EXPECT_TRUE (rowIsJoined (deck.startButtons));
                        EXPECT_EQ (deck.quantizeButtons[2].getRight(), deck.startButtons[1].getRight());
                        const auto knob = deckFrame.sideMode ? s (pageMeasure::deckDial)
                                                              : juce::jmin (deck.dialSlotWidth - PageLayout::dialAir, s (pageMeasure::deckDial));
                        EXPECT_EQ (deck.dials[0].getWidth(), knob);

                        // At the side the stop curve fills the strip under the view; on top it sits left of the dials.
                        if (deckFrame.sideMode)
                            EXPECT_EQ (deck.stopCurve, deckFrame.stopCurveStrip.withTrimmedTop (s (pageMeasure::caption)));
                        else
                            EXPECT_LE (deck.stopCurve.getRight(), deck.dials[0].getX());
                    }

                    const auto soundFrame = frameFor (size.w, size.h, EditorPage::sound, mode, view, share);
                    const auto sound = PageLayout::compute (soundFrame, view);

                    for (size_t i = 0; i < 3; ++i)
                    {
                        EXPECT_TRUE (soundFrame.controlsArea.contains (sound.soundKnobs[i])) << sound.soundKnobs[i].toString();
                        EXPECT_TRUE (soundFrame.controlsArea.contains (sound.machineButtons[i])) << sound.machineButtons[i].toString();
                    }

                    EXPECT_TRUE (rowIsJoined (sound.machineButtons));
                    EXPECT_LE (sound.machineButtons[2].getRight() - sound.machineButtons[0].getX(), soundFrame.scaled (pageMeasure::machineButtons));
                    EXPECT_EQ (sound.soundKnobs[1].getWidth(), PageLayout::smallerKnob (sound.soundKnobs[0].getWidth()));
                    EXPECT_TRUE (hasNoNegativeSize (sound.machineDescription));
                    EXPECT_LE (sound.machineDescription.getBottom(), soundFrame.controlsArea.getBottom());
                }
}

// Where the arithmetic has edges: no room left beside the stop curve, an area lower than a
// caption row, and a very wide area where the button block stops growing.
TEST (PageLayout, EdgesOfTheArithmetic)
{
    struct Case
    {
        Rect controls;
        float scale;
        bool side;
    };

    const Case cases[] = {
        { { 40, 300, 6, 102 }, 1.0f, false },       // rest width near 0
        { { 40, 300, 700, 12 }, 1.0f, false },      // lower than a caption row
        { { 40, 300, 700, 0 }, 1.8f, false },
        { { 40, 300, 3000, 102 }, 1.0f, false },    // very wide
        { { 40, 300, 20, 8 }, 1.8f, true },
        { { 40, 300, 0, 0 }, 1.0f, true },
    };

    for (const auto& c : cases)
        for (const auto view : { EditorView::disc, EditorView::gear })
        {
            SCOPED_TRACE (c.controls.toString() + " view " + std::to_string ((int) view));
            const auto frame = bareFrame (c.controls, c.scale, c.side);
            const auto p = PageLayout::compute (frame, view);

            for (const auto& r : p.dials)
                EXPECT_TRUE (hasNoNegativeSize (r)) << r.toString();

            for (const auto& r : p.dialReadouts)
                EXPECT_TRUE (hasNoNegativeSize (r)) << r.toString();

            for (const auto& r : p.quantizeButtons)
                EXPECT_TRUE (hasNoNegativeSize (r)) << r.toString();

            for (const auto& r : p.selectors)
                EXPECT_TRUE (hasNoNegativeSize (r)) << r.toString();

            for (const auto& r : p.soundKnobs)
                EXPECT_TRUE (hasNoNegativeSize (r)) << r.toString();

            EXPECT_TRUE (hasNoNegativeSize (p.stopCurve));
            EXPECT_TRUE (hasNoNegativeSize (p.machineKnob));
            EXPECT_TRUE (hasNoNegativeSize (p.machineDescription));
            EXPECT_GE (p.dialSlotWidth, 0);

            if (view == EditorView::disc && ! c.side && c.controls.getWidth() == 3000)
            {
                // 23 % of the width would be 690: the block stops at s(200), the dials get the rest.
                EXPECT_EQ (p.quantizeButtons[2].getRight() - p.quantizeButtons[0].getX(), 200);
                EXPECT_EQ (p.dials[0].getWidth(), 58);
            }
        }
}

// At the side in a window grown past its default size, the column of controls stands in the
// middle of its area's height instead of at its top over an empty band (at 1800 x 1300 the band
// under the Deck controls was as tall as they are); at the default size it stays at the top.
TEST (PageLayout, TheSideColumnStandsInTheMiddleOfAGrownWindow)
{
    struct Size
    {
        int w, h;
        bool grown;
    };

    const Size sizes[] = { { 740, 520, false }, { 840, 580, false }, { 1100, 760, true }, { 1800, 1300, true } };

    for (const auto size : sizes)
        for (const auto page : { EditorPage::deck, EditorPage::sound })
            for (const auto view : { EditorView::disc, EditorView::gear })
            {
                SCOPED_TRACE (std::to_string (size.w) + "x" + std::to_string (size.h) + " page " + std::to_string ((int) page)
                              + " view " + std::to_string ((int) view));

                const auto frame = frameFor (size.w, size.h, page, LayoutMode::viewAtSide, view);
                ASSERT_TRUE (frame.sideMode);
                const auto p = PageLayout::compute (frame, view);
                const auto area = frame.controlsArea;
                const auto s = [&] (float n) { return frame.scaled (n); };

                // The column runs from its first caption to its last row.
                const auto onSound = page == EditorPage::sound;
                const auto top = (onSound ? p.soundKnobs[0].getY() - s (pageMeasure::soundCaptionGap) : p.dialSlots[0].getY())
                               - s (pageMeasure::caption);
                const auto bottom = onSound ? p.machineDescription.getBottom()
                                  : view == EditorView::gear ? p.selectors[0].getBottom() : p.startButtons[0].getBottom();
                const auto above = top - area.getY(), below = area.getBottom() - bottom;

                if (size.grown)
                {
                    EXPECT_NEAR (above, below, 1);
                    EXPECT_GT (above, 0);
                }
                else
                {
                    EXPECT_EQ (above, 0);
                }

                // The whole column moved together: its rows keep their spacing.
                if (! onSound)
                {
                    const auto dial = view == EditorView::gear ? p.dials[0].getHeight() : s (pageMeasure::deckDial);
                    EXPECT_EQ (p.dialReadouts[0].getY(), p.dials[0].getY() + dial);
                }
            }
}
