#include "editor/EditorLayout.h"
#include "editor/PageMeasures.h"

#include <gtest/gtest.h>

namespace
{
    using Rect = juce::Rectangle<int>;

    LayoutInput input (int w, int h, EditorPage page = EditorPage::deck, LayoutMode mode = LayoutMode::viewOnTop,
                       float shareTop = 1.0f, float shareSide = 0.6f, EditorView view = EditorView::disc)
    {
        LayoutInput in;
        in.width = w;
        in.height = h;
        in.page = page;
        in.layout = mode;
        in.shareTop = shareTop;
        in.shareSide = shareSide;
        in.view = view;
        return in;
    }

    std::string describe (const LayoutInput& in)
    {
        return std::to_string (in.width) + "x" + std::to_string (in.height) + " page " + std::to_string ((int) in.page)
             + " layout " + std::to_string ((int) in.layout) + " shareTop " + std::to_string (in.shareTop)
             + " shareSide " + std::to_string (in.shareSide) + " view " + std::to_string ((int) in.view);
    }

    bool contains (Rect outer, Rect inner)
    {
        return inner.isEmpty() || outer.contains (inner);
    }
}

//==============================================================================
// The top bar at the smallest, the default and the largest size, worked out by hand.
TEST (EditorLayout, TopBarAtTheThreeNamedSizes)
{
    struct Case
    {
        int w, h;
        int margin, inner;
        Rect disc, car, gear, look;
        int tabPitch;
        Rect firstTab;
    };

    const Case cases[] = {
        // f = 664 < 700: the narrow switcher; the centred tabs would reach the Look button.
        { 740, 520, 38, 664, { 566, 14, 42, 24 }, { 612, 14, 42, 24 }, { 658, 14, 42, 24 }, { 506, 14, 50, 24 }, 82, { 171, 13, 76, 26 } },
        // f = 752: wide switcher; the pitch (572 - 172) / 4 = 100 is clamped to 96.
        { 840, 580, 44, 752, { 642, 14, 48, 24 }, { 694, 14, 48, 24 }, { 746, 14, 48, 24 }, { 582, 14, 50, 24 }, 96, { 191, 13, 90, 26 } },
        // The margin is clamped to 52; the whole bar at the frame scale 1.8 (the smaller of
        // 1800 / 840 and 1300 / 580, clamped); the tabs stay centred.
        { 1800, 1300, 52, 1696, { 1471, 25, 86, 43 }, { 1565, 25, 86, 43 }, { 1659, 25, 86, 43 }, { 1363, 25, 90, 43 }, 173, { 559, 23, 162, 47 } },
        // A narrow odd size: the margin's lower clamp does not bite at 741 (741 / 19 = 39).
        { 741, 777, 39, 663, { 566, 14, 42, 24 }, { 612, 14, 42, 24 }, { 658, 14, 42, 24 }, { 506, 14, 50, 24 }, 82, { 171, 13, 76, 26 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.w) + "x" + std::to_string (c.h));
        const auto l = EditorLayout::compute (input (c.w, c.h));
        EXPECT_EQ (l.margin, c.margin);
        EXPECT_EQ (l.innerWidth, c.inner);
        EXPECT_EQ (l.topBarArea, Rect (c.margin, l.framed (12), c.inner, l.framed (34)));
        EXPECT_FLOAT_EQ (l.frameScale, c.w == 1800 ? 1.8f : 1.0f);
        EXPECT_EQ (l.viewButtons[0], c.disc);
        EXPECT_EQ (l.viewButtons[1], c.car);
        EXPECT_EQ (l.viewButtons[2], c.gear);
        EXPECT_EQ (l.lookButton, c.look);
        EXPECT_EQ (l.tabPitch, c.tabPitch);
        EXPECT_EQ (l.pageTabs[0], c.firstTab);

        for (size_t i = 1; i < 4; ++i)
            EXPECT_EQ (l.pageTabs[i], c.firstTab.translated ((int) i * c.tabPitch, 0));
    }
}

// The narrow switcher starts exactly where the inner width drops below 700.
TEST (EditorLayout, NarrowViewButtonsBelowInnerWidth700)
{
    for (int w = 740; w <= 1800; ++w)
    {
        const auto l = EditorLayout::compute (input (w, 580));
        const auto narrow = l.innerWidth < 700;
        ASSERT_EQ (l.viewButtons[0].getWidth(), narrow ? 42 : 48) << w;
        ASSERT_EQ (l.viewButtons[1].getX() - l.viewButtons[0].getX(), narrow ? 46 : 52) << w;
        ASSERT_LE (l.viewButtons[2].getRight(), l.margin + l.innerWidth) << w;
        ASSERT_GE (l.tabPitch, 70) << w;
        ASSERT_LE (l.tabPitch, 96) << w;
        ASSERT_LE (l.pageTabs[3].getRight() + 3, l.lookButton.getX() - 10) << "tabs run into Look at " << w;
        ASSERT_GE (l.pageTabs[0].getX() - 3, l.margin + 128) << "tabs run into the title at " << w;
    }
}

//==============================================================================
TEST (EditorLayout, ScaleInTopAndSideMode)
{
    struct Case
    {
        LayoutInput in;
        float uiScale;
        float maxTopScale;
    };

    const auto byWidth840 = 752.0f * 0.46f * 0.25f / 62.0f;   // 1.3948
    const auto byWidth740 = 664.0f * 0.46f * 0.25f / 62.0f;   // 1.2316

    const Case cases[] = {
        // shareTop 1 keeps the design size up to the default window; a larger one grows the
        // controls with its frame (1800 x 1300: 1.8).
        { input (740, 520), 1.0f, byWidth740 },
        { input (840, 580), 1.0f, byWidth840 },
        { input (1800, 1300), 1.8f, 1.8f },
        { input (1800, 1300, EditorPage::sound), 1.8f, 1.8f },
        // Big controls take everything the window allows; halfway takes half of it.
        { input (840, 580, EditorPage::deck, LayoutMode::viewOnTop, 0.0f), byWidth840, byWidth840 },
        { input (1800, 1300, EditorPage::deck, LayoutMode::viewOnTop, 0.0f), 1.8f, 1.8f },
        { input (1800, 1300, EditorPage::deck, LayoutMode::viewOnTop, 0.5f), 1.8f, 1.8f },
        { input (1260, 870, EditorPage::deck, LayoutMode::viewOnTop, 0.5f), 1.5f + 0.5f * (1.8f - 1.5f), 1.8f },
        // On the Sound page the height limits first once the window is short: (520 - 168) / 288.
        { input (1800, 520, EditorPage::sound, LayoutMode::viewOnTop, 0.0f), 352.0f / 288.0f, 352.0f / 288.0f },
        // Side mode: the smaller of the height and width rules, clamped to 1.0 .. 1.8.
        { input (840, 580, EditorPage::deck, LayoutMode::viewAtSide), (752.0f - 0.54f * 752.0f - 16.0f) / 300.0f, 1.0f },
        { input (840, 580, EditorPage::sound, LayoutMode::viewAtSide), (752.0f - 0.54f * 752.0f - 16.0f) / 300.0f, 1.0f },
        { input (840, 580, EditorPage::deck, LayoutMode::viewAtSide, 1.0f, 1.0f), 1.0f, 1.0f },
        { input (1800, 1300, EditorPage::deck, LayoutMode::viewAtSide), 1.8f, 1.0f },
        // (600 - 68 - 18) / 398: the top bar, at the frame scale 600 / 580, takes 68 rather than 66.
        { input (1800, 600, EditorPage::deck, LayoutMode::viewAtSide, 1.0f, 0.0f), (532.0f - 18.0f) / 398.0f, 1.0f },
        // The Patterns and Cues pages are always laid out with the view on top.
        { input (1800, 1300, EditorPage::patterns, LayoutMode::viewAtSide, 0.0f), 1.8f, 1.8f },
        { input (1800, 1300, EditorPage::cues, LayoutMode::viewAtSide, 1.0f), 1.8f, 1.8f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c.in));
        const auto l = EditorLayout::compute (c.in);
        EXPECT_NEAR (l.uiScale, c.uiScale, 1.0e-5f);
        EXPECT_NEAR (l.maxTopScale, c.maxTopScale, 1.0e-5f);
        EXPECT_EQ (l.controlsBaseHeight, c.in.page == EditorPage::sound ? 190 : 102);
    }
}

TEST (EditorLayout, SideModeOnlyOnDeckAndSound)
{
    for (const auto page : { EditorPage::deck, EditorPage::sound, EditorPage::patterns, EditorPage::cues })
    {
        const auto side = EditorLayout::compute (input (1000, 700, page, LayoutMode::viewAtSide));
        const auto expectSide = page == EditorPage::deck || page == EditorPage::sound;
        EXPECT_EQ (side.sideMode, expectSide) << (int) page;
        EXPECT_EQ (side.splitHorizontal, ! expectSide) << (int) page;

        if (! expectSide)
        {
            const auto top = EditorLayout::compute (input (1000, 700, page, LayoutMode::viewOnTop));
            EXPECT_EQ (side.viewArea, top.viewArea);
            EXPECT_EQ (side.controlsArea, top.controlsArea);
            EXPECT_EQ (side.splitHandle, top.splitHandle);
        }
    }
}

TEST (EditorLayout, SideModeKeepsTheLastTopScaleLimit)
{
    auto in = input (840, 580, EditorPage::deck, LayoutMode::viewAtSide);
    in.previousMaxTopScale = 1.37f;
    EXPECT_EQ (EditorLayout::compute (in).maxTopScale, 1.37f);
}

// Where the window is too small for the controls to grow, "big controls" changes nothing.
TEST (EditorLayout, BigControlsWithoutRoomChangeNothing)
{
    const auto small = input (560, 400);
    auto big = small;
    big.shareTop = 0.0f;

    const auto a = EditorLayout::compute (small), b = EditorLayout::compute (big);
    ASSERT_EQ (a.maxTopScale, 1.0f);
    EXPECT_EQ (b.uiScale, 1.0f);
    EXPECT_EQ (a.controlsBand, b.controlsBand);
    EXPECT_EQ (a.viewArea, b.viewArea);
    EXPECT_EQ (a.controlsArea, b.controlsArea);
    EXPECT_EQ (a.stopButton, b.stopButton);
    EXPECT_EQ (a.meterArea, b.meterArea);
}

//==============================================================================
// The whole frame at two sizes, one case per layout rule, worked out by hand.
TEST (EditorLayout, FrameRectanglesWorkedOutByHand)
{
    struct Case
    {
        LayoutInput in;
        Rect band, status, meter, stop, reverse, main, viewArea, controls, handle, stage, strip;
    };

    const Case cases[] = {
        // 740 x 520, Deck: the controls keep 102 at the bottom, the view the rest.
        { input (740, 520),
          { 38, 410, 664, 98 }, { 38, 410, 239, 98 }, { 543, 410, 159, 98 }, { 293, 409, 74, 74 }, { 385, 419, 58, 58 },
          { 38, 54, 664, 346 }, { 38, 54, 664, 234 }, { 38, 298, 664, 102 }, { 310, 289, 120, 9 }, { 8, 50, 724, 242 }, {} },
        // 840 x 580, Sound: 190 for the knobs.
        { input (840, 580, EditorPage::sound),
          { 44, 470, 752, 98 }, { 44, 470, 270, 98 }, { 620, 470, 176, 98 }, { 343, 469, 74, 74 }, { 435, 479, 58, 58 },
          { 44, 54, 752, 406 }, { 44, 54, 752, 206 }, { 44, 270, 752, 190 }, { 360, 261, 120, 9 }, { 8, 50, 824, 214 }, {} },
        // 840 x 580, Patterns: the view takes 42 % of the main area at shareTop 1 ...
        { input (840, 580, EditorPage::patterns),
          { 44, 470, 752, 98 }, { 44, 470, 270, 98 }, { 620, 470, 176, 98 }, { 343, 469, 74, 74 }, { 435, 479, 58, 58 },
          { 44, 54, 752, 406 }, { 44, 54, 752, 170 }, { 44, 232, 752, 228 }, { 360, 225, 120, 7 }, { 8, 50, 824, 178 }, {} },
        // ... and 84 pixels at shareTop 0, where the scale grows with it.
        { input (840, 580, EditorPage::cues, LayoutMode::viewOnTop, 0.0f),
          { 44, 431, 752, 137 }, { 44, 431, 270, 137 }, { 612, 431, 184, 137 }, { 313, 430, 103, 103 }, { 441, 444, 81, 81 },
          { 44, 54, 752, 367 }, { 44, 54, 752, 84 }, { 44, 146, 752, 275 }, { 360, 139, 120, 7 }, { 8, 50, 824, 92 }, {} },
        // 840 x 580, view at the side on the Deck page: scale 1.0997, the stop curve under the Disc view,
        // the stage inside the margins as high as the desk at 406 wide (182) and centred.
        { input (840, 580, EditorPage::deck, LayoutMode::viewAtSide),
          { 44, 460, 752, 108 }, { 44, 460, 270, 108 }, { 616, 460, 180, 108 }, { 336, 460, 81, 81 }, { 436, 470, 64, 64 },
          { 44, 54, 752, 396 }, { 44, 54, 406, 280 }, { 466, 54, 330, 396 }, { 452, 54, 12, 396 }, { 44, 103, 406, 182 },
          { 44, 342, 406, 108 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c.in));
        const auto l = EditorLayout::compute (c.in);
        EXPECT_EQ (l.controlsBand, c.band);
        EXPECT_EQ (l.statusArea, c.status);
        EXPECT_EQ (l.meterArea, c.meter);
        EXPECT_EQ (l.stopButton, c.stop);
        EXPECT_EQ (l.reverseButton, c.reverse);
        EXPECT_EQ (l.mainArea, c.main);
        EXPECT_EQ (l.viewArea, c.viewArea);
        EXPECT_EQ (l.controlsArea, c.controls);
        EXPECT_EQ (l.splitHandle, c.handle);
        EXPECT_EQ (l.stage, c.stage);
        EXPECT_EQ (l.stopCurveStrip, c.strip);
    }
}

// The Gear view has knobs where the Disc and Car views have the stop curve, so nothing is cut for it.
TEST (EditorLayout, SideModeStopCurveStripOnlyOnDeckWithDiscOrCar)
{
    for (const auto view : { EditorView::disc, EditorView::car, EditorView::gear })
        for (const auto page : { EditorPage::deck, EditorPage::sound })
        {
            const auto l = EditorLayout::compute (input (1000, 700, page, LayoutMode::viewAtSide, 1.0f, 0.6f, view));
            const auto cut = page == EditorPage::deck && view != EditorView::gear;
            EXPECT_EQ (l.stopCurveStrip.isEmpty(), ! cut) << (int) view << " " << (int) page;

            if (cut)
            {
                EXPECT_EQ (l.stopCurveStrip.getBottom(), l.mainArea.getBottom());
                EXPECT_EQ (l.viewArea.getBottom() + 8, l.stopCurveStrip.getY());
                EXPECT_EQ (l.stopCurveStrip.getHeight(), l.scaled (pageMeasure::caption) + l.scaled (pageMeasure::sideStopCurve));
            }
            else
            {
                EXPECT_EQ (l.viewArea.getHeight(), l.mainArea.getHeight());
            }
        }
}

// Every size, layout, page and split: nothing negative, nothing outside the window, the parts
// in their places relative to each other.
TEST (EditorLayout, EveryCombinationStaysInsideTheWindow)
{
    const int widths[] = { 740, 741, 799, 839, 840, 883, 1001, 1333, 1799, 1800 };
    const int heights[] = { 520, 521, 580, 677, 999, 1300 };

    for (const auto w : widths)
        for (const auto h : heights)
            for (const auto mode : { LayoutMode::viewOnTop, LayoutMode::viewAtSide })
                for (const auto page : { EditorPage::deck, EditorPage::patterns, EditorPage::cues, EditorPage::sound })
                    for (const auto share : { 0.0f, 0.37f, 1.0f })
                        for (const auto view : { EditorView::disc, EditorView::gear })
                        {
                            const auto in = input (w, h, page, mode, share, share, view);
                            const auto l = EditorLayout::compute (in);
                            const auto window = Rect (0, 0, w, h);
                            SCOPED_TRACE (describe (in));

                            ASSERT_GE (l.uiScale, 1.0f);
                            ASSERT_LE (l.uiScale, 1.8f);
                            ASSERT_GE (l.maxTopScale, 1.0f);
                            ASSERT_LE (l.maxTopScale, 1.8f);

                            for (const auto& r : { l.controlsBand, l.mainArea, l.viewArea, l.controlsArea, l.splitHandle,
                                                   l.statusArea, l.meterArea, l.stopButton, l.reverseButton, l.stopCurveStrip })
                            {
                                ASSERT_GE (r.getWidth(), 0);
                                ASSERT_GE (r.getHeight(), 0);
                                ASSERT_TRUE (contains (window, r)) << r.toString();
                            }

                            ASSERT_EQ (l.controlsBand.getBottom(), h - 12);
                            ASSERT_TRUE (contains (l.controlsBand, l.statusArea));
                            ASSERT_TRUE (contains (l.controlsBand, l.meterArea));
                            ASSERT_EQ (l.meterArea.getRight(), l.controlsBand.getRight());
                            ASSERT_LE (l.reverseButton.getRight(), l.meterArea.getX()) << "REVERSE runs into the meter";
                            ASSERT_TRUE (contains (l.mainArea, l.viewArea));
                            ASSERT_TRUE (contains (l.mainArea, l.controlsArea));
                            ASSERT_FALSE (l.viewArea.intersects (l.controlsArea));
                            ASSERT_LE (l.mainArea.getBottom(), l.controlsBand.getY() - 10);
                            ASSERT_FALSE (l.splitHandle.intersects (l.viewArea));
                            ASSERT_FALSE (l.splitHandle.intersects (l.controlsArea));

                            const auto scaled = l.scaled (98);
                            ASSERT_EQ (l.controlsBand.getHeight(), scaled);
                        }
}

//==============================================================================
TEST (EditorLayout, GearMetersSitInTheirWindowSideBySideOrStacked)
{
    struct Case
    {
        int w, h;
        bool stacked;
    };

    // A wide, short window puts the meters beside the lamps; a tall, narrow one stacks them. At
    // 1800 x 1300 the controls take the room of the frame's scale, which leaves the panel wide.
    const Case cases[] = { { 840, 580, false }, { 1800, 700, false }, { 1800, 1300, false }, { 740, 1300, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.w) + "x" + std::to_string (c.h));
        const auto l = EditorLayout::compute (input (c.w, c.h, EditorPage::deck, LayoutMode::viewOnTop, 1.0f, 0.6f, EditorView::gear));
        const auto& g = l.gear;
        const auto window = g.window.toFloat().expanded (0.01f);

        EXPECT_EQ (g.window, Rect (l.viewArea.getX(), l.viewArea.getY() + 6, l.viewArea.getWidth(), l.viewArea.getHeight() - 12));
        EXPECT_TRUE (window.contains (g.meter1));
        EXPECT_TRUE (window.contains (g.meter2));
        EXPECT_TRUE (window.contains (g.lamps));
        EXPECT_NEAR (g.meter1.getWidth() / g.meter1.getHeight(), 1.9826087f, 1.0e-4f);
        EXPECT_EQ (g.meter1.getWidth(), g.meter2.getWidth());
        EXPECT_FALSE (g.meter1.intersects (g.meter2));
        EXPECT_FALSE (g.meter1.intersects (g.lamps));
        EXPECT_FALSE (g.meter2.intersects (g.lamps));
        EXPECT_EQ (g.meter2.getY() > g.meter1.getY(), c.stacked);
        // The lamp column grows with a panel taller than the default one's 282.
        const auto grow = juce::jlimit (1.0f, 1.8f, (float) g.window.getHeight() / 282.0f);
        EXPECT_NEAR (g.lamps.getWidth(), juce::jlimit (90.0f * grow, 124.0f * grow, (float) (g.window.getWidth() - 16) * 0.15f), 1.0e-4f);
    }
}

TEST (EditorLayout, GearKnobAreaAndDialsEnd)
{
    struct Case
    {
        EditorPage page;
        EditorView view;
        LayoutMode mode;
        bool knobArea;
        bool dialsEnd;
    };

    const Case cases[] = {
        { EditorPage::deck, EditorView::gear, LayoutMode::viewOnTop, true, true },
        { EditorPage::deck, EditorView::gear, LayoutMode::viewAtSide, true, false },
        { EditorPage::deck, EditorView::disc, LayoutMode::viewOnTop, false, false },
        { EditorPage::sound, EditorView::disc, LayoutMode::viewOnTop, true, false },
        { EditorPage::sound, EditorView::gear, LayoutMode::viewAtSide, true, false },
        { EditorPage::patterns, EditorView::gear, LayoutMode::viewOnTop, false, false },
        { EditorPage::cues, EditorView::car, LayoutMode::viewOnTop, false, false },
    };

    for (const auto& c : cases)
    {
        const auto l = EditorLayout::compute (input (900, 640, c.page, c.mode, 1.0f, 0.6f, c.view));
        SCOPED_TRACE (std::to_string ((int) c.page) + " " + std::to_string ((int) c.view) + " " + std::to_string ((int) c.mode));
        EXPECT_EQ (l.gear.knobArea, c.knobArea ? l.controlsArea : Rect());
        EXPECT_EQ (l.gear.dialsEndX, c.dialsEnd ? l.controlsArea.getX() + l.controlsArea.getWidth() * 57 / 100 : 0);
        EXPECT_EQ (l.gear.plateInset, juce::jmax (l.margin - 14, 12));
    }
}

//==============================================================================
TEST (EditorLayout, SplitDragsStayWithinZeroAndOne)
{
    struct Case
    {
        LayoutInput in;
        juce::Point<int> mouse;
        float top, side;
    };

    const auto topDeck = input (1200, 900);
    const auto topPatterns = input (1200, 900, EditorPage::patterns);
    const auto side = input (1200, 900, EditorPage::deck, LayoutMode::viewAtSide);

    const Case cases[] = {
        // View on top, Deck: dragging far up makes the controls as big as allowed, far down as small.
        { topDeck, { 600, -5000 }, 0.0f, 0.6f },
        { topDeck, { 600, 5000 }, 1.0f, 0.6f },
        // Patterns: the view's height follows the mouse between 84 pixels and 42 % of the main area.
        { topPatterns, { 600, -5000 }, 0.0f, 0.6f },
        { topPatterns, { 600, 5000 }, 1.0f, 0.6f },
        { topPatterns, { 600, 54 + 84 }, 0.0f, 0.6f },
        // At the side: the view's width follows the mouse between 36 % and 66 % of the main area.
        { side, { -5000, 400 }, 1.0f, 0.0f },
        { side, { 5000, 400 }, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c.in) + " mouse " + c.mouse.toString().toStdString());
        const auto shares = EditorLayout::compute (c.in).sharesAfterDrag ({ 1.0f, 0.6f }, c.mouse);
        EXPECT_EQ (shares.top, c.top);
        EXPECT_EQ (shares.side, c.side);
    }
}

// Dragging to where the handle sits gives back the share it was laid out with.
TEST (EditorLayout, SplitDragToTheHandleKeepsTheShare)
{
    for (const auto share : { 0.25f, 0.5f, 0.75f })
    {
        const auto patterns = EditorLayout::compute (input (1200, 900, EditorPage::patterns, LayoutMode::viewOnTop, share));
        const auto top = patterns.sharesAfterDrag ({ share, 0.6f }, { 600, patterns.viewArea.getBottom() });
        EXPECT_NEAR (top.top, share, 0.02f);

        const auto side = EditorLayout::compute (input (1200, 900, EditorPage::deck, LayoutMode::viewAtSide, 1.0f, share));
        const auto across = side.sharesAfterDrag ({ 1.0f, share }, { side.viewArea.getRight(), 400 });
        EXPECT_NEAR (across.side, share, 0.01f);
    }
}

TEST (EditorLayout, SplitDragWithoutRoomToGrowKeepsTheDesignSize)
{
    const auto l = EditorLayout::compute (input (560, 400));
    ASSERT_LE (l.maxTopScale, 1.001f);

    for (const auto y : { -100, 0, 200, 399, 2000 })
        EXPECT_EQ (l.sharesAfterDrag ({ 0.3f, 0.6f }, { 280, y }).top, 1.0f) << y;
}

TEST (EditorLayout, ScaledSizesRoundTiesToEven)
{
    auto l = EditorLayout::compute (input (840, 580));
    l.uiScale = 1.5f;
    EXPECT_EQ (l.scaled (1.0f), 2);     // 1.5
    EXPECT_EQ (l.scaled (5.0f), 8);     // 7.5
    EXPECT_EQ (l.scaled (3.0f), 4);     // 4.5
    EXPECT_EQ (l.scaled (98.0f), 147);
}
