// YesNoDialog: the two buttons and the Yes action.

#include "dialogs/YesNoDialog.h"

#include "dialogs/DialogLayoutConfigFile.h"
#include "dialogs/GameDialogOwner.h"
#include "media/Canvas.h"
#include "media/Image.h"

namespace {

// Puts two buttons at fixed offsets from the layout's close position and turns a Yes click into
// two calls on the owner. The constructor makes both buttons and ties them to Esc and Enter;
// clicks then arrive in DialogButtonClicked, which acts only on the Yes id and only when there is
// an owner.
constexpr int kNoOffsetX = -85;
constexpr int kYesOffsetX = 75;
constexpr int kButtonOffsetY = 35;
constexpr int kFadeMs = 400;

} // namespace

YesNoDialog::YesNoDialog(GameDialogOwner* owner, DialogLayoutConfigFile* layout, Cast* scene, int dialogId,
                         DialogAttributes* attributes, DialogListener* listener, int /*unused*/,
                         bool postContinue)
    : CastMemberDialogImage(scene, dialogId, attributes, listener),
      _layout(layout),
      _yesItem(nullptr),
      _owner(owner),
      _postContinue(postContinue)
{
    SetName("TheYesNoDialog");
    // A null layout puts the buttons relative to (0, 0), so Yes lands at (75, 35); null attributes
    // pass null pictures to AddButton.
    const FrPoint close = layout ? layout->closePos : FrPoint(0, 0);
    Image* noPicture = attributes ? attributes->GetImage(DialogAttributes::kCancelImage) : nullptr;
    Image* yesPicture = attributes ? attributes->GetImage(DialogAttributes::kOkImage) : nullptr;
    DialogItem* no = AddButton(noPicture, close.x + kNoOffsetX, close.y + kButtonOffsetY, kNoButton, 2);
    _yesItem = AddButton(yesPicture, close.x + kYesOffsetX, close.y + kButtonOffsetY, kYesButton, 2);
    SetEscKeyItem(no);
    SetEnterKeyItem(_yesItem);
    InitFade(kFadeMs, kFadeMs, 255);
    AllowDragging(true);
}

void YesNoDialog::UpdateBackground()
{
    CopyBackgroundPlain();
}

void YesNoDialog::DialogButtonClicked(int /*dialogId*/, int itemId, int /*how*/)
{
    if (itemId != kYesButton || !_owner)
        return;
    // The hints go to 0 before the click is reported, so whatever the owner does on the skip id
    // comes after the price is paid.
    _owner->DialogOwnerSetHints(0);
    _owner->DialogOwnerButtonClicked(_postContinue ? kBoardSkipId : kMatch3SkipId, 0);
}
