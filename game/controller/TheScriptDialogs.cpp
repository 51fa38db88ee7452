// The game's answers to the shell's dialog hooks: the play-mode dialog of a
// new game, the relaxed-mode reader and the relaxed-mode dialog over the
// options dialog, the options and rules dialogs with their layouts read
// afresh, the game's player-profile dialog and what choosing a player does;
// and the controller's own dialogs: the pause menu, its questions and the
// high-score table.

#include "controller/TheScript.h"

#include <algorithm>
#include <cctype>

#include "app/Framework.h"
#include "controller/CDKMessagePopup.h"
#include "controller/CDKPlayAsDialog.h"
#include "controller/TheConfigFile.h"
#include "controller/TheGame.h"
#include "dialogs/CRMConfigFile.h"
#include "dialogs/ConfigFilePlayAsDialog.h"
#include "dialogs/ConfigFileRulesDialog.h"
#include "dialogs/MenuDialog.h"
#include "dialogs/QuitDialog.h"
#include "dialogs/TheHighScoresConfigFile.h"
#include "dialogs/TheHighScoresDialog.h"
#include "foundation/ConfigFilePlayers.h"
#include "foundation/PlayerName.h"
#include "scene/AnimationManager.h"
#include "sprites/CastMemberText.h"
#include "dialogs/PlayDialog.h"
#include "dialogs/RelaxedModeDialog.h"
#include "dialogs/TheCreditsConfigFile.h"
#include "dialogs/TheCreditsDialog.h"
#include "scene/Cast.h"
#include "shell/OptionsDialog.h"

namespace {

// Passed to Show as the place of the relaxed-mode dialog; the other dialogs here pass -1 for both
// coordinates.
constexpr int kRelaxedDialogX = 200;
constexpr int kRelaxedDialogY = 200;
constexpr int kRelaxedDialogValue = 11;
constexpr int kCreditsDialog = 21;
// The height of the ornament over the pause menu's frame.
constexpr int kMenuCentrePieceY = 26;
const char* const kOptionsFile = "cfg/doptions.cfg";
const char* const kRulesFile = "cfg/drules.cfg";

} // namespace

// Returns null when the layout or the scene is missing, so the caller must be ready for no dialog.
// No member keeps the new dialog here; the returned pointer is the only one this method hands out.
CastMemberDialog* TheScript::CreatePlayDialog()
{
    Cast* scene = GetCast();
    if (!_playConfig || !scene) {
        DebugVar2(0, "no play-mode dialog to show: cfg/dplay.cfg is missing");
        return nullptr;
    }
    PlayDialog* dialog =
        new PlayDialog(_framework, this, _framework ? _framework->GetGameConfig() : nullptr, _playConfig,
                       _highDetailConfig, _tellAFriendConfig, scene, kPlayModeDialog, nullptr, nullptr);
    dialog->Init(_playConfig, "dialog");
    dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 200);
    return dialog;
}

// ShowRelaxedDialog accepts only a CRMConfigFile in _relaxedConfig; with a reader of another type
// it would show nothing.
ConfigFile* TheScript::CreateRelaxedConfig()
{
    return new CRMConfigFile();
}

void TheScript::ShowRelaxedDialog(OptionsDialog* options)
{
    // The old dialog is dropped ahead of the checks, so a call that then returns early does not
    // leave it in place.
    DropDialog(_relaxedModeDialog);
    // The cast gives null both for a missing layout and for a reader of another type, so the one
    // test below covers both.
    CRMConfigFile* layout = dynamic_cast<CRMConfigFile*>(_relaxedConfig);
    if (!options || !layout || !options->GetCast())
        return;
    // The dialog is built in the options dialog's own scene, not in the one GetCast() gives,
    // because it is shown over that dialog.
    RelaxedModeDialog* dialog = new RelaxedModeDialog(
        layout, options->GetCast(), OptionsDialog::kRelaxedDialog, layout->skin, this, kRelaxedDialogValue);
    dialog->SetListener(options);
    _relaxedModeDialog = dialog;
    dialog->CastMemberDialogImage::Init();
    dialog->CastMemberDialogImage::Show(3, 0, kRelaxedDialogX, kRelaxedDialogY, true, 200);
}

void TheScript::ShowGameCredits()
{
    Cast* scene = GetCast();
    if (!scene)
        return;
    DropDialog(dialogs.creditsDialog);
    // The layout is read on the first call and kept for later ones, unlike the options and rules
    // layouts, which are read again each time.
    if (!dialogs.creditsLayout)
        dialogs.creditsLayout.reset(new TheCreditsConfigFile(_framework));
    // The cast is unchecked: creditsLayout must hold nothing but a TheCreditsConfigFile, the type
    // made above.
    auto* layout = static_cast<TheCreditsConfigFile*>(dialogs.creditsLayout.get());
    TheCreditsDialog* dialog = new TheCreditsDialog(layout, scene, kCreditsDialog, layout->GetSkin(), this);
    if (!dialog->ShowOverCurrentDialog()) {
        // Made in the scene: it leaves it before it goes.
        dialog->SetCast(nullptr);
        delete dialog;
        return;
    }
    // Stored only once the dialog is up, so the member never gets the pointer of one deleted after
    // a failed show.
    dialogs.creditsDialog = dialog;
}

// ---- the pause menu and the questions ----

void TheScript::ShowMenuPopup(const std::string& section, int id)
{
    // Dropped before the checks: when the menu cannot be built, the old one is gone as well and
    // the game is not paused by this call.
    ControllerDialogs::DropOwn(dialogs.menuPopup);
    Cast* scene = GetCast();
    if (!dialogs.menuDialogConfig || !scene) {
        DebugVar2(0, "no pause menu to show: cfg/menudialog.cfg is missing");
        return;
    }
    MenuDialog* dialog = new MenuDialog(dialogs.menuDialogConfig, scene, id, this, kMenuCentrePieceY);
    dialogs.menuPopup = dialog;
    dialog->Init(dialogs.menuDialogConfig, section);
    dialog->DisposeOnMouseDownOutside();
    // The pause comes after the checks, so a missing layout cannot leave the game paused with no
    // menu to resume it from.
    if (game)
        game->PauseGame(true, true);
    if (AnimationManager* manager = scene->GetAnimationManager()) {
        // The fade lasts at least 1 ms: a configured 0 or -5 becomes 1. A negative number cast to
        // unsigned would otherwise turn into an enormous duration.
        const int ms = gameConfig ? gameConfig->screenFadeTime : TheConfigFile::kDefaultScreenFadeTime;
        manager->FadeTo(0, static_cast<unsigned>(ms > 0 ? ms : 1), nullptr, false);
    }
    dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 200);
}

// Asks one question at a time; the answer reaches the listener as a button of dialog id. An x of
// -1 leaves the popup where Show puts it, and y is then ignored: (-1, 300) does not move it, (0,
// 300) does. The question about clearing the scores passes stacked as true, since it comes up over
// the high-score table; the pause menu's questions pass false.
void TheScript::ShowMessagePopup(const std::string& section, int id, DialogListener* listener, int x, int y,
                                 bool stacked)
{
    ControllerDialogs::DropOwn(dialogs.messagePopup);
    Cast* scene = GetCast();
    if (!dialogs.popupConfig || !scene) {
        DebugVar2(0, "no question to show: cfg/popup.cfg is missing");
        return;
    }
    CDKMessagePopup* popup = new CDKMessagePopup(dialogs.popupConfig, scene, id, nullptr, listener);
    dialogs.messagePopup = popup;
    popup->Init(dialogs.popupConfig, section);
    popup->CastMemberDialogImage::Show(0, 0, -1, -1, stacked, 200);
    if (x != -1)
        popup->Move(x, y, true);
}

// ---- options, rules and the player profiles ----

void TheScript::ShowOptions()
{
    // The old dialog goes before the layout it was built from.
    ControllerDialogs::DropShown(_optionsDialog);
    // Without the file the layout read earlier stays in use, which is why the delete is inside
    // this test.
    if (Debug::FileExists(kOptionsFile)) {
        delete _optionsConfig;
        _optionsConfig = new ConfigFile(kOptionsFile, _framework ? _framework->GetThemeConfig() : nullptr);
        _optionsConfig->AllowFlushes(false);
    }
    // The base class opens the dialog, so the fresh layout has to be in _optionsConfig by now.
    AnimatedAppScript::ShowOptions();
}

void TheScript::ShowRules()
{
    // Same order as in ShowOptions: the dialog must be gone before the layout it was built from is
    // deleted below.
    ControllerDialogs::DropShown(_rulesDialog);
    if (Debug::FileExists(kRulesFile)) {
        delete _rulesConfig;
        _rulesConfig =
            new ConfigFileRulesDialog(kRulesFile, _framework ? _framework->GetThemeConfig() : nullptr, false);
        _rulesConfig->AllowFlushes(false);
    }
    AnimatedAppScript::ShowRules();
}

// ButtonClicked comes here with variant 0 when a start button is pressed and no player is chosen
// yet.
void TheScript::ShowPlayAsDialog(int variant)
{
    ControllerDialogs::DropShown(_playAsDialog);
    AnimatedAppScript::ShowPlayAsDialog(variant);
}

// Needs the layout, the player list and a scene; without any one of them it returns null and
// builds nothing.
CastMemberDialog* TheScript::OpenPlayAsDialog(Cast* scene, int dialogId)
{
    if (!_playAsConfig || !_players || !scene) {
        DebugVar2(0, "no player-profile dialog to show (dialog %d)", dialogId);
        return nullptr;
    }
    CDKPlayAsDialog* dialog =
        new CDKPlayAsDialog(_players, _playAsConfig, this, scene, dialogId, nullptr, _framework, nullptr);
    dialog->Init(_playAsConfig, "dialog");
    dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 200);
    return dialog;
}

// Returns false when there is no usable name, and true when the name was taken or the dialog was
// cancelled with a name in it. The empty name is tested before ok, so cancelling with no name also
// clears the framework's player name.
bool TheScript::PlayAsDialogClosed(bool ok, const std::string& chosen)
{
    const std::string name = PlayerName::Normalised(chosen);
    if (name.empty()) {
        if (_framework)
            _framework->SetPlayerName("");
        return false;
    }
    // A cancel changes nothing: the text, the tips, the current player and the framework's names
    // stay as they were.
    if (!ok)
        return true;
    if (!PlayerName::IsValid(name)) {
        DebugVar2(-1, "PlayAsDialogClosed: a player name that is not valid is not taken");
        return false;
    }
    // The word, one blank and the name: "Hello" and "Ann" give "Hello Ann". SetPlayAsNames takes
    // this text apart again, so the two must agree on the form.
    if (_playerNameText)
        _playerNameText->SetText(_playingAsWord + " " + name);
    // The tips switch is each player's own: another player starts with the
    // tips on, and a player who has saved gets the choice back with the save.
    if (!_players || _players->GetCurrentPlayer() != name)
        toolTips.SetOn(true);
    // Set only after the comparison above. Set earlier, the current player would already equal the
    // new name and the tips would not be switched on for a newcomer.
    if (_players)
        _players->SetCurrentPlayer(name);
    if (_framework) {
        _framework->SetPlayerName(name);
        _framework->SetPlayerNameOnly(name);
    }
    return true;
}

// Takes the names from the text on the menu, not from the player list. Without that text or the
// framework the base class does the work.
void TheScript::SetPlayAsNames()
{
    if (!_playerNameText || !_framework) {
        AnimatedAppScript::SetPlayAsNames();
        return;
    }
    // The menu shows the greeting word, a blank and the name, or the name
    // alone once a game was entered. The blank stays with the name.
    std::string name = _playerNameText->GetText();
    // Only a leading greeting word is cut: "Hello Ann" leaves " Ann" with its blank, while a text
    // that is the name alone stays whole.
    if (!_playingAsWord.empty() && name.compare(0, _playingAsWord.size(), _playingAsWord) == 0)
        name.erase(0, _playingAsWord.size());
    _framework->SetPlayerName(name);
    std::string file = name + ".plr";
    // The file name is in lower case, blank included: " Ann" gives " ann.plr". The lambda takes an
    // unsigned char because tolower is undefined for negative values, which a plain char above 127
    // can be.
    std::transform(file.begin(), file.end(), file.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    _framework->SetPlayerFileName(file);
    // This name comes from the player list, so it has neither the greeting word nor the blank.
    if (_players)
        _framework->SetPlayerNameOnly(_players->GetCurrentPlayer());
}

// ---- the high-score table ----

void TheScript::ShowHighScoresDialog()
{
    Cast* scene = GetCast();
    if (!scene)
        return;
    // Made once and kept: the answer to the table's clear button looks at this reader's rows to
    // see whether there is a score to clear.
    if (!dialogs.highScores)
        dialogs.highScores = new TheHighScoresConfigFile(game);
    ControllerDialogs::DropOwn(dialogs.highScoresDialog);
    TheHighScoresDialog* dialog =
        new TheHighScoresDialog(dialogs.highScores, scene, ControllerDialogs::kHighScoresDialog,
                                dialogs.highScores->GetSkin(), this, dialogs.highScoreRank, false);
    // A table that cannot be shown is deleted at once and the member is not given its pointer,
    // which the clear-scores answer would otherwise use.
    if (!dialog->Show(0, 0, -1, -1, false, 200)) {
        delete dialog;
        return;
    }
    dialogs.highScoresDialog = dialog;
}

void TheScript::DialogItemSet(int dialogId, int itemId, int value, bool flag)
{
    CONTEST_DialogItemSet(dialogId, itemId, value, flag);
}

// Text values from dialogs are ignored; only the overload with a flag passes its item on.
void TheScript::DialogItemSet(int /*dialogId*/, int /*itemId*/, int /*value*/, std::string /*text*/) {}
