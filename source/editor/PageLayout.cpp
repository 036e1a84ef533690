/*
 * Works out pixel rectangles for the deck and sound controls from the frame's areas, without
 * touching a component. compute picks one of three deck arrangements by view and side mode, and
 * one of two sound arrangements by side mode, and fills both into one PageLayout. Captions get no
 * rectangle here, only a free strip above their controls. Side columns are laid out from the top
 * and then moved down as a whole, so a rectangle added to such a column also has to be added to
 * its moveDown call.
 */
#include "editor/PageLayout.h"

#include <type_traits>

namespace
{
    using Rect = juce::Rectangle<int>;
    using namespace pageMeasure;

    // Sizes below 0 become 0, so a subtraction that runs out of room gives an empty rectangle: box
    // (10, 20, -5, 30) is 0 wide and 30 high, still at 10, 20.
    Rect box (int x, int y, int w, int h)
    {
        return { x, y, juce::jmax (0, w), juce::jmax (0, h) };
    }

    /** A row of n buttons in equal parts of a width, the last one taking what the division leaves. */
    template <size_t n>
    void splitRow (std::array<Rect, n>& row, int x, int y, int w, int h)
    {
        // A width of 100 in three parts gives 33, 33 and 34, so the row ends exactly at x + w.
        const auto part = w / (int) n;

        for (size_t i = 0; i < n; ++i)
        {
            const auto left = x + (int) i * part;
            row[i] = box (left, y, i + 1 == n ? x + w - left : part, h);
        }
    }

    /** The Deck dials with the view on top of the Disc or Car view: the stop curve on the left,
        the dials in the middle and the quantize and start buttons on the right. */
    void deckBesideCurve (PageLayout& p, const EditorLayout& l)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        const auto a = l.controlsArea;
        const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();

        const auto cw = w * PageLayout::stopCurvePercent / 100;
        p.stopCurve = box (x, y + s (caption), cw, h - s (caption));

        // The gap is cut to what the curve leaves, so rest does not fall below 0.
        const auto gap = juce::jmin (w * PageLayout::groupGapPercent / 100, w - cw);
        const auto rest = w - cw - gap;
        const auto restX = x + cw + gap;

        // The block takes its percentage of the width, held between the narrowest and widest
        // sizes. The outer limits come last and win, so in a narrow window the block can be
        // smaller than narrowestButtonBlock.
        const auto bw = juce::jmax (0, juce::jmin (juce::jlimit (s (narrowestButtonBlock), s (widestButtonBlock),
                                                                 w * PageLayout::buttonBlockPercent / 100),
                                                   juce::jmin (w * PageLayout::widestButtonBlockPercent / 100, rest)));
        const auto bx = x + w - bw;

        // With rest 400, a block of 120 and a gap of 20, d is 260 and each of the four slots is 65
        // wide. The gap shrinks before d could go below 0.
        const auto d = rest - bw - juce::jmin (w * PageLayout::groupGapPercent / 100, rest - bw);
        p.dialSlotWidth = juce::jmax (0, d / 4);
        const auto slot = p.dialSlotWidth;
        // k is the side of the square dial, limited by the slot's width less its air; kr is the
        // height of the dial row, limited by the area's height. Readouts start below kr, so they
        // stay on one line however narrow the slots make the dials.
        const auto k = juce::jmax (0, juce::jmin (slot - PageLayout::dialAir, s (deckDial)));
        const auto kr = juce::jmax (0, juce::jmin (h - s (caption), s (deckDial)));

        for (int i = 0; i < 4; ++i)
        {
            const auto sx = restX + i * slot;
            p.dialSlots[(size_t) i] = box (sx, y + s (caption), slot, kr);
            p.dials[(size_t) i] = box (sx + (slot - k) / 2, y + s (caption) + (kr - k) / 2, k, k);
            // A readout reaches past its slot on both sides, so the rectangles of neighbours
            // overlap by twice readoutOverhang.
            p.dialReadouts[(size_t) i] = box (sx - PageLayout::readoutOverhang, y + s (caption) + kr,
                                              slot + 2 * PageLayout::readoutOverhang, juce::jmin (h - s (caption) - kr, s (readout)));
        }

        // In an area too low for a caption and a button, the row is cut to end at the area's
        // bottom. The start buttons take the same height.
        const auto rowHeight = juce::jmin (h, s (caption + button)) - s (caption);
        splitRow (p.quantizeButtons, bx, y + s (caption), bw, rowHeight);

        // An odd width gives its extra pixel to the second button: 121 becomes 60 and 61.
        const auto half = bw / 2;
        const auto startTop = y + s (caption + button + rowGap + caption);
        p.startButtons[0] = box (bx, startTop, half, rowHeight);
        p.startButtons[1] = box (bx + half, startTop, bw - half, rowHeight);
    }

    /** At the side in a window grown past its default size, a column of controls would stand at
        the top of its area over an empty band as tall as itself: it moves down to the middle of
        the area. At the default size it stays at the top, where it always stood.
    */
    int dropToMiddle (const EditorLayout& l, int columnBottom)
    {
        if (! l.sideMode || l.frameScale <= 1.0f)
            return 0;

        // A column ending at 300 in an area ending at 400 moves down by 50. One that already
        // passes the bottom gives 0 and is not pushed up.
        return juce::jmax (0, (l.controlsArea.getBottom() - columnBottom) / 2);
    }

    // Takes single rectangles and arrays of them in any mix; the type of each group decides at
    // compile time whether to loop. A dy of 0 changes nothing, so callers need not test it.
    template <typename... Groups>
    void moveDown (int dy, Groups&... groups)
    {
        const auto move = [dy] (auto& group)
        {
            if constexpr (std::is_same_v<std::decay_t<decltype (group)>, Rect>)
                group.translate (0, dy);
            else
                for (auto& r : group)
                    r.translate (0, dy);
        };

        (move (groups), ...);
    }

    /** Two rows of two dials at slot width w / 2; gives the y below the second row. */
    int dialsInTwoRows (PageLayout& p, const EditorLayout& l, int knobHeight, bool squareKnobs)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        const auto a = l.controlsArea;
        const auto slot = a.getWidth() / 2;
        // A row's gap under the first row's readouts, so that each readout reads with its own
        // dial and not with the caption of the dial below it.
        const auto rowHeight = s (caption) + knobHeight + s (readout) + s (rowGap);
        p.dialSlotWidth = slot;

        for (int i = 0; i < 4; ++i)
        {
            // Dials 0 and 1 form the top row, 2 and 3 the lower one: the remainder gives the
            // column and the quotient the row.
            const auto sx = a.getX() + (i % 2) * slot;
            const auto top = a.getY() + (i / 2) * rowHeight + s (caption);
            p.dialSlots[(size_t) i] = box (sx, top, slot, knobHeight);
            // Square knobs are centred in the slot and their readouts overhang it; the others fill
            // the slot's width, and their readouts keep to it.
            p.dials[(size_t) i] = squareKnobs ? box (sx + (slot - knobHeight) / 2, top, knobHeight, knobHeight)
                                              : box (sx, top, slot, knobHeight);
            p.dialReadouts[(size_t) i] = squareKnobs ? box (sx - PageLayout::readoutOverhang, top + knobHeight,
                                                            slot + 2 * PageLayout::readoutOverhang, s (readout))
                                                     : box (sx, top + knobHeight, slot, s (readout));
        }

        // The gap below the second row is taken off again, so callers add their own. With caption
        // 14, knob 60, readout 12 and gap 8, a row is 94 and the result is 180 below the area's
        // top.
        return a.getY() + 2 * rowHeight - s (rowGap);
    }

    void deckUnderCurve (PageLayout& p, const EditorLayout& l)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        const auto strip = l.stopCurveStrip;
        p.stopCurve = box (strip.getX(), strip.getY() + s (caption), strip.getWidth(), strip.getHeight() - s (caption));

        const auto a = l.controlsArea;
        const auto quantizeTop = dialsInTwoRows (p, l, s (deckDial), true) + s (rowGap) + s (caption);
        splitRow (p.quantizeButtons, a.getX(), quantizeTop, a.getWidth(), s (button));

        const auto startTop = quantizeTop + s (button) + s (rowGap) + s (caption);
        const auto half = a.getWidth() / 2;
        p.startButtons[0] = box (a.getX(), startTop, half, s (button));
        p.startButtons[1] = box (a.getX() + half, startTop, a.getWidth() - half, s (button));

        // The stop curve is left out: it lies in its own strip and stays there when the column
        // drops.
        moveDown (dropToMiddle (l, p.startButtons[0].getBottom()), p.dials, p.dialReadouts, p.dialSlots, p.quantizeButtons, p.startButtons);
    }

    void deckOnGear (PageLayout& p, const EditorLayout& l)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        const auto a = l.controlsArea;
        const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();
        const auto knob = s (gearDial);

        if (l.sideMode)
        {
            const auto top = dialsInTwoRows (p, l, knob, false) + s (rowGap);
            const auto rest = a.getBottom() - top;
            // This is the plain third, while the last selector of the row also takes the pixels
            // the division leaves.
            p.selectorSlotWidth = w / 3;
            // When less room than a caption is left, the height comes out negative and box makes
            // it 0.
            splitRow (p.selectors, x, top + s (caption), w, juce::jmin (rest, s (caption) + s (gearSelector)) - s (caption));
            moveDown (dropToMiddle (l, p.selectors[0].getBottom()), p.dials, p.dialReadouts, p.dialSlots, p.selectors);
            return;
        }

        const auto dialsWidth = w * PageLayout::gearDialsPercent / 100;
        p.dialSlotWidth = dialsWidth / 4;
        const auto knobHeight = juce::jmax (0, juce::jmin (h - s (caption), knob));
        const auto readoutHeight = juce::jmin (h - s (caption) - knobHeight, s (readout));

        for (int i = 0; i < 4; ++i)
        {
            const auto sx = x + i * p.dialSlotWidth;
            p.dialSlots[(size_t) i] = box (sx, y + s (caption), p.dialSlotWidth, knobHeight);
            p.dials[(size_t) i] = p.dialSlots[(size_t) i];
            p.dialReadouts[(size_t) i] = box (sx, y + s (caption) + knobHeight, p.dialSlotWidth, readoutHeight);
        }

        // The selectors take whatever the dials' percentage leaves, so no pixel is lost between
        // the two groups.
        const auto selectorsWidth = w - dialsWidth;
        p.selectorSlotWidth = selectorsWidth / 3;

        for (int i = 0; i < 3; ++i)
            p.selectors[(size_t) i] = box (x + dialsWidth + i * p.selectorSlotWidth, y + s (caption), p.selectorSlotWidth, h - s (caption));
    }

    /** A knob of a side centred in its column and in the top of the knob row, with its readout under the row's top. */
    void placeKnob (PageLayout& p, size_t index, int columnX, int columnWidth, int top, int side, int knobRowTop, int readoutHeight)
    {
        // knobRowTop is a height counted from top, not a y. It is the same for all three knobs, so
        // a smaller one shares the pitch knob's centre line and the readouts stand level.
        p.soundKnobs[index] = box (columnX + (columnWidth - side) / 2, top + (knobRowTop - side) / 2, side, side);
        p.soundReadouts[index] = box (columnX, top + knobRowTop, columnWidth, readoutHeight);
    }

    void machineRow (PageLayout& p, const EditorLayout& l, int x, int y, int w, int centreHeight)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        const auto buttonsWidth = juce::jmax (0, juce::jmin (w - 2 * PageLayout::machineButtonsAir, s (machineButtons)));
        splitRow (p.machineButtons, x + (w - buttonsWidth) / 2, y + (centreHeight - s (button)) / 2, buttonsWidth, s (button));
        // The knob's rectangle lies over the same space as the buttons and has the same middle.
        p.machineKnob = box (x, y + PageLayout::machineKnobInset, w, centreHeight - 2 * PageLayout::machineKnobInset);
    }

    /** The machine's description under what ends at top, with `under` pixels to the controls area's bottom. */
    Rect descriptionBox (const EditorLayout& l, int x, int top, int w, int under)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        // The gap is used up first and the text gets the rest: with 20 pixels under, a gap of 6
        // and a description of 30, the box starts 6 lower and is 14 high.
        return box (x + PageLayout::descriptionInset, top + juce::jmin (under, s (descriptionGap)),
                    w - 2 * PageLayout::descriptionInset, juce::jmin (under - s (descriptionGap), s (description)));
    }

    void soundOnTop (PageLayout& p, const EditorLayout& l)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        const auto a = l.controlsArea;
        const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();

        const auto ky = y + s (caption) + s (soundCaptionGap);
        const auto below = h - s (caption) - s (soundCaptionGap);
        const auto room = below - s (descriptionRoom);
        // When the description's room would leave less than smallestSoundBlock, the block takes
        // that minimum and the description gives way. The next line still cuts the block to the
        // height there is.
        const auto most = room < PageLayout::smallestSoundBlock ? PageLayout::smallestSoundBlock : juce::jmin (room, s (soundBlock));
        const auto b = juce::jmax (0, juce::jmin (below, most));
        // The knob gets what the block leaves above its readout, up to soundKnob: a block of 90
        // with 20 for the readout gives 70. The smallest size wins even over a lower block, which
        // is why rowTop is cut to b.
        const auto q = juce::jmax (juce::jmin (b - s (soundReadoutRoom), s (soundKnob)), PageLayout::smallestSoundKnob);
        const auto rowTop = juce::jmin (b, q);
        const auto readoutHeight = juce::jmin (b - rowTop, s (soundReadout));

        // At a width of 600 the pitch column gets 150, the machine 200, and drive and scratch 125
        // each. The last column takes any odd pixel.
        const auto pitchWidth = w / 4;
        const auto machineWidth = w / 4 + w / 12;
        const auto rest = w - pitchWidth - machineWidth;
        const auto driveWidth = rest / 2;
        const auto machineX = x + pitchWidth;
        const auto driveX = machineX + machineWidth;

        placeKnob (p, 0, x, pitchWidth, ky, q, rowTop, readoutHeight);
        placeKnob (p, 1, driveX, driveWidth, ky, PageLayout::smallerKnob (q), rowTop, readoutHeight);
        placeKnob (p, 2, driveX + driveWidth, rest - driveWidth, ky, PageLayout::smallerKnob (q), rowTop, readoutHeight);
        machineRow (p, l, machineX, ky, machineWidth, rowTop);

        const auto under = a.getBottom() - (ky + b);
        p.machineDescription = descriptionBox (l, x, ky + b, w, under);
    }

    void soundAtSide (PageLayout& p, const EditorLayout& l)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        const auto a = l.controlsArea;
        const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();

        const auto ky = y + s (caption) + s (soundCaptionGap);
        const auto n = juce::jmax (h - s (caption) - s (soundCaptionGap), 0);
        // The knobs get at most half the height, so the machine row and its description keep at
        // least as much.
        const auto b = juce::jmin (n / 2, s (soundBlock));
        const auto pitchWidth = w / 3;

        // A narrow side column would push the pitch knob past its column: it shrinks to fit.
        const auto q = juce::jmin (juce::jmax (juce::jmin (b - s (soundReadoutRoom), s (soundKnob)), PageLayout::smallestSoundKnob),
                                   juce::jmax (pitchWidth, 0));
        const auto rowTop = juce::jmin (b, q);
        const auto readoutHeight = juce::jmin (b - rowTop, s (soundReadout));

        // A width of 200 gives columns of 66, 66 and 68, the last one taking the remainder.
        const auto driveWidth = juce::jmin (w - w / 3, w / 3);
        placeKnob (p, 0, x, pitchWidth, ky, q, rowTop, readoutHeight);
        placeKnob (p, 1, x + pitchWidth, driveWidth, ky, PageLayout::smallerKnob (q), rowTop, readoutHeight);
        placeKnob (p, 2, x + pitchWidth + driveWidth, w - pitchWidth - driveWidth, ky, PageLayout::smallerKnob (q), rowTop, readoutHeight);

        const auto gap = juce::jmin (n - b, s (caption) + s (machineRowGap));
        const auto n2 = juce::jmax (0, n - b - gap);
        // The row leaves machineRowRoom for the description before it grows to its own height, and
        // shrinks to 0 when there is no room for both.
        const auto m = juce::jmax (0, juce::jmin (juce::jmin (n2, n2 - s (machineRowRoom)), s (machineRowHeight)));
        const auto rowY = ky + b + gap;
        // The centre height is also held to the pitch knob's side, so the machine knob does not
        // outgrow it. The description still hangs below m, the full row.
        machineRow (p, l, x, rowY, w, juce::jmin (m, q));

        p.machineDescription = descriptionBox (l, x, rowY + m, w, n2 - m);

        // The description is the lowest part, so its bottom stands for the column's. It is read
        // before anything moves.
        moveDown (dropToMiddle (l, p.machineDescription.getBottom()), p.soundKnobs, p.soundReadouts, p.machineButtons, p.machineKnob,
                  p.machineDescription);
    }
}

// The view matters only to the deck: Gear is tested first because it has its own arrangement in
// both modes. Rectangles that the chosen arrangement does not use, such as the selectors outside
// Gear, stay empty.
PageLayout PageLayout::compute (const EditorLayout& frame, EditorView view)
{
    PageLayout p;

    if (view == EditorView::gear)
        deckOnGear (p, frame);
    else if (frame.sideMode)
        deckUnderCurve (p, frame);
    else
        deckBesideCurve (p, frame);

    if (frame.sideMode)
        soundAtSide (p, frame);
    else
        soundOnTop (p, frame);

    return p;
}
