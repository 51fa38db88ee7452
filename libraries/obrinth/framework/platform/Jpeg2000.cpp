// JPEG 2000 decoding from memory with OpenJPEG (SDL_image cannot read it).
// OpenJPEG is not used from two threads at once here: one decode runs at a
// time under the decode mutex. The picture's size is checked from its header
// before the pixels are decoded, so a forged header cannot make us allocate
// gigabytes.

#include "platform/Platform.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "openjpeg.h"

namespace platform {

namespace {

// The largest picture side accepted, the same limit as image loading's.
const OPJ_UINT32 kMaxSide = 8192;

std::mutex& DecodeMutex()
{
    static std::mutex mutex;
    return mutex;
}

struct MemoryReader {
    const unsigned char* data;
    OPJ_SIZE_T size;
    OPJ_SIZE_T offset;
};

OPJ_SIZE_T ReadBytes(void* buffer, OPJ_SIZE_T count, void* user)
{
    MemoryReader* r = static_cast<MemoryReader*>(user);
    if (r->offset >= r->size) return OPJ_SIZE_T(-1); // end of stream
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
    if (position < 0 || OPJ_SIZE_T(position) > r->size) return OPJ_FALSE;
    r->offset = OPJ_SIZE_T(position);
    return OPJ_TRUE;
}

// OpenJPEG reports through callbacks; the last error becomes the detail of the
// error text handed back to the caller, who logs it.
void KeepError(const char* message, void* user)
{
    std::string* last = static_cast<std::string*>(user);
    *last = message ? message : "";
    while (!last->empty() && (last->back() == '\n' || last->back() == '\r')) last->pop_back();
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
    if (cx >= c.w) cx = c.w - 1;
    if (cy >= c.h) cy = c.h - 1;
    long v = c.data[size_t(cy) * c.w + cx];
    if (c.sgnd) v += 1L << (c.prec - 1);
    const long top = (1L << c.prec) - 1;
    v = std::max(0L, std::min(v, top));
    return Uint8(top == 255 ? v : (v * 255 + top / 2) / top);
}

inline Uint8 Clamp8(double v)
{
    return Uint8(v < 0 ? 0 : (v > 255 ? 255 : v + 0.5));
}

} // namespace

SDL_Surface* DecodeJpeg2000(const unsigned char* data, size_t size, std::string& error)
{
    error.clear();
    static const unsigned char jp2Magic[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static const unsigned char j2kMagic[4] = {0xFF, 0x4F, 0xFF, 0x51};
    if (!data || size < 4) {
        Fail(error, "no data", "");
        return nullptr;
    }
    OPJ_CODEC_FORMAT format;
    if (size >= 12 && std::memcmp(data, jp2Magic, 12) == 0) {
        format = OPJ_CODEC_JP2;
    } else if (std::memcmp(data, j2kMagic, 4) == 0) {
        format = OPJ_CODEC_J2K;
    } else {
        Fail(error, "not a JPEG 2000 picture", "");
        return nullptr;
    }

    std::lock_guard<std::mutex> guard(DecodeMutex());
    std::string lastError;
    MemoryReader reader = {data, size, 0};
    opj_codec_t* codec = opj_create_decompress(format);
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_image_t* image = nullptr;
    SDL_Surface* surface = nullptr;
    const char* failure = nullptr;

    if (!codec || !stream) {
        failure = "OpenJPEG could not start";
    } else {
        opj_set_error_handler(codec, KeepError, &lastError);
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
        } else if (!opj_read_header(stream, codec, &image) || !image) {
            failure = "unreadable header";
        }
    }

    OPJ_UINT32 width = 0;
    OPJ_UINT32 height = 0;
    if (!failure) {
        width = image->x1 > image->x0 ? image->x1 - image->x0 : 0;
        height = image->y1 > image->y0 ? image->y1 - image->y0 : 0;
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
            failure = "picture size refused (empty or above 8192 by 8192)";
            lastError = std::to_string(width) + "x" + std::to_string(height);
        } else if (image->numcomps < 1 || image->numcomps > 4) {
            failure = "unsupported number of components";
            lastError = std::to_string(image->numcomps);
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
    if (!failure) {
        surface = SDL_CreateRGBSurface(SDL_SWSURFACE, int(width), int(height), 32, 0x00FF0000, 0x0000FF00,
                                       0x000000FF, 0xFF000000);
        if (!surface) {
            failure = "no surface";
            lastError = SDL_GetError();
        }
    }
    if (!failure) {
        const OPJ_UINT32 n = image->numcomps;
        const bool colour = n >= 3;
        const bool hasAlpha = n == 2 || n == 4;
        // A codestream does not name its colour space; subsampled second and
        // third components mean luma and chroma, as in every such encoder.
        const bool subsampledChroma = colour && image->comps[0].dx == 1 && image->comps[0].dy == 1 &&
                                      (image->comps[1].dx > 1 || image->comps[1].dy > 1);
        const bool ycc = colour && (image->color_space == OPJ_CLRSPC_SYCC ||
                                    (subsampledChroma && image->color_space != OPJ_CLRSPC_SRGB));
        SDL_LockSurface(surface);
        for (OPJ_UINT32 y = 0; y < height; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (OPJ_UINT32 x = 0; x < width; ++x) {
                const OPJ_UINT32 ix = image->x0 + x;
                const OPJ_UINT32 iy = image->y0 + y;
                Uint8 r = Sample(image->comps[0], ix, iy);
                Uint8 g = r;
                Uint8 b = r;
                if (colour) {
                    g = Sample(image->comps[1], ix, iy);
                    b = Sample(image->comps[2], ix, iy);
                    if (ycc) {
                        const double Y = r;
                        const double cb = g - 128.0;
                        const double cr = b - 128.0;
                        r = Clamp8(Y + 1.402 * cr);
                        g = Clamp8(Y - 0.344136 * cb - 0.714136 * cr);
                        b = Clamp8(Y + 1.772 * cb);
                    }
                }
                const Uint8 a = hasAlpha ? Sample(image->comps[n - 1], ix, iy) : 255;
                row[x] = (Uint32(a) << 24) | (Uint32(r) << 16) | (Uint32(g) << 8) | b;
            }
        }
        SDL_UnlockSurface(surface);
    }

    if (image) opj_image_destroy(image);
    if (stream) opj_stream_destroy(stream);
    if (codec) opj_destroy_codec(codec);
    if (failure) {
        Fail(error, failure, lastError);
        return nullptr;
    }
    return surface;
}

} // namespace platform
