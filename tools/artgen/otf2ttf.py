#!/usr/bin/env python3
"""Turns an OpenType (CFF) font into a TrueType (glyf) font of the same design.

The cubic outlines are approximated by quadratic ones within one font unit, and the head
table's dates are kept, so the same input always gives the same bytes.

Usage: otf2ttf.py INPUT.otf OUTPUT.ttf
"""
import sys

from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

# Largest distance, in font units, between a cubic curve and its quadratic replacement.
MAX_ERROR_UNITS = 1.0


def quadratic_glyphs(glyph_set):
    glyphs = {}
    for name in glyph_set.keys():
        tt_pen = TTGlyphPen(glyph_set)
        # CFF contours run counter-clockwise, TrueType ones clockwise.
        glyph_set[name].draw(Cu2QuPen(tt_pen, MAX_ERROR_UNITS, reverse_direction=True))
        glyphs[name] = tt_pen.glyph()
    return glyphs


def set_side_bearings(font, glyf):
    metrics = font["hmtx"].metrics
    for name, glyph in glyf.glyphs.items():
        advance, _ = metrics[name]
        metrics[name] = (advance, glyph.xMin if hasattr(glyph, "xMin") else 0)


def set_truetype_maxp(font, glyf):
    maxp = newTable("maxp")
    maxp.tableVersion = 0x00010000
    maxp.maxZones = 1
    maxp.maxTwilightPoints = 0
    maxp.maxStorage = 0
    maxp.maxFunctionDefs = 0
    maxp.maxInstructionDefs = 0
    maxp.maxStackElements = 0
    maxp.maxSizeOfInstructions = 0
    maxp.maxComponentElements = 0
    font["maxp"] = maxp
    maxp.compile(font)


def convert(source_path, target_path):
    font = TTFont(source_path, recalcTimestamp=False)
    if font.sfntVersion != "OTTO" or "CFF " not in font:
        raise SystemExit(f"{source_path} has no CFF outlines")

    glyph_order = font.getGlyphOrder()
    font["loca"] = newTable("loca")
    glyf = newTable("glyf")
    glyf.glyphOrder = glyph_order
    glyf.glyphs = quadratic_glyphs(font.getGlyphSet())
    font["glyf"] = glyf
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    glyf.compile(font)
    set_side_bearings(font, glyf)
    set_truetype_maxp(font, glyf)

    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = glyph_order
    font["head"].glyphDataFormat = 0
    font.sfntVersion = "\000\001\000\000"
    font.save(target_path, reorderTables=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit("usage: otf2ttf.py INPUT.otf OUTPUT.ttf")
    convert(sys.argv[1], sys.argv[2])
