// The jewel-board screen: what it asks of the controller (see
// CEarlyZovorBoardScreen.h). Tests replace these to watch them.
#include "controller/TheScript.h"
#include "hud/CCommonGameTimer.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "sprites/CastMemberImage.h"
#include "state/CDKGameStateData.h"
#include "state/CGameTime.h"
#include "state/EJB_GameStateData.h"

namespace {

const int kGoodWorkPriority = 10;

// The index of tool-tip n in the controller's flags, or -1.
int ToolTipIndex(int number)
{
    return number >= 1 && number <= TheScript::kToolTipCount ? number - 1 : -1;
}

} // namespace

unsigned int CEarlyZovorBoardScreen::Now()
{
    // The game's clock, the one that runs moves, fades and scripts.
    return GameTime::Ticks();
}

void CEarlyZovorBoardScreen::PlayScreenSound(const std::string& name)
{
    Sound::Play(name);
}

void CEarlyZovorBoardScreen::StopAllMusic()
{
    script->StopAllMusic();
}

void CEarlyZovorBoardScreen::FadeMusic(int ms)
{
    Music::FadeOut(ms);
}

CCommonGameTimer* CEarlyZovorBoardScreen::GameClock()
{
    // The left panel's clock, made with the panel's elements.
    return script->gameTimer;
}

bool CEarlyZovorBoardScreen::IsGameClock(CastMember* member)
{
    CCommonGameTimer* clock = GameClock();
    return member && clock && member == static_cast<CastMember*>(clock);
}

bool CEarlyZovorBoardScreen::ClockPaused()
{
    CCommonGameTimer* clock = GameClock();
    return clock && clock->stopped;
}

void CEarlyZovorBoardScreen::PauseClock()
{
    if (CCommonGameTimer* clock = GameClock())
        clock->Pause();
}

void CEarlyZovorBoardScreen::ResumeClock()
{
    if (CCommonGameTimer* clock = GameClock())
        clock->Resume();
}

void CEarlyZovorBoardScreen::ShowClock(bool active)
{
    CCommonGameTimer* clock = GameClock();
    if (!clock)
        return;
    if (active) {
        clock->Show();
        clock->resync = true;
        clock->running = true;
    } else {
        clock->Hide();
        clock->running = false;
    }
}

void CEarlyZovorBoardScreen::StopClockForLoss()
{
    if (script->gameState && script->gameState->timePool)
        script->gameState->timePool->SetBaseTime(0);
    CCommonGameTimer* clock = GameClock();
    if (!clock)
        return;
    clock->Stop();
    for (const std::vector<CastMemberImage*>* list : {&clock->Digits(), &clock->RedDigits()})
        for (CastMemberImage* digit : *list)
            digit->SetFrame(digit->GetFrame() % 5, 0);
}

void CEarlyZovorBoardScreen::SettleClockDigits()
{
    CCommonGameTimer* clock = GameClock();
    if (!clock)
        return;
    for (const std::vector<CastMemberImage*>* list : {&clock->Digits(), &clock->RedDigits()})
        for (CastMemberImage* digit : *list)
            digit->SetFrame(5 * (digit->GetFrame() / 5), 0);
}

void CEarlyZovorBoardScreen::SetHintCoins(int count)
{
    // The controller stores the count and the left panel redraws its slots.
    script->RefreshHintCoins(count);
}

void CEarlyZovorBoardScreen::SetSkippedMiniGame()
{
    script->skippedMiniGame = true;
}

bool CEarlyZovorBoardScreen::ToolTipsOn()
{
    return script->ToolTipsOn();
}

void CEarlyZovorBoardScreen::SetToolTipsOn(bool on)
{
    script->SetToolTipsOn(on);
}

bool CEarlyZovorBoardScreen::ToolTipDone(int number)
{
    const int i = ToolTipIndex(number);
    return i >= 0 && script->toolTipDone[i];
}

bool CEarlyZovorBoardScreen::ToolTipCompleted(int number)
{
    const int i = ToolTipIndex(number);
    return i >= 0 && script->toolTipCompleted[i];
}

void CEarlyZovorBoardScreen::SetToolTipDone(int number)
{
    const int i = ToolTipIndex(number);
    if (i >= 0)
        script->toolTipDone[i] = true;
}

void CEarlyZovorBoardScreen::SetToolTipCompleted(int number)
{
    const int i = ToolTipIndex(number);
    if (i >= 0)
        script->toolTipCompleted[i] = true;
}

void CEarlyZovorBoardScreen::RestartLevel()
{
    if (script->gameState)
        script->gameState->RestartLevel();
}

void CEarlyZovorBoardScreen::LeaveToMainMenu()
{
    script->ChangeState(TheScript::APPSTATE_GAME_MENU_REQUEST, 500);
}

void CEarlyZovorBoardScreen::SwitchToMapAndUnlock(int index)
{
    script->SwitchToMapScreenAndUnlockLocation(index);
}

void CEarlyZovorBoardScreen::HideLoadingIndicator()
{
    script->ShowLoadingIndicator(false, false);
}

CastMemberImage* CEarlyZovorBoardScreen::GoodWorkImage()
{
    if (!script->goodWorkImage && script->GetCast())
        script->goodWorkImage =
            new CastMemberImage(script->GetCast(), "img_goodwork", 0, 0, kGoodWorkPriority, false);
    return script->goodWorkImage;
}

EJB_GameStateData* CEarlyZovorBoardScreen::StoredBoard()
{
    return script->gameState ? script->gameState->zovorBoardState.get() : nullptr;
}

int CEarlyZovorBoardScreen::GetCurrentLevelNumber()
{
    return script->gameState ? script->gameState->Level : 0;
}
