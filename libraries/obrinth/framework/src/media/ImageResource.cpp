/*
 * Cuts one picture into a grid of equal frames and gives images a frame in one of two ways: by
 * copying its pixels into the image's canvas, or by linking that canvas to one cut in advance. The
 * constructors fill the surface first and then call InitResource, which sets the frame size and
 * builds the precut grid through GetNewFrame. Stepping moves the column and row and then goes
 * through SetFrame. Frame differences and transparent tiles are cached from the pixels, so code
 * that changes pixels must call ForgetFramePixels. A mutex guards the count of showing images,
 * which decides who deletes the sheet.
 */
#include "media/ImageResource.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>

#include "media/Image.h"

namespace {

// game.cfg usenewsetframe, as the framework handed it in. Sheets read it once,
// when they are made, on whichever thread makes them.
std::atomic<bool> s_useNewSetFrame(false);

// "<prefix><text>-<columns>-<rows>", the debug name of a sheet.
std::string SheetName(const char* prefix, const std::string& text, int columns, int rows)
{
    // Two ints at their longest, such as -2147483648, take 24 characters with their dashes, so 32
    // bytes hold the text and its end mark.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "-%d-%d", columns, rows);
    return prefix + text + buffer;
}

} // namespace

void ImageResource::SetUseNewSetFrame(bool on)
{
    // Affects sheets made from now on; a sheet already made keeps the choice it copied into
    // _precut.
    s_useNewSetFrame = on;
}

bool ImageResource::UseNewSetFrame()
{
    return s_useNewSetFrame;
}

// ---- construction ---------------------------------------------------------------

ImageResource::ImageResource(const std::string& path, int columns, int rows, SDL_PixelFormat* format,
                             bool transparency, bool rle)
    : Canvas(path, format),
      _columns(0),
      _rows(0),
      _frameCount(0),
      _frameW(0),
      _frameH(0),
      _format(format),
      _transparency(transparency && format != Canvas::Format32Alpha()),
      _imageDelete(false),
      _precut(UseNewSetFrame()),
      _dstRect{0, 0, 0, 0},
      _srcRect{0, 0, 0, 0},
      _imagesShowing(0),
      _releasedByRegistry(false)
{
    SetName(SheetName("ImageResource-", path, columns, rows));
    if (UsesDebugVar())
        DebugVar2(1, "Constructor-1");
    // Must run before InitResource: precut frames are cut there from the surface, and per-pixel
    // ones take over its format.
    MakeCopyable32();
    SetRLEWish(rle);
    // A file that did not load leaves no surface to encode, so here only the wish is kept.
    if (rle && _surface)
        SetRLE(true);
    InitResource(columns, rows);
    if (UsesDebugVar())
        DebugVar2(1, "Leaving Constructor-1");
}

// Each side is multiplied only when both factors are positive. Otherwise -2 columns of -3 pixels
// would pass for a 6 pixel wide canvas; instead the side becomes 0 and InitResource marks the
// sheet invalid for the column count.
ImageResource::ImageResource(int columns, int rows, int frameWidth, int frameHeight, SDL_PixelFormat* format,
                             bool precutAllowed)
    : Canvas(columns > 0 && frameWidth > 0 ? columns * frameWidth : 0,
             rows > 0 && frameHeight > 0 ? rows * frameHeight : 0, format),
      _columns(0),
      _rows(0),
      _frameCount(0),
      _frameW(0),
      _frameH(0),
      _format(format),
      _transparency(format != Canvas::Format32Alpha()),
      _imageDelete(false),
      _precut(precutAllowed && UseNewSetFrame()),
      _dstRect{0, 0, 0, 0},
      _srcRect{0, 0, 0, 0},
      _imagesShowing(0),
      _releasedByRegistry(false)
{
    SetName(SheetName("ImageResource-Blank", "", columns, rows));
    if (UsesDebugVar())
        DebugVar2(1, "Constructor-2");
    InitResource(columns, rows);
    if (UsesDebugVar())
        DebugVar2(1, "Leaving Constructor-2");
}

// The copy has its own surface, grid and image count. It starts with no images showing it, image
// deletion off and the current precut setting, whatever the other sheet has.
ImageResource::ImageResource(ImageResource& other)
    : Canvas(other.GetW(), other.GetH(), nullptr),
      _columns(0),
      _rows(0),
      _frameCount(0),
      _frameW(0),
      _frameH(0),
      _format(nullptr),
      _transparency(true),
      _imageDelete(false),
      _precut(UseNewSetFrame()),
      _dstRect{0, 0, 0, 0},
      _srcRect{0, 0, 0, 0},
      _imagesShowing(0),
      _releasedByRegistry(false)
{
    SetName(SheetName("ImageResource-Copied", "", other.GetNumFrames(), other.GetNumRows()));
    // A raw copy keeps the key colour's pixels as they are; a blit would skip
    // them when the other sheet is keyed.
    if (_surface && other.GetSurface())
        Canvas_SimpleRawBlitter(this, 0, 0, &other, 0, 0, other.GetW(), other.GetH());
    // Comes after the pixel copy, because precut frames are cut from this sheet's surface at once
    // and would otherwise be cut from an empty one.
    InitResource(other.GetNumFrames(), other.GetNumRows());
}

ImageResource::~ImageResource()
{
    if (UsesDebugVar())
        DebugVar2(1, "Destructor");
    // The count is taken under the lock and reported outside it. The report does not stop the
    // deletion: the frames are released either way.
    int showing;
    {
        std::lock_guard<std::mutex> lock(_imagesMutex);
        showing = _imagesShowing;
    }
    if (showing > 0)
        DebugOut(-1, "deleted while %d image(s) still show it", showing);
    ReleaseFrames();
}

// Frame copies by pixel (per-pixel sheets, mirrors) need 32-bit surfaces. A
// per-pixel sheet whose file decoded otherwise (24-bit, paletted) becomes
// 32-bit with alpha, and a keyed sheet loaded while no display format is set
// becomes plain 32-bit: once, here, rather than failing at every frame.
void ImageResource::MakeCopyable32()
{
    if (!_surface)
        return;
    const SDL_PixelFormat* f = _surface->format;
    const bool perPixel = IsPerPixelFormat();
    // Four bytes per pixel are enough for a keyed sheet; a per-pixel sheet also needs an alpha
    // mask.
    if (f->BytesPerPixel == 4 && (f->Amask != 0 || !perPixel))
        return;
    if (!perPixel && Canvas::GetDefaultPixelFormat() != nullptr)
        return;
    // A one-pixel surface made only for its pixel format, which SDL_ConvertSurface needs as the
    // pattern to convert to.
    SDL_Surface* model =
        SDL_CreateRGBSurface(0, 1, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, perPixel ? 0xFF000000 : 0);
    if (!model)
        return;
    SDL_Surface* converted = SDL_ConvertSurface(_surface, model->format, SDL_SWSURFACE);
    SDL_FreeSurface(model);
    if (!converted) {
        DebugOut(-1, "cannot convert the sheet to 32-bit: %s", SDL_GetError());
        return;
    }
    // The old surface is freed only once the conversion has worked, so every failure above leaves
    // the sheet with the surface it had.
    SDL_FreeSurface(_surface);
    SetSurface(converted);
    ForgetFramePixels();
}

void ImageResource::ReleaseFrames()
{
    // GetNewFrame returns the sheet itself for a shared frame. Deleting such an entry would delete
    // this object from within its own method.
    for (Canvas* frame : _frames)
        if (frame != this)
            delete frame;
    _frames.clear();
    ForgetFramePixels();
}

// ---- dividing the sheet -------------------------------------------------------

void ImageResource::InitResource(int columns, int rows)
{
    if (UsesDebugVar())
        DebugVar2(1, "InitResource");
    _columns = columns;
    _rows = rows;
    // Multiplied in 64 bits because 65536 x 65536 does not fit an int; a larger count is held at
    // INT_MAX.
    const long long count = static_cast<long long>(columns) * rows;
    _frameCount = count > INT_MAX ? INT_MAX : int(count);
    // The old grid goes before the checks, so a refused division does not leave frames cut to the
    // former size.
    ReleaseFrames();
    if (columns < 1 || rows < 1) {
        _valid = false;
        return;
    }
    // More columns than pixels (a mistyped images.cfg entry) would give empty
    // frames and, with precut frames, a grid of billions of canvases.
    if (_surface && GetW() > 0 && GetH() > 0 && (columns > GetW() || rows > GetH())) {
        DebugOut(-1, "cannot cut a %d x %d picture into %d x %d frames", GetW(), GetH(), columns, rows);
        _valid = false;
        return;
    }
    // Whole-number division: a picture 100 pixels wide in 3 columns gives frames of 33, and the
    // last pixel column belongs to no frame.
    _frameW = GetW() / columns;
    _frameH = GetH() / rows;
    _dstRect = SDL_Rect{0, 0, Uint16(_frameW), Uint16(_frameH)};
    char size[32];
    std::snprintf(size, sizeof size, "%d, %d", _frameW, _frameH);
    SetSize(size);
    // A single frame needs no grid, as the sheet's own canvas already holds exactly that picture.
    if (_frameCount == 1)
        _precut = false;
    if (_precut && _valid) {
        // Frames are stored row by row: in a grid of 4 columns, frame (2, 1) is entry 2 + 1 * 4 =
        // 6. An entry stays null when its surface could not be made, so users of the grid must
        // check for null. Mode 1 is used for filling because it reads the sheet directly, while
        // mode 0 goes through SetFrame, which may look into the grid being built.
        _frames.assign(size_t(_frameCount), nullptr);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                _frames[size_t(c + r * columns)] = GetNewFrame(c, r, 1);
    }
}

SDL_Rect ImageResource::FrameRect(int column, int row) const
{
    // Does no range check; callers pass a column and row inside the grid. With frames 33 wide,
    // column 2 starts at pixel 66.
    return SDL_Rect{Sint16(_frameW * column), Sint16(_frameH * row), Uint16(_frameW), Uint16(_frameH)};
}

// ---- putting frames -----------------------------------------------------------

Canvas* ImageResource::GetNewFrame(int column, int row, int mode, bool mirrorH, bool mirrorV,
                                   int perPixelAlpha)
{
    if (UsesDebugVar())
        DebugVar2(1, "GetNewFrame column = %d, row = %d", column, row);
    // Null means no frame could be made, here or when the surface fails below.
    if (!_valid || !_surface)
        return nullptr;
    // The one case where the result is not a new canvas. The caller owns any other result, but
    // must compare with the sheet before deleting.
    if (IsSharedFrame())
        return this;

    Canvas* frame;
    // A per-pixel frame copies the sheet's format so that its alpha channel has a place to go; a
    // keyed one needs only a plain RGB canvas.
    if (IsPerPixelFormat()) {
        frame = new Canvas(_frameW, _frameH, _surface->format);
        frame->SetName("miniCanvas");
    } else {
        frame = Canvas::CreateRGBCompatible(0, _frameW, _frameH);
    }
    SDL_Surface* fs = frame->GetSurface();
    if (!fs) {
        DebugOut(-1, "no surface for frame %d, %d", column, row);
        delete frame;
        return nullptr;
    }
    // The frame takes over the RLE request and the key. The key flag is passed only for a keyed
    // sheet, so that no colour of an unkeyed one turns transparent.
    if (_surface->flags & SDL_RLEACCELOK) {
        const bool keyed = (_surface->flags & SDL_SRCCOLORKEY) != 0;
        SDL_SetColorKey(fs, SDL_RLEACCEL | (keyed ? SDL_SRCCOLORKEY : 0), _surface->format->colorkey);
    }
    // Mode 0 corrects an out-of-range column and row, mode 1 trusts them, and any other mode
    // copies by pixel. Only that last one heeds the mirrors and the alpha.
    switch (mode) {
    case 0:
        SetFrame(frame, column, row);
        break;
    case 1:
        CopyFrameInto(frame, column, row);
        break;
    default: {
        SDL_Rect src = FrameRect(column, row);
        frame->SetPerPixelAlpha(perPixelAlpha);
        CopyFrame(&src, frame, mirrorH, mirrorV);
        break;
    }
    }
    return frame;
}

bool ImageResource::SetFrame(Canvas* target, int& column, int& row, bool mirrorH, bool mirrorV)
{
    if (UsesDebugVar())
        DebugVar2(1, "SetFrame canvas = %d, column = %d, row = %d %d", target ? target->GetTrackingId() : 0,
                  column, row, int(IsPerPixelFormat()));
    // A shared frame without mirrors needs no put, since the image shows the sheet's own canvas.
    // Every refusal resets the caller's column and row to 0, so a false result also loses the old
    // position.
    if (!_valid || !_surface || !target || (IsSharedFrame() && !mirrorH && !mirrorV)) {
        column = 0;
        row = 0;
        return false;
    }
    // An out-of-range index goes to 0, not to the nearest frame: column 7 of 5 shows column 0. The
    // caller's variable is changed too, and the put still goes on.
    if (column < 0 || column >= _columns) {
        if (UsesDebugVar()) {
            DebugVar2(3, "ImageResource::SetFrame Column Out of Range %d", column);
            DebugVar2(3, "ImageResource::SetFrame MaxColumns");
        }
        column = 0;
    }
    if (row < 0 || row >= _rows) {
        if (UsesDebugVar()) {
            DebugVar2(3, "ImageResource::SetFrame Row Out of Range %d", row);
            DebugVar2(3, "ImageResource::SetFrame MaxRows %d", _rows);
        }
        row = 0;
    }
    // Only a link is set and no pixels are copied, which makes this the quick path. The mirrors
    // play no part here; the image makes its private mirrored copy in FinalizeCanvas. The index is
    // in range because of the two corrections above.
    if (HasPrecutFrames()) {
        target->SetFrameLink(_frames[size_t(column + row * _columns)]);
        return true;
    }
    _srcRect = FrameRect(column, row);
    // A plain SDL blit cannot mirror, and from a surface with per-pixel alpha it may blend instead
    // of carrying the alpha over, so these cases copy by pixel.
    if (IsPerPixelFormat() || mirrorH || mirrorV) {
        CopyFrame(&_srcRect, target, mirrorH, mirrorV);
        return true;
    }
    SDL_Rect src = _srcRect;
    SDL_Rect dst{0, 0, 0, 0};
    SDL_BlitSurface(_surface, &src, target->GetSurface(), &dst);
    return true;
}

// Reads the sheet's surface even when a grid exists and corrects no index, so the column and row
// must already be valid.
void ImageResource::CopyFrameInto(Canvas* target, int& column, int& row)
{
    if (!target || !_surface)
        return;
    SDL_Rect src = FrameRect(column, row);
    if (IsPerPixelFormat()) {
        CopyFrame(&src, target, false, false);
        return;
    }
    SDL_Rect dst{0, 0, 0, 0};
    SDL_BlitSurface(_surface, &src, target->GetSurface(), &dst);
}

void ImageResource::StepFrame(int& column, int& row, int step) const
{
    if (_columns < 1 || _rows < 1) {
        column = row = 0;
        return;
    }
    // Goes along the row, then down, then back to the start. In a 4 x 3 grid (3, 0) is followed by
    // (0, 1), and (3, 2) by (0, 0).
    if (step >= 0) {
        if (++column >= _columns) {
            column = 0;
            if (++row >= _rows)
                row = 0;
        }
    } else {
        // The exact reverse: in the same grid (0, 1) goes back to (3, 0), and (0, 0) to (3, 2).
        if (--column < 0) {
            column = _columns - 1;
            if (--row < 0)
                row = _rows - 1;
        }
    }
}

bool ImageResource::NextFrame(Canvas* target, int& column, int& row)
{
    // With one frame or none there is nowhere to step, and the column and row stay as they were.
    if (_frameCount <= 1)
        return false;
    StepFrame(column, row, 1);
    if (UsesDebugVar())
        DebugVar2(1, "NextFrame canvas = %d, column = %d, row = %d", target ? target->GetTrackingId() : 0,
                  column, row);
    return SetFrame(target, column, row);
}

bool ImageResource::PrevFrame(Canvas* target, int& column, int& row)
{
    if (_frameCount <= 1)
        return false;
    // Steps first and puts second, so the caller's column and row name the new frame. If SetFrame
    // refuses, both end at 0.
    StepFrame(column, row, -1);
    if (UsesDebugVar())
        DebugVar2(1, "PrevFrame canvas = %d, column = %d, row = %d", target ? target->GetTrackingId() : 0,
                  column, row);
    return SetFrame(target, column, row);
}

// Corrects the caller's column and row even when it returns null. Null means that there is no
// precut grid or that this entry has no canvas.
Canvas* ImageResource::GetThisFrame(int& column, int& row)
{
    if (column < 0 || column >= _columns)
        column = 0;
    if (row < 0 || row >= _rows)
        row = 0;
    if (!HasPrecutFrames())
        return nullptr;
    return _frames[size_t(column + row * _columns)];
}

// ---- transparency and deletion ----------------------------------------------

void ImageResource::SetAllTransparency(bool on, bool rle)
{
    // Reaches the precut canvases only; without a grid the list is empty and nothing changes.
    for (Canvas* frame : _frames)
        if (frame)
            frame->UseTransparency(on, rle);
}

void ImageResource::SetAllTransparency(const Color& colour, bool rle)
{
    for (Canvas* frame : _frames)
        if (frame)
            frame->SetColorKey(colour, rle);
}

void ImageResource::AllowImageDelete(bool on)
{
    if (UsesDebugVar())
        DebugVar2(1, "AllowImageDelete(%d)", int(on));
    // Takes effect in DetachImage, which then tells the last image to delete the sheet.
    _imageDelete = on;
}

bool ImageResource::AllowImageDelete()
{
    if (UsesDebugVar())
        DebugVar2(1, "AllowImageDelete - %d", int(_imageDelete));
    return _imageDelete;
}

// ---- drawing into the sheet ----------------------------------------------------

void ImageResource::CopyIntoGrid(int column, int row, Image* image, int x, int y)
{
    if (!image || !image->GetCanvas() || !_valid)
        return;
    if (column < 0 || column >= _columns || row < 0 || row >= _rows)
        return;
    const int w = image->GetW();
    const int h = image->GetH();
    // The image must fit whole, since an overhang would spill into the neighbouring frame. In a 32
    // pixel frame an image 20 wide fits at x = 12 but is refused at x = 13.
    if (x < 0 || y < 0 || x + w > _frameW || y + h > _frameH)
        return;
    Canvas* source = image->GetCanvas();
    const Rectangle src(0, 0, Sint16(w), Sint16(h));
    ForgetFramePixels();
    // With a grid the drawing goes into the frame's own canvas, which is what images are linked
    // to, and the sheet's surface stays unchanged.
    if (HasPrecutFrames()) {
        Canvas* frame = _frames[size_t(column + row * _columns)];
        if (frame)
            frame->Blit(Rectangle(Sint16(x), Sint16(y), Sint16(w), Sint16(h)), *source, src);
        return;
    }
    // Frame coordinates become sheet coordinates: with frames 32 wide, x = 5 in column 2 lands at
    // pixel 69.
    Blit(Rectangle(Sint16(x + _frameW * column), Sint16(y + _frameH * row), Sint16(w), Sint16(h)), *source,
         src);
}

void ImageResource::BlitInto(Image* image, int x, int y)
{
    if (!image || !image->GetCanvas())
        return;
    if (x + image->GetSurfaceW() > GetW() && UsesDebugVar())
        DebugVar2(-1, "BlitInto Failed Width Too big %d > %d", x + image->GetSurfaceW(), GetW());
    // The position counts from the sheet's corner, so the drawing may cross several frames; the
    // cached results are dropped for all of them.
    ForgetFramePixels();
    Blit(*image->GetCanvas(), x, y);
}

// ---- images that show the sheet ---------------------------------------------

void ImageResource::AttachImage()
{
    // Images may be made on any thread, so the count changes only under the lock.
    std::lock_guard<std::mutex> lock(_imagesMutex);
    ++_imagesShowing;
}

bool ImageResource::DetachImage()
{
    // True hands the deletion of the sheet to the caller. Counting down and deciding happen under
    // one lock: of two images leaving together, one finds a count of 1 and the other 0, so only
    // one is told to delete.
    std::lock_guard<std::mutex> lock(_imagesMutex);
    if (_imagesShowing > 0)
        --_imagesShowing;
    return _imagesShowing == 0 && (_releasedByRegistry || _imageDelete);
}

int ImageResource::ImagesShowing() const
{
    std::lock_guard<std::mutex> lock(_imagesMutex);
    return _imagesShowing;
}

bool ImageResource::ReleaseWhenUnshown()
{
    // False means no image shows the sheet and the caller may delete it now. True leaves that to
    // the last DetachImage. Check and mark share one lock, or the last image could leave between
    // them and nobody would delete the sheet.
    std::lock_guard<std::mutex> lock(_imagesMutex);
    if (_imagesShowing == 0)
        return false;
    _releasedByRegistry = true;
    return true;
}

// ---- comparing frames ----------------------------------------------------------

Rectangle ImageResource::FrameDifference(int column1, int row1, int column2, int row2)
{
    // The whole frame is the answer whenever a comparison is impossible, so that a caller never
    // misses a change.
    const Rectangle whole(0, 0, Sint16(_frameW), Sint16(_frameH));
    if (!_valid || !_surface || _frameW <= 0 || _frameH <= 0)
        return whole;
    const uint64_t pair = FramePair(column1, row1, column2, row2);
    const auto known = _differences.find(pair);
    if (known != _differences.end())
        return known->second;
    // A comparison may read both frames in full, so its result is kept, the empty rectangle of two
    // equal frames included.
    const Rectangle difference = CompareFrames(column1, row1, column2, row2);
    _differences.emplace(pair, difference);
    return difference;
}

void ImageResource::ForgetFramePixels()
{
    _differences.clear();
    _clearTiles.clear();
}

bool ImageResource::ClearWithin(int column, int row, const Rectangle& part)
{
    // The part is cut to the frame first. If nothing is left, no opaque pixel can lie in it and
    // the answer is true.
    const int x0 = std::max<int>(part.x, 0);
    const int y0 = std::max<int>(part.y, 0);
    const int x1 = std::min<int>(part.x + part.w, _frameW);
    const int y1 = std::min<int>(part.y + part.h, _frameH);
    if (x1 <= x0 || y1 <= y0)
        return true;
    if (!_valid || !_surface || column < 0 || column >= _columns || row < 0 || row >= _rows)
        return false;
    const size_t stride = TileBlock();
    // One block per frame, made at the first question after the cache was dropped. The zeros
    // matter, because ReadTiles only ever sets tile bits. Word 0 of a block holds its state, and
    // the tile rows follow.
    if (_clearTiles.empty())
        _clearTiles.assign(size_t(_columns) * size_t(_rows) * stride, 0);
    uint64_t* block = _clearTiles.data() + (size_t(column) + size_t(row) * size_t(_columns)) * stride;
    if (block[0] == kTilesUnread)
        ReadTiles(column, row, block);
    // Also covers frames that could not be read. False therefore means "not known to be clear",
    // and an opaque pixel in a touched tile gives false even when it lies outside the part.
    if (block[0] != kSomeTileClear)
        return false;
    const int words = TileWords();
    const uint64_t* opaque = block + 1;
    const int left = x0 / kClearTile;
    const int right = (x1 - 1) / kClearTile;
    const int firstWord = left / 64;
    const int lastWord = right / 64;
    // The tiles the part touches in its first and last word; all of them in
    // the words between.
    const uint64_t firstMask = ~uint64_t(0) << (left % 64);
    // For tiles 3 to 5 the first mask keeps bits 3 and up, and this one shifts by 58 and keeps
    // bits 0 to 5.
    const uint64_t lastMask = ~uint64_t(0) >> (63 - right % 64);
    for (int ty = y0 / kClearTile; ty <= (y1 - 1) / kClearTile; ++ty) {
        const uint64_t* line = opaque + size_t(ty) * size_t(words);
        // When the part starts and ends in one word, both masks must apply together; each alone
        // would also test tiles beside the part.
        if (firstWord == lastWord) {
            if (line[firstWord] & firstMask & lastMask)
                return false;
            continue;
        }
        if ((line[firstWord] & firstMask) || (line[lastWord] & lastMask))
            return false;
        for (int w = firstWord + 1; w < lastWord; ++w)
            if (line[w])
                return false;
    }
    return true;
}

SDL_Surface* ImageResource::ShownFrame(int column, int row, SDL_Rect& at)
{
    // The column and row are copies here, so the correction does not reach the caller. Without a
    // precut canvas the frame is read from its place in the sheet.
    Canvas* frame = GetThisFrame(column, row);
    at = frame ? SDL_Rect{0, 0, 0, 0} : FrameRect(column, row);
    return frame ? frame->GetSurface() : _surface;
}

void ImageResource::ReadTiles(int column, int row, uint64_t* block)
{
    // Set before the checks, so an unreadable frame counts as having no clear tile and is not
    // tried again until the cache is dropped.
    block[0] = kNoTileClear;
    SDL_Rect at;
    SDL_Surface* surface = ShownFrame(column, row, at);
    if (!surface || !surface->pixels || SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4 ||
        surface->format->Amask == 0 || at.x + _frameW > surface->w || at.y + _frameH > surface->h)
        return;
    const Uint32 amask = surface->format->Amask;
    const int words = TileWords();
    uint64_t* opaque = block + 1;
    for (int y = 0; y < _frameH; ++y) {
        // Rows are found through the pitch, which may be larger than the width times four.
        const Uint8* line =
            static_cast<const Uint8*>(surface->pixels) + (at.y + y) * surface->pitch + at.x * 4;
        uint64_t* marks = opaque + size_t(y / kClearTile) * size_t(words);
        for (int x = 0; x < _frameW; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, line + 4 * x, 4);
            // Any alpha above zero marks the tile, however faint the pixel.
            if (pixel & amask) {
                const int tile = x / kClearTile;
                // Tile 70 is bit 6 of word 1.
                marks[tile / 64] |= uint64_t(1) << (tile % 64);
            }
        }
    }
    // Any tile not marked is wholly transparent (the bits past the last
    // tile of a row stay clear and are never asked).
    const int across = TilesAcross();
    const int down = TilesDown();
    for (int ty = 0; ty < down; ++ty)
        for (int tx = 0; tx < across; ++tx)
            if (!(opaque[size_t(ty) * size_t(words) + size_t(tx / 64)] >> (tx % 64) & 1)) {
                block[0] = kSomeTileClear;
                return;
            }
}

// Both frames come through ShownFrame, so what is compared is the grid canvas an image shows,
// where there is one, and not the sheet beneath it.
Rectangle ImageResource::CompareFrames(int column1, int row1, int column2, int row2)
{
    SDL_Rect at1, at2;
    SDL_Surface* first = ShownFrame(column1, row1, at1);
    SDL_Surface* second = ShownFrame(column2, row2, at2);
    return PartThatDiffers(first, at1.x, at1.y, second, at2.x, at2.y, _frameW, _frameH);
}

Rectangle ImageResource::PartThatDiffers(SDL_Surface* first, int x1, int y1, SDL_Surface* second, int x2,
                                         int y2, int w, int h)
{
    const Rectangle whole(0, 0, Sint16(w), Sint16(h));
    auto readable = [w, h](SDL_Surface* surface, int x, int y) {
        return surface && surface->pixels && !SDL_MUSTLOCK(surface) && x >= 0 && y >= 0 &&
               x + w <= surface->w && y + h <= surface->h;
    };
    // Surfaces that need locking are not read, and pixels of different sizes cannot be compared
    // byte by byte; both cases report the whole area.
    if (w <= 0 || h <= 0 || !readable(first, x1, y1) || !readable(second, x2, y2) ||
        first->format->BytesPerPixel != second->format->BytesPerPixel)
        return whole;
    const int bytes = first->format->BytesPerPixel;
    const Uint8* a = static_cast<const Uint8*>(first->pixels) + y1 * first->pitch + x1 * bytes;
    const Uint8* b = static_cast<const Uint8*>(second->pixels) + y2 * second->pitch + x2 * bytes;
    const size_t rowBytes = size_t(w) * size_t(bytes);
    // Pixel x of two rows differs; four-byte pixels compare as words.
    auto differs = [bytes](const Uint8* p, const Uint8* q, int x) {
        if (bytes == 4) {
            Uint32 u, v;
            std::memcpy(&u, p + 4 * x, 4);
            std::memcpy(&v, q + 4 * x, 4);
            return u != v;
        }
        for (int i = 0; i < bytes; ++i)
            if (p[x * bytes + i] != q[x * bytes + i])
                return true;
        return false;
    };
    // These start values make the first differing row search its full width; later rows search
    // only outside the columns found so far.
    int top = -1, bottom = -1, left = w, right = -1;
    for (int y = 0; y < h; ++y) {
        const Uint8* p = a + y * first->pitch;
        const Uint8* q = b + y * second->pitch;
        // Equal rows, usually the majority between similar frames, cost one memcmp and no search
        // by pixel.
        if (std::memcmp(p, q, rowBytes) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        // Only the pixels outside the columns already known to differ.
        for (int x = 0; x < left; ++x)
            if (differs(p, q, x)) {
                left = x;
                break;
            }
        for (int x = w - 1; x > right; --x)
            if (differs(p, q, x)) {
                right = x;
                break;
            }
    }
    if (top < 0)
        return Rectangle(0, 0, 0, 0);
    // Both ends are inclusive, hence the + 1. If only pixels (2, 1) and (5, 4) differ, row 1 sets
    // left and right to 2, row 4 moves right to 5, and the result is (2, 1) with size 4 x 4.
    return Rectangle(Sint16(left), Sint16(top), Sint16(right - left + 1), Sint16(bottom - top + 1));
}
