#pragma once
// GHKDialog: the jewel board's start notice (type 7): the result dialog
// under its own name; the board, as its listener, answers its OK.

#include "dialogs/EndMatchDialog.h"

class GHKDialog : public EndMatchDialog {
public:
    // Idle pacing: nothing clocked beyond the dialog's own work.
    unsigned int NextDueTime(unsigned int now) override { return DueTimeIfKind(now, typeid(GHKDialog)); }
    GHKDialog(int type, GameDialogOwner* owner, ConfigFile* layout, Cast* scene, int dialogId,
              DialogAttributes* attributes, DialogListener* listener, int centrePieceY)
        : EndMatchDialog(type, owner, layout, scene, dialogId, attributes, listener, centrePieceY)
    {
        SetName("GHKDialog");
    }
    ~GHKDialog() override = default;
};
