/*
 * Joins two scenes through one software surface: the hosted AnimationManager draws on it and the
 * sprite's own picture wraps it. Every constructor ends in Init, which settles the background,
 * copies it to the surface, builds the manager and sets the picture. After that, position changes
 * go to both sprite and manager, while dirty rectangles come back through SceneRendered. Mouse
 * handlers ask the hosted scene first and fall back to the image sprite. Teardown follows a fixed
 * order because manager and picture refer to the same surface.
 */
#include "sprites/CastMemberAnimationManager.h"

#include <cstdio>
#include <cstdlib>

#include "scene/AnimationManager.h"
#include "media/Canvas.h"
#include "scene/Cast.h"
#include "app/Framework.h"
#include "foundation/FatalAssert.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "foundation/Rectangle.h"

CastMemberAnimationManager::CastMemberAnimationManager(Framework* framework, Cast* scene, Dimension size,
                                                       int x, int y, int priority, bool start)
    : CastMemberImage(scene, nullptr, x, y, priority, true), _framework(framework), _size(size), _start(start)
{
    Init();
}

CastMemberAnimationManager::CastMemberAnimationManager(Framework* framework, Cast* scene, Image* background,
                                                       int x, int y, int priority, bool start)
    : CastMemberImage(scene, background, x, y, priority, true), _framework(framework), _start(start)
{
    // Init reads the supplied picture from _backImg, so this must be set before the call.
    _backImg = background;
    Init();
}

CastMemberAnimationManager::CastMemberAnimationManager(Framework* framework, Cast* scene,
                                                       const std::string& backgroundKey, int x, int y,
                                                       int priority, bool start)
    : CastMemberImage(scene, nullptr, x, y, priority, true),
      _framework(framework),
      _backgroundKey(backgroundKey),
      _start(start)
{
    Init();
}

CastMemberAnimationManager::~CastMemberAnimationManager()
{
    if (_secondaryAnim) {
        // Deferred removals and deletions of the hosted scene complete first.
        if (Cast* hosted = _secondaryAnim->GetCast())
            hosted->EndAnimationCycle();
        // The manager frees the shared surface; the picture must not.
        if (_img && _img->GetCanvas())
            _img->GetCanvas()->SetSurface(nullptr);
        // Unregisters whatever _managerStarted says, so the framework's list cannot keep a pointer
        // to the manager deleted next.
        if (_framework)
            _framework->RegisterSecondaryAnimationManager(_secondaryAnim, false);
        delete _secondaryAnim;
        _secondaryAnim = nullptr;
    }
    // The hosted scene was given this picture as its background, so it goes only after the
    // manager.
    if (_ownsBackground)
        delete _backImg;
    _backImg = nullptr;
}

// Runs during construction, so the virtual calls here, such as GetBackgroundColor and
// CreateSurface, reach this class's versions and not those of a derived screen.
void CastMemberAnimationManager::Init()
{
    // The picture given to the constructor stays the supplier's; a key or a
    // size makes one of our own.
    Image* given = _backImg;
    _secondaryAnim = nullptr;
    _backImg = nullptr;
    _ownsBackground = false;
    _imageSet = false;

    // A key wins over a given picture, and the size is used only when neither supplied one.
    if (!_backgroundKey.empty()) {
        _backImg = new Image(_backgroundKey, false);
        _ownsBackground = true;
    } else {
        _backImg = given;
    }
    // Both sides must be positive: a size of 0 by 100 makes no canvas and ends at the assertion
    // below.
    if (!_backImg && _size.GetW() > 0 && _size.GetH() > 0) {
        Canvas* canvas = new Canvas(_size.GetW(), _size.GetH());
        canvas->SetName("CastMemberAnimationManager Canvas - 1");
        canvas->Clear(GetBackgroundColor());
        _backImg = new Image(canvas);
        _backImg->ForceCanvasDelete();
        _ownsBackground = true;
    }

    FATAL_ASSERT(_backImg != nullptr, "_backImg != NULL", "a hosted scene needs a picture");
    const int w = _backImg->GetW();
    const int h = _backImg->GetH();
    FATAL_ASSERT(w > 0 && h > 0, "(_backImg->GetW() > 0) && (_backImg->GetH() > 0)",
                 "a hosted scene needs a picture");
    SDL_Surface* surface = CreateSurface(w, h);
    FATAL_ASSERT(surface != nullptr, "surface != NULL", "a hosted scene needs a picture");
    // The copy must come before the corner pixel is read below, since that pixel decides the
    // transparent colour.
    _backImg->Blit(surface, 0, 0);

    // An empty scene, or a background with transparent areas, lets the
    // enclosing scene show through wherever the hosted sprites leave the
    // background's corner colour.
    ImageResource* sheet = _backImg->GetImageResource();
    const bool transparent = (_size.GetW() > 0 && _size.GetH() > 0) || (sheet && sheet->HasTransparency());
    const bool rle = _backImg->GetCanvas() && _backImg->GetCanvas()->HasRLE();
    if (transparent) {
        // For a scene built from a size the corner holds the fill (1, 2, 3), which gives key
        // 0x010203 in a 32-bit format with red at 0x00FF0000. Hosted pixels of exactly the key
        // colour become see-through too.
        Color corner = Canvas::GetPixel(surface, 0, 0);
        Uint32 key = SDL_MapRGB(surface->format, corner.GetR(), corner.GetG(), corner.GetB());
        SDL_SetColorKey(surface, SDL_SRCCOLORKEY | (rle ? SDL_RLEACCEL : 0), key);
    }

    _secondaryAnim = new AnimationManager(_framework, surface, false, false);
    if (Cast* hosted = _secondaryAnim->GetCast())
        hosted->SetBackground(_backImg);
    // Gives the manager its offset now, as Move and ForceOnScreen update it only on later changes.
    _secondaryAnim->SetX(GetX());
    _secondaryAnim->SetY(GetY());
    _secondaryAnim->SetHostMember(this);

    // This canvas wraps the surface the manager draws on and copies nothing, so hosted drawing
    // shows in the sprite without a transfer.
    Canvas* canvas = new Canvas(surface);
    canvas->SetName("CastMemberAnimationManager Canvas - 2");
    Image* image = new Image(canvas, Rectangle(0, 0, Sint16(w), Sint16(h)));
    image->ForceCanvasDelete();
    // Forget the constructor's picture without deleting it: it is the
    // background (ours or the supplier's), not the sprite's.
    _img = nullptr;
    // Uses up the one call that the override lets through; from here on the picture is fixed.
    SetImage(image);
    if (_img) {
        _img->UseTransparency(transparent, rle);
        InvalidateHitMask();
    }

    // Registration comes last so that the framework never runs a half-built manager.
    if (_start)
        StartAnimationManager();
}

void CastMemberAnimationManager::StartAnimationManager()
{
    if (_framework && _secondaryAnim) {
        _framework->RegisterSecondaryAnimationManager(_secondaryAnim, true);
        _managerStarted = true;
    }
}

// Clears the flag even when there is nothing to unregister, whereas starting sets it only after a
// registration.
void CastMemberAnimationManager::StopAnimationManager()
{
    if (_framework && _secondaryAnim)
        _framework->RegisterSecondaryAnimationManager(_secondaryAnim, false);
    _managerStarted = false;
}

Color CastMemberAnimationManager::GetBackgroundColor()
{
    return Color(1, 2, 3, 255);
}

// Without a format to copy, it falls back to 32 bits with no alpha mask, leaving transparency to
// the colour key. SDL returns null on failure, which Init turns into a fatal stop.
SDL_Surface* CastMemberAnimationManager::CreateSurface(int w, int h)
{
    FATAL_ASSERT(w > 0 && h > 0, "width > 0 && height > 0", "a hosted scene needs a picture");
    SDL_PixelFormat* format = GetSWPixelFormat();
    if (!format)
        return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, format->BitsPerPixel, format->Rmask, format->Gmask,
                                format->Bmask, format->Amask);
}

AnimationManager* CastMemberAnimationManager::GetSecondaryAnim()
{
    return _secondaryAnim;
}

// Climbs one host per call. If this sprite stands in a scene hosted by B, and B in one hosted by
// A, the result is A's scene. The test against this prevents endless recursion, and a host of
// another class ends the climb at this sprite's own scene.
Cast* CastMemberAnimationManager::GetTopmostCast()
{
    AnimationManager* manager = GetAnimationManager();
    if (manager && manager->GetHostMember() && manager->GetHostMember() != this) {
        if (auto* host = dynamic_cast<CastMemberAnimationManager*>(manager->GetHostMember()))
            return host->GetTopmostCast();
    }
    return GetCast();
}

bool CastMemberAnimationManager::Active()
{
    return GetCast() != nullptr && IsVisible();
}

Cast* CastMemberAnimationManager::HostedScene()
{
    return _secondaryAnim ? _secondaryAnim->GetCast() : nullptr;
}

void CastMemberAnimationManager::SceneRendered()
{
    // A rotated sprite is repainted whole by Animate each frame, so its rectangles need not be
    // carried over.
    if (!_secondaryAnim || _rotation != 0.0f)
        return;
    const Canvas::DirtyRectList& rects = _secondaryAnim->GetDirtyRects();
    if (rects.empty())
        return;
    // The hosted scene changed: the per-pixel hit test must look again.
    InvalidateHitMask();
    AnimationManager* outer = GetAnimationManager();
    if (!outer)
        return;
    const float s = GetScale();
    for (const Rectangle& from : rects) {
        // The extra 2 makes up for truncating both position and size. At scale 1.5, x 11 and w 5
        // cover 16.5 to 24; the result starts at 16 and is int(7.5 + 2) = 9 wide, reaching 25,
        // where 7 would stop at 23.
        const Rectangle carried(Sint16(GetScaledX() + int(float(from.x) * s)),
                                Sint16(GetScaledY() + int(float(from.y) * s)),
                                Sint16(int(float(from.w) * s + 2.0f)), Sint16(int(float(from.h) * s + 2.0f)));
        outer->AddDirtyRect(carried, false);
    }
}

void CastMemberAnimationManager::TransmogrifyCoordinates(int& x, int& y)
{
    (void)x;
    (void)y;
}

bool CastMemberAnimationManager::MouseEventFilter(Event* event)
{
    (void)event;
    return true;
}

bool CastMemberAnimationManager::JoystickEventFilter(Event* event)
{
    (void)event;
    return true;
}

int CastMemberAnimationManager::GetClassMemberType()
{
    return kTypeAnimationManager;
}

void CastMemberAnimationManager::OnPause()
{
    if (_secondaryAnim)
        _secondaryAnim->PauseMode(true, false);
}

void CastMemberAnimationManager::OnResume()
{
    if (_secondaryAnim)
        _secondaryAnim->PauseMode(false, false);
}

bool CastMemberAnimationManager::MouseDown(int x, int y, int button)
{
    // Asking first keeps one press from acting on both a hosted sprite and its host. It relies on
    // the hosted scene having received the event earlier; the release, drag and move handlers work
    // the same way.
    Cast* hosted = HostedScene();
    if (hosted && hosted->PressSeen())
        return true;
    return CastMemberImage::MouseDown(x, y, button);
}

bool CastMemberAnimationManager::MouseUp(int x, int y, int button)
{
    Cast* hosted = HostedScene();
    if (hosted && hosted->ReleaseSeen())
        return true;
    return CastMemberImage::MouseUp(x, y, button);
}

bool CastMemberAnimationManager::MouseDrag(int x, int y)
{
    Cast* hosted = HostedScene();
    if (hosted && hosted->DragSeen())
        return true;
    return CastMemberImage::MouseDrag(x, y);
}

bool CastMemberAnimationManager::MouseMove(int x, int y, bool entering)
{
    Cast* hosted = HostedScene();
    if (hosted && hosted->MoveSeen())
        return true;
    return CastMemberImage::MouseMove(x, y, entering);
}

void CastMemberAnimationManager::Paint(Canvas* canvas, Rectangle* rect)
{
    // The hosted scene may have changed since the scaled picture was made.
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
        RefactorDropShadow();
    }
    // At scale 1 without rotation _scaledSurface stays null. Otherwise it is rebuilt on every
    // paint, and the size set below must be taken after that.
    if (_scaleX != 1.0f || _scaleY != 1.0f || _rotation != 0.0f) {
        _scaledSurface = CreateScaledSurface(_rotation, _scaleX, _scaleY, _smoothing);
        RefactorDropShadow();
    }
    _scaledRect.w = Sint16(GetScaledWidth());
    _scaledRect.h = Sint16(GetScaledHeight());
    CastMemberImage::Paint(canvas, rect);
}

CastMember* CastMemberAnimationManager::Move(int x, int y, bool notify)
{
    // The manager is moved first, so code reached through the base call already finds the new
    // offset.
    if (_secondaryAnim) {
        _secondaryAnim->SetX(x);
        _secondaryAnim->SetY(y);
    }
    return CastMemberImage::Move(x, y, notify);
}

void CastMemberAnimationManager::Animate(unsigned int now)
{
    CastMemberImage::Animate(now);
    // A rotated picture is rebuilt from the changing hosted scene each frame.
    if (_rotation != 0.0f)
        Repaint();
}

bool CastMemberAnimationManager::ForceOnScreen(bool force)
{
    // The base call may shift the sprite, so the manager's offset is read back from the result.
    bool result = CastMemberImage::ForceOnScreen(force);
    if (_secondaryAnim) {
        _secondaryAnim->SetX(GetX());
        _secondaryAnim->SetY(GetY());
    }
    return result;
}

CastMemberImage* CastMemberAnimationManager::SetImage(Image* image)
{
    // A later image is neither kept nor deleted here and stays the caller's. A picture set by the
    // base constructor does not count, since virtual calls made there do not reach this override.
    if (_imageSet)
        return this;
    _imageSet = true;
    return CastMemberImage::SetImage(image);
}
