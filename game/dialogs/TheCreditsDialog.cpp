// TheCreditsDialog: the credits picture and its close button.

#include "dialogs/TheCreditsDialog.h"

#include "dialogs/DialogAttributes.h"
#include "dialogs/DialogItem.h"
#include "dialogs/HighScoresLayout.h"
#include "dialogs/TheCreditsConfigFile.h"
#include "media/Canvas.h"
#include "media/Image.h"
#include "scene/Cast.h"

// Puts up the credits picture with one close button, which also answers Esc and Enter. Both ways
// of showing it meet in the six-argument Show, which turns down an unusable layout before the base
// class does any work.
TheCreditsDialog::TheCreditsDialog(TheCreditsConfigFile* layout, Cast* scene, int id, DialogAttributes* skin,
                                   DialogListener* listener)
    : CastMemberDialogImage(scene, id, skin, listener), _layout(layout)
{
    SetName("TheCreditsDialog");
    const FrPoint& pos = _layout->GetLayout().GetClosePos();
    // A null skin gives the button a null picture; its position still comes from the layout.
    DialogItem* close = AddButton(skin ? skin->GetImage(2) : nullptr, pos.x, pos.y, kCloseId, 1);
    SetEscKeyItem(close);
    SetEnterKeyItem(close);
    InitFade(0, 0, 255);
    AllowDragging(true);
}

bool TheCreditsDialog::ShowOverCurrentDialog()
{
    // Stacking is asked for only when the scene exists and already has a dialog attached.
    const bool stacked = GetCast() && GetCast()->GetAttachedDialog() != nullptr;
    return Show(0, 0, 0, 0, stacked, 0);
}

bool TheCreditsDialog::Show(int mode, int timeOut, int x, int y, bool stacked, int extra)
{
    if (!_layout->GetLayout().IsUsable())
        return false;
    return CastMemberDialogImage::Show(mode, timeOut, x, y, stacked, extra);
}

void TheCreditsDialog::UpdateBackground()
{
    CopyBackgroundPlain();
}

void TheCreditsDialog::DialogButtonClicked(int dialogId, int itemId, int how)
{
    (void)dialogId;
    (void)how;
    // The dialog id is ignored; the item alone decides.
    if (itemId == kCloseId)
        Hide();
}
