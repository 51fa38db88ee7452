// CSearchScreen: collections, rewards, the score roll, the saved item states
// and the judging of clicks on the scenery.
#include "screens/search/CSearchScreen.h"

#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "screens/search/CPenalizer.h"
#include "screens/search/CSearchRewardSprite.h"
#include "screens/search/CSearchScreenItem.h"
#include "screens/search/CSearchScreenProp.h"
#include "sprites/CastMemberText.h"
#include "state/CDKGameStateData.h"
#include "state/GameStateHost.h"
#include "state/PlayerCounters.h"
#include "screens/ScreenHost.h"

namespace {

void EraseFrom(std::vector<CSearchScreenItem*>& list, CSearchScreenItem* item)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == item) {
            list.erase(it);
            return;
        }
    }
}

} // namespace

void CSearchScreen::CollectSearchItem(CSearchScreenItem* item)
{
    collecting.erase(item);
    ++collectionCounter;
    BroadcastFormat(this, "event:clue_%d_removed", collectionCounter);
    BroadcastFormat(this, "event:%s_removed", item->GetITEMID().c_str());
    if (item->HasClue())
        screenHost->Counters().CountClick(true);
    if (item->HasClue() && !item->IsZovor() && !item->IsCoin()) {
        RestartScoreRoll();
        screenHost->Counters().pendingScore += kClueItemPoints;
        ++clueItemsFound;
    }
    if (item->IsPet())
        screenHost->FoundPet(item->GetPetId(), locationName, setNumber);
    MarkFound(item);
    EraseFrom(item->IsZovor() ? jewels : item->IsCoin() ? coins : clueItems, item);
    item->DeleteOnRemovedFromCast(true);
    item->SetCast(nullptr);
    UpdateCluesRemaining();
    wrongClickAllowance = kWrongClickAllowance;
    ChangeState(CheckScreenCompleteCondition() ? kStateWon : kStatePlaying);
}

void CSearchScreen::CollectSearchItemNoBenefits(CSearchScreenItem* item, bool restored)
{
    collecting.erase(item);
    BroadcastFormat(this, "event:clue_%d_removed", collectionCounter);
    BroadcastFormat(this, "event:%s_removed", item->GetITEMID().c_str());
    if (item->HasClue()) {
        ++clueItemsFound;
        RemoveClueForItem(item, restored);
    }
    MarkFound(item);
    EraseFrom(item->IsZovor() ? jewels : item->IsCoin() ? coins : clueItems, item);
    item->DeleteOnRemovedFromCast(true);
    item->SetCast(nullptr);
    if (CheckScreenCompleteCondition())
        ChangeState(kStateWon);
}

void CSearchScreen::MarkFound(CSearchScreenItem* item)
{
    bool listed = false;
    for (SearchItemData& state : itemStates) {
        if (state.name == item->GetITEMID()) {
            state.found = true;
            listed = true;
        }
    }
    // Jewels and coins lie in the scene without being picked for the
    // search: their finds are recorded all the same, or a resumed search
    // would offer them, and their rewards, again.
    if (!listed && (item->IsZovor() || item->IsCoin()))
        itemStates.push_back(SearchItemData{item->GetITEMID(), true});
    // The game state holds every find at once, so that a save made while
    // the search goes on (the pause menu, a closed window) keeps it.
    if (IsScreenActive())
        WriteItemStates();
}

bool CSearchScreen::CheckScreenCompleteCondition()
{
    for (CSearchScreenItem* item : clueItems)
        if (item->HasClue())
            return false;
    searchRunning = false;
    return true;
}

int CSearchScreen::GetCluesCount()
{
    int clues = 0;
    for (CSearchScreenItem* item : clueItems)
        if (item->HasClue())
            ++clues;
    return clues;
}

void CSearchScreen::UpdateCluesRemaining()
{
    if (cluesRemainingCount)
        cluesRemainingCount->SetText(std::to_string(GetCluesCount()));
}

void CSearchScreen::CullLoadedItems()
{
    const std::vector<SearchItemData> states = itemStates;
    for (const SearchItemData& state : states) {
        if (!state.found)
            continue;
        if (CSearchScreenItem* item = MyLookupItemForId(state.name))
            CollectSearchItemNoBenefits(item, true);
        for (CSearchScreenProp* prop : props)
            if (prop->id == state.name)
                prop->Hide();
    }
}

Search_GameStateData* CSearchScreen::SearchHolder()
{
    CDKGameStateData* game = screenHost->GetGameState();
    return game ? game->searchState.get() : nullptr;
}

void CSearchScreen::ReadItemStates()
{
    Search_GameStateData* holder = SearchHolder();
    if (!holder)
        return;
    holder->currentSearchScreen = locationName;
    for (SearchScreenData& record : holder->screens) {
        if (record.location != locationName || record.set != setNumber)
            continue;
        Search_GameStateData::DropGroupReferences(record.items);
        itemStates = record.items;
    }
    CullLoadedItems();
}

void CSearchScreen::WriteItemStates()
{
    Search_GameStateData* holder = SearchHolder();
    if (!holder)
        return;
    for (SearchScreenData& record : holder->screens)
        if (record.location == locationName && record.set == setNumber)
            record.items = itemStates;
}

namespace {
// The search's roll: the last twenty points go in one tick.
const ScoreRollStep kSearchScoreSteps[] = {{10000, 4021}, {1000, 421}, {200, 143}, {20, 13}};
} // namespace

const ScoreRollTable CSearchScreen::kScoreRoll = MakeScoreRollTable(kSearchScoreSteps);

void CSearchScreen::RestartScoreRoll()
{
    scoreRoll.Restart(Tick(kScoreRollMs));
}

void CSearchScreen::RollScore()
{
    if (screenHost->Counters().pendingScore <= 0 || !scoreRoll.Due(Tick(kScoreRollMs)))
        return;
    screenHost->Counters().RollPendingScore(kScoreRoll);
}

void CSearchScreen::LaunchReward(bool jewel, int cx, int cy)
{
    Cast* scene = GetCast() ? GetCast() : ControllerCast();
    if (!scene)
        return;
    int slot = 0;
    if (!jewel) {
        // The slot is taken when the coin sets off, so that coins collected
        // one after another never share a slot.
        slot = screenHost->Counters().coinSlot + 1;
        if (slot >= 4)
            slot = 1;
        screenHost->Counters().coinSlot = slot;
    }
    rewardsInFlight.push_back(new CSearchRewardSprite(this, scene, jewel, cx, cy, slot));
}

void CSearchScreen::RewardLanded(CSearchRewardSprite* reward)
{
    for (auto it = rewardsInFlight.begin(); it != rewardsInFlight.end(); ++it) {
        if (*it == reward) {
            rewardsInFlight.erase(it);
            break;
        }
    }
    if (screenHost->GetCurrentScreenId() != GameStateHost::kSearchScreen ||
        screenHost->GetCurrentSearchScreen() != this)
        return;
    RestartScoreRoll();
    screenHost->Counters().pendingScore += kRewardPoints;
    if (reward->IsJewel())
        PickedUpZovor();
    else
        PickedUpCoin();
}

void CSearchScreen::PickedUpZovor()
{
    // The controller counts the jewel and its panel shows it.
    screenHost->AddZovor();
}

void CSearchScreen::PickedUpCoin()
{
    // The third coin's balloon is decided before the coin counts.
    OfferCoinBalloon();
    // The controller counts the coin through its panel: the coin places
    // fill, and the third coin lights a free hint slot.
    screenHost->CountFoundCoin();
}

bool CSearchScreen::AnyClueItemOpen()
{
    for (CSearchScreenItem* item : clueItems)
        if (item->HasClue() && !item->IsScaling() && item->IsFindable())
            return true;
    return false;
}

bool CSearchScreen::AnyClueItemOutsideCollection()
{
    for (CSearchScreenItem* item : clueItems)
        if (!item->InCollection())
            return true;
    return false;
}

void CSearchScreen::ResetPenalizer()
{
    if (penalizer)
        penalizer->Reset();
}

void CSearchScreen::JudgeWrongClick()
{
    if (!NoToolTipsActive())
        return;
    if (clickSuppression > 0 || lastCollection)
        return;
    for (const std::vector<CSearchScreenItem*>* list : {&clueItems, &jewels, &coins}) {
        for (CSearchScreenItem* item : *list) {
            if (item->IsScaling() || !item->IsFindable()) {
                PlaySound("AU_MISMATCH");
                return;
            }
        }
    }
    if (penalizer)
        penalizer->ReportWrongClick();
    if (--wrongClickAllowance > 0)
        return;
    PlaySound("AU_TIME_LOST");
    TakeTimePenalty(kTimePenaltySeconds);
    wrongClickAllowance = kWrongClickAllowance;
    TimeToolTip();
}
