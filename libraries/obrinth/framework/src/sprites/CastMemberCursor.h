#pragma once
// CastMemberCursor: the software mouse pointer. It follows the pointer with
// a hot spot (the pixel of its picture that marks the pointer position),
// shows one of up to four pointer images, always sits at priority -99 and is
// drawn by the scene after every sprite, outside the sprite list. An
// optional pointer limit keeps the pointer position inside a rectangle.
//
// Ownership: images 1 to 3 are owned and deleted with the cursor; image 4
// (a custom cursor) stays whoever supplied it. The picture shown is the
// sprite's own copy. The framework creates the cursor at start-up and
// deletes it at shutdown.

#include <SDL.h>

#include "sprites/CastMemberImage.h"
#include "foundation/FrPoint.h"

class CastMemberCursor : public CastMemberImage {
public:
    CastMemberCursor(Cast* scene, Image* i1, FrPoint h1, Image* i2, FrPoint h2, Image* i3, FrPoint h3,
                     Image* i4, FrPoint h4, int d1, int d2, int d3, int d4);
    ~CastMemberCursor() override;

    // 2 or 3 select that image; 4 the custom image when there is one; any
    // other number image 1. Missing images 2 and 3 fall back to image 1.
    virtual CastMemberCursor* SetCursor(int number);
    virtual int GetCursor();
    // Image 4 and its hot spot; the last argument has no effect.
    virtual void InitCustomCursor(Image* image, FrPoint hotSpot, int extra);
    // The current hot spot becomes the given one times the sprite's scale.
    virtual void SetOriginToScale(FrPoint hotSpot);
    // The cursor is not scaled through this call.
    virtual CastMember* SetScale(float scale);
    using CastMember::SetScale;
    // Limits the pointer position to (x, y) .. (w - hot x, h - hot y), with
    // the hot spot current at the call; null removes the limit.
    virtual void SetCursorRect(SDL_Rect* rect);

    int GetClassMemberType() override;
    CastMember* Move(int x, int y, bool notify) override;
    // The scene marks the cursor's area itself.
    void SetDirtyRect() override;
    CastMember* SetPriority(int priority, bool allowBelowOne) override;
    void Animate(unsigned int now) override;
    CastMember* UseTransparentBackground() override;
    using CastMemberImage::UseTransparentBackground;
    int GetScaledX() override;
    int GetScaledY() override;

    FrPoint GetHotSpot() const { return _hotSpot; }
    bool HasPointerLimit() const { return _limit != nullptr; }

private:
    // 0..3: the image that the cursor number selects.
    int SelectedIndex(int number);

    int _cursorNumber;
    FrPoint _hotSpot;
    Image* _images[4]; // 0..2 owned; 3 not owned (the custom cursor's supplier keeps it)
    FrPoint _hotSpots[4];
    int _loopDelays[4];
    Sint16* _limit; // owned; left, top, right, bottom, or null
};
