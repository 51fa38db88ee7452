"""Drawers of the hidden-object scenes for tools/make_images.py: the painted
backdrop of each search location, the props and findable items laid over it,
the scripted sheets (the camp's lantern and chest) and the ambient sheets of
every location.

Objects are Google's Noto colour emoji (Debian's fonts-noto-color-emoji,
rendered at the font's bitmap size with its own colours) or drawn here in the
same flat style, then graded into the light of their location: the camp's
late sun, the bazaar's warm shade, the temple's torchlight, the oasis' noon.
Every backdrop is crowded with painted clutter, bigger towards the viewer;
the clutter of a location never shows a kind of thing that one of its clue
names asks for, so that a name names one picture in its scene.

Every drawer paints one frame onto a transparent RGBA layer that is already
supersampled (w, h); opts holds the table's name=value options. The
backdrops work in final pixels times k = w / 800.
"""

import math
import os

from PIL import Image, ImageChops, ImageDraw, ImageEnhance, ImageFilter, ImageFont, ImageOps

EMOJI_FONTS = ["/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"]
TEXT_FONTS = ["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
              "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"]

SAND = (232, 213, 163)
PARCHMENT = (244, 232, 200)
BROWN = (74, 47, 27)
TEAL = (47, 127, 122)
GOLD = (217, 164, 65)
INK = (46, 28, 16)


class ArtError(Exception):
    """A table line whose picture cannot be drawn."""


# ---------------------------------------------------------------- helpers


def _mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def _dark(c, f=0.6):
    return tuple(int(v * f) for v in c)


def _light(c, f=0.4):
    return tuple(int(v + (255 - v) * f) for v in c)


def _a(c, alpha=255):
    return tuple(c[:3]) + (alpha,)


def _rng(seed):
    """A small deterministic generator: the same picture from the same seed."""
    state = [seed & 0x7FFFFFFF or 1]

    def draw():
        state[0] = (state[0] * 1103515245 + 12345) & 0x7FFFFFFF
        return state[0] / 0x7FFFFFFF
    return draw


def _vgrad(d, box, top, bottom, alpha=255):
    x0, y0, x1, y1 = [int(v) for v in box]
    for y in range(y0, y1):
        t = (y - y0) / max(1, y1 - y0 - 1)
        d.line((x0, y, x1, y), fill=_a(_mix(top, bottom, t), alpha))


def _blur_layer(size, painter, radius):
    """A layer painted by painter(draw) and blurred; transparent pixels are
    left black, so use it for shadows and glows of one colour."""
    glow = Image.new("RGBA", size, (0, 0, 0, 0))
    painter(ImageDraw.Draw(glow))
    return glow.filter(ImageFilter.GaussianBlur(radius))


def _over(dst, img, xy=(0, 0)):
    """img laid over dst at xy: alpha compositing onto a transparent layer,
    or onto an opaque picture (the backdrops paint on RGB, where translucent
    shapes blend)."""
    xy = (int(xy[0]), int(xy[1]))
    if dst.mode == "RGBA":
        # alpha_composite wants the source inside the destination.
        box = (max(0, xy[0]), max(0, xy[1]), min(dst.width, xy[0] + img.width), min(dst.height, xy[1] + img.height))
        if box[0] >= box[2] or box[1] >= box[3]:
            return
        part = img.crop((box[0] - xy[0], box[1] - xy[1], box[2] - xy[0], box[3] - xy[1]))
        dst.alpha_composite(part, (box[0], box[1]))
    else:
        dst.paste(img, xy, img)


_EMOJI = {}


def _emoji_font():
    for path in EMOJI_FONTS:
        if os.path.exists(path):
            return ImageFont.truetype(path, 109)
    raise ArtError("the Noto colour emoji font is missing (install fonts-noto-color-emoji)")


def emoji(code):
    """The emoji of code ("1F511", or code points joined by "-") as an RGBA
    picture cropped to its pixels, at the font's bitmap size."""
    if code not in _EMOJI:
        text = "".join(chr(int(p, 16)) for p in code.split("-"))
        im = Image.new("RGBA", (160, 160), (0, 0, 0, 0))
        ImageDraw.Draw(im).text((4, 4), text, font=_emoji_font(), embedded_color=True)
        box = im.getbbox()
        if box is None:
            raise ArtError("the emoji font has no picture for %s" % code)
        _EMOJI[code] = im.crop(box)
    return _EMOJI[code]


# The light of each location: a colour the objects are multiplied towards,
# how far, how much colour they lose and their brightness; haze is the colour
# far objects fade into.
LIGHT = {
    "BaseCamp": dict(tint=(255, 222, 172), amount=0.42, grey=0.18, bright=1.0, haze=(236, 214, 176)),
    "Market": dict(tint=(255, 212, 156), amount=0.38, grey=0.16, bright=0.98, haze=(232, 206, 160)),
    "Temple": dict(tint=(232, 164, 108), amount=0.62, grey=0.3, bright=0.84, haze=(92, 70, 56)),
    "Oasis": dict(tint=(220, 242, 226), amount=0.22, grey=0.08, bright=1.02, haze=(226, 230, 208)),
}


def grade(img, loc, far=0.0, strength=1.0):
    """img in the light of location loc; far (0..1) fades it towards the
    location's haze, strength scales the grade (items take a little less, so
    that they stay what they are)."""
    light = LIGHT.get(loc, LIGHT["BaseCamp"])
    alpha = img.getchannel("A")
    rgb = img.convert("RGB")
    mult = ImageChops.multiply(rgb, Image.new("RGB", rgb.size, light["tint"]))
    rgb = Image.blend(rgb, mult, min(1.0, light["amount"] * strength))
    grey = ImageChops.multiply(ImageOps.grayscale(rgb).convert("RGB"), Image.new("RGB", rgb.size, light["tint"]))
    rgb = Image.blend(rgb, grey, min(1.0, light["grey"] * strength))
    rgb = ImageEnhance.Brightness(rgb).enhance(1.0 + (light["bright"] - 1.0) * strength)
    if far > 0:
        rgb = Image.blend(rgb, Image.new("RGB", rgb.size, light["haze"]), min(0.85, far))
    out = rgb.convert("RGBA")
    out.putalpha(alpha)
    return out


def fitted(img, w, h, angle=0.0, flip=False):
    """img turned by angle degrees (and mirrored) and scaled to fit w by h."""
    if flip:
        img = ImageOps.mirror(img)
    if angle:
        img = img.rotate(angle, resample=Image.BICUBIC, expand=True)
        box = img.getbbox()
        if box:
            img = img.crop(box)
    scale = min(w / img.width, h / img.height)
    return img.resize((max(1, int(img.width * scale)), max(1, int(img.height * scale))), Image.LANCZOS)


def shadow_under(layer, cx, base, width, alpha=90, k=4):
    """A soft contact shadow: an ellipse under an object whose foot is at
    (cx, base), width wide."""
    pad = int(6 * k)
    w, h = int(width + 2 * pad), int(width * 0.28 + 2 * pad)
    sh = _blur_layer((w, h), lambda d: d.ellipse((pad, pad, w - pad, h - pad), fill=(40, 24, 10, alpha)), 3 * k)
    _over(layer, sh, (cx - w / 2, base - h / 2))


def put(layer, img, cx, base, shadow=True, k=4):
    """Pastes img with its bottom centre at (cx, base), over a shadow."""
    if shadow:
        shadow_under(layer, cx, base - img.height * 0.04, img.width * 0.9, k=k)
    _over(layer, img, (cx - img.width / 2, base - img.height))


# ---------------------------------------------------------------- drawn objects
# Objects the emoji font lacks, drawn in its manner: flat colours, a lighter
# face, a darker side, no black outline.


def _thing_mask(d, w, h, frame, frames, col):
    """A golden funeral mask: a face with a brow, a straight nose, slit eyes
    and a headdress striped in teal."""
    gold = col or (228, 176, 54)
    cx = w / 2
    # The headdress behind the face.
    d.polygon([(w * 0.1, h * 0.2), (w * 0.9, h * 0.2), (w * 0.98, h * 0.92), (w * 0.02, h * 0.92)],
              fill=_a(_dark(gold, 0.8)))
    for i in range(6):
        x0 = w * (0.06 + 0.14 * i)
        d.polygon([(x0, h * 0.25), (x0 + w * 0.06, h * 0.25), (x0 + w * 0.02, h * 0.92), (x0 - w * 0.04, h * 0.92)],
                  fill=_a(TEAL))
    d.ellipse((w * 0.08, h * 0.0, w * 0.92, h * 0.45), fill=_a(_dark(gold, 0.85)))
    # The face.
    d.ellipse((w * 0.22, h * 0.08, w * 0.78, h * 0.86), fill=_a(gold))
    d.ellipse((w * 0.26, h * 0.1, w * 0.6, h * 0.62), fill=_a(_light(gold, 0.3)))
    for side in (-1, 1):
        ex = cx + side * w * 0.13
        d.polygon([(ex - w * 0.09, h * 0.4), (ex + w * 0.09, h * 0.4), (ex + w * 0.05, h * 0.46),
                   (ex - w * 0.07, h * 0.46)], fill=_a((40, 26, 14)))
        d.line((ex - w * 0.1, h * 0.33, ex + w * 0.1, h * 0.31 + side * 0), fill=_a(_dark(gold, 0.55)),
               width=max(1, int(w * 0.03)))
    d.polygon([(cx, h * 0.42), (cx + w * 0.05, h * 0.62), (cx - w * 0.05, h * 0.62)], fill=_a(_dark(gold, 0.8)))
    d.line((cx - w * 0.08, h * 0.72, cx + w * 0.08, h * 0.72), fill=_a(_dark(gold, 0.5)), width=max(1, int(w * 0.035)))
    # The beard.
    d.rectangle((cx - w * 0.05, h * 0.84, cx + w * 0.05, h * 0.99), fill=_a(TEAL))


def _thing_lantern(d, w, h, frame, frames, col):
    """A hurricane lantern; frames step from dark to lit."""
    glow = frame / max(1, frames - 1)
    metal = col or (96, 104, 112)
    cx = w / 2
    lw = max(2, int(w * 0.04))
    d.arc((cx - w * 0.22, h * 0.0, cx + w * 0.22, h * 0.28), 180, 360, fill=_a(_dark(metal)), width=lw)
    d.polygon([(w * 0.26, h * 0.2), (w * 0.74, h * 0.2), (w * 0.64, h * 0.1), (w * 0.36, h * 0.1)],
              fill=_a(metal))
    glass = _mix((150, 170, 170), (255, 226, 120), glow)
    d.ellipse((w * 0.2, h * 0.2, w * 0.8, h * 0.82), fill=_a(glass))
    d.ellipse((w * 0.27, h * 0.26, w * 0.45, h * 0.55), fill=_a(_light(glass, 0.45), 200))
    if glow > 0:
        for r in range(4, 0, -1):
            rr = w * 0.07 * r * glow
            d.ellipse((cx - rr, h * 0.52 - rr * 1.3, cx + rr, h * 0.52 + rr), fill=(255, 220, 120, int(50 * glow)))
        d.polygon([(cx, h * 0.36), (cx + w * 0.07, h * 0.56), (cx - w * 0.07, h * 0.56)],
                  fill=_a(_mix((200, 120, 60), (255, 250, 210), glow)))
    for x in (w * 0.22, cx, w * 0.78):
        d.line((x, h * 0.2, x, h * 0.82), fill=_a(_dark(metal, 0.8)), width=lw)
    d.rounded_rectangle((w * 0.16, h * 0.8, w * 0.84, h * 0.98), radius=w * 0.05, fill=_a(_dark(metal, 0.8)))
    d.rectangle((w * 0.2, h * 0.82, w * 0.8, h * 0.86), fill=_a(_light(metal, 0.2)))


def _thing_chest(d, w, h, frame, frames, col):
    """A brass-bound chest; frame 0 shut, the last frame wide open."""
    wood = col or (150, 92, 48)
    t = frame / max(1, frames - 1)
    top = h * 0.46
    d.rectangle((w * 0.04, top, w * 0.96, h * 0.98), fill=_a(wood))
    d.rectangle((w * 0.04, top, w * 0.96, top + h * 0.06), fill=_a(_light(wood, 0.2)))
    for yy in (0.64, 0.8):
        d.line((w * 0.04, h * yy, w * 0.96, h * yy), fill=_a(_dark(wood, 0.75)), width=max(1, int(h * 0.015)))
    for bx in (0.12, 0.82):
        d.rectangle((w * bx, top, w * (bx + 0.06), h * 0.98), fill=_a(GOLD))
    lid = h * 0.3
    lift = lid * 1.5 * t
    if t > 0.3:
        d.rectangle((w * 0.07, top - h * 0.02, w * 0.93, top + h * 0.08), fill=(36, 20, 10, 255))
        for i in range(5):
            gx = w * (0.2 + 0.14 * i)
            d.ellipse((gx, top - h * 0.06, gx + w * 0.1, top + h * 0.03), fill=_a((250, 206, 80)))
    d.rounded_rectangle((w * 0.04, top - lid - lift, w * 0.96, top - lift * 0.55), radius=h * 0.1,
                        fill=_a(_mix(wood, (110, 64, 32), 0.2 + 0.3 * t)))
    d.rectangle((w * 0.04, top - lift * 0.55 - h * 0.05, w * 0.96, top - lift * 0.55), fill=_a(_dark(wood, 0.8)))
    for bx in (0.12, 0.82):
        d.rectangle((w * bx, top - lid - lift, w * (bx + 0.06), top - lift * 0.55), fill=_a(GOLD))
    d.rounded_rectangle((w * 0.45, top - h * 0.06, w * 0.55, top + h * 0.12), radius=w * 0.02, fill=_a(GOLD))
    d.ellipse((w * 0.485, top + h * 0.02, w * 0.515, top + h * 0.07), fill=_a((40, 24, 12)))


def _thing_coin(d, w, h, frame, frames, col):
    """The game's gold coin, as on the left panel: a Z struck in gold."""
    g = col or (232, 182, 52)
    d.ellipse((0, 0, w - 1, h - 1), fill=_a(_dark(g, 0.7)))
    d.ellipse((w * 0.04, h * 0.02, w * 0.96, h * 0.92), fill=_a(g))
    d.ellipse((w * 0.18, h * 0.14, w * 0.82, h * 0.78), fill=_a(_light(g, 0.25)))
    f = _text_font(int(h * 0.5))
    d.text((w / 2, h * 0.47), "Z", font=f, fill=_a(_dark(g, 0.5)), anchor="mm")
    d.ellipse((w * 0.22, h * 0.12, w * 0.4, h * 0.28), fill=(255, 250, 220, 200))


def _thing_gem(d, w, h, frame, frames, col):
    """A cut jewel: a crown of facets over a pointed pavilion."""
    c = col or (48, 192, 112)
    top, girdle = h * 0.06, h * 0.36
    d.polygon([(w * 0.22, top), (w * 0.78, top), (w * 0.98, girdle), (w * 0.5, h * 0.98), (w * 0.02, girdle)],
              fill=_a(_dark(c, 0.7)))
    d.polygon([(w * 0.22, top), (w * 0.78, top), (w * 0.98, girdle), (w * 0.02, girdle)], fill=_a(_light(c, 0.25)))
    d.polygon([(w * 0.36, top), (w * 0.64, top), (w * 0.72, girdle), (w * 0.28, girdle)], fill=_a(_light(c, 0.55)))
    d.polygon([(w * 0.02, girdle), (w * 0.5, h * 0.98), (w * 0.36, girdle)], fill=_a(c))
    d.polygon([(w * 0.64, girdle), (w * 0.5, h * 0.98), (w * 0.98, girdle)], fill=_a(_dark(c, 0.55)))
    d.polygon([(w * 0.4, top + h * 0.04), (w * 0.5, top + h * 0.04), (w * 0.44, girdle * 0.8)],
              fill=(255, 255, 255, 220))


def _thing_rug(d, w, h, frame, frames, col):
    """A rug lying in perspective, with a border and a diamond medallion."""
    c = col or (168, 56, 48)
    d.polygon([(w * 0.1, 0), (w * 0.9, 0), (w, h), (0, h)], fill=_a(c))
    d.polygon([(w * 0.16, h * 0.14), (w * 0.84, h * 0.14), (w * 0.91, h * 0.86), (w * 0.09, h * 0.86)],
              fill=_a(_mix(c, (30, 50, 90), 0.55)))
    d.polygon([(w * 0.22, h * 0.26), (w * 0.78, h * 0.26), (w * 0.83, h * 0.74), (w * 0.17, h * 0.74)],
              fill=_a(c))
    cx, cy = w / 2, h / 2
    d.polygon([(cx, h * 0.3), (cx + w * 0.16, cy), (cx, h * 0.7), (cx - w * 0.16, cy)], fill=_a(GOLD))
    d.polygon([(cx, h * 0.4), (cx + w * 0.07, cy), (cx, h * 0.6), (cx - w * 0.07, cy)], fill=_a(TEAL))
    for i in range(14):
        fx = w * (0.02 + i * 0.07)
        d.line((fx, h, fx - w * 0.01, h * 1.0), fill=_a(PARCHMENT), width=2)


def _thing_table(d, w, h, frame, frames, col):
    """A folding camp table seen a little from above."""
    c = col or (150, 100, 58)
    d.polygon([(w * 0.04, h * 0.1), (w * 0.96, h * 0.1), (w, h * 0.3), (0, h * 0.3)], fill=_a(_light(c, 0.15)))
    d.rectangle((0, h * 0.3, w, h * 0.4), fill=_a(_dark(c, 0.8)))
    for lx in (0.05, 0.9):
        d.polygon([(w * lx, h * 0.4), (w * (lx + 0.05), h * 0.4), (w * (lx + 0.07), h), (w * (lx + 0.02), h)],
                  fill=_a(_dark(c, 0.7)))
    d.line((w * 0.1, h * 0.45, w * 0.92, h * 0.95), fill=_a(_dark(c, 0.6)), width=max(2, int(h * 0.03)))
    d.line((w * 0.92, h * 0.45, w * 0.1, h * 0.95), fill=_a(_dark(c, 0.6)), width=max(2, int(h * 0.03)))


def _thing_sacks(d, w, h, frame, frames, col):
    """Two tied grain sacks leaning together, one spilling its grain."""
    c = col or (206, 178, 122)
    for i, (x0, x1, top) in enumerate(((0.0, 0.62, 0.12), (0.38, 1.0, 0.25))):
        cc = c if i == 0 else _dark(c, 0.88)
        d.polygon([(w * (x0 + 0.14), h * (top + 0.12)), (w * (x1 - 0.14), h * (top + 0.12)),
                   (w * x1, h * 0.97), (w * x0, h * 0.97)], fill=_a(cc))
        d.ellipse((w * x0, h * 0.55, w * x1, h * 1.0), fill=_a(cc))
        d.polygon([(w * (x0 + 0.18), h * top), (w * (x1 - 0.18), h * top), (w * (x1 - 0.22), h * (top + 0.14)),
                   (w * (x0 + 0.22), h * (top + 0.14))], fill=_a(_dark(cc, 0.85)))
        d.line((w * (x0 + 0.17), h * (top + 0.13), w * (x1 - 0.17), h * (top + 0.13)), fill=_a(BROWN),
               width=max(2, int(h * 0.03)))
        d.ellipse((w * (x0 + 0.2), h * 0.5, w * (x0 + 0.34), h * 0.7), fill=_a(_light(cc, 0.25), 160))
    d.ellipse((w * 0.55, h * 0.86, w * 1.0, h * 1.0), fill=_a((230, 200, 120)))


def _thing_pots(d, w, h, frame, frames, col):
    """Three stacked clay pots of the market, the middle one painted."""
    c = col or (190, 104, 60)
    for i, (x0, x1, y0, y1) in enumerate(((0.0, 0.5, 0.38, 1.0), (0.45, 1.0, 0.46, 1.0), (0.2, 0.72, 0.0, 0.5))):
        cc = _mix(c, (150, 80, 40), 0.3 * i)
        d.ellipse((w * x0, h * (y0 + (y1 - y0) * 0.18), w * x1, h * y1), fill=_a(cc))
        nx0, nx1 = x0 + (x1 - x0) * 0.3, x1 - (x1 - x0) * 0.3
        d.rectangle((w * nx0, h * y0, w * nx1, h * (y0 + (y1 - y0) * 0.3)), fill=_a(_dark(cc, 0.9)))
        d.ellipse((w * (nx0 - 0.02), h * (y0 - 0.02), w * (nx1 + 0.02), h * (y0 + 0.05)), fill=_a(_light(cc, 0.1)))
        d.line((w * (x0 + 0.04), h * (y0 + (y1 - y0) * 0.62), w * (x1 - 0.04), h * (y0 + (y1 - y0) * 0.62)),
               fill=_a(TEAL if i == 2 else PARCHMENT), width=max(2, int(h * 0.03)))
        d.ellipse((w * (x0 + 0.08), h * (y0 + (y1 - y0) * 0.3), w * (x0 + 0.16), h * (y0 + (y1 - y0) * 0.55)),
                  fill=_a(_light(cc, 0.35), 150))


def _thing_statue(d, w, h, frame, frames, col):
    """A seated stone guardian with a jackal's head, on a plinth."""
    c = col or (176, 150, 112)
    d.rectangle((w * 0.05, h * 0.84, w * 0.95, h), fill=_a(_dark(c, 0.8)))
    d.rectangle((w * 0.05, h * 0.84, w * 0.95, h * 0.88), fill=_a(_light(c, 0.15)))
    d.rounded_rectangle((w * 0.22, h * 0.55, w * 0.8, h * 0.86), radius=w * 0.06, fill=_a(c))
    d.rounded_rectangle((w * 0.3, h * 0.24, w * 0.7, h * 0.62), radius=w * 0.08, fill=_a(_light(c, 0.1)))
    d.rectangle((w * 0.22, h * 0.7, w * 0.85, h * 0.78), fill=_a(_dark(c, 0.85)))
    # The head: muzzle and two tall ears.
    d.ellipse((w * 0.34, h * 0.1, w * 0.66, h * 0.3), fill=_a(c))
    d.polygon([(w * 0.6, h * 0.16), (w * 0.86, h * 0.22), (w * 0.62, h * 0.26)], fill=_a(c))
    for ex in (0.38, 0.54):
        d.polygon([(w * ex, h * 0.14), (w * (ex + 0.05), h * 0.0), (w * (ex + 0.1), h * 0.14)], fill=_a(c))
    d.ellipse((w * 0.55, h * 0.15, w * 0.6, h * 0.19), fill=_a((40, 200, 180)))
    d.rectangle((w * 0.3, h * 0.3, w * 0.7, h * 0.36), fill=_a(GOLD))
    d.rectangle((w * 0.33, h * 0.36, w * 0.67, h * 0.4), fill=_a(TEAL))


def _thing_altar(d, w, h, frame, frames, col):
    """A stone altar: a slab on a carved block, a gold band of glyphs."""
    c = col or (170, 146, 110)
    d.rectangle((w * 0.08, h * 0.3, w * 0.92, h), fill=_a(c))
    d.rectangle((w * 0.5, h * 0.3, w * 0.92, h), fill=_a(_dark(c, 0.85)))
    d.rectangle((0, h * 0.14, w, h * 0.32), fill=_a(_light(c, 0.15)))
    d.rectangle((0, h * 0.0, w, h * 0.16), fill=_a(_light(c, 0.3)))
    d.rectangle((w * 0.12, h * 0.48, w * 0.88, h * 0.62), fill=_a(GOLD))
    for i in range(8):
        gx = w * (0.15 + 0.092 * i)
        if i % 2:
            d.ellipse((gx, h * 0.5, gx + w * 0.05, h * 0.6), fill=_a(TEAL))
        else:
            d.polygon([(gx, h * 0.6), (gx + w * 0.025, h * 0.5), (gx + w * 0.05, h * 0.6)], fill=_a(BROWN))


def _thing_column(d, w, h, frame, frames, col):
    """A fallen column drum lying on its side."""
    c = col or (190, 166, 124)
    d.rectangle((w * 0.12, h * 0.05, w * 0.92, h * 0.95), fill=_a(c))
    for i in range(5):
        y = h * (0.15 + 0.18 * i)
        d.line((w * 0.12, y, w * 0.92, y), fill=_a(_dark(c, 0.82)), width=max(2, int(h * 0.04)))
    d.ellipse((0, h * 0.05, w * 0.24, h * 0.95), fill=_a(_light(c, 0.2)))
    d.ellipse((w * 0.06, h * 0.25, w * 0.18, h * 0.75), fill=_a(_dark(c, 0.9)))
    d.ellipse((w * 0.8, h * 0.05, w, h * 0.95), fill=_a(_dark(c, 0.8)))


def _thing_cushions(d, w, h, frame, frames, col):
    """Two tasselled cushions, one on the other."""
    c = col or (60, 120, 150)
    for i, (x0, y0, x1, y1) in enumerate(((0.0, 0.38, 0.7, 1.0), (0.3, 0.0, 1.0, 0.62))):
        cc = c if i == 0 else (196, 80, 60)
        d.rounded_rectangle((w * x0, h * y0, w * x1, h * y1), radius=min(w, h) * 0.16, fill=_a(cc))
        d.rounded_rectangle((w * (x0 + 0.1), h * (y0 + 0.15), w * (x1 - 0.1), h * (y1 - 0.15)),
                            radius=min(w, h) * 0.1, fill=_a(_light(cc, 0.2)))
        cx, cy = w * (x0 + x1) / 2, h * (y0 + y1) / 2
        d.polygon([(cx, cy - h * 0.1), (cx + w * 0.08, cy), (cx, cy + h * 0.1), (cx - w * 0.08, cy)], fill=_a(GOLD))
        for tx, ty in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
            d.ellipse((w * tx - w * 0.03, h * ty - h * 0.05, w * tx + w * 0.03, h * ty + h * 0.05), fill=_a(GOLD))


THINGS = {
    "mask": _thing_mask,
    "lantern": _thing_lantern,
    "chest": _thing_chest,
    "coin": _thing_coin,
    "gem": _thing_gem,
    "rug": _thing_rug,
    "table": _thing_table,
    "sacks": _thing_sacks,
    "pots": _thing_pots,
    "statue": _thing_statue,
    "altar": _thing_altar,
    "column": _thing_column,
    "cushions": _thing_cushions,
}


def _text_font(size):
    for path in TEXT_FONTS:
        if os.path.exists(path):
            return ImageFont.truetype(path, max(6, size))
    return ImageFont.load_default()


def _parse_colour(text):
    text = text.strip()
    if text.startswith("#") and len(text) == 7:
        return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))
    raise ArtError("bad colour %r" % text)


def thing(spec, w, h, frame=0, frames=1, colour=None):
    """The picture of one object, w by h: an emoji ("e:1F511") or a drawn
    kind ("mask", "lantern", ...)."""
    if spec.startswith("e:"):
        img = emoji(spec[2:])
        if colour:
            # A recoloured emoji: its shading kept, its colour replaced.
            alpha = img.getchannel("A")
            grey = ImageOps.grayscale(img.convert("RGB"))
            grey = ImageOps.autocontrast(grey, cutoff=1)
            rgb = ImageOps.colorize(grey, _dark(colour, 0.35), _light(colour, 0.55), mid=colour)
            img = rgb.convert("RGBA")
            img.putalpha(alpha)
        return img
    if spec not in THINGS:
        raise ArtError("unknown search thing %r" % spec)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    THINGS[spec](ImageDraw.Draw(img), w, h, frame, frames, colour)
    return img


def draw_search_thing(layer, w, h, index, count, opts):
    """One prop or item of a search scene (obj= an emoji "e:<code>" or a
    drawn kind), fitted into its frame over a soft shadow, turned by angle=
    degrees, mirrored with flip=1, recoloured with color=, and graded into the
    light of loc= (grade= scales the grade, far= fades it towards the haze)."""
    k = max(1, w // 200) if w >= 200 else 4
    spec = opts.get("obj", "")
    if not spec:
        raise ArtError("search_thing needs obj=")
    colour = _parse_colour(opts["color"]) if "color" in opts else None
    shadow = opts.get("shadow", "1") != "0"
    margin = int(min(w, h) * 0.06) if shadow else 0
    bw, bh = w - 2 * margin, h - 2 * margin - (margin if shadow else 0)
    if spec.startswith("e:"):
        img = fitted(thing(spec, bw, bh, colour=colour), bw, bh, float(opts.get("angle", "0")),
                     opts.get("flip", "0") == "1")
    else:
        img = thing(spec, bw, bh, index, count, colour)
        img = fitted(img, bw, bh, float(opts.get("angle", "0")), opts.get("flip", "0") == "1")
    img = grade(img, opts.get("loc", "BaseCamp"), float(opts.get("far", "0")), float(opts.get("grade", "0.8")))
    base = h - margin
    if shadow:
        shadow_under(layer, w / 2, base - img.height * 0.03, img.width * 0.85, alpha=80, k=max(2, min(w, h) // 60))
    layer.alpha_composite(img, (int((w - img.width) / 2), int(base - img.height)))


# ---------------------------------------------------------------- backdrops


def _clutter(layer, loc, kinds, rnd, count, area, sizes, k, avoid=(), heap=6):
    """count pieces of clutter over area (x0, y0, x1, y1, final pixels) in
    heaps of about heap pieces that lean on and cover each other, larger
    nearer the bottom, drawn back to front, each a kind of kinds turned a
    little; avoid lists boxes left clear."""
    x0, y0, x1, y1 = area
    pieces = []
    tries = 0
    centre = None
    while len(pieces) < count and tries < count * 30:
        tries += 1
        if centre is None or rnd() < 1.0 / max(1, heap):
            centre = (x0 + rnd() * (x1 - x0), y0 + rnd() * (y1 - y0))
        depth0 = (centre[1] - y0) / max(1, y1 - y0)
        spread = sizes[0] + (sizes[1] - sizes[0]) * depth0
        x = centre[0] + (rnd() - 0.5) * spread * 3.2
        y = min(y1, max(y0, centre[1] + (rnd() - 0.5) * spread * 0.9))
        if any(ax0 <= x <= ax1 and ay0 <= y <= ay1 for ax0, ay0, ax1, ay1 in avoid):
            continue
        depth = (y - y0) / max(1, y1 - y0)
        size = (sizes[0] + (sizes[1] - sizes[0]) * depth) * (0.6 + 0.7 * rnd())
        kind = kinds[int(rnd() * len(kinds)) % len(kinds)]
        angle = (rnd() - 0.5) * 60
        flip = rnd() < 0.5
        pieces.append((y, x, size, kind, angle, flip, depth))
    for y, x, size, kind, angle, flip, depth in sorted(pieces):
        img = fitted(emoji(kind), size * k, size * k, angle, flip)
        img = grade(img, loc, far=max(0.0, 0.3 - depth * 0.6))
        put(layer, img, x * k, y * k, k=k)


def _pile(layer, loc, kinds, rnd, cx, base, n, size, spread, k):
    """A heap of n objects around (cx, base): the stalls' wares, a temple's
    offerings."""
    items = []
    for i in range(n):
        t = i / max(1, n - 1)
        row = int(rnd() * 3)
        x = cx + (rnd() - 0.5) * spread * (1 - row * 0.25)
        y = base - row * size * 0.45
        items.append((-row, x, y, kinds[int(rnd() * len(kinds)) % len(kinds)], (rnd() - 0.5) * 40, t))
    for row, x, y, kind, angle, t in sorted(items):
        img = fitted(emoji(kind), size * k * (0.8 + 0.3 * rnd()), size * k, angle, rnd() < 0.5)
        put(layer, grade(img, loc), x * k, y * k, shadow=(row == 0), k=k)


def _sky(d, k, top, bottom, horizon, sun=None):
    _vgrad(d, (0, 0, 800 * k, horizon * k), top, bottom)
    d.rectangle((0, horizon * k, 800 * k, 600 * k), fill=_a(bottom))
    if sun:
        sx, sy, sr = sun
        for i in range(8, 0, -1):
            r = sr * (1 + i * 0.35)
            d.ellipse(((sx - r) * k, (sy - r) * k, (sx + r) * k, (sy + r) * k), fill=(255, 246, 214, 14))
        d.ellipse(((sx - sr) * k, (sy - sr) * k, (sx + sr) * k, (sy + sr) * k), fill=(255, 246, 220, 255))


def _ridge(d, k, rnd, base, height, col, bumps, seed_shift=0.0):
    pts = [(0, 600 * k)]
    n = 40
    for i in range(n + 1):
        x = 800 * i / n
        y = base - height * (0.5 + 0.5 * math.sin(i / n * math.pi * bumps + seed_shift)) * (0.7 + 0.3 * rnd())
        pts.append((x * k, y * k))
    pts.append((800 * k, 600 * k))
    d.polygon(pts, fill=_a(col))


def _mesa(d, k, x0, x1, base, top, col):
    d.polygon([(x0 * k, base * k), ((x0 + 12) * k, top * k), ((x1 - 14) * k, top * k), (x1 * k, base * k)],
              fill=_a(col))
    d.polygon([((x1 - 14) * k, top * k), (x1 * k, base * k), ((x1 - 30) * k, base * k)], fill=_a(_dark(col, 0.85)))


def _ground(d, k, top, near, far, rnd, speckle=(0, 0, 0)):
    _vgrad(d, (0, top * k, 800 * k, 600 * k), far, near)
    for i in range(500):
        x, y = rnd() * 800, top + rnd() ** 0.7 * (600 - top)
        r = 0.6 + rnd() * 1.6 * (y - top) / (600 - top)
        d.ellipse(((x - r) * k, (y - r * 0.5) * k, (x + r) * k, (y + r * 0.5) * k), fill=_a(speckle, 70))


def _tent(layer, k, x0, y0, x1, y1, canvas, loc):
    d = ImageDraw.Draw(layer, "RGBA")
    cx = (x0 + x1) / 2
    ridge = y0
    sh = _blur_layer(layer.size, lambda g: g.polygon([(x0 * k, y1 * k), (x1 * k, y1 * k), ((x1 + 60) * k, (y1 + 18) * k),
                                                      ((x0 + 40) * k, (y1 + 18) * k)], fill=(60, 40, 20, 90)), 6 * k)
    _over(layer, sh)
    d.polygon([(cx * k, ridge * k), (x1 * k, y1 * k), (x0 * k, y1 * k)], fill=_a(canvas))
    d.polygon([(cx * k, ridge * k), (x1 * k, y1 * k), ((cx + (x1 - cx) * 0.45) * k, y1 * k)],
              fill=_a(_dark(canvas, 0.86)))
    # The open flap and the dark inside.
    fx = cx - (x1 - x0) * 0.06
    d.polygon([(fx * k, (ridge + (y1 - ridge) * 0.25) * k), ((fx + (x1 - x0) * 0.16) * k, y1 * k),
               ((fx - (x1 - x0) * 0.16) * k, y1 * k)], fill=_a((52, 36, 28)))
    d.polygon([(fx * k, (ridge + (y1 - ridge) * 0.25) * k), ((fx - (x1 - x0) * 0.16) * k, y1 * k),
               ((fx - (x1 - x0) * 0.3) * k, y1 * k)], fill=_a(_light(canvas, 0.2)))
    for s in (-1, 1):
        d.line((cx * k, ridge * k, (cx + s * (x1 - x0) * 0.75) * k, (y1 + 6) * k), fill=_a((120, 96, 70)),
               width=max(1, k))
    d.line((cx * k, (ridge - 14) * k, cx * k, ridge * k), fill=_a((110, 76, 44)), width=3 * k)
    d.polygon([(cx * k, (ridge - 14) * k), ((cx + 18) * k, (ridge - 9) * k), (cx * k, (ridge - 4) * k)],
              fill=_a((190, 60, 50)))
    # Seams.
    for i in (1, 2):
        t = i / 3
        d.line((cx * k, ridge * k, (x0 + (x1 - x0) * t * 0.5) * k, y1 * k), fill=_a(_dark(canvas, 0.9)), width=k)


def _palm(d, k, x, base, height, lean, col_trunk=(140, 98, 58), col_leaf=(60, 136, 72)):
    top = (x + lean, base - height)
    segs = 12
    for i in range(segs):
        t0, t1 = i / segs, (i + 1) / segs
        ax = x + lean * t0 ** 1.6
        bx = x + lean * t1 ** 1.6
        ay, by = base - height * t0, base - height * t1
        wdt = 9 - 4 * t0
        d.polygon([((ax - wdt) * k, ay * k), ((ax + wdt) * k, ay * k), ((bx + wdt * 0.9) * k, by * k),
                   ((bx - wdt * 0.9) * k, by * k)], fill=_a(col_trunk if i % 2 else _dark(col_trunk, 0.85)))
    for j in range(7):
        a = math.pi * (0.05 + j * 0.15) + math.pi
        length = height * (0.42 + 0.08 * (j % 2))
        pts = []
        for s in range(9):
            u = s / 8
            px = top[0] + math.cos(a) * length * u
            py = top[1] + math.sin(a) * length * u * 0.55 + (length * 0.35) * u * u
            pts.append((px, py))
        for s in range(len(pts) - 1):
            wdt = 9 * (1 - s / 8)
            (px, py), (qx, qy) = pts[s], pts[s + 1]
            d.polygon([(px * k, (py - wdt) * k), (qx * k, (qy - wdt * 0.8) * k), (qx * k, (qy + wdt * 0.4) * k),
                       (px * k, (py + wdt * 0.5) * k)], fill=_a(col_leaf if j % 2 else _dark(col_leaf, 0.82)))
    d.ellipse(((top[0] - 8) * k, (top[1] - 4) * k, (top[0] + 8) * k, (top[1] + 10) * k), fill=_a((110, 76, 40)))


def _back_basecamp(layer, k, rnd):
    d = ImageDraw.Draw(layer, "RGBA")
    _sky(d, k, (104, 164, 200), (252, 218, 166), 190, sun=(690, 120, 26))
    for i, (x0, x1, top, col) in enumerate(((140, 300, 130, (184, 130, 112)), (520, 640, 150, (196, 140, 116)),
                                            (700, 800, 140, (178, 126, 108)))):
        _mesa(d, k, x0, x1, 196, top, col)
    _ridge(d, k, rnd, 205, 26, (226, 186, 130), 3.0)
    _ground(d, k, 200, (214, 174, 116), (236, 208, 152), rnd, speckle=(170, 128, 80))
    # Tracks to the fire and the tents.
    for i in range(16):
        x, y = 560 + i * 10, 560 - i * 18
        d.ellipse(((x - 4) * k, (y - 2) * k, (x + 4) * k, (y + 2) * k), fill=(170, 128, 84, 110))
    _tent(layer, k, 178, 52, 448, 292, (222, 200, 150), "BaseCamp")
    _tent(layer, k, 632, 128, 780, 236, (200, 172, 122), "BaseCamp")
    # Fire pit: a ring of stones with the embers (the flame animates over it).
    d.ellipse((440 * k, 318 * k, 540 * k, 346 * k), fill=_a((70, 48, 36)))
    d.ellipse((458 * k, 322 * k, 522 * k, 340 * k), fill=_a((210, 90, 40)))
    for i in range(11):
        a = math.pi * 2 * i / 11
        sx, sy = 490 + math.cos(a) * 50, 332 + math.sin(a) * 15
        d.ellipse(((sx - 9) * k, (sy - 6) * k, (sx + 9) * k, (sy + 6) * k),
                  fill=_a(_mix((150, 140, 130), (110, 100, 92), rnd())))
    # Washing line between the tents.
    d.line((448 * k, 120 * k, 640 * k, 150 * k), fill=_a((90, 70, 50)), width=k)
    for i, col in enumerate(((190, 60, 50), (47, 127, 122), (232, 212, 160), (217, 164, 65))):
        x = 480 + i * 40
        y = 125 + i * 6
        d.polygon([(x * k, y * k), ((x + 24) * k, (y + 3) * k), ((x + 20) * k, (y + 30) * k), ((x + 2) * k, (y + 28) * k)],
                  fill=_a(col))
    far_kinds = ["1F42A", "1F335", "1FAA8", "1F335"]
    _clutter(layer, "BaseCamp", far_kinds, rnd, 7, (160, 200, 790, 230), (14, 20), k)
    kinds = ["1FAB5", "1FAA8", "1F4E6", "1F6E2", "1F9F3", "1F392", "1F97E", "1FA91", "1F9E4", "1F9E3", "1F98E",
             "1F982", "1F335", "1F944", "1F95B", "1FAD6", "1F9FA", "1FA9C", "1F5C3", "1F4E6", "1FAB5", "1FAA8"]
    _clutter(layer, "BaseCamp", kinds, rnd, 60, (160, 250, 790, 600), (26, 74), k,
             avoid=((430, 290, 550, 350),), heap=1)
    _clutter(layer, "BaseCamp", kinds, rnd, 50, (160, 330, 790, 600), (30, 70), k,
             avoid=((430, 290, 550, 350),), heap=6)


def _stall(layer, k, x0, x1, top, counter, awning, wares, rnd, loc):
    d = ImageDraw.Draw(layer, "RGBA")
    wood = (128, 84, 48)
    # Back cloth and shelves.
    d.rectangle((x0 * k, (top + 30) * k, x1 * k, counter * k), fill=_a(_dark(awning, 0.45)))
    for sy in (top + 70, top + 120):
        if sy < counter - 20:
            d.rectangle(((x0 + 8) * k, sy * k, (x1 - 8) * k, (sy + 6) * k), fill=_a(_dark(wood, 0.8)))
            _pile(layer, loc, wares, rnd, (x0 + x1) / 2, sy, 9, 24, (x1 - x0) * 0.85, k)
    # Posts.
    for px in (x0, x1 - 10):
        d.rectangle((px * k, top * k, (px + 10) * k, (counter + 90) * k), fill=_a(wood))
        d.rectangle(((px + 6) * k, top * k, (px + 10) * k, (counter + 90) * k), fill=_a(_dark(wood, 0.8)))
    # Striped awning with a scalloped edge.
    n = 7
    sw = (x1 - x0 + 20) / n
    for i in range(n):
        col = awning if i % 2 == 0 else PARCHMENT
        ax = x0 - 10 + i * sw
        d.polygon([((ax + 8) * k, (top - 26) * k), ((ax + sw + 8) * k, (top - 26) * k), ((ax + sw) * k, (top + 30) * k),
                   (ax * k, (top + 30) * k)], fill=_a(col))
        d.pieslice((ax * k, (top + 18) * k, (ax + sw) * k, (top + 44) * k), 0, 180, fill=_a(col))
    d.rectangle(((x0 - 2) * k, (top - 30) * k, (x1 + 18) * k, (top - 24) * k), fill=_a(_dark(wood, 0.9)))


def _back_market(layer, k, rnd):
    d = ImageDraw.Draw(layer, "RGBA")
    _sky(d, k, (110, 160, 206), (244, 212, 170), 120, sun=(720, 60, 20))
    # The town behind: sandstone houses with arches and windows.
    for i, (x0, x1, top, col) in enumerate(((150, 300, 40, (222, 186, 140)), (290, 420, 70, (210, 170, 124)),
                                            (410, 560, 30, (228, 196, 150)), (550, 690, 60, (214, 176, 130)),
                                            (680, 800, 24, (224, 190, 144)))):
        d.rectangle((x0 * k, top * k, x1 * k, 300 * k), fill=_a(col))
        d.rectangle((x0 * k, top * k, x1 * k, (top + 8) * k), fill=_a(_dark(col, 0.85)))
        for wx in range(int(x0) + 18, int(x1) - 20, 38):
            d.rounded_rectangle((wx * k, (top + 26) * k, (wx + 18) * k, (top + 52) * k), radius=8 * k,
                                fill=_a((70, 52, 44)))
            d.rectangle(((wx - 2) * k, (top + 52) * k, (wx + 20) * k, (top + 56) * k), fill=_a(_light(col, 0.2)))
        if i == 2:
            d.ellipse((460 * k, 6 * k, 510 * k, 40 * k), fill=_a((70, 150, 146)))
            d.rectangle((480 * k, 0, 490 * k, 10 * k), fill=_a(GOLD))
    # Bunting over the street (its own flutter is an ambient animation).
    _ground(d, k, 290, (196, 160, 112), (222, 192, 144), rnd, speckle=(150, 112, 70))
    # Paving stones.
    for row in range(9):
        y = 300 + row * row * 4 + row * 12
        h = 6 + row * 2.2
        off = (row % 2) * 20
        for x in range(-40 + off, 820, 40 + row * 6):
            d.rounded_rectangle((x * k, y * k, (x + 34 + row * 5) * k, (y + h) * k), radius=2 * k,
                                fill=_a(_mix((206, 174, 128), (180, 146, 104), rnd()), 50))
    fruit = ["1F34E", "1F34A", "1F34B", "1F347", "1F349", "1F34D", "1F965", "1F952", "1F9C5", "1F9C4", "1F336"]
    spices = ["1F9C2", "1FAD9", "1F330", "1F95C", "1FAD8"]
    cloth = ["1F9E3", "1F97B", "1F458", "1F9E6"]
    _stall(layer, k, 170, 370, 120, 300, (190, 60, 50), fruit, rnd, "Market")
    _stall(layer, k, 400, 590, 110, 300, (47, 127, 122), spices + ["1F35E", "1FAD3", "1F9C0", "1F95A"], rnd, "Market")
    # The cloth seller hangs no bags or shoes: a purse and a sandal are finds here.
    _stall(layer, k, 620, 790, 120, 300, (217, 164, 65), cloth + ["1F457", "1F9E2"], rnd, "Market")
    # Counters in front of the stalls.
    for x0, x1 in ((160, 380), (392, 600), (612, 800)):
        d.rectangle((x0 * k, 296 * k, x1 * k, 336 * k), fill=_a((150, 100, 58)))
        d.rectangle((x0 * k, 296 * k, x1 * k, 302 * k), fill=_a((178, 126, 76)))
        for px in range(x0 + 10, x1 - 10, 36):
            d.line((px * k, 304 * k, px * k, 334 * k), fill=_a((120, 78, 42)), width=k)
    _pile(layer, "Market", fruit, rnd, 270, 300, 16, 26, 180, k)
    _pile(layer, "Market", spices + ["1F35E", "1FAD3"], rnd, 495, 300, 14, 24, 170, k)
    _pile(layer, "Market", cloth + ["1F9FA", "1FAD9"], rnd, 705, 300, 12, 28, 160, k)
    # The spice seller's cooking pot (its steam is an ambient animation).
    put(layer, grade(fitted(emoji("1F372"), 46 * k, 40 * k), "Market"), 420 * k, 300 * k, k=k)
    kinds = ["1F9FA", "1F4E6", "1F34E", "1F34A", "1F349", "1F965", "1F35E", "1FAD9", "1F413", "1F408", "1FAB4",
             "1F9C2", "1F957", "1F372", "1F9C5", "1F336", "1F95A", "1F9C0", "1FAD3", "1F347", "1F34B", "1F330",
             "1F344", "1F9F9", "1FAB5"]
    _clutter(layer, "Market", kinds, rnd, 60, (160, 345, 790, 600), (26, 74), k, heap=1)
    _clutter(layer, "Market", kinds, rnd, 50, (160, 380, 790, 600), (30, 70), k, heap=6)


def _back_temple(layer, k, rnd):
    d = ImageDraw.Draw(layer, "RGBA")
    stone, dark = (150, 118, 88), (70, 52, 42)
    _vgrad(d, (0, 0, 800 * k, 360 * k), (52, 40, 36), (120, 92, 70))
    # Blocks of the wall.
    for row in range(12):
        y = row * 30
        off = (row % 2) * 30
        for x in range(-60 + off, 820, 60):
            col = _mix(_dark(stone, 0.55 + row * 0.03), _dark(stone, 0.75 + row * 0.02), rnd())
            d.rectangle(((x + 1) * k, (y + 1) * k, (x + 59) * k, (y + 29) * k), fill=_a(col))
    # Carved band of glyphs.
    d.rectangle((150 * k, 60 * k, 800 * k, 100 * k), fill=_a((120, 94, 70)))
    glyphs = ["1F441", "1F985", "1F40D", "1FAB2", "1F319", "1F41E"]
    for i, x in enumerate(range(170, 790, 44)):
        g = fitted(emoji(glyphs[i % len(glyphs)]), 26 * k, 26 * k)
        g = ImageOps.colorize(ImageOps.grayscale(g.convert("RGB")), (60, 42, 30), (170, 140, 100)).convert("RGBA")
        g.putalpha(emoji(glyphs[i % len(glyphs)]).resize(g.size).getchannel("A").point(lambda v: int(v * 0.8)))
        _over(layer, g, (x * k, 67 * k))
    # A doorway of light at the back.
    d.rectangle((440 * k, 120 * k, 540 * k, 300 * k), fill=_a((250, 214, 150)))
    d.polygon([(440 * k, 120 * k), (490 * k, 100 * k), (540 * k, 120 * k)], fill=_a((250, 214, 150)))
    # A sun carved in the keystone over the door, in the wall's own stone
    # (the light catches it now and then: an ambient animation). Nothing of
    # the backdrop is cut like a jewel or coloured like one: a jewel there
    # would be clicked for a find.
    d.ellipse((476 * k, 100 * k, 504 * k, 128 * k), fill=_a((120, 94, 70)))
    for i in range(12):
        a = math.pi * i / 6
        r0, r1 = 7.5, 12.5 if i % 2 == 0 else 10.5
        d.line(((490 + math.cos(a) * r0) * k, (114 + math.sin(a) * r0) * k, (490 + math.cos(a) * r1) * k,
                (114 + math.sin(a) * r1) * k), fill=_a((176, 146, 108)), width=2 * k)
    d.ellipse((483 * k, 107 * k, 497 * k, 121 * k), fill=_a((168, 136, 100)), outline=_a((96, 74, 56)), width=k)
    d.ellipse((486 * k, 109 * k, 492 * k, 115 * k), fill=_a((194, 162, 120)))
    beam = _blur_layer(layer.size, lambda g: g.polygon([(440 * k, 130 * k), (540 * k, 130 * k), (640 * k, 600 * k),
                                                        (330 * k, 600 * k)], fill=(255, 226, 160, 70)), 14 * k)
    # Columns either side.
    for cx in (250, 390, 590, 730):
        d.rectangle(((cx - 26) * k, 100 * k, (cx + 26) * k, 330 * k), fill=_a((168, 136, 100)))
        d.rectangle(((cx + 6) * k, 100 * k, (cx + 26) * k, 330 * k), fill=_a((132, 104, 76)))
        for fy in range(110, 320, 14):
            d.line(((cx - 18) * k, fy * k, (cx - 18) * k, (fy + 8) * k), fill=_a((140, 110, 80)), width=k)
        d.rectangle(((cx - 34) * k, 92 * k, (cx + 34) * k, 106 * k), fill=_a((186, 154, 114)))
        d.rectangle(((cx - 34) * k, 326 * k, (cx + 34) * k, 340 * k), fill=_a((120, 94, 70)))
    # Floor of worn flagstones, and steps.
    _ground(d, k, 330, (120, 92, 66), (96, 74, 56), rnd, speckle=(60, 44, 32))
    for row in range(8):
        y = 340 + row * row * 3.2 + row * 14
        for x in range(-40 + (row % 2) * 30, 820, 60 + row * 8):
            d.rectangle((x * k, y * k, (x + 56 + row * 8) * k, (y + 2) * k), fill=_a((70, 52, 40), 120))
    for i in range(3):
        d.rectangle(((400 - i * 20) * k, (300 + i * 12) * k, (580 + i * 20) * k, (312 + i * 12) * k),
                    fill=_a(_mix((176, 146, 108), (140, 112, 82), i / 2)))
    _over(layer, beam)
    # Cobwebs in the upper corners, vines down the wall.
    for cx, flip in ((160, False), (790, True)):
        web = fitted(emoji("1F578"), 70 * k, 70 * k, 0, flip)
        web = grade(web, "Temple")
        _over(layer, web, ((cx - (0 if not flip else 70)) * k, 102 * k))
    for vx in (300, 660):
        for i in range(8):
            leaf = fitted(emoji("1F33F"), 26 * k, 26 * k, (rnd() - 0.5) * 90, rnd() < 0.5)
            _over(layer, grade(leaf, "Temple"), ((vx + (rnd() - 0.5) * 20) * k, (100 + i * 26) * k))
    kinds = ["1FAA8", "1F3FA", "1F40D", "1F982", "1F987", "1F400", "1F33F", "1FAA8", "1FAB5", "1F9B4", "1F9F1",
             "1FAA8", "1F3FA", "1FAB2", "1F578", "1F9F1", "1FAA8", "1F3FA"]
    _clutter(layer, "Temple", kinds, rnd, 60, (160, 345, 790, 600), (26, 74), k, avoid=((420, 330, 560, 380),),
             heap=1)
    _clutter(layer, "Temple", kinds, rnd, 50, (160, 380, 790, 600), (30, 70), k, heap=6)


def _back_oasis(layer, k, rnd):
    d = ImageDraw.Draw(layer, "RGBA")
    _sky(d, k, (88, 170, 214), (236, 236, 206), 190, sun=(250, 60, 24))
    _ridge(d, k, rnd, 200, 40, (232, 204, 150), 2.3)
    _ridge(d, k, rnd, 214, 22, (222, 190, 132), 4.1, 1.0)
    _ground(d, k, 210, (214, 184, 128), (234, 214, 162), rnd, speckle=(170, 136, 84))
    # The pool: banks, water, reflections, reeds.
    d.ellipse((300 * k, 238 * k, 760 * k, 400 * k), fill=_a((150, 130, 90)))
    d.ellipse((312 * k, 244 * k, 748 * k, 392 * k), fill=_a((58, 146, 160)))
    d.ellipse((340 * k, 252 * k, 720 * k, 372 * k), fill=_a((76, 168, 178)))
    for i in range(10):
        y = 260 + i * 11
        x0 = 380 + rnd() * 120
        d.line((x0 * k, y * k, (x0 + 60 + rnd() * 80) * k, y * k), fill=(220, 244, 240, 90), width=2 * k)
    for i, x in enumerate((208, 760, 610, 290)):
        _palm(d, k, x, (330, 300, 236, 262)[i], (250, 230, 150, 170)[i], (40, -60, 24, -30)[i])
    # Far camels and tents.
    _clutter(layer, "Oasis", ["1F42B", "1F42A", "1F334", "26FA"], rnd, 6, (160, 196, 790, 214), (16, 24), k,
             avoid=((300, 190, 760, 230),))
    for i in range(30):
        x = 300 + rnd() * 460
        a = rnd() * math.pi
        bx = 530 + math.cos(a) * 232
        by = 319 + math.sin(a) * 82
        reed = fitted(emoji("1F33E" if i % 3 else "1F33F"), 22 * k, 30 * k, (rnd() - 0.5) * 20)
        put(layer, grade(reed, "Oasis"), bx * k, by * k, shadow=False, k=k)
    for i, (kind, x, y, s) in enumerate((("1FAB7", 430, 300, 26), ("1FAB7", 600, 340, 22), ("1F986", 520, 290, 30),
                                         ("1F986", 660, 300, 24), ("1FAB7", 380, 340, 20))):
        img = fitted(emoji(kind), s * k, s * k, 0, i % 2 == 1)
        put(layer, grade(img, "Oasis"), x * k, y * k, shadow=False, k=k)
    kinds = ["1F33F", "1F33E", "1FAA8", "1F33A", "1F98E", "1F422", "1F349", "1FAD2", "1FAB5", "1F965", "1F33F",
             "1F335", "1F41A", "1FAB4", "1F997", "1F33E", "1FAA8", "1F33F"]
    # Shells, coconuts and feathers are clues here: the clutter keeps off them.
    kinds = [c for c in kinds if c not in ("1F965", "1F41A")]
    _clutter(layer, "Oasis", kinds, rnd, 50, (160, 390, 790, 600), (26, 74), k, heap=1)
    _clutter(layer, "Oasis", kinds, rnd, 40, (160, 420, 790, 600), (30, 70), k, heap=6)
    _clutter(layer, "Oasis", kinds, rnd, 10, (160, 230, 300, 380), (20, 36), k)


BACKDROPS = {
    "BaseCamp": _back_basecamp,
    "Market": _back_market,
    "Temple": _back_temple,
    "Oasis": _back_oasis,
}


def draw_search_back(layer, w, h, index, count, opts):
    """The painted backdrop of a search location (loc=), crowded with
    clutter placed from seed= so that every build paints the same."""
    loc = opts.get("loc", "BaseCamp")
    if loc not in BACKDROPS:
        raise ArtError("unknown search location %r" % loc)
    k = max(1, w // 800)
    base = Image.new("RGB", (w, h), SAND)
    BACKDROPS[loc](base, k, _rng(int(opts.get("seed", "7"))))
    layer.paste(base.convert("RGBA"))


# ---------------------------------------------------------------- ambient sheets


def draw_search_steam(layer, w, h, index, count, opts):
    """Steam rising from a spout: puffs that grow and thin as they climb, one
    sheet cycle per puff spacing, so that the loop is seamless."""
    d = ImageDraw.Draw(layer)
    t = index / max(1, count)
    for n in range(3):
        u = (t + n / 3.0) % 1.0
        y = h * (0.95 - 0.85 * u)
        x = w / 2 + math.sin(u * 5 + n) * w * 0.14
        r = w * (0.1 + 0.22 * u)
        alpha = int(170 * (1 - u) * min(1.0, u * 6))
        for i in range(3):
            rr = r * (1 - i * 0.25)
            d.ellipse((x - rr, y - rr * 0.8, x + rr, y + rr * 0.8), fill=(255, 255, 255, alpha // (i + 1)))


def draw_search_bunting(layer, w, h, index, count, opts):
    """A string of pennants that flutters: the line sags, each flag swings a
    little, phase-shifted along the string."""
    d = ImageDraw.Draw(layer)
    t = 2 * math.pi * index / max(1, count)
    cols = [(190, 60, 50), (47, 127, 122), (217, 164, 65), (244, 232, 200), (120, 70, 140)]
    n = int(opts.get("flags", "12"))

    def line_y(x):
        u = x / w
        return h * 0.12 + h * 0.22 * math.sin(math.pi * u) + h * 0.02 * math.sin(t + u * 6)
    pts = [(x, line_y(x)) for x in range(0, w + 1, max(1, w // 60))]
    d.line(pts, fill=_a((90, 64, 40)), width=max(2, h // 40))
    for i in range(n):
        x = w * (i + 0.5) / n
        y = line_y(x)
        sway = math.sin(t + i * 0.9) * w / n * 0.18
        fw = w / n * 0.36
        d.polygon([(x - fw, y), (x + fw, y), (x + sway, y + h * 0.48)], fill=_a(cols[i % len(cols)]))
        d.line((x - fw, y, x + sway, y + h * 0.48), fill=_a(_dark(cols[i % len(cols)], 0.75)), width=max(1, h // 60))


def draw_search_torch(layer, w, h, index, count, opts):
    """A wall torch: an iron bracket and a flame that flickers through the
    sheet over a warm halo."""
    d = ImageDraw.Draw(layer)
    t = 2 * math.pi * index / max(1, count)
    cx = w / 2
    halo = _blur_layer((w, h), lambda g: g.ellipse((w * 0.05, h * 0.02, w * 0.95, h * 0.62), fill=(255, 170, 70, 90)),
                       max(2, w // 10))
    layer.alpha_composite(halo)
    d.polygon([(cx - w * 0.1, h * 0.56), (cx + w * 0.1, h * 0.56), (cx + w * 0.05, h * 0.98), (cx - w * 0.05, h * 0.98)],
              fill=_a((70, 54, 44)))
    d.rectangle((cx - w * 0.16, h * 0.52, cx + w * 0.16, h * 0.6), fill=_a((100, 82, 66)))
    for col, half, tall, phase in (((210, 70, 30), 0.2, 0.5, 0.0), ((246, 150, 50), 0.15, 0.4, 1.3),
                                   ((255, 232, 140), 0.08, 0.26, 2.6)):
        sway = math.sin(t + phase) * w * 0.06
        stretch = 1.0 + 0.15 * math.sin(2 * t + phase)
        base = h * 0.54
        height = h * tall * stretch
        left, right = [], []
        for s in range(13):
            u = s / 12.0
            width = w * half * (1.0 - u) ** 0.9 * (0.7 + 0.5 * math.sin(math.pi * min(1.0, u * 1.8)))
            x = cx + sway * u * u
            y = base - height * u
            left.append((x - width, y))
            right.append((x + width, y))
        d.polygon(left + right[::-1], fill=_a(col, 235))


def draw_search_glint(layer, w, h, index, count, opts):
    """The light catching a carving in stone: a star that swells and fades
    over the sheet, with colour= its core."""
    d = ImageDraw.Draw(layer)
    c = _parse_colour(opts.get("color", "#40d0c0"))
    t = math.sin(math.pi * index / max(1, count - 1))
    cx, cy = w / 2, h / 2
    r = min(w, h) * (0.12 + 0.36 * t)
    glow = _blur_layer((w, h), lambda g: g.ellipse((cx - r, cy - r, cx + r, cy + r), fill=_a(c, int(160 * t) + 30)),
                       max(2, w // 12))
    layer.alpha_composite(glow)
    pts = []
    for i in range(8):
        a = math.pi * i / 4 - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.2
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    d.polygon(pts, fill=(255, 255, 240, int(120 + 135 * t)))


def draw_search_ripples(layer, w, h, index, count, opts):
    """Rings spreading on still water: two rings per cycle, growing and
    thinning, flattened for the view across the pool."""
    d = ImageDraw.Draw(layer)
    t = index / max(1, count)
    for n in range(2):
        u = (t + n / 2.0) % 1.0
        rx, ry = w * 0.48 * u + w * 0.02, h * 0.46 * u + h * 0.02
        alpha = int(200 * (1 - u))
        d.ellipse((w / 2 - rx, h / 2 - ry, w / 2 + rx, h / 2 + ry), outline=(236, 250, 248, alpha),
                  width=max(2, int(w * 0.03 * (1 - u) + 1)))


def draw_search_reeds(layer, w, h, index, count, opts):
    """A clump of reeds and bulrushes bending in the breeze: one sway from
    upright to the right over the sheet (played back and forth)."""
    d = ImageDraw.Draw(layer)
    t = index / max(1, count - 1)
    rnd = _rng(17)
    for i in range(9):
        bx = w * (0.15 + 0.7 * rnd())
        tall = h * (0.55 + 0.4 * rnd())
        bend = w * 0.18 * t * (0.6 + 0.4 * rnd()) * (tall / h)
        col = _mix((70, 120, 60), (120, 150, 70), rnd())
        pts = []
        for s in range(10):
            u = s / 9
            pts.append((bx + bend * u * u, h - tall * u))
        d.line(pts, fill=_a(col), width=max(2, w // 40))
        if i % 3 == 0:
            tx, ty = pts[-2]
            d.ellipse((tx - w * 0.025, ty - h * 0.06, tx + w * 0.025, ty + h * 0.04), fill=_a((110, 70, 40)))


DRAWERS = {
    "search_back": draw_search_back,
    "search_thing": draw_search_thing,
    "search_steam": draw_search_steam,
    "search_bunting": draw_search_bunting,
    "search_torch": draw_search_torch,
    "search_glint": draw_search_glint,
    "search_ripples": draw_search_ripples,
    "search_reeds": draw_search_reeds,
}
