// TheScript as the search screen's host: the counters, the panel, the music,
// the loading splash, the story and the steps of the developer's walk
// (SearchWalk), each through the controller's own members and operations.
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/SearchItemDiagnostics.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/MultiType.h"
#include "screens/search/CSearchScreen.h"
#include "state/CDKGameStateData.h"
#include "state/Map_GameStateData.h"

ConfigFile* TheScript::GetSearchGameSettings()
{
    return game ? game->GetGameConfig() : nullptr;
}

CastMemberCursor* TheScript::GetSearchCursor()
{
    return game ? game->GetCursor() : nullptr;
}

bool TheScript::GetForcedSearch(std::string& location, int& set)
{
    if (forcedSearchLocation.empty())
        return false;
    location = forcedSearchLocation;
    set = forcedSearchSet;
    return true;
}

void TheScript::CountFoundCoin()
{
    AddCoin();
    RefreshHintCoins(counters.numSpecials);
    RefreshCoins();
    ResetCoins();
}

void TheScript::FadeOutLoadingSplash(int ms)
{
    // One that fades out sooner on its own keeps its fade (starting again
    // would hold the panel's clicks longer); one already put away is not
    // brought back.
    MyFadeOutCastMemberImage* splash = loadingSplash;
    const unsigned within = unsigned(ms < 0 ? 0 : ms);
    if (splash && splash->IsVisible() && !(splash->FadingOut() && splash->FadeMsLeft() <= within))
        splash->FadeHide(ms, nullptr);
}

void TheScript::ForgetWonSearch(const std::string& location, int set)
{
    if (!gameState || !gameState->mapState)
        return;
    std::vector<LocationSetId>& pending = gameState->mapState->locationSets;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (it->location == location && it->set == set) {
            pending.erase(it);
            return;
        }
    }
}

bool TheScript::LevelRequirementsMet()
{
    return gameState && gameState->CheckLevelRequirements();
}

CMTarsiScreen* TheScript::GetCurrentSearchScreen()
{
    return searchScreen;
}

void TheScript::SwitchToNextSearchScreen()
{
    PlaceHintSlots();
    RefreshCoins();
    RefreshHintCoins(counters.numSpecials);
    ConfigFile* settings = game ? game->GetGameConfig() : nullptr;
    const int walk = settings ? MultiType::ToInt(double(settings->Value("game", "vorn_hack", 0.0))) : 0;
    const SearchWalk::Step step = diagnosticsWalk.Next(walk);
    if (step.startDiagnostics)
        SearchItemDiagnostics::Start();
    if (step.writeFinalReport)
        SearchItemDiagnostics::SaveDiagnosticsTo(SearchItemDiagnostics::ReportPath("final_diagnostics.txt"),
                                                 this);
    DestroyLoadedSearchScreens();
    SwitchToSearchScreen(step.location, step.set, false, false);
}

void TheScript::WalkSearchStep(CMTarsiScreen* screen)
{
    // Only a search screen walks.
    if (auto* search = dynamic_cast<CSearchScreen*>(screen))
        SearchItemDiagnostics::ProcessSearchLocation(search, this);
    SwitchToNextSearchScreen();
    RefreshHintCoins(counters.numSpecials);
}
