// CastMemberDialog: the dialog as a sprite of its scene: attaching, the
// close with or without a fade-out, and the scene's calls.

#include "sprites/CastMemberDialog.h"

#include <algorithm>

#include "scene/Cast.h"
#include "scene/CastHost.h"

namespace {

constexpr int kMaxFadeMs = 5000;

} // namespace

CastMemberDialog::CastMemberDialog(Cast* scene, int id, DialogAttributes* attributes,
                                   DialogListener* listener)
    : CastMember(scene, 200, 200, 1),
      _attributes(attributes),
      _listener(listener),
      _modeless(false),
      _savedModeless(false),
      _detaching(false),
      _fadingToDetach(false),
      _disposeOnOutsideClick(false),
      _shown(false),
      _fadeOutTime(1),
      _defaultFadeOutTime(0)
{
    SetName("Dialog");
    SetPauseable(false);
    // A dialog is sized and placed when it is shown.
    _rect.Set(0, 0, 0, 0);
    SetID(id);
    AllowInput(true);
    AllowKeystrokes(true);
    // Without a scene or a host to ask, the dialog can be dragged.
    CastHost* host = scene ? scene->GetHost() : nullptr;
    AllowDragging(host ? host->CastDefaultDialogDragging() : true);
}

CastMemberDialog::~CastMemberDialog()
{
    // The scenes' slots are plain pointers; a dialog deleted while it still
    // sits in one (even of a scene it has left) must not leave it dangling.
    Cast::ForgetDialogEverywhere(this);
}

int CastMemberDialog::GetClassMemberType() { return kTypeDialog; }
bool CastMemberDialog::IsADialog() { return true; }

bool CastMemberDialog::AttachDialog(bool stacked)
{
    Cast* scene = GetCast();
    if (!scene)
        return false;
    // A dialog that was on its way out may be attached again; with the flag cleared, a click
    // outside can close it once more.
    _detaching = false;
    return scene->AttachDialog(this, _modeless, stacked);
}

bool CastMemberDialog::DetachDialog()
{
    AllowInput(false);
    _detaching = true;
    _savedModeless = _modeless;
    Repaint();
    // Only a time of 0 empties the scene's slot at once. The constructor's 1 still goes through a
    // one-millisecond fade, and the close is then finished in Cue.
    if (_fadeOutTime < 1) {
        Cast* scene = GetCast();
        return scene ? scene->AttachDialog(nullptr, false, false) : false;
    }
    FadeOut(0, static_cast<unsigned int>(_fadeOutTime), this);
    // Set after the call, because FadeOut returns without doing anything while this flag is up;
    // set earlier, the closing fade would never start.
    _fadingToDetach = true;
    return true;
}

void CastMemberDialog::Detach() { DialogDetached(GetID()); }

void CastMemberDialog::MouseDownOutsideOfDialog()
{
    if (_disposeOnOutsideClick && !_detaching)
        DetachDialog();
}

bool CastMemberDialog::IsModeless() { return _modeless; }
void CastMemberDialog::SetModeless(bool modeless) { _modeless = modeless; }
void CastMemberDialog::SetMembersDirty() { Repaint(); }

void CastMemberDialog::SetFadeOutTime(int ms)
{
    // Both values take the clamped time: -5 becomes 0, which closes without a fade, and 9000
    // becomes 5000.
    _fadeOutTime = _defaultFadeOutTime = std::min(std::max(ms, 0), kMaxFadeMs);
}

void CastMemberDialog::DisposeOnMouseDownOutside(bool on) { _disposeOnOutsideClick = on; }
void CastMemberDialog::DialogDetached(int dialogId) { (void)dialogId; }

CastMember* CastMemberDialog::FadeIn(int alpha, unsigned int ms, CueListener* listener)
{
    // Once the closing fade runs, other fades are refused, so nothing replaces the fade to 0 whose
    // end Cue waits for.
    if (_fadingToDetach)
        return this;
    return CastMember::FadeIn(alpha, ms, listener);
}

CastMember* CastMemberDialog::FadeOut(int alpha, unsigned int ms, CueListener* listener)
{
    if (_fadingToDetach)
        return this;
    return CastMember::FadeOut(alpha, ms, listener);
}

void CastMemberDialog::Cue(CastMember* member, int code, int value)
{
    (void)member;
    (void)value;
    // Only a fade that ends fully clear closes the dialog; one that ends at alpha 128, say, leaves
    // it as it is.
    if (code != kCueAlphaFadeEnded || GetAlpha() != 0)
        return;
    _fadeOutTime = 0;
    _fadingToDetach = false;
    Cast* scene = GetCast();
    // The slot may hold another dialog by now, and attaching null would then remove that one.
    if (scene && scene->GetDialog() == this)
        scene->AttachDialog(nullptr, false, false);
    _shown = false;
    // Comes last, since the steps above still need the scene.
    SetCast(nullptr);
}
