#pragma once
// A search played the way a player plays it, on the game driver (the real
// game object and its main loop on a driven clock, every press and key an
// SDL event pushed into the queue the loop polls). A new player is made in
// the menu's profile dialog, skips the intro, closes the journal and opens
// the camp from the map; from there a test clicks what lies in the scene,
// opens the pause menu, closes the window, or comes back through the menu's
// Play button.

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

const char* const kPlayer = "Rosa";
const char* const kCamp = "BaseCamp";

inline Uint32& Ticks()
{
    return testsupport::GameTicks();
}

class SearchByHand : public testsupport::GameDriverTest {
protected:
    // The window closed: the loop sees the quit event and ends.
    void CloseWindow()
    {
        PushQuit();
        EXPECT_FALSE(Frame()) << "closing the window ends the loop";
        Shutdown();
    }
    CLeftPanel* Panel() { return _script->GetLeftPanel(); }
    void Snapshot(const std::string& name) { GameDriver::Snapshot("searchbyhand_" + name); }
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
            ASSERT_TRUE(PressDialogButton(profiles)) << "the profile dialog's OK";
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
        ASSERT_TRUE(Launch());
        MakePlayer();
        ASSERT_FALSE(HasFatalFailure());
        PressPlay();
        ASSERT_FALSE(HasFatalFailure());
        _script->toolTips.SetOn(tips);
        for (int step = 0; step < 6 && _script->CurrentScreen != TheScript::kMapScreen; ++step) {
            if (_script->CurrentScreen == TheScript::kCutsceneScreen) {
                Run(500);
                Click(500, 300);
            } else if (_script->CurrentScreen == TheScript::kJournalScreen) {
                Run(500);
                ASSERT_TRUE(ClickMember(
                    FindById(_script->journalScreen->GetScreenCast(), CJournalScreen::kCloseButtonId)));
            }
            Settle();
        }
        ASSERT_EQ(_script->CurrentScreen, TheScript::kMapScreen);
    }
    bool WaitForPlay()
    {
        const bool playing = RunUntil(
            [&] {
                CSearchScreen* screen = _script->searchScreen;
                return _script->CurrentScreen == TheScript::kSearchScreen && screen &&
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
};

} // namespace searchbyhand
