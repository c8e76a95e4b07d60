#!/usr/bin/python3
"""Prints the sanity table of tests/platform/caption_face_test.cpp from the font itself, read
with fontTools (Debian python3-fonttools) rather than FreeType: per listed code its contour
count, its advance from the hmtx table, its exact bounds (BoundsPen: the curves' extremes, not
their control points) and its signed area (AreaPen, counter-clockwise positive), all in font
units; then the contour count of every code 0-127 as one string.
Run by hand when the shipped face changes, and paste the output into the test.
Usage: caption_face_table.py [FONT]"""
import sys

from fontTools.pens.areaPen import AreaPen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.ttLib import TTFont

FONT = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrepagella-regular.otf"
CODES = [0, ord(" "), ord("B"), ord("H"), ord("g"), ord("i"), ord("o"), ord("8"), ord("%"),
         ord("&"), ord("Q")]


def main():
    font = TTFont(sys.argv[1] if len(sys.argv) > 1 else FONT)
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    print(f"// unitsPerEm {font['head'].unitsPerEm}")
    contours_by_code = ""
    for code in range(128):
        name = cmap.get(code, ".notdef")
        recording = RecordingPen()
        glyphs[name].draw(recording)
        contours = sum(1 for op, _ in recording.value if op == "moveTo")
        contours_by_code += str(contours) if contours < 10 else "?"
        if code not in CODES:
            continue
        bounds, area = BoundsPen(glyphs), AreaPen(glyphs)
        glyphs[name].draw(bounds)
        glyphs[name].draw(area)
        box = bounds.bounds or (0, 0, 0, 0)
        label = repr(chr(code)) if 32 <= code < 127 else str(code)
        print(f"    {{{code}, {contours}, {font['hmtx'][name][0]}, "
              f"{{{box[0]:.6f}, {box[1]:.6f}, {box[2]:.6f}, {box[3]:.6f}}}, {area.value:.3f}}},"
              f" // {label} {name}")
    print(f'// contours by code: "{contours_by_code}"')


main()
