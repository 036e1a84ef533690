#include "editor/PageLayout.h"

namespace
{
    using Rect = juce::Rectangle<int>;

    Rect box (int x, int y, int w, int h)
    {
        return { x, y, juce::jmax (0, w), juce::jmax (0, h) };
    }

    /** A row of n buttons in equal parts of a width, the last one taking what the division leaves. */
    template <size_t n>
    void splitRow (std::array<Rect, n>& row, int x, int y, int w, int h)
    {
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

        const auto cw = w * 29 / 100;
        p.stopCurve = box (x, y + s (20), cw, h - s (20));

        const auto gap = juce::jmin (w * 2 / 100, w - cw);
        const auto rest = w - cw - gap;
        const auto restX = x + cw + gap;

        const auto bw = juce::jmax (0, juce::jmin (juce::jlimit (s (150), s (200), w * 23 / 100), juce::jmin (w * 30 / 100, rest)));
        const auto bx = x + w - bw;

        const auto d = rest - bw - juce::jmin (w * 2 / 100, rest - bw);
        p.dialSlotWidth = juce::jmax (0, d / 4);
        const auto slot = p.dialSlotWidth;
        const auto k = juce::jmax (0, juce::jmin (slot - 4, s (58)));
        const auto kr = juce::jmax (0, juce::jmin (h - s (20), s (58)));

        for (int i = 0; i < 4; ++i)
        {
            const auto sx = restX + i * slot;
            p.dialSlots[(size_t) i] = box (sx, y + s (20), slot, kr);
            p.dials[(size_t) i] = box (sx + (slot - k) / 2, y + s (20) + (kr - k) / 2, k, k);
            p.dialReadouts[(size_t) i] = box (sx - 6, y + s (20) + kr, slot + 12, juce::jmin (h - s (20) - kr, s (16)));
        }

        const auto rowHeight = juce::jmin (h, s (46)) - s (20);
        splitRow (p.quantizeButtons, bx, y + s (20), bw, rowHeight);

        const auto half = bw / 2;
        p.startButtons[0] = box (bx, y + s (76), half, rowHeight);
        p.startButtons[1] = box (bx + half, y + s (76), bw - half, rowHeight);
    }

    /** Two rows of two dials at slot width w / 2; gives the y below the second row. */
    int dialsInTwoRows (PageLayout& p, const EditorLayout& l, int knobHeight, bool squareKnobs)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        const auto a = l.controlsArea;
        const auto slot = a.getWidth() / 2;
        const auto rowHeight = s (20) + knobHeight + s (16);
        p.dialSlotWidth = slot;

        for (int i = 0; i < 4; ++i)
        {
            const auto sx = a.getX() + (i % 2) * slot;
            const auto top = a.getY() + (i / 2) * rowHeight + s (20);
            p.dialSlots[(size_t) i] = box (sx, top, slot, knobHeight);
            p.dials[(size_t) i] = squareKnobs ? box (sx + (slot - knobHeight) / 2, top, knobHeight, knobHeight)
                                              : box (sx, top, slot, knobHeight);
            p.dialReadouts[(size_t) i] = squareKnobs ? box (sx - 6, top + knobHeight, slot + 12, s (16))
                                                     : box (sx, top + knobHeight, slot, s (16));
        }

        return a.getY() + 2 * rowHeight;
    }

    void deckUnderCurve (PageLayout& p, const EditorLayout& l)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        const auto strip = l.stopCurveStrip;
        p.stopCurve = box (strip.getX(), strip.getY() + s (20), strip.getWidth(), strip.getHeight() - s (20));

        const auto a = l.controlsArea;
        const auto quantizeTop = dialsInTwoRows (p, l, s (58), true) + s (10) + s (20);
        splitRow (p.quantizeButtons, a.getX(), quantizeTop, a.getWidth(), s (26));

        const auto startTop = quantizeTop + s (26) + s (10) + s (20);
        const auto half = a.getWidth() / 2;
        p.startButtons[0] = box (a.getX(), startTop, half, s (26));
        p.startButtons[1] = box (a.getX() + half, startTop, a.getWidth() - half, s (26));
    }

    void deckOnGear (PageLayout& p, const EditorLayout& l)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        const auto a = l.controlsArea;
        const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();
        const auto knob = s (64);

        if (l.sideMode)
        {
            const auto top = dialsInTwoRows (p, l, knob, false) + s (10);
            const auto rest = a.getBottom() - top;
            p.selectorSlotWidth = w / 3;
            splitRow (p.selectors, x, top + s (20), w, juce::jmin (rest, s (20) + s (70)) - s (20));
            return;
        }

        const auto dialsWidth = w * 57 / 100;
        p.dialSlotWidth = dialsWidth / 4;
        const auto knobHeight = juce::jmax (0, juce::jmin (h - s (20), knob));
        const auto readoutHeight = juce::jmin (h - s (20) - knobHeight, s (16));

        for (int i = 0; i < 4; ++i)
        {
            const auto sx = x + i * p.dialSlotWidth;
            p.dialSlots[(size_t) i] = box (sx, y + s (20), p.dialSlotWidth, knobHeight);
            p.dials[(size_t) i] = p.dialSlots[(size_t) i];
            p.dialReadouts[(size_t) i] = box (sx, y + s (20) + knobHeight, p.dialSlotWidth, readoutHeight);
        }

        const auto selectorsWidth = w - dialsWidth;
        p.selectorSlotWidth = selectorsWidth / 3;

        for (int i = 0; i < 3; ++i)
            p.selectors[(size_t) i] = box (x + dialsWidth + i * p.selectorSlotWidth, y + s (20), p.selectorSlotWidth, h - s (20));
    }

    /** A knob of a side centred in its column and in the top of the knob row, with its readout under the row's top. */
    void placeKnob (PageLayout& p, size_t index, int columnX, int columnWidth, int top, int side, int knobRowTop, int readoutHeight)
    {
        p.soundKnobs[index] = box (columnX + (columnWidth - side) / 2, top + (knobRowTop - side) / 2, side, side);
        p.soundReadouts[index] = box (columnX, top + knobRowTop, columnWidth, readoutHeight);
    }

    void machineRow (PageLayout& p, const EditorLayout& l, int x, int y, int w, int centreHeight)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        const auto buttonsWidth = juce::jmax (0, juce::jmin (w - 10, s (246)));
        splitRow (p.machineButtons, x + (w - buttonsWidth) / 2, y + (centreHeight - s (26)) / 2, buttonsWidth, s (26));
        p.machineKnob = box (x, y + 4, w, centreHeight - 8);
    }

    void soundOnTop (PageLayout& p, const EditorLayout& l)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        const auto a = l.controlsArea;
        const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();

        const auto ky = y + s (20) + s (6);
        const auto below = h - s (20) - s (6);
        const auto room = below - s (44);
        const auto most = room < 60 ? 60 : juce::jmin (room, s (122));
        const auto b = juce::jmax (0, juce::jmin (below, most));
        const auto q = juce::jmax (juce::jmin (b - s (20), s (100)), 40);
        const auto rowTop = juce::jmin (b, q);
        const auto readoutHeight = juce::jmin (b - rowTop, s (18));

        const auto pitchWidth = w / 4;
        const auto machineWidth = w / 4 + w / 12;
        const auto rest = w - pitchWidth - machineWidth;
        const auto driveWidth = rest / 2;
        const auto machineX = x + pitchWidth;
        const auto driveX = machineX + machineWidth;

        placeKnob (p, 0, x, pitchWidth, ky, q, rowTop, readoutHeight);
        placeKnob (p, 1, driveX, driveWidth, ky, q * 4 / 5, rowTop, readoutHeight);
        placeKnob (p, 2, driveX + driveWidth, rest - driveWidth, ky, q * 4 / 5, rowTop, readoutHeight);
        machineRow (p, l, machineX, ky, machineWidth, rowTop);

        const auto under = a.getBottom() - (ky + b);
        p.machineDescription = box (x + 16, ky + b + juce::jmin (under, s (6)), w - 32, juce::jmin (under - s (6), s (36)));
    }

    void soundAtSide (PageLayout& p, const EditorLayout& l)
    {
        const auto s = [&l] (float n) { return l.scaled (n); };
        const auto a = l.controlsArea;
        const auto x = a.getX(), y = a.getY(), w = a.getWidth(), h = a.getHeight();

        const auto ky = y + s (20) + s (6);
        const auto n = juce::jmax (h - s (20) - s (6), 0);
        const auto b = juce::jmin (n / 2, s (122));
        const auto pitchWidth = w / 3;

        // A narrow side column would push the pitch knob past its column: it shrinks to fit.
        const auto q = juce::jmin (juce::jmax (juce::jmin (b - s (20), s (100)), 40), juce::jmax (pitchWidth, 0));
        const auto rowTop = juce::jmin (b, q);
        const auto readoutHeight = juce::jmin (b - rowTop, s (18));

        const auto driveWidth = juce::jmin (w - w / 3, w / 3);
        placeKnob (p, 0, x, pitchWidth, ky, q, rowTop, readoutHeight);
        placeKnob (p, 1, x + pitchWidth, driveWidth, ky, q * 4 / 5, rowTop, readoutHeight);
        placeKnob (p, 2, x + pitchWidth + driveWidth, w - pitchWidth - driveWidth, ky, q * 4 / 5, rowTop, readoutHeight);

        const auto gap = juce::jmin (n - b, s (20) + s (4));
        const auto n2 = juce::jmax (0, n - b - gap);
        const auto m = juce::jmax (0, juce::jmin (juce::jmin (n2, n2 - s (40)), s (90)));
        const auto rowY = ky + b + gap;
        machineRow (p, l, x, rowY, w, juce::jmin (m, q));

        const auto under = n2 - m;
        p.machineDescription = box (x + 16, rowY + m + juce::jmin (under, s (6)), w - 32, juce::jmin (under - s (6), s (36)));
    }
}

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
