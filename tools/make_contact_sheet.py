#!/usr/bin/python3
"""Puts the tour's frames on one contact sheet, in the order given.

    /usr/bin/python3 tools/make_contact_sheet.py <sheet.png> <frame> ...

Each frame (any picture Pillow reads: the tests write BMP) is shrunk to a
quarter of its area and labelled with its file name; four frames to a row.
Every frame is also written beside the sheet as a PNG of full size, so that
one can be looked at closely without the test-output folder's BMPs.
"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

COLUMNS = 4
THUMB = (400, 300)
LABEL = 18
GAP = 6
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    sheet_path, frames = argv[1], argv[2:]
    out_dir = os.path.dirname(os.path.abspath(sheet_path))
    rows = (len(frames) + COLUMNS - 1) // COLUMNS
    cell_w, cell_h = THUMB[0] + GAP, THUMB[1] + LABEL + GAP
    sheet = Image.new("RGB", (COLUMNS * cell_w + GAP, rows * cell_h + GAP), (32, 28, 26))
    draw = ImageDraw.Draw(sheet)
    try:
        font = ImageFont.truetype(FONT, 12)
    except OSError:
        font = ImageFont.load_default()
    for i, path in enumerate(frames):
        name = os.path.splitext(os.path.basename(path))[0]
        frame = Image.open(path).convert("RGB")
        frame.save(os.path.join(out_dir, name + ".png"))
        x = GAP + (i % COLUMNS) * cell_w
        y = GAP + (i // COLUMNS) * cell_h
        draw.text((x, y + 2), "%d  %s" % (i + 1, name), fill=(236, 224, 196), font=font)
        sheet.paste(frame.resize(THUMB, Image.LANCZOS), (x, y + LABEL))
    sheet.save(sheet_path)
    print("%s: %d frames" % (sheet_path, len(frames)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
