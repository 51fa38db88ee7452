// TheScript: the left panel and its widgets. The panel (CLeftPanel) builds,
// shows and redraws the elements; the controller serves it and the clock
// and donation boxes as their HudHost, hands the panel's loading indicator
// over to its own member and tells the clock what the screens do with it.
#include "controller/TheScript.h"

#include "controller/TheConfigFile.h"
#include "hud/CCommonDonationBox.h"
#include "hud/CCommonGameTimer.h"
#include "media/Sound.h"
#include "scene/Cast.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"
#include "state/CDKGameStateData.h"
#include "state/CGameTime.h"

namespace {

const char* const kLoadingImage = "img_loading_splash";
const int kLoadingPriority = 1;

} // namespace

void TheScript::InitCastMembers()
{
    // The loading indicator is the controller's member: the panel builds it
    // when missing but does not keep it.
    leftPanel->loadingIndicator = loadingIndicator;
    leftPanel->InitCastMembers();
    loadingIndicator = leftPanel->loadingIndicator;
    leftPanel->loadingIndicator = nullptr;
    // The slots stand in their grid and show the hints held from the start,
    // not only from the first screen's arrival.
    leftPanel->RefreshHintCoins(counters.numSpecials);
    leftPanel->RefreshCoins();
}

void TheScript::CreateMissingPanelElements(bool enable)
{
    if (!loadingIndicator) {
        if (Cast* scene = GetHudCast()) {
            loadingIndicator = new CastMemberImage(scene, kLoadingImage, 0, 0, kLoadingPriority, false);
            loadingIndicator->Hide();
        }
    }
    leftPanel->CreateJournalElements(enable);
}

void TheScript::DriveGameTimer(CMTarsiScreen* screen, bool on)
{
    CCommonGameTimer* clock = leftPanel->gameTimer;
    if (!clock || !screen)
        return;
    if (!on) {
        clock->Hide();
        clock->running = false;
        return;
    }
    if (dynamic_cast<CSearchScreen*>(screen) || dynamic_cast<CMatch3*>(screen) ||
        dynamic_cast<CEarlyZovorBoardScreen*>(screen)) {
        clock->Show();
        clock->resync = true;
        clock->running = true;
    } else if (dynamic_cast<CMapScreen*>(screen)) {
        // Shown and standing: the panel's clock face never shows empty cells.
        clock->Show();
        clock->resync = true;
        clock->running = true;
        clock->Pause();
    } else if (dynamic_cast<CJournalScreen*>(screen)) {
        clock->Show();
        clock->Pause();
    }
}

void TheScript::DestroyLeftPanel()
{
    // The controller deletes its loading indicator itself.
    leftPanel->loadingIndicator = nullptr;
    leftPanel->DestroyElements();
}

CCommonDonationBox* TheScript::NewDonationBox()
{
    auto* box = new CCommonDonationBox(this, gameState ? gameState->donationsPool.get() : nullptr);
    box->Hide();
    return box;
}

void TheScript::UpdateStats(int n)
{
    if (statsText)
        statsText->SetTextNumber(n, false);
}

int TheScript::subtractGameTime()
{
    CGameTime* pool = GetTimePool();
    if (!pool)
        return 0;
    return pool->DecreaseBaseTime(leftPanel->gameTimer ? leftPanel->gameTimer->elapsedMs : 0);
}

void TheScript::FoundPet(const std::string& petId, const std::string& /*location*/, int /*set*/)
{
    petsFound.push_back(petId);
}

Cast* TheScript::GetHudCast()
{
    // The game's own scene holds the panel for the whole run, also while the
    // menu is shown in between games.
    Cast* scene = GetGameCast();
    return scene ? scene : GetCast();
}

bool TheScript::NoToolTipsUp()
{
    switch (CurrentScreen) {
    case kZovorBoardScreen:
        // The board's IsAToolTipVisible is true when none of its balloons is
        // up, whatever its name says: that is the answer wanted here.
        return !zovorBoardScreen || zovorBoardScreen->IsAToolTipVisible();
    case kSearchScreen:
        return !searchScreen || searchScreen->NoToolTipsActive();
    case kMatch3Screen:
        return !match3Screen || match3Screen->noToolTipsActive();
    default:
        return true;
    }
}

void TheScript::ClockTimeUp(CastMember* clock)
{
    Cue(clock, CCommonGameTimer::kTimeUpCue, 0);
}

void TheScript::PlaySound(const std::string& name, int loops)
{
    Sound::Play(name, loops, nullptr, -1, 1);
}

CGameTime* TheScript::GetTimePool()
{
    return gameState ? gameState->timePool.get() : nullptr;
}

Font* TheScript::GetStatsFont()
{
    return gameConfig ? gameConfig->statsFont : nullptr;
}

void TheScript::AddSearchPendingScore(int points)
{
    // The next roll step waits for the search's next tick.
    if (searchScreen)
        searchScreen->RestartScoreRoll();
    counters.pendingScore += points;
}

void TheScript::SearchPickedUpZovor()
{
    // The jewel is the controller's to count; the screen has no part in it.
    if (searchScreen)
        AddZovor();
}

void TheScript::SearchPickedUpCoin()
{
    if (searchScreen)
        searchScreen->PickedUpCoin();
}
