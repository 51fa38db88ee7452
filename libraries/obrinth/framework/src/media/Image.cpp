/*
 * Shows one frame of a sprite sheet, or a canvas wrapped without a sheet, and blits it.
 * Constructors clear the members, then Init attaches the sheet and picks the frame canvas. That
 * canvas may be the sheet itself, a precut frame shared with other images, or a copy of this
 * image's own; the flags _precut, _privateFrame and _ownsCanvas record which, and ReleaseCanvas
 * deletes by them. Frame, mirror and per-pixel alpha changes run through SetFrame and PutFrame,
 * which may exchange the canvas.
 */
#include "media/Image.h"

#include "foundation/FatalAssert.h"
#include "media/Asset.h"
#include "media/Canvas.h"
#include "media/ImageResource.h"
#include "media/ImageResources.h"

// ---- construction ---------------------------------------------------------------

void Image::ClearMembers()
{
    // Must run before Init, which releases the old canvas and sheet and would otherwise act on
    // uninitialised pointers.
    _canvas = nullptr;
    _srcRect = Rectangle(0, 0, 0, 0);
    _dstRect = Rectangle(0, 0, 0, 0);
    _sheet = nullptr;
    _column = 0;
    _row = 0;
    _alpha = 255;
    _useRLE = false;
    _castMemberCopy = false;
    _mirrorH = false;
    _mirrorV = false;
    _precut = false;
    _privateFrame = false;
    _ownsCanvas = false;
}

Image::Image(ImageResource* sheet, int column, int row, bool allowDelete, bool noPrecut) : Debug("Image-IR-")
{
    ClearMembers();
    // Only a wish at this point: Init turns it off again when the sheet has no precut frames.
    _precut = !noPrecut && ImageResource::UseNewSetFrame();
    Init(sheet, column, row);
    if (sheet && allowDelete)
        sheet->AllowImageDelete(true);
    if (sheet)
        SetName("Image-IR-" + sheet->GetFullName());
    if (UsesDebugVar())
        DebugVar2(1, "Constructor");
}

// A copy takes over the sheet, column and row, but not the mirrors or the alpha, which Init
// resets. A null source leaves an empty image.
Image::Image(Image* other) : Debug("Image-Copy-")
{
    ClearMembers();
    _precut = ImageResource::UseNewSetFrame();
    if (other && other->_sheet) {
        Init(other->_sheet, other->_column, other->_row);
        SetName("Image-Copy-" + other->_sheet->GetFullName());
    } else if (other) {
        // A copy of a wrapped canvas wraps the same canvas, without owning it.
        _canvas = other->_canvas;
        _srcRect = other->_srcRect;
        // Without a sheet, this flag is what keeps ReleaseCanvas from deleting a canvas that
        // belongs to someone else.
        _precut = true;
    }
}

Image::Image(const std::string& key, bool allowDelete) : Debug("Image-IR-")
{
    ClearMembers();
    FATAL_ASSERT(key.length() > 0, "imgKey.length() > 0", "an image by registry key needs a key");
    ImageResource* sheet = ImageResources::Get(key);
    FATAL_ASSERT(sheet != nullptr, "ir", "image registry key " + key);
    _precut = ImageResource::UseNewSetFrame();
    Init(sheet, 0, 0);
    if (allowDelete)
        sheet->AllowImageDelete(true);
    SetName("Image-IR-" + sheet->GetFullName());
}

Image::Image(const std::string& path, SDL_PixelFormat* format) : Debug("Image-1-" + path)
{
    ClearMembers();
    ImageResource* sheet = new ImageResource(path, 1, 1, format, true, false);
    // No image is attached to the sheet yet, so it must be deleted here. The image stays empty,
    // and its blits return false.
    if (!sheet->IsValid()) {
        delete sheet;
        DebugOut(-1, "Image Init Failed - %s", path.c_str());
        return;
    }
    // The sheet was created here for this image, so it has to go with the last image that shows
    // it.
    sheet->AllowImageDelete(true);
    _precut = ImageResource::UseNewSetFrame();
    Init(sheet, 0, 0);
    if (UsesDebugVar())
        DebugVar2(2, "Leaving Constructor");
}

// The canvas is only borrowed: the caller keeps it and must let it outlive this image. With no
// sheet there are no frames to step through and no mirroring.
Image::Image(Canvas* canvas) : Debug("Image-Canvas")
{
    ClearMembers();
    _canvas = canvas;
    _precut = true;
    if (canvas)
        _srcRect = Rectangle(0, 0, Sint16(canvas->GetW()), Sint16(canvas->GetH()));
}

Image::Image(Canvas* canvas, const Rectangle& srcRect) : Debug("Image-Canvas")
{
    ClearMembers();
    _canvas = canvas;
    _precut = true;
    _srcRect = srcRect;
}

Image::~Image()
{
    if (UsesDebugVar())
        DebugVar2(1, "Destructor");
    // The canvas goes first, because ReleaseCanvas compares it with _sheet. With _sheet already
    // null, an image that shows the sheet itself could delete it a second time.
    ReleaseCanvas();
    ShowSheet(nullptr);
}

void Image::ReleaseCanvas()
{
    // Deleted are a copy made for mirroring, a frame cut for this image because precut frames are
    // off, and a private copy of a precut frame. Shared frames belong to the sheet, and the sheet
    // itself is left to ShowSheet.
    if (_canvas && (_ownsCanvas || !_precut || _privateFrame) && _canvas != _sheet)
        delete _canvas;
    _canvas = nullptr;
    _ownsCanvas = false;
    _privateFrame = false;
}

// The sheet counts the images that show it, so that neither a registry purge
// nor another image deletes it under this one; the last image out deletes a
// sheet that nobody else keeps.
void Image::ShowSheet(ImageResource* sheet)
{
    // Initialising again with the same sheet must not touch the count, which could otherwise fall
    // to zero and delete a sheet still in use.
    if (sheet == _sheet)
        return;
    if (sheet)
        sheet->AttachImage();
    ImageResource* old = _sheet;
    _sheet = sheet;
    if (old && old->DetachImage())
        delete old;
}

// Starts over on a frame of the sheet: mirrors are switched off and alpha returns to 255, so
// callers set them again afterwards. A null sheet leaves the image without a canvas.
void Image::Init(ImageResource* sheet, int column, int row)
{
    if (UsesDebugVar())
        DebugVar2(1, "Init ImageResource = %d, column = %d, row = %d", sheet ? sheet->GetTrackingId() : 0,
                  column, row);
    // An image initialised again lets go of the frame it had.
    ReleaseCanvas();
    ShowSheet(sheet);
    if (sheet) {
        if (!sheet->HasPrecutFrames())
            _precut = false;
        // A position outside the sheet falls back to 0 on its own axis: column 5, row 1 on a sheet
        // of 4 by 2 shows column 0, row 1.
        if (column < 0 || column >= sheet->GetNumFrames())
            column = 0;
        if (row < 0 || row >= sheet->GetNumRows())
            row = 0;
        // A precut frame is borrowed from the sheet; otherwise a new canvas is cut that this image
        // must delete.
        if (_precut)
            _canvas = sheet->GetThisFrame(column, row);
        else
            _canvas = sheet->GetNewFrame(column, row, 0, false, false, 255);
    }
    _castMemberCopy = false;
    _mirrorH = false;
    _mirrorV = false;
    _column = column;
    _row = row;
    _srcRect =
        _canvas ? Rectangle(0, 0, Sint16(_canvas->GetW()), Sint16(_canvas->GetH())) : Rectangle(0, 0, 0, 0);
    _alpha = 255;
    _useRLE = false;
    if (UsesDebugVar())
        DebugVar2(2, "Leaving Init");
}

// ---- frames ---------------------------------------------------------------------

bool Image::PutFrame()
{
    // A one-frame sheet is shown directly as the canvas. Unmirrored there is nothing to draw, so
    // false here means no change rather than an error.
    if (_sheet->IsSharedFrame()) {
        if (_canvas == _sheet && !_mirrorH && !_mirrorV) {
            _column = 0;
            _row = 0;
            return false;
        }
        return PutOwnCopyOfSharedFrame();
    }
    // With precut frames, FinalizeCanvas then points _canvas at the frame now chosen or at a
    // private copy of it.
    const bool put = _sheet->SetFrame(_canvas, _column, _row, _mirrorH, _mirrorV);
    if (put && _precut)
        FinalizeCanvas();
    return put;
}

// The first mirror of a one-frame keyed sheet gives the image a frame canvas
// of its own, carrying the sheet's key and the image's alpha. The image keeps
// it afterwards, also unmirrored: going back to the shared sheet would drop a
// key or an alpha set on the copy in between.
bool Image::PutOwnCopyOfSharedFrame()
{
    if (_canvas == _sheet) {
        Canvas* own = Canvas::CreateRGBCompatible(0, _sheet->GetMyW(), _sheet->GetMyH());
        // On failure the image keeps showing the shared sheet, unmirrored.
        if (!own || !own->GetSurface()) {
            DebugOut(-1, "no frame canvas for a mirrored copy of %s", _sheet->GetName().c_str());
            delete own;
            return false;
        }
        own->SetName("Image-OwnFrame");
        if (_sheet->HasColorKey())
            own->SetColorKey(_sheet->GetColorKey(), _useRLE);
        if (_alpha != 255)
            own->SetAlpha(_alpha);
        _canvas = own;
        _ownsCanvas = true;
        _srcRect = Rectangle(0, 0, Sint16(own->GetW()), Sint16(own->GetH()));
    }
    _column = 0;
    _row = 0;
    SDL_Rect src = _sheet->FrameRect(0, 0);
    // Drawn from the sheet each time, so switching a mirror off restores the plain frame instead
    // of flipping the copy back.
    _sheet->CopyFrame(&src, _canvas, _mirrorH, _mirrorV);
    return true;
}

bool Image::SetFrame(int column, int row)
{
    // A wrapped canvas has no sheet, so it ends here, and so do the mirror calls.
    if (!_canvas || !_sheet)
        return false;
    _column = column;
    _row = row;
    return PutFrame();
}

bool Image::NextFrame()
{
    if (!_canvas || !_sheet || _sheet->GetFrameCount() <= 1)
        return false;
    if (UsesDebugVar())
        DebugVar2(2, "NextFrame");
    _sheet->StepFrame(_column, _row, 1);
    return PutFrame();
}

bool Image::PrevFrame()
{
    if (!_canvas || !_sheet || _sheet->GetFrameCount() <= 1)
        return false;
    if (UsesDebugVar())
        DebugVar2(2, "PrevFrame");
    _sheet->StepFrame(_column, _row, -1);
    return PutFrame();
}

// Puts the current frame again; it does not go back to the first one.
bool Image::ResetFrame()
{
    if (UsesDebugVar())
        DebugVar2(2, "Reset Frame");
    return SetFrame(_column, _row);
}

void Image::FinalizeCanvas()
{
    if (!_sheet)
        return;
    Canvas* shared = _sheet->GetThisFrame(_column, _row);
    if (!shared)
        return;
    // The private copy shows the earlier frame or setting. Its flag must fall with it, or
    // ReleaseCanvas would later delete the shared frame that may take its place.
    if (_privateFrame) {
        delete _canvas;
        _canvas = nullptr;
        _privateFrame = false;
    }
    // The shared frame will do unless the image is mirrored, or faded on a per-pixel sheet. Alpha
    // 128 thus needs a private copy on a per-pixel sheet but not on a keyed one, where SetAlpha
    // sets it on the canvas.
    if (!_mirrorH && !_mirrorV && (!_sheet->IsPerPixelFormat() || _alpha == 255)) {
        _canvas = shared;
        return;
    }
    Canvas* own = _sheet->GetNewFrame(_column, _row, 2, _mirrorH, _mirrorV, _alpha);
    if (!own) {
        _canvas = shared;
        return;
    }
    // The private copy carries what was set on the shared frames, so that a
    // mirrored sprite keeps its transparency and its fade.
    if (shared->HasColorKey())
        own->SetColorKey(shared->GetColorKey(), _useRLE);
    // On a per-pixel sheet GetNewFrame was already given the alpha.
    if (!_sheet->IsPerPixelFormat() && _alpha != 255)
        own->SetAlpha(_alpha);
    _canvas = own;
    _privateFrame = true;
}

// ---- alpha, mirrors, transparency ----------------------------------------------

void Image::SetAlpha(int alpha)
{
    // Stored even without a canvas, and before SetFrame, because FinalizeCanvas reads it when it
    // makes the faded copy.
    _alpha = alpha;
    if (!_canvas)
        return;
    if (_sheet && _sheet->IsPerPixelFormat()) {
        // Shared precut frames keep their own per-pixel alpha; the faded copy
        // is made by FinalizeCanvas.
        if (!_precut || _privateFrame)
            _canvas->SetPerPixelAlpha(alpha);
        SetFrame(_column, _row);
        return;
    }
    _canvas->SetAlpha(alpha);
}

// When nothing changes the result is the setting itself, so switching off a mirror that is already
// off returns false. Otherwise it is the result of SetFrame, which reads the new flag and so has
// to come after it.
bool Image::MirrorHorizontal(bool on)
{
    if (on == _mirrorH)
        return on;
    _mirrorH = on;
    return SetFrame(_column, _row);
}

bool Image::MirrorVertical(bool on)
{
    if (on == _mirrorV)
        return on;
    _mirrorV = on;
    return SetFrame(_column, _row);
}

void Image::UseTransparency(bool on, bool rle)
{
    if (UsesDebugVar())
        DebugVar2(3, "UseTransparency - transparent = %d, useRLE = %d", int(on), int(rle));
    // Remembered for copies made later, which get their colour key with the same RLE choice.
    _useRLE = rle;
    if (_canvas)
        _canvas->UseTransparency(on, rle);
    // With precut frames the next SetFrame may show another canvas of the sheet, so the setting
    // goes to all its frames and not just the current one.
    if (_precut && _sheet)
        _sheet->SetAllTransparency(on, rle);
}

void Image::UseTransparency(const Color& colour, bool rle)
{
    if (UsesDebugVar())
        DebugVar2(3, "UseTransparency - color, useRLE = %d", int(rle));
    _useRLE = rle;
    if (_canvas)
        _canvas->SetColorKey(colour, rle);
    if (_precut && _sheet)
        _sheet->SetAllTransparency(colour, rle);
}

// ---- blits ------------------------------------------------------------------------

bool Image::Blit(Canvas* target, int x, int y)
{
    if (UsesDebugVar())
        DebugVar2(2, "Blit - canvas = %d, x = %d, y = %d", target ? target->GetTrackingId() : 0, x, y);
    if (!_canvas || !target)
        return false;
    // The size comes from the source rectangle, so a blit never scales.
    _dstRect = Rectangle(Sint16(x), Sint16(y), _srcRect.w, _srcRect.h);
    return target->Blit(_dstRect, *_canvas, _srcRect);
}

bool Image::RawBlit(Canvas* target, int x, int y)
{
    if (UsesDebugVar())
        DebugVar2(2, "RawBlit - canvas = %d, x = %d, y = %d", target ? target->GetTrackingId() : 0, x, y);
    if (!_canvas || !target)
        return false;
    _dstRect = Rectangle(Sint16(x), Sint16(y), _srcRect.w, _srcRect.h);
    return target->RawBlit(_dstRect, *_canvas, _srcRect);
}

bool Image::Blit(SDL_Surface* target, int x, int y)
{
    if (UsesDebugVar())
        DebugVar2(2, "Blit - toSurface = %d, x = %d, y = %d", target ? 1 : 0, x, y);
    if (!_canvas || !_canvas->GetSurface() || !target)
        return false;
    SDL_Rect src{_srcRect.x, _srcRect.y, Uint16(_srcRect.w), Uint16(_srcRect.h)};
    // SDL takes only the position from this rectangle and writes the clipped area back into it,
    // which is why it is a local and its size can stay 0.
    SDL_Rect dst{Sint16(x), Sint16(y), 0, 0};
    return SDL_BlitSurface(_canvas->GetSurface(), &src, target, &dst) == 0;
}

bool Image::BlitInto(Image* source, int x, int y)
{
    if (!_canvas || !source || !source->GetCanvas())
        return false;
    return _canvas->Blit(*source->GetCanvas(), x, y);
}

// ---- accessors --------------------------------------------------------------------

Canvas* Image::GetCanvas()
{
    if (UsesDebugVar())
        DebugVar2(2, "GetCanvas - _canvas = %d", _canvas ? _canvas->GetTrackingId() : 0);
    return _canvas;
}

void Image::SetCanvas(Canvas* canvas)
{
    if (UsesDebugVar())
        DebugVar2(2, "SetCanvas - canvas = %d", canvas ? canvas->GetTrackingId() : 0);
    _canvas = canvas;
}

Rectangle& Image::SrcRect()
{
    DebugRect(2, "SrcRect", _srcRect);
    // Returned by reference: a caller that changes it changes the part of the canvas that later
    // blits draw.
    return _srcRect;
}

int Image::GetSurfaceW() const
{
    return _canvas ? _canvas->GetW() : 0;
}

int Image::GetSurfaceH() const
{
    return _canvas ? _canvas->GetH() : 0;
}

int Image::GetNumFrames()
{
    // A wrapped canvas has no sheet and answers 0, not 1.
    return _canvas && _sheet ? _sheet->GetNumFrames() : 0;
}

int Image::GetNumRows()
{
    if (UsesDebugVar())
        DebugVar2(2, "GetNumRows");
    return _canvas && _sheet ? _sheet->GetNumRows() : 0;
}

int Image::GetFrame()
{
    if (UsesDebugVar())
        DebugVar2(2, "GetFrame");
    return _column;
}

int Image::GetRow()
{
    if (UsesDebugVar())
        DebugVar2(2, "GetRow");
    return _row;
}

int Image::GetFrameW() const
{
    return _sheet && _sheet->GetNumFrames() > 0 ? _srcRect.w / _sheet->GetNumFrames() : 0;
}

int Image::GetFrameH() const
{
    return _sheet && _sheet->GetNumRows() > 0 ? _srcRect.h / _sheet->GetNumRows() : 0;
}

void Image::SetFrames(int columns, int rows)
{
    if (!_sheet)
        return;
    // Dividing the sheet anew replaces its precut frames: an image showing one
    // of them takes the new frame instead of keeping a freed one.
    const bool onSharedFrame = _precut && !_privateFrame && _canvas != _sheet;
    // _precut may turn false before Init runs, and ReleaseCanvas would then delete a frame that
    // InitResource has already freed. A null canvas prevents that.
    if (onSharedFrame)
        _canvas = nullptr;
    _sheet->InitResource(columns, rows);
    if (onSharedFrame) {
        _precut = ImageResource::UseNewSetFrame();
        // The sheet is unchanged, so its image count stays as it is. A column or row that the new
        // division lacks becomes 0: column 5 of 8 does so once there are only 4.
        Init(_sheet, _column, _row);
    }
}
