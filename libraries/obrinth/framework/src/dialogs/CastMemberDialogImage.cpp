// CastMemberDialogImage: showing over a back image, the background without
// tiling or borders, and closing keyed on the buttons' exit codes.

#include "dialogs/CastMemberDialogImage.h"

#include <algorithm>

#include "dialogs/DialogItem.h"
#include "foundation/StringUtils.h"
#include "media/Canvas.h"
#include "media/Image.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"

namespace {

// Shows a dialog over its back picture, paints that background, and turns a button's exit code
// into a plain click or a close. Show() makes buttons from the ButtonInfo records, sets size and
// canvas, attaches the dialog, places it and starts any fade. MouseUp() works on the item stored
// in _pressedItem; a non-zero exit code goes through ProcessDialogClosing(), which may refuse,
// before the dialog is detached and the click reported. A background repaint starts from the back
// picture and covers the whole canvas.
constexpr int kImageDialogTypeCode = 7;
constexpr int kResizableDialogTypeCode = 9;
constexpr int kMaxSpriteW = 800;
constexpr int kMaxSpriteH = 600;

} // namespace

CastMemberDialogImage::CastMemberDialogImage(Cast* scene, int id, DialogAttributes* attributes,
                                             DialogListener* listener)
    : CastMemberDialog(scene, id, attributes, listener)
{
    SetName("DialogImage");
}

int CastMemberDialogImage::GetClassMemberType()
{
    return kImageDialogTypeCode;
}

// Returns false without a usable back picture, when PreShow() fails or when the dialog cannot be
// attached. For a dialog already shown it returns true at once, so the buttons are not added a
// second time and position and fade stay untouched.
bool CastMemberDialogImage::Show(int mode, int timeOut, int x, int y, bool stacked, int extra)
{
    (void)mode;
    (void)extra;
    if (!_backImage || _backImage->GetW() <= 0 || _backImage->GetH() <= 0) {
        DebugOut(-1, "image dialog %d has no back image; not shown", GetID());
        return false;
    }
    const bool prepared = PreShow();
    if (!prepared || _shown)
        return prepared;
    _timeOut = timeOut;
    // Records without an image make no button, so their exit codes cannot supply an Enter or Esc
    // item. If several share code 1 or 2, the setter is called for each in turn.
    for (ButtonInfo* info : _buttonInfos) {
        if (!info->image)
            continue;
        DialogItem* button =
            AddButton(info->image, info->position.x, info->position.y, info->id, info->exitCode);
        if (info->exitCode == 1)
            SetEnterKeyItem(button);
        else if (info->exitCode == 2)
            SetEscKeyItem(button);
    }
    // The limits apply to each side separately: a 1000 by 500 picture gives an 800 by 500 dialog,
    // while a canvas made here is 1000 by 500. A canvas that already exists is kept.
    SetDimensions(std::min(_backImage->GetW(), kMaxSpriteW), std::min(_backImage->GetH(), kMaxSpriteH));
    if (!_canvas)
        _canvas = CreateCanvas(_backImage->GetW(), _backImage->GetH());
    InitCanvas();
    bool result = false;
    if (AttachDialog(stacked)) {
        if (stacked)
            SetPriority(-1, true);
        if (GetAnimationManager() && GetAnimationManager()->GetCast())
            SetCast(GetAnimationManager()->GetCast());
        const bool keepPlace = GetClassMemberType() == kResizableDialogTypeCode && x == -1 && y == -1;
        if (!keepPlace) {
            if (x == -1 && y == -1)
                Center();
            else
                Move(x, y, false);
        }
        _shown = true;
        // The fade has to start from alpha 0, so that is set before FadeIn() is called; without a
        // fade time the dialog is opaque from the start.
        if (_fadeInTime > 0) {
            SetAlpha(0);
            FadeIn(_fadeInAlpha, static_cast<unsigned int>(_fadeInTime), nullptr);
        } else {
            SetAlpha(255);
        }
        // Only the fade-in of the first showing waits for the time the dialog
        // took to be built; a later fade (the dimming after an outside press)
        // must not wait for the dialog's age.
        _firstFadeIn = false;
        result = CastMember::Show() != nullptr;
    }
    _moveOnShowPending = true;
    _initializing = false;
    return result;
}

void CastMemberDialogImage::DrawBackImage()
{
    // A canvas with an alpha channel starts see-through: blending the back
    // picture onto it would leave every pixel see-through, so the picture is
    // copied with its own alpha (a screen format with alpha, as under X11).
    SDL_Surface* surface = _canvas->GetSurface();
    if (surface && surface->format && surface->format->Amask != 0)
        _backImage->RawBlit(_canvas, 0, 0);
    else
        AlphaBackgroundBlitDispatcher(_backImage, _canvas, 0, 0);
}

// The overlay goes on after the back picture, because DrawBackImage() paints from (0, 0) and would
// cover it. Does nothing until both picture and canvas exist.
void CastMemberDialogImage::UpdateBackground()
{
    if (!_backImage || !_canvas)
        return;
    CanvasChanged(nullptr);
    _canvas->Lock();
    DrawBackImage();
    if (_overlayImage)
        AlphaBackgroundBlitDispatcher(_overlayImage, _canvas, _overlayPos.x, _overlayPos.y);
    _canvas->AddDirtyRect(0, 0, _canvas->GetW(), _canvas->GetH());
    _canvas->UpdateRects();
    _canvas->Unlock();
}

// Takes the same DrawBackImage() path as UpdateBackground(), so the picture is still blended when
// the canvas has no alpha mask; what differs is that _overlayImage is left out.
void CastMemberDialogImage::CopyBackgroundPlain()
{
    if (!_backImage || !_canvas)
        return;
    CanvasChanged(nullptr);
    _canvas->Lock();
    DrawBackImage();
    _canvas->AddDirtyRect(0, 0, _canvas->GetW(), _canvas->GetH());
    _canvas->UpdateRects();
    _canvas->Unlock();
}

void CastMemberDialogImage::InitCanvas()
{
    CastMemberDialog::InitCanvas();
}

// True lets the caller close the dialog; false comes only from a failed ValidateCloseDialog()
// under exit code 1, before anything is committed. A null item also allows closing.
bool CastMemberDialogImage::ProcessDialogClosing(DialogItem* item, int button)
{
    (void)button;
    if (!item)
        return true;
    const int exitCode = item->GetExit();
    if (exitCode == 1) {
        if (!ValidateCloseDialog(item->GetID()))
            return false;
        for (DialogItem* each : _items) {
            const int type = each->GetType();
            // Items with ImmediateAction() are passed over here: they are neither committed nor
            // reported on closing. For the others the dialog's own handler runs before the
            // listener's.
            if ((type == DIALOGITEM_CHECKBOX || type == DIALOGITEM_RADIO) && !each->ImmediateAction()) {
                each->SetCommittedState(each->GetState());
                DialogItemSet(GetID(), each->GetID(), each->GetSubID(), each->GetState());
                if (_listener)
                    _listener->DialogItemSet(GetID(), each->GetID(), each->GetSubID(), each->GetState());
            } else if (type == DIALOGITEM_TEXTINPUT) {
                // Listeners get the trimmed text; the field itself keeps what was typed.
                const std::string text = StringUtils::Trim(each->GetText());
                DialogItemSet(GetID(), each->GetID(), each->GetSubID(), text);
                if (_listener)
                    _listener->DialogItemSet(GetID(), each->GetID(), each->GetSubID(), text);
            }
        }
        return true;
    }
    if (exitCode == 2) {
        // Goes back to the state last committed, so check boxes changed since then lose the
        // change. Text fields keep their text and only have the IME released.
        for (DialogItem* each : _items) {
            each->ReleaseIme();
            if (each->GetType() == DIALOGITEM_CHECKBOX || each->GetType() == DIALOGITEM_RADIO)
                each->SetState(each->GetCommittedState());
        }
    }
    return true;
}

// Decides by exit code rather than by item type. Code 0 reports the click and then falls through
// to the common release below, as does a refused close; only a completed close returns early.
bool CastMemberDialogImage::MouseUp(int x, int y, int button)
{
    DialogItem* item = _pressedItem;
    if (item && item->GetType() == DIALOGITEM_SLIDER) {
        SliderStop();
    } else if (item && item->Contains(x, y)) {
        item->SetState(false);
        const int itemId = item->GetID();
        if (item->GetExit() == 0) {
            DialogButtonClicked(GetID(), itemId, button);
            if (_listener)
                _listener->DialogButtonClicked(GetID(), itemId, button);
        } else if (ProcessDialogClosing(item, button)) {
            // The listener is read before DetachDialog(), so the later report does not depend on
            // what the field holds after detaching.
            DialogListener* listener = _listener;
            DetachDialog();
            DialogButtonClicked(GetID(), itemId, button);
            // A dialog that changed its pressed item in its own handler has
            // taken the click over; the listener does not hear of it.
            if (listener && _pressedItem == item)
                listener->DialogButtonClicked(GetID(), itemId, button);
            _pressedItem = nullptr;
            return true;
        }
    }
    if (_pressedItem)
        _pressedItem->SetState(false);
    _pressedItem = nullptr;
    RepaintAll(nullptr);
    return ReleaseAsSprite(x, y, button);
}
