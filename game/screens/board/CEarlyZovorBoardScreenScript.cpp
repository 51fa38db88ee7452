// The jewel-board screen: what it asks of the controller (see
// CEarlyZovorBoardScreen.h and ScreenHost.h). Tests replace these to
// watch them.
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
#include "screens/MusicPlayer.h"
#include "state/PlayerCounters.h"
#include "state/ToolTipFlags.h"
#include "screens/ScreenHost.h"

// Callers must take every timestamp they compare from this one clock; a time from another source
// would not line up with the game's moves and fades.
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
    screenHost->GetMusicPlayer().StopAllMusic();
}

// Goes to Music directly, while StopAllMusic goes through the host's player.
void CEarlyZovorBoardScreen::FadeMusic(int ms)
{
    Music::FadeOut(ms);
}

bool CEarlyZovorBoardScreen::IsGameClock(CastMember* member)
{
    CCommonGameTimer* clock = GameClock();
    // Without the two null checks, a null member would match whenever there is no clock, since
    // null equals null. The cast makes both sides CastMember pointers, so the same object is
    // compared.
    return member && clock && member == static_cast<CastMember*>(clock);
}

// A clock that does not exist counts as not paused, so false does not prove that one is running.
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

// Visibility and the running flag change together. This works on running, not on the stopped flag
// that ClockPaused reads, so showing the clock is no substitute for ResumeClock.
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

// The stored base time is zeroed before the clock is looked up, so the loss reaches the game state
// even when no panel clock exists.
void CEarlyZovorBoardScreen::StopClockForLoss()
{
    CDKGameStateData* state = screenHost->GetGameState();
    if (state && state->timePool)
        state->timePool->SetBaseTime(0);
    CCommonGameTimer* clock = GameClock();
    if (!clock)
        return;
    clock->Stop();
    // Keeps each digit's place within its group of five frames and moves it to the first group:
    // frame 13 becomes 3, and frames 0 to 4 stay as they are.
    for (const std::vector<CastMemberImage*>* list : {&clock->Digits(), &clock->RedDigits()})
        for (CastMemberImage* digit : *list)
            digit->SetFrame(digit->GetFrame() % 5, 0);
}

void CEarlyZovorBoardScreen::SettleClockDigits()
{
    CCommonGameTimer* clock = GameClock();
    if (!clock)
        return;
    // The counterpart of the step in StopClockForLoss: it keeps the group of five and drops the
    // place within it, so frame 13 becomes 10 (integer division gives 2, times 5).
    for (const std::vector<CastMemberImage*>* list : {&clock->Digits(), &clock->RedDigits()})
        for (CastMemberImage* digit : *list)
            digit->SetFrame(5 * (digit->GetFrame() / 5), 0);
}

void CEarlyZovorBoardScreen::SetHintCoins(int count)
{
    // The controller stores the count and the left panel redraws its slots.
    screenHost->RefreshHintCoins(count);
}

void CEarlyZovorBoardScreen::SetSkippedMiniGame()
{
    screenHost->Counters().skippedMiniGame = true;
}

bool CEarlyZovorBoardScreen::ToolTipsOn()
{
    return screenHost->ToolTips().On();
}

void CEarlyZovorBoardScreen::SetToolTipsOn(bool on)
{
    screenHost->ToolTips().SetOn(on);
}

bool CEarlyZovorBoardScreen::ToolTipDone(int number)
{
    return screenHost->ToolTips().Done(number);
}

bool CEarlyZovorBoardScreen::ToolTipCompleted(int number)
{
    return screenHost->ToolTips().Completed(number);
}

// Can only raise the flag; neither this nor SetToolTipCompleted offers a way to clear one.
void CEarlyZovorBoardScreen::SetToolTipDone(int number)
{
    screenHost->ToolTips().SetDone(number, true);
}

void CEarlyZovorBoardScreen::SetToolTipCompleted(int number)
{
    screenHost->ToolTips().SetCompleted(number, true);
}

void CEarlyZovorBoardScreen::RestartLevel()
{
    if (CDKGameStateData* state = screenHost->GetGameState())
        state->RestartLevel();
}

void CEarlyZovorBoardScreen::LeaveToMainMenu()
{
    screenHost->RequestMainMenu(500);
}

void CEarlyZovorBoardScreen::SwitchToMapAndUnlock(int index)
{
    screenHost->SwitchToMapScreenAndUnlockLocation(index);
}

void CEarlyZovorBoardScreen::HideLoadingIndicator()
{
    screenHost->ShowLoadingIndicator(false, false);
}

CastMemberImage* CEarlyZovorBoardScreen::GoodWorkImage()
{
    return screenHost->GetGoodWorkImage();
}

// The game state keeps ownership. Null means either no game state or no stored board, so callers
// must check.
EJB_GameStateData* CEarlyZovorBoardScreen::StoredBoard()
{
    CDKGameStateData* state = screenHost->GetGameState();
    return state ? state->zovorBoardState.get() : nullptr;
}

int CEarlyZovorBoardScreen::GetCurrentLevelNumber()
{
    CDKGameStateData* state = screenHost->GetGameState();
    // Level 0 stands for no game state.
    return state ? state->Level : 0;
}
