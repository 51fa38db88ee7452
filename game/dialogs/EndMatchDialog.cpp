// EndMatchDialog: the buttons, the fixed place and the answer protocol.

#include "dialogs/EndMatchDialog.h"

#include "dialogs/DialogSound.h"
#include "dialogs/GameDialogOwner.h"
#include "media/Channel.h"

namespace {

constexpr int kCentreX = 475;
constexpr int kCentreY = 300;
constexpr int kShowExtra = 200;

// The controller's screen ids and the owner states the answers ask for.
constexpr int kSearchScreen = 3;
constexpr int kBoardScreen = 7;
constexpr int kMatch3Screen = 8;
constexpr int kRestartState = 11;
constexpr int kNextStepState = 12;
constexpr int kMenuState = 15;
constexpr int kAnswerDelayMs = 500;
constexpr int kDefaultDelayMs = 1;

// The screens on which a lost game can be answered; on any other current screen the click changes
// no state.
bool IsGameScreen(int screen)
{
    return screen == kSearchScreen || screen == kMatch3Screen || screen == kBoardScreen;
}

} // namespace

EndMatchDialog::EndMatchDialog(int type, GameDialogOwner* owner, ConfigFile* layout, Cast* scene,
                               int dialogId, DialogAttributes* attributes, DialogListener* listener,
                               int centrePieceY)
    : CastMemberDialogResizable(layout, scene, dialogId, attributes, listener, centrePieceY, true),
      _layout(layout),
      _owner(owner),
      _type(type)
{
    SetName("EndMatchDialog");
    _okButton.Load(layout, "okbutton");
    _okButton.AddTo(this, kOkButton, 1);
    // Only a lost game has a second button. The type is tested first, so for other types the
    // layout's cancelbutton is not even loaded, and the button is added only when Load reports
    // success.
    if (type == kLost && _cancelButton.Load(layout, "cancelbutton"))
        _cancelButton.AddTo(this, kCancelButton, 1);
}

EndMatchDialog::~EndMatchDialog()
{
    // The pointer is cleared only if it still names this dialog; a holder that has since been
    // given another dialog keeps it.
    if (_holder && *_holder == this)
        *_holder = nullptr;
}

bool EndMatchDialog::Show(int mode, int timeOut, int x, int y, bool stacked)
{
    const bool shown = CastMemberDialogImage::Show(mode, timeOut, x, y, stacked, kShowExtra);
    // The x and y passed in reach the base call, but the dialog is then moved to its fixed centre,
    // so they do not decide where it ends up.
    Center();
    return shown;
}

void EndMatchDialog::Center()
{
    CenterAt(kCentreX, kCentreY, true);
}

void EndMatchDialog::DialogButtonClicked(int dialogId, int itemId, int /*how*/)
{
    // The channels are silenced before the select sound starts; the other way round the select
    // sound would be cut off too. Both happen even when the id is another dialog's or there is no
    // owner.
    Channel::StopAll();
    DialogSound::Play("AU_DIALOG_SELECT");
    if (dialogId != GetID() || !_owner)
        return;
    const int screen = _owner->DialogOwnerCurrentScreen();
    if (itemId == kOkButton) {
        switch (_type) {
        case kSearchWon:
            // A second OK while the owner already stands in the next-step state asks for nothing
            // more.
            if (screen == kSearchScreen && _owner->DialogOwnerState() != kNextStepState)
                _owner->DialogOwnerChangeState(kNextStepState, kDefaultDelayMs);
            break;
        case kLost:
            if (IsGameScreen(screen))
                _owner->DialogOwnerChangeState(kRestartState, kAnswerDelayMs);
            break;
        case kBoardSolved:
            if (screen == kBoardScreen || screen == kMatch3Screen)
                _owner->DialogOwnerButtonClicked(kContinueId, 0);
            break;
        default:
            break;
        }
    } else if (itemId == kCancelButton && _type == kLost && IsGameScreen(screen)) {
        // Cancel counts only for a lost game, matching the one type for which the constructor adds
        // that button.
        _owner->DialogOwnerChangeState(kMenuState, kAnswerDelayMs);
    }
}
