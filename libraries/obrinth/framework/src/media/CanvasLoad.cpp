// Image files: every picture of the program enters through LoadImgToSurface,
// which reads the scrambled twin of an image file (making it from the plain
// file on first use), checks what the bytes are before decoding them, and
// decodes only the formats the game ships: PNG, GIF, JPEG, BMP and JPEG 2000.

#include "media/Canvas.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "SDL_image.h"

#include "foundation/File.h"
#include "media/MediaHooks.h"
#include "media/UriImageSource.h"
#include "platform/Platform.h"
#include "foundation/ScrambleKeys.h"
#include "foundation/StringUtils.h"

namespace {

// No image file of the game comes near this; anything larger is not a picture.
const long kMaxImageFileBytes = 256L * 1024 * 1024;

enum class ImageKind { Unknown, Png, Gif, Jpeg, Bmp, Jpeg2000 };

const char* KindName(ImageKind kind)
{
    switch (kind) {
    case ImageKind::Png:
        return "png";
    case ImageKind::Gif:
        return "gif";
    case ImageKind::Jpeg:
        return "jpg";
    case ImageKind::Bmp:
        return "bmp";
    case ImageKind::Jpeg2000:
        return "jp2";
    default:
        return "unknown";
    }
}

// Log entries of image loading carry no caller's name: a temporary object writes them.
void LogImage(int code, const char* format, const std::string& path, const char* detail = "")
{
    Debug log("Canvas");
    // The detail is a decoder's text: data, never part of the format.
    std::string text = format;
    if (*detail)
        text += ": %s";
    log.DebugOut(code, text.c_str(), path.c_str(), detail);
    if (code < 0)
        log.DebugFlush();
}

// Reads a whole file; false when it cannot be opened or read, or is too big.
// "exists" tells a missing file from an unreadable one.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes, bool& exists)
{
    exists = false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    exists = true;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(f) : -1;
    ok = ok && length >= 0 && length <= kMaxImageFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(length));
        ok = length == 0 || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // A file that grew while it was read would not fit the buffer.
        if (ok && std::fgetc(f) != EOF) {
            LogImage(-1, "Memory buffer too small %s", path);
            ok = false;
        }
    }
    std::fclose(f);
    return ok;
}

ImageKind Sniff(const std::vector<unsigned char>& b)
{
    const size_t n = b.size();
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const unsigned char jp2[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    if (n >= 8 && std::memcmp(b.data(), png, 8) == 0)
        return ImageKind::Png;
    if (n >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
        return ImageKind::Gif;
    if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return ImageKind::Jpeg;
    if (n >= 2 && b[0] == 'B' && b[1] == 'M')
        return ImageKind::Bmp;
    if (n >= 12 && std::memcmp(b.data(), jp2, 12) == 0)
        return ImageKind::Jpeg2000;
    if (n >= 4 && b[0] == 0xFF && b[1] == 0x4F && b[2] == 0xFF && b[3] == 0x51)
        return ImageKind::Jpeg2000;
    return ImageKind::Unknown;
}

Uint32 Be16(const unsigned char* p)
{
    return (Uint32(p[0]) << 8) | p[1];
}
Uint32 Be32(const unsigned char* p)
{
    return (Be16(p) << 16) | Be16(p + 2);
}
Uint32 Le16(const unsigned char* p)
{
    return Uint32(p[0]) | (Uint32(p[1]) << 8);
}
Uint32 Le32(const unsigned char* p)
{
    return Le16(p) | (Le16(p + 2) << 16);
}

// The picture's size as its header states it, read before anything is
// decoded. False when the header is too short to say; JPEG 2000 headers are
// checked by the platform decoder itself.
bool HeaderSize(ImageKind kind, const std::vector<unsigned char>& b, long& w, long& h)
{
    const size_t n = b.size();
    const unsigned char* p = b.data();
    switch (kind) {
    case ImageKind::Png:
        if (n < 24 || std::memcmp(p + 12, "IHDR", 4) != 0)
            return false;
        w = long(Be32(p + 16));
        h = long(Be32(p + 20));
        return true;
    case ImageKind::Gif:
        if (n < 10)
            return false;
        w = long(Le16(p + 6));
        h = long(Le16(p + 8));
        return true;
    case ImageKind::Bmp: {
        if (n < 26)
            return false;
        const Uint32 headerSize = Le32(p + 14);
        if (headerSize == 12) {
            w = long(Le16(p + 18));
            h = long(Le16(p + 20));
        } else {
            w = long(Sint32(Le32(p + 18)));
            h = long(Sint32(Le32(p + 22)));
            if (h < 0)
                h = -h; // top-down bitmaps
        }
        return true;
    }
    case ImageKind::Jpeg: {
        // Walk the markers up to the first start-of-frame.
        size_t i = 2;
        while (i + 4 <= n) {
            if (p[i] != 0xFF)
                return false;
            const unsigned char marker = p[i + 1];
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            const size_t length = Be16(p + i + 2);
            const bool sof =
                marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                if (i + 9 > n)
                    return false;
                h = long(Be16(p + i + 5));
                w = long(Be16(p + i + 7));
                return true;
            }
            if (length < 2)
                return false;
            i += 2 + length;
        }
        return false;
    }
    default:
        return false;
    }
}

// Walks a PNG's chunks from the signature on. libpng trusts a chunk's length
// and would wait for bytes that never come (minutes at full speed for a huge
// ancillary chunk, or for ever when the file simply stops), so a chunk that
// runs past the data, a length PNG does not allow, or a file that ends before
// its IEND chunk is refused. Data after IEND is left alone.
bool PngChunksFit(const std::vector<unsigned char>& b)
{
    const size_t n = b.size();
    size_t i = 8;
    while (i < n) {
        if (n - i < 12)
            return false;
        const Uint32 length = Be32(b.data() + i);
        if (length > 0x7FFFFFFFu || length > n - i - 12)
            return false;
        if (std::memcmp(b.data() + i + 4, "IEND", 4) == 0)
            return true;
        i += 12 + size_t(length);
    }
    return false;
}

// The most pixels an LZW code stream of that many bits can yield: with
// codes of at least minCodeSize + 1 bits, the k-th code after a clear adds
// at most one pixel more than the one before it, and no code of a 12-bit
// table stands for more than 4096 pixels.
uint64_t GifMostPixels(uint64_t bits, unsigned minCodeSize)
{
    const uint64_t codes = bits / (minCodeSize + 1);
    const uint64_t kLongest = 4096;
    if (codes < kLongest)
        return codes * (codes + 3) / 2;
    return (kLongest - 1) * (kLongest + 2) / 2 + (codes - (kLongest - 1)) * kLongest;
}

// Steps over one extension's sub-blocks as SDL_image 1.2 reads them, from
// "i" just past its label, leaving "i" just past the block that ended it.
// The reader takes a graphic control extension's first block whatever its
// length, an empty one included, and only then reads blocks up to an empty
// one; every other extension is blocks up to an empty one. It stops at an
// empty block only: a block that runs past the end of the file, or an end of
// file before the empty block, makes it read nothing for ever. False then.
bool SkipGifExtension(const std::vector<unsigned char>& b, size_t& i, unsigned char label)
{
    const size_t n = b.size();
    const auto block = [&](bool& empty) {
        if (i >= n)
            return false;
        const size_t length = b[i];
        empty = length == 0;
        if (n - i - 1 < length)
            return false;
        i += 1 + length;
        return true;
    };
    bool empty = false;
    if (label == 0xF9 && !block(empty))
        return false;
    do {
        if (!block(empty))
            return false;
    } while (!empty);
    return true;
}

// Walks a GIF up to its first picture, the one SDL_image decodes, and checks
// what SDL_image 1.2 trusts there. An empty reason means the picture may be
// decoded.
// - The extensions before it, walked as the reader walks them: one whose
//   blocks do not end inside the file keeps the reader busy for ever.
// - Its size: the reader writes through a null surface for a width or
//   height of 0, whatever the screen size.
// - The LZW minimum code size, which GIF allows from 2 to 8: the reader
//   fills tables of 2^size entries (past their end above 12) and loops for
//   ever on 0.
// - The code stream's sub-blocks must end inside the file, and hold enough
//   codes to fill the picture: the reader allocates and walks the whole
//   picture whatever its data holds, seconds and hundreds of megabytes for
//   a large frame of a few bytes.
// The reader decodes the first picture it meets whatever follows it, so
// nothing after that picture's data is looked at.
const char* GifFirstFrameRefusal(const std::vector<unsigned char>& b)
{
    const size_t n = b.size();
    if (n < 13)
        return "the GIF header is cut short";
    size_t i = 13;
    if (b[10] & 0x80)
        i += 3u << ((b[10] & 7) + 1); // the global colour table
    // The reader steps over any byte that starts neither an extension nor a
    // picture, and gives up at the trailer.
    while (i < n && b[i] != 0x2C && b[i] != 0x3B) {
        if (b[i] != 0x21) {
            ++i;
            continue;
        }
        if (n - i < 2)
            return "the GIF holds no picture";
        const unsigned char label = b[i + 1];
        i += 2;
        if (!SkipGifExtension(b, i, label))
            return "a GIF extension's blocks run past the end of the file";
    }
    if (i >= n || b[i] != 0x2C || n - i < 11)
        return "the GIF holds no picture";
    const long w = long(Le16(b.data() + i + 5));
    const long h = long(Le16(b.data() + i + 7));
    if (w <= 0 || h <= 0 || w > Canvas::kMaxImageSide || h > Canvas::kMaxImageSide)
        return "the GIF's first picture has no usable size";
    const unsigned char flags = b[i + 9];
    i += 10;
    if (flags & 0x80)
        i += 3u << ((flags & 7) + 1); // the picture's own colour table
    if (i >= n)
        return "the GIF's picture data is missing";
    const unsigned minCodeSize = b[i];
    if (minCodeSize < 2 || minCodeSize > 8)
        return "the GIF's LZW code size lies outside 2 to 8";
    ++i;
    uint64_t dataBytes = 0;
    for (;;) {
        if (i >= n)
            return "the GIF's picture data runs past the end of the file";
        const size_t length = b[i];
        if (length == 0)
            break;
        if (n - i - 1 < length)
            return "the GIF's picture data runs past the end of the file";
        dataBytes += length;
        i += 1 + length;
    }
    if (uint64_t(w) * uint64_t(h) > GifMostPixels(dataBytes * 8, minCodeSize))
        return "the GIF's picture data is too short for its size";
    return "";
}

// What SDL's BMP reader trusts: the header's size, the bits per pixel, and a
// pixel array as large as the header's size says. A file of sixty bytes
// declaring 7000 by 2000 pixels kept it busy for seconds. Only uncompressed
// and bit-field files decode at all. An empty reason means the file may be
// decoded.
const char* BmpRefusal(const std::vector<unsigned char>& b, long w, long h)
{
    const size_t n = b.size();
    const Uint32 headerSize = Le32(b.data() + 14);
    Uint32 bits = 0;
    Uint32 compression = 0;
    if (headerSize == 12) {
        bits = Le16(b.data() + 24);
    } else if (headerSize >= 40 && headerSize <= 124) {
        if (n < 34)
            return "the BMP header is cut short";
        bits = Le16(b.data() + 28);
        compression = Le32(b.data() + 30);
    } else {
        return "the BMP header has a size no BMP has";
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "the BMP's bits per pixel are none BMP allows";
    if (compression != 0 && compression != 3)
        return "compressed BMP pictures are not supported";
    const uint64_t rowBytes = ((uint64_t(w) * bits + 31) / 32) * 4;
    const uint64_t offset = Le32(b.data() + 10);
    if (offset > n || rowBytes * uint64_t(h) > n - offset)
        return "the BMP's pixels run past the end of the file";
    return "";
}

// True when a 32-bit BMP says that its fourth byte is alpha: only bit-field
// files whose header holds a non-zero alpha mask do. In every other 32-bit
// BMP the fourth byte is unused (BGRX) and often zero.
bool BmpDeclaresAlpha(const std::vector<unsigned char>& b)
{
    if (b.size() < 54)
        return false;
    const Uint32 headerSize = Le32(b.data() + 14);
    const Uint32 compression = Le32(b.data() + 30);
    if (headerSize < 40 || (compression != 3 && compression != 6))
        return false;
    // The alpha mask follows the three colour masks: inside a header of 56
    // bytes or more, or after a 40-byte one when the file says it has four.
    const size_t alphaMask = 14 + 40 + 12;
    if (b.size() < alphaMask + 4 || (headerSize < 56 && compression != 6))
        return false;
    return Le32(b.data() + alphaMask) != 0;
}

// SDL_image expands a grey PNG with transparency to grey and alpha, two bytes
// a pixel, but labels the surface as 16-bit red and green. That surface
// becomes a true 32-bit one with alpha here.
bool IsMislabelledGreyAlpha(const SDL_Surface* s)
{
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 2 && !f->palette && f->Amask == 0 && f->Bmask > 0xFFFF;
}

SDL_Surface* GreyAlphaTo32(SDL_Surface* s)
{
    SDL_Surface* out = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, s->w, s->h, 32, 0x00FF0000,
                                            0x0000FF00, 0x000000FF, 0xFF000000);
    if (!out)
        return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const Uint8* in = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 grey = in[2 * x];
            row[x] = (Uint32(in[2 * x + 1]) << 24) | (grey << 16) | (grey << 8) | grey;
        }
    }
    SDL_UnlockSurface(s);
    return out;
}

// Sets every pixel's alpha to opaque in a 32-bit surface with an alpha mask.
void MakeOpaque(SDL_Surface* s)
{
    const Uint32 a = s->format->Amask;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            row[x] |= a;
    }
    SDL_UnlockSurface(s);
}

// Checks and mends what a decoder handed back; null (having freed the
// surface) with the reason in "why" when the surface cannot be shown.
SDL_Surface* SettleDecoded(ImageKind kind, const std::vector<unsigned char>& bytes, SDL_Surface* s,
                           const char*& why)
{
    const SDL_PixelFormat* f = s->format;
    const bool paletteMissing = !f->palette || !f->palette->colors || f->palette->ncolors <= 0;
    if (f->BitsPerPixel == 0 || f->BytesPerPixel == 0 || (f->BitsPerPixel <= 8 && paletteMissing) ||
        !s->pixels) {
        why = "the decoded picture has no usable pixel format";
        SDL_FreeSurface(s);
        return nullptr;
    }
    if (IsMislabelledGreyAlpha(s)) {
        SDL_Surface* fixed = GreyAlphaTo32(s);
        SDL_FreeSurface(s);
        if (!fixed)
            why = "no surface for the grey picture";
        return fixed;
    }
    if (kind == ImageKind::Bmp && f->BytesPerPixel == 4 && f->Amask && !BmpDeclaresAlpha(bytes))
        MakeOpaque(s);
    return s;
}

SDL_Surface* DecodeWithSdlImage(ImageKind kind, std::vector<unsigned char>& bytes)
{
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), int(bytes.size()));
    if (!rw)
        return nullptr;
    SDL_Surface* surface = nullptr;
    switch (kind) {
    case ImageKind::Png:
        surface = IMG_LoadPNG_RW(rw);
        break;
    case ImageKind::Gif:
        surface = IMG_LoadGIF_RW(rw);
        break;
    case ImageKind::Jpeg:
        surface = IMG_LoadJPG_RW(rw);
        break;
    case ImageKind::Bmp:
        surface = IMG_LoadBMP_RW(rw);
        break;
    default:
        break;
    }
    SDL_RWclose(rw);
    return surface;
}

// Decodes image bytes already in memory; every refusal is one log line.
SDL_Surface* DecodeImageBytes(std::vector<unsigned char>& bytes, const std::string& path)
{
    const ImageKind kind = Sniff(bytes);
    if (kind == ImageKind::Unknown) {
        LogImage(-1, "Load Failed on File %s", path, "not a PNG, GIF, JPEG, BMP or JPEG 2000 picture");
        return nullptr;
    }
    long w = 0;
    long h = 0;
    if (kind != ImageKind::Jpeg2000) {
        if (!HeaderSize(kind, bytes, w, h)) {
            LogImage(-1, "Load Failed on File %s", path, "the picture's header is cut short");
            return nullptr;
        }
        if (w <= 0 || h <= 0 || w > Canvas::kMaxImageSide || h > Canvas::kMaxImageSide) {
            Debug log("Canvas");
            log.DebugOut(-1, "Load Failed on File %s: %s picture of %ldx%ld refused (at most %dx%d)",
                         path.c_str(), KindName(kind), w, h, Canvas::kMaxImageSide, Canvas::kMaxImageSide);
            return nullptr;
        }
    }
    std::string jpeg2000Error;
    if (kind == ImageKind::Png && !PngChunksFit(bytes)) {
        LogImage(-1, "Load Failed on File %s", path,
                 "a PNG chunk runs past the end of the file, or IEND is missing");
        return nullptr;
    }
    if (kind == ImageKind::Bmp) {
        const char* refusal = BmpRefusal(bytes, w, h);
        if (*refusal) {
            LogImage(-1, "Load Failed on File %s", path, refusal);
            return nullptr;
        }
    }
    if (kind == ImageKind::Gif) {
        const char* refusal = GifFirstFrameRefusal(bytes);
        if (*refusal) {
            LogImage(-1, "Load Failed on File %s", path, refusal);
            return nullptr;
        }
    }
    SDL_Surface* surface = kind == ImageKind::Jpeg2000
                               ? platform::DecodeJpeg2000(bytes.data(), bytes.size(), jpeg2000Error)
                               : DecodeWithSdlImage(kind, bytes);
    if (!surface) {
        LogImage(-1, "Load Failed on File %s", path,
                 kind == ImageKind::Jpeg2000 ? jpeg2000Error.c_str() : IMG_GetError());
        return nullptr;
    }
    const char* why = "";
    surface = SettleDecoded(kind, bytes, surface, why);
    if (!surface) {
        LogImage(-1, "Load Failed on File %s", path, why);
        return nullptr;
    }
    // GIF frames may be larger than the size their header promises.
    if (surface->w > Canvas::kMaxImageSide || surface->h > Canvas::kMaxImageSide) {
        LogImage(-1, "Load Failed on File %s", path, "the decoded picture is too large");
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

// Which byte of a pixel in memory a whole-byte mask selects; -1 for any
// other mask. Decoders hand over 24- and 32-bit pictures in byte orders.
int ByteIndex(Uint32 mask, int bytesPerPixel)
{
    for (int i = 0; i < bytesPerPixel; ++i) {
        const int shift = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 8 * i : 8 * (bytesPerPixel - 1 - i);
        if (mask == (0xFFu << shift))
            return i;
    }
    return -1;
}

// The conversion SDL would make of a picture of whole-byte channels (the
// PNGs, JPEGs and BMPs the game ships), moving bytes instead of running
// SDL's general blit: several times faster at start-up. Null when the picture
// is of another kind, or has a colour key, which SDL's conversion carries.
SDL_Surface* ShuffleTo32(SDL_Surface* s, Uint32 r, Uint32 g, Uint32 b, Uint32 a)
{
    const SDL_PixelFormat* f = s->format;
    const int n = f->BytesPerPixel;
    if ((n != 3 && n != 4) || f->palette || (s->flags & SDL_SRCCOLORKEY) || SDL_MUSTLOCK(s))
        return nullptr;
    const int ri = ByteIndex(f->Rmask, n);
    const int gi = ByteIndex(f->Gmask, n);
    const int bi = ByteIndex(f->Bmask, n);
    const int ai = f->Amask ? ByteIndex(f->Amask, n) : -1;
    if (ri < 0 || gi < 0 || bi < 0 || (f->Amask && ai < 0))
        return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 32, r, g, b, a);
    if (!out)
        return nullptr;
    // Locals, so that the loop does not read them again after every store.
    const int rs = out->format->Rshift;
    const int gs = out->format->Gshift;
    const int bs = out->format->Bshift;
    const int as = out->format->Ashift;
    // A picture without alpha becomes opaque, as SDL's conversion makes it;
    // a target without alpha gets a clear spare byte, as SDL's blit leaves it.
    const Uint32 opaque = f->Amask || !a ? 0 : (Uint32(f->alpha) << as);
    // The PNG case, bytes R G B A to the display's A R G B words: one swap.
    const bool toArgb = SDL_BYTEORDER == SDL_LIL_ENDIAN && rs == 16 && gs == 8 && bs == 0 && as == 24;
    const bool rgbaToArgb = toArgb && n == 4 && ri == 0 && gi == 1 && bi == 2 && ai == 3;
    // The JPEG and opaque PNG case: bytes R G B to opaque A R G B words.
    const bool rgbToArgb = toArgb && n == 3 && ri == 0 && gi == 1 && bi == 2;
    for (int y = 0; y < s->h; ++y) {
        const Uint8* in = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        const int w = s->w;
        if (rgbaToArgb) {
            int x = 0;
#if defined(__SSE2__)
            // Four pixels at a time: red and blue change places.
            const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
            const __m128i low = _mm_set1_epi32(0xFF);
            for (; x + 4 <= w; x += 4) {
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
                const __m128i swapped = _mm_or_si128(_mm_and_si128(p, keep),
                                                     _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low),
                                                                  _mm_slli_epi32(_mm_and_si128(p, low), 16)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), swapped);
            }
#endif
            for (; x < w; ++x) {
                Uint32 p;
                std::memcpy(&p, in + 4 * x, 4);
                row[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            }
            continue;
        }
        if (rgbToArgb) {
            for (int x = 0; x < w; ++x, in += 3)
                row[x] = opaque | (Uint32(in[0]) << 16) | (Uint32(in[1]) << 8) | Uint32(in[2]);
            continue;
        }
        for (int x = 0; x < w; ++x, in += n) {
            Uint32 v = (Uint32(in[ri]) << rs) | (Uint32(in[gi]) << gs) | (Uint32(in[bi]) << bs);
            v |= ai >= 0 ? Uint32(in[ai]) << as : opaque;
            row[x] = v;
        }
    }
    if (s->flags & SDL_SRCALPHA)
        SDL_SetAlpha(out, SDL_SRCALPHA, f->alpha);
    return out;
}

// A surface around pixels that SDL allocated (SDL_malloc or SDL_realloc),
// which takes them over: SDL frees a surface's pixels with SDL_free unless
// they were handed in, and the handed-in mark is cleared here.
SDL_Surface* SurfaceOwning(void* pixels, int w, int h, Uint32 r, Uint32 g, Uint32 b, Uint32 a)
{
    SDL_Surface* out = SDL_CreateRGBSurfaceFrom(pixels, w, h, 32, w * 4, r, g, b, a);
    if (out)
        out->flags &= ~Uint32(SDL_PREALLOC);
    return out;
}

// The conversion of ShuffleTo32 for the two layouts that decoders hand over
// nearly always, bytes R G B A and R G B, made in the decoder's own pixels
// (into the display's A R G B words, or, for R G B, its X R G B words too):
// start-up spends its time on fresh memory (allocating, clearing and touching
// a second picture), not on moving bytes. An R G B picture grows in place and
// is widened from its last row up, so that no pixel is overwritten before it
// is read. Returns the new surface, having freed the old one, or null
// (the old one untouched) when the picture is not of those layouts.
SDL_Surface* ConvertInPlaceTo32(SDL_Surface* s, Uint32 r, Uint32 g, Uint32 b, Uint32 a)
{
    const SDL_PixelFormat* f = s->format;
    const int n = f->BytesPerPixel;
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || r != 0x00FF0000 || g != 0x0000FF00 || b != 0x000000FF ||
        (a != 0xFF000000 && a != 0))
        return nullptr;
    if ((n != 3 && n != 4) || f->palette || (s->flags & (SDL_SRCCOLORKEY | SDL_PREALLOC | SDL_RLEACCEL)) ||
        SDL_MUSTLOCK(s) || s->locked || s->refcount != 1 || !s->pixels || s->w <= 0 || s->h <= 0)
        return nullptr;
    const bool rgba = n == 4 && ByteIndex(f->Rmask, 4) == 0 && ByteIndex(f->Gmask, 4) == 1 &&
                      ByteIndex(f->Bmask, 4) == 2 && f->Amask && ByteIndex(f->Amask, 4) == 3;
    const bool rgb = n == 3 && ByteIndex(f->Rmask, 3) == 0 && ByteIndex(f->Gmask, 3) == 1 &&
                     ByteIndex(f->Bmask, 3) == 2 && !f->Amask;
    if ((!rgba || !a) && !rgb)
        return nullptr;
    const int w = s->w;
    const int h = s->h;
    const int inPitch = s->pitch;
    const size_t outPitch = size_t(w) * 4;
    if (rgba && size_t(inPitch) != outPitch)
        return nullptr;
    if (rgb) {
        // Grown first, so that a refusal leaves the picture as it was.
        void* grown = SDL_realloc(s->pixels, outPitch * size_t(h));
        if (!grown)
            return nullptr;
        s->pixels = grown;
    }
    SDL_Surface* out = SurfaceOwning(s->pixels, w, h, r, g, b, a);
    if (!out)
        return nullptr;
    Uint8* pixels = static_cast<Uint8*>(s->pixels);
    if (rgba) {
        Uint32* p = reinterpret_cast<Uint32*>(pixels);
        const size_t count = size_t(w) * size_t(h);
        size_t i = 0;
#if defined(__SSE2__)
        // Four pixels at a time: red and blue change places.
        const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
        const __m128i low = _mm_set1_epi32(0xFF);
        for (; i + 4 <= count; i += 4) {
            __m128i* at = reinterpret_cast<__m128i*>(p + i);
            const __m128i v = _mm_loadu_si128(at);
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(v, keep),
                                              _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                                           _mm_slli_epi32(_mm_and_si128(v, low), 16))));
        }
#endif
        for (; i < count; ++i) {
            Uint32 v;
            std::memcpy(&v, p + i, 4);
            v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            std::memcpy(p + i, &v, 4);
        }
    } else {
        // A picture without alpha becomes opaque, as SDL's conversion makes
        // it; the spare byte of X R G B is left clear, as SDL's blit leaves it.
        const Uint32 opaque = a ? Uint32(f->alpha) << 24 : 0;
        // Rows from the last one up, each first copied aside: a widened row
        // only covers rows below it, already done, and each row is read and
        // written front to back, as the memory likes it.
        std::vector<Uint8> aside(size_t(w) * 3);
        for (int y = h - 1; y >= 0; --y) {
            std::memcpy(aside.data(), pixels + size_t(y) * size_t(inPitch), aside.size());
            const Uint8* px = aside.data();
            Uint8* row = pixels + size_t(y) * outPitch;
            for (int x = 0; x < w; ++x, px += 3) {
                const Uint32 v = opaque | (Uint32(px[0]) << 16) | (Uint32(px[1]) << 8) | Uint32(px[2]);
                std::memcpy(row + 4 * x, &v, 4);
            }
        }
    }
    if (s->flags & SDL_SRCALPHA)
        SDL_SetAlpha(out, SDL_SRCALPHA, f->alpha);
    // The pixels are the new surface's now.
    s->pixels = nullptr;
    SDL_FreeSurface(s);
    return out;
}

// The picture converted by moving bytes, in its own pixels where it can be,
// the old surface taken over or freed; null, the picture untouched, where
// neither way takes it.
SDL_Surface* MovedTo32(SDL_Surface* s, Uint32 r, Uint32 g, Uint32 b, Uint32 a)
{
    if (SDL_Surface* converted = ConvertInPlaceTo32(s, r, g, b, a))
        return converted;
    SDL_Surface* shuffled = ShuffleTo32(s, r, g, b, a);
    if (shuffled)
        SDL_FreeSurface(s);
    return shuffled;
}

// A decoded picture with an alpha channel, in the channel order that the
// display uses, so that its blits need no conversion; pictures without an
// alpha channel get an opaque one. Keys travel with SDL's conversion.
SDL_Surface* To32WithAlpha(SDL_Surface* surface)
{
    if (!surface)
        return nullptr;
    Uint32 r = 0x00FF0000;
    Uint32 g = 0x0000FF00;
    Uint32 b = 0x000000FF;
    const SDL_PixelFormat* display = Canvas::Get32PixelFormat();
    if (display && display->BytesPerPixel == 4 && display->Rmask && display->Gmask && display->Bmask) {
        r = display->Rmask;
        g = display->Gmask;
        b = display->Bmask;
    }
    const Uint32 a = ~(r | g | b);
    const SDL_PixelFormat* f = surface->format;
    if (f->BytesPerPixel == 4 && f->Rmask == r && f->Gmask == g && f->Bmask == b && f->Amask == a)
        return surface;
    if (SDL_Surface* moved = MovedTo32(surface, r, g, b, a))
        return moved;
    SDL_Surface* probe = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, r, g, b, a);
    if (!probe)
        return surface;
    SDL_Surface* converted = SDL_ConvertSurface(surface, probe->format, SDL_SWSURFACE | SDL_SRCALPHA);
    SDL_FreeSurface(probe);
    if (!converted)
        return surface; // the picture as decoded still works, only slower
    SDL_FreeSurface(surface);
    return converted;
}

} // namespace

SDL_Surface* Canvas::OpaqueTo32(SDL_Surface* decoded, Uint32 r, Uint32 g, Uint32 b, Uint32 a)
{
    if (!decoded)
        return nullptr;
    const SDL_PixelFormat* f = decoded->format;
    if (f->palette || f->Amask || (decoded->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCEL)) ||
        SDL_MUSTLOCK(decoded))
        return nullptr;
    if (ByteIndex(r, 4) < 0 || ByteIndex(g, 4) < 0 || ByteIndex(b, 4) < 0 || (a && a != ~(r | g | b)))
        return nullptr;
    // Already so: SDL's blit would copy it as it is.
    if (f->BytesPerPixel == 4 && f->Rmask == r && f->Gmask == g && f->Bmask == b && !a &&
        !(decoded->flags & SDL_PREALLOC))
        return decoded;
    if (f->BytesPerPixel != 3)
        return nullptr;
    return MovedTo32(decoded, r, g, b, a);
}

SDL_Surface* AlternateProvidersTo32bppSDLSurface(const std::string& name)
{
    UriImageSource* source = MediaHooks::GetUriImageSource();
    if (!source || !source->IsValidForLoadURI(name))
        return nullptr;
    return source->LoadURIAsSDLSurface(name);
}

SDL_Surface* Canvas::LoadImgToSurface(const std::string& name)
{
    if (SDL_Surface* served = AlternateProvidersTo32bppSDLSurface(name))
        return served;

    const std::string path = StringUtils::Trim(name);
    const std::string twin = path + ScrambleKeys::TwinSuffix;
    std::vector<unsigned char> bytes;
    bool exists = false;
    if (ReadWholeFile(twin, bytes, exists)) {
        File::DecryptData(bytes.data(), bytes.size());
        return DecodeImageBytes(bytes, path);
    }
    if (exists) {
        LogImage(-1, "Can't read encrypted image file %s", path);
        return nullptr;
    }

    if (!ReadWholeFile(path, bytes, exists)) {
        LogImage(-1, exists ? "Can't read real image file %s" : "Can't open real image file %s", path);
        return nullptr;
    }
    std::vector<unsigned char> scrambled(bytes);
    File::DecryptData(scrambled.data(), scrambled.size());
    if (!File::WriteWholeFile(twin, scrambled.data(), scrambled.size())) {
        // A read-only resources folder: the picture still loads, from the plain file.
        LogImage(0, "WARNING: Can't open encrypted image file %s; using the plain file", path);
    }
    return DecodeImageBytes(bytes, path);
}

SDL_Surface* Canvas::LoadImgCompatibleToSurface(const std::string& name, SDL_PixelFormat* format)
{
    SDL_Surface* loaded = LoadImgToSurface(name);
    if (!loaded) {
        LogImage(-1, "Surface is null!! %s", name);
        return nullptr;
    }
    if (format == Format32Alpha())
        return To32WithAlpha(loaded);
    if (!format)
        return loaded;
    if (format->BytesPerPixel == 4) {
        if (SDL_Surface* fast =
                OpaqueTo32(loaded, format->Rmask, format->Gmask, format->Bmask, format->Amask))
            return fast;
    }
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, format->BitsPerPixel,
                                                format->Rmask, format->Gmask, format->Bmask, format->Amask);
    if (!surface) {
        LogImage(-1, "Surface is null!! %s", name, SDL_GetError());
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    if (format->palette && surface->format->palette)
        SDL_SetColors(surface, format->palette->colors, 0, format->palette->ncolors);
    // An ordinary blit: a picture with alpha is blended over the new
    // surface's zero pixels, as the display would show it.
    SDL_BlitSurface(loaded, nullptr, surface, nullptr);
    SDL_FreeSurface(loaded);
    return surface;
}

Canvas::Canvas(const std::string& path, SDL_PixelFormat* format) : Debug("Canvas")
{
    InitMembers();
    SDL_Surface* surface = nullptr;
    if (!path.empty()) {
        if (format == Format32Alpha()) {
            surface = To32WithAlpha(LoadImgToSurface(path));
        } else if (format) {
            surface = LoadImgCompatibleToSurface(path, format);
        } else if (GetDefaultPixelFormat()) {
            surface = LoadImgCompatibleToSurface(path, GetDefaultPixelFormat());
        } else {
            surface = LoadImgToSurface(path);
        }
    }
    Init(surface);
}

Canvas* Canvas::LoadImg(const std::string& name)
{
    // Straight from the plain file: no application hook and no twin.
    std::vector<unsigned char> bytes;
    bool exists = false;
    if (!ReadWholeFile(name, bytes, exists)) {
        LogImage(-1, "Can't open real image file %s", name);
        return nullptr;
    }
    SDL_Surface* surface = DecodeImageBytes(bytes, name);
    if (!surface)
        return nullptr;
    Canvas* canvas = new Canvas(surface);
    canvas->SetName("Canvas::LoadImg");
    return canvas;
}

SDL_Surface* Canvas::DecodeImageData(const unsigned char* data, size_t size, const std::string& name)
{
    std::vector<unsigned char> bytes(data, data + size);
    return DecodeImageBytes(bytes, name);
}

Canvas* Canvas::LoadImgCompatible(const std::string& name, SDL_PixelFormat* format)
{
    SDL_Surface* surface = LoadImgCompatibleToSurface(name, format);
    if (!surface)
        return nullptr;
    Canvas* canvas = new Canvas(surface);
    canvas->SetName("Canvas::LoadImgCompatible");
    return canvas;
}
