// Cast, painting and the frame: the background (still, offset, scrolling or
// zoomed), the sprites far to near into the dirty rectangles, the screen-fade
// layer at its depth and the low-detail pixelation, the software cursor, and
// the per-frame Animate with its velocity ticks and frame-rate window.

#include "scene/Cast.h"
#include "scene/CastWalk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "media/Canvas.h"
#include "scene/CastHost.h"
#include "scene/SceneWork.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberText.h"
#include "media/Image.h"
#include "media/ImageResources.h"
#include "media/SDL_VideoWrapper.h"

namespace {

// A scrolling background wraps through a fixed stage of this size.
constexpr int kStageW = 800;
constexpr int kStageH = 600;
constexpr Uint32 kRateWindowMs = 500;

// Restores a canvas's clip rectangle when it goes out of scope.
class ClipGuard {
public:
    ClipGuard(Canvas* canvas, const Rectangle& clip) : _canvas(canvas), _saved(canvas->GetClipRect())
    {
        _canvas->SetClipRect(clip);
    }
    ~ClipGuard() { _canvas->SetClipRect(_saved); }
    ClipGuard(const ClipGuard&) = delete;
    ClipGuard& operator=(const ClipGuard&) = delete;

private:
    Canvas* _canvas; // not owned; outlives the guard
    Rectangle _saved;
};

} // namespace

// ---- background ----

void Cast::SetBackground(Image* image)
{
    if (_background && _host)
        _host->CastRepaintAll();
    // A background made from a key stops being the scene's: whoever replaces
    // it (a screen transition asked to) deletes it; its sheet is let go.
    if (!_backgroundKey.empty()) {
        ImageResources::Unlock(_backgroundKey);
        _backgroundKey.clear();
    }
    _background = image;
    if (image && _host)
        _host->CastRepaintAll();
}

void Cast::SetBackground(const std::string& key)
{
    if (_background) {
        if (_host)
            _host->CastRepaintAll();
        delete _background;
        _background = nullptr;
    }
    if (!_backgroundKey.empty())
        ImageResources::Unlock(_backgroundKey);
    _backgroundKey.clear();
    ImageResource* sheet = ImageResources::Get(key);
    if (!sheet) {
        DebugOut(-1, "SetBackground: no image registered as \"%s\"", key.c_str());
        return;
    }
    _backgroundKey = key;
    ImageResources::Lock(key);
    _background = new Image(sheet);
    if (_host)
        _host->CastRepaintAll();
}

void Cast::SetBackground(const std::string& key, int unused)
{
    (void)key;
    (void)unused;
}

void Cast::DeleteBackground()
{
    if (!_backgroundKey.empty())
        ImageResources::Unlock(_backgroundKey);
    _backgroundKey.clear();
    if (_background) {
        if (_host)
            _host->CastRepaintAll();
        delete _background;
        _background = nullptr;
    }
}

void Cast::SetBackgroundOffset(int offset, Color& colour)
{
    _backgroundOffset = offset;
    _backgroundOffsetColor = colour;
}

void Cast::ZoomBackground(float scale, int x, int y)
{
    if (_zoomedBackground) {
        SDL_FreeSurface(_zoomedBackground);
        _zoomedBackground = nullptr;
    }
    _zoomX = _zoomY = 0;
    if (scale != 1.0f && _background && _background->GetCanvas()) {
        _zoomedBackground = _background->GetCanvas()->SuperZoomSurface(0.0, scale, scale, true);
        _zoomX = x;
        _zoomY = y;
    }
    if (_host)
        _host->CastRepaintAll();
}

void Cast::PaintBackground(Canvas* canvas, const Rectangle* rect)
{
    if (!canvas || !canvas->GetSurface() || !rect)
        return;
    if (_zoomedBackground) {
        ClipGuard clip(canvas, *rect);
        SDL_Rect src = {static_cast<Sint16>(_zoomX), static_cast<Sint16>(_zoomY),
                        static_cast<Uint16>(_zoomedBackground->w), static_cast<Uint16>(_zoomedBackground->h)};
        SDL_Rect dst = {0, 0, static_cast<Uint16>(canvas->GetW()), static_cast<Uint16>(canvas->GetH())};
        SDL_VideoWrapper::SDL_BlitSurfaceWrapper(_zoomedBackground, &src, canvas->GetSurface(), &dst);
        return;
    }
    if (!_background)
        return;
    ClipGuard clip(canvas, *rect);
    const int scroll = _host ? _host->CastScrollBackground() : 0;
    Canvas* picture = _background->GetCanvas();
    if (scroll > 0 && picture && picture->GetSurface()) {
        const Uint32 period = static_cast<Uint32>(kStageH) * static_cast<Uint32>(scroll);
        const int s = static_cast<int>(((CastMember::GetTicks() % period) * kStageH) / period);
        const Rectangle& frame = _background->GetSrcRect();
        SDL_Rect lowerSrc = {frame.x, frame.y, kStageW, static_cast<Uint16>(kStageH - s)};
        SDL_Rect lowerDst = {0, static_cast<Sint16>(s), kStageW, static_cast<Uint16>(kStageH - s)};
        SDL_VideoWrapper::SDL_BlitSurfaceWrapper(picture->GetSurface(), &lowerSrc, canvas->GetSurface(),
                                                 &lowerDst);
        if (s > 0) {
            SDL_Rect upperSrc = {frame.x, static_cast<Sint16>(frame.y + kStageH - s), kStageW,
                                 static_cast<Uint16>(s)};
            SDL_Rect upperDst = {0, 0, kStageW, static_cast<Uint16>(s)};
            SDL_VideoWrapper::SDL_BlitSurfaceWrapper(picture->GetSurface(), &upperSrc, canvas->GetSurface(),
                                                     &upperDst);
        }
        return;
    }
    if (_backgroundOffset > 0)
        canvas->FillRect(*rect, _backgroundOffsetColor);
    _background->Blit(canvas, 0, _backgroundOffset);
}

// ---- painting ----

namespace {

// A bound on the pieces covers may cut a frame's rectangles into: beyond
// it, further covers are left out (their sprites behind are painted).
const size_t kMostUncoveredParts = 64;

// in less box, as rectangles, into out: of each rectangle the box overlaps,
// the strips above and below it and the parts left and right of it.
void Subtract(const std::vector<Rectangle>& in, const Rectangle& box, std::vector<Rectangle>& out)
{
    out.clear();
    const int boxRight = box.x + box.w;
    const int boxBottom = box.y + box.h;
    for (const Rectangle& r : in) {
        const int right = r.x + r.w;
        const int bottom = r.y + r.h;
        if (boxRight <= r.x || box.x >= right || boxBottom <= r.y || box.y >= bottom) {
            out.push_back(r);
            continue;
        }
        const int top = std::max<int>(r.y, box.y);
        const int low = std::min(bottom, boxBottom);
        if (box.y > r.y)
            out.push_back(Rectangle(r.x, r.y, r.w, Sint16(box.y - r.y)));
        if (boxBottom < bottom)
            out.push_back(Rectangle(r.x, Sint16(boxBottom), r.w, Sint16(bottom - boxBottom)));
        if (box.x > r.x)
            out.push_back(Rectangle(r.x, Sint16(top), Sint16(box.x - r.x), Sint16(low - top)));
        if (boxRight < right)
            out.push_back(
                Rectangle(Sint16(boxRight), Sint16(top), Sint16(right - boxRight), Sint16(low - top)));
    }
}

// Whether area overlaps (or touches) any of rects.
bool TouchesAny(const Rectangle& area, const std::vector<Rectangle>& rects)
{
    return std::any_of(rects.begin(), rects.end(),
                       [&](const Rectangle& r) { return area.QuickIntersects(r); });
}

// The parts of rects inside box.
void Within(const std::vector<Rectangle>& rects, const Rectangle& box, std::vector<Rectangle>& out)
{
    for (const Rectangle& r : rects) {
        Rectangle part = r;
        part.Intersect(box);
        if (part.w > 0 && part.h > 0)
            out.push_back(part);
    }
}

} // namespace

const std::vector<Rectangle>& Cast::UncoveredParts(Canvas* canvas, const std::vector<Rectangle>& rects,
                                                   bool allowed)
{
    _covers.clear();
    _coversReady = false;
    if (!allowed || !_paintListReady || _faded || _pixelated || !canvas || !canvas->GetSurface())
        return rects;
    for (size_t k = 0; k < _paintList.size(); ++k) {
        CastMember* member = _paintList[k];
        const Rectangle area = member->OpaqueArea();
        if (area.w <= 0 || area.h <= 0)
            continue;
        // Only what the frame repaints is painted less.
        if (TouchesAny(area, rects))
            _covers.push_back(Cover{k, member->PriorityValue(), area});
    }
    if (_covers.empty())
        return rects;
    if (_uncovered.size() < _covers.size() + 1)
        _uncovered.resize(_covers.size() + 1);
    _uncovered[0] = rects;
    for (size_t j = 0; j < _covers.size(); ++j) {
        Subtract(_uncovered[j], _covers[j].area, _uncovered[j + 1]);
        if (_uncovered[j + 1].size() > kMostUncoveredParts) {
            _covers.resize(j);
            break;
        }
    }
    if (_covers.empty())
        return rects;
    _coversReady = true;
    return _uncovered[_covers.size()];
}

void Cast::PaintBehindChangedCovers(Canvas* canvas, const std::vector<Rectangle>& rects, size_t painted)
{
    // The parts behind each changed cover, apart from one another.
    std::vector<Rectangle> behind;
    std::vector<Rectangle> part;
    std::vector<Rectangle> rest;
    std::vector<Rectangle> changed;
    for (const Cover& cover : _covers) {
        if (cover.index >= painted)
            continue;
        CastMember* member = _paintList[cover.index];
        if (Contains(member) && member->PriorityValue() == cover.priority &&
            member->OpaqueArea() == cover.area)
            continue;
        part.clear();
        Within(rects, cover.area, part);
        for (const Rectangle& earlier : changed) {
            Subtract(part, earlier, rest);
            part.swap(rest);
        }
        behind.insert(behind.end(), part.begin(), part.end());
        changed.push_back(cover.area);
    }
    if (behind.empty())
        return;
    // Nothing farther than 'painted' was painted there: from the background
    // up, as the frame would have painted it without the cover.
    for (const Rectangle& r : behind)
        PaintBackground(canvas, &r);
    for (size_t k = _paintList.size(); k > painted; --k)
        if (Contains(_paintList[k - 1]))
            PaintMember(_paintList[k - 1], canvas, behind, true);
}

void Cast::Paint(Canvas* canvas, bool paintAll, int minPriority, int maxPriority)
{
    if (!canvas)
        return;
    const Canvas::DirtyRectList& rects = canvas->GetDirtyRects();
    _pixelated = FadeSpecial(canvas);
    bool layerDrawn = false;
    // Painting does not change the list, but a sprite's paint hook might.
    std::vector<CastMember*> members = TakeSnapshot(true);
    const unsigned int removals = _memberRemovals;
    size_t next = 0;
    // A whole frame without a fade paints only the sprites the frame's
    // MarkMoreDirty listed; every other sprite is clean and unmarked and
    // would be passed over. Should a paint hook change the scene, the walk
    // goes on over every sprite nearer than the last one painted.
    const bool fromList = _paintListReady && !paintAll && !_faded && minPriority == INT_MIN &&
                          maxPriority == INT_MAX && _sceneChanges == _paintListChanges;
    _paintListReady = false;
    // The background was left out behind the covers UncoveredParts found;
    // should the list no longer hold, it is painted there now and every
    // sprite paints over the whole area.
    const bool covered = _coversReady;
    _coversReady = false;
    if (covered && !fromList)
        PaintBehindChangedCovers(canvas, rects, _paintList.size());
    if (fromList) {
        next = members.size();
        size_t nearer = _covers.size();
        for (size_t k = _paintList.size(); k > 0; --k) {
            CastMember* member = _paintList[k - 1];
            while (nearer > 0 && _covers[nearer - 1].index >= k - 1)
                --nearer;
            PaintMember(member, canvas, covered ? _uncovered[nearer] : rects, false);
            if (_sceneChanges != _paintListChanges) {
                if (covered)
                    PaintBehindChangedCovers(canvas, rects, k - 1);
                next =
                    static_cast<size_t>(std::find(members.begin(), members.end(), member) - members.begin()) +
                    1;
                break;
            }
        }
    }
    for (size_t i = next; i < members.size(); ++i) {
        CastMember* member = members[i];
        if (!StillListed(member, removals))
            continue;
        const int priority = member->PriorityValue();
        if (_pixelated && priority >= _fadePriority)
            continue;
        if (!layerDrawn && _faded && _fadeCanvas && priority < _fadePriority) {
            DrawFadeLayer(canvas);
            layerDrawn = true;
        }
        if (priority < minPriority || priority > maxPriority)
            continue;
        // A clean, unmarked sprite has nothing to paint: most of a frame's
        // sprites skip the walk over the rectangles.
        if (!paintAll && !member->DirtyFlag() && !member->IsSceneMarked())
            continue;
        PaintMember(member, canvas, rects, paintAll);
    }
    ReturnSnapshot(std::move(members));
    if (!layerDrawn && _faded && _fadeCanvas)
        DrawFadeLayer(canvas);
    // Sprites outside this pass's priorities keep their marks for the next.
    _markedDirty.erase(std::remove_if(_markedDirty.begin(), _markedDirty.end(),
                                      [](CastMember* member) { return !member->IsSceneMarked(); }),
                       _markedDirty.end());
}

void Cast::PaintMember(CastMember* member, Canvas* canvas, const std::vector<Rectangle>& rects, bool paintAll)
{
    const bool marked = !member->DirtyFlag() && member->IsSceneMarked();
    // The sprite's area is worked out once, and again only after a paint
    // (a paint hook may move the sprite).
    Rectangle spriteArea = member->ScreenArea();
    bool onScreen = member->GetRect()->OnScreen();
    // By index, and each area copied before it is handed on: a paint hook
    // could add to the list.
    for (size_t i = 0; i < rects.size(); ++i) {
        // A dirty sprite, or one marked by the scene, paints where it
        // touches the area.
        const bool force =
            paintAll || ((marked || member->DirtyFlag()) && spriteArea.QuickIntersects(rects[i]));
        // Unforced, the sprite only checks whether it lies off the screen.
        if (!force && onScreen)
            continue;
        // Where its picture is wholly transparent (a frame's open middle
        // over a changing part) it would change nothing.
        if (force && !paintAll && member->PaintsNothingIn(rects[i]))
            continue;
        Rectangle area = rects[i];
        if (member->UpdateIfNeeded(canvas, &area, force))
            break;
        if (force) {
            spriteArea = member->ScreenArea();
            onScreen = member->GetRect()->OnScreen();
        }
    }
    member->ResetDirty();
    member->SetSceneMarked(false);
}

bool Cast::NeedsPaint(CastMember* member)
{
    return member->IsDirty() || member->IsSceneMarked();
}

int Cast::MarkMoreDirty(Rectangle* rect)
{
    if (!rect)
        return 0;
    int marked = 0;
    castwalk::WalkAhead(Order(), [&](CastMember* member) {
        // The overlap test first: most sprites lie elsewhere.
        if (!member->IsVisible() || !member->GetTotalScreenRect()->QuickIntersects(*rect))
            return true;
        if (NeedsPaint(member))
            return true;
        _markedDirty.push_back(member);
        member->SetSceneMarked(true);
        ++_sceneChanges;
        ++marked;
        return true;
    });
    return marked;
}

int Cast::MarkMoreDirty(const std::vector<Rectangle>& rects)
{
    // The bounds of the repainted area first: a sprite clear of them is
    // clear of every rectangle, and most sprites are.
    Rectangle bounds(0, 0, 0, 0);
    if (!rects.empty()) {
        bounds = rects.front();
        for (const Rectangle& rect : rects)
            bounds.Union(rect);
    }
    _paintList.clear();
    _coversReady = false;
    int marked = 0;
    castwalk::WalkAhead(Order(), [&](CastMember* member) {
        // A sprite painted anyway needs no mark: its area is not worked out.
        if (member->DirtyFlag() || member->IsSceneMarked()) {
            _paintList.push_back(member);
            return true;
        }
        if (rects.empty() || !member->VisibleFlag())
            return true;
        const Rectangle area = member->ScreenArea();
        if (!area.QuickIntersects(bounds))
            return true;
        if (!TouchesAny(area, rects))
            return true;
        _markedDirty.push_back(member);
        member->SetSceneMarked(true);
        _paintList.push_back(member);
        ++marked;
        return true;
    });
    _paintListReady = true;
    _paintListChanges = _sceneChanges;
    return marked;
}

void Cast::AddCursorDirty()
{
    if (_pixelated || !_cursor || !_cursor->IsVisible())
        return;
    Rectangle* scaled = _cursor->GetScaledRect();
    if (!scaled || scaled->IsEmpty() || !scaled->OnScreen())
        return;
    AddDirtyRect(*scaled, false);
}

void Cast::MarkCursor(Canvas* paint, bool doubleBuffered)
{
    _cursorToPaint = false;
    const bool owed = _cursorOwed;
    _cursorOwed = false;
    if (_pixelated || !_cursor || !_cursor->IsVisible() || !paint) {
        _cursorShown = false;
        return;
    }
    Rectangle* scaled = _cursor->GetScaledRect();
    if (!scaled || scaled->IsEmpty() || !scaled->OnScreen()) {
        _cursorShown = false;
        return;
    }
    const bool moved = !_cursorShown || !(*scaled == _cursorPainted);
    const bool under = TouchesAny(*scaled, paint->GetDirtyRects());
    if (!moved && !under && !owed)
        return;
    // The whole picture is repainted beneath the cursor before it is drawn
    // again, so its blended edges never build up; a move clears the old place.
    if (_cursorShown && moved)
        paint->AddDirtyRect(_cursorPainted, false);
    paint->AddDirtyRect(*scaled, false);
    MergeDirtyRects(paint->GetDirtyRects());
    _cursorToPaint = true;
    _cursorOwed = doubleBuffered && (moved || under);
}

void Cast::PaintCursor(Canvas* canvas, bool offscreen)
{
    (void)offscreen;
    if (!_cursorToPaint || _pixelated || !_cursor || !_cursor->IsVisible() || !canvas)
        return;
    _cursorToPaint = false;
    const Rectangle saved = canvas->GetClipRect();
    canvas->SetClipRect(nullptr);
    _cursor->Update(canvas, _cursor->GetScaledRect());
    _cursorPainted = *_cursor->GetScaledRect();
    _cursorShown = true;
    canvas->SetClipRect(saved);
}

// ---- screen-fade layer ----

void Cast::AdjustAlpha(int alpha)
{
    _sceneAlpha = std::min(alpha, 255);
    if (!_fadeCanvas)
        return;
    const bool transition = _host && _host->CastTransitionActive();
    const bool highDetail = !_host || _host->CastHighDetail();
    if (_sceneAlpha < 255) {
        // In low detail the layer stays clear, whatever an earlier
        // high-detail fade left in it; the pixelation does the fading.
        const int layerAlpha = highDetail ? 255 - _sceneAlpha : 0;
        if (!transition && _fadeCanvas->GetAlpha() != layerAlpha)
            _fadeCanvas->SetAlpha(layerAlpha);
        if (!_faded) {
            _faded = true;
            if (_host)
                _host->CastRepaintAll();
        }
    } else if (_faded) {
        _faded = false;
        if (_host)
            _host->CastRepaintAll();
    }
}

void Cast::SetFadePriority(int priority)
{
    _fadePriority = priority;
    if (_faded && _host)
        _host->CastRepaintAll();
}

void Cast::SetFadeColor(Color colour)
{
    if (_fadeCanvas)
        _fadeCanvas->Clear(colour);
    if (_faded && _host)
        _host->CastRepaintAll();
}

void Cast::BlitFadeCanvas(Canvas* canvas, Rectangle* rect)
{
    if (!canvas || !rect)
        return;
    if (_host && _host->CastTransitionActive()) {
        _host->CastDrawTransition(canvas, rect);
        return;
    }
    if (!_fadeCanvas)
        return;
    ClipGuard clip(canvas, *rect);
    canvas->Blit(*rect, *_fadeCanvas, *rect);
}

void Cast::DrawFadeLayer(Canvas* canvas)
{
    const Canvas::DirtyRectList& rects = canvas->GetDirtyRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        Rectangle area = rects[i];
        BlitFadeCanvas(canvas, &area);
    }
}

bool Cast::FadeSpecial(Canvas* canvas)
{
    if (!_host || !canvas || _host->CastHighDetail() || !_faded || !_fadeCanvas ||
        _host->CastTransitionActive() || !_host->CastFullFade())
        return false;
    const int side = std::min(std::max(256 - _sceneAlpha, 10), 200);
    const int width = _fadeCanvas->GetW();
    const int height = _fadeCanvas->GetH();
    for (int x = 0; x < width; x += side) {
        for (int y = 0; y < height; y += side) {
            const int x2 = std::min(x + side, width - 1);
            const int y2 = std::min(y + side, height - 1);
            const Color corners[4] = {canvas->GetPixel(x, y), canvas->GetPixel(x2, y),
                                      canvas->GetPixel(x, y2), canvas->GetPixel(x2, y2)};
            auto channel = [&](Uint8 (Color::*get)() const) {
                int sum = 0;
                for (const Color& c : corners)
                    sum += (c.*get)();
                return static_cast<Uint8>(((sum >> 2) * (200 - side)) / 200);
            };
            const Color average(channel(&Color::GetR), channel(&Color::GetG), channel(&Color::GetB),
                                channel(&Color::GetA));
            const Rectangle square(static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Sint16>(side),
                                   static_cast<Sint16>(side));
            ClipGuard clip(canvas, square);
            canvas->FillRect(square, average);
        }
    }
    return true;
}

// ---- frame ----

void Cast::StepClock(unsigned int now)
{
    const unsigned int elapsed = now - _lastAnimateTime;
    _lastAnimateTime = now;
    _velocityTicks += elapsed * _ticksPerMs;
    _ticksThisFrame =
        static_cast<int>(std::floor(_velocityTicks + 0.5) - std::floor(_prevVelocityTicks + 0.5));
    _prevVelocityTicks = _velocityTicks;
}

int Cast::CountFrame()
{
    int measured = 0;
    const Uint32 ticks = CastMember::GetTicks();
    if (_rateWindowStart == 0)
        _rateWindowStart = ticks;
    ++_framesInWindow;
    if (ticks > _rateWindowStart + kRateWindowMs) {
        _rateWindowStart = ticks;
        _lastRate = _framesInWindow * 2;
        _framesInWindow = 0;
        measured = _lastRate;
    }
    return measured;
}

int Cast::Animate(unsigned int now, bool paused, int averageRate)
{
    StepClock(now);
    const bool guarded = !_host || _host->CastGuardAnimate();
    // After rests, each sprite first takes the latest rest's time, as its
    // own steps would have set it (a kind may not set it in every step).
    const bool rested = _rested || _restedUnpaused;
    // Farthest first, on a copy: sprites added or removed by others during
    // the step do not disturb it. A sprite deleted by another one has left
    // the list and is not reached.
    std::vector<CastMember*> members = TakeSnapshot(true);
    const unsigned int removals = _memberRemovals;
    const unsigned int stamp = scenework::Stamp();
    for (size_t i = 0; i < members.size(); ++i) {
        CastMember* member = members[i];
        // Asked for ahead only while every sprite of the copy is alive.
        if (removals == _memberRemovals)
            castwalk::AskAhead(members, i);
        if (!StillListed(member, removals))
            continue;
        if (rested)
            member->CatchUpStepTime();
        if (paused && member->Pauseable())
            continue;
        if (!member->GetCast())
            continue;
        // A sprite whose kept answer says it is not yet due would change
        // nothing: it only takes the frame's time.
        if (member->RestsAt(now, stamp)) {
            member->TakeFrameTime(now);
            continue;
        }
        if (!guarded) {
            member->Animate(now);
        } else {
            try {
                member->Animate(now);
            } catch (...) {
                if (UsesDebugVar())
                    DebugVar2(-1,
                              "WARNING: In Cast Animate, uninitialized cast member caused an exception.  %d",
                              member->GetTrackingId());
                DebugFlush();
                continue;
            }
        }
        // Its answer is asked while the sprite is at hand, unless its step
        // took it out of the scene.
        if (StillListed(member, removals))
            member->KeepStepAnswer(now, stamp);
    }
    ReturnSnapshot(std::move(members));
    _rested = _restedUnpaused = false;

    const int measured = CountFrame();
    if (_showFps && measured > 0 && _fpsText && _fpsText->IsVisible()) {
        char text[64];
        std::snprintf(text, sizeof text, "FPS: %d, Ave: %d", _lastRate, averageRate);
        _fpsText->SetText(text);
    }

    // The cursor is painted whole in every frame (PaintCursor), so it needs
    // no dirty mark of its own.
    if (!_pixelated && _cursor)
        _cursor->Animate(now);
    return measured;
}

void Cast::Rest(unsigned int now, bool paused)
{
    StepClock(now);
    _rested = true;
    _restedAt = now;
    if (!paused) {
        _restedUnpaused = true;
        _restedUnpausedAt = now;
    }
    CountFrame();
}

bool Cast::RestTime(bool pauseable, unsigned int& time) const
{
    if (pauseable ? !_restedUnpaused : !_rested)
        return false;
    time = pauseable ? _restedUnpausedAt : _restedAt;
    return true;
}

void Cast::ShowFPS(bool show, Font* font)
{
    if (!font)
        return;
    _showFps = show;
    if (!show) {
        if (_fpsText)
            _fpsText->Hide();
        return;
    }
    if (!_fpsText) {
        const Color grey(192, 192, 192);
        _fpsText = new CastMemberText(this, "FPS: ", font, grey, grey, Color(0, 0, 0), 250, 20, 10, 0);
        _fpsText->SetName("fps");
        // The scene's own sprite: it goes when it leaves the scene.
        _fpsText->DeleteOnRemovedFromCast(true);
    }
    _fpsText->Show();
}
