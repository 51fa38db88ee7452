/*
 * Keeps up to four pointer pictures, each with a hot spot and a loop delay, and shows one of them
 * as a sprite. SetCursor chooses the slot, and the hot spot it sets is then used by Move, by the
 * limits and by the drawing position. Animate rescales that hot spot every frame. Priority is
 * pinned, so ordinary requests to reorder the sprite have no effect.
 */
#include "sprites/CastMemberCursor.h"

#include <algorithm>

#include "scene/Cast.h"
#include "media/Image.h"

namespace {
const int kCursorPriority = -99;
// Also marks a cursor that has not been placed yet; Move tests for it.
const int kParkedX = -100;
} // namespace

CastMemberCursor::CastMemberCursor(Cast* scene, Image* i1, FrPoint h1, Image* i2, FrPoint h2, Image* i3,
                                   FrPoint h3, Image* i4, FrPoint h4, int d1, int d2, int d3, int d4)
    : CastMemberImage(scene, i1, kParkedX, kParkedX, 1, false)
{
    _type = kTypeCursor;
    SetName("CastMemberCursor");
    _images[0] = i1;
    _images[1] = i2;
    _images[2] = i3;
    _images[3] = i4;
    _hotSpots[0] = h1;
    _hotSpots[1] = h2;
    _hotSpots[2] = h3;
    _hotSpots[3] = h4;
    _loopDelays[0] = d1;
    _loopDelays[1] = d2;
    _loopDelays[2] = d3;
    _loopDelays[3] = d4;
    _cursorNumber = 1;
    _hotSpot = h1;
    _limit = nullptr;
    SetPriority(kCursorPriority, false);
    AllowInput(false);
    AllowDragging(false);
    SetHighestPriorityOnDrag(false);
    Show();
}

CastMemberCursor::~CastMemberCursor()
{
    DeleteImage();
    // Slots 0 to 2 belong to the cursor, so the constructor needs a different image for each; slot
    // 3 is only cleared.
    for (int i = 0; i < 3; ++i) {
        delete _images[i];
        _images[i] = nullptr;
    }
    _images[3] = nullptr;
    delete[] _limit;
    _limit = nullptr;
}

int CastMemberCursor::GetClassMemberType()
{
    return kTypeCursor;
}
int CastMemberCursor::GetCursor()
{
    return _cursorNumber;
}

// Turns a number from 1 to 4 into a slot from 0 to 3. A missing image or a number such as 7 gives
// slot 0, which is not checked and must therefore be filled.
int CastMemberCursor::SelectedIndex(int number)
{
    // Images 2 and 3 may be missing; the picture must never become empty.
    if ((number == 2 || number == 3) && _images[number - 1])
        return number - 1;
    if (number == 4 && _images[3])
        return 3;
    return 0;
}

CastMemberCursor* CastMemberCursor::SetCursor(int number)
{
    const int index = SelectedIndex(number);
    // Records what is really shown: asking for 3 without a third image makes GetCursor return 1.
    _cursorNumber = index + 1;
    _hotSpot = _hotSpots[index];
    SetImage(_images[index]);
    Loop(32, 0, 0, _loopDelays[index]);
    return this;
}

void CastMemberCursor::InitCustomCursor(Image* image, FrPoint hotSpot, int extra)
{
    (void)extra;
    // Only fills the slot; the picture on screen changes at the next SetCursor(4).
    _images[3] = image;
    _hotSpots[3] = hotSpot;
    _loopDelays[3] = 0;
}

void CastMemberCursor::SetOriginToScale(FrPoint hotSpot)
{
    // Expects the unscaled hot spot, or the scale would build up frame by frame. At scale 1.5,
    // (10, 6) becomes (15, 9).
    _hotSpot = FrPoint(int(float(hotSpot.x) * _scaleX), int(float(hotSpot.y) * _scaleY));
}

CastMember* CastMemberCursor::SetScale(float scale)
{
    (void)scale;
    return this;
}

void CastMemberCursor::SetDirtyRect() {}

void CastMemberCursor::SetCursorRect(SDL_Rect* rect)
{
    if (!rect) {
        delete[] _limit;
        _limit = nullptr;
        return;
    }
    if (!_limit)
        _limit = new Sint16[4];
    _limit[0] = rect->x;
    _limit[1] = rect->y;
    // Uses the hot spot in force now, so set the limits again after changing cursor. A rect of 0,
    // 0, 640, 480 with hot spot (10, 6) stores 0, 0, 630, 474.
    _limit[2] = Sint16(int(rect->w) - _hotSpot.x);
    _limit[3] = Sint16(int(rect->h) - _hotSpot.y);
}

CastMember* CastMemberCursor::Move(int x, int y, bool notify)
{
    (void)notify;
    // The first move places the sprite directly, so the base move does not start from the parking
    // spot.
    if (_rect.x == kParkedX)
        _rect.SetPoint(Sint16(x), Sint16(y));
    if (_limit) {
        // std::clamp needs its low bound no greater than its high one; the inner max ensures that
        // when the hot spot is larger than the area.
        x = std::clamp(x, int(_limit[0]), std::max(int(_limit[0]), int(_limit[2])));
        y = std::clamp(y, int(_limit[1]), std::max(int(_limit[1]), int(_limit[3])));
    }
    // The position passed on never drops below 0: with hot spot 10, x 4 gives 0 and x 25 gives 15.
    return CastMember::Move(std::max(x, _hotSpot.x) - _hotSpot.x, std::max(y, _hotSpot.y) - _hotSpot.y,
                            false);
}

CastMember* CastMemberCursor::SetPriority(int priority, bool allowBelowOne)
{
    (void)priority;
    (void)allowBelowOne;
    _prevPriority = kCursorPriority;
    _priority = kCursorPriority;
    // The scene keeps the cursor outside its list once it holds it as its
    // cursor; only a listed cursor is sorted again.
    if (_cast && _cast->Contains(this)) {
        _cast->Remove(this, true);
        _cast->Add(this);
    }
    Repaint();
    return this;
}

void CastMemberCursor::Animate(unsigned int now)
{
    CastMemberImage::Animate(now);
    SetOriginToScale(_hotSpots[SelectedIndex(_cursorNumber)]);
    Repaint();
}

CastMember* CastMemberCursor::UseTransparentBackground()
{
    _transparentBackground = true;
    // Empty slots are skipped, and each image keeps its own RLE setting.
    const int order[4] = {3, 0, 1, 2};
    for (int index : order)
        if (_images[index])
            _images[index]->UseTransparency(true, _images[index]->GetUseRLE());
    CastMemberImage::UseTransparency(true);
    return this;
}

int CastMemberCursor::GetScaledX()
{
    return _rect.x - _hotSpot.x;
}
int CastMemberCursor::GetScaledY()
{
    return _rect.y - _hotSpot.y;
}
