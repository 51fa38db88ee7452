// CDKMessagePopup: a question with its select sound.

#include "controller/CDKMessagePopup.h"

#include "dialogs/DialogSound.h"

CDKMessagePopup::CDKMessagePopup(ConfigFile* cfg, Cast* scene, int id, DialogAttributes* attributes,
                                 DialogListener* listener)
    : CastMemberDialogResizable(cfg, scene, id, attributes, listener, 0, false)
{
    SetName("CDKMessagePopup");
}

void CDKMessagePopup::DialogButtonClicked(int dialogId, int itemId, int how)
{
    // The sound is requested before the base class handles the click, and without looking at the
    // item id, so either answer to the question sounds the same.
    DialogSound::Play("AU_DIALOG_SELECT");
    CastMemberDialogResizable::DialogButtonClicked(dialogId, itemId, how);
}
