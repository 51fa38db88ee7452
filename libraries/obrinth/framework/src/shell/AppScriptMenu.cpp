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
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberTextImage.h"

namespace {

// Wrapping settings of dialog text boxes, copied from the menu file by the
// menu loader before it reports the menu resources as loaded.
int g_multilineSplit = 0;
std::string& MultilineEnd()
{
    static std::string end;
    return end;
}

const char* const kMenuFile = "cfg/menu.cfg";
const char* const kLoadingFile = "cfg/loading.cfg";
const char* const kThemeFile = "cfg/skin.cfg";
const int kParkedPlayButton = 805; // outside any screen, whatever menu.cfg says

} // namespace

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
    if (yield)
        yield = _framework && _framework->AllowLoadingThread();
    if (!_menuResourcesLoaded && !_menuConfig && !NoMenu()) {
        // The theme file is optional: without it the menu reads its own keys.
        ConfigFile* parent =
            _framework && Debug::FileExists(kThemeFile) ? _framework->GetThemeConfig() : nullptr;
        _menuConfig = new ConfigFileMenu(kMenuFile, parent, yield);
        g_multilineSplit = _menuConfig->_wrapSplit;
        MultilineEnd() = _menuConfig->_wrapEnd;
    }
    // The dialogs' readers arrive with the dialogs.
    _menuResourcesLoaded = true; // last: the main thread reads the readers only after this
    return true;
}

// ---- the menu sprites ------------------------------------------------------------------------

void AppScript::SetUpButton(CastMemberButton* button, const MenuScreenButton* record, const char* name)
{
    button->SetDropShadow(record->_shadow.x, record->_shadow.y, Color(0, 0, 0), 64);
    button->SetButtonListener(this);
    button->SetAlpha(record->_alpha);
    button->UseTransparency(true);
    button->UsePerPixelAccuracy(record->_perPixelAccuracy);
    button->SetName(name);
}

CastMemberButton* AppScript::MakeLinkButton(ChannelLink& link, const char* section, int id, const char* name)
{
    link._pos = _menuConfig->ValueAsPoint(section, link._relPos, FrPoint(-1, -1));
    if (link._pos.x == -1)
        return nullptr;
    CastMemberButton* button = new CastMemberButton(_currentCast, link._image, id, link._pos.x, link._pos.y, 1);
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
    return index >= 0 && index < 10 ? _startButtonSprites[index] : nullptr;
}

void AppScript::CreateMenuObjects()
{
    if (_quitButtonSprite || !_menuConfig)
        return;
    ConfigFileMenu* menu = _menuConfig;

    // 1. Start buttons.
    for (size_t i = 0; i < menu->_startButtons.size() && i < 10; ++i) {
        const MenuScreenButton* record = menu->_startButtons[i];
        CastMemberButton* button = new CastMemberButton(_currentCast, record->_image, static_cast<int>(i) + 1,
                                                        record->_pos.x, record->_pos.y, record->_priority);
        _startButtonSprites[i] = button;
        SetUpButton(button, record, ("startButton " + std::to_string(i)).c_str());
    }

    // 2. The fixed buttons; each takes the pointer only inside its hot rectangle.
    struct Fixed {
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
        {&_highscoreButtonSprite, menu->_highscoreButton, kHighscoreButton, "HighscoreButton", {17, 18, 111, 40}},
        {&_creditsButtonSprite, menu->_creditsButton, kCreditsButton, "CreditsButton", {6, 16, 135, 54}},
        {&_quitButtonSprite, menu->_quitButton, kQuitButton, "QuitButton", {17, 18, 111, 40}},
    };
    for (const Fixed& f : fixed) {
        const bool parked = f.id == kPlayButton;
        const int x = parked ? kParkedPlayButton : f.record->_pos.x;
        const int y = parked ? kParkedPlayButton : f.record->_pos.y;
        CastMemberButton* button = new CastMemberButton(_currentCast, f.record->_image, f.id, x, y,
                                                        f.record->_priority);
        SetUpButton(button, f.record, f.name);
        button->SetHotRect(f.hot[0], f.hot[1], f.hot[2], f.hot[3]);
        *f.sprite = button;
    }

    // 3.-4. The logo links of the distribution channel.
    if (_vendorConfig) {
        _hostButtonSprite = MakeLinkButton(_vendorConfig->_hostLink, "hostlink", kHostButton, "host button");
        _distButtonSprite = MakeLinkButton(_vendorConfig->_distLink, "distlink", kDistButton, "dist button");
    }

    // 5. The update button, hidden until an update is offered.
    {
        const MenuScreenButton* record = menu->_updateButton;
        CastMemberButton* button = new CastMemberButton(_currentCast, record->_image, kUpdateButton, record->_pos.x,
                                                        record->_pos.y, record->_priority);
        button->SetDropShadow(record->_shadow.x, record->_shadow.y, Color(0, 0, 0), 64);
        button->SetButtonListener(this);
        button->UseTransparency(true);
        button->UsePerPixelAccuracy(record->_perPixelAccuracy);
        button->SetAlpha(record->_alpha);
        button->Hide();
        button->SetName("UpdateButton");
        _updateButtonSprite = button;
    }

    // 6. The player-profile button.
    {
        const MenuScreenButton* record = menu->_playerButton;
        _playerButtonSprite = new CastMemberButton(_currentCast, record->_image, kPlayerButton, record->_pos.x,
                                                   record->_pos.y, record->_priority);
        SetUpButton(_playerButtonSprite, record, "PlayerButton");
    }

    // 7. The player texts come with the player-profile layer.
    // 8. Animations. 9. The [extras] controls come with the dialog controls.
    CreateMenuAnimations(0);
    _menuBuilt = true;
}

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
            if (anim->_button._pos.x != 0 || anim->_button._pos.y != 0)
                sprite->Move(anim->_button._pos.x, anim->_button._pos.y, true);
        } else {
            sprite = new CastMemberImage(_currentCast, anim->_button._image, anim->_button._pos.x,
                                         anim->_button._pos.y, anim->_button._priority, false);
            sprite->SetDropShadow(anim->_button._shadow.x, anim->_button._shadow.y, Color(0, 0, 0), 64);
            if (anim->_transparency)
                sprite->UseTransparency(true);
            sprite->Loop(anim->_speed, anim->_loops > 0 ? anim->_loops : -1, anim->_beginDelay, anim->_loopDelay);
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
    case kCreditsButton:
        ShowCredits(how);
        break;
    default:
        // Start buttons, play, high scores and extra buttons are the game's.
        break;
    }
}

namespace {

// Deletes a dialog the shell showed before: through its scene when it is in
// one, else directly.
void DropDialog(CastMemberDialog*& dialog)
{
    if (!dialog)
        return;
    if (Cast* scene = dialog->GetCast())
        scene->SafeDelete(dialog);
    else
        delete dialog;
    dialog = nullptr;
}

} // namespace

void AppScript::ShowOptions()
{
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

CastMemberDialog* AppScript::OpenRulesDialog(Cast* /*scene*/, int dialogId)
{
    DebugVar2(0, "no rules dialog to show (dialog %d)", dialogId);
    return nullptr;
}

CastMemberDialog* AppScript::OpenOptionsDialog(Cast* /*scene*/, int dialogId)
{
    DebugVar2(0, "no options dialog to show (dialog %d)", dialogId);
    return nullptr;
}

CastMemberDialog* AppScript::OpenPlayAsDialog(Cast* /*scene*/, int dialogId)
{
    DebugVar2(0, "no player-profile dialog to show (dialog %d)", dialogId);
    return nullptr;
}

CastMember* AppScript::OptionsRulesCheck(CastMember* member)
{
    if (!member)
        return member;
    CastMemberDialog** dialogs[] = {&_optionsDialog, &_rulesDialog, &_playDialog};
    for (CastMemberDialog** dialog : dialogs)
        if (static_cast<CastMember*>(*dialog) == member)
            *dialog = nullptr;
    return member;
}

void AppScript::ShowURL(const std::string& url)
{
    if (!platform::IsOpenableLink(url)) {
        DebugVar2(-1, "link not opened: not an http or https address");
        return;
    }
    platform::OpenCFURLRef(url);
}

// ---- players and the start request -------------------------------------------------------------

void AppScript::SetPlayAsNames()
{
    if (!_players || !_framework)
        return;
    const std::string& name = _players->GetCurrentPlayer();
    _framework->SetPlayerName(name);
    _framework->SetPlayerNameOnly(name);
}

bool AppScript::SetPlayAsNamesFromSave(const std::string& /*path*/)
{
    return false;
}

void AppScript::UpdatePlayerRating(int rating)
{
    if (_framework)
        _framework->SetPlayerRating(rating);
}

void AppScript::ShowCredits(int /*how*/)
{
    // The start request (player check, play-mode dialog) arrives with the
    // player texts; a game script handles the start buttons itself.
    DebugVar2(0, "start request: no start request handler in this build");
}

bool AppScript::PlayAsDialogClosed(bool /*ok*/, const std::string& /*name*/)
{
    return false;
}

bool AppScript::PlayerIsSelected(int /*variant*/)
{
    return _players && !_players->GetCurrentPlayer().empty();
}

void AppScript::ShowUpdaterDialog(const std::string& /*reply*/)
{
    DebugVar2(0, "no update dialog to show");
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
        _loadingConfig = new ConfigFile(kLoadingFile, false, false, false, true, false);
        if (_loadingConfig->NumErrors() > 0) {
            delete _loadingConfig;
            _loadingConfig = nullptr;
            _loadingConfigFailed = true;
            return;
        }
        _loadingConfig->AllowFlushes(false);
    }
    if (_loadingTextShown)
        return;
    Cast* shown = GetCast();
    if (!shown)
        return;
    CastMemberTextImage*& sprite = shown == &_menuCast ? _menuLoadingText : _gameLoadingText;
    if (!sprite)
        sprite = new CastMemberTextImage("", _loadingConfig, nullptr, nullptr);
    sprite->StartAnimation(0, false);
    _loadingTextShown = true;
}

void AppScript::EndLoadingText()
{
    if (GetCast() == &_menuCast && _menuLoadingText && _menuCast.Contains(_menuLoadingText))
        _menuLoadingText->ChangeState(100);
    else if (_gameCast && _gameLoadingText && _gameCast->Contains(_gameLoadingText))
        _gameLoadingText->ChangeState(100);
    _loadingTextShown = false;
}
