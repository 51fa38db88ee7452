#pragma once
// EndMatchDialog: the result dialog that ends a search, a match-3 board or a
// jewel board, and (as GHKDialog) the jewel board's start notice. A
// resizable dialog laid out from its layout file, always centred on
// (475, 300). Its buttons send the owner screen on, by the dialog's type and
// the controller's current screen:
//   type 1 (search won):    OK on a search asks the owner for state 12,
//                           unless it already stands in it;
//   type 2 (lost):          on a search, jewel board or match-3 board, OK asks
//                           for state 11 and Cancel for state 15 after 500 ms;
//   type 3 (board solved):  OK on a jewel or match-3 board reports 927547;
//   type 7 (start notice):  nothing; the listening board acts.
// Every answer first silences every channel and plays the select sound.
//
// Ownership: the layout file and the owner are not owned; they outlive the
// dialog. The button controls are members.

#include "dialogs/CastMemberDialogResizable.h"
#include "dialogs/ControlButton.h"

class GameDialogOwner;

class EndMatchDialog : public CastMemberDialogResizable {
public:
    // Idle pacing: nothing clocked beyond the dialog's own work.
    unsigned int NextDueTime(unsigned int now) override { return DueTimeIfKind(now, typeid(EndMatchDialog)); }
    enum Type { kSearchWon = 1, kLost = 2, kBoardSolved = 3, kBoardStart = 7 };
    enum Button { kOkButton = 1, kCancelButton = 2 };
    static constexpr int kContinueId = 927547;

    EndMatchDialog(int type, GameDialogOwner* owner, ConfigFile* layout, Cast* scene, int dialogId,
                   DialogAttributes* attributes, DialogListener* listener, int centrePieceY);
    // Clears the holder's pointer (see SetHolder).
    ~EndMatchDialog() override;

    using CastMemberDialogImage::Show;
    // Shows as an image dialog, then centres on (475, 300).
    bool Show(int mode, int timeOut, int x, int y, bool stacked) override;
    void Center() override;
    void DialogButtonClicked(int dialogId, int itemId, int how) override;

    int GetType() const { return _type; }
    // An owner that keeps a pointer to the dialog names it here: when
    // someone else deletes the dialog (its scene, when the scene dies
    // first), that pointer is cleared. The owner lets go (null) before it
    // deletes the dialog itself or goes.
    void SetHolder(EndMatchDialog** holder) { _holder = holder; }

private:
    ConfigFile* _layout; // not owned; the owner keeps its layout files
    ControlButton _okButton;
    ControlButton _cancelButton;
    GameDialogOwner* _owner;            // not owned; may be null
    EndMatchDialog** _holder = nullptr; // not owned; the owner's pointer to this dialog, or null
    int _type;
};
