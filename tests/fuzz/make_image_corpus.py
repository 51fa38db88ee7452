#!/usr/bin/python3
"""Writes the seed corpus of the image-loader fuzz target: one small picture
of every accepted format ("ok-*", which must decode) and the hostile inputs
that once hung or crashed the loader, rebuilt small ("refuse-*", which must
be refused, quickly). Run it again only to change the corpus; its output is
committed. Needs Pillow and opj_compress. Inputs a fuzz run found are kept
beside these as the fuzzer wrote them ("refuse-*-fuzz-*"); this script
leaves them alone.

    /usr/bin/python3 tests/fuzz/make_image_corpus.py tests/fuzz/corpus/image
"""
import io
import os
import struct
import subprocess
import sys
import tempfile
import zlib

from PIL import Image


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def ihdr(w, h, depth, colour, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace))


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def grey_png(w, h, depth, value, interlace=False, trns=None):
    """A grey PNG of any bit depth, value(x, y) giving each sample."""
    def rows(x0, y0, dx, dy):
        out = b""
        for y in range(y0, h, dy):
            bits, count, line = 0, 0, bytearray()
            for x in range(x0, w, dx):
                bits = (bits << depth) | value(x, y)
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
    extra = chunk(b"tRNS", struct.pack(">H", trns)) if trns is not None else b""
    return (PNG_SIGNATURE + ihdr(w, h, depth, 0, 1 if interlace else 0) + extra +
            chunk(b"IDAT", zlib.compress(data)) + chunk(b"IEND", b""))


def rgb_png(w, h, alpha, value):
    """An 8-bit RGB or RGBA PNG, value(x, y) giving each pixel's channels."""
    raw = b"".join(b"\0" + b"".join(bytes(value(x, y)) for x in range(w)) for y in range(h))
    return PNG_SIGNATURE + ihdr(w, h, 8, 6 if alpha else 2) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def bmp(width, height, bits, pixels, compression=0, header=40, masks=b""):
    info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression, len(pixels), 2835, 2835, 0, 0)
    info += b"\0" * (header - 40) if header > 40 else b""
    if header > 40 and masks:
        info = info[:40] + masks + info[40 + len(masks):]
        masks = b""
    offset = 14 + len(info) + len(masks)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + masks + pixels


def pillow(image, fmt, **options):
    out = io.BytesIO()
    image.save(out, fmt, **options)
    return out.getvalue()


def opj(raw, description, ext):
    with tempfile.TemporaryDirectory() as folder:
        src = os.path.join(folder, "in.raw")
        dst = os.path.join(folder, "out." + ext)
        with open(src, "wb") as f:
            f.write(raw)
        subprocess.run(["opj_compress", "-n", "1", "-i", src, "-o", dst, "-F", description],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(dst, "rb") as f:
            return f.read()


def siz(width, height, tile_w, tile_h, components=1):
    """A codestream holding only its start and size markers."""
    body = struct.pack(">HIIIIIIIIH", 0, width, height, 0, 0, tile_w, tile_h, 0, 0, components)
    body += b"\x07\x01\x01" * components
    return b"\xff\x4f\xff\x51" + struct.pack(">H", len(body) + 2) + body + b"\xff\xd9"


def jp2_box(kind, data):
    return struct.pack(">I", len(data) + 8) + kind + data


def jp2(codestream, width, height, components, colr=jp2_box(b"colr", b"\x01\x00\x00" + struct.pack(">I", 16))):
    header = jp2_box(b"ihdr", struct.pack(">IIHBBBB", height, width, components, 7, 7, 0, 0)) + colr
    return (jp2_box(b"jP  ", b"\r\n\x87\n") + jp2_box(b"ftyp", b"jp2 \0\0\0\0jp2 ") + jp2_box(b"jp2h", header) +
            jp2_box(b"jp2c", codestream))


def gif(screen=(2, 2), frame=(2, 2), code_size=2, blocks=b"\x02\x44\x01\x00", extensions=b""):
    """A GIF with a two-colour global table and one picture whose LZW data is
    the sub-blocks given (with their terminator), the extensions given before it."""
    return (b"GIF89a" + struct.pack("<HH", *screen) + b"\x80\x00\x00" + b"\x00\x00\x00\xff\xff\xff" +
            extensions + b"," + struct.pack("<HHHH", 0, 0, *frame) + b"\x00" + bytes([code_size]) + blocks + b";")


def corpus():
    files = {}
    rgba = Image.new("RGBA", (3, 2), (200, 40, 40, 255))
    rgba.putpixel((1, 1), (0, 0, 0, 128))
    files["ok-rgba.png"] = pillow(rgba, "PNG")
    grey = Image.new("L", (4, 2), 255)
    grey.putpixel((1, 0), 0)
    files["ok-grey-trns.png"] = pillow(grey, "PNG", transparency=255)
    files["ok-grey-trns-1bit-interlaced.png"] = grey_png(4, 2, 1, lambda x, y: (x + y) % 2, True, 1)
    files["ok-palette.gif"] = pillow(Image.new("P", (2, 2), 1), "GIF")
    files["ok-colour.jpg"] = pillow(Image.new("RGB", (8, 8), (30, 120, 200)), "JPEG", quality=90)
    files["ok-24bit.bmp"] = pillow(Image.new("RGB", (2, 2), (10, 200, 30)), "BMP")
    files["ok-bgrx.bmp"] = bmp(2, 1, 32, b"\x1e\x14\x0a\x00\x32\x64\xc8\x00")
    # Wide enough for the four-pixel conversion at load, with a ragged end.
    files["ok-rgba-wide.png"] = rgb_png(13, 3, True, lambda x, y: (x * 19, y * 80, 255 - x * 7, (x * 41 + y) % 256))
    files["ok-rgb-wide.png"] = rgb_png(13, 3, False, lambda x, y: (x * 19, y * 80, 255 - x * 7))
    files["ok-grey.j2k"] = opj(bytes(range(0, 256, 16)), "4,4,1,8,u", "j2k")
    files["ok-colour.jp2"] = opj(bytes(range(48)), "4,4,3,8,u", "jp2")
    # A flat picture compresses to almost nothing: hundreds of pixels a byte
    # must not be taken for a hostile codestream.
    files["ok-flat-grey-512.j2k"] = opj(bytes([128]) * (512 * 512), "512,512,1,8,u", "j2k")

    text = chunk(b"tEXt", b"Comment\0x")
    files["refuse-png-text-chunk-length-huge.png"] = (
        PNG_SIGNATURE + ihdr(1, 1, 8, 0) + struct.pack(">I", 0x7FFFFF00) + text[4:])
    files["refuse-png-time-chunk-length-past-end.png"] = (
        PNG_SIGNATURE + ihdr(1, 1, 8, 0) + struct.pack(">I", 0x00100000) + b"tIME" + b"\x07\xe9\x01\x01\0\0\0")
    files["refuse-bmp-zero-bits.bmp"] = bmp(2, 2, 0, b"\0" * 8)
    files["refuse-j2k-wide-tiny-tiles.j2k"] = siz(99999, 6, 4, 4)
    files["refuse-j2k-many-tiles.j2k"] = siz(4000, 4000, 1, 1)
    files["refuse-jp2-ihdr-huge.jp2"] = jp2(siz(4, 4, 4, 4), 99999, 99999, 1)
    files["refuse-jp2-cielab.jp2"] = jp2(siz(4, 4, 4, 4, 3), 4, 4, 3,
                                         jp2_box(b"colr", b"\x01\x00\x00" + struct.pack(">I", 14)))
    files["refuse-jp2-icc-only.jp2"] = jp2(siz(4, 4, 4, 4, 3), 4, 4, 3, jp2_box(b"colr", b"\x02\x00\x00" + b"\0" * 16))
    # Found by the fuzz target: a first picture of width and height 0 made
    # SDL_image's GIF reader write through a null surface.
    files["refuse-gif-zero-size-frame.gif"] = (
        b"GIF87a\x02\x00\x02\x00\x81\x00\x00" + b"\x01\x01\x01" + b"\x00" * 9 +
        b",\x00\x00\x41\x0f\x00\x00\x00\x00\x21\x00\x02\x00\x00\x08\x06\x00\x01\x08\x44\x10\x10\x00;")
    # SDL_image's GIF reader fills LZW tables of 2^size entries (past their
    # end above 12) and spins on size 0; GIF allows 2 to 8.
    for size in (0, 1, 9, 12, 255):
        files["refuse-gif-lzw-code-size-%d.gif" % size] = gif(code_size=size)
    # A code stream whose sub-block runs past the end of the file.
    files["refuse-gif-code-stream-past-end.gif"] = gif(blocks=b"\xc8\x44\x01\x02")
    # Frames of a few bytes that promise tens of millions of pixels: the
    # reader allocated and walked them all (seconds, hundreds of megabytes).
    files["refuse-gif-huge-frame-two-bytes.gif"] = gif(screen=(8000, 8000), frame=(8000, 8000))
    files["refuse-gif-frame-larger-than-screen.gif"] = gif(screen=(2, 2), frame=(8000, 3000))
    # SDL_image's reader takes a graphic control extension's first block
    # whatever its length, an empty one too, and then reads blocks up to an
    # empty one; it never returns from a chain that the end of the file cuts
    # off. With an empty first block, the picture after it is read as blocks.
    files["refuse-gif-control-extension-empty-first-block.gif"] = gif(
        screen=(1, 1), frame=(1, 1), extensions=b"\x21\xf9\x00")
    files["refuse-gif-control-extension-first-block-past-end.gif"] = gif(extensions=b"\x21\xf9\xf0\x01\x00")
    files["refuse-gif-comment-without-end.gif"] = gif()[:19] + b"\x21\xfe\x05hello\x03abc"
    files["refuse-gif-application-block-past-end.gif"] = gif(extensions=b"\x21\xff\x0bNETSCAPE2.0\x80\x01")
    # A CMYK picture of one colour component: the conversion reads four.
    files["refuse-jp2-cmyk-one-channel.jp2"] = jp2(opj(bytes(range(16)), "4,4,1,8,u", "j2k"), 4, 4, 1,
                                                   jp2_box(b"colr", b"\x01\x00\x00" + struct.pack(">I", 12)))
    # Found by the fuzz target: a PNG that stops after a tRNS chunk (with a
    # wrong CRC) and has no IEND kept libpng in a loop of warnings for ever.
    files["refuse-png-ends-without-iend.png"] = (
        PNG_SIGNATURE + ihdr(4, 2, 1, 0, 1) + b"\x00\x00\x00\x02tRNS\x00\x44\xaeB`\x82")
    return files


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "image")
    os.makedirs(folder, exist_ok=True)
    for name, data in sorted(corpus().items()):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        print("%6d %s" % (len(data), name))


if __name__ == "__main__":
    main()
