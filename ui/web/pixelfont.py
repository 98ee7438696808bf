#!/usr/bin/python3
"""Draws one bitmap strike of a font as an outline font of pixel squares, which browsers draw.

Usage: pixelfont.py FACE.ttf PIXELS OUT.ttf

The designed face of the forms is a bitmap-only font: browsers load it and draw nothing. This takes
the strike of PIXELS pixels per em and makes every set pixel of every glyph a square of the outline,
so that the font drawn at font-size PIXELS px puts each pixel exactly where the strike has it, with
the strike's advances and line height. Beside OUT.ttf it writes OUT's stem + .LICENSE.txt: the
face's licence (LGPL-2.1 or later, as Debian's fonts-wine ships it), which the derived font keeps.
"""
import os
import sys

from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

UNITS_PER_PIXEL = 128


def metrics_of(glyph, index_metrics):
    """(width, height, bearing x, bearing y, advance) of a glyph of the strike, in pixels."""
    m = glyph.metrics if hasattr(glyph, 'metrics') else index_metrics
    if hasattr(m, 'horiAdvance'):
        return m.width, m.height, m.horiBearingX, m.horiBearingY, m.horiAdvance
    return m.width, m.height, m.BearingX, m.BearingY, m.Advance


def rows_of(glyph, width, height, byte_aligned):
    """The glyph's pixels, row by row from the top, each row a list of booleans."""
    data = glyph.imageData
    rows = []
    for r in range(height):
        row = []
        for c in range(width):
            bit = r * ((width + 7) // 8) * 8 + c if byte_aligned else r * width + c
            row.append(bool(data[bit // 8] & (0x80 >> (bit % 8))))
        rows.append(row)
    return rows


def outline(rows, bearing_x, bearing_y):
    """The glyph's outline: one rectangle for each run of set pixels in a row."""
    pen = TTGlyphPen(None)
    u = UNITS_PER_PIXEL
    for r, row in enumerate(rows):
        top = (bearing_y - r) * u
        bottom = top - u
        c = 0
        while c < len(row):
            if not row[c]:
                c += 1
                continue
            start = c
            while c < len(row) and row[c]:
                c += 1
            left = (bearing_x + start) * u
            right = (bearing_x + c) * u
            # Clockwise, as TrueType fills.
            pen.moveTo((left, bottom))
            pen.lineTo((left, top))
            pen.lineTo((right, top))
            pen.lineTo((right, bottom))
            pen.closePath()
    return pen.glyph()


def main(face, pixels, out):
    font = TTFont(face)
    strikes = font['EBLC'].strikes
    strike_index = next(i for i, s in enumerate(strikes) if s.bitmapSizeTable.ppemY == pixels)
    strike = strikes[strike_index]
    data = font['EBDT'].strikeData[strike_index]
    order = font.getGlyphOrder()

    index_metrics = {}
    byte_aligned = {}
    for table in strike.indexSubTables:
        for name in table.names:
            index_metrics[name] = getattr(table, 'metrics', None)
            byte_aligned[name] = table.imageFormat in (1, 6)

    u = UNITS_PER_PIXEL
    glyf = font['glyf']
    hmtx = font['hmtx']
    for name in order:
        glyph = data.get(name)
        if glyph is None:
            glyf[name] = TTGlyphPen(None).glyph()
            hmtx[name] = (0, 0)
            continue
        width, height, bx, by, advance = metrics_of(glyph, index_metrics[name])
        rows = rows_of(glyph, width, height, byte_aligned[name])
        glyf[name] = outline(rows, bx, by)
        hmtx[name] = (advance * u, bx * u)

    line = strike.bitmapSizeTable.hori
    ascent, descent = line.ascender * u, -line.descender * u
    font['head'].unitsPerEm = pixels * u
    hhea = font['hhea']
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, -descent, 0
    os2 = font['OS/2']
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    os2.usWinAscent, os2.usWinDescent = ascent, descent
    # The bitmaps go, so that the outlines are drawn; so do the positioning tables, which are in the
    # face's old units, and the tables of the tool that made it.
    for tag in ('EBDT', 'EBLC', 'EBSC', 'GPOS', 'GSUB', 'GDEF', 'FFTM', 'hdmx', 'LTSH', 'VDMX',
                'kern'):
        if tag in font:
            del font[tag]
    font['post'].formatType = 3.0
    font['post'].extraNames = []
    font['post'].mapping = {}
    font.save(out)

    stem = os.path.splitext(out)[0]
    with open(stem + '.LICENSE.txt', 'w', encoding='utf-8') as licence:
        licence.write(
            '%s is drawn from the %d-pixel strike of %s\n'
            '(Debian\'s fonts-wine; Copyright (c) 1993-2022 Wine project authors), each pixel of\n'
            'the strike made a square of the outline. Like the face it is made from, it is\n'
            'distributed under the GNU Lesser General Public License, version 2.1 or (at your\n'
            'option) any later version, which follows.\n\n'
            % (os.path.basename(out), pixels, os.path.basename(face)))
        with open('/usr/share/common-licenses/LGPL-2.1', encoding='utf-8') as text:
            licence.write(text.read())


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(sys.argv[1], int(sys.argv[2]), sys.argv[3])
