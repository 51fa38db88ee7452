// PlayAsDialog: choosing, adding and deleting player profiles.

#include "shell/PlayAsDialog.h"

#include <algorithm>

#include "app/Framework.h"
#include "dialogs/ConfigFileEnterNameDialog.h"
#include "dialogs/ConfigFilePlayAsDialog.h"
#include "dialogs/DialogItem.h"
#include "dialogs/EnterNameDialog.h"
#include "dialogs/GHKDialogFramework.h"
#include "foundation/ConfigFilePlayers.h"
#include "foundation/MultiType.h"
#include "foundation/PlayerName.h"
#include "foundation/Debug.h"
#include "media/Image.h"
#include "media/Sound.h"
#include "platform/Platform.h"
#include "scene/Cast.h"
#include "shell/AppScript.h"
#include "sprites/CastMemberText.h"

namespace {

const char* const kDeleteLayoutFile = "cfg/dGHKDelYN.cfg";
const char* const kSweepsFile = "sweeps.cfg";
const int kKeyUp = 273;
const int kKeyDown = 274;

} // namespace

PlayAsDialog::PlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* reader, AppScript* script,
                           Cast* scene, int id, DialogAttributes* attributes, Framework* framework,
                           DialogListener* listener, int value)
    : CastMemberDialogResizable(reader, scene, id, attributes, listener, value, true),
      _script(script),
      _players(players),
      _framework(framework),
      _config(reader),
      _deleteConfig(new ConfigFile(kDeleteLayoutFile)),
      _deleteButton(nullptr)
{
    SetName("PlayAsDialog");
    // The layout of the delete question is only read, never written back.
    _deleteConfig->AllowFlushes(false);

    // The Return key is tied to the OK button here. The double click in DialogItemSet depends on
    // it, since it works by sending a Return key.
    SetEnterKeyItem(AddButton(_config->_okImage, _config->_okPos.x, _config->_okPos.y, kOkId, 1));
    SetEscKeyItem(
        AddButton(_config->_cancelImage, _config->_cancelPos.x, _config->_cancelPos.y, kCancelId, 2));
    // The add picture decides between two layouts. With it, each list row is a player. Without it,
    // row 0 is the click-here text that opens the name entry, and the players start at row 1. Code
    // that turns a row into a player has to allow for both.
    if (_config->_addImage) {
        _addButton = AddButton(_config->_addImage, _config->_addPos.x, _config->_addPos.y, kAddId, 0);
        _hasAddButton = true;
    }
    _deleteButton =
        AddButton(_config->_deleteImage, _config->_deletePos.x, _config->_deletePos.y, kDeleteId, 0);

    _listBoxEntries.clear();
    if (!_hasAddButton)
        _listBoxEntries.push_back(_config->_clickHere);
    if (_players)
        for (const std::string& name : _players->GetSortedPlayers())
            _listBoxEntries.push_back(name);
    // Matches no row, so the first click on the list cannot pass for the second half of a double
    // click.
    _lastClickRow = -1;
    // Happens only with an add button and no players, because the other layout always has its
    // click-here row.
    if (_listBoxEntries.empty())
        SetDeleteActive(false);

    const int buttonWidth = MultiType::ToInt(_config->Value("playerlist", "buttonwidth", "16"));
    DialogItem* list =
        AddListBox(_listBoxEntries, 0, _config->_listPos.x, _config->_listPos.y, _config->_listDim.w,
                   _config->_listDim.h, kListId, _config->_listFont, _config->_textColor, _config->_backColor,
                   _config->_hilightColor, buttonWidth);
    if (list)
        list->SetShadowDepth(1);

    SetUpArrowItem(AddButton(_config->_upImage, _config->_upPos.x, _config->_upPos.y, kUpId, 0));
    SetDownArrowItem(AddButton(_config->_downImage, _config->_downPos.x, _config->_downPos.y, kDownId, 0));
    if (_config->_upImage)
        _config->_upImage->UseTransparency(false, false);
    if (_config->_downImage)
        _config->_downImage->UseTransparency(false, false);

    // The scroll slider is optional: without a knob picture named in the layout none is made.
    const std::string knob(_config->Value("slider", "knobimage", ""));
    if (!knob.empty() && _slider.Load(_config, "slider")) {
        // 100 is the top of the list; DialogItemSet turns it into scroll position 0.
        _slider.AddTo(this, kSliderId, 100);
        SetSliderItem(_slider.GetItem());
    }
}

PlayAsDialog::~PlayAsDialog()
{
    // This reader was created in the constructor and belongs to the dialog; the one for the
    // dialog's own layout was passed in and is not deleted here.
    delete _deleteConfig;
    _deleteConfig = nullptr;
}

// ---- rows -----------------------------------------------------------------------------------------

int PlayAsDialog::PlayerRowCount()
{
    const int rows = static_cast<int>(_listBoxEntries.size());
    // Leaves out the click-here row: three rows without an add button are two players.
    return _hasAddButton ? rows : std::max(0, rows - 1);
}

bool PlayAsDialog::HasPlayerRowSelected()
{
    if (_listBoxEntries.empty() || !GetListboxItem())
        return false;
    // With an add button any row will do, so a list that is not empty is enough. Otherwise row 0
    // is the click-here text and does not count.
    return _hasAddButton || GetListboxItem()->GetListBoxIndex() != 0;
}

void PlayAsDialog::SetDeleteActive(bool on)
{
    if (_deleteButton)
        _deleteButton->SetInactive(!on);
}

void PlayAsDialog::ScrollToEnd()
{
    DialogItem* list = GetListboxItem();
    if (!list)
        return;
    const int rows = static_cast<int>(_listBoxEntries.size());
    // Twelve rows with eight visible scroll to 4, which shows rows 4 to 11. A list shorter than
    // the box would give a negative position and is held at 0.
    list->SetListBoxScrollPos(std::max(0, rows - list->GetListBoxNumLines()));
}

// ---- frame and keys ---------------------------------------------------------------------------------

void PlayAsDialog::Animate(unsigned int now)
{
    CastMemberDialogResizable::Animate(now);
    // With no players the name entry opens by itself, once. It waits until the fade is over and
    // this dialog is the scene's current one, so that it does not come up under or during
    // something else.
    if (_autoOpenDone || Fading() || PlayerRowCount() > 0)
        return;
    Cast* scene = GetCast();
    if (!scene || scene->GetDialog() != this)
        return;
    // Set before the click, or the following frames would open the entry again and again.
    _autoOpenDone = true;
    // OK without a player row is passed on to DialogItemSet as a click on the list, and that opens
    // the name entry.
    DialogButtonClicked(_id, kOkId, 1);
}

bool PlayAsDialog::ValidateCloseDialog(int /*itemId*/)
{
    // Without a player there is nothing to close with: the dialog stays and the name entry opens
    // instead.
    if (!HasPlayerRowSelected()) {
        DialogButtonClicked(_id, kOkId, 1);
        return false;
    }
    const int index = GetListboxItem()->GetListBoxIndex();
    const std::vector<std::string>& sorted = _players->GetSortedPlayers();
    // Takes off the click-here row where there is one: without an add button row 3 is index 2 of
    // the sorted players, with one it is index 3.
    const int playerIndex = index == 0 || _hasAddButton ? index : index - 1;
    if (playerIndex < 0 || playerIndex >= static_cast<int>(sorted.size()))
        return true;
    const std::string name = sorted[static_cast<size_t>(playerIndex)];
    // The script keeps the name entry after it has closed, so what was typed there can still be
    // read. The cast gives null when there is no such dialog.
    EnterNameDialog* entry = dynamic_cast<EnterNameDialog*>(_script->_enterNameDialog);
    int rating = 1500;
    std::string location;
    if (entry && entry->GetTextInputString() == name) {
        if (_script->_showLocation)
            location = entry->GetLocationInputString();
    } else {
        if (_script->_showRating)
            rating = MultiType::ToInt(_players->Value("playerrating", name, "1500"));
        if (_script->_showLocation)
            location = std::string(_players->Value("playerloc", name, "????"));
    }
    if (_script->_showLocation)
        _players->AddLocation(name, location);
    if (_script->_showRating)
        _players->AddRating(name, rating);
    return true;
}

bool PlayAsDialog::DelKeyPressed()
{
    // Takes the same way as the delete button, with its sound and its question. AskToDelete
    // ignores the key when no player row is selected.
    DialogButtonClicked(_id, kDeleteId, 1);
    return true;
}

bool PlayAsDialog::ArrowKeyPressed(int key)
{
    DialogItem* list = GetListboxItem();
    if (!list)
        return true;
    const int rows = static_cast<int>(_listBoxEntries.size());
    const int visible = list->GetListBoxNumLines();
    if (key == kKeyUp) {
        int index = list->GetListBoxIndex();
        if (index != 0)
            --index;
        _lastClickRow = index;
        list->SetListBoxIndex(index);
        // Scrolls only when the row may lie above the last page. With twelve rows and eight
        // visible the last page begins at row 4, so moving up to row 3 scrolls and moving up to
        // row 4 does not.
        if (index < rows - visible)
            list->ListBoxScrollUp();
    } else if (key == kKeyDown) {
        const int index = std::min(list->GetListBoxIndex() + 1, rows);
        _lastClickRow = index;
        list->SetListBoxIndex(index);
        // The first page holds rows 0 to 7 when eight are visible, so row 8 is the first that
        // needs scrolling.
        if (index >= visible)
            list->ListBoxScrollDown();
    }
    return true;
}

// ---- items -------------------------------------------------------------------------------------------

void PlayAsDialog::DialogItemSet(int dialogId, int itemId, int value, bool /*flag*/)
{
    if (dialogId != _id)
        return;
    DialogItem* list = GetListboxItem();
    if (itemId == kListId) {
        if (HasPlayerRowSelected()) {
            SetDeleteActive(true);
            const int index = list->GetListBoxIndex();
            const Uint32 now = CastMember::GetTicks();
            // A second click on the same row within kDoubleClickMs stands for the Return key and
            // so presses OK. A click on another row, or a later one, only starts a new wait.
            if (index == _lastClickRow && now < _lastClickTime + kDoubleClickMs) {
                KeyDown(SDLK_RETURN, KMOD_NONE, 13, true);
            } else {
                _lastClickRow = index;
                _lastClickTime = now;
            }
        } else {
            SetDeleteActive(false);
            // A click that leaves no player selected is one on the click-here row or in an empty
            // list; both ask for a new name.
            OpenNameEntry();
        }
    } else if (itemId == kSliderId && list) {
        const int rows = static_cast<int>(_listBoxEntries.size());
        const int hidden = std::max(0, rows - list->GetListBoxNumLines());
        // The slider runs from 100 at the top to 0 at the bottom. With twelve rows and eight
        // visible, four are hidden, and the value 25 gives 75 * 4 / 100 = 3. A list that fits has
        // no hidden rows and stays at 0.
        list->SetListBoxScrollPos(static_cast<int>((100.0 - value) * hidden / 100.0));
        CheckArrows();
        RepaintAll(nullptr);
    }
}

void PlayAsDialog::DialogButtonClicked(int dialogId, int itemId, int /*how*/)
{
    Sound::Play("AU_DIALOG_SELECT", nullptr, -1, 1);
    // The dialogs opened from here report to this method as well, and their item numbers overlap
    // with this dialog's. They are sorted out by dialog number before the switch.
    if (dialogId == kNameEntryDialog) {
        NameEntryEnded(itemId);
        return;
    }
    if (dialogId == kConfirmDialog) {
        // Item 1 is the yes of the delete question; other answers leave the list as it is.
        if (itemId == 1)
            DeleteConfirmed();
        return;
    }
    if (dialogId != _id)
        return;
    DialogItem* list = GetListboxItem();
    switch (itemId) {
    case kOkId:
        if (!HasPlayerRowSelected()) {
            DialogItemSet(_id, kListId, 0, false);
            break;
        }
        // A start that was held back for want of a player becomes pending once the script accepts
        // the name, provided it may still be resumed. The permission is then used up, so a later
        // OK cannot start it a second time.
        if (_script->PlayAsDialogClosed(true, list->GetListBoxSelectedText())) {
            if (_script->_canResumeStart && _script->_startWaitsForPlayer)
                _script->_startPending = true;
            _script->_canResumeStart = false;
        }
        break;
    case kCancelId:
        _script->UnsetGameVariant();
        break;
    case kUpId:
        if (list)
            list->ListBoxScrollUp();
        break;
    case kDownId:
        if (list)
            list->ListBoxScrollDown();
        break;
    case kAddId:
        OpenNameEntry();
        break;
    case kDeleteId:
        AskToDelete();
        break;
    default:
        break;
    }
}

// ---- the name entry --------------------------------------------------------------------------------

void PlayAsDialog::OpenNameEntry()
{
    SetDeleteActive(false);
    ConfigFileEnterNameDialog* reader = _script->_enterNameConfig;
    if (!reader || !GetCast()) {
        DebugVar2(0, "PlayAsDialog: no name-entry layout to open");
        return;
    }
    // Drops the former entry, and with it the typed name that ValidateCloseDialog would compare
    // with.
    _script->DropDialog(_script->_enterNameDialog);
    EnterNameDialog* entry =
        _script->_showLocation
            ? new EnterNameDialog(reader, GetCast(), kNameEntryDialog, "", GetNameList(), "", this)
            : new EnterNameDialog(reader, GetCast(), kNameEntryDialog, "", GetNameList(), this);
    _script->_enterNameDialog = entry;
    entry->SetUppercaseOnly(_uppercaseOnly);
    entry->Init(reader, "dialog");
    int x = 0;
    int y = 0;
    if (Control* back = entry->GetBackgroundControl()) {
        x = back->GetPos().x;
        y = back->GetPos().y;
    }
    entry->CastMemberDialogImage::Show(0, 0, x, y, true, 200);
}

void PlayAsDialog::NameEntryEnded(int itemId)
{
    EnterNameDialog* entry = dynamic_cast<EnterNameDialog*>(_script->_enterNameDialog);
    if (!entry)
        return;
    if (itemId == 2) {
        // Cancel: the typed name is cleared, so it is not taken for a newly entered player later.
        entry->ResetName();
        if (!_listBoxEntries.empty())
            SetDeleteActive(true);
        return;
    }
    // The entry checks its own input. If it refuses the name, neither the list nor the player file
    // changes.
    if (itemId != 1 || !entry->ValidateCloseDialog(1))
        return;
    const std::string name = entry->GetTextInputString();
    // The new name goes to the end of the list, is selected and scrolled into view, and only then
    // is the player stored.
    _listBoxEntries.push_back(name);
    if (DialogItem* list = GetListboxItem()) {
        list->SetListBoxEntries(_listBoxEntries);
        list->SetListBoxIndex(static_cast<int>(_listBoxEntries.size()) - 1);
    }
    ScrollToEnd();
    SetDeleteActive(true);
    CheckArrows();
    RepaintAll(nullptr);
    _players->AddPlayer(name);
    if (_script->_showLocation)
        _players->AddLocation(name, entry->GetLocationInputString());
    // -1 means that no game is waiting for a player: the name is added and this dialog stays open.
    if (_script->GetGameVariant() == -1)
        return;

    // A new player chosen for a game closes the dialog as OK would.
    ValidateCloseDialog(1);
    // Copied before DetachDialog, so the call below does not depend on what detaching does to the
    // field.
    DialogListener* listener = _listener;
    DetachDialog();
    // The dialog's own handling comes before the listener's, so the script already knows the
    // player when the listener hears of the OK.
    DialogButtonClicked(_id, kOkId, 1);
    if (listener)
        listener->DialogButtonClicked(_id, kOkId, 1);
    if (GetCast())
        GetCast()->ForceDialogsDispose(false);
    _pressedItem = nullptr;
}

// ---- deleting a player ------------------------------------------------------------------------------

void PlayAsDialog::AskToDelete()
{
    if (!HasPlayerRowSelected() || !_deleteConfig || !GetCast())
        return;
    // The row is remembered for DeleteConfirmed, which runs later, when the question has been
    // answered, and works on this row instead of asking for the selection again.
    _deleteRow = GetListboxItem()->GetListBoxIndex();
    const std::string name = _listBoxEntries[static_cast<size_t>(_deleteRow)];
    _script->DropDialog(_script->_deleteConfirmDialog);
    GHKDialogFramework* confirm =
        new GHKDialogFramework(GHKDialogFramework::kDeletePlayer, _deleteConfig, GetCast(), kConfirmDialog,
                               nullptr, name, nullptr, 0);
    _script->_deleteConfirmDialog = confirm;
    confirm->SetListener(this);
    confirm->Init(_deleteConfig, "dialog");
    confirm->Show(0, 0, 202, 155, true);
    // Centres the question over this dialog: at x 100 and width 400, a question 200 wide goes to
    // 100 + 200 - 100 = 200. It is moved after Show and so leaves the position given there.
    const int x = GetX() + GetW() / 2 - confirm->GetW() / 2;
    const int y = GetY() + GetH() / 2 - confirm->GetH() / 2;
    confirm->Move(x, y, true);
}

void PlayAsDialog::DeleteConfirmed()
{
    // The list may have changed while the question was open, so the remembered row is checked
    // again.
    if (_deleteRow < 0 || _deleteRow >= static_cast<int>(_listBoxEntries.size()))
        return;
    DialogItem* list = GetListboxItem();
    // A copy, because the erase below moves the later names forward and the name is needed to the
    // end of the method.
    const std::string name = _listBoxEntries[static_cast<size_t>(_deleteRow)];
    _listBoxEntries.erase(_listBoxEntries.begin() + _deleteRow);
    if (list) {
        list->SetListBoxEntries(_listBoxEntries);
        if (!_listBoxEntries.empty()) {
            // The selection keeps its row number, which now belongs to the name that followed.
            // Only when the last row was deleted does it have to move up to the new last one.
            if (_deleteRow >= static_cast<int>(_listBoxEntries.size()))
                list->SetListBoxIndex(static_cast<int>(_listBoxEntries.size()) - 1);
            ScrollToEnd();
        }
    }
    // No player is left to stand for the selection, so the greeting and an empty name replace the
    // old player.
    if (!HasPlayerRowSelected()) {
        if (_script->_playerNameText)
            _script->_playerNameText->SetText(_config->_welcome);
        SetDeleteActive(false);
        if (_framework)
            _framework->SetPlayerName("");
    }
    CheckArrows();
    RepaintAll(nullptr);
    // Keeps Animate from opening the name entry by itself when the last player has just been
    // deleted.
    _autoOpenDone = true;
    // Compared before DeletePlayer, which may change who the current player is.
    const bool wasCurrent = name == _players->GetCurrentPlayer();
    _players->DeletePlayer(name);
    ForgetSweepsKeys(name);
    _script->DeletedPlayer(name);
    DeletedPlayer(name);
    if (_script->_playerNameText && !_script->_playerNameText->GetText().empty() && wasCurrent)
        _script->_playerNameText->SetText(_config->_welcome);
}

void PlayAsDialog::ForgetSweepsKeys(const std::string& name)
{
    // The keys in this file are normalised names, so the name has to be brought into that form to
    // be found.
    const std::string key = PlayerName::Normalised(name);
    if (!PlayerName::IsValid(key)) {
        DebugVar2(0, "PlayAsDialog: no sweeps.cfg keys for an invalid name");
        return;
    }
    const std::string path = platform::GetApplicationSupportFolder() + kSweepsFile;
    // Without the file there are no keys to remove, and it is not opened.
    if (!Debug::FileExists(path))
        return;
    ConfigFile sweeps(path, ConfigFile::UserFile());
    sweeps.DeleteKey("Sweepstakes", key);
    sweeps.DeleteKey("IntroCutScene", key);
}

void PlayAsDialog::DeletedPlayer(const std::string& name)
{
    const bool named = _script->_playerNameText && !_script->_playerNameText->GetText().empty();
    // With no player name on show the rest is skipped, unless exactly one row is left; without an
    // add button that row is the click-here text.
    if (!named && _listBoxEntries.size() != 1)
        return;
    if (name == _players->GetCurrentPlayer() && _script->_showRating && _script->_ratingText)
        _script->_ratingText->SetText("");
    ScriptDeletedPlayer(name);
}
