// A game played headless from the menu's Play button through the level that
// the placeholder screens make of the map's locations: the map fades in and
// opens each location set that still has clues (the locked one through its
// jewel board), each search drops its clues and returns, and once the
// level's searches are done the match-3 board and the journal follow. The
// frames are written to the test-output folder for a person to look at.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "game/controller/ControllerTestSupport.h"
#include "screens/ScreenStub.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "state/CDKGameStateData.h"
#include "state/Map_GameStateData.h"
#include "TestSupport.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;

namespace {

class PlayFixture : public ControllerFixture {
protected:
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen, (testsupport::OutputDir() + "/controller_" + name + ".bmp").c_str());
    }
    // A click on the placeholder of the current screen, then 100 ms.
    void ClickScreen(CMTarsiScreen* screen)
    {
        ASSERT_NE(screen, nullptr);
        screen->ButtonClicked(screenstub::kStubButtonId, 1);
        Run(100);
    }
};

TEST_F(PlayFixture, ALevelOfPlaceholdersRunsFromThePlayButtonToTheJournal)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=1\n");
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    Run(300);
    Snapshot("menu");
    ASSERT_TRUE(PlayFromMenu());
    Run(100);
    Snapshot("map");
    ASSERT_EQ(script->CurrentScreen, TheScript::SCREEN_MAP);
    CMapScreen* map = script->mapScreen;
    ASSERT_EQ(map->buttons.size(), 3u);
    for (CMapLocationButton* button : map->buttons)
        EXPECT_TRUE(button->GetEnabled()) << "every location of the level is open";
    EXPECT_EQ(script->gameState->LevelState, 1);
    EXPECT_EQ(script->gameState->GetCluesCount(), 9);

    // The map opens the first set that still has clues.
    for (const char* location : {"BaseCamp", "Market"}) {
        SCOPED_TRACE(location);
        ClickScreen(map);
        ASSERT_EQ(script->CurrentScreen, TheScript::SCREEN_SEARCH);
        ASSERT_NE(script->searchScreen, nullptr);
        EXPECT_EQ(script->searchScreen->locationName, location);
        EXPECT_TRUE(script->searchScreen->IsScreenActive());
        EXPECT_FALSE(map->IsScreenActive());
        EXPECT_EQ(script->GetState(), TheScript::APPSTATE_GAME_STORY)
            << "the search switch returns to the story";
        if (std::string(location) == "BaseCamp")
            Snapshot("search");
        ClickScreen(script->searchScreen);
        EXPECT_EQ(script->CurrentScreen, TheScript::SCREEN_MAP);
        EXPECT_TRUE(map->IsScreenActive());
    }
    EXPECT_EQ(script->gameState->GetCluesCount(), 3);

    // The temple waits for its jewel board; the solved board opens it.
    ClickScreen(map);
    ASSERT_EQ(script->CurrentScreen, TheScript::SCREEN_ZOVOR_BOARD);
    EXPECT_EQ(script->zovorBoardScreen->gridName, "TempleBoard");
    EXPECT_EQ(script->zovorBoardScreen->locationIndex, 2);
    Snapshot("board");
    // A confirmed skip solves the puzzle; its win sequence ends on the map.
    script->zovorBoardScreen->ButtonClicked(CEarlyZovorBoardScreen::kContinueId, 0);
    Run(2000);
    ASSERT_EQ(script->CurrentScreen, TheScript::SCREEN_MAP);
    EXPECT_FALSE(map->buttons[2]->waitingForBoard);
    EXPECT_TRUE(map->buttons[2]->isRevealed);

    ClickScreen(map);
    ASSERT_EQ(script->CurrentScreen, TheScript::SCREEN_SEARCH);
    EXPECT_EQ(script->searchScreen->locationName, "Temple");
    // The last clue found: back on the map the level moves on to its board.
    ClickScreen(script->searchScreen);
    ASSERT_EQ(script->CurrentScreen, TheScript::SCREEN_MATCH3);
    EXPECT_EQ(script->match3Screen->levelName, "Level1");
    EXPECT_EQ(script->gameState->LevelState, 2);
    Snapshot("match3");
    ClickScreen(script->match3Screen);
    ASSERT_EQ(script->CurrentScreen, TheScript::SCREEN_JOURNAL);
    EXPECT_TRUE(script->journalScreen->IsScreenActive());
    EXPECT_FALSE(script->match3Screen->IsScreenActive());
    Snapshot("journal");
    ClickScreen(script->journalScreen);
    EXPECT_EQ(script->CurrentScreen, TheScript::SCREEN_MAP);
    EXPECT_EQ(script->gameState->LevelState, 3);
}

} // namespace
