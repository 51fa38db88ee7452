// The real game on a driven clock (see GameDriver.h).
#include "GameDriver.h"

#include <gtest/gtest.h>

#include "app/Application.h"
#include "app/Framework.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFilePlayers.h"
#include "game/controller/ShownScreen.h"
#include "platform/Platform.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "screens/search/CSearchScreen.h"
#include "shell/AppScript.h"
#include "sprites/CastMember.h"
#include "FakeClock.h"
#include "PushedInput.h"

namespace testsupport {

namespace {

constexpr Uint32 kFrameMs = 10;
// The generator's seed once the menu has seeded it from the wall clock.
constexpr unsigned kSeed = 36;

constexpr Uint32 kStartTicks = 400000;

Uint32& Ticks()
{
    return GameTicks();
}

} // namespace

GameDriver::GameDriver()
{
    UseDummyDrivers();
    _cwd.reset(new ScopedChdir(ResourcesDir()));
    _clock.reset(new ScopedFakeClock(kStartTicks));
    WriteFile(platform::GetApplicationSupportFolder() + "game.cfg",
              "[game]\nfullscreen=0\nallowloadingthread=1\nwindowsdelay=0\n");
}

GameDriver::~GameDriver()
{
    Shutdown();
    _clock.reset();
    _cwd.reset();
}

bool GameDriver::Launch()
{
    _game = new TheGame();
    if (!_game->OnInit(0, nullptr))
        return false;
    _script = dynamic_cast<TheScript*>(_game->GetScript());
    _seeded = false;
    return _script != nullptr;
}

void GameDriver::Shutdown()
{
    if (!_game)
        return;
    _game->OnExit();
    delete _game;
    _game = nullptr;
    _script = nullptr;
    Framework::ExitChecks();
}

bool GameDriver::Frame()
{
    Ticks() += kFrameMs;
    if (!_seeded && _script->GetState() == AppScript::SHELL_MENU_NEWS) {
        Framework::SetSeed(kSeed);
        _seeded = true;
    }
    return Application::RunPass(_game);
}

bool GameDriver::StartNewGame(const std::string& player)
{
    if (!RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS && !OpenDialog(); }))
        return false;
    ConfigFilePlayers* players = _script->GetPlayers();
    if (!players || !players->AddPlayer(player))
        return false;
    _script->PlayAsDialogClosed(true, player);
    _script->ShowCredits(1);
    Run(600);
    if (!_script->GetPlayDialog() || !_script->GetPlayDialog()->EnterKeyPressed())
        return false;
    return RunUntil([&] { return _script->CurrentScreen == TheScript::SCREEN_CUTSCENE; });
}

void GameDriver::Run(Uint32 ms)
{
    for (Uint32 t = 0; t < ms; t += kFrameMs)
        Frame();
}

bool GameWaitsForWorkers(TheScript* script)
{
    // The menu's and then the game's resources load on the shell's worker.
    if (!script->gameResourcesLoaded)
        return true;
    CSearchScreen* search = script->searchScreen;
    return search && !search->propsLoading.empty();
}

bool GameScreenCovered(TheScript* script)
{
    return (script->loadingSplash && script->loadingSplash->IsVisible()) ||
           script->GetState() == TheScript::APPSTATE_GAME_SEARCH_SWITCH || script->GetNextState() != -1;
}

bool GameDriver::RunUntil(const std::function<bool()>& done, Uint32 maxMs)
{
    for (Uint32 t = 0; t < maxMs; t += kFrameMs) {
        if (done())
            return true;
        if (!Frame())
            return false;
    }
    return done();
}

void GameDriver::Move(int x, int y)
{
    testsupport::PushPointerMove(x, y);
}

void GameDriver::Button(bool down, int x, int y)
{
    testsupport::PushButton(down, x, y);
}

void GameDriver::Click(int x, int y)
{
    testsupport::PushClick(x, y, [this](Uint32 ms) { Run(ms); });
}

void GameDriver::Drag(int x0, int y0, int x1, int y1)
{
    testsupport::PushDrag(x0, y0, x1, y1, [this](Uint32 ms) { Run(ms); });
}

void GameDriver::Key(SDLKey key, Uint16 unicode)
{
    testsupport::PushKeyPress(key, unicode, [this](Uint32 ms) { Run(ms); });
}

void GameDriver::Type(const std::string& text)
{
    testsupport::PushText(text, [this](Uint32 ms) { Run(ms); });
}

void GameDriver::ToWindow(CastMember* member, int& x, int& y)
{
    testsupport::SceneToWindow(member, x, y);
}

namespace {

// The middle of the sprite in window coordinates; false when it is missing
// or lies off the window.
bool MiddleInWindow(CastMember* member, int& x, int& y)
{
    if (!member || !member->GetRect())
        return false;
    x = member->GetRect()->x + member->GetRect()->w / 2;
    y = member->GetRect()->y + member->GetRect()->h / 2;
    GameDriver::ToWindow(member, x, y);
    return x >= 0 && y >= 0 && x < 800 && y < 600;
}

} // namespace

bool GameDriver::ClickMember(CastMember* member)
{
    int x = 0;
    int y = 0;
    if (!MiddleInWindow(member, x, y))
        return false;
    Click(x, y);
    return true;
}

bool GameDriver::DragMember(CastMember* member, CastMember* onto)
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    if (!MiddleInWindow(member, x0, y0) || !MiddleInWindow(onto, x1, y1))
        return false;
    Drag(x0, y0, x1, y1);
    return true;
}

bool GameDriver::PressDialogButton(CastMemberDialog* dialog, int id)
{
    if (!dialog)
        return false;
    for (DialogItem* button : dialog->GetButtons()) {
        if (button->GetInactive() || (id != -1 && button->GetID() != id))
            continue;
        int x = 0;
        int y = 0;
        testsupport::DialogItemToWindow(dialog, button, x, y);
        Click(x, y);
        return true;
    }
    return false;
}

CastMember* GameDriver::FindById(Cast* scene, int id)
{
    if (!scene)
        return nullptr;
    for (CastMember* member : scene->GetCastMembers())
        if (member->GetID() == id && member->IsVisible())
            return member;
    return nullptr;
}

CastMemberDialog* GameDriver::OpenDialog()
{
    Cast* scenes[3] = {nullptr, _script->GetGameCast(), _script->GetMenuCast()};
    if (CMTarsiScreen* screen = ShownScreen(_script))
        scenes[0] = screen->GetScreenCast();
    for (Cast* scene : scenes)
        if (scene && scene->GetDialog())
            return scene->GetDialog();
    return nullptr;
}

void GameDriver::Snapshot(const std::string& name)
{
    if (SDL_Surface* screen = SDL_GetVideoSurface())
        SDL_SaveBMP(screen, (OutputDir() + "/" + name + ".bmp").c_str());
}

} // namespace testsupport
