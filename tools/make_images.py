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
  shape=diamond|circle|star|square|hex|triangle; hit=solid (alpha pictures)
  makes the whole outline take the pointer, holes included (solid_hit)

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


class TableError(Exception):
    """A line of the image table (data/images.txt) that cannot be drawn."""


# The former name; drawers written against it on open branches still work.
# Remove once every branch has merged.


# ---------------------------------------------------------------- helpers


def parse_color(text):
    text = text.strip()
    if text.startswith("#") and len(text) == 7:
        return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))
    parts = text.split(",")
    if len(parts) == 3:
        return tuple(max(0, min(255, int(p))) for p in parts)
    raise TableError("bad colour %r" % text)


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


def fitting_size(draw, box, text, max_size=None):
    """The font size draw_text gives text in box: as large as fits."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    size = max(6, int(max_size or h * 0.7))
    while size > 6:
        f = font(size)
        l, t, r, b = draw.textbbox((0, 0), text, font=f)
        if r - l <= w * 0.9 and b - t <= h * 0.9:
            break
        size = int(size * 0.9)
    return size


def draw_text(draw, box, text, fill, outline=None, max_size=None):
    """Centres text in box, as large as fits, with an optional outline."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    size = fitting_size(draw, box, text, max_size)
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
        raise TableError("unknown shape %r" % shape)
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
    """A gem turning about its upright axis, one step per frame; still=1
    keeps it facing the viewer as a button strip (normal, pressed darker,
    hover lighter, disabled grey)."""
    col = parse_color(opts.get("color", "#30c070"))
    shape = opts.get("shape", "diamond")
    d = ImageDraw.Draw(layer)
    phase = index / max(1, count)
    if opts.get("still") == "1":
        phase = 0.0
        col = [col, darker(col, 0.75), lighter(col, 0.3), (150, 150, 150)][index % 4]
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
    the frame's own pixels): an arrow tip, the tip of a hand's finger, or
    the centre of a wand's star (shape=wand; color2= the rod).
    edge= gives the outline its own colour (else a dark shade of color=)."""
    col = parse_color(opts.get("color", "#ffffff"))
    edge = (parse_color(opts["edge"]) if "edge" in opts else darker(col, 0.1)) + (255,)
    hx, hy = (int(v) * SUPERSAMPLE for v in opts.get("hot", "0,0").split(","))
    d = ImageDraw.Draw(layer)
    lw = max(2, w // 16)
    shape = opts.get("shape", "arrow")
    if shape == "wand":
        # The gold wand: a dark rod with a gold ferrule, reaching up from the
        # lower right to a gold star whose centre is the hot spot.
        rod = parse_color(opts.get("color2", "#3a2414"))
        tip = (hx + w * 0.14, hy + h * 0.14)
        end = (w * 0.95, h * 0.95)
        width = max(3 * SUPERSAMPLE, w // 8)
        d.line([tip, end], fill=edge, width=width + 2 * lw)
        d.line([tip, end], fill=rod + (255,), width=width)
        ferrule = (tip[0] + (end[0] - tip[0]) * 0.22, tip[1] + (end[1] - tip[1]) * 0.22)
        d.line([tip, ferrule], fill=col + (255,), width=width)
        star = polygon("star", hx, hy, w * 0.27)
        d.polygon(star, fill=col + (255,))
        d.line(star + [star[0]], fill=edge, width=lw, joint="curve")
        glint = w * 0.05
        d.ellipse((hx - glint, hy - glint, hx + glint, hy + glint),
                  fill=lighter(col, 0.7) + (255,))
    elif shape == "hand":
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
    Frames 0 normal, 1 pressed, 2 hover (the jewel's own colour in a bright
    ring, so that it never looks lit), 3 lit (paler, glowing, with the
    beam's arrow pointing over the board in the direction of dir=)."""
    col = parse_color(opts.get("color", "#c03050"))
    if index == 1:
        col = darker(col, 0.7)
    elif index >= 3:
        col = lighter(col, 0.3)
    d = ImageDraw.Draw(layer)
    cx, cy = w / 2, h / 2
    r = min(w, h) * 0.46
    if index == 2:
        d.ellipse((cx - r * 0.98, cy - r * 0.98, cx + r * 0.98, cy + r * 0.98),
                  outline=(255, 244, 200, 255), width=max(1, int(r * 0.14)))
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
        raise TableError("unknown animal %r" % animal)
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


# ---------------------------------------------------------------- scarab
# The ambient scarab: a beetle seen from above, facing up, in the game's teal
# with gold edges. part= picks the sheet: walk (legs in a tripod gait), liftoff
# (wing cases opening), fly (wings beating), land (wing cases closing),
# flycoin (flying with a gold coin in its legs). body= is the beetle's length
# in pixels; it is centred in every frame, so that the flying sheets (larger
# by 48 by 26 pixels) show it where the walking sheet does.

SCARAB_SHELL = (38, 150, 136)
SCARAB_DARK = (18, 70, 72)
SCARAB_GOLD = (233, 196, 106)
SCARAB_LEG = (70, 52, 30)
SCARAB_WING = (214, 232, 240)


def _scarab_legs(d, cx, cy, L, phase):
    """Three pairs of jointed legs; phase swings the two tripods in turn."""
    width = max(2, int(L * 0.045))
    for i, (oy, base_angle) in enumerate([(-0.2, -35.0), (0.02, 5.0), (0.2, 40.0)]):
        for side in (-1, 1):
            swing = 14.0 * math.sin(phase + (0 if (i + (side > 0)) % 2 == 0 else math.pi))
            a = math.radians(base_angle + swing)
            hip = (cx + side * L * 0.2, cy + oy * L)
            knee = (hip[0] + side * math.cos(a) * L * 0.2, hip[1] + math.sin(a) * L * 0.2)
            a2 = a + math.radians(35 if i < 2 else 25) * (1 if i == 2 else -1) * -1
            foot = (knee[0] + side * math.cos(a2) * L * 0.17, knee[1] + math.sin(a2) * L * 0.17 + L * 0.05)
            d.line([hip, knee, foot], fill=SCARAB_LEG + (255,), width=width, joint="curve")


def _scarab_wings(d, cx, cy, L, spread, beat):
    """Membrane wings out to both sides: spread 0 folded, 1 fully out; beat
    (-1..1) sweeps them forward and back."""
    if spread <= 0:
        return
    for side in (-1, 1):
        angle = math.radians(-100 + 75 * spread + 18 * beat) if side > 0 else \
            math.radians(-80 - 75 * spread - 18 * beat)
        length = L * (0.35 + 0.7 * spread)
        root = (cx + side * L * 0.08, cy - L * 0.12)
        mx = root[0] + math.cos(angle) * length * 0.5
        my = root[1] + math.sin(angle) * length * 0.5
        pts = _oval(mx, my, length * 0.5, L * 0.16, angle)
        d.polygon(pts, fill=SCARAB_WING + (150,), outline=(150, 180, 196, 220))
        tip = (root[0] + math.cos(angle) * length * 0.92, root[1] + math.sin(angle) * length * 0.92)
        d.line([root, tip], fill=(150, 180, 196, 200), width=max(1, int(L * 0.02)))


def _scarab_body(d, cx, cy, L, open_):
    """Wing cases (opened outward by open_ 0..1), pronotum and head."""
    edge = max(1, int(L * 0.03))
    # abdomen under the wing cases, seen once they open
    d.polygon(_oval(cx, cy + L * 0.12, L * 0.24, L * 0.32), fill=SCARAB_DARK + (255,))
    for side in (-1, 1):
        turn = side * math.radians(38) * open_
        ex = cx + side * (L * 0.145 + L * 0.12 * open_)
        ey = cy + L * 0.12 - L * 0.04 * open_
        pts = _oval(ex, ey, L * 0.15, L * 0.34, turn)
        d.polygon(pts, fill=SCARAB_SHELL + (255,), outline=SCARAB_GOLD + (255,))
        d.line(pts + [pts[0]], fill=SCARAB_GOLD + (255,), width=edge)
        # a sheen along each case and a few grooves
        hl = _oval(ex - side * L * 0.04, ey - L * 0.1, L * 0.04, L * 0.16, turn)
        d.polygon(hl, fill=lighter(SCARAB_SHELL, 0.45) + (200,))
        for k in (-0.05, 0.05):
            gx = ex + side * L * k
            d.line([(gx, ey - L * 0.2), (gx, ey + L * 0.22)], fill=darker(SCARAB_SHELL, 0.7) + (160,),
                   width=max(1, edge // 2))
    # pronotum
    d.polygon(_oval(cx, cy - L * 0.22, L * 0.27, L * 0.15), fill=SCARAB_SHELL + (255,))
    d.line(_oval(cx, cy - L * 0.22, L * 0.27, L * 0.15) + [_oval(cx, cy - L * 0.22, L * 0.27, L * 0.15)[0]],
           fill=SCARAB_GOLD + (255,), width=edge)
    d.polygon(_oval(cx - L * 0.08, cy - L * 0.26, L * 0.08, L * 0.04), fill=lighter(SCARAB_SHELL, 0.5) + (210,))
    # head with the rake of its clypeus
    hx, hy = cx, cy - L * 0.38
    d.pieslice((hx - L * 0.16, hy - L * 0.12, hx + L * 0.16, hy + L * 0.12), 180, 360,
               fill=SCARAB_GOLD + (255,), outline=darker(SCARAB_GOLD, 0.55) + (255,), width=edge)
    for k in range(-2, 3):
        tx = hx + k * L * 0.06
        d.polygon([(tx - L * 0.025, hy - L * 0.09), (tx, hy - L * 0.15), (tx + L * 0.025, hy - L * 0.09)],
                  fill=SCARAB_GOLD + (255,))
    for side in (-1, 1):
        ex = hx + side * L * 0.1
        d.ellipse((ex - L * 0.025, hy - L * 0.05, ex + L * 0.025, hy), fill=(20, 20, 24, 255))


def _scarab_coin(d, cx, cy, L):
    r = L * 0.24
    y = cy + L * 0.5
    gold = (255, 208, 64)
    d.ellipse((cx - r, y - r, cx + r, y + r), fill=gold + (255,), outline=darker(gold, 0.55) + (255,),
              width=max(1, int(L * 0.04)))
    d.ellipse((cx - r * 0.62, y - r * 0.62, cx + r * 0.62, y + r * 0.62), outline=darker(gold, 0.7) + (255,),
              width=max(1, int(L * 0.025)))
    draw_text(d, (cx - r * 0.5, y - r * 0.5, cx + r * 0.5, y + r * 0.5), "Z", fill=darker(gold, 0.55) + (255,))


def draw_scarab(layer, w, h, index, count, opts):
    """One frame of a scarab sheet (see the block comment above)."""
    part = opts.get("part", "walk")
    L = float(opts.get("body", "44")) * SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    cx, cy = w / 2, h / 2
    t = index / max(1, count)
    if part == "walk":
        _scarab_legs(d, cx, cy, L, t * math.pi * 2)
        _scarab_body(d, cx, cy, L, 0.0)
    elif part in ("liftoff", "land"):
        # lift-off opens over the sheet; landing closes
        k = (index + 1) / count if part == "liftoff" else 1.0 - (index + 1) / count
        _scarab_legs(d, cx, cy, L, 0.0)
        _scarab_wings(d, cx, cy, L, k * 0.4, 0.0)
        _scarab_body(d, cx, cy, L, k * 0.8)
    else:
        beat = math.sin(t * math.pi * 2)
        if part == "flycoin":
            _scarab_coin(d, cx, cy, L)
        _scarab_legs(d, cx, cy, L, 0.6)
        _scarab_wings(d, cx, cy, L, 0.85 + 0.15 * abs(beat), beat)
        _scarab_body(d, cx, cy, L, 0.85)


DRAWERS["scarab"] = draw_scarab


# ---------------------------------------------------------------- title
# The game's main-menu title (the engraved name, a gilded frame round the
# menu, a glow under the play button, a twinkling star and a turning jewel).


def draw_title_logo(layer, w, h, index, count, opts):
    """The game's name on a dark ribbon with gilt edges."""
    gold = parse_color(opts.get("color", "#e0b040"))
    back = parse_color(opts.get("color2", "#20163a"))
    d = ImageDraw.Draw(layer)
    r = h * 0.22
    d.rounded_rectangle((w * 0.02, h * 0.06, w * 0.98, h * 0.94), radius=r,
                        fill=back + (230,), outline=gold + (255,),
                        width=max(2, h // 28))
    d.rounded_rectangle((w * 0.05, h * 0.14, w * 0.95, h * 0.86), radius=r * 0.8,
                        outline=darker(gold, 0.7) + (255,), width=max(1, h // 60))
    lines = opts.get("text", "Zelmora Cases|Kestrov").split("|")
    draw_text(d, (w * 0.08, h * 0.12, w * 0.92, h * 0.6), lines[0],
              fill=lighter(gold, 0.4) + (255,), outline=darker(gold, 0.3) + (255,))
    if len(lines) > 1:
        draw_text(d, (w * 0.25, h * 0.56, w * 0.75, h * 0.86), lines[1],
                  fill=(240, 235, 255, 255), outline=darker(back, 0.5) + (255,))
    for fx in (0.1, 0.9):
        shape_outline(d, "diamond", w * fx, h * 0.5, h * 0.13,
                      gold + (255,), darker(gold) + (255,), max(1, h // 60))


def draw_title_frame(layer, w, h, index, count, opts):
    """A gilded border round the whole screen, open in the middle."""
    gold = parse_color(opts.get("color", "#e0b040"))
    d = ImageDraw.Draw(layer)
    band = max(4, w // 70)
    for i, f in enumerate((1.0, 0.6)):
        inset = band * (0.5 + i * 1.6)
        d.rectangle((inset, inset, w - 1 - inset, h - 1 - inset),
                    outline=mix(darker(gold, 0.6), gold, f) + (255,),
                    width=max(2, int(band * (0.9 - i * 0.4))))
    c = band * 6
    for cx, cy in ((c, c), (w - c, c), (c, h - c), (w - c, h - c)):
        shape_outline(d, "diamond", cx, cy, band * 2.6, gold + (255,),
                      darker(gold) + (255,), max(2, band // 3))
        shape_outline(d, "circle", cx, cy, band * 0.9,
                      lighter(gold, 0.5) + (255,), darker(gold) + (255,), 2)


def draw_glow_bar(layer, w, h, index, count, opts):
    """A soft horizontal glow whose alpha falls off towards its rim."""
    col = parse_color(opts.get("color", "#ffd070"))
    px = layer.load()
    cx, cy = w / 2, h / 2
    for y in range(h):
        for x in range(w):
            dist = math.hypot((x + 0.5 - cx) / (w / 2), (y + 0.5 - cy) / (h / 2))
            if dist < 1.0:
                px[x, y] = lighter(col, 0.3 * (1 - dist)) + (int(200 * (1.0 - dist) ** 1.6),)


def draw_twinkle(layer, w, h, index, count, opts):
    """A four-pointed star that swells and fades over the frames."""
    col = parse_color(opts.get("color", "#fff0b0"))
    d = ImageDraw.Draw(layer)
    phase = 0.5 - 0.5 * math.cos(index / max(1, count) * math.pi * 2)
    cx, cy = w / 2, h / 2
    r = min(w, h) * (0.18 + 0.3 * phase)
    thin = r * 0.18
    pts = [(cx, cy - r), (cx + thin, cy - thin), (cx + r, cy),
           (cx + thin, cy + thin), (cx, cy + r), (cx - thin, cy + thin),
           (cx - r, cy), (cx - thin, cy - thin)]
    d.polygon(pts, fill=col + (int(110 + 145 * phase),))
    g = r * 0.3
    d.ellipse((cx - g, cy - g, cx + g, cy + g), fill=(255, 255, 255, 255))


DRAWERS["titlelogo"] = draw_title_logo
DRAWERS["titleframe"] = draw_title_frame
DRAWERS["glowbar"] = draw_glow_bar
DRAWERS["twinkle"] = draw_twinkle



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
    each frame a fifth of a digit further down the drum; the roll from 0 to
    9 runs 50, 51, 0, 1 ... 4, 5, so frames 51-54 and 0 still show the 0
    (a stopped clock shows every digit's frame modulo 5, frame 0: it reads
    00:00) and 1-4 roll on in fifths. kind=red: digit d on frame 5d."""
    if opts.get("kind", "roll") == "red":
        value = index / 5.0
        col, back = (255, 96, 80), (40, 8, 8)
    else:
        if index >= 50 or index == 0:
            value = 0.0
        elif index < 5:
            value = -index / 5.0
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
    ring=1 draws only the ring (a fade over a coin place); rest=1 leaves
    frame 0 empty, for a sprite that rests on it between bursts."""
    if opts.get("rest", "0") == "1" and index == 0:
        return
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
    """The time penalty over the clock: a red tag with a gold rim and the
    text in white, that bursts in large on frame 0 and settles to its size
    over the sheet (its script then carries it down and fades it)."""
    t = index / max(1, count - 1)
    scale = 1.0 + 0.25 * (1 - t) ** 2
    cx, cy = w / 2, h / 2
    hw, hh = w * 0.46 * scale / 1.25, h * 0.42 * scale / 1.25
    glow = Image.new("RGBA", (w, h), (255, 60, 30, 0))
    ImageDraw.Draw(glow).rounded_rectangle((cx - hw - h * 0.06, cy - hh - h * 0.06, cx + hw + h * 0.06,
                                            cy + hh + h * 0.06), radius=hh, fill=(255, 60, 30, int(200 * (1 - t))))
    layer.alpha_composite(glow.filter(ImageFilter.GaussianBlur(max(1, h // 10))))
    d = ImageDraw.Draw(layer)
    d.rounded_rectangle((cx - hw, cy - hh, cx + hw, cy + hh), radius=hh, fill=(196, 36, 28, 255),
                        outline=HUD_GOLD + (255,), width=max(2, int(h * 0.07)))
    draw_text(d, (cx - hw * 0.9, cy - hh * 0.85, cx + hw * 0.9, cy + hh * 0.85), opts.get("text", "-30"),
              fill=(255, 255, 255, 255), outline=(90, 0, 0, 255))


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
        raise TableError("bad %s %r (want AxB)" % (what, text))
    if a < 1 or b < 1:
        raise TableError("%s %r must be positive" % (what, text))
    return a, b


def parse_table(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            try:
                tokens = shlex.split(text)
                if len(tokens) < 5:
                    raise TableError("want: file drawer WxH CxR mode [opts]")
                name, drawer, size, grid, mode = tokens[:5]
                if drawer not in DRAWERS:
                    raise TableError("unknown drawer %r" % drawer)
                if mode not in ("opaque", "alpha", "keyed"):
                    raise TableError("unknown mode %r" % mode)
                if name.startswith("/") or ".." in name.split("/"):
                    raise TableError("file %r must stay inside the resources "
                                    "folder" % name)
                w, h = parse_pair(size, "size")
                cols, rows = parse_pair(grid, "frames")
                if w % cols or h % rows:
                    raise TableError("size %s does not divide into %s frames"
                                    % (size, grid))
                opts = {}
                for t in tokens[5:]:
                    if "=" not in t:
                        raise TableError("option %r is not name=value" % t)
                    k, v = t.split("=", 1)
                    opts[k] = v
                entries.append(dict(file=name, drawer=drawer, w=w, h=h,
                                    cols=cols, rows=rows, mode=mode,
                                    opts=opts, line=number))
            except TableError as e:
                raise TableError("%s:%d: %s" % (path, number, e))
    return entries


def render_frame(entry, index, count, fw, fh):
    s = SUPERSAMPLE
    layer = Image.new("RGBA", (fw * s, fh * s), (0, 0, 0, 0))
    DRAWERS[entry["drawer"]](layer, fw * s, fh * s, index, count,
                             entry["opts"])
    return layer.resize((fw, fh), Image.LANCZOS)


def solid_hit(frame, gap=3, margin=3):
    """A picture that takes the pointer over its whole outline: the clear
    pixels inside it (a ring's middle, the space between an abacus's rows,
    gaps of up to twice gap pixels between its parts) and a band of margin
    pixels around it get alpha 1. The game's hit test counts every pixel
    whose alpha is not 0, and one 255th of a colour over the scene cannot be
    seen, so a hollow or thin find is hit as a player aims at it."""
    alpha = frame.getchannel("A")
    w, h = frame.size
    pad = gap + margin + 1
    painted = Image.new("L", (w + 2 * pad, h + 2 * pad), 0)
    painted.paste(alpha.point(lambda a: 255 if a else 0), (pad, pad))
    # Closing (grow, then shrink) bridges the gaps; the last growth is the
    # margin.
    shape = painted.filter(ImageFilter.MaxFilter(2 * gap + 1)).filter(ImageFilter.MinFilter(2 * gap + 1))
    shape = shape.filter(ImageFilter.MaxFilter(2 * margin + 1))
    # Whatever clear part the outside does not reach is a hole.
    ImageDraw.floodfill(shape, (0, 0), 128)
    shape = shape.point(lambda a: 0 if a == 128 else 255).crop((pad, pad, pad + w, pad + h))
    out = frame.copy()
    px, sp = out.load(), shape.load()
    for y in range(h):
        for x in range(w):
            if sp[x, y] and px[x, y][3] == 0:
                px[x, y] = (0, 0, 0, 1)
    return out


def finish_frame(frame, mode, opts):
    if mode == "alpha":
        return solid_hit(frame) if opts.get("hit") == "solid" else frame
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


# ---------------------------------------------------------------- dialogs
# The pieces of the framework's dialogs: back panel, boxes, slider, scroll
# arrows, icons, the frame that dialogs cut into tiles, the title ornament.


def draw_dialog_panel(layer, w, h, index, count, opts):
    """A dialog's back picture: a framed panel with a soft vertical shade and
    a title band at the top."""
    top = parse_color(opts.get("color", "#2b3a55"))
    bottom = parse_color(opts.get("color2", "#1b2436"))
    d = ImageDraw.Draw(layer)
    for y in range(h):
        d.line((0, y, w, y), fill=mix(top, bottom, y / max(1, h - 1)) + (255,))
    edge = max(2, min(w, h) // 60)
    band = int(h * 0.12)
    d.rectangle((0, 0, w, band), fill=lighter(top, 0.15) + (255,))
    d.line((0, band, w, band), fill=lighter(top, 0.45) + (255,), width=edge)
    d.rectangle((edge // 2, edge // 2, w - 1 - edge // 2, h - 1 - edge // 2),
                outline=lighter(top, 0.55) + (255,), width=edge)
    d.rectangle((edge * 2, edge * 2, w - 1 - edge * 2, h - 1 - edge * 2),
                outline=darker(bottom, 0.6) + (255,), width=max(1, edge // 2))
    text = opts.get("text")
    if text:
        draw_text(d, (0, 0, w, band), text, fill=(255, 255, 255, 255),
                  outline=darker(top, 0.5) + (255,))


def _dialog_box_colours(opts, index):
    """Face and edge of a box frame: 0 off, 1 on, 2 off inactive, 3 on
    inactive (greyed)."""
    face = parse_color(opts.get("color", "#f4f1de"))
    edge = parse_color(opts.get("color2", "#3d405b"))
    if index >= 2:
        face, edge = mix(face, (150, 150, 150), 0.6), mix(edge, (150, 150, 150), 0.6)
    return face, edge


def draw_dialog_checkbox(layer, w, h, index, count, opts):
    """One frame of a check box: frames 1 and 3 carry the tick."""
    face, edge = _dialog_box_colours(opts, index)
    d = ImageDraw.Draw(layer)
    lw = max(2, w // 10)
    d.rounded_rectangle((lw, lw, w - 1 - lw, h - 1 - lw), radius=w // 6,
                        fill=face + (255,), outline=edge + (255,), width=lw)
    if index in (1, 3):
        tick = parse_color(opts.get("tick", "#2a9d8f"))
        if index == 3:
            tick = mix(tick, (150, 150, 150), 0.6)
        d.line([(w * 0.25, h * 0.52), (w * 0.43, h * 0.72), (w * 0.76, h * 0.28)],
               fill=tick + (255,), width=max(3, w // 7), joint="curve")


def draw_dialog_radio(layer, w, h, index, count, opts):
    """One frame of a radio button: frames 1 and 3 carry the dot."""
    face, edge = _dialog_box_colours(opts, index)
    d = ImageDraw.Draw(layer)
    lw = max(2, w // 10)
    d.ellipse((lw, lw, w - 1 - lw, h - 1 - lw), fill=face + (255,),
              outline=edge + (255,), width=lw)
    if index in (1, 3):
        dot = parse_color(opts.get("tick", "#2a9d8f"))
        if index == 3:
            dot = mix(dot, (150, 150, 150), 0.6)
        r = w * 0.2
        d.ellipse((w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r), fill=dot + (255,))


def draw_dialog_track(layer, w, h, index, count, opts):
    """A slider groove along the longer side, filled in one colour."""
    col = parse_color(opts.get("color", "#2a9d8f"))
    d = ImageDraw.Draw(layer)
    if w >= h:
        t = h * 0.3
        box = (0, h / 2 - t, w - 1, h / 2 + t)
    else:
        t = w * 0.3
        box = (w / 2 - t, 0, w / 2 + t, h - 1)
    d.rounded_rectangle(box, radius=t, fill=col + (255,),
                        outline=darker(col) + (255,), width=max(2, int(t // 3)))


def draw_dialog_knob(layer, w, h, index, count, opts):
    """A round slider knob with a light rim."""
    col = parse_color(opts.get("color", "#e9c46a"))
    d = ImageDraw.Draw(layer)
    lw = max(2, w // 10)
    d.ellipse((lw, lw, w - 1 - lw, h - 1 - lw), fill=col + (255,),
              outline=darker(col, 0.5) + (255,), width=lw)
    r = w * 0.15
    d.ellipse((w * 0.35 - r, h * 0.35 - r, w * 0.35 + r, h * 0.35 + r),
              fill=lighter(col, 0.6) + (255,))


def draw_dialog_arrow(layer, w, h, index, count, opts):
    """One frame of a scroll-arrow button strip (normal, pressed, hover,
    disabled), pointing up or down (shape=up|down)."""
    draw_button(layer, w, h, index, count, dict(opts, text=" "))
    d = ImageDraw.Draw(layer)
    up = opts.get("shape", "up") == "up"
    drop = max(2, min(w, h) // 12) if index == 1 else 0
    cx, cy, r = w / 2, h / 2 + drop, min(w, h) * 0.28
    pts = ([(cx, cy - r), (cx + r, cy + r * 0.6), (cx - r, cy + r * 0.6)] if up
           else [(cx, cy + r), (cx + r, cy - r * 0.6), (cx - r, cy - r * 0.6)])
    fill = (200, 200, 200, 255) if index == 3 else (255, 255, 255, 255)
    d.polygon(pts, fill=fill)


def draw_dialog_icon(layer, w, h, index, count, opts):
    """Dialog icons in sheet order: information, warning, question; icon=
    draws one of them alone (a sheet of one frame)."""
    index = {"information": 0, "warning": 1, "question": 2}.get(opts.get("icon"), index)
    d = ImageDraw.Draw(layer)
    lw = max(2, w // 14)
    if index == 1:
        col = (233, 196, 106)
        d.polygon(polygon("triangle", w / 2, h * 0.55, w * 0.48),
                  fill=col + (255,))
        mark = "!"
    else:
        col = (42, 157, 143) if index == 0 else (69, 123, 157)
        d.ellipse((lw, lw, w - 1 - lw, h - 1 - lw), fill=col + (255,),
                  outline=darker(col) + (255,), width=lw)
        mark = "i" if index == 0 else "?"
    draw_text(d, (0, h * 0.15, w, h * 0.92), mark, fill=(255, 255, 255, 255),
              outline=darker(col, 0.3) + (255,))


def draw_dialog_frame(layer, w, h, index, count, opts):
    """A dialog frame sheet drawn as one picture that the dialog cuts into
    3 x 3 tiles (corners, edges, fill): a panel with a light rim and rounded
    outer corners; the middle tile is plain panel."""
    col = parse_color(opts.get("color", "#2b3a55"))
    rim = parse_color(opts["rim"]) if "rim" in opts else lighter(col, 0.5)
    d = ImageDraw.Draw(layer)
    edge = max(4, w // 24)
    # corners=square: a frame with nothing to key out (its corners are rim).
    radius = 0 if opts.get("corners") == "square" else w // 6
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, fill=rim + (255,))
    d.rounded_rectangle((edge, edge, w - 1 - edge, h - 1 - edge),
                        radius=max(1, w // 6 - edge), fill=col + (255,))
    d.line((edge * 2, h // 3 - edge, w - 1 - edge * 2, h // 3 - edge),
           fill=darker(col, 0.7) + (255,), width=max(2, edge // 2))


def _centrepiece(d, cx, cy, w, h, col, glint=None):
    """The ornament over a dialog's title, w by h about (cx, cy): a jewel
    between two wings; glint (0 to 1) places the light that runs across it."""
    wing = [(cx - w * 0.46, cy), (cx - w * 0.12, cy - h * 0.28),
            (cx - w * 0.08, cy + h * 0.22)]
    for sign in (-1, 1):
        pts = [(cx + (x - cx) * -sign, y) for x, y in wing]
        d.polygon(pts, fill=darker(col, 0.75) + (255,))
    r = h * 0.38
    d.polygon(polygon("diamond", cx, cy, r), fill=col + (255,))
    if glint is not None:
        gx = cx - w * 0.45 + w * 0.9 * glint
        d.ellipse((gx - h * 0.12, cy - h * 0.12, gx + h * 0.12, cy + h * 0.12),
                  fill=lighter(col, 0.8) + (255,))


def draw_dialog_centrepiece(layer, w, h, index, count, opts):
    """One frame of the ornament over a dialog's title: a jewel between two
    wings, with a glint that runs across it once per cycle of frames."""
    col = parse_color(opts.get("color", "#e9c46a"))
    _centrepiece(ImageDraw.Draw(layer), w / 2, h / 2, w, h, col, index / max(1, count))


# The gold style of every dialog: the brown panel of images/dialog/frame.png
# in its gold rim, the dark rule under the rim's top edge, the ornament at
# the top centre, and light text in DejaVu Sans (the font of the dialogs'
# own texts). Picture dialogs draw it whole, with their message in it.
DLG_BROWN = (74, 47, 27)
DLG_GOLD = (217, 164, 65)
DLG_ORNAMENT = (233, 196, 106)
DLG_TEXT = (240, 236, 220)
DLG_SHADOW = (28, 17, 9)
DLG_RIM = 4       # the frame's rim, in final pixels
DLG_RULE_Y = 26   # the rule under the top edge, as the frame's tiles draw it
REGULAR_FONTS = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
]


def regular_font(size):
    for path in REGULAR_FONTS:
        if os.path.exists(path):
            return ImageFont.truetype(path, int(size))
    return ImageFont.load_default()


def dialog_text(d, cx, y, text, size, bold=False, fill=DLG_TEXT):
    """One line of dialog text centred on cx with its top at y, and the
    one-pixel shadow of the dialogs' own texts; returns the line's height."""
    s = SUPERSAMPLE
    f = font(int(size * s)) if bold else regular_font(size * s)
    l, t, r, b = d.textbbox((0, 0), text, font=f)
    x = cx - (r - l) / 2 - l
    d.text((x + s, y - t + s), text, font=f, fill=DLG_SHADOW + (255,))
    d.text((x, y - t), text, font=f, fill=fill + (255,))
    return b - t


def gold_panel(layer, w, h, title=None, lines=(), body_top=None, body_size=16):
    """A picture dialog's back in the gold style: rim, panel, rule and
    ornament; the title (bold, under the ornament) and the lines of the
    message (centred, from body_top, in final pixels) drawn in."""
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    rim = DLG_RIM * s
    d.rectangle((0, 0, w - 1, h - 1), fill=DLG_GOLD + (255,))
    for y in range(rim, h - rim):
        t = (y - rim) / max(1, h - 2 * rim)
        d.line((rim, y, w - 1 - rim, y), fill=mix(lighter(DLG_BROWN, 0.06), darker(DLG_BROWN, 0.8), t) + (255,))
    d.line((2 * rim, DLG_RULE_Y * s, w - 1 - 2 * rim, DLG_RULE_Y * s), fill=darker(DLG_BROWN, 0.7) + (255,),
           width=2 * s)
    d.rectangle((rim, rim, w - 1 - rim, h - 1 - rim), outline=darker(DLG_GOLD, 0.55) + (255,), width=s)
    _centrepiece(d, w / 2, 20 * s, 136 * s, 40 * s, DLG_ORNAMENT)
    y = 44 * s
    if title:
        y += dialog_text(d, w / 2, y, title, 20, bold=True) + 14 * s
    if body_top is not None:
        y = body_top * s
    for line in lines:
        if line:
            dialog_text(d, w / 2, y, line, body_size)
        y += int(body_size * 1.45 * s)
    return d


def _rules_jewel(d, cx, cy, r, col, shape="diamond"):
    shape_outline(d, shape, cx, cy, r, col + (255,), darker(col, 0.5) + (255,), max(2, int(r * 0.12)))
    d.ellipse((cx - r * 0.35, cy - r * 0.55, cx - r * 0.05, cy - r * 0.25), fill=(255, 255, 255, 200))


def _rules_coin(d, cx, cy, r):
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=DLG_GOLD + (255,), outline=darker(DLG_GOLD, 0.5) + (255,),
              width=max(2, int(r * 0.15)))
    d.ellipse((cx - r * 0.62, cy - r * 0.62, cx + r * 0.62, cy + r * 0.62), outline=darker(DLG_GOLD, 0.7) + (255,),
              width=max(1, int(r * 0.08)))


def draw_rules_picture(layer, w, h, index, count, opts):
    """One page's picture of the rules dialog, in a gold-rimmed medallion:
    0 a magnifier over a find, 1 the clock losing 30 seconds, 2 three coins
    making a hint, 3 jewels buying a skill, 4 the jewel board's beams, 5 a
    line of three on gold, 6 a buried square, 7 the clock of a relaxed
    game twice as long."""
    s = w / 130.0
    d = ImageDraw.Draw(layer)
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.47
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=DLG_GOLD + (255,))
    r2 = r - 5 * s
    d.ellipse((cx - r2, cy - r2, cx + r2, cy + r2), fill=(244, 232, 200, 255))
    ink = (74, 47, 27)
    teal = (47, 127, 122)
    red = (200, 60, 50)
    lw = max(2, int(3 * s))
    if index == 0:
        # a vase on the sand, and the magnifier over it
        d.rectangle((cx - 40 * s, cy + 18 * s, cx + 40 * s, cy + 32 * s), fill=(232, 213, 163, 255))
        d.polygon([(cx - 22 * s, cy + 20 * s), (cx - 30 * s, cy - 4 * s), (cx - 20 * s, cy - 22 * s),
                   (cx - 8 * s, cy - 22 * s), (cx + 2 * s, cy - 4 * s), (cx - 6 * s, cy + 20 * s)],
                  fill=(190, 110, 60, 255), outline=ink + (255,))
        d.ellipse((cx - 8 * s, cy - 30 * s, cx + 32 * s, cy + 10 * s), outline=ink + (255,), width=int(5 * s))
        d.ellipse((cx - 4 * s, cy - 26 * s, cx + 28 * s, cy + 6 * s), fill=(200, 230, 240, 120))
        d.line((cx + 26 * s, cy + 4 * s, cx + 44 * s, cy + 24 * s), fill=ink + (255,), width=int(7 * s))
    elif index == 1:
        # the clock, a hand and the red cost of a third wrong click
        d.ellipse((cx - 32 * s, cy - 32 * s, cx + 32 * s, cy + 32 * s), fill=(255, 250, 236, 255),
                  outline=ink + (255,), width=lw)
        for k in range(12):
            a = math.tau * k / 12
            d.line((cx + math.cos(a) * 25 * s, cy + math.sin(a) * 25 * s, cx + math.cos(a) * 29 * s,
                    cy + math.sin(a) * 29 * s), fill=ink + (255,), width=max(1, int(2 * s)))
        d.line((cx, cy, cx, cy - 22 * s), fill=ink + (255,), width=lw)
        d.line((cx, cy, cx + 15 * s, cy + 8 * s), fill=ink + (255,), width=lw)
        draw_text(d, (cx - 10 * s, cy + 20 * s, cx + 48 * s, cy + 48 * s), "-30", fill=red + (255,),
                  outline=(255, 255, 255, 255))
    elif index == 2:
        # three coins and the hint they make
        for k, (dx, dy) in enumerate(((-30, 10), (-18, -14), (-6, 12))):
            _rules_coin(d, cx + dx * s, cy + dy * s, 12 * s)
        d.polygon([(cx + 8 * s, cy - 4 * s), (cx + 18 * s, cy - 4 * s), (cx + 18 * s, cy - 10 * s),
                   (cx + 28 * s, cy), (cx + 18 * s, cy + 10 * s), (cx + 18 * s, cy + 4 * s),
                   (cx + 8 * s, cy + 4 * s)], fill=ink + (255,))
        d.rounded_rectangle((cx + 30 * s, cy - 12 * s, cx + 48 * s, cy + 12 * s), radius=6 * s,
                            fill=(255, 236, 150, 255), outline=ink + (255,), width=max(1, int(2 * s)))
        for k in range(6):
            a = math.tau * k / 6
            d.line((cx + 39 * s, cy, cx + 39 * s + math.cos(a) * 16 * s, cy + math.sin(a) * 16 * s),
                   fill=(255, 210, 80, 255), width=max(1, int(2 * s)))
    elif index == 3:
        # jewels and the skill medallion they buy
        _rules_jewel(d, cx - 28 * s, cy + 10 * s, 14 * s, (48, 168, 96))
        _rules_jewel(d, cx - 10 * s, cy - 12 * s, 12 * s, (48, 168, 96))
        d.ellipse((cx + 4 * s, cy - 24 * s, cx + 48 * s, cy + 20 * s), fill=ink + (255,))
        d.ellipse((cx + 8 * s, cy - 20 * s, cx + 44 * s, cy + 16 * s), fill=teal + (255,))
        d.polygon(polygon("star", cx + 26 * s, cy - 2 * s, 12 * s), fill=DLG_GOLD + (255,))
    elif index == 4:
        # a board of squares, some gold, a border jewel and its beam
        n, q = 3, 18 * s
        x0, y0 = cx - n * q / 2 + 6 * s, cy - n * q / 2 + 6 * s
        gold = {(0, 0), (1, 1), (2, 2), (2, 0)}
        for i in range(n):
            for j in range(n):
                col = (240, 196, 60) if (i, j) in gold else (150, 106, 60)
                d.rectangle((x0 + j * q, y0 + i * q, x0 + (j + 1) * q - 2 * s, y0 + (i + 1) * q - 2 * s),
                            fill=col + (255,), outline=ink + (255,))
        _rules_jewel(d, x0 - 14 * s, y0 - 14 * s, 9 * s, (200, 48, 80))
        d.line((x0 - 8 * s, y0 - 8 * s, x0 + n * q, y0 + n * q), fill=(255, 240, 160, 200), width=int(3 * s))
    elif index in (5, 6):
        # three jewels in a row over gold squares; a buried square under sand
        q = 24 * s
        y0 = cy - q / 2
        for k in range(3):
            x0 = cx - 1.5 * q + k * q
            gold = index == 5 or k != 1
            d.rectangle((x0, y0, x0 + q - 2 * s, y0 + q - 2 * s),
                        fill=((240, 196, 60) if gold else (150, 106, 60)) + (255,), outline=ink + (255,))
            if index == 6 and k == 1:
                _rules_jewel(d, x0 + q / 2 - s, y0 + q / 2 - s, 8 * s, (47, 111, 224), "circle")
                d.rectangle((x0 + 2 * s, y0 + q * 0.45, x0 + q - 4 * s, y0 + q - 4 * s), fill=(214, 190, 140, 230))
            else:
                _rules_jewel(d, x0 + q / 2 - s, y0 + q / 2 - s, 8 * s, (216, 40, 58))
        if index == 5:
            d.line((cx - 1.5 * q, cy + q * 0.9, cx + 1.5 * q, cy + q * 0.9), fill=ink + (255,), width=lw)
    else:
        # two clock faces: the relaxed game's time is twice the normal
        for k, (dx, size) in enumerate(((-22, 16), (18, 26))):
            px = cx + dx * s
            d.ellipse((px - size * s, cy - size * s, px + size * s, cy + size * s), fill=(255, 250, 236, 255),
                      outline=ink + (255,), width=lw)
            d.line((px, cy, px, cy - size * 0.7 * s), fill=ink + (255,), width=max(1, int(2 * s)))
            d.line((px, cy, px + size * 0.5 * s, cy), fill=ink + (255,), width=max(1, int(2 * s)))
        draw_text(d, (cx - 4 * s, cy + 20 * s, cx + 44 * s, cy + 44 * s), "x2", fill=teal + (255,),
                  outline=(255, 255, 255, 255))


def draw_result_badge(layer, w, h, index, count, opts):
    """The picture beside a result's message, on the dialog's brown: a
    magnifier over a ticked clue list (kind=found), the map with its route
    ending at a star (alldone), an hourglass run out (timeup) or a board of
    gold squares (solved), in a gold ring."""
    d = ImageDraw.Draw(layer)
    gold, teal, ink = (217, 164, 65), (42, 157, 143), (46, 28, 16)
    paper, red = (244, 232, 200), (192, 80, 77)
    lw = max(2, w // 30)
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.47
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(94, 62, 36, 255), outline=gold + (255,), width=lw * 2)
    kind = opts.get("kind", "found")
    if kind == "found":
        x0, y0, x1, y1 = w * 0.27, h * 0.22, w * 0.66, h * 0.76
        d.rounded_rectangle((x0, y0, x1, y1), radius=lw * 2, fill=paper + (255,), outline=ink + (255,), width=lw)
        for k in range(3):
            y = y0 + (y1 - y0) * (0.25 + 0.25 * k)
            d.line((x0 + w * 0.06, y, x0 + w * 0.1, y + h * 0.04, x0 + w * 0.16, y - h * 0.04), fill=teal + (255,),
                   width=lw, joint="curve")
            d.line((x0 + w * 0.2, y, x1 - w * 0.05, y), fill=ink + (200,), width=lw)
        gx, gy, gr = w * 0.64, h * 0.6, w * 0.13
        d.line((gx + gr * 0.7, gy + gr * 0.7, gx + gr * 1.7, gy + gr * 1.7), fill=ink + (255,), width=lw * 3)
        d.ellipse((gx - gr, gy - gr, gx + gr, gy + gr), fill=(168, 218, 220, 200), outline=gold + (255,), width=lw * 2)
    elif kind == "alldone":
        pts = [(w * 0.24, h * 0.3), (w * 0.42, h * 0.24), (w * 0.58, h * 0.3), (w * 0.76, h * 0.24),
               (w * 0.76, h * 0.7), (w * 0.58, h * 0.76), (w * 0.42, h * 0.7), (w * 0.24, h * 0.76)]
        d.polygon(pts, fill=paper + (255,), outline=ink + (255,))
        for x in (0.42, 0.58):
            d.line((w * x, h * (0.24 if x == 0.42 else 0.3), w * x, h * (0.7 if x == 0.42 else 0.76)),
                   fill=(200, 180, 140, 255), width=lw)
        route = [(w * 0.3, h * 0.66), (w * 0.4, h * 0.56), (w * 0.5, h * 0.6), (w * 0.58, h * 0.48)]
        for a, b in zip(route, route[1:]):
            d.line((a, b), fill=red + (255,), width=lw)
        d.polygon(polygon("star", w * 0.66, h * 0.4, w * 0.11), fill=gold + (255,), outline=ink + (255,))
    elif kind == "timeup":
        tx0, tx1, ty0, ty1 = w * 0.34, w * 0.66, h * 0.24, h * 0.76
        d.rectangle((tx0 - w * 0.04, ty0 - h * 0.03, tx1 + w * 0.04, ty0 + h * 0.02), fill=gold + (255,))
        d.rectangle((tx0 - w * 0.04, ty1 - h * 0.02, tx1 + w * 0.04, ty1 + h * 0.03), fill=gold + (255,))
        d.polygon([(tx0, ty0), (tx1, ty0), (cx + w * 0.03, cy), (tx1, ty1), (tx0, ty1), (cx - w * 0.03, cy)],
                  fill=(168, 218, 220, 150), outline=paper + (255,))
        d.polygon([(tx0 + w * 0.04, ty1), (tx1 - w * 0.04, ty1), (cx, ty1 - h * 0.14)], fill=(232, 196, 106, 255))
    else:
        n, g = 3, w * 0.14
        ox, oy = cx - g * n / 2, cy - g * n / 2
        for i in range(n):
            for j in range(n):
                box = (ox + i * g + lw / 2, oy + j * g + lw / 2, ox + (i + 1) * g - lw / 2, oy + (j + 1) * g - lw / 2)
                d.rectangle(box, fill=(gold if (i + j) % 2 == 0 else lighter(gold, 0.35)) + (255,),
                            outline=ink + (255,))


def draw_progress_card(layer, w, h, index, count, opts):
    """What a player's progress holds, for the delete question: the
    journal, the jewels, the coins and the skills, each a small picture over
    its name, on a parchment card."""
    d = ImageDraw.Draw(layer)
    gold, teal, ink = (217, 164, 65), (42, 157, 143), (46, 28, 16)
    paper, brown, green = (244, 232, 200), (120, 78, 44), (48, 192, 112)
    lw = max(2, h // 40)
    d.rounded_rectangle((lw, lw, w - 1 - lw, h - 1 - lw), radius=h // 8, fill=paper + (255,),
                        outline=gold + (255,), width=lw * 2)
    names = ("Journal", "Jewels", "Coins", "Skills")
    cell = w / len(names)
    cy, r = h * 0.4, h * 0.2
    for k, name in enumerate(names):
        cx = cell * (k + 0.5)
        if k == 0:
            d.rounded_rectangle((cx - r * 0.8, cy - r, cx + r * 0.8, cy + r), radius=lw * 2, fill=brown + (255,),
                                outline=ink + (255,), width=lw)
            d.line((cx - r * 0.5, cy - r, cx - r * 0.5, cy + r), fill=gold + (255,), width=lw)
        elif k == 1:
            d.polygon(polygon("diamond", cx, cy, r), fill=green + (255,), outline=ink + (255,))
        elif k == 2:
            d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=gold + (255,), outline=ink + (255,), width=lw)
            draw_text(d, (cx - r, cy - r * 0.8, cx + r, cy + r * 0.8), "Z", fill=ink + (255,))
        else:
            d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=teal + (255,), outline=ink + (255,), width=lw)
            d.polygon(polygon("star", cx, cy, r * 0.6), fill=gold + (255,))
        draw_text(d, (cell * k + lw * 4, h * 0.66, cell * (k + 1) - lw * 4, h * 0.9), name, fill=ink + (255,))


DRAWERS.update({
    "progress_card": draw_progress_card,
    "result_badge": draw_result_badge,
    "dialog_panel": draw_dialog_panel,
    "dialog_checkbox": draw_dialog_checkbox,
    "dialog_radio": draw_dialog_radio,
    "dialog_track": draw_dialog_track,
    "dialog_knob": draw_dialog_knob,
    "dialog_arrow": draw_dialog_arrow,
    "dialog_icon": draw_dialog_icon,
    "dialog_frame": draw_dialog_frame,
    "dialog_centrepiece": draw_dialog_centrepiece,
    "rules_picture": draw_rules_picture,
})


def gif_bytes(image):
    """A GIF of a keyed or opaque sheet: an adaptive palette without
    dithering, so the key colour stays exact."""
    import io
    rgb = image.convert("RGB")
    pal = rgb.quantize(colors=255, method=Image.MEDIANCUT, dither=Image.Dither.NONE)
    buf = io.BytesIO()
    pal.save(buf, format="GIF")
    return buf.getvalue()


def image_bytes(entry, image):
    """The file's bytes in the format its name asks for (the game's loader
    decodes by extension)."""
    if entry["file"].lower().endswith(".gif"):
        if entry["mode"] == "alpha":
            raise TableError("GIF pictures need mode keyed or opaque")
        return gif_bytes(image)
    return png_bytes(image)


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


# ---------------------------------------------------------------- match-3
# The jewels, coins, tiles and effects of the match-3 board, in one style:
# faceted stones with a dark rim and a white glint, on honey-coloured wood,
# with gold in warm yellows. Effect frames are centred so that a sheet of
# 60, 80 or 120 pixels sits on a 40-pixel square at -10, -20 or -40.

GOLD = (240, 196, 60)
GOLD_DARK = (150, 100, 20)
WOOD = (116, 74, 42)
STONE = (120, 112, 100)


def jewel_body(d, kind, cx, cy, r, col, glow):
    """One jewel of a kind (its silhouette), glow 0..1 brightens the face."""
    face = mix(col, lighter(col, 0.6), glow)
    rim = darker(col, 0.4) + (255,)
    lw = max(2, int(r * 0.12))
    if kind == "mask":
        d.ellipse((cx - r, cy - r * 0.85, cx + r, cy + r * 0.95), fill=face + (255,), outline=rim, width=lw)
        for ex in (-0.42, 0.42):
            d.ellipse((cx + (ex - 0.22) * r, cy - 0.3 * r, cx + (ex + 0.22) * r, cy + 0.05 * r),
                      fill=darker(col, 0.25) + (255,))
        d.arc((cx - 0.4 * r, cy + 0.2 * r, cx + 0.4 * r, cy + 0.7 * r), 20, 160, fill=rim, width=lw)
    elif kind == "shell":
        d.pieslice((cx - r, cy - r * 0.9, cx + r, cy + r * 1.1), 180, 360, fill=face + (255,), outline=rim,
                   width=lw)
        d.rectangle((cx - r * 0.35, cy + r * 0.1, cx + r * 0.35, cy + r * 0.55), fill=face + (255,), outline=rim,
                    width=lw)
        for k in range(5):
            a = math.pi * (1.1 + 0.2 * k)
            d.line((cx, cy + r * 0.1, cx + math.cos(a) * r * 0.9, cy + 0.1 * r + math.sin(a) * r * 0.9),
                   fill=rim, width=max(1, lw // 2))
    elif kind == "zebra":
        # An upright oval in bold black bands on cream with a black rim: at a
        # glance a striped egg, never a pale star.
        rx = r * 0.8
        oval = (cx - rx, cy - r, cx + rx, cy + r)
        d.ellipse(oval, fill=face + (255,))
        band = max(2, int(r * 0.2))
        for k in (-0.62, -0.2, 0.22, 0.64):
            y = cy + k * r
            half = rx * math.sqrt(max(0.0, 1.0 - (k + 0.05) ** 2))
            d.line((cx - half, y + r * 0.12, cx, y - r * 0.05, cx + half, y + r * 0.12), fill=(28, 26, 30, 255),
                   width=band, joint="curve")
        d.ellipse(oval, outline=(28, 26, 30, 255), width=max(2, lw))
    elif kind == "coin":
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=face + (255,), outline=GOLD_DARK + (255,), width=lw)
        d.ellipse((cx - r * 0.72, cy - r * 0.72, cx + r * 0.72, cy + r * 0.72), outline=GOLD_DARK + (255,),
                  width=max(1, lw // 2))
        if r > 8:
            draw_text(d, (cx - r * 0.6, cy - r * 0.6, cx + r * 0.6, cy + r * 0.6), "Z",
                      fill=lighter(GOLD, 0.5) + (255,), outline=GOLD_DARK + (255,))
    elif kind == "star":
        # A silver star: a steel-blue rim, a bright inner star and facets, so
        # that it reads as metal beside white or cream jewels.
        shape_outline(d, "star", cx, cy, r * 1.05, face + (255,), (52, 66, 92, 255), lw)
        shape_outline(d, "star", cx, cy, r * 0.55, lighter(face, 0.6) + (255,), (120, 140, 170, 255),
                      max(1, lw // 2))
        for px, py in polygon("star", cx, cy, r * 0.98)[0::2]:
            d.line((cx, cy, px, py), fill=(96, 116, 150, 200), width=max(1, lw // 3))
    else:
        shape_outline(d, kind, cx, cy, r, face + (255,), rim, lw)
        # facets: lines from the centre to each corner
        if kind != "circle":
            for px, py in polygon(kind, cx, cy, r * 0.92):
                d.line((cx, cy, px, py), fill=lighter(face, 0.35) + (160,), width=max(1, lw // 3))
    gr = r * (0.18 + 0.08 * glow)
    d.ellipse((cx - r * 0.45 - gr, cy - r * 0.45 - gr, cx - r * 0.45 + gr, cy - r * 0.45 + gr),
              fill=(255, 255, 255, 230))


def draw_jewel(layer, w, h, index, count, opts):
    """A jewel of the board. state=idle: the hover frames (the jewel lifts a
    little, a touch brighter, and keeps its colour, so that it never reads as
    a selection); fade: it shrinks and fades with sparkles; buried:
    a translucent slab over it, settling; deep: the extra-buried block that
    shows the jewel through a window."""
    col = parse_color(opts.get("color", "#e03030"))
    kind = opts.get("shape", "diamond")
    state = opts.get("state", "idle")
    t = index / max(1, count - 1)
    d = ImageDraw.Draw(layer)
    cx, cy = w / 2, h / 2
    if state == "idle":
        jewel_body(d, kind, cx, cy, min(w, h) * (0.4 + 0.03 * t), col, 0.2 * t)
    elif state == "fade":
        scratch = Image.new("RGBA", layer.size, (0, 0, 0, 0))
        sd = ImageDraw.Draw(scratch)
        jewel_body(sd, kind, cx, cy, min(w, h) * 0.27 * (1.0 - 0.75 * t), col, 0.3 + 0.7 * t)
        alpha = scratch.getchannel("A").point(lambda a: int(a * (1.0 - t * 0.85)))
        scratch.putalpha(alpha)
        layer.alpha_composite(scratch)
        for k in range(8):
            a = k * math.pi / 4 + t
            rr = min(w, h) * (0.12 + 0.32 * t)
            sx, sy = cx + math.cos(a) * rr, cy + math.sin(a) * rr
            sr = min(w, h) * 0.04 * (1.0 - t * 0.6)
            d.ellipse((sx - sr, sy - sr, sx + sr, sy + sr), fill=lighter(col, 0.8) + (int(255 * (1 - t)),))
    elif state == "buried":
        # One layer of cover: a pale translucent slab over the square with a
        # crack, the jewel plain to see under it.
        u = w / 60.0
        settle = (1.0 - t) * 3 * u
        jewel_body(d, kind, cx, cy, min(w, h) * 0.31, col, 0.0)
        cover = Image.new("RGBA", layer.size, (0, 0, 0, 0))
        cd = ImageDraw.Draw(cover)
        pts = _slab_outline(cx, cy + settle, 21 * u, 0)
        cd.polygon(pts, fill=lighter(STONE, 0.35) + (120,))
        cd.line(pts + [pts[0]], fill=darker(STONE, 0.55) + (255,), width=max(2, int(2.2 * u)), joint="curve")
        cd.line((cx - 12 * u, cy - 15 * u + settle, cx - 5 * u, cy - 4 * u, cx - 9 * u, cy + 6 * u,
                 cx - 3 * u, cy + 16 * u), fill=darker(STONE, 0.5) + (230,), width=max(1, int(1.4 * u)))
        layer.alpha_composite(cover)
    else:
        # Deep cover: a dark two-layer block bound with iron at its corners.
        # A round window shows the jewel it holds, dimmed, so the player
        # can still plan the lines that dig it out.
        u = w / 60.0
        settle = (1.0 - t) * 3 * u
        jewel_body(d, kind, cx, cy, min(w, h) * 0.23, col, 0.0)
        cover = Image.new("RGBA", layer.size, (0, 0, 0, 0))
        cd = ImageDraw.Draw(cover)
        slate = (64, 60, 70)
        outer = _slab_outline(cx, cy + settle, 23 * u, 1)
        inner = _slab_outline(cx, cy + settle, 17 * u, 2)
        cd.polygon(outer, fill=slate + (255,))
        cd.line(outer + [outer[0]], fill=(24, 22, 28, 255), width=max(2, int(2.4 * u)), joint="curve")
        cd.polygon(inner, fill=lighter(slate, 0.18) + (255,))
        cd.line(inner + [inner[0]], fill=(30, 28, 34, 255), width=max(1, int(1.4 * u)), joint="curve")
        hole = 14 * u
        cd.ellipse((cx - hole, cy - hole, cx + hole, cy + hole), fill=(20, 18, 26, 70))
        cd.ellipse((cx - hole, cy - hole, cx + hole, cy + hole), outline=(150, 146, 160, 255),
                   width=max(1, int(1.6 * u)))
        iron = (118, 106, 92)
        for sx in (-1, 1):
            for sy in (-1, 1):
                x0, y0 = cx + sx * 21 * u, cy + sy * 21 * u + settle
                cd.line((x0, y0 - sy * 11 * u, x0, y0, x0 - sx * 11 * u, y0), fill=iron + (255,),
                        width=max(2, int(3.2 * u)), joint="curve")
                rr = 1.6 * u
                cd.ellipse((x0 - sx * 2.5 * u - rr, y0 - sy * 2.5 * u - rr, x0 - sx * 2.5 * u + rr,
                            y0 - sy * 2.5 * u + rr), fill=(210, 200, 180, 255))
        layer.alpha_composite(cover)


def _slab_outline(cx, cy, half, seed):
    """A square slab with chipped corners, half its side wide."""
    chip = [(0.28, 0.12), (0.16, 0.3), (0.22, 0.2)][seed % 3]
    a, b = half * chip[0], half * chip[1]
    return [(cx - half + a, cy - half), (cx + half - b, cy - half), (cx + half, cy - half + a),
            (cx + half, cy + half - b), (cx + half - a, cy + half), (cx - half + b, cy + half),
            (cx - half, cy + half - a), (cx - half, cy - half + b)]


def draw_coin(layer, w, h, index, count, opts):
    """The gold coin. state=idle: hover frames; fall: spinning; fade: a bright
    ring spreads and the coin shrinks away."""
    state = opts.get("state", "idle")
    t = index / max(1, count - 1)
    d = ImageDraw.Draw(layer)
    cx, cy = w / 2, h / 2
    if state == "idle":
        if index > 0:
            hr = min(w, h) * 0.46
            d.ellipse((cx - hr, cy - hr, cx + hr, cy + hr), fill=lighter(GOLD, 0.7) + (int(60 + 100 * t),))
        jewel_body(d, "coin", cx, cy, min(w, h) * 0.38, GOLD, 0.4 * t)
    elif state == "fall":
        scratch = Image.new("RGBA", layer.size, (0, 0, 0, 0))
        jewel_body(ImageDraw.Draw(scratch), "coin", cx, cy, min(w, h) * 0.36, GOLD, 0.2)
        squash = max(0.15, abs(math.cos(t * math.pi)))
        narrow = scratch.resize((max(1, int(w * squash)), h), Image.LANCZOS)
        layer.alpha_composite(narrow, (int((w - narrow.width) / 2), 0))
    else:
        rr = min(w, h) * (0.12 + 0.36 * t)
        d.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), outline=lighter(GOLD, 0.6) + (int(255 * (1 - t)),),
                  width=max(2, int(min(w, h) * 0.03)))
        jewel_body(d, "coin", cx, cy, min(w, h) * 0.16 * (1.0 - 0.6 * t), GOLD, t)
        for k in range(6):
            a = k * math.pi / 3 + t * 2
            sx, sy = cx + math.cos(a) * rr * 0.8, cy + math.sin(a) * rr * 0.8
            sr = min(w, h) * 0.025
            d.ellipse((sx - sr, sy - sr, sx + sr, sy + sr), fill=(255, 250, 220, int(255 * (1 - t))))


def wood_square(d, x0, y0, s, seed):
    """One bevelled wooden square with grain, its shade varied by seed."""
    shade = 0.9 + 0.2 * ((seed * 7919) % 11) / 10.0
    base = tuple(min(255, int(v * shade)) for v in WOOD)
    d.rectangle((x0, y0, x0 + s - 1, y0 + s - 1), fill=base + (255,))
    for k in range(6):
        yy = y0 + s * (0.1 + 0.16 * k) + ((seed + k) % 3) * s * 0.02
        d.line((x0, yy, x0 + s, yy + s * 0.04), fill=darker(base, 0.8) + (255,), width=max(1, s // 40))
    e = max(2, s // 14)
    d.line((x0, y0, x0 + s - 1, y0), fill=lighter(base, 0.3) + (255,), width=e)
    d.line((x0, y0, x0, y0 + s - 1), fill=lighter(base, 0.3) + (255,), width=e)
    d.line((x0, y0 + s - 1, x0 + s - 1, y0 + s - 1), fill=darker(base, 0.6) + (255,), width=e)
    d.line((x0 + s - 1, y0, x0 + s - 1, y0 + s - 1), fill=darker(base, 0.6) + (255,), width=e)


def draw_wood(layer, w, h, index, count, opts):
    """Wooden board squares: cells=N draws N by N squares (the board picture
    the tiles are cut from), 1 a single tile."""
    n = int(opts.get("cells", "1"))
    d = ImageDraw.Draw(layer)
    s = w / n
    # On the board picture each square leaves a 2-pixel gap in 40.
    inner = int(s * 38 / 40) if n > 1 else int(s)
    if n > 1:
        d.rectangle((0, 0, w, h), fill=darker(WOOD, 0.35) + (255,))
    for a in range(n):
        for b in range(n):
            wood_square(d, int(a * s), int(b * s), inner, a * 13 + b)


def draw_goldtile(layer, w, h, index, count, opts):
    """A gold square: bright polished gold with a pale bevel and a star at
    each corner, where a jewel leaves the square showing; a shimmer band
    sweeps across it over the frames. Beside the dark wood it reads as gold
    with a jewel on it."""
    d = ImageDraw.Draw(layer)
    top, bottom = (255, 236, 130), (236, 170, 34)
    for y in range(h):
        d.line((0, y, w, y), fill=mix(top, bottom, y / max(1, h - 1)) + (255,))
    t = index / max(1, count)
    band = w * 0.35
    x = -band + (w + 2 * band) * t
    d.polygon([(x, 0), (x + band * 0.5, 0), (x - band * 0.5 + band, h), (x - band * 0.5, h)],
              fill=(255, 252, 225, 150))
    e = max(2, w // 16)
    d.rectangle((0, 0, w - 1, h - 1), outline=(255, 250, 200, 255), width=e)
    d.line((e, h - e, w - e, h - e), fill=GOLD_DARK + (255,), width=e)
    d.line((w - e, e, w - e, h - e), fill=GOLD_DARK + (255,), width=e)
    r = w * 0.13
    for sx, sy in ((0.17, 0.17), (0.83, 0.17), (0.17, 0.83), (0.83, 0.83)):
        px, py = w * sx, h * sy
        d.polygon([(px, py - r), (px + r * 0.28, py - r * 0.28), (px + r, py), (px + r * 0.28, py + r * 0.28),
                   (px, py + r), (px - r * 0.28, py + r * 0.28), (px - r, py), (px - r * 0.28, py - r * 0.28)],
                  fill=(255, 255, 240, 255))


def draw_burst(layer, w, h, index, count, opts):
    """Effects of one pass, centred: kind=stone (a cover breaking into
    flying chunks), flash (a square turning gold with rays), dust (puffs
    spreading), blast (a star burst)."""
    kind = opts.get("kind", "stone")
    col = parse_color(opts.get("color", "#787064"))
    t = index / max(1, count - 1)
    fade = int(255 * (1.0 - t) ** 0.8)
    d = ImageDraw.Draw(layer)
    cx, cy = w / 2, h / 2
    m = min(w, h)
    if kind == "stone":
        for k in range(9):
            a = k * 2 * math.pi / 9 + 0.3
            rr = m * (0.08 + 0.4 * t)
            px, py = cx + math.cos(a) * rr, cy + math.sin(a) * rr + m * 0.15 * t * t
            sz = m * (0.07 + 0.03 * (k % 3)) * (1.0 - 0.4 * t)
            d.polygon(polygon("triangle", px, py, sz, turn=t + k * 0.1), fill=col + (fade,))
        if t < 0.5:
            rr = m * 0.22 * (1.0 - 2 * t)
            d.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), fill=lighter(col, 0.5) + (fade,))
    elif kind == "flash":
        s = m * (0.25 + 0.22 * t)
        d.rectangle((cx - s, cy - s, cx + s, cy + s), fill=GOLD + (int(fade * 0.45),),
                    outline=lighter(GOLD, 0.5) + (fade,), width=max(2, int(m * 0.04)))
        for k in range(8):
            a = k * math.pi / 4
            r0, r1 = m * 0.2, m * (0.3 + 0.18 * t)
            d.line((cx + math.cos(a) * r0, cy + math.sin(a) * r0, cx + math.cos(a) * r1, cy + math.sin(a) * r1),
                   fill=(255, 240, 170, fade), width=max(2, int(m * 0.03)))
    elif kind == "dust":
        for k in range(5):
            a = k * 2 * math.pi / 5
            rr = m * (0.05 + 0.3 * t)
            px, py = cx + math.cos(a) * rr, cy + math.sin(a) * rr * 0.5 + m * 0.15
            sr = m * (0.08 + 0.1 * t)
            d.ellipse((px - sr, py - sr, px + sr, py + sr), fill=col + (int(fade * 0.8),))
    else:
        shape_outline(d, "star", cx, cy, m * (0.15 + 0.33 * t), lighter(col, 0.4) + (fade,), col + (fade,),
                      max(2, int(m * 0.03)), t * 0.3)


def draw_panel(layer, w, h, index, count, opts):
    """The dark inlaid panel behind a board, with a gold frame."""
    col = parse_color(opts.get("color", "#2a1d14"))
    d = ImageDraw.Draw(layer)
    r = min(w, h) // 14
    e = max(3, min(w, h) // 60)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=r, fill=GOLD_DARK + (255,))
    d.rounded_rectangle((e, e, w - 1 - e, h - 1 - e), radius=r, fill=GOLD + (255,))
    d.rounded_rectangle((2 * e, 2 * e, w - 1 - 2 * e, h - 1 - 2 * e), radius=r, fill=col + (255,))
    # A bolt in each corner of the gold rim, clear of the squares of the
    # widest board, which come to within 20 pixels of the panel's edge.
    for k in range(4):
        x = 2.2 * e if k % 2 == 0 else w - 1 - 2.2 * e
        y = 2.2 * e if k < 2 else h - 1 - 2.2 * e
        d.ellipse((x - e * 1.1, y - e * 1.1, x + e * 1.1, y + e * 1.1), fill=GOLD + (255,),
                  outline=GOLD_DARK + (255,), width=max(1, e // 3))



DRAWERS.update({
    "jewel": draw_jewel,
    "coin": draw_coin,
    "wood": draw_wood,
    "goldtile": draw_goldtile,
    "burst": draw_burst,
    "panel": draw_panel,
})


# ---------------------------------------------------------------- the shell's menu


def draw_menu_backdrop(layer, w, h, index, count, opts):
    """The main menu's backdrop: a desert at dusk under the first stars, a
    crescent moon, pyramids on the horizon and dunes in front, the middle
    kept calm for the menu's buttons. The title is a sprite of its own."""
    sky_top = parse_color(opts.get("color", "#14213d"))
    sky_low = parse_color(opts.get("color2", "#6d597a"))
    glow = (233, 150, 90)
    d = ImageDraw.Draw(layer)
    horizon = int(h * 0.62)
    for y in range(h):
        t = min(1.0, y / max(1, horizon))
        c = mix(sky_top, sky_low, min(1.0, t * 1.1))
        if t > 0.7:
            c = mix(c, glow, (t - 0.7) / 0.3 * 0.55)
        d.line((0, y, w, y), fill=c + (255,))
    # stars: a fixed pseudo-random field, thinning towards the horizon
    seed = 12345
    for i in range(140):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x = seed % w
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        y = int((seed % 1000) / 1000.0 ** 1 * horizon * 0.75)
        r = SUPERSAMPLE * (0.6 + (i % 3) * 0.45)
        a = 255 - int(200 * y / max(1, horizon))
        d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 246, 220, a))
    # crescent moon
    mx, my, mr = w * 0.82, h * 0.2, h * 0.06
    off = mr * 0.45
    mask = Image.new("L", (w, h), 0)
    md = ImageDraw.Draw(mask)
    md.ellipse((mx - mr, my - mr, mx + mr, my + mr), fill=255)
    md.ellipse((mx - mr + off, my - mr - off * 0.4, mx + mr + off, my + mr - off * 0.4), fill=0)
    layer.paste(Image.new("RGBA", (w, h), (250, 238, 200, 255)), (0, 0), mask)
    # pyramids on the horizon
    for px, pw, ph, shade in [(0.16, 0.2, 0.15, 0.55), (0.3, 0.13, 0.1, 0.5),
                              (0.74, 0.16, 0.12, 0.55)]:
        cx, base = w * px, horizon + h * 0.02
        lit = mix((120, 80, 70), sky_low, 0.3)
        dark = darker(lit, shade)
        d.polygon([(cx - w * pw / 2, base), (cx, base - h * ph), (cx, base)], fill=lit + (255,))
        d.polygon([(cx, base - h * ph), (cx + w * pw / 2, base), (cx, base)], fill=dark + (255,))
    # dunes, far to near, sand darkening into the foreground
    sand = (232, 213, 163)
    layers = [(0.60, 0.05, 0.35, darker(sand, 0.62)), (0.70, 0.07, 0.8, darker(sand, 0.5)),
              (0.82, 0.08, 1.7, darker(sand, 0.38)), (0.93, 0.06, 2.6, darker(sand, 0.26))]
    for base, amp, phase, col in layers:
        pts = [(0, h)]
        for xi in range(0, w + 8, 8):
            t = xi / w
            y = h * (base - amp * (0.6 * math.sin(t * 5.3 + phase) + 0.4 * math.sin(t * 11.1 + phase * 2)))
            pts.append((xi, y))
        pts.append((w, h))
        d.polygon(pts, fill=col + (255,))
        # a soft lit crest
        crest = [(x, y) for x, y in pts[1:-1]]
        d.line(crest, fill=lighter(col, 0.18) + (255,), width=SUPERSAMPLE * 2)


def draw_splash_stage(layer, w, h, index, count, opts):
    """The splash's stage: the menu's desert under a night sky, the title
    (text=, and sub= under it) in gold in the middle, kept clear of the
    star above it and the jewel's path below it, and a dark band at the
    bottom for the subtitles."""
    draw_menu_backdrop(layer, w, h, index, count, opts)
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
    gold = (233, 196, 106)
    ink = (28, 18, 30)

    def title(text, size, cy):
        f = ImageFont.truetype(serif, size * s) if os.path.exists(serif) else font(size * s)
        l, t, r, b = d.textbbox((0, 0), text, font=f)
        x, y = (w - (r - l)) / 2 - l, cy - (b - t) / 2 - t
        d.text((x + 3 * s, y + 4 * s), text, font=f, fill=(0, 0, 0, 150))
        d.text((x, y), text, font=f, fill=gold + (255,), stroke_width=2 * s, stroke_fill=ink + (255,))

    title(opts.get("text", "Zelmora Cases"), 64, 262 * s)
    if opts.get("sub"):
        title(opts["sub"], 30, 326 * s)
    band = int(h * 0.84)
    over = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    ImageDraw.Draw(over).rectangle((0, band, w, h), fill=(10, 8, 16, 170))
    layer.alpha_composite(over)
    d = ImageDraw.Draw(layer)
    d.line((w * 0.2, band, w * 0.8, band), fill=gold + (180,), width=s)


def draw_menu_button(layer, w, h, index, count, opts):
    """One frame of a main-menu button strip (normal, pressed, hover,
    disabled): a rounded face with its label inside the rectangle
    face=x,y,w,h (frame pixels), which is the part that takes the pointer;
    the rest of the frame stays transparent."""
    fx, fy, fw, fh = (int(v) * SUPERSAMPLE for v in opts.get("face", "0,0,%d,%d" % (
        w // SUPERSAMPLE, h // SUPERSAMPLE)).split(","))
    col = parse_color(opts.get("color", "#2f6f9f"))
    if index == 1:
        col = darker(col, 0.7)
    elif index == 2:
        col = lighter(col, 0.3)
    elif index == 3:
        grey = sum(col) // 3
        col = mix((grey, grey, grey), (140, 140, 140), 0.5)
    d = ImageDraw.Draw(layer)
    edge = max(2 * SUPERSAMPLE, fh // 14)
    drop = edge if index == 1 else 0
    radius = fh // 3
    d.rounded_rectangle((fx, fy + drop, fx + fw - 1, fy + fh - 1), radius=radius,
                        fill=darker(col, 0.55) + (255,))
    d.rounded_rectangle((fx + edge, fy + drop + edge, fx + fw - 1 - edge, fy + fh - 1 - edge),
                        radius=max(1, radius - edge), fill=col + (255,))
    # a light band along the top of the face
    d.rounded_rectangle((fx + 2 * edge, fy + drop + 2 * edge, fx + fw - 1 - 2 * edge,
                         fy + drop + fh // 3), radius=max(1, radius - 2 * edge),
                        fill=lighter(col, 0.25) + (255,))
    text_col = (205, 205, 205, 255) if index == 3 else (255, 250, 235, 255)
    draw_text(d, (fx + 3 * edge, fy + drop + 2 * edge, fx + fw - 3 * edge, fy + fh - 2 * edge),
              opts.get("text", "OK"), fill=text_col, outline=darker(col, 0.3) + (255,))


DRAWERS["menuback"] = draw_menu_backdrop
DRAWERS["splash_stage"] = draw_splash_stage
DRAWERS["menubutton"] = draw_menu_button


# ---------------------------------------------------------------- scores
# The high-score dialog's back (a panel with a stripe under each of its ten
# rows) and the credits picture (a veil over the screen with a panel of the
# credit lines, per-pixel alpha).


def draw_scores_panel(layer, w, h, index, count, opts):
    """The high-score back in the gold style: a gold rule under the title
    and, behind the rows, a faint cup in a laurel wreath, so that a table
    with few scores or none still looks finished (no empty row bars); rows=,
    top=, step=, left=, right= in final pixels. The title is the dialog's
    own text."""
    s = SUPERSAMPLE
    d = gold_panel(layer, w, h)
    faint = mix(DLG_BROWN, DLG_GOLD, 0.16) + (255,)
    rows = int(opts.get("rows", "10"))
    top, step = int(opts.get("top", "80")) * s, int(opts.get("step", "25")) * s
    left, right = int(opts.get("left", "30")) * s, w - int(opts.get("right", "30")) * s
    cx, cy = w / 2, top + rows * step / 2
    r = min(rows * step, right - left) * 0.42
    # the cup: bowl, handles, stem and foot
    d.chord((cx - r * 0.5, cy - r * 0.85, cx + r * 0.5, cy + r * 0.15), 0, 180, fill=faint)
    d.rectangle((cx - r * 0.5, cy - r * 0.4, cx + r * 0.5, cy - r * 0.34), fill=faint)
    for sign in (-1, 1):
        hx = cx + sign * r * 0.5
        d.arc((hx - r * 0.2, cy - r * 0.32, hx + r * 0.2, cy + r * 0.02), 0, 360, fill=faint, width=int(5 * s))
    d.rectangle((cx - r * 0.07, cy + r * 0.12, cx + r * 0.07, cy + r * 0.42), fill=faint)
    d.rounded_rectangle((cx - r * 0.3, cy + r * 0.42, cx + r * 0.3, cy + r * 0.56), radius=4 * s, fill=faint)
    # the wreath: leaves along two arcs
    for sign in (-1, 1):
        for k in range(9):
            a = math.radians(100 + k * 17)
            lx, ly = cx + sign * math.cos(a) * -r, cy + math.sin(a) * r * 0.95 - r * 0.1
            d.polygon(_oval(lx, ly, r * 0.1, r * 0.04, turn=sign * (a - math.pi / 2)), fill=faint)
    rule = top - 6 * s
    d.line((left, rule, right, rule), fill=DLG_GOLD + (255,), width=s)


def draw_credits(layer, w, h, index, count, opts):
    """The credits: a translucent veil with a panel in the dialogs' gold
    style (panel=x,y,w,h in final pixels) holding the title under its
    ornament and the lines of lines= split at "|" ("*" marks a heading)."""
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    d.rectangle((0, 0, w, h), fill=(8, 10, 20, 150))
    px, py, pw, ph = [int(v) * s for v in opts.get("panel", "120,60,560,480").split(",")]
    panel = Image.new("RGBA", (pw, ph), (0, 0, 0, 0))
    gold_panel(panel, pw, ph)
    layer.paste(panel, (px, py))
    d = ImageDraw.Draw(layer)
    y = py + 44 * s
    y += dialog_text(d, px + pw / 2, y, opts.get("text", "Credits"), 24, bold=True) + 22 * s
    for line in opts.get("lines", "").split("|"):
        if not line:
            y += 12 * s
            continue
        heading = line.startswith("*")
        text = line[1:] if heading else line
        y += dialog_text(d, px + pw / 2, y, text, 13 if heading else 18, bold=not heading,
                         fill=DLG_ORNAMENT if heading else DLG_TEXT)
        y += (8 if heading else 14) * s
    d.line((px + pw // 4, py + ph - 80 * s, px + 3 * pw // 4, py + ph - 80 * s), fill=DLG_GOLD + (255,), width=s)


DRAWERS["scores_panel"] = draw_scores_panel
DRAWERS["credits"] = draw_credits


# ---------------------------------------------------------------- game dialogs
def draw_question_panel(layer, w, h, index, count, opts):
    """A game dialog's back picture in the gold style with its message drawn
    in: the title (text=) under the ornament and the question (body=, lines
    split at "|") below it."""
    lines = opts.get("body", "").split("|") if opts.get("body") else []
    gold_panel(layer, w, h, title=opts.get("text"), lines=lines)


DRAWERS["question_panel"] = draw_question_panel


def draw_play_card(layer, w, h, index, count, opts):
    """One frame of a play-mode button (0 normal, 1 pressed, 2 hover,
    3 disabled): a parchment card in a gold rim with the kind of game
    (text=), its clock (clocks=1 or 2) and a line on it (body=); top=
    leaves that many final pixels clear above the card, so that cards
    placed at different heights line up."""
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    top = int(opts.get("top", "0")) * s
    drop = 2 * s if index == 1 else 0
    face = (244, 232, 200)
    rim = DLG_GOLD
    if index == 1:
        face, rim = darker(face, 0.88), darker(rim, 0.8)
    elif index == 2:
        face, rim = lighter(face, 0.5), lighter(rim, 0.3)
    elif index == 3:
        face, rim = (200, 196, 188), (150, 146, 140)
    ink = (74, 47, 27)
    box = (0, top + drop, w - 1, h - 1)
    d.rounded_rectangle(box, radius=12 * s, fill=rim + (255,))
    d.rounded_rectangle((box[0] + 4 * s, box[1] + 4 * s, box[2] - 4 * s, box[3] - 4 * s), radius=9 * s,
                        fill=face + (255,))
    cy = box[1] + 30 * s
    f = font(22 * s)
    title = opts.get("text", "")
    l, t, r, b = d.textbbox((0, 0), title, font=f)
    d.text(((w - (r - l)) / 2 - l, cy - (b - t) / 2 - t), title, font=f, fill=ink + (255,))
    clocks = int(opts.get("clocks", "1"))
    ccy = box[1] + 70 * s
    for k in range(clocks):
        ccx = w / 2 + (k - (clocks - 1) / 2) * 40 * s
        r = 15 * s
        d.ellipse((ccx - r, ccy - r, ccx + r, ccy + r), fill=(255, 250, 236, 255), outline=ink + (255,),
                  width=2 * s)
        d.line((ccx, ccy, ccx, ccy - r * 0.7), fill=ink + (255,), width=2 * s)
        d.line((ccx, ccy, ccx + r * 0.55, ccy + r * 0.2), fill=ink + (255,), width=2 * s)
    body = opts.get("body", "")
    if body:
        bf = regular_font(13 * s)
        l, t, r, b = d.textbbox((0, 0), body, font=bf)
        d.text(((w - (r - l)) / 2 - l, box[3] - 26 * s - t), body, font=bf, fill=(47, 127, 122, 255))


DRAWERS["play_card"] = draw_play_card

# ---------------------------------------------------------------- the match-3 screen

M3_SAND = (232, 213, 163)
M3_PARCHMENT = (244, 232, 200)
M3_BROWN = (74, 47, 27)
M3_TEAL = (47, 127, 122)
M3_GOLD = (217, 164, 65)


def draw_m3_back(layer, w, h, index, count, opts):
    """The match-3 screen's backdrop: dunes under a warm sky, a carved stone
    frame round the middle where the board sits, sandstone pillars."""
    d = ImageDraw.Draw(layer)
    for y in range(h):
        t = y / max(1, h - 1)
        d.line((0, y, w, y), fill=mix((214, 150, 86), M3_SAND, min(1.0, t * 1.6)) + (255,))
    for k in range(3):
        top = h * (0.55 + 0.12 * k)
        col = mix(M3_SAND, M3_BROWN, 0.18 + 0.14 * k)
        pts = [(0, h)]
        for i in range(0, 33):
            x = w * i / 32
            pts.append((x, top + math.sin(i * 0.7 + k * 1.9) * h * 0.035))
        pts.append((w, h))
        d.polygon(pts, fill=col + (255,))
    e = max(4, w // 80)
    for x0 in (0, w - w // 12):
        d.rectangle((x0, 0, x0 + w // 12, h), fill=mix(M3_SAND, M3_BROWN, 0.35) + (255,),
                    outline=M3_BROWN + (255,), width=e)
        for j in range(8):
            y = h * (j + 0.5) / 8
            d.line((x0 + e, y, x0 + w // 12 - e, y), fill=mix(M3_SAND, M3_BROWN, 0.55) + (255,), width=e // 2)
    fx0, fy0, fx1, fy1 = w * 0.12, h * 0.1, w * 0.88, h * 0.9
    d.rounded_rectangle((fx0, fy0, fx1, fy1), radius=w // 30, fill=mix(M3_BROWN, M3_SAND, 0.25) + (255,),
                        outline=M3_BROWN + (255,), width=2 * e)
    d.rounded_rectangle((fx0 + 3 * e, fy0 + 3 * e, fx1 - 3 * e, fy1 - 3 * e), radius=w // 40,
                        outline=M3_GOLD + (255,), width=e)


def draw_m3_marker(layer, w, h, index, count, opts):
    """The selection marker: a gold square frame whose glow pulses over the
    frames, with a teal corner notch."""
    d = ImageDraw.Draw(layer)
    t = 0.5 + 0.5 * math.sin(2 * math.pi * index / max(1, count))
    e = max(3, w // 14)
    glow = mix(M3_GOLD, (255, 246, 200), t)
    d.rounded_rectangle((e // 2, e // 2, w - 1 - e // 2, h - 1 - e // 2), radius=w // 6,
                        outline=glow + (int(150 + 105 * t),), width=e)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=w // 5, outline=M3_BROWN + (255,), width=max(2, e // 3))
    c = w // 4
    for (x, y) in ((0, 0), (w - c, 0), (0, h - c), (w - c, h - c)):
        d.rectangle((x, y, x + c - 1, y + max(2, e // 2)), fill=M3_TEAL + (255,))


def draw_m3_word(layer, w, h, index, count, opts):
    """A big word with a dark outline on a soft gold ribbon (Ready, Go,
    Complete, No more moves)."""
    d = ImageDraw.Draw(layer)
    col = parse_color(opts.get("color", "#d9a441"))
    d.rounded_rectangle((w * 0.02, h * 0.18, w * 0.98, h * 0.82), radius=h // 5,
                        fill=M3_PARCHMENT + (235,), outline=M3_BROWN + (255,), width=max(4, h // 16))
    d.rounded_rectangle((w * 0.05, h * 0.26, w * 0.95, h * 0.74), radius=h // 7,
                        outline=M3_GOLD + (255,), width=max(3, h // 30))
    draw_text(d, (w * 0.08, h * 0.24, w * 0.92, h * 0.76), opts.get("text", "Go"), fill=col + (255,),
              outline=M3_BROWN + (255,))


def draw_m3_sparkle(layer, w, h, index, count, opts):
    """A wand sparkle: a small four-pointed gold star that shrinks away."""
    d = ImageDraw.Draw(layer)
    t = index / max(1, count - 1)
    cx, cy = w / 2, h / 2
    r = min(w, h) * 0.48 * (1.0 - 0.8 * t)
    a = int(255 * (1.0 - t))
    pts = [(cx, cy - r), (cx + r * 0.25, cy - r * 0.25), (cx + r, cy), (cx + r * 0.25, cy + r * 0.25),
           (cx, cy + r), (cx - r * 0.25, cy + r * 0.25), (cx - r, cy), (cx - r * 0.25, cy - r * 0.25)]
    d.polygon(pts, fill=(255, 236, 160, a))
    rr = r * 0.3
    d.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), fill=(255, 255, 255, a))


DRAWERS["m3back"] = draw_m3_back
DRAWERS["m3marker"] = draw_m3_marker
DRAWERS["m3word"] = draw_m3_word
DRAWERS["m3sparkle"] = draw_m3_sparkle



# ---------------------------------------------------------------- story screens
# The intro cut-scene's stage and the journal: drawers of tools/story_art.py.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import story_art  # noqa: E402

DRAWERS.update(story_art.DRAWERS)


# ---------------------------------------------------------------- map
# The map screen: a wooden table under two hand-drawn parchment pages of the
# desert (dunes, trails, landmarks in brown ink), the page tabs (frames open,
# current, unavailable), the location buttons (a landmark medallion with its
# name on a ribbon and a round badge for the clue number; frames normal,
# highlighted, hover, disabled), the lock, sand drifts over finished places,
# the quest and puzzle arrows, the turning compass, the X that reveals an
# unlocked place, and the frame over the map.

MAP_SAND = (0xe8, 0xd5, 0xa3)
MAP_PARCHMENT = (0xf4, 0xe8, 0xc8)
MAP_INK = (0x4a, 0x2f, 0x1b)
MAP_TEAL = (0x2f, 0x7f, 0x7a)
MAP_GOLD = (0xd9, 0xa4, 0x41)
MAP_RED = (0xa8, 0x32, 0x24)


class _MapRng:
    """A tiny deterministic generator (the table's output never changes)."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xffffffff

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7fffffff
        return self.state / float(0x7fffffff)

    def range(self, a, b):
        return a + (b - a) * self.next()


def _map_dune(d, x, y, width, height, col, ink, s):
    """A dune: a soft hump with a shaded flank and an inked crest."""
    pts = [(x + width * t / 20.0, y - height * math.sin(math.pi * t / 20.0) ** 1.5)
           for t in range(21)]
    d.polygon(pts + [(x + width, y), (x, y)], fill=col + (255,))
    crest = [(x + width * (0.35 + 0.65 * t / 12.0),
              y - height * math.sin(math.pi * (0.35 + 0.65 * t / 12.0)) ** 1.5) for t in range(13)]
    shade = [(px, py) for px, py in crest] + [(x + width, y), (x + width * 0.55, y)]
    d.polygon(shade, fill=darker(col, 0.88) + (255,))
    d.line(pts, fill=ink + (255,), width=max(1, int(1.6 * s)), joint="curve")


def _map_palm(d, x, y, size, ink, s):
    d.line((x, y, x + size * 0.1, y - size), fill=(0x7a, 0x55, 0x30, 255), width=int(0.12 * size))
    tx, ty = x + size * 0.1, y - size
    for a in (-150, -110, -70, -30, 10):
        r = math.radians(a)
        ex, ey = tx + math.cos(r) * size * 0.6, ty + math.sin(r) * size * 0.45 + size * 0.15
        d.line((tx, ty, (tx + ex) / 2, ty - size * 0.12, ex, ey), fill=(0x3f, 0x7a, 0x3a, 255),
               width=int(0.1 * size), joint="curve")
    d.ellipse((tx - size * 0.08, ty - size * 0.05, tx + size * 0.08, ty + size * 0.1), fill=ink + (255,))


def _map_mountain(d, x, y, size, ink, s):
    pts = [(x - size, y), (x - size * 0.2, y - size * 1.1), (x + size * 0.1, y - size * 0.8),
           (x + size * 0.45, y - size * 1.3), (x + size * 1.1, y)]
    d.polygon(pts, fill=mix(MAP_SAND, (0xb0, 0x86, 0x50), 0.55) + (255,))
    d.polygon([(x - size * 0.2, y - size * 1.1), (x + size * 0.1, y - size * 0.8), (x - size * 0.05, y)],
              fill=(0x9c, 0x72, 0x42, 255))
    d.line(pts, fill=ink + (255,), width=int(1.8 * s), joint="curve")
    for k in range(4):
        hx = x + size * (0.25 + 0.18 * k)
        d.line((hx, y - size * 0.15, hx + size * 0.12, y - size * 0.55), fill=ink + (160,), width=int(1 * s))


def _map_rose(d, cx, cy, r, s):
    """A small compass rose in the corner of a page."""
    d.ellipse((cx - r, cy - r, cx + r, cy + r), outline=MAP_INK + (255,), width=int(1.5 * s))
    d.ellipse((cx - r * 0.8, cy - r * 0.8, cx + r * 0.8, cy + r * 0.8), outline=MAP_INK + (140,),
              width=int(1 * s))
    for k in range(8):
        a = math.pi / 4 * k - math.pi / 2
        long_ = r * (1.0 if k % 2 == 0 else 0.6)
        side = a + math.pi / 2
        tip = (cx + math.cos(a) * long_, cy + math.sin(a) * long_)
        b1 = (cx + math.cos(side) * r * 0.14, cy + math.sin(side) * r * 0.14)
        b2 = (cx - math.cos(side) * r * 0.14, cy - math.sin(side) * r * 0.14)
        col = MAP_RED if k == 0 else (MAP_INK if k % 2 == 0 else MAP_GOLD)
        d.polygon([tip, b1, (cx, cy), b2], fill=col + (255,), outline=MAP_INK + (255,))
    draw_text(d, (cx - r, cy - r * 1.9, cx + r, cy - r * 1.05), "N", fill=MAP_INK + (255,))


def _map_trail(d, pts, s):
    """A dashed trail through the points."""
    dash = 7 * s
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        n = max(1, int(length / dash))
        for i in range(0, n, 2):
            a, b = i / n, min(1.0, (i + 1) / n)
            d.line((x0 + (x1 - x0) * a, y0 + (y1 - y0) * a, x0 + (x1 - x0) * b, y0 + (y1 - y0) * b),
                   fill=MAP_RED + (220,), width=int(2.2 * s))


def draw_map_table(layer, w, h, index, count, opts):
    """The table under the map: dark planks with grain and shadowed seams."""
    d = ImageDraw.Draw(layer)
    planks = 5
    for k in range(planks):
        x0, x1 = w * k / planks, w * (k + 1) / planks
        col = mix((0x4a, 0x2f, 0x1b), (0x5c, 0x3b, 0x22), (k * 0.37) % 1.0)
        d.rectangle((x0, 0, x1, h), fill=col + (255,))
        for g in range(18):
            gx = x0 + (x1 - x0) * (g + 0.5) / 18 + math.sin(g * 1.7 + k) * w * 0.004
            d.line((gx, 0, gx + math.sin(g + k) * w * 0.01, h), fill=darker(col, 0.82) + (255,),
                   width=max(1, w // 500))
        d.line((x0, 0, x0, h), fill=(0x24, 0x16, 0x0c, 255), width=max(2, w // 160))
    vignette = Image.new("L", (w, h), 0)
    vd = ImageDraw.Draw(vignette)
    for i in range(20):
        m = int(min(w, h) * 0.012 * i)
        vd.rectangle((m, m, w - m, h - m), outline=200 - i * 10, width=int(min(w, h) * 0.012) + 1)
    dark = Image.new("RGBA", (w, h), (0x1a, 0x0e, 0x06, 255))
    layer.paste(dark, (0, 0), vignette.filter(ImageFilter.GaussianBlur(min(w, h) * 0.02)))


def draw_map_page(layer, w, h, index, count, opts):
    """A parchment page of the desert drawn in brown ink; kind=valley (a dry
    river, mountains, camp, market and temple country) or kind=dunes (an
    oasis among dunes). Landmarks under the buttons are left to the buttons."""
    s = SUPERSAMPLE
    kind = opts.get("kind", "valley")
    rng = _MapRng(7 if kind == "valley" else 11)
    d = ImageDraw.Draw(layer)
    # the sheet: parchment with a wavy, darkened rim
    m = 10 * s
    rim = []
    for i in range(64):
        t = i / 64.0
        if t < 0.25:
            p = (m + (w - 2 * m) * t * 4, m)
        elif t < 0.5:
            p = (w - m, m + (h - 2 * m) * (t - 0.25) * 4)
        elif t < 0.75:
            p = (w - m - (w - 2 * m) * (t - 0.5) * 4, h - m)
        else:
            p = (m, h - m - (h - 2 * m) * (t - 0.75) * 4)
        rim.append((p[0] + rng.range(-4, 4) * s, p[1] + rng.range(-4, 4) * s))
    shadow = Image.new("L", (w, h), 0)
    ImageDraw.Draw(shadow).polygon([(x + 5 * s, y + 6 * s) for x, y in rim], fill=150)
    layer.paste(Image.new("RGBA", (w, h), (0x12, 0x08, 0x02, 255)), (0, 0),
                shadow.filter(ImageFilter.GaussianBlur(6 * s)))
    sheet = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    sd = ImageDraw.Draw(sheet)
    sd.polygon(rim, fill=MAP_PARCHMENT + (255,))
    # age: sand-coloured blotches and a burnt rim
    stains = Image.new("RGBA", (w, h), MAP_SAND + (0,))
    std = ImageDraw.Draw(stains)
    for _ in range(60):
        x, y, r = rng.range(0, w), rng.range(0, h), rng.range(20, 70) * s
        std.ellipse((x - r, y - r * 0.7, x + r, y + r * 0.7), fill=MAP_SAND + (255,))
    stains.putalpha(stains.getchannel("A").filter(ImageFilter.GaussianBlur(12 * s)).point(lambda a: a // 3))
    sheet.alpha_composite(stains)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).polygon(rim, fill=255)
    edge = mask.filter(ImageFilter.GaussianBlur(9 * s))
    burn = Image.new("RGBA", (w, h), (0x8a, 0x5a, 0x2b, 255))
    inv = Image.eval(edge, lambda v: max(0, 200 - v) if v > 0 else 0)
    sheet.paste(burn, (0, 0), Image.composite(inv, Image.new("L", (w, h), 0), mask))
    sheet.putalpha(mask)
    layer.alpha_composite(sheet)
    # the drawing goes onto an overlay so that its translucent strokes blend
    art = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(art)
    ink = MAP_INK
    # sand stipple
    for _ in range(900):
        x, y = rng.range(30 * s, w - 30 * s), rng.range(30 * s, h - 30 * s)
        r = rng.range(0.5, 1.4) * s
        d.ellipse((x - r, y - r, x + r, y + r), fill=mix(MAP_SAND, ink, 0.35) + (120,))
    X = lambda fx: w * fx
    Y = lambda fy: h * fy
    if kind == "valley":
        # the dry river bed, mountains to the north-east, dunes to the south
        river = [(X(0.02 + 0.96 * t / 48.0),
                  Y(0.63 + 0.045 * math.sin(t / 48.0 * 9.0) + 0.02 * math.sin(t / 48.0 * 23.0 + 1.0)))
                 for t in range(49)]
        d.line(river, fill=mix(MAP_TEAL, MAP_PARCHMENT, 0.45) + (255,), width=int(9 * s), joint="curve")
        d.line(river, fill=MAP_TEAL + (255,), width=int(2 * s), joint="curve")
        for mx, my, ms in ((0.62, 0.2, 34), (0.74, 0.16, 28), (0.86, 0.22, 38), (0.55, 0.3, 22)):
            _map_mountain(d, X(mx), Y(my), ms * s, ink, s)
        for dx, dy, dw, dh in ((0.04, 0.93, 0.22, 0.08), (0.3, 0.95, 0.28, 0.07), (0.62, 0.94, 0.3, 0.09),
                               (0.08, 0.35, 0.2, 0.06), (0.22, 0.44, 0.16, 0.05)):
            _map_dune(d, X(dx), Y(dy), X(dw), Y(dh), MAP_SAND, ink, s)
        _map_trail(d, [(X(0.2), Y(0.78)), (X(0.33), Y(0.6)), (X(0.46), Y(0.5)), (X(0.56), Y(0.42)),
                       (X(0.68), Y(0.33)), (X(0.8), Y(0.22))], s)
        for px, py in ((0.44, 0.7), (0.47, 0.72), (0.14, 0.58)):
            _map_palm(d, X(px), Y(py), 16 * s, ink, s)
        title = opts.get("text", "The Valley")
    else:
        for dx, dy, dw, dh in ((0.02, 0.3, 0.3, 0.09), (0.55, 0.26, 0.34, 0.1), (0.1, 0.92, 0.34, 0.1),
                               (0.6, 0.9, 0.36, 0.11), (0.05, 0.62, 0.2, 0.07), (0.74, 0.62, 0.22, 0.08),
                               (0.34, 0.2, 0.2, 0.06)):
            _map_dune(d, X(dx), Y(dy), X(dw), Y(dh), MAP_SAND, ink, s)
        # the oasis pool under the button, ringed by palms
        cx, cy = X(0.52), Y(0.6)
        d.ellipse((cx - X(0.17), cy - Y(0.1), cx + X(0.17), cy + Y(0.12)), fill=mix(MAP_TEAL, MAP_PARCHMENT, 0.5) + (255,),
                  outline=MAP_TEAL + (255,), width=int(2 * s))
        for a in range(0, 360, 40):
            r = math.radians(a)
            _map_palm(d, cx + math.cos(r) * X(0.2), cy + math.sin(r) * Y(0.15) + 8 * s, 15 * s, ink, s)
        # the trail comes in from the valley, in the west
        _map_trail(d, [(X(0.02), Y(0.47)), (X(0.13), Y(0.44)), (X(0.24), Y(0.5)), (X(0.35), Y(0.56))], s)
        title = opts.get("text", "The Deep Dunes")
    _map_rose(d, X(0.1), Y(0.17), 26 * s, s)
    # the title cartouche at the bottom
    bx0, bx1, by0, by1 = X(0.3), X(0.7), Y(0.86), Y(0.95)
    d.rounded_rectangle((bx0, by0, bx1, by1), radius=8 * s, fill=MAP_PARCHMENT + (235,),
                        outline=ink + (255,), width=int(2 * s))
    d.rounded_rectangle((bx0 + 4 * s, by0 + 4 * s, bx1 - 4 * s, by1 - 4 * s), radius=6 * s,
                        outline=MAP_GOLD + (255,), width=int(1.2 * s))
    draw_text(d, (bx0, by0 + 2 * s, bx1, by1), title, fill=ink + (255,))
    layer.alpha_composite(art)


def draw_map_tab(layer, w, h, index, count, opts):
    """A page tab: a rounded parchment tongue with the page's name; frame 0
    open, 1 current (gold edge, brighter), 2 unavailable (faded, greyed)."""
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    face = MAP_PARCHMENT if index == 1 else MAP_SAND
    edge = MAP_GOLD if index == 1 else MAP_INK
    text = MAP_TEAL if index == 1 else MAP_INK
    if index == 2:
        face = mix(MAP_SAND, (150, 140, 128), 0.6)
        edge = (110, 98, 84)
        text = (120, 108, 94)
    d.rounded_rectangle((2 * s, 4 * s, w - 2 * s, h + 20 * s), radius=14 * s, fill=face + (255,),
                        outline=edge + (255,), width=int(3 * s if index == 1 else 2 * s))
    if index == 1:
        d.rounded_rectangle((7 * s, 9 * s, w - 7 * s, h + 20 * s), radius=10 * s,
                            outline=MAP_INK + (200,), width=int(1 * s))
    draw_text(d, (10 * s, 8 * s, w - 10 * s, int(h * 0.62)), opts.get("text", "Page"), fill=text + (255,),
              max_size=int(h * 0.36))


def _map_icon(d, kind, cx, cy, r, ink, s):
    """The landmark of a location button, drawn in ink inside its medallion."""
    lw = max(1, int(2 * s))
    if kind == "camp":
        d.polygon([(cx - r * 0.75, cy + r * 0.45), (cx, cy - r * 0.6), (cx + r * 0.75, cy + r * 0.45)],
                  fill=(0xc8, 0x8a, 0x4a, 255), outline=ink + (255,), width=lw)
        d.polygon([(cx - r * 0.18, cy + r * 0.45), (cx, cy - r * 0.05), (cx + r * 0.18, cy + r * 0.45)],
                  fill=ink + (255,))
        d.line((cx, cy - r * 0.6, cx, cy - r * 0.85), fill=ink + (255,), width=lw)
        d.polygon([(cx, cy - r * 0.85), (cx + r * 0.3, cy - r * 0.77), (cx, cy - r * 0.68)], fill=MAP_RED + (255,))
        d.line((cx - r * 0.9, cy + r * 0.45, cx + r * 0.9, cy + r * 0.45), fill=ink + (255,), width=lw)
    elif kind == "market":
        for k, col in enumerate(((0xb0, 0x40, 0x30), MAP_TEAL, MAP_GOLD)):
            x0 = cx - r * 0.8 + k * r * 0.55
            d.rectangle((x0, cy - r * 0.05, x0 + r * 0.5, cy + r * 0.45), fill=(0xd8, 0xb0, 0x78, 255),
                        outline=ink + (255,), width=lw)
            d.polygon([(x0 - r * 0.05, cy - r * 0.05), (x0 + r * 0.25, cy - r * 0.45),
                       (x0 + r * 0.55, cy - r * 0.05)], fill=col + (255,), outline=ink + (255,))
        d.ellipse((cx - r * 0.12, cy + r * 0.1, cx + r * 0.12, cy + r * 0.3), fill=MAP_GOLD + (255,))
    elif kind == "temple":
        d.polygon([(cx - r * 0.85, cy - r * 0.35), (cx, cy - r * 0.8), (cx + r * 0.85, cy - r * 0.35)],
                  fill=(0xcf, 0xb0, 0x7a, 255), outline=ink + (255,), width=lw)
        d.rectangle((cx - r * 0.8, cy - r * 0.35, cx + r * 0.8, cy - r * 0.22), fill=ink + (255,))
        for k in range(4):
            px = cx - r * 0.65 + k * r * 0.43
            d.rectangle((px - r * 0.08, cy - r * 0.22, px + r * 0.08, cy + r * 0.42), fill=(0xe6, 0xcf, 0x9c, 255),
                        outline=ink + (255,), width=lw)
        d.rectangle((cx - r * 0.9, cy + r * 0.42, cx + r * 0.9, cy + r * 0.56), fill=(0xb8, 0x94, 0x5c, 255),
                    outline=ink + (255,), width=lw)
    else:
        d.ellipse((cx - r * 0.8, cy + r * 0.05, cx + r * 0.8, cy + r * 0.55), fill=MAP_TEAL + (255,),
                  outline=ink + (255,), width=lw)
        _map_palm(d, cx - r * 0.35, cy + r * 0.2, r * 0.75, ink, s)
        _map_palm(d, cx + r * 0.3, cy + r * 0.25, r * 0.6, ink, s)


def draw_map_button(layer, w, h, index, count, opts):
    """One frame of a location button: the landmark (icon=camp|market|temple|
    oasis) in a sand medallion, the name on a ribbon, the clue badge at the
    top right. Frames: 0 normal, 1 highlighted, 2 hover, 3 disabled."""
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    cx, cy, r = w * 0.5, h * 0.4, h * 0.34
    ring = MAP_GOLD if index in (1, 2) else MAP_INK
    face = lighter(MAP_SAND, 0.35) if index == 2 else MAP_SAND
    if index == 1:
        d.ellipse((cx - r * 1.25, cy - r * 1.25, cx + r * 1.25, cy + r * 1.25), fill=MAP_GOLD + (90,))
    d.ellipse((cx - r + 2 * s, cy - r + 4 * s, cx + r + 2 * s, cy + r + 4 * s), fill=(0x2a, 0x18, 0x0a, 110))
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=face + (255,), outline=ring + (255,), width=int(3 * s))
    d.ellipse((cx - r * 0.86, cy - r * 0.86, cx + r * 0.86, cy + r * 0.86), outline=MAP_INK + (150,),
              width=int(1 * s))
    _map_icon(d, opts.get("icon", "camp"), cx, cy, r * 0.8, MAP_INK, s)
    # the ribbon
    ry0, ry1 = h * 0.74, h * 0.98
    d.polygon([(w * 0.04, ry0 + 4 * s), (w * 0.12, ry0), (w * 0.88, ry0), (w * 0.96, ry0 + 4 * s),
               (w * 0.9, (ry0 + ry1) / 2), (w * 0.96, ry1), (w * 0.04, ry1), (w * 0.1, (ry0 + ry1) / 2)],
              fill=MAP_PARCHMENT + (255,), outline=MAP_INK + (255,))
    draw_text(d, (w * 0.12, ry0, w * 0.88, ry1), opts.get("text", ""), fill=MAP_INK + (255,))
    # the clue badge, on the medallion's rim (RemainedCluesPos of cfg/map.cfg);
    # a disabled place shows no clue number, and so no badge
    if index != 3:
        bx, by, br = 82 * s, 18 * s, 12 * s
        d.ellipse((bx - br, by - br, bx + br, by + br), fill=MAP_TEAL + (255,), outline=MAP_PARCHMENT + (255,),
                  width=int(2 * s))
    if index == 3:
        faded = layer.convert("LA").convert("RGBA")
        tint = Image.new("RGBA", layer.size, MAP_SAND + (255,))
        blend = Image.blend(faded, tint, 0.35)
        blend.putalpha(layer.getchannel("A").point(lambda a: a * 3 // 4))
        layer.paste(blend, (0, 0))


def draw_map_lock(layer, w, h, index, count, opts):
    """The locked look: a padlock on a stone disc (frames as a button's),
    centred where the button's medallion is, with the button's clue badge
    (24 across, room for two digits) on its rim. The picture is 68 by 80,
    centred on a 120 by 90 button: its top-left 60 by 60 (the locked look's
    hit box) holds the whole disc."""
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    cx, cy, r = w * 33 / 68, h * 31 / 80, w * 27 / 68
    stone = (0x9c, 0x8a, 0x70) if index != 2 else (0xb4, 0xa2, 0x88)
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=stone + (255,), outline=MAP_INK + (255,), width=int(2.5 * s))
    for k in range(5):
        a = k * 1.3
        d.arc((cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7), math.degrees(a), math.degrees(a) + 25,
              fill=darker(stone, 0.75) + (255,), width=int(1.5 * s))
    bw, bh = r * 0.95, r * 0.72
    d.arc((cx - bw * 0.36, cy - bh * 1.05, cx + bw * 0.36, cy - bh * 0.05 + r * 0.2), 180, 360,
          fill=MAP_INK + (255,), width=int(4.5 * s))
    d.rounded_rectangle((cx - bw / 2, cy - bh * 0.2, cx + bw / 2, cy + bh * 0.8), radius=4 * s,
                        fill=MAP_GOLD + (255,), outline=MAP_INK + (255,), width=int(2 * s))
    d.ellipse((cx - r * 0.09, cy + bh * 0.08, cx + r * 0.09, cy + bh * 0.28), fill=MAP_INK + (255,))
    d.rectangle((cx - r * 0.03, cy + bh * 0.2, cx + r * 0.03, cy + bh * 0.5), fill=MAP_INK + (255,))
    bx, by, br = w * 56 / 68, h * 13 / 80, w * 12 / 68
    d.ellipse((bx - br, by - br, bx + br, by + br), fill=MAP_TEAL + (255,), outline=MAP_PARCHMENT + (255,),
              width=int(2 * s))


def draw_map_sand(layer, w, h, index, count, opts):
    """A drift of sand heaped over the medallion of a finished place (the
    top 70% of a button's frame, so that the name on its ribbon stays
    readable): rounded mounds with an inked edge, ripples and grains."""
    s = SUPERSAMPLE
    rng = _MapRng(int(opts.get("seed", "1")))
    d = ImageDraw.Draw(layer)
    mask = Image.new("L", (w, h), 0)
    md = ImageDraw.Draw(mask)
    base = h * 0.7
    # The mounds rest on the ribbon's upper edge and rise over the disc.
    for k in range(5):
        x = w * (0.28 + 0.11 * k) + rng.range(-w * 0.03, w * 0.03)
        rx, ry = rng.range(w * 0.14, w * 0.2), rng.range(h * 0.2, h * 0.34)
        md.ellipse((x - rx, base - ry, x + rx, base + ry), fill=255)
    md.rectangle((0, base, w, h), fill=0)
    mask = mask.filter(ImageFilter.GaussianBlur(0.6 * s)).point(lambda a: 255 if a > 128 else 0)
    body = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    bd = ImageDraw.Draw(body)
    top = h * 0.2
    for y in range(0, h, s):
        t = max(0.0, min(1.0, (y - top) / max(1, base - top)))
        bd.line((0, y, w, y), fill=mix(lighter(MAP_SAND, 0.25), darker(MAP_SAND, 0.88), t) + (255,), width=s)
    body.putalpha(mask)
    edge = mask.filter(ImageFilter.MaxFilter(2 * int(1.2 * s) + 1))
    ink = Image.new("RGBA", (w, h), MAP_INK + (0,))
    ink.putalpha(edge.point(lambda a: 200 if a else 0))
    # The inked edge only where the sand meets the map, not along the ribbon.
    ImageDraw.Draw(ink).rectangle((0, base - 2 * s, w, h), fill=MAP_INK + (0,))
    layer.alpha_composite(ink)
    layer.alpha_composite(body)
    for k in range(4):
        y = base - h * (0.06 + 0.08 * k)
        x0, x1 = w * rng.range(0.25, 0.35), w * rng.range(0.62, 0.75)
        pts = [(x0 + (x1 - x0) * t / 10, y + math.sin(t * 0.9 + k) * 1.5 * s) for t in range(11)]
        pts = [p for p in pts if mask.getpixel((int(p[0]), int(p[1]))) > 0]
        if len(pts) > 1:
            d.line(pts, fill=darker(MAP_SAND, 0.7) + (190,), width=int(1.2 * s), joint="curve")
    for _ in range(90):
        x, y = rng.range(w * 0.15, w * 0.85), rng.range(h * 0.15, base - 2 * s)
        if mask.getpixel((int(x), int(y))) > 0:
            d.point((x, y), fill=(0x9a, 0x78, 0x48, 255))


def draw_map_arrow(layer, w, h, index, count, opts):
    """An arrow pointing down at a place: gold for a quest, teal with a jewel
    for a waiting puzzle (kind=quest|puzzle)."""
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    puzzle = opts.get("kind", "quest") == "puzzle"
    col = MAP_TEAL if puzzle else MAP_GOLD
    pts = [(w * 0.3, h * 0.04), (w * 0.7, h * 0.04), (w * 0.7, h * 0.48), (w * 0.94, h * 0.48),
           (w * 0.5, h * 0.96), (w * 0.06, h * 0.48), (w * 0.3, h * 0.48)]
    d.polygon([(x + 2 * s, y + 3 * s) for x, y in pts], fill=(0x20, 0x10, 0x06, 110))
    d.polygon(pts, fill=col + (255,), outline=MAP_INK + (255,), width=int(2.5 * s))
    d.line((w * 0.42, h * 0.1, w * 0.42, h * 0.5), fill=lighter(col, 0.5) + (255,), width=int(2 * s))
    if puzzle:
        cx, cy, r = w * 0.5, h * 0.5, w * 0.16
        d.polygon([(cx, cy - r), (cx + r * 0.8, cy), (cx, cy + r), (cx - r * 0.8, cy)],
                  fill=(0xc0, 0x30, 0x50, 255), outline=MAP_INK + (255,))


def draw_map_compass(layer, w, h, index, count, opts):
    """A brass compass whose needle swings to and fro over the sheet."""
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.46
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(0xb0, 0x80, 0x38, 255), outline=MAP_INK + (255,),
              width=int(2 * s))
    d.ellipse((cx - r * 0.8, cy - r * 0.8, cx + r * 0.8, cy + r * 0.8), fill=MAP_PARCHMENT + (255,),
              outline=(0x7a, 0x55, 0x22, 255), width=int(1.5 * s))
    for k in range(16):
        a = math.pi / 8 * k
        r0 = r * (0.6 if k % 4 else 0.5)
        d.line((cx + math.cos(a) * r0, cy + math.sin(a) * r0, cx + math.cos(a) * r * 0.78,
                cy + math.sin(a) * r * 0.78), fill=MAP_INK + (255,), width=max(1, int(1 * s)))
    a = math.radians(-90 + 18 * math.sin(2 * math.pi * index / count))
    side = a + math.pi / 2
    tip = (cx + math.cos(a) * r * 0.7, cy + math.sin(a) * r * 0.7)
    tail = (cx - math.cos(a) * r * 0.7, cy - math.sin(a) * r * 0.7)
    b1 = (cx + math.cos(side) * r * 0.12, cy + math.sin(side) * r * 0.12)
    b2 = (cx - math.cos(side) * r * 0.12, cy - math.sin(side) * r * 0.12)
    d.polygon([tip, b1, b2], fill=MAP_RED + (255,))
    d.polygon([tail, b1, b2], fill=MAP_INK + (255,))
    d.ellipse((cx - r * 0.09, cy - r * 0.09, cx + r * 0.09, cy + r * 0.09), fill=MAP_GOLD + (255,))
    d.ellipse((cx - r * 0.55, cy - r * 0.7, cx - r * 0.1, cy - r * 0.45), fill=(255, 255, 255, 70))


def draw_map_xanim(layer, w, h, index, count, opts):
    """The X that marks a place: painted red on a patch of sand in frame 0;
    then it glows, a golden ring bursts out and the sand blows away."""
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    cx, cy = w / 2, h / 2
    t = index / max(1, count - 1)
    patch = 1.0 - t
    if patch > 0.05:
        d.ellipse((cx - w * 0.42 * patch, cy - h * 0.36 * patch, cx + w * 0.42 * patch, cy + h * 0.36 * patch),
                  fill=MAP_SAND + (int(230 * patch),))
    ring = t * 1.1
    if index > 0:
        d.ellipse((cx - w * 0.45 * ring, cy - h * 0.45 * ring, cx + w * 0.45 * ring, cy + h * 0.45 * ring),
                  outline=MAP_GOLD + (int(255 * (1 - t)),), width=int(4 * s))
        for k in range(12):
            a = math.pi / 6 * k + t
            r0, r1 = w * 0.2 * ring, w * 0.34 * ring
            d.line((cx + math.cos(a) * r0, cy + math.sin(a) * r0 * 0.85, cx + math.cos(a) * r1,
                    cy + math.sin(a) * r1 * 0.85), fill=lighter(MAP_GOLD, 0.4) + (int(230 * (1 - t)),),
                   width=int(2.5 * s))
    fade = int(255 * (1.0 - max(0.0, t - 0.45) / 0.55))
    if fade > 0:
        glow = MAP_RED if index == 0 else mix(MAP_RED, MAP_GOLD, min(1.0, t * 1.5))
        arm = min(w, h) * 0.3
        for sign in (1, -1):
            d.line((cx - arm, cy - arm * sign, cx + arm, cy + arm * sign), fill=MAP_INK + (fade,),
                   width=int(13 * s))
            d.line((cx - arm, cy - arm * sign, cx + arm, cy + arm * sign), fill=glow + (fade,), width=int(9 * s))


def draw_map_top(layer, w, h, index, count, opts):
    """The frame over the map: a dark rim with a gold line and brass corners;
    open in the middle."""
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    e = 6 * s
    d.rectangle((0, 0, w - 1, h - 1), outline=(0x24, 0x16, 0x0c, 255), width=e)
    d.rectangle((e, e, w - 1 - e, h - 1 - e), outline=MAP_GOLD + (255,), width=int(1.5 * s))
    for x, y in ((0, 0), (w, 0), (0, h), (w, h)):
        r = 16 * s
        d.ellipse((x - r, y - r, x + r, y + r), fill=(0xb0, 0x80, 0x38, 255), outline=MAP_INK + (255,),
                  width=int(2 * s))
        d.ellipse((x - r * 0.4, y - r * 0.4, x + r * 0.4, y + r * 0.4), fill=MAP_INK + (255,))


def draw_map_mask(layer, w, h, index, count, opts):
    """The click area of a tab: a plain block (the game shows it almost
    transparent)."""
    ImageDraw.Draw(layer).rectangle((0, 0, w, h), fill=MAP_SAND + (255,))


DRAWERS["map_table"] = draw_map_table
DRAWERS["map_page"] = draw_map_page
DRAWERS["map_tab"] = draw_map_tab
DRAWERS["map_button"] = draw_map_button
DRAWERS["map_lock"] = draw_map_lock
DRAWERS["map_sand"] = draw_map_sand
DRAWERS["map_arrow"] = draw_map_arrow
DRAWERS["map_compass"] = draw_map_compass
DRAWERS["map_xanim"] = draw_map_xanim
DRAWERS["map_top"] = draw_map_top
DRAWERS["map_mask"] = draw_map_mask



# ---------------------------------------------------------------- controller


def draw_xanim(layer, w, h, index, count, opts):
    """The map's unlock reveal: a swirl of sand and gold sparks that opens out
    and thins over the frames, round the place of the location button."""
    sand = parse_color(opts.get("color", "#e8d5a3"))
    gold = parse_color(opts.get("color2", "#d9a441"))
    brown = (74, 47, 27)
    d = ImageDraw.Draw(layer)
    t = index / max(1, count - 1)
    cx, cy = w / 2, h / 2
    reach = min(w, h) * (0.18 + 0.3 * t)
    fade = int(255 * (1.0 - 0.75 * t))
    # A soft ring of sand that widens.
    for ring in range(6, 0, -1):
        r = reach * (0.6 + ring * 0.08)
        a = int(fade * 0.12 * ring / 6)
        d.ellipse((cx - r * 1.1, cy - r * 0.8, cx + r * 1.1, cy + r * 0.8), fill=sand + (a,))
    # Grains on three spiral arms, turning a little with each frame.
    for arm in range(3):
        for k in range(14):
            ang = arm * 2.0944 + k * 0.38 + t * 2.4
            rr = reach * (0.25 + k / 14.0)
            x, y = cx + math.cos(ang) * rr * 1.15, cy + math.sin(ang) * rr * 0.85
            s = max(1.5, min(w, h) * 0.035 * (1.0 - k / 18.0))
            d.ellipse((x - s, y - s, x + s, y + s), fill=sand + (fade,), outline=brown + (fade,))
    # Gold sparks: four-point stars, brightest in the middle frames.
    glow = int(255 * math.sin(math.pi * min(1.0, t * 1.2)))
    for k in range(6):
        ang = k * 1.0472 + t * 1.3
        rr = reach * 0.9
        x, y = cx + math.cos(ang) * rr, cy + math.sin(ang) * rr * 0.8
        s = min(w, h) * 0.06
        d.polygon([(x, y - s), (x + s * 0.25, y - s * 0.25), (x + s, y), (x + s * 0.25, y + s * 0.25),
                   (x, y + s), (x - s * 0.25, y + s * 0.25), (x - s, y), (x - s * 0.25, y - s * 0.25)],
                  fill=lighter(gold, 0.3) + (glow,), outline=darker(gold, 0.6) + (glow,))


def draw_congrats(layer, w, h, index, count, opts):
    """The final congratulation: a parchment banner with a teal ribbon, gold
    corners and the caption, in front of the last match-3 board. The picture
    stands at a fixed place (50, 50) over the left panel's corner; the
    banner is drawn only in box= (final pixels of the picture), so that it
    hangs over the board and the rest stays clear."""
    parchment = (244, 232, 200)
    brown = (74, 47, 27)
    teal = (47, 127, 122)
    gold = (217, 164, 65)
    k = SUPERSAMPLE
    x0, y0, x1, y1 = [int(v) * k for v in opts.get("box", "0,0,%d,%d" % (w // k, h // k)).split(",")]
    bw, bh = x1 - x0, y1 - y0
    d = ImageDraw.Draw(layer)
    m = min(bw, bh) * 0.06
    d.rounded_rectangle((x0 + m * 1.4, y0 + m * 1.6, x1 - m * 0.6, y1 - m * 0.4), radius=m * 2, fill=(0, 0, 0, 90))
    d.rounded_rectangle((x0 + m, y0 + m, x1 - m, y1 - m), radius=m * 2, fill=parchment + (255,),
                        outline=brown + (255,), width=max(3, int(m * 0.5)))
    d.rounded_rectangle((x0 + m * 1.8, y0 + m * 1.8, x1 - m * 1.8, y1 - m * 1.8), radius=m * 1.5,
                        outline=gold + (255,), width=max(2, int(m * 0.25)))
    hint = opts.get("hint", "")
    band = (x0 + m * 2.5, y0 + bh * (0.5 if hint else 0.6), x1 - m * 2.5, y0 + bh * (0.68 if hint else 0.8))
    d.rectangle(band, fill=teal + (255,), outline=darker(teal, 0.5) + (255,), width=max(2, int(m * 0.2)))
    for cx, cy in ((x0 + m * 2.6, y0 + m * 2.6), (x1 - m * 2.6, y0 + m * 2.6), (x0 + m * 2.6, y1 - m * 2.6),
                   (x1 - m * 2.6, y1 - m * 2.6)):
        shape_outline(d, "diamond", cx, cy, m * 0.9, gold + (255,), brown + (255,), 2)
    draw_text(d, (x0 + m * 3, y0 + bh * 0.08, x1 - m * 3, y0 + bh * (0.48 if hint else 0.58)),
              opts.get("text", "Congratulations!"), fill=brown + (255,), outline=lighter(gold, 0.4) + (255,))
    draw_text(d, band, opts.get("body", "The case is closed"),
              fill=parchment + (255,), outline=darker(teal, 0.5) + (255,), max_size=bh * 0.16)
    # What a click does, under the ribbon.
    if hint:
        draw_text(d, (x0 + m * 4, y0 + bh * 0.7, x1 - m * 4, y0 + bh * 0.86), hint, fill=brown + (255,),
                  outline=parchment + (255,), max_size=bh * 0.12)


def draw_loading_picture(layer, w, h, index, count, opts):
    """The picture that covers a change of screens: the expedition's map
    spread on the dark wooden table of the left panel, inside a gold border,
    with a compass rose, a trail across the dunes and the word on a ribbon
    (text=). Opaque: it fades in and out over whole screens."""
    s = SUPERSAMPLE
    rng = _MapRng(23)
    d = ImageDraw.Draw(layer)
    # the table: planks with a little grain
    plank = 80 * s
    for x0 in range(0, w, plank):
        tone = mix((78, 50, 29), (58, 37, 21), rng.next())
        d.rectangle((x0, 0, x0 + plank, h), fill=tone + (255,))
        d.line((x0, 0, x0, h), fill=(34, 21, 11, 255), width=2 * s)
        for _ in range(6):
            gx = x0 + rng.range(8, 72) * s
            d.line((gx, 0, gx + rng.range(-6, 6) * s, h), fill=darker(tone, 0.85) + (255,), width=s)
    # the map sheet, a little turned, with its shadow
    sw, sh = 560 * s, 380 * s
    sheet = Image.new("RGBA", (sw, sh), (0, 0, 0, 0))
    sd = ImageDraw.Draw(sheet)
    rim = []
    for i in range(48):
        t = i / 48.0
        m = 8 * s
        if t < 0.25:
            pt = (m + (sw - 2 * m) * t * 4, m)
        elif t < 0.5:
            pt = (sw - m, m + (sh - 2 * m) * (t - 0.25) * 4)
        elif t < 0.75:
            pt = (sw - m - (sw - 2 * m) * (t - 0.5) * 4, sh - m)
        else:
            pt = (m, sh - m - (sh - 2 * m) * (t - 0.75) * 4)
        rim.append((pt[0] + rng.range(-3, 3) * s, pt[1] + rng.range(-3, 3) * s))
    sd.polygon(rim, fill=MAP_PARCHMENT + (255,))
    sd.line(rim + [rim[0]], fill=(0x8a, 0x5a, 0x2b, 255), width=3 * s)
    for k, (x, base, width, height) in enumerate([(40, 300, 170, 60), (150, 320, 200, 50), (330, 305, 190, 70)]):
        _map_dune(sd, x * s, base * s, width * s, height * s, MAP_SAND, MAP_INK, s)
    _map_palm(sd, 470 * s, 250 * s, 44 * s, MAP_INK, s)
    _map_palm(sd, 495 * s, 258 * s, 34 * s, MAP_INK, s)
    _map_trail(sd, [(70 * s, 230 * s), (160 * s, 190 * s), (260 * s, 215 * s), (370 * s, 170 * s),
                    (470 * s, 205 * s)], s)
    sd.ellipse((462 * s, 197 * s, 478 * s, 213 * s), outline=MAP_RED + (255,), width=2 * s)
    _map_rose(sd, 110 * s, 110 * s, 46 * s, s)
    turned = sheet.rotate(-1.5, resample=Image.BICUBIC, expand=True)
    tx, ty = (w - turned.width) // 2, (h - turned.height) // 2 - 10 * s
    shadow = Image.new("RGBA", turned.size, (10, 5, 2, 0))
    shadow.putalpha(turned.getchannel("A").point(lambda a: a * 2 // 3).filter(ImageFilter.GaussianBlur(8 * s)))
    layer.alpha_composite(shadow, (tx + 8 * s, ty + 10 * s))
    layer.alpha_composite(turned, (tx, ty))
    d = ImageDraw.Draw(layer)
    # the ribbon with the word, over the sheet's lower edge
    rw, rh = 260 * s, 50 * s
    rx, ry = (w - rw) // 2, ty + turned.height - 34 * s
    for side in (-1, 1):
        ex = rx if side < 0 else rx + rw
        d.polygon([(ex, ry + 10 * s), (ex + side * 34 * s, ry + 10 * s), (ex + side * 22 * s, ry + rh / 2 + 10 * s),
                   (ex + side * 34 * s, ry + rh + 10 * s), (ex, ry + rh + 10 * s)],
                  fill=darker(MAP_TEAL, 0.7) + (255,))
    d.rectangle((rx, ry, rx + rw, ry + rh), fill=MAP_TEAL + (255,), outline=darker(MAP_TEAL, 0.5) + (255,),
                width=2 * s)
    draw_text(d, (rx, ry, rx + rw, ry + rh), opts.get("text", "Loading..."), fill=MAP_PARCHMENT + (255,),
              outline=darker(MAP_TEAL, 0.4) + (255,), max_size=28 * s)
    # the gold border of the game's screens
    b = 8 * s
    d.rectangle((b, b, w - 1 - b, h - 1 - b), outline=MAP_GOLD + (255,), width=3 * s)
    d.rectangle((b + 6 * s, b + 6 * s, w - 1 - b - 6 * s, h - 1 - b - 6 * s), outline=darker(MAP_GOLD, 0.6) + (255,),
                width=s)


DRAWERS["loading_picture"] = draw_loading_picture
DRAWERS["xanim"] = draw_xanim
DRAWERS["congrats"] = draw_congrats

# ---------------------------------------------------------------- search scenes
# The hidden-object screens' own pieces (the sparkles of a collection, the
# clue list's rule, a prop's loading placeholder). The scenes themselves are
# drawn by tools/search_art.py, below; the build converts their pictures to
# JPEG 2000 (opj_compress), which the game reads. The palette is the desert
# adventure's: sand, parchment, deep brown, teal, gold.

SEARCH_SAND = (232, 213, 163)
SEARCH_PARCHMENT = (244, 232, 200)
SEARCH_BROWN = (74, 47, 27)
SEARCH_TEAL = (47, 127, 122)
SEARCH_GOLD = (217, 164, 65)
SEARCH_OUTLINE = (46, 28, 16)


def _obj_box(d, box, fill, width, radius=0):
    if radius:
        d.rounded_rectangle(box, radius=radius, fill=fill + (255,), outline=SEARCH_OUTLINE + (255,), width=width)
    else:
        d.rectangle(box, fill=fill + (255,), outline=SEARCH_OUTLINE + (255,), width=width)


def _obj_ellipse(d, box, fill, width):
    d.ellipse(box, fill=fill + (255,), outline=SEARCH_OUTLINE + (255,), width=width)


def _obj_poly(d, pts, fill, width):
    d.polygon(pts, fill=fill + (255,))
    d.line(pts + [pts[0]], fill=SEARCH_OUTLINE + (255,), width=width, joint="curve")


def draw_search_sparkle(layer, w, h, index, count, opts):
    """A sparkle burst: a four-pointed star of the colour that grows and
    fades over the frames, with a few glints around it."""
    d = ImageDraw.Draw(layer)
    c = parse_color(opts.get("color", "#ffe9a0"))
    t = (index + 1) / max(1, count)
    cx, cy = w / 2, h / 2
    r = min(w, h) * (0.2 + 0.28 * t)
    alpha = int(255 * (1.0 - 0.6 * t))
    pts = []
    for i in range(8):
        a = math.pi * i / 4 - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.25
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    d.polygon(pts, fill=c + (alpha,))
    for i in range(5):
        a = math.pi * 2 * i / 5 + t
        gx, gy = cx + math.cos(a) * r * 1.3, cy + math.sin(a) * r * 1.3
        gr = min(w, h) * 0.04
        d.ellipse((gx - gr, gy - gr, gx + gr, gy + gr), fill=lighter(c, 0.5) + (alpha,))


def draw_search_line(layer, w, h, index, count, opts):
    """The guide line under the clue heading: a brown rule with gold ends."""
    d = ImageDraw.Draw(layer)
    d.rounded_rectangle((0, h * 0.3, w - 1, h * 0.7), radius=h * 0.2, fill=SEARCH_BROWN + (230,))
    for ex in (0, w - h):
        d.ellipse((ex, 0, ex + h - 1, h - 1), fill=SEARCH_GOLD + (255,))


def draw_search_placeholder(layer, w, h, index, count, opts):
    """What a prop shows while its picture loads: nothing to see but a
    faint dot, so the scene fills in quietly."""
    d = ImageDraw.Draw(layer)
    d.ellipse((w * 0.3, h * 0.3, w * 0.7, h * 0.7), fill=SEARCH_PARCHMENT + (40,))



# The scenes themselves, their props and items and the ambient sheets of
# every location: drawers of tools/search_art.py. Its errors are table errors.
import search_art  # noqa: E402


def _search_drawer(drawer):
    def draw(layer, w, h, index, count, opts):
        try:
            drawer(layer, w, h, index, count, opts)
        except search_art.ArtError as e:
            raise TableError(str(e))
    return draw


DRAWERS.update({name: _search_drawer(drawer) for name, drawer in search_art.DRAWERS.items()})
DRAWERS["search_sparkle"] = draw_search_sparkle
DRAWERS["search_line"] = draw_search_line
DRAWERS["search_placeholder"] = draw_search_placeholder


# ---------------------------------------------------------------- skills dialog
# The skills purchase dialog: its parchment back with the five rows drawn in,
# the animated skill icons, the tip balloons and their small done button.
PARCHMENT = (244, 232, 200)
SAND = (232, 213, 163)
DEEP_BROWN = (74, 47, 27)
TEAL = (47, 127, 122)
GOLD = (217, 164, 65)


def draw_upgrade_panel(layer, w, h, index, count, opts):
    """The skills back: a parchment sheet in a brown frame, the title, the
    column heads and five rows (names and effects from rows=, split at "|",
    name and effect split at "~"; row tops from tops=), and the jewel box."""
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=22 * s, fill=DEEP_BROWN + (255,))
    d.rounded_rectangle((8 * s, 8 * s, w - 1 - 8 * s, h - 1 - 8 * s), radius=16 * s, fill=GOLD + (255,))
    inner = (12 * s, 12 * s, w - 1 - 12 * s, h - 1 - 12 * s)
    d.rounded_rectangle(inner, radius=14 * s, fill=PARCHMENT + (255,))
    for y in range(inner[1], inner[3], 6 * s):
        d.line((inner[0] + 10 * s, y, inner[2] - 10 * s, y), fill=mix(PARCHMENT, SAND, 0.35) + (255,), width=s)
    # The title inside the frame, clear of its rim.
    draw_text(d, (0, 17 * s, w, 43 * s), opts.get("text", "Skills"), fill=DEEP_BROWN + (255,),
              outline=GOLD + (255,), max_size=24 * s)
    note = opts.get("note")
    if note:
        d.text((112 * s, 46 * s), note, font=regular_font(13 * s), fill=mix(DEEP_BROWN, SAND, 0.3) + (255,))
    heads = [int(v) * s for v in opts.get("heads", "430,520").split(",")]
    small = font(13 * s)
    for x, label in zip(heads, ("Price", "Level")):
        d.text((x, 44 * s), label, font=small, fill=TEAL + (255,), anchor="ma")
    tops = [int(v) * s for v in opts.get("tops", "70,161,256,349,443").split(",")]
    rows = opts.get("rows", "").split("|")
    name_font = font(22 * s)
    body_font = font(14 * s)
    for i, top in enumerate(tops):
        box = (100 * s, top - 8 * s, w - 30 * s, top + 82 * s)
        d.rounded_rectangle(box, radius=10 * s, fill=mix(PARCHMENT, SAND, 0.6) + (255,),
                            outline=mix(DEEP_BROWN, SAND, 0.4) + (255,), width=2 * s)
        d.ellipse((14 * s, top - 6 * s, 98 * s, top + 78 * s), fill=mix(SAND, DEEP_BROWN, 0.25) + (255,))
        name, _, effect = (rows[i] if i < len(rows) else "").partition("~")
        d.text((112 * s, top + 6 * s), name, font=name_font, fill=DEEP_BROWN + (255,))
        d.text((112 * s, top + 40 * s), effect, font=body_font, fill=mix(DEEP_BROWN, SAND, 0.2) + (255,))
        for x in heads:
            d.rounded_rectangle((x - 38 * s, top + 20 * s, x + 38 * s, top + 52 * s), radius=8 * s,
                                fill=DEEP_BROWN + (255,))
    jx, jy = [int(v) * s for v in opts.get("jewels", "230,540").split(",")]
    d.rounded_rectangle((jx - 120 * s, jy - 4 * s, jx + 120 * s, jy + 34 * s), radius=10 * s,
                        fill=DEEP_BROWN + (255,), outline=GOLD + (255,), width=2 * s)
    d.text((jx - 230 * s, jy + 6 * s), "Jewels:", font=name_font, fill=DEEP_BROWN + (255,))


def draw_skill_icon(layer, w, h, index, count, opts):
    """One frame of a skill icon: a teal medallion with a gold emblem
    (shape=) that turns once over the frames, with a glint."""
    d = ImageDraw.Draw(layer)
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.46
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=DEEP_BROWN + (255,))
    d.ellipse((cx - r * 0.9, cy - r * 0.9, cx + r * 0.9, cy + r * 0.9), fill=TEAL + (255,))
    t = index / max(1, count)
    squash = abs(math.cos(t * math.pi))
    d.polygon(polygon(opts.get("shape", "star"), cx, cy, r * 0.55, turn=t, squash=max(0.25, squash)),
              fill=GOLD + (255,), outline=DEEP_BROWN + (255,))
    a = t * 2 * math.pi
    gx, gy = cx + math.cos(a) * r * 0.62, cy + math.sin(a) * r * 0.62
    d.ellipse((gx - r * 0.1, gy - r * 0.1, gx + r * 0.1, gy + r * 0.1), fill=PARCHMENT + (255,))


def draw_tip_balloon(layer, w, h, index, count, opts):
    """A tip balloon: a parchment bubble with a brown rim and a tail (tail=up
    or down), its text (text=, lines split at "|") in the upper part."""
    s = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    tail = opts.get("tail", "up")
    body = (4 * s, 18 * s, w - 4 * s, h - 4 * s) if tail == "up" else (4 * s, 4 * s, w - 4 * s, h - 18 * s)
    tx = w // 4
    if tail == "up":
        d.polygon([(tx - 10 * s, body[1] + 4 * s), (tx, 0), (tx + 14 * s, body[1] + 4 * s)],
                  fill=DEEP_BROWN + (255,))
    else:
        d.polygon([(tx - 10 * s, body[3] - 4 * s), (tx, h - 1), (tx + 14 * s, body[3] - 4 * s)],
                  fill=DEEP_BROWN + (255,))
    d.rounded_rectangle(body, radius=14 * s, fill=DEEP_BROWN + (255,))
    d.rounded_rectangle((body[0] + 3 * s, body[1] + 3 * s, body[2] - 3 * s, body[3] - 3 * s), radius=12 * s,
                        fill=PARCHMENT + (255,))
    lines = opts.get("text", "").split("|")
    f = font(14 * s)
    y = body[1] + 10 * s
    for line in lines:
        d.text((body[0] + 12 * s, y), line, font=f, fill=DEEP_BROWN + (255,))
        y += 18 * s


DRAWERS.update({
    "upgrade_panel": draw_upgrade_panel,
    "skill_icon": draw_skill_icon,
    "tip_balloon": draw_tip_balloon,
})


# ------------------------------------------------------- jewel-board screen
# The screen around the jewel board, in the desert palette: its sand
# background, the carved board frame, the good-work banner, the tutorial
# balloons (07 to 10, with room for their check box and done button) and
# the balloons' check box.
EJB_SAND = (232, 213, 163)
EJB_PARCHMENT = (244, 232, 200)
EJB_BROWN = (74, 47, 27)
EJB_TEAL = (47, 127, 122)
EJB_GOLD = (217, 164, 65)


def _ejb_frieze(d, y0, y1, w, k):
    """A band of gold diamonds between two brown rules."""
    d.rectangle((0, y0, w, y1), fill=darker(EJB_SAND, 0.85) + (255,))
    d.line((0, y0, w, y0), fill=EJB_BROWN + (255,), width=2 * k)
    d.line((0, y1, w, y1), fill=EJB_BROWN + (255,), width=2 * k)
    r = (y1 - y0) * 0.32
    step = (y1 - y0) * 1.6
    x = step / 2
    while x < w:
        shape_outline(d, "diamond", x, (y0 + y1) / 2, r, EJB_GOLD + (255,), EJB_BROWN + (255,), 2 * k)
        x += step


def draw_ejb_back(layer, w, h, index, count, opts):
    """The sand behind the jewel board: warm light falling from the top, a
    frieze of gold diamonds along the top and the bottom, faint dunes."""
    k = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    for y in range(h):
        d.line((0, y, w, y), fill=mix(EJB_PARCHMENT, EJB_SAND, y / max(1, h - 1)) + (255,))
    for n, (fy, amp) in enumerate(((0.62, 18), (0.74, 24), (0.86, 14))):
        col = darker(EJB_SAND, 0.93 - n * 0.04)
        pts = [(x, h * fy + amp * k * math.sin(x / (90.0 * k) + n * 1.7)) for x in range(0, w + 10 * k, 10 * k)]
        d.polygon(pts + [(w, h), (0, h)], fill=col + (255,))
    _ejb_frieze(d, 6 * k, 30 * k, w, k)
    _ejb_frieze(d, h - 30 * k, h - 6 * k, w, k)
    d.rectangle((0, 0, w - 1, h - 1), outline=EJB_BROWN + (255,), width=3 * k)


def draw_ejb_frame(layer, w, h, index, count, opts):
    """The carved tablet under the board: deep brown wood, a gold inlay line,
    a darker recess (recess=x,y,w,h) where the squares lie, and medallions in
    the two lower corners (the upper ones hold border jewels)."""
    k = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=22 * k, fill=darker(EJB_BROWN, 0.8) + (255,))
    d.rounded_rectangle((4 * k, 4 * k, w - 5 * k, h - 5 * k), radius=20 * k, fill=EJB_BROWN + (255,))
    wood_grain(d, (10 * k, 10 * k, w - 10 * k, h - 10 * k), EJB_BROWN, 7)
    d.rounded_rectangle((12 * k, 12 * k, w - 13 * k, h - 13 * k), radius=14 * k, outline=EJB_GOLD + (255,),
                        width=3 * k)
    rx, ry, rw, rh = [int(v) * k for v in opts.get("recess", "60,38,336,336").split(",")]
    d.rounded_rectangle((rx, ry, rx + rw, ry + rh), radius=8 * k, fill=darker(EJB_BROWN, 0.6) + (255,),
                        outline=darker(EJB_GOLD, 0.7) + (255,), width=2 * k)
    for cx, cy in ((26 * k, h - 27 * k), (w - 27 * k, h - 27 * k)):
        d.ellipse((cx - 9 * k, cy - 9 * k, cx + 9 * k, cy + 9 * k), fill=EJB_GOLD + (255,),
                  outline=darker(EJB_GOLD) + (255,), width=2 * k)
        shape_outline(d, "diamond", cx, cy, 5 * k, EJB_TEAL + (255,), darker(EJB_TEAL) + (255,), k)


def draw_ejb_banner(layer, w, h, index, count, opts):
    """A gold ribbon with the text= in deep brown (the good-work picture)."""
    k = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    notch = h * 0.25
    body = [(notch, h * 0.12), (w - notch, h * 0.12), (w - 1, h * 0.5), (w - notch, h * 0.88),
            (notch, h * 0.88), (0, h * 0.5)]
    d.polygon(body, fill=darker(EJB_GOLD, 0.75) + (255,))
    e = 6 * k
    inner = [(notch + e, h * 0.12 + e), (w - notch - e, h * 0.12 + e), (w - 1.6 * e, h * 0.5),
             (w - notch - e, h * 0.88 - e), (notch + e, h * 0.88 - e), (1.6 * e, h * 0.5)]
    d.polygon(inner, fill=EJB_GOLD + (255,), outline=lighter(EJB_GOLD, 0.5) + (255,))
    for x in (notch * 0.6, w - notch * 0.6):
        shape_outline(d, "star", x, h * 0.5, h * 0.14, EJB_PARCHMENT + (255,), EJB_BROWN + (255,), 2 * k)
    draw_text(d, (notch * 1.2, h * 0.18, w - notch * 1.2, h * 0.82), opts.get("text", ""),
              fill=EJB_BROWN + (255,), outline=EJB_PARCHMENT + (255,))


def draw_ejb_balloon(layer, w, h, index, count, opts):
    """A parchment speech balloon. tip=x,y is the point its tail touches,
    body=x0,y0,x1,y1 its rounded body; text= (lines split at "|") fills the
    body above the row of the check box, whose label= stands at labelat=
    (the check box itself and the done button are sprites)."""
    k = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    x0, y0, x1, y1 = [int(v) * k for v in opts["body"].split(",")]
    tx, ty = [int(v) * k for v in opts["tip"].split(",")]
    if ty > y1:
        # The tail leaves the bottom edge above the tip.
        bx = min(max(tx - 13 * k, x0 + 20 * k), x1 - 40 * k)
        tail = [(bx, y1 - 4 * k), (bx + 26 * k, y1 - 4 * k), (tx, ty)]
        inner = [(bx + 5 * k, y1 - 6 * k), (bx + 21 * k, y1 - 6 * k), (tx, ty - 7 * k)]
    else:
        # The tail leaves the top-left corner towards a tip above it.
        tail = [(x0 + 6 * k, y0 + 34 * k), (x0 + 40 * k, y0 + 4 * k), (tx, ty)]
        inner = [(x0 + 10 * k, y0 + 30 * k), (x0 + 36 * k, y0 + 7 * k), (tx + 6 * k, ty + 6 * k)]
    d.polygon(tail, fill=EJB_BROWN + (255,))
    d.rounded_rectangle((x0, y0, x1, y1), radius=16 * k, fill=EJB_BROWN + (255,))
    d.rounded_rectangle((x0 + 3 * k, y0 + 3 * k, x1 - 3 * k, y1 - 3 * k), radius=13 * k,
                        fill=EJB_PARCHMENT + (255,))
    d.polygon(inner, fill=EJB_PARCHMENT + (255,))
    d.line((x0 + 16 * k, y0 + 9 * k, x1 - 16 * k, y0 + 9 * k), fill=EJB_GOLD + (255,), width=2 * k)
    lines = opts.get("text", "").split("|")
    top = y0 + 13 * k
    bottom = int(opts.get("textbottom", "0")) * k or y1 - 36 * k
    step = (bottom - top) / max(1, len(lines))
    boxes = [(x0 + 8 * k, top + i * step, x1 - 8 * k, top + (i + 1) * step) for i in range(len(lines))]
    # Every line at the size of the longest, so that the text reads as one.
    size = min(fitting_size(d, box, line, 15 * k) for box, line in zip(boxes, lines))
    for box, line in zip(boxes, lines):
        draw_text(d, box, line, fill=EJB_BROWN + (255,), max_size=size)
    label = opts.get("label")
    if label:
        lx, ly = [int(v) * k for v in opts["labelat"].split(",")]
        draw_text(d, (lx, ly, lx + 72 * k, ly + 18 * k), label, fill=EJB_TEAL + (255,), max_size=14 * k)


def draw_ejb_checkbox(layer, w, h, index, count, opts):
    """A check box: frame 0 empty, frame 1 ticked."""
    k = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    d.rounded_rectangle((k, k, w - 2 * k, h - 2 * k), radius=3 * k, fill=EJB_PARCHMENT + (255,),
                        outline=EJB_BROWN + (255,), width=2 * k)
    if index == 1:
        d.line((4 * k, h * 0.5, w * 0.42, h - 5 * k, w - 4 * k, 4 * k), fill=EJB_TEAL + (255,), width=3 * k)


DRAWERS["ejb_back"] = draw_ejb_back
DRAWERS["ejb_frame"] = draw_ejb_frame
DRAWERS["ejb_banner"] = draw_ejb_banner
DRAWERS["ejb_balloon"] = draw_ejb_balloon
DRAWERS["ejb_checkbox"] = draw_ejb_checkbox


# The search screens' helps and decorations: the first-time balloons (a
# parchment balloon whose "No more tips" label stands left of the tick box,
# which is a sprite like the done button), the two sparkles a hint throws,
# and the base camp's ambient sheets: the campfire's flame and a sign that
# swings on its post (one full swing through the sheet, so the loop is seamless).


def draw_search_balloon(layer, w, h, index, count, opts):
    """A first-time balloon of a search screen: the jewel board's balloon
    drawing without its label, then label= centred in labelbox=x0,y0,x1,y1."""
    body = dict(opts)
    label = body.pop("label", None)
    draw_ejb_balloon(layer, w, h, index, count, body)
    if label:
        k = SUPERSAMPLE
        d = ImageDraw.Draw(layer)
        x0, y0, x1, y1 = [int(v) * k for v in opts["labelbox"].split(",")]
        draw_text(d, (x0, y0, x1, y1), label, fill=EJB_TEAL + (255,), max_size=13 * k)


def draw_hint_star(layer, w, h, index, count, opts):
    """A hint sparkle: a pointed star (points=4 or 5) of the colour with a
    white core, over a dark halo (edge=) so that it stands out on pale sand
    as well as in a dark temple."""
    c = parse_color(opts.get("color", "#ffd870"))
    edge = parse_color(opts.get("edge", "#3a1c08"))
    cx, cy = w / 2, h / 2
    r = min(w, h) * 0.5
    points = int(opts.get("points", "4"))

    def star(scale, inner):
        pts = []
        for i in range(points * 2):
            a = math.pi * i / points - math.pi / 2
            rr = r * scale if i % 2 == 0 else r * inner
            pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        return pts
    halo = Image.new("RGBA", (w, h), edge + (0,))
    ImageDraw.Draw(halo).polygon(star(0.98, 0.42), fill=edge + (230,))
    layer.alpha_composite(halo.filter(ImageFilter.GaussianBlur(max(1, w // 24))))
    d = ImageDraw.Draw(layer)
    d.polygon(star(0.9, 0.3), fill=c + (255,))
    d.polygon(star(0.55, 0.2), fill=lighter(c, 0.55) + (255,))
    core = r * 0.18
    d.ellipse((cx - core, cy - core, cx + core, cy + core), fill=(255, 255, 255, 255))


def draw_camp_flame(layer, w, h, index, count, opts):
    """One frame of a campfire flame: three tongues (red, orange, yellow)
    that sway and stretch from frame to frame above a glowing base."""
    d = ImageDraw.Draw(layer)
    t = 2 * math.pi * index / max(1, count)
    base = h * 0.92
    for gr in range(5, 0, -1):
        rr = w * 0.09 * gr
        d.ellipse((w / 2 - rr, base - rr * 0.5, w / 2 + rr, base + rr * 0.3), fill=(255, 170, 60, 18 + 8 * (5 - gr)))
    layers = [((200, 60, 30), 0.42, 0.95, 0.0), ((240, 130, 40), 0.32, 0.78, 1.3), ((255, 220, 110), 0.2, 0.55, 2.6)]
    for col, half, tall, phase in layers:
        sway = math.sin(t + phase) * w * 0.1
        stretch = 1.0 + 0.12 * math.sin(2 * t + phase)
        height = h * tall * stretch
        left, right = [], []
        for k in range(17):
            u = k / 16.0
            # A teardrop: round at the base, drawn out to a swaying tip.
            width = w * half * (1.0 - u) ** 0.9 * (0.75 + 0.45 * math.sin(math.pi * min(1.0, u * 1.8)))
            width *= 1.0 + 0.12 * math.sin(3 * t + phase + u * 6)
            cx = w / 2 + sway * u * u
            y = base - height * u
            left.append((cx - width, y))
            right.append((cx + width, y))
        d.polygon(left + right[::-1], fill=col + (235,))


def draw_camp_sign(layer, w, h, index, count, opts):
    """One frame of the camp's sign: a wooden post and arm that stand still,
    and a board with text= hanging from the arm on two ropes, turned about
    its hook through one full swing over the sheet (frame 0 upright)."""
    k = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    wood = (138, 92, 52)
    lw = 2 * k
    # The post and its arm.
    _obj_box(d, (w * 0.06, h * 0.04, w * 0.13, h * 0.99), wood, lw)
    _obj_box(d, (w * 0.06, h * 0.04, w * 0.96, h * 0.1), wood, lw)
    _obj_poly(d, [(w * 0.13, h * 0.1), (w * 0.13, h * 0.3), (w * 0.33, h * 0.1)], wood, lw)
    hx, hy = w * 0.56, h * 0.1
    angle = math.radians(10) * math.sin(2 * math.pi * index / max(1, count))
    ca, sa = math.cos(angle), math.sin(angle)

    def turn(x, y):
        return (hx + (x - hx) * ca - (y - hy) * sa, hy + (x - hx) * sa + (y - hy) * ca)

    bw, top, bottom = w * 0.3, h * 0.3, h * 0.56
    for side in (-1, 1):
        d.line([turn(hx, hy), turn(hx + side * bw * 0.8, top)], fill=SEARCH_OUTLINE + (255,), width=lw)
    board = [turn(hx - bw, top), turn(hx + bw, top), turn(hx + bw, bottom), turn(hx - bw, bottom)]
    d.polygon(board, fill=(176, 124, 72, 255), outline=SEARCH_OUTLINE + (255,))
    d.line(board + [board[0]], fill=SEARCH_OUTLINE + (255,), width=lw)
    inner = [turn(hx - bw + 3 * k, top + 3 * k), turn(hx + bw - 3 * k, top + 3 * k),
             turn(hx + bw - 3 * k, bottom - 3 * k), turn(hx - bw + 3 * k, bottom - 3 * k)]
    d.line(inner + [inner[0]], fill=SEARCH_GOLD + (255,), width=max(1, k))
    # The text on its own layer, turned with the board.
    text = opts.get("text", "CAMP")
    tw, th = int(bw * 2), int(bottom - top)
    label = Image.new("RGBA", (tw, th), (0, 0, 0, 0))
    draw_text(ImageDraw.Draw(label), (6 * k, 4 * k, tw - 6 * k, th - 4 * k), text, fill=SEARCH_BROWN + (255,),
              max_size=int(th * 0.6))
    label = label.rotate(-math.degrees(angle), resample=Image.BICUBIC, expand=True)
    cx, cy = turn(hx, (top + bottom) / 2)
    layer.alpha_composite(label, (int(cx - label.width / 2), int(cy - label.height / 2)))


DRAWERS["search_balloon"] = draw_search_balloon
DRAWERS["hint_star"] = draw_hint_star
DRAWERS["camp_flame"] = draw_camp_flame
DRAWERS["camp_sign"] = draw_camp_sign


# ---------------------------------------------------------------- the level-complete tally

def draw_tally_panel(layer, w, h, index, count, opts):
    """The level-complete tally's back picture: a dark wooden board in a gilt
    double frame, a band under the title (banner=x0,y0,x1,y1), a gold rule
    between the bonus rows and the totals (rule=y) and a row of small gold
    diamonds under it, in unscaled pixels. The texts are the dialog's."""
    k = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    for y in range(h):
        t = y / max(1, h - 1)
        d.line((0, y, w, y), fill=mix((98, 64, 38), (58, 36, 20), t) + (255,))
    for i in range(0, w, 9 * k):
        d.line((i, 0, i + 40 * k, h), fill=(88, 56, 32, 255), width=k)
    d.rounded_rectangle((k, k, w - 2 * k, h - 2 * k), radius=14 * k, outline=EJB_GOLD + (255,), width=3 * k)
    d.rounded_rectangle((7 * k, 7 * k, w - 8 * k, h - 8 * k), radius=10 * k,
                        outline=darker(EJB_GOLD, 0.7) + (255,), width=k)
    # The title's band lies under the dialog's title text (left-aligned from
    # x 62), the seal beside it at the right.
    bx0, by0, bx1, by1 = [int(v) * k for v in opts.get("banner", "40,12,360,40").split(",")]
    d.rounded_rectangle((bx0, by0, bx1, by1), radius=8 * k,
                        fill=mix(EJB_BROWN, EJB_GOLD, 0.25) + (255,), outline=EJB_GOLD + (255,), width=k)
    rule = int(opts.get("rule", "180")) * k
    d.line((36 * k, rule, w - 36 * k, rule), fill=EJB_GOLD + (255,), width=2 * k)
    for i in range(7):
        cx = w // 2 + (i - 3) * 16 * k
        d.polygon(polygon("diamond", cx, rule + 5 * k, 3 * k), fill=EJB_GOLD + (255,))
    for cx in (24 * k, w - 24 * k):
        for cy in (24 * k, h - 24 * k):
            d.polygon(polygon("diamond", cx, cy, 5 * k), fill=EJB_GOLD + (255,),
                      outline=darker(EJB_GOLD) + (255,))


def draw_tally_seal(layer, w, h, index, count, opts):
    """A gold wax seal with the letter Z, as a button strip: 0 normal,
    1 pressed, 2 hover, 3 disabled."""
    k = SUPERSAMPLE
    d = ImageDraw.Draw(layer)
    col = EJB_GOLD
    if index == 1:
        col = darker(col, 0.75)
    elif index == 2:
        col = lighter(col, 0.3)
    elif index == 3:
        col = (150, 140, 120)
    r = min(w, h) // 2 - 2 * k
    cx, cy = w // 2, h // 2
    for i in range(16):
        a = math.tau * i / 16
        sx, sy = cx + math.cos(a) * r * 0.88, cy + math.sin(a) * r * 0.88
        d.ellipse((sx - r * 0.18, sy - r * 0.18, sx + r * 0.18, sy + r * 0.18), fill=darker(col, 0.8) + (255,))
    r = int(r * 0.9)
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=col + (255,), outline=darker(col) + (255,), width=2 * k)
    d.ellipse((cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7), outline=darker(col, 0.6) + (255,), width=k)
    draw_text(d, (cx - r * 0.6, cy - r * 0.6, cx + r * 0.6, cy + r * 0.6), opts.get("text", "Z"),
              fill=EJB_BROWN + (255,))


DRAWERS["tally_panel"] = draw_tally_panel
DRAWERS["tally_seal"] = draw_tally_seal


# ---------------------------------------------------------------- the menu's extra buttons
def draw_menu_scroll_button(layer, w, h, index, count, opts):
    """One frame of a smaller main-menu button strip in the style of the
    big ones: the same rounded face over the whole frame, with a rolled
    parchment to the left of the label."""
    draw_menu_button(layer, w, h, index, count, dict(opts, text=" "))
    d = ImageDraw.Draw(layer)
    col = parse_color(opts.get("color", "#2f6f9f"))
    edge = max(2 * SUPERSAMPLE, h // 14)
    drop = edge if index == 1 else 0
    # the parchment: a sheet between two rolls
    paper = (214, 214, 214) if index == 3 else (244, 226, 178)
    px0, px1 = int(w * 0.09), int(w * 0.27)
    py0, py1 = int(h * 0.26) + drop, int(h * 0.74) + drop
    roll = max(SUPERSAMPLE * 2, (py1 - py0) // 5)
    d.rectangle((px0 + roll // 2, py0, px1 - roll // 2, py1), fill=paper + (255,),
                outline=darker(paper, 0.5) + (255,), width=SUPERSAMPLE)
    for rx in (px0, px1 - roll):
        d.rounded_rectangle((rx, py0 - roll // 2, rx + roll, py1 + roll // 2), radius=roll // 2,
                            fill=darker(paper, 0.85) + (255,), outline=darker(paper, 0.45) + (255,),
                            width=SUPERSAMPLE)
    for i in range(3):
        ly = py0 + (py1 - py0) * (i + 1) // 4
        d.line((px0 + roll + SUPERSAMPLE * 2, ly, px1 - roll - SUPERSAMPLE * 2, ly),
               fill=darker(paper, 0.55) + (255,), width=SUPERSAMPLE)
    text_col = (205, 205, 205, 255) if index == 3 else (255, 250, 235, 255)
    if index == 1:
        col = darker(col, 0.7)
    draw_text(d, (px1 + 2 * edge, drop + 2 * edge, w - 3 * edge, h - 2 * edge),
              opts.get("text", "OK"), fill=text_col, outline=darker(col, 0.3) + (255,))


DRAWERS["menuscroll"] = draw_menu_scroll_button


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_images.py <data-folder> "
                         "<resources-folder>\n")
        return 2
    data_dir, out_dir = argv[1], argv[2]
    table = os.path.join(data_dir, "images.txt")
    try:
        entries = parse_table(table)
    except (OSError, TableError) as e:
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
            data = image_bytes(e, render_sheet(e))
        except TableError as err:
            sys.stderr.write("make_images: %s:%d: %s\n" % (table, e["line"], err))
            return 1
        if write_if_changed(os.path.join(out_dir, e["file"]), data):
            written += 1
    print("make_images: %d images, %d written" % (len(entries), written))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
