#pragma once
// A search played the way a player plays it: the real game object and its
// main loop (Application::RunPass) on a driven clock (game time and input
// time move 10 ms a frame), every press and key an SDL event pushed into the
// queue the loop polls. A new player is made in the menu's profile dialog,
// skips the intro, closes the journal and opens the camp from the map; from
// there a test clicks what lies in the scene, opens the pause menu, closes
// the window, or comes back through the menu's Play button.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Application.h"
#include "app/Framework.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "game/controller/ShownScreen.h"
#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanel.h"
#include "platform/Platform.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"
#include "screens/search/CSearchScreenProp.h"
#include "shell/AppScript.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberButton.h"
#include "state/CDKGameStateData.h"
#include "state/CGameTime.h"
#include "FakeClock.h"
#include "GameDriver.h"
#include "PushedInput.h"

namespace searchbyhand {

constexpr Uint32 kFrameMs = 10;
constexpr Uint32 kWaitFrameMs = 50;
const char* const kPlayer = "Rosa";
const char* const kCamp = "BaseCamp";

inline Uint32& Ticks()
{
    return testsupport::GameTicks();
}

class SearchByHand : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::UseDummyDrivers();
        _cwd.reset(new testsupport::ScopedChdir(testsupport::ResourcesDir()));
        _clock.reset(new testsupport::ScopedFakeClock(300000));
        testsupport::WriteFile(platform::GetApplicationSupportFolder() + "game.cfg",
                               "[game]\nfullscreen=0\nallowloadingthread=1\nwindowsdelay=0\n");
    }
    void TearDown() override
    {
        Shutdown();
        _clock.reset();
        _cwd.reset();
    }

    // ---- the program ----
    void Launch()
    {
        _game = new TheGame();
        ASSERT_TRUE(_game->OnInit(0, nullptr));
        _script = dynamic_cast<TheScript*>(_game->GetScript());
        ASSERT_NE(_script, nullptr);
    }
    // What main does once the loop has ended.
    void Shutdown()
    {
        if (!_game)
            return;
        _game->OnExit();
        delete _game;
        _game = nullptr;
        _script = nullptr;
        Framework::ExitChecks();
    }
    // The window closed: the loop sees the quit event and ends.
    void CloseWindow()
    {
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        Push(quit);
        EXPECT_FALSE(Frame()) << "closing the window ends the loop";
        Shutdown();
    }
    bool Frame()
    {
        Ticks() += kFrameMs;
        return Application::RunPass(_game);
    }
    // Frames until the condition holds (at most maxMs of game time). The
    // workers' loads (the game's resources, the props' pictures) end within
    // the frame that handed them over: the frame loop waits for them.
    bool RunUntil(const std::function<bool()>& done, Uint32 maxMs = 30000)
    {
        for (Uint32 t = 0; t < maxMs; t += kFrameMs) {
            if (done())
                return true;
            if (!Frame())
                return false;
        }
        return done();
    }
    void Run(Uint32 ms)
    {
        for (Uint32 t = 0; t < ms; t += kFrameMs)
            Frame();
    }
    // The player waits before the next move: nothing is watched meanwhile,
    // so the frames are as long as a slow machine's.
    void Wait(Uint32 ms)
    {
        for (Uint32 t = 0; t < ms; t += kWaitFrameMs) {
            Ticks() += kWaitFrameMs;
            Application::RunPass(_game);
        }
    }
    bool Waiting() { return testsupport::GameWaitsForWorkers(_script); }
    bool Covered() { return testsupport::GameScreenCovered(_script); }
    // The current screen shown and the loading splash gone for 100 ms.
    void Settle()
    {
        int quiet = 0;
        RunUntil([&] {
            quiet = Covered() ? 0 : quiet + 1;
            return quiet >= 10;
        });
    }

    // ---- the player's hands ----
    void Push(SDL_Event event) { SDL_PushEvent(&event); }
    void Move(int x, int y) { testsupport::PushPointerMove(x, y); }
    void Button(bool down, int x, int y) { testsupport::PushButton(down, x, y); }
    void Click(int x, int y)
    {
        testsupport::PushClick(x, y, [this](Uint32 ms) { Run(ms); });
    }
    void Key(SDLKey key, Uint16 unicode = 0)
    {
        testsupport::PushKeyPress(key, unicode, [this](Uint32 ms) { Run(ms); });
    }
    void Type(const std::string& text)
    {
        testsupport::PushText(text, [this](Uint32 ms) { Run(ms); });
    }

    // ---- seeing the screen ----
    // A point of the sprite in window coordinates: hosted scenes lie where
    // their host sprite lies.
    static void ToWindow(CastMember* member, int& x, int& y) { testsupport::SceneToWindow(member, x, y); }
    static CastMember* FrontAt(Cast* scene, int x, int y)
    {
        for (CastMember* member : scene->GetCastMembers())
            if (member->IsVisible() && member->AllowInput() && member->Contains(x, y) &&
                member->OnPixel(x, y))
                return member;
        return nullptr;
    }
    // A point of the sprite nearest its middle (scene coordinates) that it
    // answers, on its picture; when strict, only where no nearer sprite's
    // picture of its scene answers first. False when there is none.
    static bool FreePoint(CastMember* member, int& x, int& y, bool strict)
    {
        Cast* scene = member->GetCast();
        Rectangle* rect = member->GetRect();
        if (!scene || !rect)
            return false;
        const int cx = rect->x + rect->w / 2;
        const int cy = rect->y + rect->h / 2;
        bool found = false;
        int best = 0;
        for (int py = rect->y + 1; py < rect->y + rect->h; py += 3)
            for (int px = rect->x + 1; px < rect->x + rect->w; px += 3) {
                const int distance = (px - cx) * (px - cx) + (py - cy) * (py - cy);
                if (found && distance >= best)
                    continue;
                if (strict ? FrontAt(scene, px, py) != member
                           : !(member->Contains(px, py) && member->OnPixel(px, py)))
                    continue;
                found = true;
                best = distance;
                x = px;
                y = py;
            }
        return found;
    }
    bool ClickMember(CastMember* member, bool strict = false)
    {
        int x = 0;
        int y = 0;
        if (!member || !FreePoint(member, x, y, strict))
            return false;
        ToWindow(member, x, y);
        if (x < 0 || y < 0 || x >= 800 || y >= 600)
            return false;
        Click(x, y);
        return true;
    }
    static CastMember* FindById(Cast* scene, int id)
    {
        if (!scene)
            return nullptr;
        for (CastMember* member : scene->GetCastMembers())
            if (member->GetID() == id && member->IsVisible())
                return member;
        return nullptr;
    }
    CLeftPanel* Panel() { return _script->GetLeftPanel(); }
    CMTarsiScreen* Current() { return testsupport::ShownScreen(_script); }
    CastMemberDialog* OpenDialog()
    {
        std::vector<Cast*> scenes;
        if (CMTarsiScreen* screen = Current())
            scenes.push_back(screen->GetScreenCast());
        scenes.push_back(_script->GetGameCast());
        scenes.push_back(_script->GetMenuCast());
        for (Cast* scene : scenes)
            if (scene && scene->GetDialog())
                return scene->GetDialog();
        return nullptr;
    }
    // A click on the dialog's button of that id (its first active button
    // for id 0).
    bool ClickDialogButton(CastMemberDialog* dialog, int id = 0)
    {
        DialogItem* button = nullptr;
        for (DialogItem* item : dialog->GetButtons())
            if (!item->GetInactive() && (id == 0 || item->GetID() == id)) {
                button = item;
                break;
            }
        if (!button)
            return false;
        int x = 0;
        int y = 0;
        testsupport::DialogItemToWindow(dialog, button, x, y);
        Click(x, y);
        return true;
    }
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen, (testsupport::OutputDir() + "/searchbyhand_" + name + ".bmp").c_str());
    }
    std::string SavePath() { return platform::GetApplicationSupportFolder() + kPlayer + ".cfg"; }

    // ---- getting there ----
    void MakePlayer()
    {
        ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS; }, 60000));
        Run(1500);
        ASSERT_TRUE(ClickMember(FindById(_script->GetMenuCast(), AppScript::kPlayerButton)));
        Run(1000);
        Type(kPlayer);
        Key(SDLK_RETURN, '\r');
        Run(800);
        if (CastMemberDialog* profiles = OpenDialog()) {
            ASSERT_TRUE(ClickDialogButton(profiles)) << "the profile dialog's OK";
            Run(500);
        }
        ASSERT_EQ(OpenDialog(), nullptr) << "the profile dialog closed";
    }
    // The menu's Play button; a new game takes the normal mode with Enter.
    // Without settling, it returns once the game script runs, before the
    // first screen has come in.
    void PressPlay(bool settle = true)
    {
        ASSERT_TRUE(RunUntil(
            [&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS && !OpenDialog(); }, 60000));
        Run(500);
        ASSERT_TRUE(ClickMember(FindById(_script->GetMenuCast(), AppScript::kCreditsButton)));
        Run(1000);
        if (OpenDialog()) {
            Key(SDLK_RETURN, '\r');
            Run(500);
        }
        ASSERT_TRUE(RunUntil([&] { return _script->GetState() >= TheScript::APPSTATE_GAME_STORY; }, 60000));
        if (settle)
            Settle();
    }
    // The map's button of the location, on its page.
    void OpenLocation(const std::string& location)
    {
        CMapScreen* map = _script->mapScreen;
        ASSERT_NE(map, nullptr);
        CMapLocationButton* choice = nullptr;
        for (CMapLocationButton* button : map->buttons)
            if (button->HasLocation(location) && button->GetEnabled())
                choice = button;
        ASSERT_NE(choice, nullptr) << location;
        ASSERT_TRUE(ClickMember(choice));
    }
    // A new player from the menu into the camp's search, playing: the intro
    // skipped with a click, the journal closed, the camp opened on the map.
    // The first-time balloons stay off unless the test wants them.
    void EnterCamp(bool tips = false)
    {
        EnterMap(tips);
        ASSERT_FALSE(HasFatalFailure());
        OpenLocation(kCamp);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitForPlay());
    }
    // A new player from the menu to the first map.
    void EnterMap(bool tips = false)
    {
        Launch();
        ASSERT_FALSE(HasFatalFailure());
        MakePlayer();
        ASSERT_FALSE(HasFatalFailure());
        PressPlay();
        ASSERT_FALSE(HasFatalFailure());
        _script->SetToolTipsOn(tips);
        for (int step = 0; step < 6 && _script->CurrentScreen != TheScript::SCREEN_MAP; ++step) {
            if (_script->CurrentScreen == TheScript::SCREEN_CUTSCENE) {
                Run(500);
                Click(500, 300);
            } else if (_script->CurrentScreen == TheScript::SCREEN_JOURNAL) {
                Run(500);
                ASSERT_TRUE(ClickMember(
                    FindById(_script->journalScreen->GetScreenCast(), CJournalScreen::kCloseButtonId)));
            }
            Settle();
        }
        ASSERT_EQ(_script->CurrentScreen, TheScript::SCREEN_MAP);
    }
    bool WaitForPlay()
    {
        const bool playing = RunUntil(
            [&] {
                CSearchScreen* screen = _script->searchScreen;
                return _script->CurrentScreen == TheScript::SCREEN_SEARCH && screen &&
                       screen->GetState() == CSearchScreen::kStatePlaying && screen->GetNextState() == -1 &&
                       !screen->splashActive;
            },
            60000);
        Settle();
        return playing;
    }
    CSearchScreen* Search() { return _script->searchScreen; }
    // A click where the item lies free in the scene, and the frames until
    // it is collected and its reward (a jewel's or coin's) has landed.
    bool Take(const std::string& id)
    {
        CSearchScreen* screen = Search();
        CSearchScreenItem* item = screen ? screen->MyLookupItemForId(id) : nullptr;
        if (!item || !ClickMember(item, true))
            return false;
        return RunUntil(
            [&] {
                return !screen->MyLookupItemForId(id) && screen->rewardsInFlight.empty() &&
                       _script->leftPanel->RewardList().empty() &&
                       screen->GetState() == CSearchScreen::kStatePlaying && screen->GetNextState() == -1;
            },
            8000);
    }
    // The clock's remaining time.
    int ClockMs()
    {
        CCommonGameTimer* clock = _script->leftPanel->gameTimer;
        return clock ? clock->GetTimeRemained() : -1;
    }
    // The clock left with this much time, counting.
    void LeaveOnTheClock(int ms)
    {
        CCommonGameTimer* clock = _script->leftPanel->gameTimer;
        _script->gameState->timePool->SetBaseTime(clock->elapsedMs + ms);
    }
    // A click on the scenery where no item lies over it: the background's
    // point nearest its middle inside the area where props take presses.
    bool ClickScenery()
    {
        CSearchScreen* screen = Search();
        for (CSearchScreenProp* prop : screen->props) {
            int x = 0;
            int y = 0;
            if (!FreePoint(prop, x, y, true) || x < 155 || x > 788 || y < 8 || y > 588)
                continue;
            ToWindow(prop, x, y);
            Click(x, y);
            return true;
        }
        return false;
    }
    int CoinPlacesShown()
    {
        int shown = 0;
        for (CastMemberImage* coin : Panel()->panelCoins)
            shown += coin && coin->IsVisible() ? 1 : 0;
        return shown;
    }
    // The panel's menu button, the pause menu's "Main menu" and the
    // question's Yes: back to the main menu. What the test wants to see under
    // the pause menu, it sees there.
    void LeaveForMainMenu(const std::function<void()>& underPauseMenu = {})
    {
        ASSERT_TRUE(ClickMember(Panel()->menuButton));
        Run(800);
        if (underPauseMenu)
            underPauseMenu();
        CastMemberDialog* pause = OpenDialog();
        ASSERT_NE(pause, nullptr) << "the pause menu";
        ASSERT_TRUE(ClickDialogButton(pause, TheScript::kPauseMainMenu));
        Run(800);
        CastMemberDialog* question = OpenDialog();
        ASSERT_NE(question, nullptr) << "the main-menu question";
        ASSERT_TRUE(ClickDialogButton(question, 1));
        ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS; }, 20000));
    }

    testsupport::TempUserFolder _user;
    std::unique_ptr<testsupport::ScopedFakeClock> _clock;
    testsupport::ScopedWholePushes _wholePushes;
    std::unique_ptr<testsupport::ScopedChdir> _cwd;
    TheGame* _game = nullptr;     // owned
    TheScript* _script = nullptr; // not owned; the game's
};

} // namespace searchbyhand
