// MenuDialog: a dialog made only of its configuration section.

#include "dialogs/MenuDialog.h"

MenuDialog::MenuDialog(ConfigFile* cfg, Cast* scene, int id, DialogListener* listener, int centrePieceY)
    : CastMemberDialogResizable(cfg, scene, id, nullptr, listener, centrePieceY, true)
{
    SetName("MenuDialog");
}

void MenuDialog::RepositionControls(int buttonTop, int width)
{
    (void)buttonTop;
    (void)width;
}
