"""Drawers of the story screens' art for tools/make_images.py: the intro
cut-scene's stage (tent wall, little stage, curtain, projector light, the
explorer's arm with a pointer, slides) and the journal (open book on a desk,
page buttons, the pictures of the levels).

Every drawer paints one frame onto a transparent RGBA layer that is already
supersampled (w, h); opts holds the table's name=value options. Coordinates
below are written in final pixels and multiplied by the scale k = w / the
frame's final width. The palette is the demo world's: sand, parchment, deep
brown, teal accent and gold, with dark outlines.
"""

import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SAND = (232, 213, 163)
PARCHMENT = (244, 232, 200)
BROWN = (74, 47, 27)
TEAL = (47, 127, 122)
GOLD = (217, 164, 65)
INK = (40, 26, 14)
NIGHT = (28, 22, 30)

FONTS = {
    "bold": ["/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"],
    "serif": ["/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
              "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
              "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"],
    "italic": ["/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf",
               "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
               "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"],
}


def _font(kind, size):
    for path in FONTS[kind]:
        if os.path.exists(path):
            return ImageFont.truetype(path, max(6, int(size)))
    return ImageFont.load_default()


def _mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def _dark(c, f=0.55):
    return tuple(int(v * f) for v in c)


def _light(c, f=0.4):
    return tuple(int(v + (255 - v) * f) for v in c)


def _a(c, alpha=255):
    return tuple(c) + (int(alpha),)


def _text(d, cx, cy, text, size, fill, kind="bold", outline=None, stroke=0):
    f = _font(kind, size)
    l, t, r, b = d.textbbox((0, 0), text, font=f)
    d.text((cx - (r - l) / 2 - l, cy - (b - t) / 2 - t), text, font=f, fill=fill,
           stroke_width=stroke, stroke_fill=outline)


def _overlay(layer, painter):
    """Paints onto a clear layer of the same size and composites it, so that
    translucent colours blend instead of replacing the pixels below."""
    over = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    painter(ImageDraw.Draw(over), over)
    layer.alpha_composite(over)


def _glow(layer, box, colour, alpha, blur):
    over = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    ImageDraw.Draw(over).ellipse(box, fill=_a(colour, alpha))
    layer.alpha_composite(over.filter(ImageFilter.GaussianBlur(blur)))


def _vgrad(d, box, top, bottom, alpha=255):
    x0, y0, x1, y1 = [int(v) for v in box]
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        d.line((x0, y, x1, y), fill=_a(_mix(top, bottom, t), alpha))


# ---------------------------------------------------------------- scenes
# Small pictures of the story, painted into a box: the slides and the
# journal's pictures both use them. Each takes (layer, x0, y0, w, h, k) in
# supersampled pixels, k being the scale of one final pixel.


def _dunes(d, x0, y0, w, h, horizon, sky_top, sky_bottom, sand_near):
    _vgrad(d, (x0, y0, x0 + w, y0 + horizon), sky_top, sky_bottom)
    for i, (amp, base, col) in enumerate([(0.06, 0.0, _mix(sand_near, sky_bottom, 0.45)),
                                          (0.08, 0.12, _mix(sand_near, sky_bottom, 0.2)),
                                          (0.1, 0.28, sand_near)]):
        pts = [(x0, y0 + h)]
        for j in range(41):
            x = x0 + w * j / 40
            y = y0 + horizon + h * base * 0.5 - h * amp * math.sin(j / 40 * math.pi * (1.3 + i * 0.7) + i)
            pts.append((x, y))
        pts.append((x0 + w, y0 + h))
        d.polygon(pts, fill=_a(col))


def _sun(layer, cx, cy, r, colour=GOLD):
    _glow(layer, (cx - r * 2, cy - r * 2, cx + r * 2, cy + r * 2), _light(colour, 0.3), 120, r * 0.8)
    ImageDraw.Draw(layer).ellipse((cx - r, cy - r, cx + r, cy + r), fill=_a(_light(colour, 0.35)))


def _scarab_icon(d, cx, cy, r, shell=TEAL, edge=INK):
    lw = max(1, int(r * 0.12))
    for side in (-1, 1):
        for j, dy in enumerate((-0.35, 0.1, 0.5)):
            d.line((cx + side * r * 0.5, cy + dy * r, cx + side * r * 1.05, cy + (dy + 0.25 * (j - 1)) * r),
                   fill=_a(edge), width=lw)
    d.ellipse((cx - r * 0.72, cy - r * 0.6, cx + r * 0.72, cy + r), fill=_a(shell), outline=_a(edge), width=lw)
    d.line((cx, cy - r * 0.45, cx, cy + r), fill=_a(edge), width=lw)
    d.ellipse((cx - r * 0.45, cy - r * 1.0, cx + r * 0.45, cy - r * 0.35), fill=_a(_dark(shell, 0.7)),
              outline=_a(edge), width=lw)
    d.ellipse((cx - r * 0.25, cy - r * 1.25, cx + r * 0.25, cy - r * 0.8), fill=_a(GOLD), outline=_a(edge),
              width=lw)


def _palm(d, x, y, hgt, k, lean=0.15):
    trunk = []
    for j in range(9):
        t = j / 8
        trunk.append((x + lean * hgt * t * t, y - hgt * t))
    d.line(trunk, fill=_a((110, 78, 44)), width=int(7 * k), joint="curve")
    top = trunk[-1]
    for ang in (-160, -130, -100, -70, -40, -15, 200):
        a = math.radians(ang)
        pts = [top]
        for j in range(1, 7):
            t = j / 6
            pts.append((top[0] + math.cos(a) * hgt * 0.45 * t, top[1] + math.sin(a) * hgt * 0.45 * t + hgt * 0.18 * t * t))
        d.line(pts, fill=_a((46, 110, 70)), width=int(6 * k), joint="curve")


def _lantern(layer, cx, cy, r, k, lit=1.0):
    _glow(layer, (cx - r * 3, cy - r * 3, cx + r * 3, cy + r * 3), (120, 200, 255), int(150 * lit), r * 1.2)
    d = ImageDraw.Draw(layer)
    lw = max(1, int(2 * k))
    d.rounded_rectangle((cx - r * 0.8, cy - r * 1.2, cx + r * 0.8, cy + r * 1.1), radius=r * 0.3,
                        fill=_a(_mix((70, 150, 220), (230, 245, 255), 0.4 * lit)), outline=_a(INK), width=lw)
    d.polygon([(cx - r, cy - r * 1.2), (cx + r, cy - r * 1.2), (cx + r * 0.4, cy - r * 1.8),
               (cx - r * 0.4, cy - r * 1.8)], fill=_a(GOLD), outline=_a(INK))
    d.rectangle((cx - r, cy + r * 1.1, cx + r, cy + r * 1.35), fill=_a(GOLD), outline=_a(INK), width=lw)
    d.ellipse((cx - r * 0.3, cy - r * 2.2, cx + r * 0.3, cy - r * 1.7), outline=_a(INK), width=lw)
    for i in range(5):
        a = i * 1.3
        sx, sy = cx + math.cos(a) * r * 0.45, cy + math.sin(a) * r * 0.6
        d.ellipse((sx - r * 0.08, sy - r * 0.08, sx + r * 0.08, sy + r * 0.08), fill=_a((255, 255, 230)))


def scene_leader(layer, x0, y0, w, h, k):
    """The blank glass between slides: the lamp's warm light with the
    expedition's scarab pressed faintly in the middle, so that a change of
    slides shows an empty lit screen rather than a title."""
    d = ImageDraw.Draw(layer)
    _vgrad(d, (x0, y0, x0 + w, y0 + h), (250, 236, 204), (226, 206, 168))
    _overlay(layer, lambda od, over: _scarab_icon(od, x0 + w / 2, y0 + h * 0.52, h * 0.16,
                                                  shell=(200, 176, 130), edge=(176, 150, 108)))


def scene_letter(layer, x0, y0, w, h, k):
    d = ImageDraw.Draw(layer)
    _vgrad(d, (x0, y0, x0 + w, y0 + h), (120, 82, 50), (80, 52, 30))
    for j in range(7):
        yy = y0 + h * j / 7
        d.line((x0, yy, x0 + w, yy + h * 0.03), fill=_a((96, 64, 38)), width=int(2 * k))
    lw = int(2 * k)
    # the parcel's paper and the letter
    d.polygon([(x0 + w * 0.1, y0 + h * 0.2), (x0 + w * 0.55, y0 + h * 0.12), (x0 + w * 0.62, y0 + h * 0.78),
               (x0 + w * 0.15, y0 + h * 0.86)], fill=_a(PARCHMENT), outline=_a(INK), width=lw)
    for j in range(6):
        yy = h * (0.27 + j * 0.09)
        d.line((x0 + w * 0.17, y0 + yy + h * 0.01 - j * h * 0.004, x0 + w * 0.52, y0 + yy - h * 0.02 - j * h * 0.004),
               fill=_a((110, 90, 70)), width=max(1, int(1.5 * k)))
    # the torn map
    d.polygon([(x0 + w * 0.58, y0 + h * 0.5), (x0 + w * 0.92, y0 + h * 0.45), (x0 + w * 0.9, y0 + h * 0.9),
               (x0 + w * 0.62, y0 + h * 0.93), (x0 + w * 0.6, y0 + h * 0.72)], fill=_a(SAND), outline=_a(INK),
              width=lw)
    d.line((x0 + w * 0.65, y0 + h * 0.85, x0 + w * 0.72, y0 + h * 0.7, x0 + w * 0.82, y0 + h * 0.74,
            x0 + w * 0.86, y0 + h * 0.58), fill=_a((180, 60, 40)), width=int(2 * k))
    d.line((x0 + w * 0.84, y0 + h * 0.56, x0 + w * 0.88, y0 + h * 0.6), fill=_a((180, 60, 40)), width=int(2 * k))
    d.line((x0 + w * 0.88, y0 + h * 0.56, x0 + w * 0.84, y0 + h * 0.6), fill=_a((180, 60, 40)), width=int(2 * k))
    _scarab_icon(d, x0 + w * 0.76, y0 + h * 0.26, h * 0.11, shell=(190, 140, 60))


def scene_journey(layer, x0, y0, w, h, k):
    d = ImageDraw.Draw(layer)
    _dunes(d, x0, y0, w, h, int(h * 0.55), (120, 180, 210), (250, 220, 170), SAND)
    _sun(layer, x0 + w * 0.8, y0 + h * 0.2, h * 0.07)
    d = ImageDraw.Draw(layer)
    lw = int(2 * k)
    # a camel caravan on the ridge
    for i in range(3):
        cx = x0 + w * (0.25 + i * 0.2)
        cy = y0 + h * (0.62 - i * 0.03)
        s = h * (0.09 - i * 0.01)
        d.ellipse((cx - s * 1.2, cy - s * 0.9, cx + s * 0.4, cy + s * 0.1), fill=_a(BROWN))
        d.ellipse((cx - s * 0.6, cy - s * 1.4, cx + s * 0.2, cy - s * 0.5), fill=_a(BROWN))
        d.line((cx + s * 0.3, cy - s * 0.5, cx + s * 0.8, cy - s * 1.3), fill=_a(BROWN), width=int(s * 0.3))
        d.ellipse((cx + s * 0.6, cy - s * 1.55, cx + s * 1.1, cy - s * 1.2), fill=_a(BROWN))
        for lx in (-0.9, -0.5, -0.1, 0.2):
            d.line((cx + s * lx, cy, cx + s * lx, cy + s * 1.1), fill=_a(BROWN), width=max(1, int(s * 0.15)))
    d.line((x0, y0 + h * 0.9, x0 + w, y0 + h * 0.82), fill=_a(_dark(SAND, 0.8)), width=lw)


def scene_camp(layer, x0, y0, w, h, k):
    d = ImageDraw.Draw(layer)
    _dunes(d, x0, y0, w, h, int(h * 0.5), (30, 40, 80), (140, 90, 110), _dark(SAND, 0.8))
    for i in range(14):
        sx = x0 + w * ((i * 37) % 100) / 100
        sy = y0 + h * ((i * 23) % 40) / 100
        d.ellipse((sx - k, sy - k, sx + k, sy + k), fill=_a((255, 250, 220)))
    lw = int(2 * k)
    for i, (fx, s) in enumerate([(0.3, 0.28), (0.62, 0.22)]):
        cx, base = x0 + w * fx, y0 + h * 0.8
        tw = w * s
        d.polygon([(cx - tw / 2, base), (cx, base - tw * 0.7), (cx + tw / 2, base)],
                  fill=_a(_mix(SAND, (255, 255, 255), 0.2)), outline=_a(INK), width=lw)
        d.polygon([(cx - tw * 0.1, base), (cx, base - tw * 0.35), (cx + tw * 0.1, base)], fill=_a(BROWN))
        d.line((cx, base - tw * 0.7, cx, base - tw * 0.85), fill=_a(INK), width=lw)
        d.polygon([(cx, base - tw * 0.85), (cx + tw * 0.15, base - tw * 0.8), (cx, base - tw * 0.75)],
                  fill=_a(TEAL))
    fx, fy = x0 + w * 0.82, y0 + h * 0.84
    _glow(layer, (fx - h * 0.2, fy - h * 0.2, fx + h * 0.2, fy + h * 0.1), (255, 170, 60), 180, h * 0.05)
    d = ImageDraw.Draw(layer)
    d.polygon([(fx - h * 0.05, fy), (fx, fy - h * 0.12), (fx + h * 0.05, fy)], fill=_a((255, 190, 70)))
    d.line((fx - h * 0.07, fy + h * 0.02, fx + h * 0.07, fy - h * 0.01), fill=_a(BROWN), width=lw)


def scene_market(layer, x0, y0, w, h, k):
    d = ImageDraw.Draw(layer)
    _vgrad(d, (x0, y0, x0 + w, y0 + h), (250, 200, 130), SAND)
    lw = int(2 * k)
    d.rectangle((x0, y0 + h * 0.15, x0 + w, y0 + h * 0.85), fill=_a((214, 180, 130)), outline=_a(INK), width=lw)
    # the blue door in the middle
    dx = x0 + w * 0.42
    d.rounded_rectangle((dx, y0 + h * 0.35, dx + w * 0.16, y0 + h * 0.85), radius=w * 0.08,
                        fill=_a((40, 90, 170)), outline=_a(INK), width=lw)
    d.ellipse((dx + w * 0.12, y0 + h * 0.6, dx + w * 0.14, y0 + h * 0.63), fill=_a(GOLD))
    # awnings and spice baskets
    for i, col in enumerate([(200, 70, 50), TEAL, (220, 160, 40)]):
        ax = x0 + w * (0.04 + i * 0.33) if i < 1 else x0 + w * (0.62 + (i - 1) * 0.19)
        aw = w * 0.3 if i == 0 else w * 0.17
        for j in range(5):
            c = col if j % 2 == 0 else PARCHMENT
            d.rectangle((ax + aw * j / 5, y0 + h * 0.25, ax + aw * (j + 1) / 5, y0 + h * 0.36), fill=_a(c))
        d.rectangle((ax, y0 + h * 0.25, ax + aw, y0 + h * 0.36), outline=_a(INK), width=lw)
        for j in range(3):
            bx = ax + aw * (0.15 + j * 0.3)
            d.ellipse((bx - w * 0.035, y0 + h * 0.7, bx + w * 0.035, y0 + h * 0.82),
                      fill=_a([(190, 80, 30), (230, 180, 40), (150, 60, 40)][j]), outline=_a(INK), width=lw)
    d.rectangle((x0, y0 + h * 0.85, x0 + w, y0 + h), fill=_a(_dark(SAND, 0.85)))


def scene_temple(layer, x0, y0, w, h, k):
    d = ImageDraw.Draw(layer)
    _dunes(d, x0, y0, w, h, int(h * 0.7), (200, 120, 80), (250, 210, 150), SAND)
    lw = int(2 * k)
    stone, dark = (196, 164, 118), (120, 92, 60)
    d.polygon([(x0 + w * 0.12, y0 + h * 0.85), (x0 + w * 0.5, y0 + h * 0.08), (x0 + w * 0.88, y0 + h * 0.85)],
              fill=_a(stone), outline=_a(INK), width=lw)
    for j in range(1, 6):
        yy = y0 + h * (0.08 + 0.77 * j / 6)
        half = w * 0.38 * j / 6
        d.line((x0 + w * 0.5 - half, yy, x0 + w * 0.5 + half, yy), fill=_a(dark), width=max(1, int(k)))
    gx, gy, gs = x0 + w * 0.5, y0 + h * 0.62, h * 0.2
    d.rectangle((gx - gs, gy - gs, gx + gs, gy + gs * 1.15), fill=_a(BROWN), outline=_a(INK), width=lw)
    cols = [(200, 60, 60), TEAL, GOLD, (60, 110, 200)]
    for i in range(4):
        for j in range(4):
            cx = gx - gs * 0.75 + i * gs * 0.5
            cy = gy - gs * 0.75 + j * gs * 0.5
            r = gs * 0.17
            d.polygon([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)], fill=_a(cols[(i + j) % 4]),
                      outline=_a(INK))


def scene_oasis(layer, x0, y0, w, h, k):
    d = ImageDraw.Draw(layer)
    _dunes(d, x0, y0, w, h, int(h * 0.55), (110, 190, 220), (250, 230, 180), SAND)
    d = ImageDraw.Draw(layer)
    lw = int(2 * k)
    d.ellipse((x0 + w * 0.22, y0 + h * 0.68, x0 + w * 0.78, y0 + h * 0.92), fill=_a((60, 150, 170)),
              outline=_a(INK), width=lw)
    d.ellipse((x0 + w * 0.3, y0 + h * 0.72, x0 + w * 0.55, y0 + h * 0.8), fill=_a((120, 200, 210)))
    _palm(d, x0 + w * 0.22, y0 + h * 0.78, h * 0.55, k, 0.25)
    _palm(d, x0 + w * 0.78, y0 + h * 0.76, h * 0.5, k, -0.3)
    _palm(d, x0 + w * 0.66, y0 + h * 0.72, h * 0.38, k, -0.1)


def scene_lantern(layer, x0, y0, w, h, k):
    d = ImageDraw.Draw(layer)
    _vgrad(d, (x0, y0, x0 + w, y0 + h), (12, 20, 50), (30, 60, 90))
    for i in range(28):
        sx = x0 + w * ((i * 41) % 100) / 100
        sy = y0 + h * ((i * 29) % 100) / 100
        r = k * (1 + (i % 3) * 0.6)
        d.ellipse((sx - r, sy - r, sx + r, sy + r), fill=_a((255, 250, 220)))
    d.ellipse((x0 + w * 0.1, y0 + h * 0.75, x0 + w * 0.9, y0 + h * 1.05), fill=_a((20, 70, 100)))
    _lantern(layer, x0 + w * 0.5, y0 + h * 0.55, h * 0.13, k)
    d = ImageDraw.Draw(layer)
    _scarab_icon(d, x0 + w * 0.5, y0 + h * 0.24, h * 0.05)


SCENES = {
    "leader": scene_leader, "letter": scene_letter, "journey": scene_journey, "camp": scene_camp,
    "market": scene_market, "temple": scene_temple, "oasis": scene_oasis, "lantern": scene_lantern,
}


# ---------------------------------------------------------------- cut-scene


# The little stage stands centred on the projected picture (x 560): the
# screen behind it at 396..724 by 84..326, the frame round it at 372..748 by
# 56..350, the valance from 362 to 758 and the base from 356 to 764, all
# inside the 800-pixel picture. The curtain is drawn at twice its size from
# (360, 73), 412 by 256 pixels: its velvet covers the opening and reaches
# under the frame's bars, and is clear beyond them.
STAGE_SCREEN = (396, 84, 724, 326)
STAGE_FRAME = (372, 56, 748, 350)


def draw_stage_back(layer, w, h, index, count, opts):
    """The tent's back wall at night: canvas panels, a hanging map, a lamp's
    glow, the sand floor, and the pale screen of the little stage."""
    k = w / 800.0
    d = ImageDraw.Draw(layer)
    _vgrad(d, (0, 0, w, h), (58, 40, 34), (34, 24, 22))
    for i in range(9):
        x = w * i / 8
        d.line((x, 0, x + w * 0.02, h * 0.8), fill=_a((44, 30, 26)), width=int(3 * k))
    _glow(layer, (-160 * k, 120 * k, 360 * k, 520 * k), (255, 180, 90), 110, 60 * k)
    d = ImageDraw.Draw(layer)
    # the hanging map
    d.polygon([(40 * k, 150 * k), (250 * k, 140 * k), (255 * k, 300 * k), (45 * k, 310 * k)], fill=_a(SAND),
              outline=_a(INK), width=int(3 * k))
    d.line((70 * k, 280 * k, 120 * k, 220 * k, 170 * k, 240 * k, 220 * k, 180 * k), fill=_a((170, 60, 40)),
           width=int(3 * k))
    d.ellipse((212 * k, 172 * k, 228 * k, 188 * k), outline=_a((170, 60, 40)), width=int(3 * k))
    for (x, y) in [(60, 170), (150, 290), (210, 260)]:
        d.polygon([(x * k, y * k - 8 * k), (x * k + 5 * k, y * k), (x * k, y * k + 8 * k), (x * k - 5 * k, y * k)],
                  fill=_a(TEAL))
    # sand floor
    d.rectangle((0, 480 * k, w, h), fill=_a((150, 120, 80)))
    _vgrad(d, (0, 480 * k, w, h), (168, 136, 92), (120, 94, 62))
    # the screen inside the stage
    x0, y0, x1, y1 = [v * k for v in STAGE_SCREEN]
    _vgrad(d, (x0, y0, x1, y1), (226, 218, 196), (196, 184, 160))


def draw_stage_middle(layer, w, h, index, count, opts):
    """The little stage's wooden frame round the curtain's opening, its base,
    and the old brass projector on a crate at the lower left."""
    k = w / 800.0
    d = ImageDraw.Draw(layer)
    lw = int(3 * k)
    wood, wood_dark = (120, 74, 40), (78, 46, 24)
    fx0, fy0, fx1, fy1 = STAGE_FRAME
    ox0, oy0, ox1, oy1 = STAGE_SCREEN
    # frame: four bars round the opening
    for box in [(fx0, fy0, fx1, oy0), (fx0, oy1, fx1, fy1), (fx0, oy0, ox0, oy1), (ox1, oy0, fx1, oy1)]:
        d.rectangle([v * k for v in box], fill=_a(wood))
    d.rectangle((fx0 * k, fy0 * k, fx1 * k, fy1 * k), outline=_a(INK), width=lw)
    d.rectangle((ox0 * k - 1, oy0 * k - 1, ox1 * k + 1, oy1 * k + 1), outline=_a(GOLD), width=lw)
    d.rectangle(((ox0 - 6) * k, (oy0 - 6) * k, (ox1 + 6) * k, (oy1 + 6) * k), outline=_a(wood_dark),
                width=int(2 * k))
    for x in (fx0 + 12, fx1 - 12):
        for y in (130, 205, 280):
            d.ellipse(((x - 5) * k, (y - 5) * k, (x + 5) * k, (y + 5) * k), fill=_a(GOLD), outline=_a(INK))
    # base and legs
    d.rectangle(((fx0 - 16) * k, fy1 * k, (fx1 + 16) * k, (fy1 + 40) * k), fill=_a(wood_dark), outline=_a(INK),
                width=lw)
    d.line(((fx0 - 8) * k, (fy1 + 10) * k, (fx1 + 8) * k, (fy1 + 10) * k), fill=_a(GOLD), width=int(2 * k))
    for x in (fx0 + 14, (fx0 + fx1) / 2, fx1 - 14):
        d.rectangle(((x - 10) * k, (fy1 + 40) * k, (x + 10) * k, 490 * k), fill=_a(wood), outline=_a(INK),
                    width=lw)
    # the crate and the projector
    d.rectangle((90 * k, 430 * k, 290 * k, 560 * k), fill=_a((150, 106, 60)), outline=_a(INK), width=lw)
    for y in (465, 500, 535):
        d.line((90 * k, y * k, 290 * k, y * k), fill=_a((110, 76, 42)), width=int(2 * k))
    _text(d, 190 * k, 500 * k, "ZELMORA EXP.", 16 * k, _a((90, 58, 30)), "bold")
    d.rounded_rectangle((120 * k, 360 * k, 250 * k, 430 * k), radius=10 * k, fill=_a((160, 120, 50)),
                        outline=_a(INK), width=lw)
    for cx in (150, 215):
        d.ellipse(((cx - 28) * k, 300 * k, (cx + 28) * k, 356 * k), fill=_a((120, 88, 40)), outline=_a(INK),
                  width=lw)
        d.ellipse(((cx - 8) * k, 320 * k, (cx + 8) * k, 336 * k), fill=_a(GOLD), outline=_a(INK))
    d.polygon([(250 * k, 375 * k), (292 * k, 360 * k), (292 * k, 408 * k), (250 * k, 415 * k)],
              fill=_a((110, 80, 36)), outline=_a(INK))
    d.ellipse((284 * k, 362 * k, 300 * k, 406 * k), fill=_a((200, 230, 240)), outline=_a(INK), width=lw)


def draw_stage_top(layer, w, h, index, count, opts):
    """The foreground: the stage's teal valance with gold fringe and a scarab
    medallion, the title plaque, the edge of the explorer's table, and the
    note that a click skips the show (skip=)."""
    k = w / 800.0
    d = ImageDraw.Draw(layer)
    lw = int(3 * k)
    # valance, over the frame's top bar
    vx0, vx1, vy = STAGE_FRAME[0] - 10, STAGE_FRAME[2] + 10, 40
    pts = [(vx0 * k, vy * k), (vx1 * k, vy * k)]
    for i in range(12, -1, -1):
        x = vx0 * k + ((vx1 - vx0) * k) * i / 12
        pts.append((x, (vy + 50 + (8 if i % 2 else 18)) * k))
    d.polygon(pts, fill=_a(TEAL), outline=_a(INK))
    for i in range(12):
        x = vx0 * k + ((vx1 - vx0) * k) * (i + 0.5) / 12
        d.line((x, (vy + 4) * k, x, (vy + 58) * k), fill=_a(_dark(TEAL, 0.7)), width=int(2 * k))
    d.line((vx0 * k, (vy + 8) * k, vx1 * k, (vy + 8) * k), fill=_a(GOLD), width=int(4 * k))
    mx = (vx0 + vx1) / 2
    d.ellipse(((mx - 28) * k, (vy - 12) * k, (mx + 28) * k, (vy + 44) * k), fill=_a(GOLD), outline=_a(INK),
              width=lw)
    _scarab_icon(d, mx * k, (vy + 18) * k, 16 * k)
    # title plaque
    d.rounded_rectangle((22 * k, 18 * k, 302 * k, 112 * k), radius=12 * k, fill=_a(PARCHMENT), outline=_a(INK),
                        width=lw)
    d.rounded_rectangle((30 * k, 26 * k, 294 * k, 104 * k), radius=8 * k, outline=_a(GOLD), width=int(2 * k))
    _text(d, 162 * k, 54 * k, "ZELMORA", 38 * k, _a(BROWN), "serif")
    _text(d, 162 * k, 88 * k, "an expedition in the desert", 15 * k, _a(TEAL), "italic")
    # table edge
    d.polygon([(0, 560 * k), (800 * k, 540 * k), (800 * k, 600 * k), (0, 600 * k)], fill=_a((64, 40, 22)),
              outline=_a(INK))
    d.line((0, 566 * k, 800 * k, 546 * k), fill=_a((110, 72, 40)), width=int(3 * k))
    # a cup and a rolled map on the table
    d.rectangle((640 * k, 500 * k, 690 * k, 552 * k), fill=_a(PARCHMENT), outline=_a(INK), width=lw)
    d.arc((676 * k, 510 * k, 706 * k, 536 * k), -90, 90, fill=_a(INK), width=lw)
    d.rounded_rectangle((420 * k, 530 * k, 600 * k, 552 * k), radius=10 * k, fill=_a(SAND), outline=_a(INK),
                        width=lw)
    # the way out, where the eye finds it: on the table's edge, lower right
    skip = opts.get("skip")
    if skip:
        f = _font("italic", 15 * k)
        l, t, r, b = d.textbbox((0, 0), skip, font=f)
        tx, ty = 784 * k - (r - l), 574 * k
        d.rounded_rectangle((tx - 12 * k, ty - 5 * k, 792 * k, ty + (b - t) + 7 * k), radius=10 * k,
                            fill=_a((28, 18, 10), 170))
        d.text((tx - l, ty - t), skip, font=f, fill=_a(PARCHMENT))


def draw_stage_arm(layer, w, h, index, count, opts):
    """The explorer's arm with a pointer, raised towards the screen and
    waved: frame 0 at rest, the middle frames lifted."""
    k = w / 220.0
    t = math.sin(math.pi * index / max(1, count - 1)) if count > 1 else 0.0
    d = ImageDraw.Draw(layer)
    lw = int(3 * k)
    sx, sy = 40 * k, 200 * k
    ang = math.radians(-35 - 20 * t)
    ex, ey = sx + math.cos(ang) * 110 * k, sy + math.sin(ang) * 110 * k
    # sleeve and hand
    d.line((sx - 20 * k, sy + 20 * k, ex, ey), fill=_a(INK), width=int(46 * k))
    d.line((sx - 20 * k, sy + 20 * k, ex, ey), fill=_a((170, 130, 80)), width=int(40 * k))
    d.line((ex - math.cos(ang) * 14 * k, ey - math.sin(ang) * 14 * k, ex, ey), fill=_a(TEAL), width=int(42 * k))
    d.ellipse((ex - 16 * k, ey - 16 * k, ex + 16 * k, ey + 16 * k), fill=_a((222, 176, 130)), outline=_a(INK),
              width=lw)
    pang = ang - math.radians(8 + 6 * t)
    px, py = ex + math.cos(pang) * 110 * k, ey + math.sin(pang) * 110 * k
    d.line((ex, ey, px, py), fill=_a(INK), width=int(7 * k))
    d.line((ex, ey, px, py), fill=_a((140, 90, 40)), width=int(4 * k))
    d.ellipse((px - 5 * k, py - 5 * k, px + 5 * k, py + 5 * k), fill=_a(GOLD), outline=_a(INK))


def draw_stage_projector(layer, w, h, index, count, opts):
    """The projector's light on the screen: frames 0 to 3 warm up, the rest
    flicker a little while it runs."""
    k = w / 336.0
    if index < 4:
        level = 0.25 + 0.2 * index
    else:
        level = 0.92 + 0.08 * math.sin(index * 2.1)
    over = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(over)
    d.rounded_rectangle((10 * k, 8 * k, w - 10 * k, h - 8 * k), radius=10 * k,
                        fill=_a((255, 238, 190), int(230 * level)))
    layer.alpha_composite(over.filter(ImageFilter.GaussianBlur(7 * k)))
    d = ImageDraw.Draw(layer)
    for i in range(10):
        x = w * ((i * 37 + index * 11) % 100) / 100
        y = h * ((i * 53 + index * 7) % 100) / 100
        d.ellipse((x - k, y - k, x + k, y + k), fill=_a((255, 255, 240), int(160 * level)))


def draw_slide(layer, w, h, index, count, opts):
    """A glass slide as projected: a scene (scene=) in a rounded, vignetted
    frame with its caption (text=); frames differ by a little flicker."""
    k = w / 282.0
    scene = SCENES[opts.get("scene", "leader")]
    pic = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    cap_h = int(40 * k) if opts.get("text") else 0
    scene(pic, 0, 0, w, h - cap_h, k)
    d = ImageDraw.Draw(pic)
    if cap_h:
        d.rectangle((0, h - cap_h, w, h), fill=_a(BROWN))
        d.line((0, h - cap_h, w, h - cap_h), fill=_a(GOLD), width=int(2 * k))
        _text(d, w / 2, h - cap_h / 2, opts["text"], 17 * k, _a(PARCHMENT), "bold", _a(INK), int(k))
    # vignette and flicker
    shade = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    sd = ImageDraw.Draw(shade)
    steps = 14
    for i in range(steps):
        inset = i * 2.2 * k
        sd.rounded_rectangle((inset, inset, w - inset, h - inset), radius=14 * k,
                             outline=(20, 12, 6, int(120 * (1 - i / steps))), width=int(2.4 * k))
    pic.alpha_composite(shade)
    if index % 3 == 1:
        pic.alpha_composite(Image.new("RGBA", layer.size, (255, 240, 200, 14)))
    elif index % 3 == 2:
        pic.alpha_composite(Image.new("RGBA", layer.size, (0, 0, 0, 14)))
    mask = Image.new("L", layer.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w - 1, h - 1), radius=14 * k, fill=255)
    layer.paste(pic, (0, 0), mask)


def draw_curtain(layer, w, h, index, count, opts):
    """The stage curtain: two teal velvet halves with gold fringe that draw
    apart over the frames, frame 0 closed, the last fully open (bunched at
    the sides, so the open curtain still frames the stage)."""
    k = w / 206.0
    t = index / max(1, count - 1)
    t = t * t * (3 - 2 * t)
    # Drawn at twice its size from (360, 73), the curtain fills the stage's
    # opening and reaches under the bars round it (picture x 8 to 192, the
    # screen's 376 to 744); beyond them it is clear, so it never shows past
    # the frame.
    clip = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    inner = _draw_curtain_halves(clip, w, h, t, k, 8 * k, 192 * k)
    layer.alpha_composite(inner)


def _draw_curtain_halves(layer, w, h, t, k, left, right):
    """The two velvet halves between x = left and x = right, drawn apart by
    t (0 closed, 1 open)."""
    half = (right - left) / 2
    open_w = half * (1 - t) + 14 * k * t
    velvet, deep = (38, 120, 116), (20, 70, 70)
    d = ImageDraw.Draw(layer)
    for side in (-1, 1):
        x_out = left if side < 0 else right
        x_in = x_out - side * open_w
        x0, x1 = sorted((x_out, x_in))
        d.rectangle((x0, 0, x1, h), fill=_a(velvet))
        folds = 6
        for j in range(folds + 1):
            fx = x0 + (x1 - x0) * j / folds
            d.line((fx, 0, fx, h), fill=_a(deep), width=max(1, int(2 * k)))
            if j < folds:
                hx = x0 + (x1 - x0) * (j + 0.5) / folds
                d.line((hx, 0, hx, h), fill=_a(_light(velvet, 0.25)), width=max(1, int(1 * k)))
        edge = x_in
        d.line((edge, 0, edge, h), fill=_a(GOLD), width=max(1, int(3 * k)))
        for y in range(0, int(h), max(1, int(6 * k))):
            d.line((x0, h - 4 * k, x1, h - 4 * k), fill=_a(GOLD), width=max(1, int(3 * k)))
            d.line((x0 + (y * 7) % max(1, int(x1 - x0 + 1)), h - 6 * k,
                    x0 + (y * 7) % max(1, int(x1 - x0 + 1)), h), fill=_a(GOLD), width=max(1, int(k)))
        # the tie-back of an open curtain
        if t > 0.6:
            ty = h * 0.55
            d.ellipse((edge - side * 2 * k - 5 * k, ty - 5 * k, edge - side * 2 * k + 5 * k, ty + 5 * k),
                      fill=_a(GOLD), outline=_a(INK))
    return layer


# ---------------------------------------------------------------- journal


def draw_journal_book(layer, w, h, index, count, opts):
    """The open journal on a dark desk: leather cover, two parchment pages
    with soft shade at the spine, ruled lines, a ribbon and page corners."""
    k = w / 650.0
    d = ImageDraw.Draw(layer)
    _vgrad(d, (0, 0, w, h), (70, 44, 26), (44, 28, 16))
    for i in range(14):
        y = h * i / 14
        d.line((0, y, w, y + 6 * k), fill=_a((58, 36, 20)), width=int(2 * k))
    lw = int(3 * k)
    d.rounded_rectangle((8 * k, 22 * k, w - 8 * k, h - 8 * k), radius=14 * k, fill=_a((96, 50, 30)),
                        outline=_a(INK), width=lw)
    d.rounded_rectangle((14 * k, 28 * k, w - 14 * k, h - 14 * k), radius=10 * k, outline=_a(GOLD), width=int(2 * k))
    spine = w / 2 - 3 * k
    for side in (-1, 1):
        x0 = 22 * k if side < 0 else spine + 4 * k
        x1 = spine - 4 * k if side < 0 else w - 22 * k
        page = Image.new("RGBA", layer.size, (0, 0, 0, 0))
        pd = ImageDraw.Draw(page)
        pd.rounded_rectangle((x0, 34 * k, x1, h - 22 * k), radius=6 * k, fill=_a(PARCHMENT), outline=_a(BROWN),
                             width=int(2 * k))
        for j in range(30):
            t = j / 30
            xs = spine - side * 4 * k - side * t * 40 * k
            pd.line((xs, 36 * k, xs, h - 24 * k), fill=(120, 90, 50, int(70 * (1 - t))), width=int(1.6 * k))
        # faint rules one text line apart, under the lines of a page's text
        for y in range(129, 541, 17):
            pd.line((x0 + 18 * k, y * k, x1 - 18 * k, y * k), fill=_a(_mix(PARCHMENT, (190, 165, 120), 0.35)),
                    width=max(1, int(k)))
        pd.line((x0 + 18 * k, 98 * k, x1 - 18 * k, 98 * k), fill=_a(TEAL, 200), width=int(2 * k))
        layer.alpha_composite(page)
    d = ImageDraw.Draw(layer)
    d.line((spine, 30 * k, spine, h - 18 * k), fill=_a(BROWN), width=int(4 * k))
    # the ribbon's tail, out of the way of the right page's text
    rx = w - 46 * k
    d.polygon([(rx, 470 * k), (rx + 14 * k, 470 * k), (rx + 14 * k, h + 2 * k), (rx + 7 * k, h - 10 * k),
               (rx, h + 2 * k)], fill=_a((170, 40, 40)), outline=_a(INK))
    # small ornaments beside the page numbers
    for cx in (180, 485):
        for dx in (-40, 40):
            x, y = (cx + dx) * k, 566 * k
            d.polygon([(x, y - 4 * k), (x + 4 * k, y), (x, y + 4 * k), (x - 4 * k, y)], fill=_a(GOLD))


def draw_journal_arrow(layer, w, h, index, count, opts):
    """A page-turn tab with an arrow (dir=left|right); frames normal,
    pressed, hover, disabled."""
    k = w / 48.0
    left = opts.get("dir", "right") == "left"
    base = {0: (176, 122, 52), 1: (140, 92, 38), 2: (214, 160, 70), 3: (150, 140, 124)}[index % 4]
    edge = INK if index != 3 else (110, 100, 90)
    d = ImageDraw.Draw(layer)
    lw = max(1, int(2 * k))
    drop = 2 * k if index == 1 else 0
    d.rounded_rectangle((3 * k, 4 * k + drop, w - 3 * k, h - 3 * k), radius=10 * k, fill=_a(base), outline=_a(edge),
                        width=lw)
    d.rounded_rectangle((6 * k, 7 * k + drop, w - 6 * k, h * 0.45), radius=7 * k, fill=_a(_light(base, 0.25)))
    cx, cy = w / 2, h / 2 + drop
    pts = [(-12, -9), (2, -9), (2, -15), (15, 0), (2, 15), (2, 9), (-12, 9)]
    if left:
        pts = [(-x, y) for x, y in pts]
    d.polygon([(cx + x * k, cy + y * k) for x, y in pts],
              fill=_a(PARCHMENT if index != 3 else (190, 184, 170)), outline=_a(edge))


def draw_journal_close(layer, w, h, index, count, opts):
    """The close button: a teal wax seal with a gold cross; frames normal,
    pressed, hover, disabled."""
    k = w / 40.0
    base = {0: TEAL, 1: _dark(TEAL, 0.75), 2: _light(TEAL, 0.2), 3: (130, 140, 138)}[index % 4]
    d = ImageDraw.Draw(layer)
    lw = max(1, int(2 * k))
    r = 17 * k
    cx, cy = w / 2, h / 2 + (k if index == 1 else 0)
    pts = []
    for i in range(24):
        a = math.pi * 2 * i / 24
        rr = r * (1.0 if i % 2 == 0 else 0.9)
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    d.polygon(pts, fill=_a(base), outline=_a(INK))
    d.ellipse((cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7), outline=_a(_light(base, 0.3)), width=lw)
    s = r * 0.38
    cross = GOLD if index != 3 else (200, 196, 186)
    d.line((cx - s, cy - s, cx + s, cy + s), fill=_a(cross), width=int(4 * k))
    d.line((cx - s, cy + s, cx + s, cy - s), fill=_a(cross), width=int(4 * k))


def draw_journal_picture(layer, w, h, index, count, opts):
    """A picture pasted into the journal: a sepia-toned scene (scene=) on a
    white border, a little turned, with tape at two corners and a label
    (text=)."""
    k = w / 254.0
    m = 12 * k
    pic = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    pd = ImageDraw.Draw(pic)
    pd.rectangle((m, m, w - m, h - m), fill=_a((250, 246, 236)), outline=_a((150, 130, 100)), width=int(k))
    inner = (m + 9 * k, m + 9 * k, w - m - 9 * k, h - m - 36 * k)
    scene = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    SCENES[opts.get("scene", "title")](scene, int(inner[0]), int(inner[1]), int(inner[2] - inner[0]),
                                      int(inner[3] - inner[1]), k)
    # a warm, slightly faded print
    tone = Image.new("RGBA", layer.size, (120, 80, 40, 40))
    scene.alpha_composite(Image.composite(tone, Image.new("RGBA", layer.size, (0, 0, 0, 0)), scene.getchannel("A")))
    pic.alpha_composite(scene)
    pd = ImageDraw.Draw(pic)
    pd.rectangle(inner, outline=_a(INK), width=max(1, int(1.5 * k)))
    _text(pd, w / 2, h - m - 18 * k, opts.get("text", ""), 15 * k, _a(BROWN), "italic")
    pic = pic.rotate(float(opts.get("turn", "-2")), resample=Image.BICUBIC, center=(w / 2, h / 2))
    shadow = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    shadow.paste((30, 20, 10, 90), (0, 0), pic.getchannel("A"))
    layer.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(3 * k)), (int(3 * k), int(3 * k)))
    layer.alpha_composite(pic)
    tape = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    td = ImageDraw.Draw(tape)
    for cx, cy, ang in ((m + 6 * k, m + 6 * k, 45), (w - m - 6 * k, h - m - 6 * k, 45)):
        a = math.radians(ang)
        dx, dy = math.cos(a) * 22 * k, math.sin(a) * 22 * k
        ex, ey = -math.sin(a) * 8 * k, math.cos(a) * 8 * k
        td.polygon([(cx - dx - ex, cy - dy - ey), (cx + dx - ex, cy + dy - ey), (cx + dx + ex, cy + dy + ey),
                    (cx - dx + ex, cy - dy + ey)], fill=(236, 226, 190, 190))
    layer.alpha_composite(tape)


DRAWERS = {
    "stage_back": draw_stage_back,
    "stage_middle": draw_stage_middle,
    "stage_top": draw_stage_top,
    "stage_arm": draw_stage_arm,
    "stage_projector": draw_stage_projector,
    "slide": draw_slide,
    "curtain": draw_curtain,
    "journal_book": draw_journal_book,
    "journal_arrow": draw_journal_arrow,
    "journal_close": draw_journal_close,
    "journal_picture": draw_journal_picture,
}
