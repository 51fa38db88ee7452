// JPEG 2000 decoding from memory with OpenJPEG (SDL_image cannot read it).
// Decodes run on the search screens' loading threads, several at once, and
// take no lock: every call makes its own codec, stream and image (OpenJPEG 2
// keeps no state between codec instances), the error text goes to the
// caller's string, and the surface is made as SDL_image's decoders make
// theirs on the same threads. The picture's size is checked from its header
// before the pixels are decoded, so a forged header cannot make us allocate
// gigabytes.

#include "platform/Platform.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "openjpeg.h"

namespace platform {

namespace {

// The largest picture side accepted, the same limit as image loading's.
const OPJ_UINT32 kMaxSide = 8192;

struct MemoryReader {
    const unsigned char* data;
    OPJ_SIZE_T size;
    OPJ_SIZE_T offset;
};

OPJ_SIZE_T ReadBytes(void* buffer, OPJ_SIZE_T count, void* user)
{
    MemoryReader* r = static_cast<MemoryReader*>(user);
    if (r->offset >= r->size)
        return OPJ_SIZE_T(-1); // end of stream
    const OPJ_SIZE_T n = std::min(count, r->size - r->offset);
    std::memcpy(buffer, r->data + r->offset, n);
    r->offset += n;
    return n;
}

OPJ_OFF_T SkipBytes(OPJ_OFF_T count, void* user)
{
    MemoryReader* r = static_cast<MemoryReader*>(user);
    if (count < 0) {
        const OPJ_SIZE_T back = std::min<OPJ_SIZE_T>(OPJ_SIZE_T(-count), r->offset);
        r->offset -= back;
        return -OPJ_OFF_T(back);
    }
    const OPJ_SIZE_T ahead = std::min<OPJ_SIZE_T>(OPJ_SIZE_T(count), r->size - r->offset);
    r->offset += ahead;
    return OPJ_OFF_T(ahead);
}

OPJ_BOOL SeekBytes(OPJ_OFF_T position, void* user)
{
    MemoryReader* r = static_cast<MemoryReader*>(user);
    if (position < 0 || OPJ_SIZE_T(position) > r->size)
        return OPJ_FALSE;
    r->offset = OPJ_SIZE_T(position);
    return OPJ_TRUE;
}

// OpenJPEG reports through callbacks; the last error becomes the detail of the
// error text handed back to the caller, who logs it.
void KeepError(const char* message, void* user)
{
    std::string* last = static_cast<std::string*>(user);
    *last = message ? message : "";
    while (!last->empty() && (last->back() == '\n' || last->back() == '\r'))
        last->pop_back();
}

void Ignore(const char*, void*) {}

void Fail(std::string& error, const char* what, const std::string& detail)
{
    error = std::string("DecodeJpeg2000: ") + what + (detail.empty() ? "" : ": ") + detail;
}

// One component's sample for the image pixel (x, y), brought to 8 bits.
inline Uint8 Sample(const opj_image_comp_t& c, OPJ_UINT32 x, OPJ_UINT32 y)
{
    OPJ_UINT32 cx = x / c.dx;
    OPJ_UINT32 cy = y / c.dy;
    cx = cx > c.x0 ? cx - c.x0 : 0;
    cy = cy > c.y0 ? cy - c.y0 : 0;
    if (cx >= c.w)
        cx = c.w - 1;
    if (cy >= c.h)
        cy = c.h - 1;
    long v = c.data[size_t(cy) * c.w + cx];
    if (c.sgnd)
        v += 1L << (c.prec - 1);
    const long top = (1L << c.prec) - 1;
    v = std::max(0L, std::min(v, top));
    return Uint8(top == 255 ? v : (v * 255 + top / 2) / top);
}

inline Uint8 Clamp8(double v)
{
    return Uint8(v < 0 ? 0 : (v > 255 ? 255 : v + 0.5));
}

inline Uint32 Byte(OPJ_INT32 v)
{
    return Uint32(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Whether a component (or its absence) is the usual kind: 8-bit unsigned
// samples, one per pixel, lined up with the picture. Sample() then reads
// each pixel's own sample, so a picture made only of such components is
// copied row by row (FillPlain) without its divisions.
bool Plain(const opj_image_comp_t* c, const opj_image_t* image, OPJ_UINT32 width, OPJ_UINT32 height)
{
    return !c || (c->dx == 1 && c->dy == 1 && c->x0 == image->x0 && c->y0 == image->y0 && c->w >= width &&
                  c->h >= height && c->prec == 8 && !c->sgnd);
}

// Grey (g and b null) or RGB, with or without alpha, from plain components.
void FillPlain(SDL_Surface* surface, OPJ_UINT32 width, OPJ_UINT32 height, const opj_image_comp_t& r,
               const opj_image_comp_t* g, const opj_image_comp_t* b, const opj_image_comp_t* a)
{
    for (OPJ_UINT32 y = 0; y < height; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        const OPJ_INT32* rs = r.data + size_t(y) * r.w;
        const OPJ_INT32* gs = g ? g->data + size_t(y) * g->w : rs;
        const OPJ_INT32* bs = b ? b->data + size_t(y) * b->w : rs;
        const OPJ_INT32* as = a ? a->data + size_t(y) * a->w : nullptr;
        for (OPJ_UINT32 x = 0; x < width; ++x) {
            const Uint32 alpha = as ? Byte(as[x]) : 255u;
            row[x] = (alpha << 24) | (Byte(rs[x]) << 16) | (Byte(gs[x]) << 8) | Byte(bs[x]);
        }
    }
}

// ---- our own look at the header, before OpenJPEG sees the bytes ----------------
// OpenJPEG builds its tile structures from the size marker before anything
// can be checked through its interface: a few hundred bytes declaring a wide
// picture in tiny tiles cost seconds and most of a gigabyte. The size, tile
// count and component count are therefore read here first.

// More tiles than this is no picture the game would ship.
const Uint64 kMaxTiles = 4096;
// Grey, colour or CMYK, an alpha channel, and room for one more.
const Uint32 kMaxComponents = 6;
// The least a tile's one tile-part takes: its SOT marker segment and SOD.
const Uint64 kLeastTilePartBytes = 14;
// OpenJPEG keeps four bytes for every sample of every component and runs its
// inverse transform over all of them, however few bytes the codestream
// holds: a single tile of 8192 by 8192 pixels in three components, declared
// in 125 bytes, costs a quarter of a minute and a gigabyte. The game's
// largest pictures (its 800 by 600 backdrops) have 1.44 million samples;
// this is nearly six times that, and decodes in well under a second.
const Uint64 kMaxSamples = Uint64(8) << 20;

Uint32 Be16(const unsigned char* p)
{
    return (Uint32(p[0]) << 8) | p[1];
}
Uint32 Be32(const unsigned char* p)
{
    return (Be16(p) << 16) | Be16(p + 2);
}

// What the header walk learnt that decoding needs.
struct HeaderFacts {
    bool cmyk = false;
    Uint32 width = 0; // the picture's size, from the codestream's size marker
    Uint32 height = 0;
};

// Pictures smaller than this decode on the calling thread alone: for them,
// starting OpenJPEG's threads costs more than it saves.
const Uint64 kThreadedPixels = 256 * 256;

// Checks a raw codestream's size marker; null when it is acceptable, else why not.
const char* CheckCodestream(const unsigned char* p, size_t n, HeaderFacts& facts, std::string& detail)
{
    if (n < 42 || Be16(p) != 0xFF4F || Be16(p + 2) != 0xFF51)
        return "the codestream does not start with its size";
    const Uint32 length = Be16(p + 4);
    const Uint32 xsiz = Be32(p + 8);
    const Uint32 ysiz = Be32(p + 12);
    const Uint32 xo = Be32(p + 16);
    const Uint32 yo = Be32(p + 20);
    const Uint32 xt = Be32(p + 24);
    const Uint32 yt = Be32(p + 28);
    const Uint32 xto = Be32(p + 32);
    const Uint32 yto = Be32(p + 36);
    const Uint32 components = Be16(p + 40);
    if (components < 1 || components > kMaxComponents) {
        detail = std::to_string(components);
        return "unsupported number of components";
    }
    if (length != 38 + 3 * components || n < 4 + size_t(length))
        return "the size marker is cut short";
    const Uint32 width = xsiz > xo ? xsiz - xo : 0;
    const Uint32 height = ysiz > yo ? ysiz - yo : 0;
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        detail = std::to_string(width) + "x" + std::to_string(height);
        return "picture size refused (empty or above 8192 by 8192)";
    }
    if (xt == 0 || yt == 0 || xto > xo || yto > yo || Uint64(xto) + xt <= xo || Uint64(yto) + yt <= yo)
        return "the tiles do not cover the picture";
    const Uint64 across = (Uint64(xsiz) - xto + xt - 1) / xt;
    const Uint64 down = (Uint64(ysiz) - yto + yt - 1) / yt;
    if (across * down > kMaxTiles) {
        detail = std::to_string(across * down) + " tiles";
        return "too many tiles";
    }
    // Every tile has at least one tile-part: its SOT marker segment (12
    // bytes) and SOD marker (2). A codestream shorter than that cannot be
    // whole, and OpenJPEG would still set up every tile it declares.
    if (across * down * kLeastTilePartBytes > n) {
        detail = std::to_string(n) + " bytes for " + std::to_string(across * down) + " tiles";
        return "the codestream is too short for its tiles";
    }
    const Uint64 samples = Uint64(width) * height * components;
    if (samples > kMaxSamples) {
        detail = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(components);
        return "too many samples to decode (more than 8 Mi)";
    }
    for (Uint32 i = 0; i < components; ++i) {
        const unsigned char* c = p + 42 + 3 * i;
        if (c[1] == 0 || c[2] == 0)
            return "a component has no sampling step";
        if ((c[0] & 0x7F) + 1 > 31)
            return "a component's precision is above 31 bits";
    }
    facts.width = width;
    facts.height = height;
    return nullptr;
}

// Walks the boxes of a JP2 file (or of one super-box's contents) and checks the
// image header, the colour box and the codestream.
const char* CheckBoxes(const unsigned char* p, size_t n, bool top, HeaderFacts& facts, bool& sawColour,
                       bool& sawCodestream, std::string& detail)
{
    size_t i = 0;
    while (i < n && !sawCodestream) {
        if (n - i < 8)
            return "a box is cut short";
        Uint64 length = Be32(p + i);
        size_t head = 8;
        if (length == 1) {
            if (n - i < 16)
                return "a box is cut short";
            length = (Uint64(Be32(p + i + 8)) << 32) | Be32(p + i + 12);
            head = 16;
        } else if (length == 0) {
            length = n - i;
        }
        if (length < head || length > n - i)
            return "a box runs past the end of the file";
        const unsigned char* body = p + i + head;
        const size_t size = size_t(length) - head;
        const std::string type(reinterpret_cast<const char*>(p + i + 4), 4);
        if (type == "jp2h" && top) {
            const char* failure = CheckBoxes(body, size, false, facts, sawColour, sawCodestream, detail);
            if (failure)
                return failure;
        } else if (type == "ihdr" && !top) {
            if (size < 14)
                return "the image header box is cut short";
            const Uint32 height = Be32(body);
            const Uint32 width = Be32(body + 4);
            const Uint32 components = Be16(body + 8);
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
                detail = std::to_string(width) + "x" + std::to_string(height);
                return "picture size refused (empty or above 8192 by 8192)";
            }
            if (components < 1 || components > kMaxComponents) {
                detail = std::to_string(components);
                return "unsupported number of components";
            }
        } else if (type == "colr" && !top && !sawColour) {
            // Only the first colour box counts.
            sawColour = true;
            if (size < 3)
                return "the colour box is cut short";
            if (body[0] != 1)
                return "colour given only by an ICC profile is not supported";
            if (size < 7)
                return "the colour box is cut short";
            const Uint32 space = Be32(body + 3);
            if (space == 14)
                return "CIELab colour is not supported";
            facts.cmyk = space == 12;
        } else if (type == "jp2c" && top) {
            sawCodestream = true;
            return CheckCodestream(body, size, facts, detail);
        }
        i += size_t(length);
    }
    return nullptr;
}

const char* CheckHeader(const unsigned char* data, size_t size, bool jp2, HeaderFacts& facts,
                        std::string& detail)
{
    if (!jp2)
        return CheckCodestream(data, size, facts, detail);
    bool sawColour = false;
    bool sawCodestream = false;
    const char* failure = CheckBoxes(data, size, true, facts, sawColour, sawCodestream, detail);
    if (!failure && !sawCodestream)
        failure = "the file holds no codestream";
    return failure;
}

// Which decoded components give colour and which one gives alpha. A channel
// definition box, applied by OpenJPEG, marks each component; without one, a
// second component after grey, or a fourth after RGB, is alpha. A CMYK
// picture is converted from exactly four colour components (a fifth is its
// alpha), so any other count there is refused: the conversion reads all four.
struct Channels {
    std::vector<OPJ_UINT32> colour;
    int alpha = -1;
};

bool PickChannels(const opj_image_t* image, bool cmyk, Channels& out)
{
    bool defined = false;
    for (OPJ_UINT32 i = 0; i < image->numcomps; ++i)
        defined = defined || image->comps[i].alpha != 0;
    for (OPJ_UINT32 i = 0; i < image->numcomps; ++i) {
        const OPJ_UINT16 role = image->comps[i].alpha;
        if (defined) {
            if (role == 0)
                out.colour.push_back(i);
            else if ((role == 1 || role == 2) && out.alpha < 0)
                out.alpha = int(i);
        } else {
            out.colour.push_back(i);
        }
    }
    const size_t wanted = cmyk ? 4 : 3;
    if (!defined && out.colour.size() == (cmyk ? 5u : 4u)) {
        out.alpha = int(out.colour.back());
        out.colour.pop_back();
    } else if (!defined && !cmyk && out.colour.size() == 2) {
        out.alpha = 1;
        out.colour.pop_back();
    }
    return out.colour.size() == wanted || (!cmyk && out.colour.size() == 1);
}

// Threads of OpenJPEG's own for one codec; 0 decodes on the calling thread.
// Always set, so that OPJ_NUM_THREADS in the environment cannot change how a
// picture is decoded. A library built without threads refuses, and the
// codec then decodes on the calling thread all the same.
void SetThreads(opj_codec_t* codec, int threads)
{
    opj_codec_set_threads(codec, threads);
}

// The first look at the bytes: the kind of file (JP2 boxes or a raw
// codestream) and its header, before OpenJPEG sees them. Null when the
// picture may be decoded, else why not.
const char* CheckPicture(const unsigned char* data, size_t size, OPJ_CODEC_FORMAT& format, HeaderFacts& facts,
                         std::string& detail)
{
    static const unsigned char jp2Magic[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static const unsigned char j2kMagic[4] = {0xFF, 0x4F, 0xFF, 0x51};
    if (!data || size < 4)
        return "no data";
    if (size >= 12 && std::memcmp(data, jp2Magic, 12) == 0)
        format = OPJ_CODEC_JP2;
    else if (std::memcmp(data, j2kMagic, 4) == 0)
        format = OPJ_CODEC_J2K;
    else
        return "not a JPEG 2000 picture";
    return CheckHeader(data, size, format == OPJ_CODEC_JP2, facts, detail);
}

// Decodes checked bytes with a codec and stream of this call's own. The
// image, the caller's to destroy, holds usable samples in every component;
// null on failure, with failure and detail set.
opj_image_t* DecodeImage(const unsigned char* data, size_t size, OPJ_CODEC_FORMAT format,
                         const HeaderFacts& facts, int threads, const char*& failure, std::string& detail)
{
    MemoryReader reader = {data, size, 0};
    opj_codec_t* codec = opj_create_decompress(format);
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_image_t* image = nullptr;

    if (!codec || !stream) {
        failure = "OpenJPEG could not start";
    } else {
        opj_set_error_handler(codec, KeepError, &detail);
        opj_set_warning_handler(codec, Ignore, nullptr);
        opj_set_info_handler(codec, Ignore, nullptr);
        opj_stream_set_user_data(stream, &reader, nullptr);
        opj_stream_set_user_data_length(stream, OPJ_UINT64(size));
        opj_stream_set_read_function(stream, ReadBytes);
        opj_stream_set_skip_function(stream, SkipBytes);
        opj_stream_set_seek_function(stream, SeekBytes);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        if (!opj_setup_decoder(codec, &parameters)) {
            failure = "the decoder cannot be set up";
        } else {
            const bool large = Uint64(facts.width) * facts.height >= kThreadedPixels;
            SetThreads(codec, large && threads > 1 ? threads : 0);
            if (!opj_read_header(stream, codec, &image) || !image)
                failure = "unreadable header";
        }
    }

    if (!failure) {
        const OPJ_UINT32 width = image->x1 > image->x0 ? image->x1 - image->x0 : 0;
        const OPJ_UINT32 height = image->y1 > image->y0 ? image->y1 - image->y0 : 0;
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
            failure = "picture size refused (empty or above 8192 by 8192)";
            detail = std::to_string(width) + "x" + std::to_string(height);
        } else if (!opj_decode(codec, stream, image) || !opj_end_decompress(codec, stream)) {
            failure = "decoding failed";
        }
    }
    if (!failure) {
        for (OPJ_UINT32 i = 0; i < image->numcomps; ++i) {
            const opj_image_comp_t& c = image->comps[i];
            if (!c.data || c.w == 0 || c.h == 0 || c.dx == 0 || c.dy == 0 || c.prec < 1 || c.prec > 31) {
                failure = "a component holds no usable samples";
                break;
            }
        }
    }

    // The image keeps nothing of the codec or the stream.
    if (stream)
        opj_stream_destroy(stream);
    if (codec)
        opj_destroy_codec(codec);
    if (failure && image) {
        opj_image_destroy(image);
        image = nullptr;
    }
    return image;
}

// The decoded image as a 32-bit ARGB surface (the caller's); null on
// failure, with failure and detail set.
SDL_Surface* ConvertImage(const opj_image_t* image, bool cmykBox, const char*& failure, std::string& detail)
{
    const OPJ_UINT32 width = image->x1 - image->x0;
    const OPJ_UINT32 height = image->y1 - image->y0;
    // Channel definitions and palettes are applied by now, so the components
    // are counted only here.
    Channels channels;
    const bool cmyk = cmykBox || image->color_space == OPJ_CLRSPC_CMYK;
    if (!PickChannels(image, cmyk, channels)) {
        failure = cmyk ? "a CMYK picture needs four colour components" : "unsupported number of components";
        detail = std::to_string(channels.colour.size()) + " colour, " + (channels.alpha >= 0 ? "1" : "0") +
                 " alpha of " + std::to_string(image->numcomps);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, int(width), int(height), 32, 0x00FF0000,
                                                0x0000FF00, 0x000000FF, 0xFF000000);
    if (!surface) {
        failure = "no surface";
        detail = SDL_GetError();
        return nullptr;
    }
    const bool colour = channels.colour.size() >= 3;
    const opj_image_comp_t& c0 = image->comps[channels.colour[0]];
    const opj_image_comp_t* c1 = colour ? &image->comps[channels.colour[1]] : nullptr;
    const opj_image_comp_t* c2 = colour ? &image->comps[channels.colour[2]] : nullptr;
    const opj_image_comp_t* c3 = cmyk ? &image->comps[channels.colour[3]] : nullptr;
    const opj_image_comp_t* ca = channels.alpha >= 0 ? &image->comps[channels.alpha] : nullptr;
    // A codestream does not name its colour space; subsampled second and
    // third components mean luma and chroma, as in every such encoder.
    const bool subsampledChroma = colour && !cmyk && c0.dx == 1 && c0.dy == 1 && (c1->dx > 1 || c1->dy > 1);
    const bool ycc = colour && !cmyk &&
                     (image->color_space == OPJ_CLRSPC_SYCC || image->color_space == OPJ_CLRSPC_EYCC ||
                      (subsampledChroma && image->color_space != OPJ_CLRSPC_SRGB));
    SDL_LockSurface(surface);
    const bool plain = !cmyk && !ycc && Plain(&c0, image, width, height) && Plain(c1, image, width, height) &&
                       Plain(c2, image, width, height) && Plain(ca, image, width, height);
    if (plain)
        FillPlain(surface, width, height, c0, c1, c2, ca);
    for (OPJ_UINT32 y = 0; !plain && y < height; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (OPJ_UINT32 x = 0; x < width; ++x) {
            const OPJ_UINT32 ix = image->x0 + x;
            const OPJ_UINT32 iy = image->y0 + y;
            Uint8 r = Sample(c0, ix, iy);
            Uint8 g = r;
            Uint8 b = r;
            if (colour) {
                g = Sample(*c1, ix, iy);
                b = Sample(*c2, ix, iy);
                if (cmyk) {
                    const unsigned white = 255u - Sample(*c3, ix, iy);
                    r = Uint8(((255u - r) * white + 127) / 255);
                    g = Uint8(((255u - g) * white + 127) / 255);
                    b = Uint8(((255u - b) * white + 127) / 255);
                } else if (ycc) {
                    const double Y = r;
                    const double cb = g - 128.0;
                    const double cr = b - 128.0;
                    r = Clamp8(Y + 1.402 * cr);
                    g = Clamp8(Y - 0.344136 * cb - 0.714136 * cr);
                    b = Clamp8(Y + 1.772 * cb);
                }
            }
            const Uint8 a = ca ? Sample(*ca, ix, iy) : 255;
            row[x] = (Uint32(a) << 24) | (Uint32(r) << 16) | (Uint32(g) << 8) | b;
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

} // namespace

SDL_Surface* DecodeJpeg2000(const unsigned char* data, size_t size, std::string& error, int threads)
{
    error.clear();
    OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
    HeaderFacts facts;
    std::string detail;
    if (const char* refused = CheckPicture(data, size, format, facts, detail)) {
        Fail(error, refused, detail);
        return nullptr;
    }
    const char* failure = nullptr;
    opj_image_t* image = DecodeImage(data, size, format, facts, threads, failure, detail);
    SDL_Surface* surface = image ? ConvertImage(image, facts.cmyk, failure, detail) : nullptr;
    if (image)
        opj_image_destroy(image);
    if (failure) {
        Fail(error, failure, detail);
        return nullptr;
    }
    return surface;
}

} // namespace platform
