// The end of the story on the match-3 screen, headless on the driven clock:
// the last level's first continue opens the final journal; the final mode
// shows the congratulation for 400 ticks of 50 ms, then enters the game's
// score in the high-score table, shows it and deletes the player's save;
// the table's close button takes the story past its last level to the main
// menu with no save left.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "foundation/ConfigFilePlayers.h"
#include "dialogs/TheHighScoresConfigFile.h"
#include "dialogs/TheHighScoresDialog.h"
#include "game/controller/GameFlowTestSupport.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/match3/Match3Play.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberImage.h"
#include "state/CDKGameStateData.h"

using gameflowtest::GameFlowFixture;
using gameflowtest::PanelScript;

namespace {

const char* const kNoStory = "vorn_hack=777\n";

class Match3FinalTest : public GameFlowFixture {
protected:
    // A game on the storyline's last level, its save on disk.
    PanelScript* LastLevel()
    {
        PanelScript* script = EnterGame(kNoStory);
        if (!script || !script->gameState)
            return nullptr;
        // The player list's current player names the save the game deletes.
        if (ConfigFilePlayers* players = script->GetPlayers()) {
            players->AddPlayer("Ann");
            players->SetCurrentPlayer("Ann");
        }
        script->gameState->Level = 3;
        script->gameState->LevelState = 5;
        script->gameState->SaveState();
        script->counters.score = 4321;
        return script;
    }
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen, (testsupport::OutputDir() + "/match3_final_" + name + ".bmp").c_str());
    }
    bool SaveGone() { return !testsupport::Exists(SavePath()) && !testsupport::Exists(SavePath() + "e"); }
};

TEST_F(Match3FinalTest, TheLastLevelsFirstContinueOpensTheFinalJournal)
{
    PanelScript* script = LastLevel();
    ASSERT_NE(script, nullptr);
    script->SwitchToZelmoraScreen("Mini1", true, false);
    for (int t = 0; t < 5000 && script->CurrentScreen != TheScript::kMatch3Screen; t += 10)
        Run(10);
    CMatch3* screen = script->match3Screen;
    ASSERT_NE(screen, nullptr);
    screen->board.continuePresses = 0;
    screen->ButtonClicked(kContinueId, 0);
    EXPECT_EQ(script->CurrentScreen, TheScript::kJournalScreen);
    ASSERT_NE(script->journalScreen, nullptr);
    EXPECT_TRUE(script->journalScreen->finalPage);
    EXPECT_EQ(screen->upgradeDialog, nullptr) << "no skills purchase after the last level";
}

// 10 ms and 20 ms frames: the countdown counts 50 ms ticks either way.
class Match3FinalFrames : public Match3FinalTest, public ::testing::WithParamInterface<Uint32> {};

TEST_P(Match3FinalFrames, TheCongratulationLastsFourHundredTicksThenTheTableShowsAndTheSaveIsGone)
{
    const Uint32 frame = GetParam();
    PanelScript* script = LastLevel();
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(testsupport::Exists(SavePath()) || testsupport::Exists(SavePath() + "e"));
    script->SwitchToZelmoraScreenFinal();
    CMatch3* screen = script->match3Screen;
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->congratulationImage, nullptr);
    EXPECT_TRUE(screen->congratulationImage->IsVisible());
    Run(399 * 50, frame);
    if (frame == 10)
        Snapshot("congratulation");
    EXPECT_EQ(screen->highScoresDialog, nullptr) << "still 1 tick to go";
    EXPECT_EQ(screen->resultDialog, nullptr) << "the clock loses nothing after the last level";
    EXPECT_TRUE(screen->congratulationImage->IsVisible());
    EXPECT_FALSE(script->GameCompleted());
    Run(50, frame);
    ASSERT_NE(screen->highScoresDialog, nullptr);
    EXPECT_FALSE(screen->congratulationImage->IsVisible());
    EXPECT_FALSE(screen->finalFlag);
    Run(500, frame);
    if (frame == 10)
        Snapshot("high_scores");
    EXPECT_TRUE(SaveGone());
    EXPECT_TRUE(script->GameCompleted());
    EXPECT_FALSE(script->newLevelLoaded);
    TheHighScoresConfigFile table(nullptr);
    EXPECT_EQ(table.GetYourHighGameScore("Ann"), 4321) << "the game's score entered the table";

    // The table's close button: past the last level, to the main menu.
    screen->highScoresDialog->DetachDialog();
    screen->DialogButtonClicked(12, TheHighScoresDialog::kCloseId, 0);
    EXPECT_EQ(screen->highScoresDialog, nullptr);
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    EXPECT_TRUE(SaveGone()) << "no save is left at the main menu";
}

INSTANTIATE_TEST_SUITE_P(Frames, Match3FinalFrames, ::testing::Values(10u, 20u));

TEST_F(Match3FinalTest, OtherDialogsAndItemsDoNotEndTheGame)
{
    PanelScript* script = LastLevel();
    ASSERT_NE(script, nullptr);
    script->SwitchToZelmoraScreenFinal();
    CMatch3* screen = script->match3Screen;
    screen->DialogButtonClicked(12, TheHighScoresDialog::kClearId, 0);
    screen->DialogButtonClicked(14, TheHighScoresDialog::kCloseId, 0);
    Run(200);
    EXPECT_EQ(script->CurrentScreen, TheScript::kMatch3Screen);
    EXPECT_NE(script->gameState->Level, -1);
    EXPECT_TRUE(screen->finalFlag);
}

} // namespace
