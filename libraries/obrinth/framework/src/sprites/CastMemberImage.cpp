// CastMemberImage: binding, frames, appearance, hit tests and input. The
// loops, frame sequences and cycles are in CastMemberImageLoops.cpp, painting
// in CastMemberImagePaint.cpp, the animation-state script's half in
// CastMemberImageScript.cpp.

#include "sprites/CastMemberImage.h"

#include "media/RowCheck.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <map>
#include <tuple>
#include <typeinfo>

#include "sprites/ButtonListener.h"
#include "media/Canvas.h"
#include "scene/Cast.h"
#include "foundation/ConfigFile.h"
#include "media/Font.h"
#include "media/Image.h"
#include "media/MediaHooks.h"
#include "media/ImageResource.h"
#include "media/ImageResources.h"
#include "media/SDL_VideoWrapper.h"
#include "foundation/FatalAssert.h"

namespace {

// One row of a 32-bit picture into a hit mask's row: n pixels from the
// mask's column 'from'; a pixel hits where its alpha is not clear, or, keyed,
// where its colour is not the key's, or else everywhere.
ZELMORA_ROW_UNCHECKED void MaskRow(const Uint32* row, int n, int from, Uint32 amask, bool keyed,
                                   Uint32 colour, Uint32 keyValue, Uint8* bits)
{
    // Column c of the mask is bit c % 8 of byte c / 8, lowest bit first: with from = 8 and i = 2,
    // column 10 is bit 2 of byte 1. Bits are only ever set here, so the row must be zeroed
    // beforehand.
    for (int i = 0; i < n; ++i) {
        const Uint32 pixel = row[i];
        // An alpha mask of 0 means the picture has no alpha channel; only then is the key looked
        // at.
        const bool hit = amask ? (pixel & amask) != 0 : !keyed || (pixel & colour) != keyValue;
        if (hit)
            bits[(from + i) / 8] |= Uint8(1u << ((from + i) % 8));
    }
}

// The raw value of the pixel at (x, y) of a locked surface.
Uint32 ReadPixel(const SDL_Surface* s, int x, int y)
{
    // The pitch is counted in bytes and may include padding, so the row offset cannot be worked
    // out from the width. The caller must have checked that (x, y) lies on the surface.
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *reinterpret_cast<const Uint16*>(p);
    case 3:
        // Three-byte pixels have no integer type to read them with, so the value is put together
        // in the machine's byte order, as SDL's colour masks expect it.
        if (SDL_BYTEORDER == SDL_BIG_ENDIAN)
            return Uint32(p[0]) << 16 | Uint32(p[1]) << 8 | p[2];
        return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
    default:
        return *reinterpret_cast<const Uint32*>(p);
    }
}

} // namespace

// ---- PixelHitMask ----

unsigned long PixelHitMask::_builds = 0;

namespace {

// A frame picture as hit tests see it: what it shows, the part read and
// the key its canvas uses.
struct MaskKey {
    const void* source;
    int frame, row;
    bool mirrorH, mirrorV;
    int alpha;
    int x, y, w, h;
    bool keyed;
    Uint8 r, g, b;
    bool operator<(const MaskKey& o) const
    {
        // The source must stay first in the order: it keeps all masks of one source side by side
        // in the map, and Forget erases them as one run.
        return std::tie(source, frame, row, mirrorH, mirrorV, alpha, x, y, w, h, keyed, r, g, b) <
               std::tie(o.source, o.frame, o.row, o.mirrorH, o.mirrorV, o.alpha, o.x, o.y, o.w, o.h, o.keyed,
                        o.r, o.g, o.b);
    }
};

// Main thread only, as the hit tests are. The map holds no mask alive: the
// sprites do.
std::map<MaskKey, std::weak_ptr<const PixelHitMask>>& SharedMasks()
{
    static std::map<MaskKey, std::weak_ptr<const PixelHitMask>> masks;
    return masks;
}

} // namespace

std::shared_ptr<const PixelHitMask> PixelHitMask::Shared(SDL_Surface* surface, int x, int y, int w, int h,
                                                         const Picture& picture)
{
    const bool keyed = picture.keyed;
    // Without a key the colour is entered as zeros, so that two pictures differing only in a key
    // colour they do not use still share one mask.
    const MaskKey k = {picture.source,
                       picture.frame,
                       picture.row,
                       picture.mirrorH,
                       picture.mirrorV,
                       picture.alpha,
                       x,
                       y,
                       w,
                       h,
                       keyed,
                       keyed ? picture.key.GetR() : Uint8(0),
                       keyed ? picture.key.GetG() : Uint8(0),
                       keyed ? picture.key.GetB() : Uint8(0)};
    std::map<MaskKey, std::weak_ptr<const PixelHitMask>>& masks = SharedMasks();
    auto found = masks.find(k);
    if (found != masks.end()) {
        // An entry can outlast its mask. If the last sprite has let go of it, lock gives null, the
        // mask is built again and the entry is overwritten below.
        if (std::shared_ptr<const PixelHitMask> mask = found->second.lock())
            return mask;
    }
    std::shared_ptr<PixelHitMask> mask = std::make_shared<PixelHitMask>();
    mask->Build(surface, x, y, w, h, keyed, picture.key);
    // The masks no sprite holds any more go before the map doubles.
    static size_t sweepAt = 64;
    // The next sweep waits until the map holds twice what survived this one, but at least 64
    // entries: 40 survivors set it to 80, 10 survivors to 64. This keeps the cost of sweeping
    // small for each mask added.
    if (masks.size() >= sweepAt) {
        for (auto it = masks.begin(); it != masks.end();)
            it = it->second.expired() ? masks.erase(it) : std::next(it);
        sweepAt = std::max<size_t>(64, masks.size() * 2);
    }
    masks[k] = mask;
    return mask;
}

void PixelHitMask::Forget(const void* source)
{
    // A freed source's address can be given to a new object, which would then find masks of the
    // old picture. Only the map's entries go; a sprite still holding a mask keeps it through its
    // shared pointer.
    if (!source)
        return;
    std::map<MaskKey, std::weak_ptr<const PixelHitMask>>& masks = SharedMasks();
    // The smallest key this source can have, so the search lands on its first entry, or just past
    // where one would be.
    auto it = masks.lower_bound(MaskKey{source, INT_MIN, INT_MIN, false, false, INT_MIN, INT_MIN, INT_MIN,
                                        INT_MIN, INT_MIN, false, 0, 0, 0});
    while (it != masks.end() && it->first.source == source)
        it = masks.erase(it);
}

void PixelHitMask::Build(SDL_Surface* surface, int x, int y, int w, int h, bool keyed, const Color& key)
{
    ++_builds;
    Clear();
    if (!surface || w <= 0 || h <= 0)
        return;
    // Only the part that lies on the surface can be read; the rest never hits.
    _w = w;
    _h = h;
    // Each row starts on a byte of its own, rounded up: a mask 10 pixels wide takes 2 bytes a row.
    // Hits has to work out the same width.
    const int rowBytes = (w + 7) / 8;
    _bits.assign(size_t(rowBytes) * size_t(h), 0);
    const bool locked = SDL_MUSTLOCK(surface) ? SDL_LockSurface(surface) == 0 : true;
    if (!locked || !surface->pixels) {
        // Unreadable: treat the whole rectangle as solid rather than as empty.
        std::fill(_bits.begin(), _bits.end(), 0xFF);
        return;
    }
    SDL_PixelFormat* f = surface->format;
    const bool alpha = f->Amask != 0;
    const Uint32 keyValue = SDL_MapRGB(f, key.GetR(), key.GetG(), key.GetB());
    // Where there is alpha the colours do not matter, so the demand for full bytes per colour
    // applies only to surfaces without it. Everything else takes the slower pixel-by-pixel loop
    // below.
    if (f->BytesPerPixel == 4 && (alpha || (f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0))) {
        // 32-bit pixels with a byte for each colour: the key's test reads
        // the colour bits as they stand (what SDL_GetRGB and SDL_MapRGB give
        // back for them), a row at a time.
        const int i0 = std::max(0, -x);
        // Columns i0 up to but not including i1 lie on the surface. With x = -3, w = 10 and a
        // surface 5 wide, they run from 3 to 7 and read pixels 0 to 4; the other columns keep
        // their zero bits.
        const int i1 = std::min(w, surface->w - x);
        for (int j = 0; j < h && i0 < i1; ++j) {
            const int sy = y + j;
            if (sy < 0 || sy >= surface->h)
                continue;
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                                sy * surface->pitch) +
                                x + i0;
            RowCheck::Span(row, size_t(i1 - i0) * 4, false, "PixelHitMask::Build");
            MaskRow(row, i1 - i0, i0, alpha ? f->Amask : 0, keyed && !alpha, f->Rmask | f->Gmask | f->Bmask,
                    keyValue, &_bits[size_t(j) * size_t(rowBytes)]);
        }
        if (SDL_MUSTLOCK(surface))
            SDL_UnlockSurface(surface);
        return;
    }
    for (int j = 0; j < h; ++j) {
        const int sy = y + j;
        if (sy < 0 || sy >= surface->h)
            continue;
        for (int i = 0; i < w; ++i) {
            const int sx = x + i;
            if (sx < 0 || sx >= surface->w)
                continue;
            const Uint32 pixel = ReadPixel(surface, sx, sy);
            bool hit = true;
            if (alpha) {
                hit = (pixel & f->Amask) != 0;
            } else if (keyed) {
                // The pixel is turned into a colour and back so that it has the same form as the
                // key's value. Bits that belong to no colour would otherwise make a pixel of the
                // key's colour look different.
                Uint8 r, g, b;
                SDL_GetRGB(pixel, f, &r, &g, &b);
                hit = SDL_MapRGB(f, r, g, b) != keyValue;
            }
            if (hit)
                _bits[size_t(j) * size_t(rowBytes) + size_t(i / 8)] |= Uint8(1u << (i % 8));
        }
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

bool PixelHitMask::Hits(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _w || y >= _h)
        return false;
    // Row width and bit order must match Build: in a mask 10 wide, the point (9, 1) is bit 1 of
    // byte 3.
    const int rowBytes = (_w + 7) / 8;
    return (_bits[size_t(y) * size_t(rowBytes) + size_t(x / 8)] >> (x % 8)) & 1u;
}

// ---- construction ----

CastMemberImage::CastMemberImage() : CastMember()
{
    Init();
    SetCast(GetDefaultCast());
}

CastMemberImage::CastMemberImage(Cast* scene, Image* image, int x, int y, int priority, bool useAsIs)
    : CastMember(scene, x, y, priority)
{
    if (UsesDebugVar())
        DebugVar2(1, "Constructor - 1");
    Init();
    SetDimensions(0, 0);
    // Has to stand between Init, which clears the flag, and SetImage, which reads it to decide
    // whether to copy the picture.
    _useAsIs = useAsIs;
    SetImage(image);
    if (UsesDebugVar())
        DebugVar2(1, "Leaving Constructor - 1");
}

CastMemberImage::CastMemberImage(Cast* scene, int x, int y, int priority, ImageResource* sheet, int frame,
                                 int row)
    : CastMember(scene, x, y, priority)
{
    if (UsesDebugVar())
        DebugVar2(1, "Constructor - 2");
    Init();
    SetImageResource(sheet, frame, row, false);
    if (UsesDebugVar())
        DebugVar2(1, "Leaving Constructor - 2");
}

CastMemberImage::CastMemberImage(Cast* scene, const std::string& key, int x, int y, int priority,
                                 bool useAsIs)
    : CastMember(scene, x, y, priority)
{
    Init();
    SetDimensions(0, 0);
    // Set after Init, which clears it, and before the binding, which passes it on to the new
    // Image.
    _useAsIs = useAsIs;
    SetImageResource(key);
}

CastMemberImage::CastMemberImage(Cast* scene, int x, int y, int priority, const std::string& key, int frame,
                                 int row)
    : CastMember(scene, x, y, priority)
{
    // The sprite starts on frame 0 of row 0 whatever is asked.
    (void)frame;
    (void)row;
    Init();
    SetImageResource(key);
}

CastMemberImage::CastMemberImage(Cast* scene, int x, int y, int priority) : CastMember(scene, x, y, priority)
{
    // The sprite starts without a picture. The frame getters then answer 0 and OnPixel misses, but
    // SetFrame asserts until an image is bound.
    Init();
}

CastMemberImage::~CastMemberImage()
{
    delete[] _frameSequence;
    _frameSequence = nullptr;
    _sequenceLength = 0;
    // Gives back the lock taken in SetImageResource for this key; a sprite that was never bound by
    // key holds none.
    if (!_imageKey.empty()) {
        ImageResources::Unlock(_imageKey);
        _imageKey.clear();
    }
    delete _ownedAnimConfig;
    _ownedAnimConfig = nullptr;
    _animConfig = nullptr;
    delete _animFont;
    _animFont = nullptr;
    _looping = false;
    DeleteImage();
}

// For constructors only: pointers such as _img, _frameSequence and _animFont are overwritten
// without being freed, so a call on a sprite in use would leak what they point to.
void CastMemberImage::Init()
{
    if (UsesDebugVar())
        DebugVar2(1, "Init");
    _type = kTypeImage;
    _img = nullptr;
    _useAsIs = false;
    _imageKey.clear();
    _buttonListener = nullptr;
    _looping = false;
    // A negative count means an endless loop.
    _loopTimes = -1;
    _loopSpeed = 1;
    _lastFrameTime = 0;
    _firstDelay = 0;
    _loopDelay = 0;
    _pendingDelay = 0;
    _frameSequence = nullptr;
    _sequenceLength = 0;
    _sequenceIndex = 0;
    _cycleDone = false;
    _cycleStartTime = 0;
    _cycleDuration = 1;
    _cycleStartFrame = 0;
    _cycleStopFrame = 0;
    _cycleSteps = 0;
    _cycleLoops = 1;
    _cycleDirection = kCycleForward;
    _cycleCue = false;
    _blendMode = 0;
    _patternPeriod = 2;
    _patternPhase = 0;
    _hitMaskStale = true;
    _scaledHitMaskStale = true;

    _animConfig = nullptr;
    _ownedAnimConfig = nullptr;
    _animListener = nullptr;
    _animName = "None";
    _currentStateStr = "State0";
    _stateStack.clear();
    _loopCounter = 0;
    _loopTime = 0;
    _pendingSoundCueState = -999;
    _firstState = 0;
    _startDelay = 1;
    _trace = false;
    _breakAllStates = false;
    _removeOnDone = false;
    _deleteOnDone = false;
    _animImageName.clear();
    _imageFromFile = false;
    _hasImage = false;
    _imageFromFileResource = nullptr;
    _animText.clear();
    _registeredFont = nullptr;
    _animFont = nullptr;

    SetUnscaled();
    _rotation = 0.0f;
    _canScale = true;
    RenewName();
}

void CastMemberImage::RenewName()
{
    // The name contains the picture's own, so it has to be renewed after each binding, once _img
    // points to the new picture.
    SetName(_img ? "CastMemberImage " + _img->GetFullName() : std::string("CastMemberImage NULL Image"));
}

int CastMemberImage::GetClassMemberType()
{
    return kTypeImage;
}
ConfigFile* CastMemberImage::AnimConfig()
{
    return _animConfig;
}

// ---- image binding ----

void CastMemberImage::DeleteImage()
{
    // Image destructors do not throw; a failure here would be a broken heap,
    // which no handler could repair, so the reference is simply cleared.
    _scaledFrames.Clear();
    // The shadows, like the scaled frames above, were made from the picture that is about to go
    // and must not be found for its successor.
    _shadowFrames.Clear();
    delete _img;
    _img = nullptr;
    InvalidateHitMask();
}

Image* CastMemberImage::GetImage()
{
    if (UsesDebugVar())
        DebugVar2(3, "GetImage");
    return _img;
}

CastMemberImage* CastMemberImage::SetImage(Image* image)
{
    if (UsesDebugVar())
        DebugVar2(3, "SetImage");
    // Marks the old picture's area while the sprite still has its old size. AdoptImage repaints
    // with the new size only, so a smaller picture would otherwise leave the rest of the larger
    // one on the screen.
    SetDirtyRect();
    // The old picture is deleted before the argument is read, so the argument must not be the
    // image this sprite already holds.
    DeleteImage();
    if (image) {
        Image* own = image;
        // Ownership is settled here. Normally the sprite makes its own copy and the argument stays
        // with the caller; with _useAsIs it keeps the very object it was given, and DeleteImage
        // will delete it.
        if (!_useAsIs) {
            if (image->GetImageResource())
                own = new Image(image);
            else
                own = new Image(image->GetCanvas(), image->GetSrcRect());
            own->MarkAsCastMemberCopy();
        }
        AdoptImage(own);
    } else {
        // Null hides the sprite but leaves its size as it was.
        Hide();
    }
    // The scaled surface shows the old picture. The pointer is cleared before RefactorDropShadow,
    // which hands it to the new canvas as the source of the shadow.
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
        RefactorDropShadow();
    }
    RenewName();
    return this;
}

void CastMemberImage::AdoptImage(Image* image)
{
    _img = image;
    // Makes OwnChangeArea measure again, since its stored area belongs to the previous picture.
    _changeSheet = nullptr;
    SetDimensions(image->GetW(), image->GetH());
    _scaledRect = _rect;
    InvalidateHitMask();
    Repaint();
}

CastMemberImage* CastMemberImage::SetImageResource(const std::string& key)
{
    // Each key bound here holds one lock, so the old key's lock is given back before the new one
    // is taken; the destructor releases the last.
    if (!_imageKey.empty())
        ImageResources::Unlock(_imageKey);
    _imageKey = key;
    ImageResource* sheet = ImageResources::Instance() ? ImageResources::Get(key) : nullptr;
    // An unknown key and a call made while there is no ImageResources instance both end here.
    FATAL_ASSERT(sheet != nullptr, "ir", "");
    ImageResources::Lock(key);
    return SetImageResource(sheet, 0, 0, false);
}

CastMemberImage* CastMemberImage::SetImageResource(ImageResource* sheet, int frame, int row,
                                                   bool noSharedFrames)
{
    Image* image = new Image(sheet, frame, row, _useAsIs, noSharedFrames);
    SetDirtyRect();
    DeleteImage();
    AdoptImage(image);
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
        RefactorDropShadow();
    }
    RenewName();
    // Each binding takes the transparency from the sheet, so a setting made earlier on the sprite
    // does not carry over to the new picture.
    if (sheet)
        UseTransparency(sheet->HasTransparency());
    return this;
}

std::string CastMemberImage::GetImageResourceKey()
{
    return _imageKey;
}

void CastMemberImage::BlitInto(Image* source, int x, int y)
{
    if (!_img || !source)
        return;
    _img->BlitInto(source, x, y);
    // The kept shadows were drawn from the pixels as they were before the blit.
    _shadowFrames.Clear();
    InvalidateHitMask();
    Repaint();
}

// ---- frames ----

int CastMemberImage::GetNumFrames()
{
    // Without a picture the three getters answer 0 rather than fail, so a count of 0 tells a
    // caller that there is nothing to step through.
    return _img ? _img->GetNumFrames() : 0;
}
int CastMemberImage::GetFrame()
{
    return _img ? _img->GetFrame() : 0;
}
int CastMemberImage::GetRow()
{
    return _img ? _img->GetRow() : 0;
}

bool CastMemberImage::NextFrame()
{
    if (!_img)
        return false;
    bool changed = _img->NextFrame();
    FrameChanged();
    return changed;
}

bool CastMemberImage::PrevFrame()
{
    if (!_img)
        return false;
    bool changed = _img->PrevFrame();
    FrameChanged();
    return changed;
}

CastMemberImage* CastMemberImage::SetNewFrameOnly(int frame, int row)
{
    if (UsesDebugVar())
        DebugVar2(3, "SetNewFrameOnly %d, %d", frame, row);
    // Asking for the frame already shown costs nothing: no repaint and no new shadow. Without a
    // picture the call goes on to SetFrame, which asserts.
    if (!_img || !_img->IsCurrentFrame(frame, row))
        SetFrame(frame, row);
    return this;
}

CastMemberImage* CastMemberImage::SetFrame(int frame, int row)
{
    FATAL_ASSERT(_img != nullptr, "_img != NULL", "");
    if (UsesDebugVar())
        DebugVar2(3, "SetFrame frame = %d, row = %d", frame, row);
    // PutFrame changes the frame but does not ask for a repaint; that is added here. It also uses
    // _img unchecked, hence the assertion above.
    PutFrame(frame, row);
    Repaint();
    return this;
}

void CastMemberImage::PutFrame(int frame, int row)
{
    // Has to be asked before SetFrame, after which the picture is already on the new frame.
    // Choosing the same frame again therefore does not report a change to the scaled surface.
    const bool changed = !_img->IsCurrentFrame(frame, row);
    _img->SetFrame(frame, row);
    SetScaledSurfaceStale(changed);
    FrameChanged();
    RefactorDropShadow();
}

bool CastMemberImage::PaintsFrameAsIs() const
{
    // Asked for every sprite the scene's walk paints: two kinds' names are
    // compared only when the object is first seen as a kind (a constructor
    // sees it as each base in turn).
    const std::type_info& kind = typeid(*this);
    if (&kind != _asIsKind) {
        // Only the exact class counts: a derived kind may paint in ways this class cannot see.
        _paintsAsIs = kind == typeid(CastMemberImage);
        _asIsKind = &kind;
    }
    return _paintsAsIs;
}

// True only when the sheet's pixels appear one to one at the sprite's position. PaintsNothingIn
// and OwnChangeArea rely on this, as they take coordinates in the frame for coordinates in the
// sprite. Any new way of altering how a frame is painted needs a test here as well.
bool CastMemberImage::PaintsSheetFrame()
{
    // What the scene's walks keep at hand first (the sprite's fields of
    // every pass, its picture, its kind), then the rest.
    return _img && _scaleX == 1.0f && _scaleY == 1.0f && _rotation == 0.0f && !_scaledSurface &&
           _img->GetImageResource() && _img->GetW() == _rect.w && _img->GetH() == _rect.h &&
           !_img->IsMirroredHorizontal() && !_img->IsMirroredVertical() && PaintsFrameAsIs() && _skew == 0 &&
           JustifyOffset() == 0;
}

Rectangle CastMemberImage::OnScreen(Rectangle framePart) const
{
    // An empty part stays empty instead of being moved and given a shadow. Otherwise, with the
    // sprite at (100, 50), the part (4, 2, 10, 10) becomes (104, 52, 10, 10), and a shadow offset
    // of (3, 3) widens that to 13 by 13.
    if (framePart.w <= 0 || framePart.h <= 0)
        return Rectangle(0, 0, 0, 0);
    framePart.x = Sint16(framePart.x + _rect.x);
    framePart.y = Sint16(framePart.y + _rect.y);
    return WithShadow(framePart);
}

bool CastMemberImage::PaintsNothingIn(const Rectangle& area)
{
    // False is the careful answer and means the sprite may paint something there. Shadows and
    // blend modes are not part of the sheet's pixels, so the sheet cannot answer for them.
    if (_shadowDx != 0 || _shadowDy != 0 || !PaintsSheetFrame() || _blendMode != 0 || ShowDropShadow())
        return false;
    // From screen to frame coordinates: for a sprite at (100, 50), an area at (110, 60) is asked
    // about at (10, 10).
    const Rectangle part(Sint16(area.x - _rect.x), Sint16(area.y - _rect.y), area.w, area.h);
    return _img->GetImageResource()->ClearWithin(_img->GetFrame(), _img->GetRow(), part);
}

Rectangle CastMemberImage::OwnChangeArea()
{
    // Turning, or not a sheet's loop: the sprite's own answer.
    if (_rotating || !_looping || !PaintsSheetFrame())
        return CastMember::OwnChangeArea();
    ImageResource* sheet = _img->GetImageResource();
    const int row = _img->GetRow();
    // The stored area covers every frame of the row, so a change of frame does not make it out of
    // date; only another sheet or row does.
    if (sheet != _changeSheet || row != _changeRow) {
        // A pixel that differs between any two frames differs between two
        // neighbours of the row.
        _changeArea = Rectangle(0, 0, 0, 0);
        const int frames = sheet->GetNumFrames();
        // The last frame is compared with the first, because a loop wraps round: three frames give
        // the pairs 0-1, 1-2 and 2-0. A single frame has nothing to compare and leaves the area
        // empty.
        for (int frame = 0; frame < frames && frames > 1; ++frame) {
            const Rectangle part = sheet->FrameDifference(frame, row, (frame + 1) % frames, row);
            if (part.w <= 0 || part.h <= 0)
                continue;
            // The first difference replaces the empty rectangle rather than being joined to it, so
            // that the starting corner (0, 0) does not count as changed.
            if (_changeArea.w > 0 && _changeArea.h > 0)
                _changeArea.Union(part);
            else
                _changeArea = part;
        }
        _changeSheet = sheet;
        _changeRow = row;
    }
    return _changeArea.w > 0 && _changeArea.h > 0 ? OnScreen(_changeArea) : Rectangle(0, 0, 0, 0);
}

bool CastMemberImage::MirrorHorizontal(bool on)
{
    if (!_img)
        return false;
    bool result = _img->MirrorHorizontal(on);
    // Mirroring moves the solid pixels, so the next hit test must look for its mask again; both
    // mirror flags are part of the shared mask's key.
    InvalidateHitMask();
    return result;
}

bool CastMemberImage::MirrorVertical(bool on)
{
    if (!_img)
        return false;
    bool result = _img->MirrorVertical(on);
    InvalidateHitMask();
    return result;
}

void CastMemberImage::ResetFrame()
{
    if (!_img)
        return;
    _img->ResetFrame();
    FrameChanged();
    Repaint();
}

// ---- appearance ----

CastMemberImage* CastMemberImage::UseTransparency(bool on)
{
    if (UsesDebugVar())
        DebugVar2(3, "UseTransparency");
    if (_img) {
        // Passes the picture's RLE setting back unchanged, so only the transparency is altered.
        // The hit mask depends on the colour key and has to follow.
        _img->UseTransparency(on, _img->GetUseRLE());
        InvalidateHitMask();
    }
    return this;
}

CastMemberImage* CastMemberImage::UseTransparency(Color& colour)
{
    if (UsesDebugVar())
        DebugVar2(3, "UseTransparency");
    if (_img) {
        _img->UseTransparency(colour, _img->GetUseRLE());
        InvalidateHitMask();
    }
    return this;
}

CastMember* CastMemberImage::UseTransparentBackground()
{
    if (UsesDebugVar())
        DebugVar2(3, "UseTransparentBackground");
    CastMember::UseTransparentBackground();
    if (_img) {
        _img->UseTransparency(true, _img->GetUseRLE());
        InvalidateHitMask();
    }
    return this;
}

void CastMemberImage::SetBlendMode(int mode, int patternPeriod)
{
    _blendMode = mode;
    // A period of 0 or less becomes 1, and the pattern starts again from its first phase.
    _patternPeriod = std::max(1, patternPeriod);
    _patternPhase = 0;
    Repaint();
}

CastMember* CastMemberImage::SetAlpha(int alpha)
{
    if (UsesDebugVar())
        DebugVar2(3, "SetAlpha - %d", alpha);
    // The base goes first, because the lines below read the stored _alpha and not the argument.
    CastMember::SetAlpha(alpha);
    if (_img) {
        _img->SetAlpha(_alpha);
        InvalidateHitMask();
        RefactorDropShadow();
        // A scaled or turned sprite is shown through a surface made from the frame, so its scale
        // is applied again once the image has the new alpha.
        if (_scaleX != 1.0f || _scaleY != 1.0f || _rotation != 0.0f)
            SetScale(_scaleX, _scaleY);
    }
    if (_scaledSurface) {
        const Uint32 rle = (_img && _img->GetUseRLE()) ? SDL_RLEACCEL : 0;
        // The flags given here replace the surface's old ones, so RLE has to be named again or it
        // would be switched off.
        SDL_SetAlpha(_scaledSurface, SDL_SRCALPHA | rle, Uint8(_alpha));
    }
    Repaint();
    return this;
}

void CastMemberImage::CheckDropShadow()
{
    if (!_img || !_img->GetCanvas() || !ShowDropShadow())
        return;
    Canvas* canvas = _img->GetCanvas();
    // A shadow that is already there is kept whatever its colour or alpha. A change to either
    // shows only after RefactorDropShadow has deleted the old one.
    if (canvas->GetDropShadow())
        return;
    // Shadow alpha times sprite alpha, scaled back to 0..255 and clamped: an
    // opaque shadow under an opaque sprite stays opaque.
    Color colour = _shadowColor;
    canvas->CreateDropShadow(colour, GetEffectiveShadowAlpha());
}

SDL_Surface* CastMemberImage::FrameDropShadow()
{
    Canvas* canvas = _img ? _img->GetCanvas() : nullptr;
    if (!canvas)
        return nullptr;
    // The frames of a sheet keep their pixels, so a frame's shadow can be
    // kept too; any other picture may change under the sprite.
    const bool sheet = _img->GetImageResource() && _img->GetNumFrames() * _img->GetNumRows() > 1;
    // A single picture, or a sheet while the hook forbids shadows, bypasses the cache and uses
    // whatever the canvas holds.
    if (!sheet || !MediaHooks::DropShadowsAllowed()) {
        CheckDropShadow();
        return canvas->GetDropShadow();
    }
    // Everything that shapes the shadow besides the frame itself goes into the settings, so that
    // one kept for another size, angle, colour or alpha is not taken for this one.
    const ShadowFrameCache::Settings settings = ShadowFrameCache::Describe(
        _img, _scaleX, _scaleY, _rotation, _smoothing, _shadowColor, GetEffectiveShadowAlpha());
    if (SDL_Surface* kept = _shadowFrames.Find(_img, settings))
        return kept;
    CheckDropShadow();
    SDL_Surface* made = canvas->GetDropShadow();
    _shadowFrames.Keep(_img, made);
    return made;
}

void CastMemberImage::RefactorDropShadow()
{
    if (UsesDebugVar())
        DebugVar2(3, "RefactorDropShadow");
    if (!_img || !_img->GetCanvas())
        return;
    Canvas* canvas = _img->GetCanvas();
    // Deleting the shadow is what makes CheckDropShadow build a new one when it is next needed.
    // The source is handed over each time, since _scaledSurface may have been freed or replaced in
    // the meantime.
    canvas->DeleteDropShadow();
    canvas->SetDropShadowSourceSurface(_scaledSurface);
}

SDL_Surface* CastMemberImage::CreateScaledSurface(float angle, float scaleX, float scaleY, bool smooth)
{
    // Set before any return, because OnPixel does not compare surfaces: without this flag it would
    // go on testing against the mask of the previous scaled picture.
    _scaledHitMaskStale = true;
    if (!_img || !_img->GetCanvas())
        return nullptr;
    // The frames of a sheet never change their pixels: a looping sprite
    // scales each of them once for as long as its size stays.
    if (_img->GetNumFrames() * _img->GetNumRows() > 1)
        return _scaledFrames.Get(_img, angle, scaleX, scaleY, smooth);
    // A picture with a single frame may be drawn into through BlitInto, so it is scaled afresh
    // each time.
    return _img->GetCanvas()->SuperZoomSurface(angle, scaleX, scaleY, smooth);
}

CastMember* CastMemberImage::Rotate(float angle, int ms)
{
    if (UsesDebugVar())
        DebugVar2(3, "Rotate");
    return CastMember::Rotate(angle, ms);
}

int CastMemberImage::GetScaledWidth()
{
    if (_scaledSurface)
        return _scaledSurface->w;
    return _img ? _img->GetW() : _rect.w;
}

int CastMemberImage::GetScaledHeight()
{
    if (_scaledSurface)
        return _scaledSurface->h;
    return _img ? _img->GetH() : _rect.h;
}

int CastMemberImage::GetScaledX()
{
    if (!_scaleOriginCentered || !_img)
        return _rect.x;
    // Half the difference in size keeps the centre in place: a picture 100 wide shown at 50 starts
    // 25 pixels further right, and shown at 200 it starts 50 pixels further left.
    return _rect.x + (_img->GetW() - GetScaledWidth()) / 2;
}

int CastMemberImage::GetScaledY()
{
    if (!_scaleOriginCentered || !_img)
        return _rect.y;
    return _rect.y + (_img->GetH() - GetScaledHeight()) / 2;
}

Rectangle* CastMemberImage::GetFromRect()
{
    // The rectangle is relative to the sprite, not to the sheet. The pointer leads to a member
    // that the next call overwrites, and the caller must not delete it.
    _fromRect.Set(0, 0, _rect.w, _rect.h);
    return &_fromRect;
}

void CastMemberImage::AdjustPauseTimes(unsigned int ms)
{
    CastMember::AdjustPauseTimes(ms);
    if (!_pauseable)
        return;
    // Start times move forward by the length of the pause, so a step keeps the wait it had left: a
    // last frame at 1000 becomes 1500 after a pause of 500 ms. A sprite that cannot be paused
    // returned above and keeps its times.
    if (_cycling)
        _cycleStartTime += ms;
    if (_looping)
        _lastFrameTime += ms;
}

// ---- input ----

bool CastMemberImage::OnPixel(int x, int y)
{
    if (UsesDebugVar())
        DebugVar2(3, "OnPixel %d, %d", x, y);
    if (!_img || !_img->GetCanvas())
        return false;
    // A hot rectangle replaces the pixel test altogether, for scaled sprites too.
    if (_hotRect)
        return CastMember::OnPixel(x, y);
    Canvas* canvas = _img->GetCanvas();
    // A scaled picture has its own size and, when centred, its own corner, so the point is taken
    // relative to those and not to _rect.
    if (_scaledSurface) {
        const int lx = x - GetScaledX();
        const int ly = y - GetScaledY();
        if (lx < 0 || ly < 0 || lx >= GetScaledWidth() || ly >= GetScaledHeight())
            return false;
        // Without pixel accuracy the rectangle decides, and no mask is ever built.
        if (!_perPixelAccuracy)
            return true;
        // Built on the first test after a change, so a sprite that is rescaled often but never
        // tested does not pay for masks. Unlike the frame masks, this one is not shared.
        if (_scaledHitMaskStale) {
            _scaledHitMask.Build(_scaledSurface, 0, 0, _scaledSurface->w, _scaledSurface->h,
                                 canvas->HasColorKey(), canvas->GetColorKey());
            _scaledHitMaskStale = false;
        }
        return _scaledHitMask.Hits(lx, ly);
    }
    const int lx = x - _rect.x;
    const int ly = y - _rect.y;
    if (lx < 0 || ly < 0 || lx >= _rect.w || ly >= _rect.h)
        return false;
    if (!_perPixelAccuracy)
        return true;
    if (_hitMaskStale) {
        // Each frame picture's mask is built once and kept while the picture
        // stays the same: an animated sprite under the pointer does not read
        // its pixels again at every frame change, and the sprites showing
        // the same picture (a board of jewels) share one mask.
        const Rectangle& from = _img->GetSrcRect();
        SDL_Surface* surface = canvas->GetSurface();
        _hitMaskIndex = -1;
        for (size_t i = 0; i < _frameMasks.size(); ++i) {
            const FrameMask& m = _frameMasks[i];
            // The part read counts as well as the surface, since several frames can lie on one
            // surface at different positions.
            if (m.surface == surface && m.frame == _img->GetFrame() && m.row == _img->GetRow() &&
                m.x == from.x && m.y == from.y && m.w == _rect.w && m.h == _rect.h) {
                _hitMaskIndex = int(i);
                break;
            }
        }
        if (_hitMaskIndex < 0) {
            FrameMask m;
            m.surface = surface;
            m.frame = _img->GetFrame();
            m.row = _img->GetRow();
            m.x = from.x;
            m.y = from.y;
            m.w = _rect.w;
            m.h = _rect.h;
            // Sprites of one sheet frame hold copies of the same pixels (or
            // the sheet's own frame canvas): they share its mask.
            ImageResource* sheet = _img->GetImageResource();
            // Copies of one sheet frame sit on different surfaces, so the sheet stands for them
            // all. Without a sheet the surface itself is the identity, and only sprites showing
            // that very surface share a mask.
            m.source = sheet ? static_cast<const void*>(sheet) : static_cast<const void*>(surface);
            const PixelHitMask::Picture picture = {m.source,
                                                   m.frame,
                                                   m.row,
                                                   _img->IsMirroredHorizontal(),
                                                   _img->IsMirroredVertical(),
                                                   _img->GetAlpha(),
                                                   canvas->HasColorKey(),
                                                   canvas->GetColorKey()};
            // The shared map holds masks weakly; the pointer stored in _frameMasks is what keeps
            // this one alive.
            m.mask = PixelHitMask::Shared(surface, from.x, from.y, _rect.w, _rect.h, picture);
            _frameMasks.push_back(std::move(m));
            // An index is kept rather than a pointer, because adding to the vector can move its
            // elements.
            _hitMaskIndex = int(_frameMasks.size()) - 1;
        }
        _hitMaskStale = false;
    }
    // The mask's corner is the corner of the source part, so the point relative to the sprite fits
    // it without a further offset.
    return _frameMasks[size_t(_hitMaskIndex)].mask->Hits(lx, ly);
}

CastMemberImage* CastMemberImage::SetButtonListener(ButtonListener* listener)
{
    if (UsesDebugVar())
        DebugVar2(3, "SetButtonListener");
    // The listener is not owned and the destructor does not delete it. Passing null stops the
    // calls but still leaves input and clicks switched on.
    _buttonListener = listener;
    AllowInput(true);
    AllowClicks(true);
    return this;
}

bool CastMemberImage::Clicked(Receiver* receiver, int button)
{
    (void)receiver;
    if (UsesDebugVar())
        DebugVar2(3, "Clicked");
    // The sprite's ID goes along, so one listener can serve several sprites. The result is false
    // whether or not there is a listener.
    if (_buttonListener)
        _buttonListener->ButtonClicked(GetID(), button);
    return false;
}

bool CastMemberImage::Dragged(Receiver* receiver)
{
    if (UsesDebugVar())
        DebugVar2(3, "Dragged");
    CastMember::Dragged(receiver);
    // The new place is given up only when the sprite was dropped on no receiver and is set to move
    // back in that case. The result reports this, and the answer of the base call is not used.
    const bool keep = !(receiver == nullptr && _moveBackOnNoReceiver);
    ForceOnScreen(keep);
    Repaint();
    return keep;
}
