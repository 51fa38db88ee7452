#pragma once
// The map's tests run the real game headless on the controller's fixture
// (driven ticks, 10 ms frames) and stop on the map of level 1. They start
// from a clean search cache and set the level's location sets themselves;
// a search they need is an empty screen put into the cache (it holds no
// clue, so its location counts as finished) or one the controller builds.
// A map laid out from a fixture file of the test stands beside the game's
// own; the sounds the map plays are recorded by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/MyFadeOutCastMemberImage.h"
#include "dialogs/DialogSound.h"
#include "game/controller/ControllerTestSupport.h"
#include "scene/Cast.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/search/CSearchScreen.h"
#include "sprites/CastMemberCursor.h"
#include "state/CDKGameStateData.h"
#include "state/Map_GameStateData.h"
#include "TestSupport.h"

namespace maptest {

inline LocationSetId Record(const std::string& location, int set, bool waiting = false,
                            const std::string& grid = std::string())
{
    LocationSetId record;
    record.location = location;
    record.set = set;
    record.locked = waiting;
    record.zovorBoardName = grid;
    return record;
}

class MapFixture : public controllertest::ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // vorn_hack=777 keeps the story's intro from opening; the map comes
        // in behind the loading splash as the controller switches to it, at
        // the level's start so that its arrival leaves the story where it is.
        script = Start("fullscreen=0\nallowloadingthread=1\nvorn_hack=777\n");
        ASSERT_TRUE(PlayFromMenu());
        ASSERT_NE(script->gameState, nullptr);
        script->gameState->Level = 1;
        script->gameState->LevelState = 0;
        script->SwitchToMapScreen(true);
        ASSERT_TRUE(RunUntilArrived(TheScript::kMapScreen));
        Run(100);
        map = script->mapScreen;
        state = script->gameState;
        ASSERT_NE(map, nullptr);
        ASSERT_NE(state, nullptr);
        ASSERT_NE(state->mapState, nullptr);
        script->DestroyLoadedSearchScreens();
        state->mapState->Clear();
        DialogSound::SetObserver([this](const std::string& name) { sounds.push_back(name); });
    }
    void TearDown() override
    {
        DialogSound::SetObserver(nullptr);
        if (_fixtureMap) {
            _fixtureMap->DeleteObjects();
            _fixtureMap->PrepareForDestroy();
            if (!_fixtureMap->GroupSafeDelete())
                delete _fixtureMap;
            _fixtureMap = nullptr;
        }
        ControllerFixture::TearDown();
    }

    // Frames until the switch to the screen has arrived and the loading
    // splash is gone again.
    bool RunUntilArrived(int id, Uint32 maxMs = 5000)
    {
        for (Uint32 t = 0; t < maxMs; t += 10) {
            if (script->CurrentScreen == id &&
                (!script->loadingSplash || !script->loadingSplash->IsVisible()))
                return true;
            Run(10);
        }
        return false;
    }

    // A second map laid out from this text (the game's own stays as it is).
    CMapScreen* FixtureMap(const std::string& text)
    {
        testsupport::WriteFile(_files.File("map.cfg"), text);
        _fixtureMap = new CMapScreen(script);
        _fixtureMap->configPath = _files.File("map.cfg");
        _fixtureMap->CreateObjects();
        return _fixtureMap;
    }
    // A storyline file of the test for the map's arrival.
    std::string Storyline(const std::string& text)
    {
        testsupport::WriteFile(_files.File("storyline.cfg"), text);
        return _files.File("storyline.cfg");
    }
    void SetRecords(const std::vector<LocationSetId>& records) { state->mapState->locationSets = records; }
    std::vector<LocationSetId>& Records() { return state->mapState->locationSets; }
    // An empty search of the location set in the cache: it has no clue left.
    CSearchScreen* FinishedSearch(const std::string& location, int set)
    {
        CSearchScreen* screen = new CSearchScreen(script);
        screen->locationName = location;
        screen->setNumber = set;
        script->searchScreenCache[TheScript::SearchKey(location, set, state->restartFlag)] = screen;
        return screen;
    }
    // The pointer at (x, y): the software cursor and the map's own record.
    void PointAt(int x, int y)
    {
        map->MouseMove(x, y, false);
        if (CastMember* cursor = script->GetCast()->GetCursor())
            cursor->Move(x, y, false);
    }
    int Count(const std::string& sound) const
    {
        int n = 0;
        for (const std::string& name : sounds)
            n += name == sound ? 1 : 0;
        return n;
    }

    controllertest::ScriptDouble* script = nullptr; // not owned; the game's
    CMapScreen* map = nullptr;                      // not owned; the controller's
    CDKGameStateData* state = nullptr;              // not owned; the controller's
    std::vector<std::string> sounds;

private:
    testsupport::TempDir _files;
    CMapScreen* _fixtureMap = nullptr; // owned
};

// Two pages of three and two buttons. Page 0: the base camp (one location,
// one set), a hall with a two-location button (A with 2 sets, B with 3) and
// an empty-named location; page 1: two plain buttons.
inline const char* TwoPageMap(int debug = 0)
{
    static std::string text;
    text = "[Map]\nDebug=" + std::to_string(debug) +
           "\nfont=fonts/DejaVuSans-Bold.ttf\nfontsize=14\nFontColor=255,255,255\n"
           "Tab0_Pos=200,20\nTab1_Pos=350,20\nPagePos0=170,64\nPagePos1=170,64\n"
           "[ClueList]\nCluesText1=One\nCluesText2=Two\nCluesRemainingText=Left\n"
           "[ClueHeader]\nfont=fonts/DejaVuSans-Bold.ttf\nfontsize=12\n"
           "[Pages]\nCount=2\n"
           "[Page0]\nTabImg=map_tab_valley\nMapImg=map_page_valley\nLocations=3\n"
           "[Page0_Loc0]\nImg=map_base_camp\nPos=200,400\nLocCount=1\nLoc0_Id=Camp\nLoc0_Sets=1\n"
           "[Page0_Loc1]\nImg=map_loc_market\nPos=400,250\nLocCount=2\nLoc0_Id=A\nLoc0_Sets=2\n"
           "Loc1_Id=B\nLoc1_Sets=3\nRemainedCluesPos=104,16\nQuestArrowPos=42,-50\nQuestArrowXPos=40,-60\n"
           "[Page0_Loc2]\nImg=map_loc_temple\nPos=600,130\nLocCount=2\nLoc0_Id=Hall,1\nLoc0_Sets=1\n"
           "Loc1_Id=\nLoc1_Sets=1\n"
           "[Page1]\nTabImg=map_tab_dunes\nMapImg=map_page_dunes\nLocations=2\n"
           "[Page1_Loc0]\nImg=map_loc_oasis\nPos=450,300\nLocCount=1\nLoc0_Id=Well\nLoc0_Sets=1\n"
           "[Page1_Loc1]\nImg=map_loc_oasis\nPos=250,300\nLocCount=1\nLoc0_Id=Ruin\nLoc0_Sets=2\n";
    return text.c_str();
}

} // namespace maptest
