#!/usr/bin/env python3
"""Draws the product's small icon font (VornPrinter.ttf) from simple outlines.

The glyphs sit in the private use area from U+E000: a printer, a padlock, an
envelope, a person and a check mark, drawn on a 1000-unit em square.
"""
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def rect(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


def hole(pen, x0, y0, x1, y1):
    # counter-clockwise contour: cut out of the shape around it
    pen.moveTo((x0, y0))
    pen.lineTo((x1, y0))
    pen.lineTo((x1, y1))
    pen.lineTo((x0, y1))
    pen.closePath()


def printer(pen):
    rect(pen, 250, 600, 750, 800)
    rect(pen, 100, 250, 900, 600)
    hole(pen, 700, 450, 780, 520)
    rect(pen, 250, 50, 750, 300)


def padlock(pen):
    rect(pen, 200, 50, 800, 500)
    rect(pen, 280, 500, 360, 750)
    rect(pen, 640, 500, 720, 750)
    rect(pen, 280, 750, 720, 830)


def envelope(pen):
    rect(pen, 100, 200, 900, 750)
    pen.moveTo((150, 700))
    pen.lineTo((500, 420))
    pen.lineTo((850, 700))
    pen.closePath()


def person(pen):
    rect(pen, 380, 520, 620, 800)
    rect(pen, 200, 80, 800, 460)


def check(pen):
    pen.moveTo((100, 450))
    pen.lineTo((380, 150))
    pen.lineTo((900, 700))
    pen.lineTo((800, 800))
    pen.lineTo((380, 350))
    pen.lineTo((200, 550))
    pen.closePath()


DRAWINGS = [("printer", printer), ("padlock", padlock), ("envelope", envelope),
            ("person", person), ("check", check)]


def main(out_path):
    names = [".notdef", "space"] + [name for name, _ in DRAWINGS]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    cmap = {0x20: "space"}
    glyphs = {}
    empty = TTGlyphPen(None)
    glyphs[".notdef"] = empty.glyph()
    glyphs["space"] = TTGlyphPen(None).glyph()
    for index, (name, draw) in enumerate(DRAWINGS):
        pen = TTGlyphPen(None)
        draw(pen)
        glyphs[name] = pen.glyph()
        cmap[0xE000 + index] = name
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (1000, 0) for name in names})
    fb.setupHorizontalHeader(ascent=900, descent=-100)
    fb.setupNameTable({"familyName": "VornPrinter", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=900, sTypoDescender=-100, usWinAscent=900, usWinDescent=100)
    fb.setupPost()
    fb.save(out_path)


if __name__ == "__main__":
    main(sys.argv[1])
