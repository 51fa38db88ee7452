#include "screens/search/CSearchScreen.h"

#include "controller/TheScript.h"
#include "screens/ScreenStub.h"
#include "screens/search/CSearchScreenItem.h"
#include "state/CDKGameStateData.h"

namespace {
// The clues a placeholder search starts with.
const int kStubClues = 3;
} // namespace

CSearchScreen::CSearchScreen(TheScript* owner) : CMTarsiScreen(owner)
{
    SetName("CSearchScreen");
}

CSearchScreen::~CSearchScreen() = default;

void CSearchScreen::CreateObjects()
{
    PrepareForDestroy();
    CMTarsiScreen::CreateObjects();
    _picture = screenstub::MakePicture(this, "img_stub_search");
}

void CSearchScreen::DeleteObjects()
{
    _picture = nullptr;
    items.clear();
    for (auto& list : findLists)
        list.clear();
}

void CSearchScreen::DoState(int state)
{
    CMTarsiScreen::DoState(state);
    if (state == 1) {
        script->PlayMusicSymbol(locationName + ":" + std::to_string(setNumber));
        script->ShowLoadingIndicator(false, false);
        script->ResumeGameTimer();
        ChangeState(kStatePlaying);
    }
}

void CSearchScreen::Animate(unsigned int now)
{
    CMTarsiScreen::Animate(now);
    // One step down per 10 ms of SDL time.
    const Uint32 ticks = SDL_GetTicks() / 10;
    if (clickSuppression > 0 && ticks != _lastSuppressionTick)
        --clickSuppression;
    _lastSuppressionTick = ticks;
}

void CSearchScreen::ButtonClicked(int id, int /*button*/)
{
    if (id != screenstub::kStubButtonId || clickSuppression > 0)
        return;
    _stubClues = 0;
    script->StopAllMusic();
    script->SwitchToMapScreen(true);
}

void CSearchScreen::Cue(CastMember* member, int code, int value)
{
    CMTarsiScreen::Cue(member, code, value);
}

void CSearchScreen::PreLoadSearchScreenElements(const std::string& location, int set, bool replayFlag)
{
    locationName = location;
    setNumber = set;
    replay = replayFlag;
}

void CSearchScreen::LoadImageResources() {}

void CSearchScreen::LoadSearchScreenElements(const std::string& location, int set, bool replayFlag,
                                             bool /*fresh*/)
{
    PreLoadSearchScreenElements(location, set, replayFlag);
    CreateObjects();
    _stubClues = kStubClues;
}

void CSearchScreen::CullLoadedItems() {}

int CSearchScreen::GetCluesCount()
{
    int clues = _stubClues;
    for (CSearchScreenItem* item : items)
        if (item->HasClue())
            ++clues;
    return clues;
}

void CSearchScreen::KillToolTips() {}

bool CSearchScreen::NoToolTipsActive()
{
    return true;
}

void CSearchScreen::PickedUpCoin() {}

void CSearchScreen::PickedUpZovor() {}
