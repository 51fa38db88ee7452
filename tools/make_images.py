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


class TableError(Exception):
    """A line of the image table (data/images.txt) that cannot be drawn."""


# The former name; drawers written against it on open branches still work.
# Remove once every branch has merged.
SpecError = TableError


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
}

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
            data = png_bytes(render_sheet(e))
        except TableError as err:
            sys.stderr.write("make_images: %s:%d: %s\n" % (table, e["line"], err))
            return 1
        if write_if_changed(os.path.join(out_dir, e["file"]), data):
            written += 1
    print("make_images: %d images, %d written" % (len(entries), written))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
