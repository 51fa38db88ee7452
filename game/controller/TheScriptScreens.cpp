// TheScript: the screen switches in their plain form: each hides the other
// screens, builds its screen on first use, starts and activates it. The
// loading splash between screens, the left panel's arrangement and the music
// of each screen join them later; the callers stay as they are.
#include "controller/TheScript.h"

#include "scene/Cast.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "sprites/CastMemberImage.h"
#include "state/CDKGameStateData.h"

void TheScript::HideScreens()
{
    CMTarsiScreen* screens[] = {zovorBoardScreen, match3Screen, journalScreen, mapScreen, cutsceneScreen};
    for (CMTarsiScreen* screen : screens)
        if (screen)
            screen->ActivateScreen(false);
    for (auto& cached : searchScreenCache)
        if (cached.second)
            cached.second->ActivateScreen(false);
}

void TheScript::SwitchToMapScreen(bool save)
{
    if (!mapScreen)
        return;
    if (CurrentScreen != SCREEN_MAP)
        HideScreens();
    previousScreen = CurrentScreen;
    CurrentScreen = SCREEN_MAP;
    mapScreen->ResetStateData();
    mapScreen->ChangeState(1);
    mapScreen->ActivateScreen(true);
    if (mapScreen->compass)
        mapScreen->compass->Show();
    PlayMusicSymbol("map");
    if (save && gameState)
        gameState->SaveState();
}

void TheScript::SwitchToMapScreenAndUnlockLocation(int buttonIndex)
{
    if (CurrentScreen == SCREEN_ZOVOR_BOARD && zovorBoardScreen)
        zovorBoardScreen->KillToolTips();
    if (mapScreen)
        mapScreen->EJBUnlockSearchLocation(buttonIndex);
    SwitchToMapScreen(true);
    if (mapScreen)
        mapScreen->StartUnlockAnimation(buttonIndex);
}

void TheScript::SwitchToJournalScreen(bool /*flag*/)
{
    HideScreens();
    previousScreen = CurrentScreen;
    CurrentScreen = SCREEN_JOURNAL;
    if (!journalScreen) {
        journalScreen = new CJournalScreen(this);
        journalScreen->CreateObjects();
        journalScreen->GroupShow(true);
    }
    journalScreen->finalPage = false;
    journalScreen->ActivateScreen(true);
    journalScreen->ChangeState(1);
    PlayMusicSymbol("journal");
    CreateMissingPanelElements(true);
}

void TheScript::SwitchToSearchScreen(const std::string& location, int set, bool replay, bool flag)
{
    nextSearchLocation = location;
    nextSearchSet = set;
    nextSearchReplay = replay;
    nextSearchFlag = flag;
    stateBeforeSearchSwitch = GetState();
    ChangeState(APPSTATE_GAME_SEARCH_SWITCH);
}

void TheScript::SwitchToSearchScreenSecond(const std::string& location, int set, bool replay, bool flag)
{
    CSearchScreen* screen = PreloadSearchLevel(location, set, replay);
    HideScreens();
    if (flag)
        screen->switchMarker = true;
    searchScreen = screen;
    SaveCurrentState();
    screen->ChangeState(1);
    screen->ActivateScreen(true);
}

void TheScript::SwitchToEarlyZovorBoardScreen(const std::string& level, int buttonIndex, bool fresh,
                                              bool resume)
{
    HideScreens();
    previousScreen = CurrentScreen;
    CurrentScreen = SCREEN_ZOVOR_BOARD;
    if (!zovorBoardScreen) {
        zovorBoardScreen = new CEarlyZovorBoardScreen(this, buttonIndex);
        zovorBoardScreen->CreateObjects();
    } else {
        zovorBoardScreen->locationIndex = buttonIndex;
    }
    zovorBoardScreen->SetUpGrid(level);
    zovorBoardScreen->GroupShow(true);
    if (resume) {
        zovorBoardScreen->ChangeState(CEarlyZovorBoardScreen::kStateResumedBoard);
    } else {
        if (fresh)
            zovorBoardScreen->ResetStateData();
        zovorBoardScreen->ChangeState(CEarlyZovorBoardScreen::kStateNewBoard);
    }
    zovorBoardScreen->ActivateScreen(true);
    PlayMusicSymbol("ejb");
}

void TheScript::SwitchToZelmoraScreen(const std::string& levelName, bool reset, bool resume)
{
    HideScreens();
    previousScreen = CurrentScreen;
    CurrentScreen = SCREEN_MATCH3;
    match3LevelName = levelName;
    if (!match3Screen) {
        match3Screen = new CMatch3(this);
        match3Screen->CreateObjects();
    }
    match3Screen->SetUpGrid(levelName, zovorBoardLevel, true);
    if (reset)
        match3Screen->ResetStateData();
    match3Screen->ChangeState(resume ? CMatch3::kStateResumedBoard : CMatch3::kStateNewBoard);
    match3Screen->ActivateScreen(true);
    PlayMusicSymbol("zelmora");
}

void TheScript::SwitchToZelmoraScreenFinal()
{
    HideScreens();
    previousScreen = CurrentScreen;
    CurrentScreen = SCREEN_MATCH3;
    // The board exists from the last level; a game resumed straight into
    // the final journal builds it here.
    if (!match3Screen) {
        match3Screen = new CMatch3(this);
        match3Screen->CreateObjects();
    }
    match3Screen->GroupShow(true);
    match3Screen->ChangeState(1);
    match3Screen->ActivateScreen(true);
    match3Screen->finalFlag = true;
    match3Screen->finalCountdown = kFinalCountdownTicks;
}

void TheScript::SwitchToCutsceneScreen(bool /*flag*/)
{
    HideScreens();
    previousScreen = CurrentScreen;
    CurrentScreen = SCREEN_CUTSCENE;
    if (!cutsceneScreen) {
        cutsceneScreen = new CCutsceneScreen(this);
        cutsceneScreen->CreateObjects();
        cutsceneScreen->GroupShow(true);
    }
    cutsceneScreen->ActivateScreen(true);
    cutsceneScreen->ChangeState(1);
}

CSearchScreen* TheScript::PreloadSearchLevel(const std::string& location, int set, bool replay)
{
    const SearchKey key(location, set, replay);
    auto cached = searchScreenCache.find(key);
    if (cached != searchScreenCache.end() && cached->second)
        return cached->second;
    CSearchScreen* screen = new CSearchScreen(this);
    screen->PreLoadSearchScreenElements(location, set, replay);
    screen->LoadImageResources();
    screen->LoadSearchScreenElements(location, set, replay, true);
    searchScreenCache[key] = screen;
    return screen;
}

void TheScript::DestroyLoadedSearchScreens()
{
    for (auto& cached : searchScreenCache) {
        CSearchScreen* screen = cached.second;
        if (!screen)
            continue;
        screen->ActivateScreen(false);
        screen->DeleteObjects();
        screen->PrepareForDestroy();
        // An inactive screen stands in no scene, so no scene would delete it.
        if (!screen->GroupSafeDelete())
            delete screen;
    }
    searchScreenCache.clear();
    searchScreen = nullptr;
}

void TheScript::ShowLoadingIndicator(bool show, bool /*flag*/)
{
    if (!loadingIndicator)
        return;
    loadingIndicator->SetAlpha(255);
    loadingIndicator->Show(show);
}
