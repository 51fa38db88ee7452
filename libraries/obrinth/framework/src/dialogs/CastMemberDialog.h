#pragma once
// CastMemberDialog: a dialog that is itself a sprite of its scene. This is
// the side of the dialog that the scene works with: the dialog attaches
// itself to one of the scene's two dialog slots (attached, or stacked over
// the attached one), tells whether it is modeless, reacts to a press outside
// itself, closes either at once or after fading out, and is told when the
// scene lets it go. Items, controls, skins, keys and the dialog's own script
// are added by the dialogs subsystem on top of this class; the scene relies
// only on the operations declared here and on the sprite operations.
//
// Ownership: like every sprite, a dialog belongs to whoever created it and
// is deleted through its scene's deferred removal (Cast::SafeDelete). The
// scene's dialog slots never own it. A dialog that is deleted while it still
// sits in a slot empties that slot in its destructor. The attributes and the
// listener are never owned.

#include "sprites/DialogSprite.h"
#include "media/CueListener.h"

class DialogAttributes;
class DialogListener;

class CastMemberDialog : public DialogSprite, public CueListener {
public:
    CastMemberDialog(Cast* scene, int id, DialogAttributes* attributes = nullptr,
                     DialogListener* listener = nullptr);
    ~CastMemberDialog() override;

    int GetClassMemberType() override;
    bool IsADialog() override;
    CastMemberDialog* AsDialog() override { return this; }

    // ---- the scene's dialog slots ----
    // Shows itself through the scene: Cast::AttachDialog(this, modeless,
    // stacked). False without a scene or when the scene refuses.
    virtual bool AttachDialog(bool stacked);
    // Starts the close: input is refused; without a fade-out time the scene
    // detaches its top dialog at once, otherwise the dialog fades out and is
    // detached (and leaves its scene) when the fade ends.
    bool DetachDialog() override;
    // The dialog's own clean-up when the scene drops it from a slot; tells
    // DialogDetached to itself.
    void Detach() override;
    // A press missed this dialog while it was the scene's top dialog. Here:
    // a dialog that is disposed by outside presses closes.
    void MouseDownOutsideOfDialog() override;
    // A modeless dialog lets the sprites behind it take input; the scene
    // treats every other attached dialog as modal.
    bool IsModeless() override;
    virtual void SetModeless(bool modeless);
    // Marks the dialog (and, in the full dialog, its items) for repainting;
    // called when a dialog is stacked over this one.
    void SetMembersDirty() override;
    // Fade-out time of the close, at most 5000 ms; 0 closes at once.
    virtual void SetFadeOutTime(int ms);
    virtual void DisposeOnMouseDownOutside(bool on);
    // The dialog's own notice of its detachment; empty here.
    virtual void DialogDetached(int dialogId);

    // Fades asked for while the dialog fades out to close are ignored.
    CastMember* FadeIn(int alpha, unsigned int ms, CueListener* listener) override;
    CastMember* FadeOut(int alpha, unsigned int ms, CueListener* listener) override;
    // The end of the closing fade (code 6 at alpha 0) completes the close.
    void Cue(CastMember* member, int code, int value) override;
    using CueListener::Cue;

    // Closing: DetachDialog ran and the dialog has not been attached again.
    bool IsDetaching() const { return _detaching; }
    // Fading out before its detachment; the scene gives such a dialog no
    // release and drops it from its slot instead.
    bool IsFadingToDetach() const override { return _fadingToDetach; }

protected:
    DialogAttributes* _attributes; // not owned; the shared dialog skin
    DialogListener* _listener;     // not owned; never the dialog itself
    bool _modeless;
    bool _savedModeless;           // _modeless as it was at the last close
    bool _detaching;
    bool _fadingToDetach;
    bool _disposeOnOutsideClick;
    bool _shown;
    int _fadeOutTime;              // of the current showing, ms
    int _defaultFadeOutTime;
};
