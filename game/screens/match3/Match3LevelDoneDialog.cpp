/*
 * Builds a dialog from the layout's back picture and one continue button, redraws that picture
 * over the whole canvas, and passes a click on the button to the owner as the continue message.
 */
#include "screens/match3/Match3LevelDoneDialog.h"

#include "dialogs/DialogLayoutConfigFile.h"
#include "dialogs/GameDialogOwner.h"
#include "media/Canvas.h"
#include "media/Image.h"

Match3LevelDoneDialog::Match3LevelDoneDialog(GameDialogOwner* owner, DialogLayoutConfigFile* layout,
                                             Cast* scene, int dialogId, DialogListener* listener)
    : CastMemberDialogImage(scene, dialogId, layout ? layout->skin : nullptr, listener), _owner(owner)
{
    SetName("Match3LevelDoneDialog");
    DialogAttributes* skin = layout ? layout->skin : nullptr;
    Image* picture = skin ? skin->GetImage(DialogAttributes::kOkImage) : nullptr;
    // Without a layout the dialog is still built; its button then has no picture and sits at (0,
    // 0).
    const FrPoint at = layout ? layout->clearPos : FrPoint(0, 0);
    DialogItem* button = AddButton(picture, at.x, at.y, kContinueButton, 2);
    SetEnterKeyItem(button);
    InitFade(300, 300, 255);
}

void Match3LevelDoneDialog::UpdateBackground()
{
    Image* back = GetBackImage();
    Canvas* canvas = GetCanvas();
    if (!back || !canvas)
        return;
    canvas->Lock();
    back->Blit(canvas, 0, 0);
    // The whole canvas is marked, so UpdateRects refreshes all of it.
    canvas->AddDirtyRect(0, 0, canvas->GetW(), canvas->GetH());
    canvas->UpdateRects();
    canvas->Unlock();
}

void Match3LevelDoneDialog::DialogButtonClicked(int /*dialogId*/, int itemId, int /*how*/)
{
    // Other items, or a dialog without an owner, report nothing.
    if (itemId == kContinueButton && _owner)
        _owner->DialogOwnerButtonClicked(kContinueId, 0);
}
