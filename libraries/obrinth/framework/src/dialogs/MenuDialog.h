#pragma once
// MenuDialog: a resizable dialog with no content of its own: everything it
// shows comes from the configuration section it is initialised with, with
// its centre piece at the given height.
//
// Bodies: MenuDialog.cpp; when it next changes by itself, for the idle frame
// loop, in CastMemberDialogDue.cpp.

#include "dialogs/CastMemberDialogResizable.h"

class MenuDialog : public CastMemberDialogResizable {
public:
    MenuDialog(ConfigFile* cfg, Cast* scene, int id, DialogListener* listener, int centrePieceY);
    ~MenuDialog() override = default;
    unsigned int NextDueTime(unsigned int now) override;

    // Moves nothing: the section places every control.
    void RepositionControls(int buttonTop, int width) override;
};
