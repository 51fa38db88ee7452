// The match-3 screen in the running game, headless: entered as the
// storyline enters it, the first fill comes 750 ms after showing, the jewels
// drop in, Ready and Go play and the clock is let go; a board saved in play
// comes back at rest without a drop-in; a confirmed skip runs the end
// sequence into the level-done dialog, whose continue opens the skills
// stand-in, whose continue moves the story on. The clue panel's caption
// stays a single rendering through play. Frames are written to the
// test-output folder for a person to look at.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "game/controller/ControllerTestSupport.h"
#include "dialogs/EndMatchDialog.h"
#include "media/Canvas.h"
#include "screens/match3/CMatch3.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberText.h"
#include "screens/match3/Match3Play.h"
#include "screens/match3/Match3States.h"
#include "state/CDKGameStateData.h"
#include "state/CGameTime.h"
#include "state/MTF_GameStateData.h"

using controllertest::ControllerFixture;

namespace {

class Match3ScreenTest : public ControllerFixture {
protected:
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen, (testsupport::OutputDir() + "/match3_" + name + ".bmp").c_str());
    }
    CMatch3* Enter(const std::string& level, bool resume)
    {
        _script->SwitchToZelmoraScreen(level, !resume, resume);
        // The switch arrives under the loading splash, frames later.
        for (int t = 0; t < 5000 && _script->CurrentScreen != TheScript::kMatch3Screen; t += 10)
            Run(10);
        return _script->match3Screen;
    }
    int Jewels(CMatch3* screen)
    {
        int n = 0;
        for (Match3SquareRow* row : screen->board.squareGrid->rows)
            for (Match3Square* s : row->squares)
                n += s->zovor ? 1 : 0;
        return n;
    }
};

TEST_F(Match3ScreenTest, AFreshBoardFillsDropsInAndPlaysTheIntro)
{
    Start("fullscreen=0\nallowloadingthread=1\n");
    ASSERT_TRUE(PlayFromMenu());
    CMatch3* screen = Enter("Mini3", false);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->board.squareGrid, nullptr);
    EXPECT_EQ(screen->board.squareGrid->rows.size(), 8u);
    EXPECT_EQ(Jewels(screen), 0);
    Run(600);
    EXPECT_EQ(Jewels(screen), 0);
    Run(400);
    EXPECT_EQ(Jewels(screen), 80);
    Snapshot("drop_in");
    Run(2500);
    EXPECT_TRUE(screen->board.allJewelsLanded);
    EXPECT_TRUE(screen->board.introPending);
    Run(1500);
    Snapshot("ready");
    Run(4000);
    EXPECT_FALSE(screen->board.introPending);
    EXPECT_EQ(screen->GetState(), kStatePlay);
    Snapshot("play");

    // Saved in play, resumed at rest.
    screen->SaveStateData();
    MTF_GameStateData* saved = _script->gameState->match3State.get();
    EXPECT_EQ(saved->status, kSavedInPlay);
    ASSERT_EQ(saved->NumRows(), 8);
    const int type = saved->gettype(7, 9);
    Enter("Mini3", true);
    Run(50);
    EXPECT_EQ(Jewels(screen), 80);
    EXPECT_EQ(SquareAt(screen->board.squareGrid, 7, 9)->zovor->type, type);
    EXPECT_FALSE(screen->board.introPending);
    EXPECT_TRUE(screen->board.allJewelsLanded);
}

TEST_F(Match3ScreenTest, TheCluePanelCaptionIsDrawnOnceWhileTheBoardPlays)
{
    Start("fullscreen=0\nallowloadingthread=1\n");
    ASSERT_TRUE(PlayFromMenu());
    CMatch3* screen = Enter("Mini3", false);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->cluesRemainingText, nullptr);
    // The jewels drop in, Ready and Go play. The count under the caption
    // is set meanwhile, and its box touches the caption's: each change
    // repaints the caption too.
    Run(9000);
    ASSERT_EQ(screen->GetState(), kStatePlay);
    ASSERT_TRUE(screen->cluesRemainingText->IsVisible());
    SDL_Surface* shown = SDL_GetVideoSurface();
    ASSERT_NE(shown, nullptr);
    // The caption's letters; its box runs on under the edge of the board.
    CastMemberText* text = screen->cluesRemainingText;
    const int left = text->GetX();
    const int top = text->GetY();
    const int right = left + text->GetActualWidth();
    const int bottom = top + text->GetH();
    auto caption = [&] {
        std::vector<Uint32> pixels;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const Color c = Canvas::GetPixel(shown, x, y);
                pixels.push_back(Uint32(c.GetR()) << 16 | Uint32(c.GetG()) << 8 | c.GetB());
            }
        }
        return pixels;
    };
    const std::vector<Uint32> played = caption();
    // Painted once more from the background up: a single rendering.
    Primary()->RepaintAll();
    Run(10);
    Snapshot("clue_caption");
    EXPECT_TRUE(played == caption()) << "\"" << text->GetText() << "\" was drawn over its own earlier copy";
}

TEST_F(Match3ScreenTest, ASkipEndsInTheLevelDoneDialogAndTwoContinuesMoveOn)
{
    Start("fullscreen=0\nallowloadingthread=1\n");
    ASSERT_TRUE(PlayFromMenu());
    CMatch3* screen = Enter("Mini1", false);
    Run(12000);
    ASSERT_FALSE(screen->board.introPending);
    screen->ButtonClicked(kSkipButtonId, 1);
    Run(700);
    Snapshot("skip_question");
    ASSERT_NE(screen->skipDialog, nullptr);
    screen->ButtonClicked(kSkipConfirmedId, 1);
    EXPECT_TRUE(screen->board.isBoardLocked);
    EXPECT_TRUE(_script->counters.skippedMiniGame);
    Run(5000);
    Snapshot("end_sequence");
    EXPECT_NE(screen->GetState(), kStateWon);
    Run(6500);
    EXPECT_EQ(screen->GetState(), kStateWon);
    ASSERT_NE(screen->levelCompleteDialog, nullptr);
    Run(500);
    Snapshot("level_done");
    screen->SaveStateData();
    EXPECT_EQ(_script->gameState->match3State->status, kSavedEnded);

    // The first continue opens the skills purchase, or on the storyline's
    // last level moves the story on at once; the second then moves it on.
    screen->ButtonClicked(kContinueId, 1);
    Run(300);
    EXPECT_EQ(screen->board.continuePresses, 1);
    EXPECT_EQ(_script->gameState->match3State->HasGrid(), false);
    const bool lastLevel = screen->GetLevelsCount() == _script->gameState->Level;
    if (!lastLevel) {
        EXPECT_NE(screen->upgradeDialog, nullptr);
        Snapshot("skills");
        screen->ButtonClicked(kContinueId, 1);
        Run(300);
    }
    // The story's next screen arrives under the loading splash.
    for (int t = 0; t < 5000 && _script->CurrentScreen == TheScript::kMatch3Screen; t += 10)
        Run(10);
    EXPECT_NE(_script->CurrentScreen, TheScript::kMatch3Screen);
}

TEST_F(Match3ScreenTest, TheClockRunningOutShowsTheLossDialogWithItsMessage)
{
    Start("fullscreen=0\nallowloadingthread=1\n");
    ASSERT_TRUE(PlayFromMenu());
    CMatch3* screen = Enter("Mini1", false);
    Run(12000);
    ASSERT_FALSE(screen->board.introPending);
    CGameTime* pool = _script->gameState->timePool.get();
    pool->SetBaseTime(pool->GetBaseTime() - pool->GetTime() + 2500);
    Run(3000);
    EXPECT_EQ(screen->GetState(), kStateLost);
    EndMatchDialog* dialog = dynamic_cast<EndMatchDialog*>(screen->resultDialog);
    ASSERT_NE(dialog, nullptr);
    Run(500);
    Snapshot("lost");
    EXPECT_GT(dialog->GetTextItemCount(), 0) << "the dialog says why the board ended";
    EXPECT_EQ(dialog->GetButtons().size(), 2u) << "try again, or back to the menu";
}

} // namespace
