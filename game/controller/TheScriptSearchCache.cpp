// TheScript: the search-screen cache and the reset for a new game. Search
// screens are expensive to build, so a level's are built when it loads and
// kept under (location, set, replay flag) until its searches are over. A
// cached screen that is not current is inactive and stands in no scene.
// Destroyed screens leave through their scene's deferred removal, so a
// screen whose handler led here may finish that handler.
#include "controller/TheScript.h"
#include "hud/CLeftPanel.h"
#include "scene/Cast.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"

namespace {

// Lets a scene delete the screen at the end of its animation cycle. A screen
// that has just left a scene (a search screen deactivated on its way here)
// is already waiting there: it is only marked for deletion, since taking it
// through the current scene as well would remove it a second time, from a
// second scene when the menu's scene is current (a new game started from
// the menu), and the later of the two would reach a deleted screen. A
// screen in no scene is put into the current one first.
void DeferredDelete(TheScript* script, CMTarsiScreen* screen)
{
    screen->DeleteOnRemovedFromCast(true);
    if (Cast* scene = screen->GetCast()) {
        scene->SafeDelete(screen);
        return;
    }
    if (screen->GetRemovedFrom())
        return;
    Cast* scene = script->GetCast();
    if (!scene) {
        delete screen;
        return;
    }
    screen->SetCast(scene);
    screen->SetCast(nullptr);
}

CSearchScreen* BuildSearchScreen(TheScript* script, const std::string& location, int set, bool replay,
                                 bool fresh)
{
    CSearchScreen* screen = new CSearchScreen(script);
    screen->SetCast(nullptr);
    screen->PreLoadSearchScreenElements(location, set, replay);
    screen->LoadImageResources();
    screen->LoadSearchScreenElements(location, set, replay, fresh);
    return screen;
}

// Empties a screen and lets its scene delete it.
template <typename Screen> void DeleteScreen(TheScript* script, Screen*& screen)
{
    if (!screen)
        return;
    screen->DeleteObjects();
    screen->PrepareForDestroy();
    DeferredDelete(script, screen);
    screen = nullptr;
}

} // namespace

CSearchScreen* TheScript::PreloadSearchLevel(const std::string& location, int set, bool replay)
{
    const SearchKey key(location, set, replay);
    auto cached = searchScreenCache.find(key);
    if (cached != searchScreenCache.end() && cached->second)
        return cached->second;
    CSearchScreen* screen = BuildSearchScreen(this, location, set, replay, true);
    searchScreenCache[key] = screen;
    return screen;
}

CSearchScreen* TheScript::PreloadSearchLevelFromSave(const std::string& location, int set, bool replay)
{
    const SearchKey key(location, set, replay);
    CSearchScreen* screen = BuildSearchScreen(this, location, set, replay, false);
    auto cached = searchScreenCache.find(key);
    if (cached != searchScreenCache.end() && cached->second && cached->second != screen) {
        // The replaced screen is never used again: it goes now rather than
        // leak until the end of the run.
        CSearchScreen* old = cached->second;
        if (searchScreen == old)
            searchScreen = nullptr;
        old->ActivateScreen(false);
        old->DeleteObjects();
        old->PrepareForDestroy();
        DeferredDelete(this, old);
    }
    searchScreenCache[key] = screen;
    return screen;
}

CSearchScreen* TheScript::FindLoadedSearchScreen(const std::string& location, int set, bool replay)
{
    auto cached = searchScreenCache.find(SearchKey(location, set, replay));
    return cached == searchScreenCache.end() ? nullptr : cached->second;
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
        DeferredDelete(this, screen);
    }
    searchScreenCache.clear();
    searchScreen = nullptr;
}

void TheScript::RefreshForNewGame()
{
    CLeftPanel* panel = GetLeftPanel();
    if (!panel || !panel->zovorText || !panel->scoreText)
        return;
    counters.StartNewGame();
    toolTips.ClearBalloons();
    KillScreensToolTips();
    DestroyLoadedSearchScreens();
    UpdateScoreText();
    UpdateZovorTextPos();
    DeleteScreen(this, zovorBoardScreen);
    DeleteScreen(this, match3Screen);
    DeleteScreen(this, journalScreen);
    DeleteScreen(this, mapScreen);
    if (cutsceneScreen) {
        cutsceneScreen->FinalDeleteObjects();
        cutsceneScreen->PrepareForDestroy();
        DeferredDelete(this, cutsceneScreen);
        cutsceneScreen = nullptr;
    }
}
