// CDKPlayAsDialog: the framework's player-profile dialog with the game's
// keys, sounds and delete button.

#include "controller/CDKPlayAsDialog.h"

#include "controller/TheScript.h"
#include "dialogs/ConfigFilePlayAsDialog.h"
#include "dialogs/DialogItem.h"
#include "dialogs/DialogSound.h"
#include "foundation/ConfigFilePlayers.h"
#include "media/Image.h"

CDKPlayAsDialog::CDKPlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* layout,
                                 AppScript* script, Cast* scene, int id, DialogAttributes* attributes,
                                 Framework* framework, DialogListener* /*listener*/)
    : PlayAsDialog(players, layout, script, scene, id, attributes, framework, nullptr, 0),
      _controller(dynamic_cast<TheScript*>(script))
{
    SetName("CDKPlayAsDialog");
    if (layout && layout->_upImage)
        layout->_upImage->UseTransparency(true, false);
    if (layout && layout->_downImage)
        layout->_downImage->UseTransparency(true, false);
    // The button is only ever hidden here: when the list does hold names, its visibility stays as
    // the base constructor left it.
    if (NameCount() == 0)
        ShowDeleteButton(false);
}

int CDKPlayAsDialog::NameCount()
{
    // Without an add button one row of the list is the "click here" line and not a player, so 4
    // rows mean 3 names; with the button all 4 rows count. An empty list without the button would
    // give -1, which the last line turns into 0.
    const int rows = static_cast<int>(GetNameList().size());
    const int names = GetAddButton() ? rows : rows - 1;
    return names > 0 ? names : 0;
}

void CDKPlayAsDialog::ShowDeleteButton(bool show)
{
    if (DialogItem* button = GetDeleteButton()) {
        button->SetVisible(show);
        RepaintAll(nullptr);
    }
}

bool CDKPlayAsDialog::EnterKeyPressed()
{
    // Reporting true without calling the base class keeps the framework's own Enter handling from
    // running.
    return true;
}

bool CDKPlayAsDialog::DelKeyPressed()
{
    return true;
}

void CDKPlayAsDialog::DialogButtonClicked(int dialogId, int itemId, int how)
{
    // The base class goes first, so that NameCount below reads the list as the click left it.
    PlayAsDialog::DialogButtonClicked(dialogId, itemId, how);
    // Delete is there while the list holds a name to delete: after the first
    // player is made, or a player deleted from two, as when the list opens.
    bool show = false;
    // Item ids are compared only for clicks in this dialog. An answer from the name entry or the
    // confirm question counts whatever its button, a refusal included.
    if (dialogId == GetID())
        show = itemId == kUpId || itemId == kDownId || itemId == kDeleteId;
    else if (dialogId == kNameEntryDialog || dialogId == kConfirmDialog)
        show = true;
    ShowDeleteButton(show && NameCount() > 0);
}

void CDKPlayAsDialog::DialogItemSet(int dialogId, int itemId, int value, bool flag)
{
    if (dialogId == GetID() && itemId == kListId)
        DialogSound::Play("AU_DIALOG_SELECT");
    PlayAsDialog::DialogItemSet(dialogId, itemId, value, flag);
}

void CDKPlayAsDialog::ScriptDeletedPlayer(const std::string& name)
{
    if (!_controller)
        return;
    // Saves and profile go together or, without a controller, not at all; a missing players file
    // still lets the saves be deleted.
    _controller->DeletePlayerSaves(name);
    if (ConfigFilePlayers* players = _controller->GetPlayers())
        players->DeletePlayer(name);
}
