// The main menu of the application shell: its resources, its sprites, its
// buttons and music, the loading text, and the hooks that open the menu's
// dialogs.
#include "shell/AppScript.h"

#include <algorithm>

#include "app/Framework.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/ConfigFilePlayers.h"
#include "media/Image.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "platform/Platform.h"
#include "scene/AnimationManager.h"
#include "shell/ConfigFileMenu.h"
#include "shell/ConfigFileSplash.h"
#include "shell/ConfigFileVendor.h"
#include "sprites/CastMemberButton.h"
#include "dialogs/CastMemberDialog.h"
#include "dialogs/ConfigFileDeleteNameDialog.h"
#include "dialogs/ConfigFileEnterNameDialog.h"
#include "dialogs/ConfigFilePlayAsDialog.h"
#include "dialogs/ConfigFileHighDetailDialog.h"
#include "dialogs/ConfigFileRulesDialog.h"
#include "dialogs/ConfigFileTellAFriendDialog.h"
#include "dialogs/RulesDialog.h"
#include "foundation/PlayerName.h"
#include "foundation/ScrambleKeys.h"
#include "shell/OptionsDialog.h"
#include "shell/PlayAsDialog.h"
#include "sprites/CastMemberText.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberTextImage.h"

namespace {

// Wrapping settings of dialog text boxes, copied from the menu file by the
// menu loader before it reports the menu resources as loaded.
int g_multilineSplit = 0;
// The string lives inside the function, so it is built on the first call and does not depend on
// the order in which static objects of different source files start up. It is returned by
// reference because LoadMenuResources assigns through it.
std::string& MultilineEnd()
{
    static std::string end;
    return end;
}

const char* const kMenuFile = "cfg/menu.cfg";
const char* const kLoadingFile = "cfg/loading.cfg";
const char* const kThemeFile = "cfg/skin.cfg";
const char* const kPlayAsFile = "cfg/dplayas.cfg";
const char* const kEnterNameFile = "cfg/dentername.cfg";
const char* const kDeleteNameFile = "cfg/ddelname.cfg";
const char* const kRulesFile = "cfg/drules.cfg";
const char* const kPlayFile = "cfg/dplay.cfg";
const char* const kOptionsFile = "cfg/doptions.cfg";
const char* const kHighDetailFile = "cfg/dhighdetail.cfg";
const char* const kTellAFriendFile = "cfg/dtellfriend.cfg";
const int kParkedPlayButton = 805; // outside any screen, whatever menu.cfg says

} // namespace

// Returns 0 until LoadMenuResources has read the menu file, and keeps the copied value afterwards,
// so dialog text can use it without a pointer to the menu reader.
int AppScript::GetMultilineSplit()
{
    return g_multilineSplit;
}

std::string AppScript::GetMultilineEnd()
{
    return MultilineEnd();
}

// ---- resources -----------------------------------------------------------------------------

bool AppScript::LoadMenuResources(bool yield)
{
    // The caller's wish to yield counts only if the framework also allows a loading thread;
    // without a framework it is dropped.
    if (yield)
        yield = _framework && _framework->AllowLoadingThread();
    // The null test on _menuConfig keeps a reader that is already in place. When NoMenu() holds,
    // this block and the dialog block are both skipped, yet the resources are still reported as
    // loaded, so code running later has to test the readers for null.
    if (!_menuResourcesLoaded && !_menuConfig && !NoMenu()) {
        // The theme file is optional: without it the menu reads its own keys.
        ConfigFile* parent =
            _framework && Debug::FileExists(kThemeFile) ? _framework->GetThemeConfig() : nullptr;
        _menuConfig = new ConfigFileMenu(kMenuFile, parent, yield);
        g_multilineSplit = _menuConfig->_wrapSplit;
        MultilineEnd() = _menuConfig->_wrapEnd;
    }
    // The dialogs' readers, each over the theme file; a missing file leaves
    // its dialog unavailable.
    if (!_menuResourcesLoaded && !NoMenu()) {
        ConfigFile* skin =
            _framework && Debug::FileExists(kThemeFile) ? _framework->GetThemeConfig() : nullptr;
        // Each dialog reader follows the same pattern: it is made only if the pointer is still
        // null and the file is there. A null reader is what later makes the matching Open method
        // return no dialog.
        if (!_enterNameConfig && Debug::FileExists(kEnterNameFile))
            _enterNameConfig = new ConfigFileEnterNameDialog(kEnterNameFile, skin, yield);
        if (!_deleteNameConfig && Debug::FileExists(kDeleteNameFile))
            _deleteNameConfig = new ConfigFileDeleteNameDialog(kDeleteNameFile, skin, yield);
        if (!_rulesConfig && Debug::FileExists(kRulesFile))
            _rulesConfig = new ConfigFileRulesDialog(kRulesFile, skin, yield);
        if (!_playConfig && Debug::FileExists(kPlayFile)) {
            _playConfig = new ConfigFile(kPlayFile, skin, yield);
            _playConfig->AllowFlushes(false);
        }
        if (!_optionsConfig && Debug::FileExists(kOptionsFile)) {
            _optionsConfig = new ConfigFile(kOptionsFile, skin, yield);
            _optionsConfig->AllowFlushes(false);
        }
        if (!_highDetailConfig && Debug::FileExists(kHighDetailFile))
            _highDetailConfig = new ConfigFileHighDetailDialog(kHighDetailFile, skin, yield);
        if (!_tellAFriendConfig && Debug::FileExists(kTellAFriendFile)) {
            _tellAFriendConfig = new ConfigFileTellAFriendDialog(kTellAFriendFile, skin, yield);
            _tellAFriendConfig->AllowFlushes(false);
        }
        if (!_playAsConfig && Debug::FileExists(kPlayAsFile)) {
            _playAsConfig = new ConfigFilePlayAsDialog(kPlayAsFile, skin, yield);
            // The greeting word comes from the play-as file alone. GreetingFor puts it next to the
            // player's name, and PlayerIsSelected compares against it, so it has to be set before
            // the greeting sprite is made.
            _playingAsWord = _playAsConfig->_welcome;
        }
        // These four readers were declared with their own types, so the flush setting is applied
        // through the common base class; a reader whose file was missing is null and is passed
        // over.
        ConfigFile* readers[] = {_enterNameConfig, _deleteNameConfig, _rulesConfig, _playAsConfig};
        for (ConfigFile* reader : readers)
            if (reader)
                reader->AllowFlushes(false);
    }
    _menuResourcesLoaded = true; // last: the main thread reads the readers only after this
    return true;
}

// ---- the menu sprites ------------------------------------------------------------------------

void AppScript::SetUpButton(CastMemberButton* button, const MenuScreenButton* record, const char* name)
{
    button->SetDropShadow(record->_shadow.x, record->_shadow.y, Color(0, 0, 0), 64);
    // Clicks come back to this object through ButtonClicked, which tells the buttons apart by the
    // id given to their constructor, not by the name set below.
    button->SetButtonListener(this);
    button->SetAlpha(record->_alpha);
    button->UseTransparency(true);
    button->UsePerPixelAccuracy(record->_perPixelAccuracy);
    button->SetName(name);
}

// Builds one logo button of the distribution channel, or returns null if the channel gives it no
// position. The position found is also written back into the link record.
CastMemberButton* AppScript::MakeLinkButton(ChannelLink& link, const char* section, int id, const char* name)
{
    // The default (-1, -1) stands for "no position given". Only x is tested, so an x of -1 means
    // no button whatever y holds.
    link._pos = _menuConfig->ValueAsPoint(section, link._relPos, FrPoint(-1, -1));
    if (link._pos.x == -1)
        return nullptr;
    CastMemberButton* button =
        new CastMemberButton(_currentCast, link._image, id, link._pos.x, link._pos.y, 1);
    // A link without an address still shows its logo, but the button is disabled and gets no
    // listener, so it cannot reach ShowURL through ButtonClicked.
    if (!link._url.empty())
        button->SetButtonListener(this);
    else
        button->SetEnabled(false);
    if (!link._perPixel)
        button->SetDropShadow(link._shadow.x, link._shadow.y, Color(0, 0, 0), 64);
    button->UseTransparency(link._useColorKey);
    button->SetName(name);
    button->UsePerPixelAccuracy(link._perPixelAccuracy);
    return button;
}

CastMemberButton* AppScript::GetStartButton(int index) const
{
    // The bound of 10 is the same one CreateMenuObjects uses when it fills the array; the two must
    // change together. An index outside 0 to 9 gives null instead of reading past the array.
    return index >= 0 && index < 10 ? _startButtonSprites[index] : nullptr;
}

void AppScript::CreateMenuObjects()
{
    // The quit button doubles as the "already built" mark: step 2 sets it, so a second call
    // returns here and makes no duplicate sprites. Without a menu reader nothing is built, so
    // LoadMenuResources has to come first.
    if (_quitButtonSprite || !_menuConfig)
        return;
    ConfigFileMenu* menu = _menuConfig;

    // 1. Start buttons.
    for (size_t i = 0; i < menu->_startButtons.size() && i < 10; ++i) {
        const MenuScreenButton* record = menu->_startButtons[i];
        // Click ids of start buttons begin at 1 while the array and the sprite names begin at 0:
        // the first record becomes _startButtonSprites[0], named "startButton 0", and reports id
        // 1. Records after the tenth are ignored.
        CastMemberButton* button = new CastMemberButton(_currentCast, record->_image, static_cast<int>(i) + 1,
                                                        record->_pos.x, record->_pos.y, record->_priority);
        _startButtonSprites[i] = button;
        SetUpButton(button, record, ("startButton " + std::to_string(i)).c_str());
    }

    // 2. The fixed buttons; each takes the pointer only inside its hot rectangle.
    struct Fixed {
        // Address of the member that receives the new sprite, which lets one loop fill six
        // different members.
        CastMemberButton** sprite;
        const MenuScreenButton* record;
        int id;
        const char* name;
        int hot[4];
    };
    const Fixed fixed[] = {
        {&_playButtonSprite, menu->_playButton, kPlayButton, "PlayButton", {8, 18, 129, 34}},
        {&_rulesButtonSprite, menu->_rulesButton, kRulesButton, "RulesButton", {17, 18, 111, 40}},
        {&_optionsButtonSprite, menu->_optionsButton, kOptionsButton, "OptionsButton", {17, 18, 111, 40}},
        {&_highscoreButtonSprite,
         menu->_highscoreButton,
         kHighscoreButton,
         "HighscoreButton",
         {17, 18, 111, 40}},
        {&_creditsButtonSprite, menu->_creditsButton, kCreditsButton, "CreditsButton", {6, 16, 135, 54}},
        {&_quitButtonSprite, menu->_quitButton, kQuitButton, "QuitButton", {17, 18, 111, 40}},
    };
    for (const Fixed& f : fixed) {
        // The play button is still created and wired like the others, but its position from the
        // menu file is ignored and it goes to (805, 805) instead. Its sprite pointer is therefore
        // valid after this loop.
        const bool parked = f.id == kPlayButton;
        const int x = parked ? kParkedPlayButton : f.record->_pos.x;
        const int y = parked ? kParkedPlayButton : f.record->_pos.y;
        CastMemberButton* button =
            new CastMemberButton(_currentCast, f.record->_image, f.id, x, y, f.record->_priority);
        SetUpButton(button, f.record, f.name);
        button->SetHotRect(f.hot[0], f.hot[1], f.hot[2], f.hot[3]);
        *f.sprite = button;
    }

    // 3.-4. The logo links of the distribution channel.
    if (_vendorConfig) {
        // Either result can be null even with a channel file, since MakeLinkButton gives up when
        // no position is set. Code using these two sprites has to check them.
        _hostButtonSprite = MakeLinkButton(_vendorConfig->_hostLink, "hostlink", kHostButton, "host button");
        _distButtonSprite = MakeLinkButton(_vendorConfig->_distLink, "distlink", kDistButton, "dist button");
    }

    // 5. The update button, hidden until an update is offered.
    {
        const MenuScreenButton* record = menu->_updateButton;
        CastMemberButton* button = new CastMemberButton(_currentCast, record->_image, kUpdateButton,
                                                        record->_pos.x, record->_pos.y, record->_priority);
        button->SetDropShadow(record->_shadow.x, record->_shadow.y, Color(0, 0, 0), 64);
        button->SetButtonListener(this);
        button->UseTransparency(true);
        button->UsePerPixelAccuracy(record->_perPixelAccuracy);
        button->SetAlpha(record->_alpha);
        // Hidden as part of the setup, before the pointer is stored, so the button exists from the
        // start and only has to be shown later.
        button->Hide();
        button->SetName("UpdateButton");
        _updateButtonSprite = button;
    }

    // 6. The player-profile button.
    {
        const MenuScreenButton* record = menu->_playerButton;
        _playerButtonSprite = new CastMemberButton(_currentCast, record->_image, kPlayerButton,
                                                   record->_pos.x, record->_pos.y, record->_priority);
        SetUpButton(_playerButtonSprite, record, "PlayerButton");
    }

    // 7. The player list is tidied and the greeting is made.
    CreatePlayerTexts();
    // 8. Animations. 9. The [extras] controls.
    CreateMenuAnimations(0);
    CreateExtraControls();
    _menuBuilt = true;
}

// Adds one sprite to _menuAnims for each animation record, in the order of the records. A record
// that names its own config file is driven by that file; otherwise the sprite is a plain image
// looped with the speed and delays of the record.
void AppScript::CreateMenuAnimations(int startState)
{
    if (!_menuConfig)
        return;
    for (size_t i = 0; i < _menuConfig->_anims.size(); ++i) {
        const Anim* anim = _menuConfig->_anims[i];
        CastMemberImage* sprite = nullptr;
        if (!anim->_config.empty()) {
            sprite = new CastMemberImage(anim->_config, nullptr, nullptr, nullptr);
            sprite->StartAnimation(startState, false);
            // A position of (0, 0) means "not set" here: the sprite then stays where its own
            // config file put it. A record with only one coordinate other than zero still moves
            // it.
            if (anim->_button._pos.x != 0 || anim->_button._pos.y != 0)
                sprite->Move(anim->_button._pos.x, anim->_button._pos.y, true);
        } else {
            sprite = new CastMemberImage(_currentCast, anim->_button._image, anim->_button._pos.x,
                                         anim->_button._pos.y, anim->_button._priority, false);
            sprite->SetDropShadow(anim->_button._shadow.x, anim->_button._shadow.y, Color(0, 0, 0), 64);
            if (anim->_transparency)
                sprite->UseTransparency(true);
            // A loop count of 3 is passed on as 3, while 0 or a negative count becomes -1.
            sprite->Loop(anim->_speed, anim->_loops > 0 ? anim->_loops : -1, anim->_beginDelay,
                         anim->_loopDelay);
        }
        sprite->SetName("anAnimation " + std::to_string(i));
        _menuAnims.push_back(sprite);
    }
}

void AppScript::StartMenuMusic()
{
    if (_menuMusic)
        Music::FadeIn(_menuMusic, 500, -1, 0);
}

// ---- buttons and dialogs -----------------------------------------------------------------------

void AppScript::ButtonClicked(int id, int how)
{
    // Played before the id is looked at, so clicks that end in the default case sound too, as does
    // the call ShowCredits makes for the player button.
    Sound::Play("AU_DIALOG_SELECT", nullptr, -1, 1);
    switch (id) {
    case kQuitButton:
        ChangeState(SHELL_QUIT_REQUEST);
        break;
    case kOptionsButton:
        ShowOptions();
        break;
    case kRulesButton:
        ShowRules();
        break;
    case kHostButton:
        if (_vendorConfig)
            ShowURL(_vendorConfig->_hostLink._url);
        break;
    case kPlayerButton:
        ShowPlayAsDialog(_gameVariant);
        break;
    case kUpdateButton:
        if (_menuConfig)
            ShowUpdaterDialog(_menuConfig->_promoLink);
        break;
    case kDistButton:
        if (_vendorConfig)
            ShowURL(_vendorConfig->_distLink._url);
        break;
    // Despite its name, ShowCredits runs the start sequence: it makes sure a player is chosen,
    // looks for a save and then moves on to the game.
    case kCreditsButton:
        ShowCredits(how);
        break;
    default:
        // Start buttons, play, high scores and extra buttons are the game's.
        break;
    }
}

// Takes the pointer by reference so that the caller's member is null afterwards and a second call
// does nothing. A dialog that belongs to a cast is handed to that cast for deletion; one without a
// cast is deleted directly.
void AppScript::DropDialog(CastMemberDialog*& dialog)
{
    if (!dialog)
        return;
    if (Cast* scene = dialog->GetCast())
        scene->SafeDelete(dialog);
    else
        delete dialog;
    dialog = nullptr;
}

void AppScript::ShowOptions()
{
    // The old dialog goes first, so the member never loses track of one that is still open. The
    // new value may be null if the dialog could not be opened; ShowRules and ShowPlayAsDialog work
    // the same way.
    DropDialog(_optionsDialog);
    _optionsDialog = OpenOptionsDialog(GetCast(), kOptionsDialog);
}

void AppScript::ShowRules()
{
    DropDialog(_rulesDialog);
    _rulesDialog = OpenRulesDialog(GetCast(), kRulesDialog);
}

void AppScript::ShowPlayAsDialog(int /*variant*/)
{
    DropDialog(_playAsDialog);
    _playAsDialog = OpenPlayAsDialog(GetCast(), kPlayAsDialog);
}

CastMemberDialog* AppScript::OpenRulesDialog(Cast* scene, int dialogId)
{
    if (!_rulesConfig || !scene) {
        DebugVar2(0, "no rules dialog to show (dialog %d)", dialogId);
        return nullptr;
    }
    RulesDialog* dialog = new RulesDialog(_rulesConfig, scene, dialogId, nullptr, nullptr);
    dialog->Init(_rulesConfig, "dialog");
    dialog->Show(0, 0, -1, -1, false, 200);
    return dialog;
}

CastMemberDialog* AppScript::OpenOptionsDialog(Cast* scene, int dialogId)
{
    if (!_optionsConfig || !scene) {
        DebugVar2(0, "no options dialog to show (dialog %d)", dialogId);
        return nullptr;
    }
    // Without a framework the settings pointer is null and is passed on as such. The high-detail
    // and tell-a-friend readers may also be null here, because only the options reader is checked
    // above.
    ConfigFileGame* settings = _framework ? _framework->GetGameConfig() : nullptr;
    OptionsDialog* dialog = new OptionsDialog(_framework, this, settings, _optionsConfig, _highDetailConfig,
                                              _tellAFriendConfig, scene, dialogId, nullptr, nullptr);
    dialog->Init(_optionsConfig, "dialog");
    // Naming the class in the call turns off virtual dispatch: CastMemberDialogImage's own Show
    // runs, even if OptionsDialog overrides it. The play-as dialog is shown in the same way.
    dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 200);
    return dialog;
}

CastMemberDialog* AppScript::OpenPlayAsDialog(Cast* scene, int dialogId)
{
    // This dialog needs the player list as well as its reader and a scene, so it is refused when
    // _players is null.
    if (!_playAsConfig || !_players || !scene) {
        DebugVar2(0, "no player-profile dialog to show (dialog %d)", dialogId);
        return nullptr;
    }
    PlayAsDialog* dialog =
        new PlayAsDialog(_players, _playAsConfig, this, scene, dialogId, nullptr, _framework, nullptr, 0);
    dialog->Init(_playAsConfig, "dialog");
    dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 200);
    return dialog;
}

// Clears whichever dialog pointer refers to the given member, so that DropDialog does not later
// delete it through a stale pointer. It deletes nothing itself and hands the member back
// unchanged. A new dialog member has to be added to the table below to get the same treatment.
CastMember* AppScript::OptionsRulesCheck(CastMember* member)
{
    if (!member)
        return member;
    CastMemberDialog** dialogs[] = {&_optionsDialog, &_rulesDialog,       &_playDialog,
                                    &_playAsDialog,  &_enterNameDialog,   &_deleteConfirmDialog,
                                    &_updateDialog,  &_tellAFriendDialog, &_relaxedModeDialog};
    for (CastMemberDialog** dialog : dialogs)
        if (static_cast<CastMember*>(*dialog) == member)
            *dialog = nullptr;
    return member;
}

void AppScript::ShowURL(const std::string& url)
{
    // Full screen is left before the address is looked at, and only if there is a primary
    // animation manager that is in full screen.
    if (AnimationManager* primary = Primary())
        if (primary->IsFullScreen())
            SetFullScreen(false);
    if (!platform::IsOpenableLink(url)) {
        DebugVar2(-1, "link not opened: not an http or https address");
        return;
    }
    platform::OpenCFURLRef(url);
}

// ---- players and the start request -------------------------------------------------------------

std::string AppScript::GreetingFor(const std::string& name) const
{
    // With no name the greeting is the bare word. PlayerIsSelected relies on exactly this: a text
    // equal to _playingAsWord means that nobody is chosen.
    if (name.empty())
        return _playingAsWord;
    // If the word is "Welcome" and the name "Ann", any placement other than 0 gives "Welcome Ann"
    // and 0 gives "Ann Welcome". Without the play-as file the word comes first.
    const int placement = _playAsConfig ? _playAsConfig->_placement : 1;
    return placement != 0 ? _playingAsWord + " " + name : name + " " + _playingAsWord;
}

void AppScript::CreatePlayerTexts()
{
    if (_players) {
        const std::string current = _players->GetCurrentPlayer();
        // A current player with no value in the "players" section is forgotten before the greeting
        // is made. The name is therefore read again further down instead of reusing this copy.
        if (!current.empty() && std::string(_players->Value("players", current, "")).empty()) {
            _players->ForgetCurrentPlayer();
        }
        _players->Flush();
    }
    ConfigFileMenu* menu = _menuConfig;
    // Without a welcome font no greeting sprite is made, and _playerNameText stays null. The
    // methods that use it all handle that case, mostly by asking _players directly. An existing
    // sprite is kept.
    if (!menu || !menu->_welcomeFont || _playerNameText)
        return;
    const std::string name = _players ? _players->GetCurrentPlayer() : std::string();
    _playerNameText =
        new CastMemberText(_currentCast, GreetingFor(name), menu->_welcomeFont, menu->_welcomeColor,
                           menu->_welcomeColor, menu->_welcomeShadowColor, menu->_welcomeWidth,
                           menu->_welcomePos.x, menu->_welcomePos.y, menu->_welcomePriority);
    _playerNameText->Justify(menu->_welcomeJustify, true);
    _playerNameText->SetDropShadow(menu->_welcomeShadow.x, menu->_welcomeShadow.y, Color(0, 0, 0), 64);
    _playerNameText->SetName("PlayerNameCastMember");
}

void AppScript::SetPlayAsNames()
{
    if (!_players || !_framework)
        return;
    const std::string& name = _players->GetCurrentPlayer();
    if (!_playerNameText) {
        _framework->SetPlayerName(name);
        _framework->SetPlayerNameOnly(name);
        return;
    }
    _framework->SetPlayerFileName(name + ".plr");
    const std::string greeting = _playerNameText->GetText();
    _framework->SetPlayerName(greeting.size() > _playingAsWord.size() ? greeting.substr(_playingAsWord.size())
                                                                      : std::string());
    _framework->SetPlayerNameOnly(name);
}

// Works out the player from the name of a save file and makes that player current. Returns true
// only if the list knows the name; for an unknown name the current player stays and just the
// framework's names are refreshed.
bool AppScript::SetPlayAsNamesFromSave(const std::string& path)
{
    if (path.empty() || !_players)
        return false;
    // The file name alone: after the last folder separator of either kind.
    const size_t slash = path.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string file = path.substr(start);
    const size_t open = file.rfind('(');
    std::string name;
    if (open != std::string::npos && open > 0) {
        // Drops the bracket and the one character before it. For "saves/Ann (3).cfg" the file name
        // is "Ann (3).cfg", the bracket is at index 4, and the first three characters give "Ann".
        name = file.substr(0, open - 1);
    } else {
        const size_t dot = file.find('.');
        // Cut at the first dot, not the last: "Ann.old.cfg" gives "Ann". A name without a dot is
        // used whole.
        name = dot == std::string::npos ? file : file.substr(0, dot);
    }
    const std::string stored = _players->ContainsPlayer(name);
    if (stored.empty()) {
        SetPlayAsNames();
        return false;
    }
    // The spelling returned by the list is used from here on, not the one taken from the file
    // name.
    _players->SetCurrentPlayer(stored);
    SetPlayAsNames();
    if (_playerNameText)
        _playerNameText->SetText(GreetingFor(stored));
    return true;
}

void AppScript::UpdatePlayerRating(int rating)
{
    if (_framework)
        _framework->SetPlayerRating(rating);
}

bool AppScript::SaveHasEntries(const std::string& path)
{
    // While scrambled twins are on, a save lives in its twin alone.
    const bool exists =
        !path.empty() && (Debug::FileExists(path) ||
                          (ConfigFile::EncryptionOn() && Debug::FileExists(path + ScrambleKeys::TwinSuffix)));
    if (!exists)
        return false;
    ConfigFile save(path, ConfigFile::UserFile());
    save.AllowFlushes(false);
    // A file that merely exists is not enough: at least one section has to hold a key. Empty
    // sections count as no save, so ShowCredits then starts a new game.
    for (const std::string& section : save.GetSectionsThatStartWith(""))
        if (!save.GetKeysInSection(section).empty())
            return true;
    return false;
}

void AppScript::ShowCredits(int how)
{
    if (!PlayerIsSelected(_gameVariant)) {
        // The start is put on hold while the player dialog is open. The wish to go on afterwards
        // is noted only if _canResumeStart allows it; either way this call ends without starting.
        if (_canResumeStart)
            _startWaitsForPlayer = true;
        ButtonClicked(kPlayerButton, how);
        return;
    }
    // Old saves are deleted before the check below. The flag stays set until the new-game branch
    // clears it, so that branch is taken whatever the check finds.
    if (_deleteSavesOnStart)
        DeleteSavedFiles();
    SetPlayAsNames();
    // Only the current player's own save is looked at: the save folder, then
    // the player's file name, checked to stay inside that folder.
    bool saved = false;
    if (!_saveFilePath.empty() && _players) {
        const size_t slash = _saveFilePath.rfind('/');
        // The folder keeps its slash: "saves/old.cfg" gives "saves/", and a path without a slash
        // gives an empty folder. The player's file name is then added to this.
        const std::string folder =
            slash == std::string::npos ? std::string() : _saveFilePath.substr(0, slash + 1);
        std::string path;
        if (PlayerName::FileInFolder(folder, _players->GetCurrentPlayer(), ".cfg", path)) {
            // The member follows the current player from here on, even if the file turns out to
            // hold nothing. When the name is refused, the old path stays and the game counts as
            // not saved.
            _saveFilePath = path;
            saved = SaveHasEntries(path);
        }
    }
    RefreshForNewGame();
    if (!saved || _deleteSavesOnStart) {
        _deleteSavesOnStart = false;
        _resumingSavedGame = false;
        DropDialog(_playDialog);
        _startPending = false;
        _playDialog = CreatePlayDialog();
        // Three steps in order: an open play dialog takes over the start; without one the optional
        // start button behavior may handle it; only if that declines does the shell change to the
        // game here.
        if (!_playDialog && !HandleOptionalStartButtonBehavior())
            ChangeState(SHELL_MENU_TO_GAME);
        return;
    }
    _startPending = false;
    // Set before the state change so that it already holds when the game state begins; the
    // new-game branch sets it to false at the same stage.
    _resumingSavedGame = true;
    SetPlayAsNames();
    if (!HandleOptionalStartButtonBehavior())
        ChangeState(SHELL_MENU_TO_GAME);
}

// Returns true in all cases. A cancelled dialog, or a missing player list, leaves the current
// player and the greeting as they were.
bool AppScript::PlayAsDialogClosed(bool ok, const std::string& name)
{
    if (!ok || !_players)
        return true;
    _players->SetCurrentPlayer(name);
    // The greeting is changed before SetPlayAsNames runs, because that method reads the player's
    // name back out of the displayed text.
    if (_playerNameText)
        _playerNameText->SetText(GreetingFor(name));
    SetPlayAsNames();
    return true;
}

bool AppScript::PlayerIsSelected(int /*variant*/)
{
    // Without a greeting sprite the player list decides. With one, the displayed text does, so the
    // sprite has to be kept in step with the current player.
    if (!_playerNameText)
        return _players && !_players->GetCurrentPlayer().empty();
    const std::string text = _playerNameText->GetText();
    return !text.empty() && text != _playingAsWord;
}

bool AppScript::HandleUpdate(bool /*required*/, const std::string& /*url*/, const std::string& /*message*/)
{
    return false;
}

// ---- the loading text --------------------------------------------------------------------------

void AppScript::ShowLoadingText()
{
    if (_loadingConfigFailed)
        return;
    if (!_loadingConfig) {
        _loadingConfig = new ConfigFile(kLoadingFile, ConfigFile::QuietFile());
        if (_loadingConfig->NumErrors() > 0) {
            delete _loadingConfig;
            _loadingConfig = nullptr;
            // Remembered so that a bad or absent loading file is tried once and not read again on
            // every call.
            _loadingConfigFailed = true;
            return;
        }
        _loadingConfig->AllowFlushes(false);
    }
    if (_loadingTextShown)
        return;
    // With no current cast the method leaves before the shown flag is set, so a later call can
    // still bring up the text.
    Cast* shown = GetCast();
    if (!shown)
        return;
    // A reference to the member pointer, so the sprite created below is stored in the right one.
    // Any cast other than the menu's counts as the game's. Each sprite is made once and restarted
    // on later calls.
    CastMemberTextImage*& sprite = shown == &_menuCast ? _menuLoadingText : _gameLoadingText;
    if (!sprite)
        sprite = new CastMemberTextImage("", _loadingConfig, nullptr, nullptr);
    sprite->StartAnimation(0, false);
    _loadingTextShown = true;
}

void AppScript::EndLoadingText()
{
    // The cast is asked whether it still contains the sprite before its state is changed. The flag
    // is cleared even if neither sprite qualifies, which lets ShowLoadingText run again.
    if (GetCast() == &_menuCast && _menuLoadingText && _menuCast.Contains(_menuLoadingText))
        _menuLoadingText->ChangeState(100);
    else if (_gameCast && _gameLoadingText && _gameCast->Contains(_gameLoadingText))
        _gameLoadingText->ChangeState(100);
    _loadingTextShown = false;
}
