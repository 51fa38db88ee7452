// RelaxedModeDialog: the picture, its two closing buttons and a plain repaint.

#include "dialogs/RelaxedModeDialog.h"

#include "dialogs/DialogAttributes.h"
#include "foundation/ConfigFile.h"
#include "media/Canvas.h"
#include "media/Image.h"

namespace {

constexpr int kFadeMs = 400;
constexpr int kClosingExit = 2;

} // namespace

RelaxedModeDialog::RelaxedModeDialog(ConfigFile* layout, Cast* scene, int dialogId, DialogAttributes* skin,
                                     DialogListener* listener, int /*unused*/)
    : CastMemberDialogImage(scene, dialogId, skin, listener),
      _cfg(layout),
      _closeButton(nullptr),
      _clearButton(nullptr)
{
    SetName("TheRelaxedModeDialog");
    // Without a layout both buttons fall back to 0, 0, and the dialog is still built.
    const FrPoint closePos =
        _cfg ? _cfg->ValueAsPoint("highscores", "closepos", FrPoint(0, 0)) : FrPoint(0, 0);
    const FrPoint clearPos =
        _cfg ? _cfg->ValueAsPoint("highscores", "clearpos", FrPoint(0, 0)) : FrPoint(0, 0);
    // Without a skin both pictures are null, and AddButton is still called with them.
    Image* close = skin ? skin->GetImage(DialogAttributes::kCancelImage) : nullptr;
    Image* clear = skin ? skin->GetImage(DialogAttributes::kOkImage) : nullptr;
    // Both buttons carry the same exit code, 2, so a listener can tell them apart only by item id,
    // 206 or 201.
    _closeButton = AddButton(close, closePos.x, closePos.y, kCloseButton, kClosingExit);
    _clearButton = AddButton(clear, clearPos.x, clearPos.y, kClearButton, kClosingExit);
    // Esc and Enter both stand for the close button, so neither key gives 201.
    SetEscKeyItem(_closeButton);
    SetEnterKeyItem(_closeButton);
    InitFade(kFadeMs, kFadeMs, 255);
    AllowDragging(true);
}

void RelaxedModeDialog::UpdateBackground()
{
    CopyBackgroundPlain();
}

// Left empty on purpose: the exit codes given to AddButton do the closing, and the press is the
// listener's to act on.
void RelaxedModeDialog::DialogButtonClicked(int /*dialogId*/, int /*itemId*/, int /*how*/) {}
