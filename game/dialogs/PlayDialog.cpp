// PlayDialog: the mode buttons and the start of a game.

#include "dialogs/PlayDialog.h"

#include "dialogs/DialogItem.h"
#include "dialogs/DialogSound.h"
#include "foundation/ConfigFile.h"
#include "media/Image.h"
#include "shell/AppScript.h"

namespace {

// Runs the choice between two game modes, from building the buttons to handing over to the shell
// script. The constructor loads three pictures from the layout and adds a button for each one that
// loaded. A mode click then becomes a variant number, which the script receives before it is told
// either to open the player dialog or to start the game.
const FrPoint kNormalPos(64, 60);
const FrPoint kRelaxedPos(338, 80);
constexpr int kFadeMs = 400;

} // namespace

PlayDialog::PlayDialog(Framework* framework, AppScript* script, ConfigFileGame* settings, ConfigFile* layout,
                       ConfigFileHighDetailDialog* highDetail, ConfigFileTellAFriendDialog* tellAFriend,
                       Cast* scene, int dialogId, DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(layout, scene, dialogId, attributes, listener, 0, true),
      _layout(layout),
      _script(script),
      _framework(framework),
      _settings(settings),
      _highDetail(highDetail),
      _tellAFriend(tellAFriend)
{
    SetName("PlayDialog");
    UseTransparentBackground();
    // Without a layout the three pictures stay null, and each button below is skipped when its
    // picture is missing.
    if (layout) {
        _closePicture = layout->NewImage("okbutton", "img");
        _normalPicture = layout->NewImage("play", "closeimg");
        _relaxedPicture = layout->NewImage("play", "clearimg");
    }
    if (_relaxedPicture)
        AddButton(_relaxedPicture, kRelaxedPos.x, kRelaxedPos.y, kRelaxedButton, 1);
    if (_normalPicture)
        SetEnterKeyItem(AddButton(_normalPicture, kNormalPos.x, kNormalPos.y, kNormalButton, 1));
    if (_closePicture) {
        // A close picture can only have come from a non-null layout, so the layout is used here
        // without a second test. Unlike the mode buttons, this position is read from the file,
        // with 0,0 as the fallback.
        const FrPoint closePos = layout->ValueAsPoint("okbutton", "pos", FrPoint(0, 0));
        SetEscKeyItem(AddButton(_closePicture, closePos.x, closePos.y, kCloseButton, 1));
    }
    InitFade(kFadeMs, kFadeMs, 255);
    AllowDragging(true);
}

PlayDialog::~PlayDialog()
{
    // The button items point at the pictures; they go first.
    Clear();
    delete _normalPicture;
    delete _relaxedPicture;
    delete _closePicture;
}

void PlayDialog::DialogButtonClicked(int dialogId, int itemId, int how)
{
    // Played ahead of the checks, so the close button and clicks that lead nowhere sound too.
    DialogSound::Play("AU_DIALOG_SELECT");
    if (dialogId != GetID() || !_script)
        return;
    int variant = 0;
    if (itemId == kNormalButton)
        variant = 1;
    else if (itemId == kRelaxedButton)
        variant = 2;
    else
        return;
    if (!_script->PlayerIsSelected(variant)) {
        // The variant is stored before the player dialog opens, so the choice is not lost although
        // no game starts on this path.
        _script->SetGameVariant(variant);
        _script->ButtonClicked(AppScript::kPlayerButton, how);
        return;
    }
    _script->SetPlayAsNames();
    _script->SetGameVariant(variant);
    _script->ChangeState(AppScript::SHELL_MENU_TO_GAME);
}

void PlayDialog::DialogItemSet(int /*dialogId*/, int /*itemId*/, int /*value*/, bool /*committed*/) {}
