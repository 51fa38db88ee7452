#!/usr/bin/python3
"""Build-time table for DecodeCheckTest: generated pictures of every format
the loader accepts and, beside each, the RGBA pixels an independent decoder
(Pillow) makes of it. PNG in every colour type and bit depth, with and
without transparency, interlaced too; BMP variants; GIF; JPEG; JPEG 2000
with 1 to 4 components, subsampling, precisions 2 to 16 and tiles (those
encoded losslessly, so their expected pixels come from the samples written,
cross-checked with Pillow where it reads them as 8-bit).

    make_decode_table.py <output folder>

Writes <name> and <name>.rgba per picture and table.txt with lines
"<name> <width> <height> <tolerance>"; without Pillow the table holds only
a comment and the test skips.
"""
import io
import os
import struct
import subprocess
import sys
import tempfile
import zlib

W, H = 7, 5
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(colour, depth, sample, interlace=False, trns=None, plte=None):
    """sample(x, y) gives the tuple of samples of a pixel."""
    def rows(x0, y0, dx, dy):
        out = b""
        for y in range(y0, H, dy):
            bits, count, line = 0, 0, bytearray()
            for x in range(x0, W, dx):
                for v in sample(x, y):
                    bits = (bits << depth) | v
                    count += depth
                    while count >= 8:
                        count -= 8
                        line.append((bits >> count) & 0xFF)
            if count:
                line.append((bits << (8 - count)) & 0xFF)
            if line:
                out += b"\0" + bytes(line)
        return out
    data = b"".join(rows(*p) for p in ADAM7) if interlace else rows(0, 0, 1, 1)
    body = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, depth, colour, 0, 0, int(interlace)))
    if plte:
        body += chunk(b"PLTE", bytes(c for rgb in plte for c in rgb))
    if trns is not None:
        body += chunk(b"tRNS", trns)
    return body + chunk(b"IDAT", zlib.compress(data)) + chunk(b"IEND", b"")


def png_cases():
    cases = {}
    for colour, depths in ((0, (1, 2, 4, 8, 16)), (2, (8, 16)), (3, (1, 2, 4, 8)), (4, (8, 16)), (6, (8, 16))):
        for depth in depths:
            top = (1 << depth) - 1
            n = CHANNELS[colour]
            if colour == 3:
                entries = min(1 << depth, 6)
                plte = [(40 * i % 256, 255 - 30 * i, 90 + 20 * i) for i in range(entries)]
                sample = lambda x, y, e=entries: ((x + 2 * y) % e,)
            else:
                plte = None
                sample = lambda x, y, n=n, top=top: tuple(((x * 37 + y * 91 + c * 53) * (top // 7 + 1)) % (top + 1)
                                                         for c in range(n))
            trns_options = [None]
            if colour == 0:
                trns_options.append(struct.pack(">H", sample(1, 1)[0]))
            elif colour == 2:
                trns_options.append(struct.pack(">HHH", *sample(2, 0)))
            elif colour == 3:
                trns_options.append(bytes([0, 128, 255, 60][:len(plte)]))
            for trns in trns_options:
                for interlace in (False, True):
                    name = "png-c%d-d%d%s%s.png" % (colour, depth, "-trns" if trns else "", "-i" if interlace else "")
                    cases[name] = (png(colour, depth, sample, interlace, trns, plte), 1)
    return cases


def bmp(width, height, bits, pixels, compression=0, top_down=False):
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, compression,
                       len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + pixels


def pillow_bytes(image, fmt, **options):
    out = io.BytesIO()
    image.save(out, fmt, **options)
    return out.getvalue()


def pattern(mode):
    from PIL import Image
    image = Image.new("RGB", (W, H))
    for y in range(H):
        for x in range(W):
            image.putpixel((x, y), ((x * 40) % 256, (y * 60) % 256, (x * y * 17 + 80) % 256))
    return image.convert(mode) if mode != "RGB" else image


def other_cases():
    cases = {}
    for mode in ("1", "L", "P", "RGB"):
        image = pattern(mode) if mode != "P" else pattern("RGB").quantize(16)
        cases["bmp-%s.bmp" % mode] = (pillow_bytes(image, "BMP"), 0)
    bgrx = b"".join(struct.pack("<BBBB", (x * 30) % 256, (y * 50) % 256, 200, 0) for y in range(H) for x in range(W))
    cases["bmp-bgrx.bmp"] = (bmp(W, H, 32, bgrx), 0)
    cases["bmp-bgrx-top-down.bmp"] = (bmp(W, H, 32, bgrx, top_down=True), 0)
    gif = pattern("RGB").quantize(8)
    cases["gif-palette.gif"] = (pillow_bytes(gif, "GIF"), 0)
    cases["gif-transparent.gif"] = (pillow_bytes(gif, "GIF", transparency=3), 0)
    cases["jpeg-colour.jpg"] = (pillow_bytes(pattern("RGB"), "JPEG", quality=95), 3)
    cases["jpeg-grey.jpg"] = (pillow_bytes(pattern("L"), "JPEG", quality=95), 3)
    cases["jpeg-colour-420.jpg"] = (pillow_bytes(pattern("RGB"), "JPEG", quality=95, subsampling=2), 3)
    return cases


def opj(planes, description, ext, extra=()):
    with tempfile.TemporaryDirectory() as folder:
        src = os.path.join(folder, "in.raw")
        dst = os.path.join(folder, "out." + ext)
        with open(src, "wb") as f:
            f.write(planes)
        subprocess.run(["opj_compress", "-n", "1", "-i", src, "-o", dst, "-F", description] + list(extra),
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(dst, "rb") as f:
            return f.read()


def jpeg2000_cases():
    """(bytes, tolerance, expected RGBA or None for Pillow's)."""
    cases = {}

    def plane(prec, c, w=W, h=H):
        top = (1 << prec) - 1
        values = [((x * 37 + y * 91 + c * 53) * (top // 7 + 1)) % (top + 1) for y in range(h) for x in range(w)]
        raw = b"".join(struct.pack(">H", v) if prec > 8 else bytes([v]) for v in values)
        return raw, [(v * 255 + top // 2) // top for v in values]

    # opj_compress takes no 1-bit raw input, so precision starts at 2.
    for prec in (2, 4, 6, 8, 12, 16):
        raw, grey = plane(prec, 0)
        rgba = [(g, g, g, 255) for g in grey]
        cases["jp2-grey-p%d.j2k" % prec] = (opj(raw, "%d,%d,1,%d,u" % (W, H, prec), "j2k"), 1, rgba)
    for n in (2, 3, 4):
        planes = [plane(8, c) for c in range(n)]
        raw = b"".join(p[0] for p in planes)
        s = [p[1] for p in planes]
        if n == 2:
            rgba = [(s[0][i], s[0][i], s[0][i], s[1][i]) for i in range(W * H)]
        elif n == 3:
            rgba = [(s[0][i], s[1][i], s[2][i], 255) for i in range(W * H)]
        else:
            rgba = [(s[0][i], s[1][i], s[2][i], s[3][i]) for i in range(W * H)]
        cases["jp2-%dcomp.jp2" % n] = (opj(raw, "%d,%d,%d,8,u" % (W, H, n), "jp2"), 0, rgba)
    raw = b"".join(plane(8, c)[0] for c in range(3))
    expected = [(s0, s1, s2, 255) for s0, s1, s2 in zip(*(plane(8, c)[1] for c in range(3)))]
    cases["jp2-tiles.j2k"] = (opj(raw, "%d,%d,3,8,u" % (W, H), "j2k", ["-t", "4,4"]), 0, expected)
    luma = plane(8, 0, 8, 8)[0]
    chroma = bytes([128, 140, 120, 128] * 4) + bytes([128, 128, 170, 100] * 4)
    cases["jp2-subsampled.jp2"] = (opj(luma + chroma, "8,8,3,8,u@1x1:2x2:2x2", "jp2"), 2, None)
    return cases


def rgba_of(data):
    from PIL import Image
    image = Image.open(io.BytesIO(data))
    image.load()
    if image.mode in ("I", "I;16", "I;16B"):
        transparent = image.info.get("transparency")
        values = list(image.getdata())
        return [(v >> 8, v >> 8, v >> 8, 0 if v == transparent else 255) for v in values]
    return list(image.convert("RGBA").getdata())


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    lines = []
    try:
        import PIL  # noqa: F401
    except ImportError:
        with open(os.path.join(folder, "table.txt"), "w") as f:
            f.write("# Pillow is missing: no decode check\n")
        return
    entries = {name: (data, tol, None) for name, (data, tol) in {**png_cases(), **other_cases()}.items()}
    try:
        entries.update(jpeg2000_cases())
    except (OSError, subprocess.CalledProcessError):
        pass  # no opj_compress: the JPEG 2000 rows are left out
    for name, (data, tolerance, expected) in sorted(entries.items()):
        pillow = rgba_of(data)
        if expected is None:
            expected = pillow
        elif len(pillow) == len(expected) and all(len(p) == 4 for p in pillow) and tolerance == 0:
            # An 8-bit JPEG 2000 picture: Pillow must agree with the samples.
            assert pillow == expected, name
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        with open(os.path.join(folder, name + ".rgba"), "wb") as f:
            f.write(bytes(c for px in expected for c in px))
        lines.append("%s %d %d %d" % (name, W if "subsampled" not in name else 8, H if "subsampled" not in name else 8,
                                      tolerance))
    with open(os.path.join(folder, "table.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
