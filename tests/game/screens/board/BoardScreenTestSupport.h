#pragma once
// Shared by the jewel-board screen tests: the real game started headless and
// played from the menu to the map, then a jewel-board screen entered through
// the controller's own switch. The screen is a double that records what it
// asks of the controller (sounds, music, the clock, the level restart, the
// way to the menu and to the map) with the tick of each, and keeps a clock
// of its own that the test can pause; everything else (tool-tip flags, hint
// coins, the stored board, the good-work picture) is the controller's.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/Framework.h"
#include "controller/TheScript.h"
#include "dialogs/EndMatchDialog.h"
#include "dialogs/GHKDialog.h"
#include "game/controller/ControllerTestSupport.h"
#include "scene/Cast.h"
#include "screens/board/CEJBBoard.h"
#include "screens/board/CEJBButton.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/board/LaidZovor.h"
#include "screens/board/SFXGCastMemberImage.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberImage.h"
#include "state/CDKGameStateData.h"
#include "state/EJB_GameStateData.h"
#include "TestSupport.h"

namespace boardscreentest {

class ScreenDouble : public CEarlyZovorBoardScreen {
public:
    ScreenDouble(TheScript* owner, int index) : CEarlyZovorBoardScreen(owner, index) {}

    using CEarlyZovorBoardScreen::HideBalloon;

    int Count(const std::string& what) const
    {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(),
                          [&](const std::pair<std::string, Uint32>& e) { return e.first == what; }));
    }
    // The tick of the first entry, 0 when there is none.
    Uint32 TickOf(const std::string& what) const
    {
        for (const auto& e : log)
            if (e.first == what)
                return e.second;
        return 0;
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> out;
        for (const auto& e : log)
            out.push_back(e.first);
        return out;
    }

    std::vector<std::pair<std::string, Uint32>> log;
    bool clockPaused = false;
    bool clockShown = false;
    CastMember clockSprite; // the sender of the clock's cues

protected:
    void Note(const std::string& what) { log.emplace_back(what, controllertest::Ticks()); }

    void PlayScreenSound(const std::string& name) override { Note(name); }
    void StopAllMusic() override { Note("stop music"); }
    void FadeMusic(int ms) override { Note("fade music " + std::to_string(ms)); }
    CCommonGameTimer* GameClock() override { return nullptr; }
    bool IsGameClock(CastMember* member) override { return member == &clockSprite; }
    bool ClockPaused() override { return clockPaused; }
    void PauseClock() override { clockPaused = true; }
    void ResumeClock() override
    {
        clockPaused = false;
        Note("resume clock");
    }
    void ShowClock(bool active) override { clockShown = active; }
    void StopClockForLoss() override
    {
        clockPaused = true;
        Note("clock lost");
    }
    void SettleClockDigits() override { Note("clock settled"); }
    void RestartLevel() override { Note("restart level"); }
    void LeaveToMainMenu() override { Note("main menu"); }
    void SwitchToMapAndUnlock(int index) override { Note("map " + std::to_string(index)); }
};

class BoardScreenTest : public controllertest::ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        _script = Start("fullscreen=0\n");
        ASSERT_TRUE(PlayFromMenu());
        Run(100);
        ASSERT_NE(_script->gameState, nullptr);
        Framework::SetSeed(11);
        // The balloons are switched on by the tests that look at them.
        _script->toolTips.SetOn(false);
    }

    // The double becomes the controller's jewel-board screen, made as the
    // controller makes it on first use; then the controller's entry.
    ScreenDouble* Enter(const std::string& level, int index = 2, bool fresh = true, bool resume = false)
    {
        if (!_screen) {
            _screen = new ScreenDouble(_script, index);
            _screen->CreateObjects();
            _script->zovorBoardScreen = _screen;
        }
        _script->SwitchToEarlyZovorBoardScreen(level, index, fresh, resume);
        Run(20);
        return _screen;
    }
    // The player's OK on the intro dialog: the screen hears it as the
    // dialog's listener, and the dialog closes.
    void PressStart()
    {
        _screen->DialogButtonClicked(CEarlyZovorBoardScreen::kIntroDialogId, EndMatchDialog::kOkButton, 1);
        if (_screen->introDialog && !_screen->introDialog->IsDetaching())
            _screen->introDialog->DetachDialog();
        Run(400);
    }
    // The frame on the screen, for a person to look at.
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* surface = SDL_GetVideoSurface())
            SDL_SaveBMP(surface, (testsupport::OutputDir() + "/jewelscreen_" + name + ".bmp").c_str());
    }
    EJB_GameStateData* Stored() { return _script->gameState->zovorBoardState.get(); }
    CEJBBoard& Board() { return *_screen->board; }
    gSquare* Square(int i, int j) { return Board().zovorGrid->rows[i]->squares[j]; }
    CEJBButton* Jewel(int k) { return Board().floatingJewels[k]->zovorButton; }
    static std::pair<int, int> Pos(CastMember* sprite) { return {sprite->GetX(), sprite->GetY()}; }

    // Carries a floating jewel so that its corner lands on (x, y), through
    // the hosted scene as the player's mouse would.
    void Drop(CEJBButton* jewel, int x, int y)
    {
        Cast* scene = _screen->GetScreenCast();
        const int px = jewel->GetX() + jewel->GetW() / 2;
        const int py = jewel->GetY() + jewel->GetH() / 2;
        scene->MouseDown(px, py, 1);
        const int cx = x + jewel->GetW() / 2;
        const int cy = y + jewel->GetH() / 2;
        scene->MouseDrag(cx - 3, cy - 3);
        scene->MouseDrag(cx, cy);
        scene->MouseUp(cx, cy, 1);
    }
    void ClickInLaid(int k) { _screen->ButtonClicked(CEJBBoard::kFirstInLaidId + k, 1); }

    ScreenDouble* _screen = nullptr; // not owned; the controller deletes its screens
};

} // namespace boardscreentest
