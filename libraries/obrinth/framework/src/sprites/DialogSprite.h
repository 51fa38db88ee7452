#pragma once
// DialogSprite: what a scene needs of a dialog, and nothing more. The scene
// keeps two dialog slots (attached, and stacked over it), routes presses and
// keys to them and releases them; the dialog itself (items, skins, keys, its
// script) lives in the dialogs folder, above the scene and the application.
// CastMemberDialog is the one class that implements this interface, so that
// the scene can work with dialogs without including a header of a higher
// layer.
//
// Ownership: as every sprite, a dialog belongs to whoever made it. The scene's
// slots never own it; a dialog deleted while it still sits in a slot empties
// that slot in its destructor (Cast::ForgetDialogEverywhere).

#include "sprites/CastMember.h"

class CastMemberDialog;

class DialogSprite : public CastMember {
public:
    DialogSprite(Cast* scene, int x, int y, int priority) : CastMember(scene, x, y, priority) {}
    ~DialogSprite() override = default;

    // The full dialog behind this interface (the dialogs layer's class).
    virtual CastMemberDialog* AsDialog() = 0;
    // Starts the dialog's close (at once, or after its fade-out).
    virtual bool DetachDialog() = 0;
    // The dialog's own clean-up when the scene drops it from a slot.
    virtual void Detach() = 0;
    // A press missed the dialog while it was the scene's top dialog.
    virtual void MouseDownOutsideOfDialog() = 0;
    // A modeless dialog lets the sprites behind it take input.
    virtual bool IsModeless() = 0;
    // Everything of the dialog must be painted again (a dialog was stacked over it).
    virtual void SetMembersDirty() = 0;
    // Fading out before its detachment: the scene gives it no release.
    virtual bool IsFadingToDetach() const = 0;
    // Whether the dialog, as it is painted now, covers every pixel of that
    // screen area with opaque pixels of its own: a change beneath it shows
    // nothing.
    virtual bool HidesArea(const Rectangle& area) = 0;
};
