#!/usr/bin/python3
"""Draws the demo game's images at build time.

    /usr/bin/python3 tools/make_images.py <data-folder> <resources-folder>

Every image comes from one line of <data-folder>/images.txt:

    <file> <drawer> <width>x<height> <columns>x<rows> <mode> [name=value ...]

- file: path inside the resources folder, as cfg files name it (images/x.png)
- drawer: one of the DRAWERS below; it draws one frame and is called once per
  frame of the sheet, so any drawer makes multi-frame sheets
- size: the whole sheet; it must divide evenly by columns and rows
- mode: "opaque" (RGB, no transparency), "alpha" (RGBA with per-pixel alpha),
  or "keyed" (RGB on a key colour, hard edges; the key fills each frame's
  top-left pixel, which is the pixel the game takes the colour key from)
- options: color=#rrggbb, color2=, key= (default #ff00ff), text="...",
  shape=diamond|circle|star|square|hex|triangle

Adding an image is adding a line. The sheets of cfg/images.cfg are checked
against the table (present, same columns and rows, alpha for perpixel
entries), so a registry entry without a drawn file fails the build here rather
than at the game's start.

The output is deterministic: the same table gives the same bytes. A file whose
bytes change loses its scrambled twin (path + "e"), which the game would
otherwise keep reading instead of the new picture.
"""

import math
import os
import shlex
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SUPERSAMPLE = 4
FONT_FILES = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
]


class SpecError(Exception):
    pass


# ---------------------------------------------------------------- helpers


def parse_color(text):
    text = text.strip()
    if text.startswith("#") and len(text) == 7:
        return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))
    parts = text.split(",")
    if len(parts) == 3:
        return tuple(max(0, min(255, int(p))) for p in parts)
    raise SpecError("bad colour %r" % text)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def darker(c, f=0.45):
    return tuple(int(v * f) for v in c)


def lighter(c, f=0.55):
    return tuple(int(v + (255 - v) * f) for v in c)


def font(size):
    for path in FONT_FILES:
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


def draw_text(draw, box, text, fill, outline=None, max_size=None):
    """Centres text in box, as large as fits, with an optional outline."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    size = max(6, int(max_size or h * 0.7))
    while size > 6:
        f = font(size)
        l, t, r, b = draw.textbbox((0, 0), text, font=f)
        if r - l <= w * 0.9 and b - t <= h * 0.9:
            break
        size = int(size * 0.9)
    f = font(size)
    l, t, r, b = draw.textbbox((0, 0), text, font=f)
    pos = (x0 + (w - (r - l)) / 2 - l, y0 + (h - (b - t)) / 2 - t)
    stroke = max(1, size // 12) if outline else 0
    draw.text(pos, text, font=f, fill=fill, stroke_width=stroke,
              stroke_fill=outline)


def polygon(shape, cx, cy, r, turn=0.0, squash=1.0):
    """Corner points of a shape centred at (cx, cy); turn in fractions of a
    full turn, squash narrows the shape horizontally (a spinning look)."""
    if shape == "diamond":
        pts = [(0, -1), (0.8, -0.3), (0, 1), (-0.8, -0.3)]
    elif shape == "star":
        pts = []
        for i in range(10):
            a = math.pi * 2 * i / 10 - math.pi / 2
            rr = 1.0 if i % 2 == 0 else 0.45
            pts.append((math.cos(a) * rr, math.sin(a) * rr))
    elif shape == "hex":
        pts = [(math.cos(math.pi / 3 * i), math.sin(math.pi / 3 * i))
               for i in range(6)]
    elif shape == "triangle":
        pts = [(0, -1), (0.9, 0.75), (-0.9, 0.75)]
    elif shape == "square":
        pts = [(-0.8, -0.8), (0.8, -0.8), (0.8, 0.8), (-0.8, 0.8)]
    else:
        raise SpecError("unknown shape %r" % shape)
    a = turn * math.pi * 2
    out = []
    for x, y in pts:
        rx = x * math.cos(a) - y * math.sin(a)
        ry = x * math.sin(a) + y * math.cos(a)
        out.append((cx + rx * r * squash, cy + ry * r))
    return out


def shape_outline(draw, shape, cx, cy, r, fill, edge, width, turn=0.0,
                  squash=1.0):
    if shape == "circle":
        rx = r * squash
        draw.ellipse((cx - rx, cy - r, cx + rx, cy + r), fill=fill,
                     outline=edge, width=width)
    else:
        pts = polygon(shape, cx, cy, r, turn, squash)
        draw.polygon(pts, fill=fill)
        draw.line(pts + [pts[0]], fill=edge, width=width, joint="curve")


# ---------------------------------------------------------------- drawers
# A drawer paints one frame onto a transparent RGBA layer of (w, h) pixels
# (already supersampled). index and count number the frames of the sheet.


def draw_backdrop(layer, w, h, index, count, opts):
    top = parse_color(opts.get("color", "#1d3557"))
    bottom = parse_color(opts.get("color2", "#a8dadc"))
    d = ImageDraw.Draw(layer)
    for y in range(h):
        d.line((0, y, w, y), fill=mix(top, bottom, y / max(1, h - 1)) + (255,))
    # Soft hills and a few light discs, so that blits and scrolling show.
    for i, (fx, fr, shade) in enumerate([(0.2, 0.45, 0.25), (0.7, 0.55, 0.4),
                                          (1.05, 0.4, 0.3)]):
        cx, r = w * fx, w * fr
        col = darker(mix(top, bottom, 0.8), 0.6 + shade * 0.5)
        d.ellipse((cx - r, h * 0.78 - r * 0.35, cx + r, h * 0.78 + r * 0.35),
                  fill=col + (255,))
    d.rectangle((0, int(h * 0.85), w, h), fill=darker(bottom, 0.35) + (255,))
    for i in range(6):
        cx = w * (0.1 + 0.16 * i)
        cy = h * (0.18 + 0.07 * ((i * 3) % 4))
        r = h * 0.02 * (1 + (i % 3))
        d.ellipse((cx - r, cy - r, cx + r, cy + r),
                  fill=lighter(top, 0.7) + (255,))
    edge = max(2, w // 200)
    d.rectangle((edge // 2, edge // 2, w - 1 - edge // 2, h - 1 - edge // 2),
                outline=lighter(top, 0.3) + (255,), width=edge)
    text = opts.get("text")
    if text:
        draw_text(d, (0, int(h * 0.35), w, int(h * 0.55)), text,
                  fill=(255, 255, 255, 255), outline=darker(top, 0.5) + (255,))


def draw_gem(layer, w, h, index, count, opts):
    """A gem turning about its upright axis, one step per frame."""
    col = parse_color(opts.get("color", "#30c070"))
    shape = opts.get("shape", "diamond")
    d = ImageDraw.Draw(layer)
    phase = index / max(1, count)
    squash = 0.25 + 0.75 * abs(math.cos(phase * math.pi))
    face = mix(col, lighter(col), 0.5 + 0.5 * math.sin(phase * math.pi * 2))
    r = min(w, h) * 0.38
    shape_outline(d, shape, w / 2, h / 2, r, face + (255,),
                  darker(col) + (255,), max(2, int(r * 0.08)), 0.0, squash)
    # a highlight that slides across the face as it turns
    hx = w / 2 + (phase - 0.5) * r * squash
    hr = r * 0.18
    d.ellipse((hx - hr, h / 2 - r * 0.55 - hr, hx + hr, h / 2 - r * 0.55 + hr),
              fill=(255, 255, 255, 220))
    if opts.get("numbered", "1") == "1":
        draw_text(d, (0, int(h * 0.78), w, h), str(index + 1),
                  fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))


def draw_orb(layer, w, h, index, count, opts):
    """A round glow whose alpha falls off from the centre: it only looks
    right when blended per pixel."""
    col = parse_color(opts.get("color", "#ffd040"))
    cx, cy = w / 2, h / 2
    rmax = min(w, h) / 2
    px = layer.load()
    for y in range(h):
        for x in range(w):
            dist = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / rmax
            if dist >= 1.0:
                continue
            a = (1.0 - dist) ** 0.9
            c = mix(lighter(col, 0.8), col, min(1.0, dist * 1.4))
            px[x, y] = c + (int(255 * a),)
    d = ImageDraw.Draw(layer)
    r = rmax * 0.42
    d.ellipse((cx - r, cy - r, cx + r, cy + r), outline=darker(col) + (255,),
              width=max(2, int(rmax * 0.05)))


def draw_shape(layer, w, h, index, count, opts):
    """An outlined shape, turned a little further on each frame."""
    col = parse_color(opts.get("color", "#e04040"))
    shape = opts.get("shape", "star")
    d = ImageDraw.Draw(layer)
    r = min(w, h) * 0.44
    turn = index / max(1, count) / 5.0
    shape_outline(d, shape, w / 2, h / 2, r, col + (255,),
                  darker(col) + (255,), max(2, int(r * 0.1)), turn)
    text = opts.get("text")
    if text:
        draw_text(d, (w * 0.25, h * 0.3, w * 0.75, h * 0.7), text,
                  fill=(255, 255, 255, 255))


def draw_tile(layer, w, h, index, count, opts):
    """A bordered tile with its frame number; sheets of them show which frame
    a sprite is on."""
    col = parse_color(opts.get("color", "#806040"))
    col = mix(col, lighter(col), index / max(1, count))
    d = ImageDraw.Draw(layer)
    edge = max(2, min(w, h) // 16)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=min(w, h) // 6,
                        fill=col + (255,), outline=darker(col) + (255,),
                        width=edge)
    label = opts.get("text", "%d")
    label = label.replace("%d", str(index + 1))
    draw_text(d, (edge, edge, w - edge, h - edge), label,
              fill=(255, 255, 255, 255), outline=darker(col, 0.3) + (255,))


def draw_badge(layer, w, h, index, count, opts):
    """A round badge with a letter: an outlined object with soft edges."""
    col = parse_color(opts.get("color", "#4060e0"))
    d = ImageDraw.Draw(layer)
    r = min(w, h) * 0.46
    shape_outline(d, "circle", w / 2, h / 2, r, col + (255,),
                  lighter(col, 0.6) + (255,), max(2, int(r * 0.12)))
    draw_text(d, (w * 0.2, h * 0.2, w * 0.8, h * 0.8), opts.get("text", "?"),
              fill=(255, 255, 255, 255), outline=darker(col) + (255,))


def draw_missing(layer, w, h, index, count, opts):
    """The picture shown for an image file that is missing."""
    d = ImageDraw.Draw(layer)
    edge = max(2, min(w, h) // 20)
    d.rectangle((0, 0, w - 1, h - 1), fill=(70, 70, 70, 255),
                outline=(230, 60, 60, 255), width=edge)
    d.line((0, 0, w, h), fill=(230, 60, 60, 255), width=edge)
    d.line((0, h, w, 0), fill=(230, 60, 60, 255), width=edge)
    draw_text(d, (0, h * 0.35, w, h * 0.65), opts.get("text", "missing"),
              fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))


def draw_button(layer, w, h, index, count, opts):
    """One frame of a push button strip: 0 normal, 1 pressed (darker, the
    face moved down), 2 hover (lighter), 3 disabled (grey)."""
    col = parse_color(opts.get("color", "#3070c0"))
    if index == 1:
        col = darker(col, 0.7)
    elif index == 2:
        col = lighter(col, 0.35)
    elif index == 3:
        grey = sum(col) // 3
        col = mix((grey, grey, grey), (150, 150, 150), 0.5)
    d = ImageDraw.Draw(layer)
    edge = max(2, min(w, h) // 12)
    drop = edge if index == 1 else 0
    d.rounded_rectangle((0, drop, w - 1, h - 1), radius=min(w, h) // 4,
                        fill=col + (255,), outline=darker(col) + (255,),
                        width=edge)
    text_col = (200, 200, 200, 255) if index == 3 else (255, 255, 255, 255)
    draw_text(d, (edge, edge + drop, w - edge, h - edge), opts.get("text", "OK"),
              fill=text_col, outline=darker(col, 0.3) + (255,))


def draw_pointer(layer, w, h, index, count, opts):
    """A mouse pointer whose hot spot lies on the pixel given by hot=x,y (in
    the frame's own pixels): an arrow tip, or the tip of a hand's finger."""
    col = parse_color(opts.get("color", "#ffffff"))
    edge = darker(col, 0.1) + (255,)
    hx, hy = (int(v) * SUPERSAMPLE for v in opts.get("hot", "0,0").split(","))
    d = ImageDraw.Draw(layer)
    lw = max(2, w // 16)
    if opts.get("shape", "arrow") == "hand":
        fw = w * 0.16
        d.rounded_rectangle((hx - fw / 2, hy, hx + fw / 2, h * 0.62),
                            radius=fw / 2, fill=col + (255,), outline=edge,
                            width=lw)
        d.rounded_rectangle((w * 0.18, h * 0.42, w * 0.9, h * 0.97),
                            radius=w * 0.14, fill=col + (255,), outline=edge,
                            width=lw)
    else:
        pts = [(hx, hy), (hx, hy + h * 0.8), (hx + w * 0.22, hy + h * 0.6),
               (hx + w * 0.36, hy + h * 0.92), (hx + w * 0.48, hy + h * 0.86),
               (hx + w * 0.34, hy + h * 0.56), (hx + w * 0.6, hy + h * 0.56)]
        d.polygon(pts, fill=col + (255,))
        d.line(pts + [pts[0]], fill=edge, width=lw, joint="curve")
    # the hot spot itself is always solid, so hit tests find the pointer
    d.rectangle((hx, hy, hx + SUPERSAMPLE - 1, hy + SUPERSAMPLE - 1), fill=edge)



# ---------------------------------------------------------------- jewel board
# The puzzle board: dark and light wood, brass settings, gold outlines.
EJB_WOOD = (120, 78, 44)
EJB_WOOD_LIGHT = (176, 124, 72)
EJB_BRASS = (196, 160, 72)


def wood_grain(d, box, col, seed):
    """Fine grain lines across a wooden rectangle, the same for the same seed."""
    x0, y0, x1, y1 = box
    h = y1 - y0
    for k in range(7):
        t = ((seed * 37 + k * 53) % 100) / 100.0
        y = y0 + h * (0.08 + 0.84 * (k + t) / 7.5)
        bend = h * 0.03 * math.sin(seed + k)
        d.line((x0, y, (x0 + x1) / 2, y + bend, x1, y), fill=darker(col, 0.8) + (255,),
               width=max(1, int(h / 60)))


def draw_ejb_board(layer, w, h, index, count, opts):
    """The jewel board: 8 by 8 carved wooden cells of 40 pixels, alternating
    two woods, each with its groove and grain; the pieces the game cuts out
    are the cells without their last two pixels."""
    d = ImageDraw.Draw(layer)
    n = int(opts.get("cells", "8"))
    cw, ch = w / n, h / n
    groove = max(2, int(cw * 0.05))
    for a in range(n):
        for b in range(n):
            col = EJB_WOOD if (a + b) % 2 == 0 else EJB_WOOD_LIGHT
            box = (a * cw, b * ch, (a + 1) * cw - groove, (b + 1) * ch - groove)
            d.rectangle((a * cw, b * ch, (a + 1) * cw, (b + 1) * ch), fill=darker(col, 0.5) + (255,))
            d.rectangle(box, fill=col + (255,))
            wood_grain(d, box, col, a * n + b)
            inset = cw * 0.18
            d.rounded_rectangle((box[0] + inset, box[1] + inset, box[2] - inset, box[3] - inset),
                                radius=cw * 0.1, outline=lighter(col, 0.25) + (255,),
                                width=max(1, int(cw * 0.03)))


def draw_ejb_hotspot(layer, w, h, index, count, opts):
    """A hot-spot square: dark wood with a glowing ring and a rune."""
    col = parse_color(opts.get("color", "#2aa198"))
    d = ImageDraw.Draw(layer)
    edge = max(2, int(w * 0.05))
    d.rectangle((0, 0, w - 1, h - 1), fill=darker(EJB_WOOD, 0.55) + (255,))
    d.rectangle((edge, edge, w - 1 - edge, h - 1 - edge), fill=darker(EJB_WOOD, 0.8) + (255,))
    r = min(w, h) * 0.34
    for k in range(4):
        rr = r + k * w * 0.02
        d.ellipse((w / 2 - rr, h / 2 - rr, w / 2 + rr, h / 2 + rr),
                  outline=mix(lighter(col, 0.5), col, k / 3.0) + (255 - k * 50,), width=max(1, int(w * 0.025)))
    shape_outline(d, "diamond", w / 2, h / 2, r * 0.55, lighter(col, 0.3) + (255,), col + (255,),
                  max(1, int(w * 0.03)))


def draw_ejb_outline(layer, w, h, index, count, opts):
    """A tile outline over a square: a rounded border of the colour, the
    inside see-through, or washed with the colour when fill= gives an alpha."""
    col = parse_color(opts.get("color", "#ffd84a"))
    fill_alpha = int(opts.get("fill", "0"))
    d = ImageDraw.Draw(layer)
    edge = max(2, int(w * 0.09))
    d.rounded_rectangle((edge / 2, edge / 2, w - 1 - edge / 2, h - 1 - edge / 2), radius=w * 0.12,
                        fill=col + (fill_alpha,) if fill_alpha else None, outline=col + (255,), width=edge)
    c = w * 0.2
    for x, y, sx, sy in ((0, 0, 1, 1), (w, 0, -1, 1), (0, h, 1, -1), (w, h, -1, -1)):
        d.line((x + sx * edge, y + sy * (edge + c), x + sx * edge, y + sy * edge, x + sx * (edge + c),
                y + sy * edge), fill=lighter(col, 0.6) + (255,), width=max(1, edge // 2))


EJB_BEAM_DIRS = {"down": (0, 1), "right": (1, 0), "left": (-1, 0), "downright": (1, 1),
                 "downleft": (-1, 1)}


def draw_ejb_inlay(layer, w, h, index, count, opts):
    """One frame of an in-laid border jewel: a jewel in a brass setting.
    Frames 0 normal, 1 pressed, 2 hover, 3 lit (glowing, with the beam's
    arrow pointing over the board in the direction of dir=)."""
    col = parse_color(opts.get("color", "#c03050"))
    if index == 1:
        col = darker(col, 0.7)
    elif index == 2:
        col = lighter(col, 0.3)
    elif index >= 3:
        col = lighter(col, 0.3)
    d = ImageDraw.Draw(layer)
    cx, cy = w / 2, h / 2
    r = min(w, h) * 0.46
    if index >= 3:
        for k in range(8):
            rr = r * (1.04 - k * 0.05)
            d.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), fill=(255, 220, 110, 50 + k * 25))
    brass = EJB_BRASS if index != 1 else darker(EJB_BRASS, 0.8)
    d.ellipse((cx - r * 0.8, cy - r * 0.8, cx + r * 0.8, cy + r * 0.8), fill=brass + (255,),
              outline=darker(brass, 0.5) + (255,), width=max(1, int(r * 0.08)))
    shape_outline(d, "hex", cx, cy, r * 0.55, col + (255,), darker(col, 0.5) + (255,), max(1, int(r * 0.07)))
    hr = r * 0.12
    d.ellipse((cx - r * 0.22 - hr, cy - r * 0.22 - hr, cx - r * 0.22 + hr, cy - r * 0.22 + hr),
              fill=(255, 255, 255, 210))
    dx, dy = EJB_BEAM_DIRS.get(opts.get("dir", "down"), (0, 1))
    norm = math.hypot(dx, dy)
    ux, uy = dx / norm, dy / norm
    tip = (cx + ux * r * 0.98, cy + uy * r * 0.98)
    base = (cx + ux * r * 0.72, cy + uy * r * 0.72)
    px, py = -uy * r * 0.14, ux * r * 0.14
    arrow = darker(brass, 0.45) if index < 3 else (255, 250, 210)
    d.polygon([tip, (base[0] + px, base[1] + py), (base[0] - px, base[1] - py)], fill=arrow + (255,))


DRAWERS = {
    "backdrop": draw_backdrop,
    "gem": draw_gem,
    "orb": draw_orb,
    "shape": draw_shape,
    "tile": draw_tile,
    "badge": draw_badge,
    "missing": draw_missing,
    "button": draw_button,
    "pointer": draw_pointer,
    "ejb_board": draw_ejb_board,
    "ejb_hotspot": draw_ejb_hotspot,
    "ejb_outline": draw_ejb_outline,
    "ejb_inlay": draw_ejb_inlay,
}

# ---------------------------------------------------------------- pets
# Pet portraits of the pet catalogue (cfg/Pets.cfg): an animal drawn inside a
# gold-rimmed medallion in the game's navy and teal, at any size (full,
# normal, small and thumbnail pictures come from the same drawing).


def _oval(cx, cy, rx, ry, turn=0.0, steps=48):
    """Corner points of an ellipse centred at (cx, cy), turned by turn
    radians."""
    ca, sa = math.cos(turn), math.sin(turn)
    pts = []
    for i in range(steps):
        a = math.pi * 2 * i / steps
        x, y = math.cos(a) * rx, math.sin(a) * ry
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


def _medallion_mask(w, h, r):
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).ellipse((w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r),
                                 fill=255)
    return mask


def _eye(d, cx, cy, s, iris, slit):
    """One eye: white, iris, pupil (a slit for a cat) and a highlight."""
    d.ellipse((cx - s, cy - s * 0.8, cx + s, cy + s * 0.8),
              fill=(250, 248, 240, 255), outline=(40, 30, 25, 255),
              width=max(1, int(s * 0.18)))
    ir = s * 0.72
    d.ellipse((cx - ir, cy - ir * 0.95, cx + ir, cy + ir * 0.95),
              fill=iris + (255,))
    if slit:
        d.ellipse((cx - ir * 0.28, cy - ir * 0.85, cx + ir * 0.28,
                   cy + ir * 0.85), fill=(20, 20, 25, 255))
    else:
        pr = ir * 0.55
        d.ellipse((cx - pr, cy - pr, cx + pr, cy + pr), fill=(20, 15, 15, 255))
    hr = s * 0.22
    d.ellipse((cx + s * 0.15, cy - s * 0.45, cx + s * 0.15 + hr * 2,
               cy - s * 0.45 + hr * 2), fill=(255, 255, 255, 255))


def _collar(d, cx, cy, r, band, tag):
    """A collar band round the neck with a round gold tag."""
    box = (cx - r * 0.5, cy - r * 0.3, cx + r * 0.5, cy + r * 0.16)
    width = max(2, int(r * 0.1))
    d.arc(box, 15, 165, fill=darker(band) + (255,), width=width + 2)
    d.arc(box, 15, 165, fill=band + (255,), width=max(1, width - 2))
    tr = r * 0.085
    ty = cy + r * 0.2
    d.ellipse((cx - tr, ty - tr, cx + tr, ty + tr), fill=tag + (255,),
              outline=darker(tag) + (255,), width=max(1, int(r * 0.02)))


def _draw_cat(d, w, h, fur, accent):
    s = min(w, h)
    cx, cy = w / 2, h * 0.47
    dark = darker(fur, 0.55)
    light = lighter(fur, 0.65)
    line = max(1, int(s * 0.012))
    # body and a tail curling round it
    d.ellipse((cx - s * 0.3, h * 0.66, cx + s * 0.3, h * 1.15),
              fill=fur + (255,), outline=dark + (255,), width=line)
    d.ellipse((cx - s * 0.13, h * 0.7, cx + s * 0.13, h * 1.0),
              fill=light + (255,))
    d.arc((cx + s * 0.12, h * 0.6, cx + s * 0.46, h * 0.98), 200, 80,
          fill=dark + (255,), width=int(s * 0.06))
    _collar(d, cx, h * 0.69, s * 0.42, accent, (255, 208, 64))
    # ears, with pink insides
    for side in (-1, 1):
        outer = [(cx + side * s * 0.24, cy - s * 0.02),
                 (cx + side * s * 0.2, cy - s * 0.29),
                 (cx + side * s * 0.05, cy - s * 0.17)]
        inner = [(cx + side * s * 0.205, cy - s * 0.06),
                 (cx + side * s * 0.185, cy - s * 0.23),
                 (cx + side * s * 0.09, cy - s * 0.16)]
        d.polygon(outer, fill=fur + (255,))
        d.line(outer + [outer[0]], fill=dark + (255,), width=line)
        d.polygon(inner, fill=(240, 160, 170, 255))
    # head
    d.ellipse((cx - s * 0.25, cy - s * 0.2, cx + s * 0.25, cy + s * 0.2),
              fill=fur + (255,), outline=dark + (255,), width=line)
    # tabby stripes on the forehead and cheeks
    for dx, top in ((-0.06, 0.17), (0.0, 0.19), (0.06, 0.17)):
        d.line((cx + dx * s, cy - top * s, cx + dx * s * 0.7, cy - s * 0.08),
               fill=dark + (255,), width=int(s * 0.022))
    for side in (-1, 1):
        for k in range(2):
            y = cy + s * (0.0 + 0.045 * k)
            d.line((cx + side * s * 0.245, y, cx + side * s * 0.18, y + s * 0.01),
                   fill=dark + (255,), width=int(s * 0.018))
    # muzzle
    for side in (-1, 1):
        d.ellipse((cx + side * s * 0.065 - s * 0.07, cy + s * 0.04,
                   cx + side * s * 0.065 + s * 0.07, cy + s * 0.14),
                  fill=light + (255,))
    _eye(d, cx - s * 0.1, cy - s * 0.035, s * 0.052, (150, 200, 70), True)
    _eye(d, cx + s * 0.1, cy - s * 0.035, s * 0.052, (150, 200, 70), True)
    nose = [(cx - s * 0.025, cy + s * 0.035), (cx + s * 0.025, cy + s * 0.035),
            (cx, cy + s * 0.065)]
    d.polygon(nose, fill=(225, 120, 140, 255))
    d.arc((cx - s * 0.05, cy + s * 0.04, cx, cy + s * 0.1), 20, 160,
          fill=(60, 40, 40, 255), width=line)
    d.arc((cx, cy + s * 0.04, cx + s * 0.05, cy + s * 0.1), 20, 160,
          fill=(60, 40, 40, 255), width=line)
    # whiskers
    for side in (-1, 1):
        for k in (-1, 0, 1):
            d.line((cx + side * s * 0.1, cy + s * 0.08 + k * s * 0.012,
                    cx + side * s * 0.3, cy + s * 0.06 + k * s * 0.04),
                   fill=(245, 240, 230, 255), width=max(1, int(s * 0.006)))


def _draw_dog(d, w, h, fur, accent):
    s = min(w, h)
    cx, cy = w / 2, h * 0.46
    dark = darker(fur, 0.5)
    white = (250, 246, 236)
    line = max(1, int(s * 0.012))
    # body with a white chest
    d.ellipse((cx - s * 0.31, h * 0.66, cx + s * 0.31, h * 1.15),
              fill=fur + (255,), outline=dark + (255,), width=line)
    d.ellipse((cx - s * 0.14, h * 0.7, cx + s * 0.14, h * 1.05),
              fill=white + (255,))
    _collar(d, cx, h * 0.69, s * 0.44, accent, (255, 208, 64))
    # head, a white blaze and a white muzzle
    d.ellipse((cx - s * 0.23, cy - s * 0.22, cx + s * 0.23, cy + s * 0.18),
              fill=fur + (255,), outline=dark + (255,), width=line)
    d.polygon([(cx - s * 0.03, cy - s * 0.22), (cx + s * 0.03, cy - s * 0.22),
               (cx + s * 0.07, cy + s * 0.02), (cx - s * 0.07, cy + s * 0.02)],
              fill=white + (255,))
    d.ellipse((cx - s * 0.13, cy + s * 0.0, cx + s * 0.13, cy + s * 0.19),
              fill=white + (255,), outline=darker(white, 0.8) + (255,),
              width=max(1, line // 2))
    # long floppy ears hanging at the sides
    for side in (-1, 1):
        ear = _oval(cx + side * s * 0.22, cy + s * 0.02, s * 0.085, s * 0.19,
                    side * -0.25)
        d.polygon(ear, fill=dark + (255,))
        d.line(ear + [ear[0]], fill=darker(dark, 0.6) + (255,), width=line)
    _eye(d, cx - s * 0.085, cy - s * 0.06, s * 0.045, (110, 70, 35), False)
    _eye(d, cx + s * 0.085, cy - s * 0.06, s * 0.045, (110, 70, 35), False)
    # brows that give the face its worried, hopeful look
    for side in (-1, 1):
        d.line((cx + side * s * 0.05, cy - s * 0.13, cx + side * s * 0.12,
                cy - s * 0.145), fill=dark + (255,), width=int(s * 0.018))
    # nose, mouth and tongue
    d.ellipse((cx - s * 0.05, cy + s * 0.03, cx + s * 0.05, cy + s * 0.09),
              fill=(30, 25, 25, 255))
    d.ellipse((cx - s * 0.025, cy + s * 0.04, cx, cy + s * 0.055),
              fill=(120, 120, 130, 255))
    d.line((cx, cy + s * 0.09, cx, cy + s * 0.125), fill=(50, 35, 30, 255),
           width=line)
    d.ellipse((cx - s * 0.035, cy + s * 0.13, cx + s * 0.035, cy + s * 0.2),
              fill=(230, 100, 110, 255), outline=(170, 60, 70, 255),
              width=max(1, line // 2))
    d.arc((cx - s * 0.07, cy + s * 0.07, cx, cy + s * 0.14), 10, 150,
          fill=(50, 35, 30, 255), width=line)
    d.arc((cx, cy + s * 0.07, cx + s * 0.07, cy + s * 0.14), 30, 170,
          fill=(50, 35, 30, 255), width=line)


PET_ANIMALS = {"cat": _draw_cat, "dog": _draw_dog}


def draw_pet(layer, w, h, index, count, opts):
    """A pet portrait: animal=cat|dog with fur colour color= and collar
    colour color2=, in a medallion of navy and teal with a gold rim."""
    animal = opts.get("animal", "cat")
    if animal not in PET_ANIMALS:
        raise SpecError("unknown animal %r" % animal)
    fur = parse_color(opts.get("color", "#c08040"))
    band = parse_color(opts.get("color2", "#e04040"))
    r = min(w, h) * 0.47
    navy, teal = (29, 53, 87), (168, 218, 220)
    back = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(back)
    # a soft light behind the animal's head, fading to navy at the rim
    steps = 40
    for i in range(steps):
        t = i / (steps - 1)
        rr = r * (1.0 - t * 0.95)
        c = mix(navy, teal, t ** 0.8)
        d.ellipse((w / 2 - rr, h * 0.42 - rr * 0.9 + (h / 2 - h * 0.42) * (1 - t),
                   w / 2 + rr, h * 0.42 + rr * 0.9 + (h / 2 - h * 0.42) * (1 - t)),
                  fill=c + (255,))
    PET_ANIMALS[animal](d, w, h, fur, band)
    mask = _medallion_mask(w, h, r)
    alpha = back.getchannel("A")
    back.putalpha(Image.composite(alpha, Image.new("L", (w, h), 0), mask))
    layer.alpha_composite(back)
    rim = ImageDraw.Draw(layer)
    gold = (255, 208, 64)
    width = max(2, int(r * 0.07))
    rim.ellipse((w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r),
                outline=darker(gold, 0.6) + (255,), width=width)
    inner = r - width * 0.25
    rim.ellipse((w / 2 - inner, h / 2 - inner, w / 2 + inner, h / 2 + inner),
                outline=gold + (255,), width=max(1, int(width * 0.55)))


DRAWERS["pet"] = draw_pet


# ---------------------------------------------------------------- left panel
# The heads-up display down the left edge of the game scene: dark wood with
# brass fittings, a parchment sheet, a clock with rolling digit drums, gold
# coins and their effects. One palette for all of it.

HUD_WOOD = (74, 48, 30)
HUD_BRASS = (201, 166, 107)
HUD_GOLD = (255, 208, 64)
HUD_PAPER = (232, 216, 176)
HUD_INK = (70, 46, 24)
HUD_FACE = (28, 26, 36)


def _hud_rivet(d, cx, cy, r):
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=darker(HUD_BRASS, 0.6) + (255,))
    d.ellipse((cx - r * 0.7, cy - r * 0.8, cx + r * 0.5, cy + r * 0.4), fill=lighter(HUD_BRASS, 0.3) + (255,))


def draw_hud_panel(layer, w, h, index, count, opts):
    """The panel's background: vertical wood planks with grain, a brass strip
    down the right edge and rivets."""
    d = ImageDraw.Draw(layer)
    planks = 3
    for i in range(planks):
        x0, x1 = w * i // planks, w * (i + 1) // planks
        col = mix(HUD_WOOD, darker(HUD_WOOD, 0.8), (i % 2) * 0.6)
        d.rectangle((x0, 0, x1, h), fill=col + (255,))
        for k in range(5):
            gx = x0 + (x1 - x0) * (k + 0.5 + 0.3 * math.sin(i * 3 + k)) / 5
            pts = [(gx + (x1 - x0) * 0.04 * math.sin(y / h * 9 + k + i), y) for y in range(0, h + 1, h // 40)]
            d.line(pts, fill=darker(col, 0.82) + (255,), width=max(1, w // 150))
        d.line((x1 - 1, 0, x1 - 1, h), fill=darker(col, 0.5) + (255,), width=max(2, w // 150))
    strip = w // 14
    d.rectangle((w - strip, 0, w, h), fill=HUD_BRASS + (255,))
    d.line((w - strip, 0, w - strip, h), fill=darker(HUD_BRASS, 0.5) + (255,), width=max(2, strip // 5))
    for k in range(12):
        _hud_rivet(d, w - strip / 2, h * (k + 0.5) / 12, strip * 0.28)


def draw_hud_frame(layer, w, h, index, count, opts):
    """A brass frame with an open middle (what lies behind shows through)."""
    d = ImageDraw.Draw(layer)
    edge = min(w, h) // 9
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=edge * 2, fill=HUD_BRASS + (255,),
                        outline=darker(HUD_BRASS, 0.45) + (255,), width=max(2, edge // 4))
    d.rounded_rectangle((edge * 0.35, edge * 0.35, w - edge * 0.35, h - edge * 0.35), radius=edge * 1.6,
                        outline=lighter(HUD_BRASS, 0.35) + (255,), width=max(2, edge // 6))
    d.rounded_rectangle((edge, edge, w - 1 - edge, h - 1 - edge), radius=edge, fill=(0, 0, 0, 0),
                        outline=darker(HUD_BRASS, 0.4) + (255,), width=max(2, edge // 4))
    for cx, cy in ((edge / 2, edge / 2), (w - edge / 2, edge / 2), (edge / 2, h - edge / 2),
                   (w - edge / 2, h - edge / 2)):
        _hud_rivet(d, cx, cy, edge * 0.28)


def draw_hud_paper(layer, w, h, index, count, opts):
    """The parchment sheet: three coin sockets at the top, the labels given
    as label1=text@y (y in 1/1000 of the height), a torn lower edge."""
    d = ImageDraw.Draw(layer)
    d.rectangle((0, 0, w, h), fill=HUD_PAPER + (255,))
    for y in range(0, h, max(4, h // 60)):
        d.line((0, y, w, y), fill=mix(HUD_PAPER, HUD_INK, 0.06) + (255,), width=1)
    d.rectangle((0, 0, w - 1, h - 1), outline=mix(HUD_PAPER, HUD_INK, 0.35) + (255,), width=max(2, w // 100))
    # A dark plate at the foot (plate=top in 1/1000 of the height), where
    # light text reads well.
    if opts.get("plate"):
        top = float(opts["plate"]) / 1000 * h
        edge = max(2, w // 60)
        d.rounded_rectangle((edge, top, w - 1 - edge, h - 1 - edge), radius=edge * 3,
                            fill=darker(HUD_WOOD, 0.55) + (255,), outline=HUD_BRASS + (255,), width=edge)
    sockets = [float(v) for v in opts.get("sockets", "").split(",") if v]
    sy = float(opts.get("socket_y", "0.05")) * h
    r = w * 0.11
    for sx in sockets:
        cx = sx * w
        d.ellipse((cx - r, sy - r, cx + r, sy + r), fill=mix(HUD_PAPER, HUD_INK, 0.18) + (255,),
                  outline=mix(HUD_PAPER, HUD_INK, 0.5) + (255,), width=max(2, int(r * 0.12)))
    # A faint compass rose in the middle of the sheet.
    cx, cy, rr = w / 2, h * float(opts.get("rose_y", "0.4")), w * 0.3
    faint = mix(HUD_PAPER, HUD_INK, 0.14) + (255,)
    d.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), outline=faint, width=max(2, w // 120))
    d.ellipse((cx - rr * 0.8, cy - rr * 0.8, cx + rr * 0.8, cy + rr * 0.8), outline=faint, width=max(1, w // 200))
    for k in range(8):
        a = math.pi / 4 * k - math.pi / 2
        tip = rr * (0.95 if k % 2 == 0 else 0.6)
        side = a + math.pi / 2
        d.polygon([(cx + tip * math.cos(a), cy + tip * math.sin(a)),
                   (cx + rr * 0.12 * math.cos(side), cy + rr * 0.12 * math.sin(side)),
                   (cx - rr * 0.12 * math.cos(side), cy - rr * 0.12 * math.sin(side))], fill=faint)
    for n in range(1, 5):
        label = opts.get("label%d" % n)
        if not label:
            continue
        text, y = label.rsplit("@", 1)
        y = float(y) / 1000 * h
        draw_text(d, (w * 0.1, y, w * 0.9, y + h * 0.05), text, fill=HUD_INK + (255,))


def draw_hud_gear(layer, w, h, index, count, opts):
    """A brass gear turned one tooth's step through the sheet; dir=-1 turns
    it the other way, teeth= sets the tooth count."""
    d = ImageDraw.Draw(layer)
    teeth = int(opts.get("teeth", "10"))
    sense = -1 if opts.get("dir", "1") == "-1" else 1
    col = parse_color(opts.get("color", "#c9a66b"))
    cx, cy = w / 2, h / 2
    ro, ri = min(w, h) * 0.48, min(w, h) * 0.38
    turn = sense * (index / max(1, count)) * (2 * math.pi / teeth)
    pts = []
    for i in range(teeth * 4):
        a = turn + 2 * math.pi * i / (teeth * 4)
        r = ro if i % 4 in (1, 2) else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d.polygon(pts, fill=col + (255,))
    d.line(pts + [pts[0]], fill=darker(col, 0.5) + (255,), width=max(2, int(ro * 0.06)))
    rh = ri * 0.72
    d.ellipse((cx - rh, cy - rh, cx + rh, cy + rh), outline=darker(col, 0.6) + (255,), width=max(2, int(ro * 0.06)))
    for k in range(4):
        a = turn + math.pi / 2 * k + math.pi / 4
        hx, hy = cx + rh * 0.55 * math.cos(a), cy + rh * 0.55 * math.sin(a)
        hr = rh * 0.22
        d.ellipse((hx - hr, hy - hr, hx + hr, hy + hr), fill=darker(col, 0.35) + (255,))
    ra = ri * 0.2
    d.ellipse((cx - ra, cy - ra, cx + ra, cy + ra), fill=darker(col, 0.3) + (255,))


def draw_hud_clock_back(layer, w, h, index, count, opts):
    """The clock's dark face: four digit windows (windows=x,x,x,x and
    window_y, window_w, window_h in pixels of the unscaled picture) and the
    colon between minutes and seconds at colon= x."""
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    fx0, fx1 = (int(v) * s for v in opts.get("face", "0,%d" % (w // s)).split(","))
    d.rounded_rectangle((fx0, 0, fx1 - 1, h - 1), radius=min(w, h) // 5, fill=HUD_FACE + (255,),
                        outline=darker(HUD_BRASS, 0.5) + (255,), width=max(2, min(w, h) // 25))
    wy, ww, wh = (int(opts.get(k)) * s for k in ("window_y", "window_w", "window_h"))
    for x in opts.get("windows", "").split(","):
        x = int(x) * s
        d.rounded_rectangle((x - s, wy - s, x + ww + s, wy + wh + s), radius=2 * s, fill=(12, 10, 16, 255),
                            outline=darker(HUD_BRASS, 0.7) + (255,), width=s)
    cx = int(opts.get("colon", "0")) * s
    for fy in (0.35, 0.65):
        r = 1.6 * s
        cy = wy + wh * fy
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=HUD_GOLD + (255,))
    draw_text(d, (fx0, h * 0.78, fx1, h * 0.98), opts.get("text", "TIME"), fill=darker(HUD_BRASS, 0.9) + (255,))


def draw_hud_glass(layer, w, h, index, count, opts):
    """The clock's glass: a thin rim and a soft glare over an open middle."""
    s = SUPERSAMPLE
    fx0, fx1 = (int(v) * s for v in opts.get("face", "0,%d" % (w // s)).split(","))
    fw = fx1 - fx0
    glare = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    g = ImageDraw.Draw(glare)
    g.polygon([(fx0 + fw * 0.08, 0), (fx0 + fw * 0.32, 0), (fx0 + fw * 0.12, h), (fx0, h * 0.85)],
              fill=(255, 255, 255, 46))
    g.polygon([(fx0 + fw * 0.38, 0), (fx0 + fw * 0.45, 0), (fx0 + fw * 0.25, h), (fx0 + fw * 0.18, h)],
              fill=(255, 255, 255, 30))
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((fx0, 0, fx1 - 1, h - 1), radius=min(w, h) // 5, fill=255)
    layer.paste(glare, (0, 0), mask)
    d = ImageDraw.Draw(layer)
    d.rounded_rectangle((fx0, 0, fx1 - 1, h - 1), radius=min(w, h) // 5, outline=(255, 255, 255, 90),
                        width=max(2, min(w, h) // 30))


def _hud_drum(d, box, value, col, back, fnt):
    """A digit drum at a fractional value: digit k stands (k - value) heights
    down, so a lower value brings the next lower digit in from above."""
    x0, y0, x1, y1 = box
    dh = y1 - y0
    d.rectangle(box, fill=back + (255,))
    base = math.floor(value)
    for k in (base - 1, base, base + 1, base + 2):
        y = y0 + (k - value) * dh
        text = str(k % 10)
        l, t, r, b = d.textbbox((0, 0), text, font=fnt)
        d.text((x0 + (x1 - x0 - (r - l)) / 2 - l, y + (dh - (b - t)) / 2 - t), text, font=fnt, fill=col + (255,))
    shade = Image.new("RGBA", (int(x1 - x0), int(dh)), (0, 0, 0, 0))
    sd = ImageDraw.Draw(shade)
    for yy in range(int(dh)):
        edge = min(yy, dh - 1 - yy) / (dh / 2)
        sd.line((0, yy, x1 - x0, yy), fill=(0, 0, 0, int(150 * (1 - edge) ** 2)))
    return shade


def draw_hud_digits(layer, w, h, index, count, opts):
    """One frame of a digit drum sheet. kind=roll: digit d on frame 50-5d,
    each frame a fifth of a digit further down the drum, frames 51-54 and
    0-4 rolling from 0 to 9 in tenths. kind=red: digit d on frame 5d."""
    if opts.get("kind", "roll") == "red":
        value = index / 5.0
        col, back = (255, 96, 80), (40, 8, 8)
    else:
        if index >= 50:
            value = -(index - 50) / 10.0
        elif index < 5:
            value = -0.5 - index / 10.0
        else:
            value = (50 - index) / 5.0
        col, back = (250, 240, 210), (18, 16, 22)
    d = ImageDraw.Draw(layer)
    fnt = font(int(h * 0.78))
    shade = _hud_drum(d, (0, 0, w, h), value, col, back, fnt)
    layer.alpha_composite(shade)
    d = ImageDraw.Draw(layer)
    d.rectangle((0, 0, w - 1, h - 1), outline=(0, 0, 0, 255), width=max(1, w // 20))


def draw_hud_font(layer, w, h, index, count, opts):
    """A gold numeral font: 0-9, then "$", then the thousands separator."""
    d = ImageDraw.Draw(layer)
    text = str(index) if index < 10 else ("$" if index == 10 else ",")
    draw_text(d, (0, 0, w, h), text, fill=HUD_GOLD + (255,), outline=darker(HUD_WOOD, 0.6) + (255,),
              max_size=h * 0.9)


def draw_hud_slot(layer, w, h, index, count, opts):
    """A hint slot: a brass-rimmed eye that glows when it holds a hint; frames
    normal, pressed, hover and disabled (dark)."""
    d = ImageDraw.Draw(layer)
    lit = {0: (120, 220, 255), 1: (80, 170, 220), 2: (190, 245, 255)}.get(index, (60, 60, 70))
    d.ellipse((0, 0, w - 1, h - 1), fill=darker(HUD_BRASS, 0.5) + (255,))
    e = min(w, h) * 0.12
    d.ellipse((e, e, w - 1 - e, h - 1 - e), fill=HUD_FACE + (255,))
    pts = []
    for i in range(40):
        a = 2 * math.pi * i / 40
        pts.append((w / 2 + w * 0.34 * math.cos(a), h / 2 + h * 0.26 * math.sin(a) * abs(math.sin(a)) ** 0.2))
    d.polygon(pts, fill=lit + (255,))
    r = min(w, h) * 0.16
    d.ellipse((w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r), fill=darker(lit, 0.25) + (255,))
    if index != 3:
        d.ellipse((w / 2 - r * 0.2, h / 2 - r * 0.9, w / 2 + r * 0.4, h / 2 - r * 0.3), fill=(255, 255, 255, 230))


def draw_hud_case(layer, w, h, index, count, opts):
    """The evidence case: a brass-edged dark box with a jewel at its left."""
    d = ImageDraw.Draw(layer)
    edge = max(2, min(w, h) // 10)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=edge * 2, fill=darker(HUD_WOOD, 0.6) + (255,),
                        outline=HUD_BRASS + (255,), width=edge)
    r = h * 0.3
    shape_outline(d, "diamond", h * 0.55, h / 2, r, (48, 192, 112, 255), darker((48, 192, 112)) + (255,),
                  max(2, int(r * 0.12)))
    if opts.get("text"):
        draw_text(d, (h * 0.95, h * 0.15, w * 0.62, h * 0.85), opts["text"], fill=HUD_PAPER + (255,))


def draw_hud_coin(layer, w, h, index, count, opts):
    """A gold coin turning about its upright axis, one step per frame."""
    d = ImageDraw.Draw(layer)
    squash = 0.2 + 0.8 * abs(math.cos(index / max(1, count) * math.pi)) if count > 1 else 1.0
    r = min(w, h) * 0.44
    rx = r * squash
    d.ellipse((w / 2 - rx, h / 2 - r, w / 2 + rx, h / 2 + r), fill=HUD_GOLD + (255,),
              outline=darker(HUD_GOLD, 0.55) + (255,), width=max(2, int(r * 0.12)))
    ri = r * 0.7
    d.ellipse((w / 2 - ri * squash, h / 2 - ri, w / 2 + ri * squash, h / 2 + ri),
              outline=darker(HUD_GOLD, 0.75) + (255,), width=max(1, int(r * 0.07)))
    if squash > 0.6:
        draw_text(d, (w / 2 - ri * squash, h / 2 - ri, w / 2 + ri * squash, h / 2 + ri), "Z",
                  fill=darker(HUD_GOLD, 0.6) + (255,))


def draw_hud_burst(layer, w, h, index, count, opts):
    """A burst of rays and a ring that grows and fades through the sheet;
    ring=1 draws only the ring (a fade over a coin place)."""
    col = parse_color(opts.get("color", "#ffd040"))
    t = (index + 1) / max(1, count)
    fade = int(255 * (1 - t) ** 0.7) if t < 1 else 0
    # Transparent pixels carry the colour, so that the blur does not darken
    # the edges.
    glow = Image.new("RGBA", (w, h), lighter(col, 0.3) + (0,))
    g = ImageDraw.Draw(glow)
    cx, cy = w / 2, h / 2
    rmax = min(w, h) * 0.48
    r = rmax * (0.3 + 0.7 * t)
    g.ellipse((cx - r, cy - r, cx + r, cy + r), outline=lighter(col, 0.3) + (max(fade, 40),),
              width=max(2, int(rmax * 0.08)))
    if opts.get("ring", "0") != "1":
        for k in range(8):
            a = 2 * math.pi * k / 8 + t * 0.6
            r0, r1 = r * 0.35, r * (0.95 if k % 2 else 0.75)
            g.line((cx + r0 * math.cos(a), cy + r0 * math.sin(a), cx + r1 * math.cos(a), cy + r1 * math.sin(a)),
                   fill=lighter(col, 0.6) + (max(fade, 40),), width=max(2, int(rmax * 0.07)))
        rc = rmax * 0.22 * (1 - t * 0.6)
        g.ellipse((cx - rc, cy - rc, cx + rc, cy + rc), fill=(255, 255, 240, max(fade, 40)))
    else:
        rc = r * 0.8
        g.ellipse((cx - rc, cy - rc, cx + rc, cy + rc), fill=col + (int(fade * 0.35),))
    layer.alpha_composite(glow.filter(ImageFilter.GaussianBlur(max(1, rmax // 30))))


def draw_hud_penalty(layer, w, h, index, count, opts):
    """The time penalty: its text in red, rising and fading through the sheet."""
    d = ImageDraw.Draw(layer)
    t = index / max(1, count - 1)
    fade = int(255 * (1 - t * 0.85))
    y = h * (0.25 - 0.2 * t)
    draw_text(d, (0, y, w, y + h * 0.75), opts.get("text", "-30"), fill=(255, 80, 60, fade),
              outline=(60, 0, 0, fade))


DRAWERS.update({
    "hud_panel": draw_hud_panel,
    "hud_frame": draw_hud_frame,
    "hud_paper": draw_hud_paper,
    "hud_gear": draw_hud_gear,
    "hud_clock_back": draw_hud_clock_back,
    "hud_glass": draw_hud_glass,
    "hud_digits": draw_hud_digits,
    "hud_font": draw_hud_font,
    "hud_slot": draw_hud_slot,
    "hud_case": draw_hud_case,
    "hud_coin": draw_hud_coin,
    "hud_burst": draw_hud_burst,
    "hud_penalty": draw_hud_penalty,
})

# ---------------------------------------------------------------- sheets


def parse_pair(text, what):
    try:
        a, b = text.lower().split("x")
        a, b = int(a), int(b)
    except ValueError:
        raise SpecError("bad %s %r (want AxB)" % (what, text))
    if a < 1 or b < 1:
        raise SpecError("%s %r must be positive" % (what, text))
    return a, b


def parse_spec(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            try:
                tokens = shlex.split(text)
                if len(tokens) < 5:
                    raise SpecError("want: file drawer WxH CxR mode [opts]")
                name, drawer, size, grid, mode = tokens[:5]
                if drawer not in DRAWERS:
                    raise SpecError("unknown drawer %r" % drawer)
                if mode not in ("opaque", "alpha", "keyed"):
                    raise SpecError("unknown mode %r" % mode)
                if name.startswith("/") or ".." in name.split("/"):
                    raise SpecError("file %r must stay inside the resources "
                                    "folder" % name)
                w, h = parse_pair(size, "size")
                cols, rows = parse_pair(grid, "frames")
                if w % cols or h % rows:
                    raise SpecError("size %s does not divide into %s frames"
                                    % (size, grid))
                opts = {}
                for t in tokens[5:]:
                    if "=" not in t:
                        raise SpecError("option %r is not name=value" % t)
                    k, v = t.split("=", 1)
                    opts[k] = v
                entries.append(dict(file=name, drawer=drawer, w=w, h=h,
                                    cols=cols, rows=rows, mode=mode,
                                    opts=opts, line=number))
            except SpecError as e:
                raise SpecError("%s:%d: %s" % (path, number, e))
    return entries


def render_frame(entry, index, count, fw, fh):
    s = SUPERSAMPLE
    layer = Image.new("RGBA", (fw * s, fh * s), (0, 0, 0, 0))
    DRAWERS[entry["drawer"]](layer, fw * s, fh * s, index, count,
                             entry["opts"])
    return layer.resize((fw, fh), Image.LANCZOS)


def finish_frame(frame, mode, opts):
    if mode == "alpha":
        return frame
    if mode == "opaque":
        back = Image.new("RGBA", frame.size,
                         parse_color(opts.get("back", "#000000")) + (255,))
        return Image.alpha_composite(back, frame).convert("RGB")
    # keyed: hard edges; everything less than half covered is key colour
    key = parse_color(opts.get("key", "#ff00ff"))
    out = Image.new("RGB", frame.size, key)
    solid = frame.getchannel("A").point(lambda a: 255 if a >= 128 else 0)
    out.paste(frame.convert("RGB"), (0, 0), solid)
    out.putpixel((0, 0), key)
    return out


def render_sheet(entry):
    cols, rows = entry["cols"], entry["rows"]
    fw, fh = entry["w"] // cols, entry["h"] // rows
    pil_mode = "RGBA" if entry["mode"] == "alpha" else "RGB"
    sheet = Image.new(pil_mode, (entry["w"], entry["h"]))
    count = cols * rows
    for row in range(rows):
        for col in range(cols):
            index = col + row * cols
            frame = render_frame(entry, index, count, fw, fh)
            frame = finish_frame(frame, entry["mode"], entry["opts"])
            sheet.paste(frame, (col * fw, row * fh))
    return sheet


def png_bytes(image):
    import io
    buf = io.BytesIO()
    image.save(buf, format="PNG", optimize=False, compress_level=9)
    return buf.getvalue()


def write_if_changed(path, data):
    """Writes only changed files, and then drops the scrambled twin that the
    game made from the old picture."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    twin = path + "e"
    if os.path.exists(twin):
        os.remove(twin)
    return True


# ---------------------------------------------------------------- checks


def registry_entries(cfg_path):
    """(section, key, file, columns, rows, flags) of every images.cfg entry,
    read the way the game reads it: comments from '#', pieces split at
    commas, no trimming."""
    out = []
    section = ""
    if not os.path.exists(cfg_path):
        return out
    with open(cfg_path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if not line or line[0] in "#;":
                continue
            line = line.split("#", 1)[0]
            if line.startswith("["):
                section = line[1:].split("]", 1)[0]
                continue
            if "=" not in line:
                continue
            key, value = line.split("=", 1)
            pieces = value.split(",")

            def number(i):
                if len(pieces) <= i:
                    return 1
                try:
                    return int(pieces[i])
                except ValueError:
                    return 0
            out.append((section, key, pieces[0], number(1), number(2),
                        set(pieces[1:])))
    return out


def check_registry(cfg_path, entries, data_dir):
    by_file = {e["file"]: e for e in entries}
    problems = []
    for section, key, file, cols, rows, flags in registry_entries(cfg_path):
        where = "%s [%s] %s" % (cfg_path, section, key)
        if cols < 1 or rows < 1:
            problems.append("%s: columns and rows must be 1 or more" % where)
            continue
        e = by_file.get(file)
        if e is None:
            if not os.path.exists(os.path.join(data_dir, file)):
                problems.append("%s: %s is neither drawn by images.txt nor "
                                "shipped in data/" % (where, file))
            continue
        if (e["cols"], e["rows"]) != (cols, rows):
            problems.append("%s: %d x %d frames, but images.txt draws %d x %d"
                            % (where, cols, rows, e["cols"], e["rows"]))
        if ("perpixel" in flags) != (e["mode"] == "alpha"):
            problems.append("%s: perpixel entries need mode alpha and only "
                            "they (images.txt has %s)" % (where, e["mode"]))
    return problems


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_images.py <data-folder> "
                         "<resources-folder>\n")
        return 2
    data_dir, out_dir = argv[1], argv[2]
    spec = os.path.join(data_dir, "images.txt")
    try:
        entries = parse_spec(spec)
    except (OSError, SpecError) as e:
        sys.stderr.write("make_images: %s\n" % e)
        return 1
    problems = check_registry(os.path.join(data_dir, "cfg", "images.cfg"),
                              entries, data_dir)
    if problems:
        for p in problems:
            sys.stderr.write("make_images: %s\n" % p)
        return 1
    written = 0
    for e in entries:
        try:
            data = png_bytes(render_sheet(e))
        except SpecError as err:
            sys.stderr.write("make_images: %s:%d: %s\n" % (spec, e["line"], err))
            return 1
        if write_if_changed(os.path.join(out_dir, e["file"]), data):
            written += 1
    print("make_images: %d images, %d written" % (len(entries), written))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
