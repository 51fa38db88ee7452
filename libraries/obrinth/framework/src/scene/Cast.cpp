// Cast: the scene's sprite list, deferred removal and deletion, dirty
// rectangles, broadcasts, hiding and pausing, and the facts of the manager
// that sprites read through their scene. Painting and the frame are in
// CastPaint.cpp, input dispatch and the dialog slots in CastInput.cpp.

#include "scene/Cast.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "media/Canvas.h"
#include "scene/CastHost.h"
#include "sprites/CastMember.h"
#include "sprites/DialogSprite.h"
#include "sprites/CastMemberText.h"
#include "scene/Receiver.h"
#include "scene/SceneWork.h"

namespace {

// Sprites parked beyond this band belong to owners that keep them across
// scenes; a dying scene leaves them alone.
constexpr int kParkedLimit = 5000;

// Every scene alive, so that a dying dialog can leave every slot it is in.
std::vector<Cast*>& LiveScenes()
{
    static std::vector<Cast*> scenes;
    return scenes;
}

} // namespace

Cast::Cast(AnimationManager* manager, Canvas* fadeCanvas)
    : Debug("Cast"),
      _manager(manager),
      _host(CastHost::Find(manager)),
      _background(nullptr),
      _zoomedBackground(nullptr),
      _zoomX(0),
      _zoomY(0),
      _dragObj(nullptr),
      _trackObj(nullptr),
      _mouseOverObj(nullptr),
      _hoverObj(nullptr),
      _joystickOverObj(nullptr),
      _attachedDialog(nullptr),
      _stackedDialog(nullptr),
      _pressedDialog(nullptr),
      _sceneAlpha(255),
      _fadeCanvas(fadeCanvas),
      _faded(false),
      _fadePriority(-2),
      _cursor(nullptr),
      _inputCatcher(nullptr),
      _fpsText(nullptr),
      _showFps(false),
      _rateWindowStart(0),
      _lastRate(0),
      _framesInWindow(0),
      _backgroundOffset(0),
      _backgroundOffsetColor(0, 0, 0, 255),
      _dialogAttachTime(0),
      _velocityTicks(0.0),
      _prevVelocityTicks(0.0),
      _lastAnimateTime(0),
      _pixelated(true),
      _ticksPerMs(0.1),
      _velocityPaused(false),
      _ticksThisFrame(0),
      _pressSeen(false),
      _releaseSeen(false),
      _dragSeen(false),
      _moveSeen(false),
      _joyPressSeen(false),
      _joyReleaseSeen(false),
      _joyTriggerSeen(false),
      _joyMoveSeen(false),
      _dialogAttachListener(nullptr)
{
    if (_host)
        _sceneAlpha = std::min(_host->CastMasterAlpha(), 255);
    LiveScenes().push_back(this);
}

Cast::~Cast()
{
    auto& scenes = LiveScenes();
    scenes.erase(std::remove(scenes.begin(), scenes.end(), this), scenes.end());
    EndAnimationCycle();
    _fadeCanvas = nullptr;
    DestroyCastMembers(nullptr);
    if (!_backgroundKey.empty())
        DeleteBackground();
    if (_zoomedBackground)
        SDL_FreeSurface(_zoomedBackground);
    _zoomedBackground = nullptr;
}

void Cast::Start()
{
    _mouseOverObj = nullptr;
    _joystickOverObj = nullptr;
    _showFps = false;
    _rateWindowStart = 0;
    _framesInWindow = 0;
}

void Cast::Stop()
{
    if (_hoverObj) {
        CastMember* hover = _hoverObj;
        _hoverObj = nullptr;
        hover->OnMouseHoverEnded();
    }
}

// ---- manager facts ----

unsigned int Cast::GetFrameTime()
{
    return _host ? _host->CastFrameTime() : 0;
}

bool Cast::OffscreenDirtyRectsEnabled()
{
    Canvas* canvas = _host ? _host->CastCanvas() : nullptr;
    return canvas && canvas->OffscreenDirtyRectsEnabled();
}

CastMember* Cast::GetHostMember()
{
    return _host ? _host->CastHostMember() : nullptr;
}

int Cast::GetManagerWidth()
{
    Canvas* canvas = _host ? _host->CastCanvas() : nullptr;
    return canvas ? canvas->GetW() : 0;
}

int Cast::GetManagerHeight()
{
    Canvas* canvas = _host ? _host->CastCanvas() : nullptr;
    return canvas ? canvas->GetH() : 0;
}

SDL_PixelFormat* Cast::GetPaintPixelFormat()
{
    Canvas* canvas = _host ? _host->CastPaintCanvas() : nullptr;
    SDL_Surface* surface = canvas ? canvas->GetSurface() : nullptr;
    return surface ? surface->format : nullptr;
}

Cast* Cast::GetPrimaryCast()
{
    CastHost* host = CastHost::GetPrimaryHost();
    return host ? host->CastCurrentScene() : nullptr;
}

AnimationManager* Cast::GetPrimaryAnimationManager()
{
    CastHost* host = CastHost::GetPrimaryHost();
    return host ? host->GetHostedManager() : nullptr;
}

// ---- sprites ----

void Cast::Add(CastMember* member)
{
    if (!member || Contains(member))
        return;
    if (member->GetClassMemberType() == CastMember::kTypeCursor) {
        _cursor = member;
        return;
    }
    auto it = _members.begin();
    while (it != _members.end() && (*it)->GetPriority() < member->GetPriority())
        ++it;
    _members.insert(it, member);
    _orderStale = true;
    ++_sceneChanges;
    member->Repaint();
}

void Cast::Remove(CastMember* member, bool silent)
{
    auto it = std::find(_members.begin(), _members.end(), member);
    if (it == _members.end())
        return;
    _members.erase(it);
    _orderStale = true;
    ++_sceneChanges;
    ++_memberRemovals;
    if (_hoverObj == member)
        _hoverObj = nullptr;
    if (silent)
        return;
    // The sprite may be deleted once it has left: nothing but the removed
    // list may keep naming it.
    DropReferences(member);
    AddDirtyRect(*member->GetTotalScreenRect(), false);
    // A sprite leaves once per cycle: one already waiting, or being told
    // right now, is told (and perhaps deleted) once only.
    if (!RemovedMembersContains(member))
        _removed.push_back(member);
}

bool Cast::SafeDelete(CastMember* member)
{
    if (!member)
        return false;
    if (Contains(member)) {
        member->DeleteOnRemovedFromCast(true);
        member->SetCast(nullptr);
        if (_trackObj == member) {
            member->CancelTracking();
            _trackObj = nullptr;
        }
        if (_dragObj == member) {
            member->CancelDragging();
            _dragObj = nullptr;
        }
        if (_mouseOverObj == member)
            _mouseOverObj = nullptr;
        return true;
    }
    if (RemovedMembersContains(member)) {
        // Its removal is already on its way; it ends in the deletion asked for.
        member->DeleteOnRemovedFromCast(true);
        return true;
    }
    delete member;
    return true;
}

void Cast::RemoveAll()
{
    for (CastMember* member : _members) {
        AddDirtyRect(*member->GetTotalScreenRect(), false);
        if (!RemovedMembersContains(member)) {
            DebugVar2(0, "%s Cast::RemoveAll push_back member 0x%p %s", GetName().c_str(),
                      static_cast<void*>(member), member->GetName().c_str());
            _removed.push_back(member);
        }
    }
    _members.clear();
    _orderStale = true;
    ++_sceneChanges;
    ++_memberRemovals;
    _hoverObj = nullptr;
    _fpsText = nullptr;
}

void Cast::DestroyCastMembers(AppScript* script)
{
    // The sprites the shell keeps pointers to are forgotten by the shell itself.
    (void)script;
    _receivers.clear();
    _restricted.clear();
    _dragObj = _trackObj = _mouseOverObj = _hoverObj = _joystickOverObj = nullptr;
    // The list is taken out first: each deleted sprite calls ForgetMember,
    // which also drops a sprite that another one's destructor deleted before
    // its turn came (a dialog item deletes its tooltip balloon).
    _destroying.clear();
    _destroying.swap(_members);
    _orderStale = true;
    ++_sceneChanges;
    ++_memberRemovals;
    while (!_destroying.empty()) {
        CastMember* member = _destroying.back();
        _destroying.pop_back();
        const int x = member->GetX();
        // Forgotten first, so the sprite's destructor does not take its own
        // deletion for an owner's mistake.
        member->ForgetCast();
        if (x < -kParkedLimit || x > kParkedLimit)
            continue;
        // A sprite that left the scene in this cycle (a dialog being shown)
        // must not be told so after its deletion.
        _removed.remove(member);
        _removing.remove(member);
        delete member;
    }
    ClearDirtyRects(true);
    _attachedDialog = _stackedDialog = _pressedDialog = nullptr;
    _fpsText = nullptr;
    _hiddenByHide.clear();
    _hiddenAlphas.clear();
    _hiddenByPause.clear();
    _markedDirty.clear();
}

bool Cast::Contains(CastMember* member)
{
    return member && std::find(_members.begin(), _members.end(), member) != _members.end();
}

bool Cast::RemovedMembersContains(CastMember* member)
{
    return member && (std::find(_removed.begin(), _removed.end(), member) != _removed.end() ||
                      std::find(_removing.begin(), _removing.end(), member) != _removing.end());
}

void Cast::ForgetMember(CastMember* member)
{
    _members.remove(member);
    _orderStale = true;
    ++_sceneChanges;
    _destroying.remove(member);
    ++_memberRemovals;
    _removed.remove(member);
    _removing.remove(member);
    DropReferences(member);
    if (_dragObj == member)
        _dragObj = nullptr;
    if (_trackObj == member)
        _trackObj = nullptr;
    if (_cursor == member)
        _cursor = nullptr;
}

void Cast::ForgetRemovalEverywhere(CastMember* member)
{
    for (Cast* scene : LiveScenes()) {
        scene->_removed.remove(member);
        scene->_removing.remove(member);
    }
}

void Cast::ForgetGesturesEverywhere(CastMember* member)
{
    for (Cast* scene : LiveScenes()) {
        if (scene->_dragObj == member)
            scene->_dragObj = nullptr;
        if (scene->_trackObj == member)
            scene->_trackObj = nullptr;
        if (scene->_mouseOverObj == member)
            scene->_mouseOverObj = nullptr;
        if (scene->_hoverObj == member)
            scene->_hoverObj = nullptr;
        if (scene->_joystickOverObj == member)
            scene->_joystickOverObj = nullptr;
    }
}

void Cast::DropReferences(CastMember* member)
{
    if (_mouseOverObj == member)
        _mouseOverObj = nullptr;
    if (_hoverObj == member)
        _hoverObj = nullptr;
    if (_joystickOverObj == member)
        _joystickOverObj = nullptr;
    if (_fpsText && static_cast<CastMember*>(_fpsText) == member)
        _fpsText = nullptr;
    auto alpha = _hiddenAlphas.begin();
    for (auto it = _hiddenByHide.begin(); it != _hiddenByHide.end();) {
        if (*it == member) {
            it = _hiddenByHide.erase(it);
            alpha = _hiddenAlphas.erase(alpha);
        } else {
            ++it;
            ++alpha;
        }
    }
    _hiddenByPause.remove(member);
    if (member->IsSceneMarked()) {
        ++_sceneChanges;
        member->SetSceneMarked(false);
        _markedDirty.erase(std::remove(_markedDirty.begin(), _markedDirty.end(), member), _markedDirty.end());
    }
}

void Cast::ForgetDialog(DialogSprite* dialog)
{
    if (!dialog)
        return;
    if (_attachedDialog == dialog)
        _attachedDialog = nullptr;
    if (_stackedDialog == dialog)
        _stackedDialog = nullptr;
    if (_pressedDialog == dialog)
        _pressedDialog = nullptr;
}

void Cast::ForgetDialogEverywhere(DialogSprite* dialog)
{
    for (Cast* scene : LiveScenes())
        scene->ForgetDialog(dialog);
}

void Cast::ForgetDialogAttachListenerEverywhere(DialogAttachListener* listener)
{
    for (Cast* scene : LiveScenes()) {
        if (scene->_dialogAttachListener == listener)
            scene->_dialogAttachListener = nullptr;
    }
}

void Cast::BroadcastToMembers(CastMember* sender, const char* message, ...)
{
    va_list args;
    va_start(args, message);
    BroadcastToMembers(sender, std::string(message ? message : ""), args);
    va_end(args);
}

void Cast::BroadcastToMembers(CastMember* sender, const std::string& message, va_list args)
{
    // Receivers may add or remove sprites; the broadcast goes to the list as
    // it stood when it began, skipping sprites deleted on the way.
    std::vector<CastMember*> members(_members.begin(), _members.end());
    for (CastMember* member : members) {
        if (!Contains(member) && !RemovedMembersContains(member))
            continue;
        va_list copy;
        va_copy(copy, args);
        member->OnBroadcast(sender, message, copy);
        va_end(copy);
    }
}

void Cast::HideVisible(int ms)
{
    for (CastMember* member : _members) {
        if (!member->IsVisible())
            continue;
        if (std::find(_hiddenByHide.begin(), _hiddenByHide.end(), member) != _hiddenByHide.end())
            continue;
        _hiddenByHide.push_back(member);
        _hiddenAlphas.push_back(member->GetAlpha());
        if (ms > 0)
            member->FadeHide(static_cast<unsigned int>(ms), nullptr);
        else
            member->Hide();
    }
}

void Cast::RestoreHidden(int ms)
{
    std::list<CastMember*> hidden;
    std::list<int> alphas;
    hidden.swap(_hiddenByHide);
    alphas.swap(_hiddenAlphas);
    auto alpha = alphas.begin();
    for (CastMember* member : hidden) {
        const int restored = *alpha++;
        if (member->IsVisible())
            continue;
        if (ms > 0)
            member->FadeShow(restored, static_cast<unsigned int>(ms), nullptr);
        else
            member->Show();
    }
}

void Cast::OnPause()
{
    for (CastMember* member : _members) {
        if (member->Pauseable() && member->HidesOnPause() && member->IsVisible()) {
            _hiddenByPause.push_back(member);
            member->Hide();
        }
    }
    std::vector<CastMember*> members(_members.begin(), _members.end());
    for (CastMember* member : members)
        member->OnPause();
}

void Cast::OnResume()
{
    std::list<CastMember*> hidden;
    hidden.swap(_hiddenByPause);
    for (CastMember* member : hidden)
        member->Show();
    std::vector<CastMember*> members(_members.begin(), _members.end());
    for (CastMember* member : members)
        member->OnResume();
}

void Cast::AdjustPauseTimes(unsigned int ms)
{
    for (CastMember* member : _members)
        member->AdjustPauseTimes(ms);
}

bool Cast::IsMoving()
{
    for (CastMember* member : _members)
        if (member->IsMoving())
            return true;
    return false;
}

void Cast::Dump()
{
    DebugVar2(0, "START Cast::Dump, Cast Name: %s, Cast Size: %d", GetName().c_str(), Size());
    for (CastMember* member : _members)
        DebugVar2(0, "CastMember Name: %s, visible: %d", member->GetName().c_str(),
                  member->IsVisible() ? 1 : 0);
    DebugVar2(0, "END Cast::Dump");
    DebugFlush();
}

void Cast::SetCursor(CastMember* cursor)
{
    _cursor = cursor;
}

void Cast::EndAnimationCycle()
{
    if (_removed.empty())
        return;
    // What the removed sprites do on leaving may change any scene.
    scenework::Note();
    // The list is taken out first: a RemovedFromCast may remove other
    // sprites, which then wait for the next cycle's end. One that deletes a
    // sprite still waiting here makes it leave _removing (ForgetMember).
    _removing.swap(_removed);
    while (!_removing.empty()) {
        CastMember* member = _removing.back();
        _removing.pop_back();
        member->RemovedFromCast();
    }
}

std::vector<CastMember*> Cast::TakeSnapshot(bool farthestFirst)
{
    const std::vector<CastMember*>& order = Order();
    std::vector<CastMember*> snapshot;
    snapshot.swap(_snapshot);
    if (farthestFirst)
        snapshot.assign(order.rbegin(), order.rend());
    else
        snapshot.assign(order.begin(), order.end());
    return snapshot;
}

void Cast::ReturnSnapshot(std::vector<CastMember*>&& snapshot)
{
    snapshot.clear();
    if (snapshot.capacity() > _snapshot.capacity())
        _snapshot.swap(snapshot);
}

// ---- dirty rectangles ----

bool Cast::AddDirtyRect(const Rectangle& rect, bool force)
{
    // A sprite marks itself dirty through here (CastMember::SetDirtyRect).
    ++_sceneChanges;
    if (!force && !OffscreenDirtyRectsEnabled() && !rect.OnScreen())
        return false;
    // A copied rectangle starts with keep count 2 whatever its source's, so
    // growing the storage would renew the counts of the rectangles kept from
    // the last frame: they move over by hand.
    if (_dirtyRects.size() == _dirtyRects.capacity()) {
        std::vector<Rectangle> larger;
        larger.reserve(std::max<size_t>(16, _dirtyRects.capacity() * 2));
        for (const Rectangle& kept : _dirtyRects) {
            larger.push_back(kept);
            larger.back().keepFrames = kept.keepFrames;
        }
        _dirtyRects.swap(larger);
    }
    _dirtyRects.push_back(rect);
    _dirtyRects.back().keepFrames = 2;
    return true;
}

bool Cast::AddDirtyRect(short x, short y, short w, short h, bool force)
{
    return AddDirtyRect(Rectangle(x, y, w, h), force);
}

void Cast::ClearDirtyRects(bool final)
{
    // Compacted in place; an assigned rectangle keeps its own count, so each
    // count is set after the move.
    size_t kept = 0;
    for (size_t i = 0; i < _dirtyRects.size(); ++i) {
        const Sint16 left = final ? Sint16(0) : static_cast<Sint16>(_dirtyRects[i].keepFrames - 1);
        if (left <= 0)
            continue;
        if (kept != i)
            _dirtyRects[kept] = _dirtyRects[i];
        _dirtyRects[kept].keepFrames = left;
        ++kept;
    }
    _dirtyRects.erase(_dirtyRects.begin() + static_cast<std::ptrdiff_t>(kept), _dirtyRects.end());
}

void Cast::MergeDirtyRects(std::vector<Rectangle>& rects)
{
    bool changed = true;
    while (changed) {
        changed = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size();) {
                if (rects[i].QuickIntersects(rects[j])) {
                    rects[i].Union(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    changed = true;
                } else {
                    ++j;
                }
            }
        }
    }
}

// ---- gestures ----

void Cast::CancelDragging()
{
    if (_dragObj)
        _dragObj->CancelDragging();
}

void Cast::CancelTracking()
{
    if (_trackObj)
        _trackObj->CancelTracking();
}

// ---- receivers ----

void Cast::AddReceiver(Receiver* receiver)
{
    if (receiver && !ReceiversContains(receiver))
        _receivers.push_back(receiver);
}

void Cast::RemoveReceiver(Receiver* receiver)
{
    _receivers.remove(receiver);
}

bool Cast::ReceiversContains(Receiver* receiver)
{
    return std::find(_receivers.begin(), _receivers.end(), receiver) != _receivers.end();
}

void Cast::SetRestrictionOn(Receiver* receiver)
{
    if (receiver && !RestrictedContains(receiver))
        _restricted.push_back(receiver);
}

void Cast::LiftRestrictionOn(Receiver* receiver)
{
    _restricted.remove(receiver);
}

bool Cast::RestrictedContains(Receiver* receiver)
{
    return std::find(_restricted.begin(), _restricted.end(), receiver) != _restricted.end();
}
