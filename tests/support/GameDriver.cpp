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
#include "hud/CLeftPanel.h"
#include "platform/Platform.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"
#include "shell/AppScript.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberButton.h"
#include "FakeClock.h"
#include "PushedInput.h"

namespace testsupport {

namespace {

constexpr Uint32 kFrameMs = 10;
constexpr Uint32 kWaitFrameMs = 50;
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
    // The _user member is built before this body runs, so the path already leads to the temporary
    // folder. The settings must be there before Launch() starts the game.
    WriteFile(platform::GetApplicationSupportFolder() + "game.cfg",
              "[game]\nfullscreen=0\nallowloadingthread=1\nwindowsdelay=0\n");
}

GameDriver::~GameDriver()
{
    // The game goes first, while the driven clock and the working folder still hold for its exit
    // code.
    Shutdown();
    _clock.reset();
    _cwd.reset();
}

bool GameDriver::Launch()
{
    // Stored before OnInit runs, so that Shutdown() still ends and deletes a game whose start
    // failed.
    _game = new TheGame();
    if (!_game->OnInit(0, nullptr))
        return false;
    _script = dynamic_cast<TheScript*>(_game->GetScript());
    _seeded = false;
    return _script != nullptr;
}

void GameDriver::Shutdown()
{
    // Makes a second call harmless: GameDriverTest::TearDown() and the destructor both come here.
    // It also covers a driver that was never launched.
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
    return Step(kFrameMs);
}

bool GameDriver::Step(Uint32 ms)
{
    // Time moves before the pass, so the pass already runs at the new tick.
    Ticks() += ms;
    // Tested before the pass, so the first step that begins in the menu state replaces the menu's
    // seeds. It happens once per Launch(); coming back to the menu later does not seed again.
    if (!_seeded && _script->GetState() == AppScript::SHELL_MENU_NEWS) {
        Framework::SetSeed(kSeed);
        // The twister (a new player's id) too: the framework seeds it from
        // the time its start took.
        Framework::SeedRandom32(kSeed);
        _seeded = true;
    }
    ++_frames;
    return Application::RunPass(_game);
}

void GameDriver::RunIn(const std::string& resources)
{
    // The old scope ends before the new one begins. A lone reset(new ...) would construct the new
    // one first and destroy the old one after it, so the two would unwind out of order.
    _cwd.reset();
    _cwd.reset(new ScopedChdir(resources));
}

bool GameDriver::StartNewGame(const std::string& player)
{
    // The new player is added only once the menu is up with no dialog over it.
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
    return RunUntil([&] { return _script->CurrentScreen == TheScript::kCutsceneScreen; });
}

void GameDriver::Run(Uint32 ms)
{
    // Rounds up to whole frames: Run(25) makes 3 frames, 30 ms. Frame()'s result is dropped, so a
    // loop that has ended goes unnoticed here; RunUntil() does report it.
    for (Uint32 t = 0; t < ms; t += kFrameMs)
        Frame();
}

void GameDriver::Wait(Uint32 ms)
{
    // Rounds up as Run() does, in longer steps: Wait(120) makes 3 passes and moves the clock 150
    // ms.
    for (Uint32 t = 0; t < ms; t += kWaitFrameMs)
        Step(kWaitFrameMs);
}

bool GameScreenCovered(TheScript* script)
{
    // A next state of -1 means that no change of state is requested.
    return (script->loadingSplash && script->loadingSplash->IsVisible()) ||
           script->GetState() == TheScript::APPSTATE_GAME_SEARCH_SWITCH || script->GetNextState() != -1;
}

bool GameDriver::RunUntil(const std::function<bool()>& done, Uint32 maxMs)
{
    // The condition is tested before each frame, so one that already holds costs no time, and once
    // more after the last frame. With maxMs 3000 at most 300 frames run. When the loop ends, the
    // answer is false without another test.
    for (Uint32 t = 0; t < maxMs; t += kFrameMs) {
        if (done())
            return true;
        if (!Frame())
            return false;
    }
    return done();
}

void GameDriver::Settle()
{
    int quiet = 0;
    RunUntil([&] {
        // Ten uncovered checks in a row are needed; a single covered one starts the count again.
        // The result of RunUntil() is dropped, so a screen that stays covered ends the wait at the
        // default limit without a failure.
        quiet = Covered() ? 0 : quiet + 1;
        return quiet >= 10;
    });
}

void GameDriver::PushQuit()
{
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    Push(quit);
}

void GameDriver::Move(int x, int y, Uint8 held)
{
    testsupport::PushPointerMove(x, y, held);
}

void GameDriver::Button(bool down, int x, int y)
{
    testsupport::PushButton(down, x, y);
}

void GameDriver::Click(int x, int y)
{
    // The callback lets the helper pass time by running real frames, so the game can take in the
    // events between pushes.
    testsupport::PushClick(x, y, [this](Uint32 ms) { Run(ms); });
    ++_clicks;
}

void GameDriver::Drag(int x0, int y0, int x1, int y1)
{
    testsupport::PushDrag(x0, y0, x1, y1, [this](Uint32 ms) { Run(ms); });
    ++_clicks;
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
    // Converts in place: x and y go in as scene coordinates and come out as window coordinates,
    // which the bounds below need.
    GameDriver::ToWindow(member, x, y);
    return x >= 0 && y >= 0 && x < 800 && y < 600;
}

} // namespace

CastMember* GameDriver::FrontAt(Cast* scene, int x, int y)
{
    // The first match wins, so this relies on the cast listing its nearest sprite first. Hidden
    // sprites, those that take no input and those without a picture at the point let the press
    // through to the next.
    for (CastMember* member : scene->GetCastMembers())
        if (member->IsVisible() && member->AllowInput() && member->Contains(x, y) && member->OnPixel(x, y))
            return member;
    return nullptr;
}

bool GameDriver::FreePoint(CastMember* member, int& x, int& y, bool inFront)
{
    Cast* scene = member->GetCast();
    Rectangle* rect = member->GetRect();
    if (!scene || !rect)
        return false;
    const int cx = rect->x + rect->w / 2;
    const int cy = rect->y + rect->h / 2;
    bool found = false;
    int best = 0;
    // Tries every third pixel in both directions, starting one pixel in. A sprite at (100, 50) of
    // 20 by 10 has its middle at (110, 55); the rows tried are 51, 54 and 57, so (110, 54) wins if
    // it answers, at squared distance 1. A free patch narrower than the grid can be missed. x and
    // y stay untouched when nothing is found.
    for (int py = rect->y + 1; py < rect->y + rect->h; py += 3)
        for (int px = rect->x + 1; px < rect->x + rect->w; px += 3) {
            const int distance = (px - cx) * (px - cx) + (py - cy) * (py - cy);
            // The cheap distance test comes before the pixel tests. On a tie the point found first
            // stays.
            if (found && distance >= best)
                continue;
            // With inFront the sprite must be the one FrontAt() picks, so it must also be visible
            // and take input. Without it only the sprite's own shape counts, whatever lies over
            // it.
            if (inFront ? FrontAt(scene, px, py) != member
                        : !(member->Contains(px, py) && member->OnPixel(px, py)))
                continue;
            found = true;
            best = distance;
            x = px;
            y = py;
        }
    return found;
}

bool GameDriver::ClickMember(CastMember* member, bool inFront)
{
    int x = 0;
    int y = 0;
    if (!member || !FreePoint(member, x, y, inFront))
        return false;
    ToWindow(member, x, y);
    if (x < 0 || y < 0 || x >= 800 || y >= 600)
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
    // Both ends are checked before anything is pushed, so a refused drag leaves no button held.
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
        // The loop is left right after the click, because the frames run by it may close the
        // dialog whose buttons are being walked.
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

void GameDriver::ClickEveryClue()
{
    CSearchScreen* screen = _script->searchScreen;
    ASSERT_NE(screen, nullptr);
    // Counts clicks that removed no item, over the whole search and not in a row. The fifth ends
    // the loop, and the final assertion then fails instead of the test running on forever.
    int misses = 0;
    while (!screen->clueItems.empty() && misses < 5) {
        ASSERT_TRUE(RunUntil([&] { return screen->GetState() == CSearchScreen::kStatePlaying; }));
        const size_t before = screen->clueItems.size();
        CSearchScreenItem* item = nullptr;
        // Items covered by others are passed over for now; clicking a free one may uncover them
        // for a later round.
        for (CSearchScreenItem* candidate : screen->clueItems) {
            int x = 0;
            int y = 0;
            if (FreePoint(candidate, x, y, true)) {
                item = candidate;
                break;
            }
        }
        ASSERT_NE(item, nullptr) << "a clue item lies free to be clicked";
        ClickMember(item, true);
        // Success is read from the list growing shorter, for which the game gets up to 3000 ms.
        // The item pointer is not used after this, since a found item may be gone.
        RunUntil([&] { return screen->clueItems.size() < before; }, 3000);
        misses += screen->clueItems.size() < before ? 0 : 1;
    }
    ASSERT_TRUE(screen->clueItems.empty()) << "every clue item was found by its click";
}

void GameDriver::LeaveForMainMenu(const std::function<void()>& underPauseMenu)
{
    ASSERT_TRUE(ClickMember(_script->GetLeftPanel()->menuButton));
    Run(800);
    if (underPauseMenu)
        underPauseMenu();
    // Looked up only after the callback, which may have run frames of its own.
    CastMemberDialog* pause = OpenDialog();
    ASSERT_NE(pause, nullptr) << "the pause menu";
    ASSERT_TRUE(PressDialogButton(pause, TheScript::kPauseMainMenu));
    Run(800);
    CastMemberDialog* question = OpenDialog();
    ASSERT_NE(question, nullptr) << "the main-menu question";
    ASSERT_TRUE(PressDialogButton(question, 1)) << "Yes";
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS; }, 20000));
}

CMTarsiScreen* GameDriver::Current() const
{
    return ShownScreen(_script);
}

CastMemberDialog* GameDriver::OpenDialog() const
{
    // Searched in this order, so a dialog of the current screen comes before one of the game
    // scene, and that before the menu's. The first slot stays null when no screen is shown.
    Cast* scenes[3] = {nullptr, _script->GetGameCast(), _script->GetMenuCast()};
    if (CMTarsiScreen* screen = Current())
        scenes[0] = screen->GetScreenCast();
    for (Cast* scene : scenes)
        if (scene && scene->GetDialog())
            return scene->GetDialog();
    return nullptr;
}

void GameDriver::Snapshot(const std::string& name)
{
    // Without a video surface nothing is written. A second picture of the same name replaces the
    // first.
    if (SDL_Surface* screen = SDL_GetVideoSurface())
        SDL_SaveBMP(screen, (OutputDir() + "/" + name + ".bmp").c_str());
}

} // namespace testsupport
