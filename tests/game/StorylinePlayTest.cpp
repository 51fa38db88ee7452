// The whole demo storyline played the way a player plays it: every press and
// key is an SDL event pushed into the queue that the real main loop
// (Application::RunPass) polls, on a driven clock (game time and input time
// move 10 ms a frame) and a seeded generator. The test player is made in the
// menu's profile dialog, watches the start of the intro and skips the rest,
// closes the journal, picks the location the map marks, finds every clue of a
// search by clicking it where the scene placed it (a point of it no nearer
// sprite answers), solves the jewel board by dragging and clicking its jewels,
// wins each match-3 board with moves read off its records, and passes
// whatever dialog follows a search or a board: Enter, or its first button.
// The story is played in stretches, one case each: a stretch ends with the
// window closed, and the next starts a fresh program on what the game left
// in the user folder, where Play resumes the save (in the middle of the
// second level, and on the last board half played, among others). In the
// first search a jewel and a coin are taken and the game is left for the main
// menu and resumed there: they stay taken. The save file is checked at each
// level's first map and at every quit, and each run's debug log at its exit:
// no error entry, no object left behind. A frame of every screen passed goes
// to the test-output folder, numbered in order within its stretch.
//
// The first-time balloons are switched off (the save's "ToolTipsOn"), as for
// a player who has seen them: the test plays the game, not its tutorial.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "game/controller/ShownScreen.h"
#include "app/Application.h"
#include "app/Framework.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "dialogs/TheHighScoresDialog.h"
#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanel.h"
#include "platform/Platform.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "screens/board/BoardRecords.h"
#include "screens/board/BoardRules.h"
#include "screens/board/CEJBBoard.h"
#include "screens/board/CEJBButton.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/board/LaidZovor.h"
#include "screens/board/SFXGCastMemberImage.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMButton.h"
#include "screens/match3/CMatch3.h"
#include "screens/match3/Match3Play.h"
#include "screens/match3/Match3Records.h"
#include "screens/match3/Match3States.h"
#include "screens/match3/MyTile.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"
#include "shell/AppScript.h"
#include "sprites/CastMember.h"
#include "state/CDKGameStateData.h"
#include "state/CGameTime.h"
#include "FakeClock.h"
#include "GameDriver.h"
#include "KeptUserFolder.h"
#include "PlayPlanner.h"
#include "PushedInput.h"

namespace {

// Moves a match-3 board may take before the play-through gives up on it.
// The level's clock is the real limit; the greedy player here needs a few
// hundred moves when the last square is a deep-buried one on the bottom
// row, which only a line along that row or down onto it reaches.
constexpr int kMostMoves = 500;
const char* const kPlayer = "Tess";

class StorylinePlay : public testsupport::GameDriverTest {
protected:
    void Snapshot(const std::string& name)
    {
        std::string prefix = std::to_string(++_shots);
        prefix.insert(0, prefix.size() < 3 ? 3 - prefix.size() : 0, '0');
        GameDriver::Snapshot("storyline_" + _stretch + "_" + prefix + "_" + name);
    }
    // Passes the dialog up as a player would: Enter, its default button;
    // a dialog without one gets a click on its first active button. As long
    // as one is up, a moment apart; the number passed.
    int PassDialogs(int most = 6)
    {
        int passed = 0;
        for (; passed < most; ++passed) {
            Run(600);
            CastMemberDialog* dialog = OpenDialog();
            if (!dialog)
                break;
            if (TheHighScoresDialog* table = dynamic_cast<TheHighScoresDialog*>(dialog)) {
                Snapshot("highscores");
                _highScoreLines = 0;
                for (const HighScoreEntry* line : table->GetLines())
                    _highScoreLines += line->nameItem && line->nameItem->GetText() == kPlayer ? 1 : 0;
            } else {
                Snapshot("dialog");
            }
            if (!CloseDialog(dialog, true) && !CloseDialog(dialog, false)) {
                ADD_FAILURE() << "a dialog stays up";
                break;
            }
        }
        return passed;
    }
    bool CloseDialog(CastMemberDialog* dialog, bool enter)
    {
        Cast* scene = dialog->GetCast();
        const Uint32 attached = scene ? scene->GetDialogAttachTime() : 0;
        if (enter)
            Key(SDLK_RETURN, '\r');
        else if (!PressDialogButton(dialog))
            return false;
        Run(500);
        return OpenDialog() != dialog || !scene || scene->GetDialogAttachTime() != attached;
    }

    // ---- the log ----
    // Ends the run as main does and reads what it left in its debug log. A
    // player's run writes no error entry and leaves no object behind at its
    // exit: each such line is a fault, reported once with its count.
    void ShutdownWithCleanLog(const std::string& run)
    {
        const std::string path = Debug::GetLogPath();
        _logPath = path;
        Shutdown();
        ASSERT_FALSE(path.empty()) << run << ": the run kept its debug log";
        const std::map<std::string, int> faults = LogFaults(testsupport::ReadFile(path));
        std::string listing;
        for (const auto& fault : faults)
            listing += "\n  " + std::to_string(fault.second) + "x " + fault.first;
        EXPECT_TRUE(faults.empty()) << run << ": the debug log shows faults:" << listing;
    }
    // A screen whose music the shipped data does not name, or names but does
    // not ship: the music stops there.
    static bool MusicFails(const std::string& line)
    {
        return line.find("the music stops") != std::string::npos ||
               line.find("no such music file") != std::string::npos;
    }
    // Error entries (the lines between the log's "***ERROR******" fences,
    // or a line that calls itself an error), the objects the exit found
    // still alive and the screens left without music, without their time
    // stamps.
    static std::map<std::string, int> LogFaults(const std::string& text)
    {
        const std::string fence = "***ERROR******";
        // The time stamp, the objects' tracking ids and the entry's source
        // line differ from run to run; the message does not.
        auto withoutStamp = [](std::string line) {
            const size_t colon = line.find(": ");
            if (colon != std::string::npos)
                line.erase(0, colon + 2);
            for (size_t id = line.find(":::"); id != std::string::npos; id = line.find(":::", id)) {
                size_t end = id + 3;
                while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
                    ++end;
                line.erase(id, end - id);
            }
            const std::string leftover = "Object Not Cleaned UP: ";
            const size_t object = line.find(leftover);
            if (object != std::string::npos) {
                const size_t id = object + leftover.size();
                line.erase(id, line.find('-', id) == std::string::npos ? 0 : line.find('-', id) + 1 - id);
            }
            const size_t header = line.find("----> Code:");
            const size_t message = line.find("***Error***");
            if (header != std::string::npos && message != std::string::npos && message > header)
                line.erase(header, message + 11 - header);
            return line;
        };
        std::map<std::string, int> faults;
        std::string entry;
        bool inEntry = false;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            if (line == fence) {
                if (inEntry && !entry.empty())
                    ++faults[withoutStamp(entry)];
                inEntry = !inEntry;
                entry.clear();
            } else if (inEntry) {
                entry += line.compare(0, 11, "***ERROR***") == 0 ? "" : " ";
                entry += line;
            } else if (line.find("ERROR") != std::string::npos ||
                       line.find("Object Not Cleaned UP") != std::string::npos || MusicFails(line)) {
                ++faults[withoutStamp(line)];
            }
        }
        return faults;
    }

    // ---- the save ----
    std::string SavePath() { return platform::GetApplicationSupportFolder() + kPlayer + ".cfg"; }
    int SavedNumber(const std::string& key)
    {
        ConfigFile save(SavePath(), false, false, false, true, false, true);
        save.AllowFlushes(false);
        return MultiType::ToInt(save.Value("Main", key, "-1"));
    }
    std::string SavedText(const std::string& key)
    {
        ConfigFile save(SavePath(), false, false, false, true, false, true);
        save.AllowFlushes(false);
        return std::string(save.Value("Main", key, ""));
    }

    // ---- the screens ----
    void MakePlayer()
    {
        ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS; }, 60000));
        Run(1500);
        Snapshot("menu");
        ASSERT_TRUE(ClickMember(FindById(_script->GetMenuCast(), AppScript::kPlayerButton)));
        // Without players the profile dialog opens the name entry at once.
        Run(1000);
        Snapshot("name_entry");
        Type(kPlayer);
        Key(SDLK_RETURN, '\r');
        Run(800);
        Snapshot("players");
        // The list takes no Enter: its OK button chooses the new name.
        if (CastMemberDialog* profiles = OpenDialog()) {
            ASSERT_TRUE(CloseDialog(profiles, false)) << "the profile dialog's OK";
        }
        ASSERT_EQ(OpenDialog(), nullptr) << "the profile dialog closed";
        ASSERT_EQ(_game->GetPlayerNameOnly(), kPlayer);
    }
    void PressPlay()
    {
        ASSERT_TRUE(
            RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS && !OpenDialog(); }));
        Run(500);
        // The menu's Play button (the shell's credits button starts the game).
        Snapshot("menu_player");
        ASSERT_TRUE(ClickMember(FindById(_script->GetMenuCast(), AppScript::kCreditsButton)));
        Run(1000);
        Snapshot("play_pressed");
        // A player without a save chooses the kind of game: Enter takes the
        // normal one.
        if (CastMemberDialog* mode = OpenDialog()) {
            ASSERT_TRUE(CloseDialog(mode, true)) << "the play-mode dialog takes Enter";
        }
        ASSERT_TRUE(RunUntil([&] { return _script->GetState() >= TheScript::APPSTATE_GAME_STORY; }, 60000))
            << _script->GetState();
        Settle();
    }
    void WatchIntro()
    {
        Run(3000);
        Snapshot("intro");
        Click(500, 300);
    }
    void CloseJournal()
    {
        Snapshot("journal");
        Run(500);
        ASSERT_TRUE(
            ClickMember(FindById(_script->journalScreen->GetScreenCast(), CJournalScreen::kCloseButtonId)));
    }
    // The marked location: a button with its quest or puzzle arrow, else one
    // with clues left, on its page.
    void ChooseLocation()
    {
        CMapScreen* map = _script->mapScreen;
        Snapshot("map");
        CMapLocationButton* choice = nullptr;
        for (int pass = 0; pass < 2 && !choice; ++pass)
            for (CMapLocationButton* button : map->buttons) {
                const bool marked = (button->questArrow && button->questArrow->IsVisible()) ||
                                    (button->puzzleArrow && button->puzzleArrow->IsVisible());
                if (button->GetEnabled() && (pass == 0 ? marked : button->CountRemainedClues() > 0)) {
                    choice = button;
                    break;
                }
            }
        ASSERT_NE(choice, nullptr) << "the map marks where to go";
        if (choice->page != map->CurrentPage() && choice->page < static_cast<int>(map->tabMasks.size())) {
            CastMemberImage* tab = map->tabMasks[static_cast<size_t>(choice->page)];
            int x = tab->GetRect()->x + tab->GetRect()->w / 2;
            int y = tab->GetRect()->y + tab->GetRect()->h / 2;
            ToWindow(tab, x, y);
            Click(x, y);
            Run(1000);
            Snapshot("map_page");
        }
        _visited.insert(choice->GetLocationId(0));
        ASSERT_TRUE(ClickMember(choice)) << choice->GetLocationId(0);
    }
    // Every clue item clicked where it lies, the nearest free point of it.
    void Search()
    {
        CSearchScreen* screen = _script->searchScreen;
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(RunUntil([&] { return screen->GetState() == CSearchScreen::kStatePlaying; }, 60000));
        Run(1200);
        Snapshot("search_" + screen->locationName);
        ClickEveryClue();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil([&] { return OpenDialog() != nullptr; }, 20000))
            << "the search ends with its dialog";
        Snapshot("search_won");
        ++_searchesWon[_script->gameState->Level];
        PassDialogs();
    }
    // Once, in the first search: a jewel and a coin taken, then Menu, Main
    // menu, Yes, and Play again. The resumed search does not offer them
    // again, the jewels are as they were and the coin places show the coin
    // held.
    void ResumeMidSearchOnce()
    {
        if (_resumedMidSearch)
            return;
        _resumedMidSearch = true;
        CSearchScreen* screen = _script->searchScreen;
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(RunUntil([&] { return screen->GetState() == CSearchScreen::kStatePlaying; }, 60000));
        Run(1200);
        ASSERT_FALSE(screen->jewels.empty() || screen->coins.empty())
            << "the first search has a jewel and a coin";
        const int coinsBefore = _script->counters.numCoins;
        std::vector<std::string> taken;
        for (CSearchScreenItem* item : {screen->jewels.front(), screen->coins.front()}) {
            const std::string id = item->GetITEMID();
            ASSERT_TRUE(RunUntil([&] { return screen->GetState() == CSearchScreen::kStatePlaying; }));
            ASSERT_TRUE(ClickMember(item, true)) << id;
            ASSERT_TRUE(RunUntil(
                [&] { return !screen->MyLookupItemForId(id) && screen->rewardsInFlight.empty(); }, 8000))
                << id << " is taken";
            taken.push_back(id);
        }
        Run(600);
        const int jewels = _script->counters.numJewels;
        const int coins = _script->counters.numCoins;
        ASSERT_EQ(coins, coinsBefore + 1);
        Snapshot("search_taken");

        LeaveForMainMenu();
        ASSERT_FALSE(HasFatalFailure());
        PressPlay();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(_script->CurrentScreen, TheScript::kSearchScreen) << "Play resumes the search";
        screen = _script->searchScreen;
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(RunUntil([&] { return screen->GetState() == CSearchScreen::kStatePlaying; }, 60000));
        Snapshot("search_resumed");
        for (const std::string& id : taken)
            EXPECT_EQ(screen->MyLookupItemForId(id), nullptr) << id << " stays taken";
        EXPECT_EQ(_script->counters.numJewels, jewels);
        EXPECT_EQ(_script->counters.numCoins, coins);
        // The coin places are drawn from the panel's pictures, which a slow
        // machine may still be loading when the search starts.
        auto shownCoins = [&] {
            int shown = 0;
            for (CastMemberImage* coin : _script->GetLeftPanel()->panelCoins)
                shown += coin && coin->IsVisible() ? 1 : 0;
            return shown;
        };
        RunUntil([&] { return shownCoins() == coins; }, 5000);
        EXPECT_EQ(shownCoins(), coins) << "the coin places show the coins held";
    }
    // The jewel board solved as a player solves it: every sliding jewel
    // dragged onto a free hot spot, then the border jewels switched and the
    // tile jewels dropped that turn every square gold, found by trying them
    // out on the board's own rules. The solved board goes on to the map.
    void SolveBoard()
    {
        CEarlyZovorBoardScreen* screen = _script->zovorBoardScreen;
        PassDialogs(); // the intro
        Snapshot("board");
        CEJBBoard* board = screen->board;
        ASSERT_TRUE(board && board->zovorGrid);
        auto atRest = [&] {
            if (board->AnyHotSpotMoving())
                return false;
            for (floatingZovor* jewel : board->floatingJewels)
                if (jewel->zovorButton->IsMoving())
                    return false;
            return true;
        };
        for (floatingZovor* jewel : board->floatingJewels) {
            if (jewel->type != 1 || jewel->isSnapped || !board->isPuzzleOpen)
                continue;
            gSquare* spot = nullptr;
            for (gSquareRow* row : board->zovorGrid->rows)
                for (gSquare* square : row->squares)
                    if (square->isHotSpot && !square->isOccupied && !spot)
                        spot = square;
            ASSERT_NE(spot, nullptr) << "a free hot spot for the sliding jewel";
            RunUntil(atRest, 5000);
            DragMember(jewel->zovorButton, spot->woodenTile);
            RunUntil(atRest, 5000);
            Run(300);
            Snapshot("board_hot_spot");
        }
        if (!screen->isWinSequence && !board->endGameASAP) {
            RunUntil(atRest, 5000);
            std::vector<bool> beams;
            std::vector<gSquare*> drops;
            ASSERT_TRUE(playplan::PlanParity(*board, beams, drops)) << "the board has a solution";
            for (size_t k = 0; k < beams.size(); ++k)
                if (beams[k] != board->inLayedJewels[k]->on) {
                    ASSERT_TRUE(ClickMember(board->inLayedJewels[k]->laidZovor));
                    Run(300);
                }
            for (size_t k = 0; k < drops.size(); ++k)
                if (drops[k]) {
                    DragMember(board->floatingJewels[k]->zovorButton, drops[k]->woodenTile);
                    RunUntil(atRest, 5000);
                    Run(300);
                }
        }
        ASSERT_TRUE(RunUntil([&] { return screen->isWinSequence; }, 10000)) << "the board is solved";
        Run(1500);
        Snapshot("board_solved");
        ++_boardsSolved;
        ASSERT_TRUE(RunUntil([&] { return _script->CurrentScreen != TheScript::kZovorBoardScreen; }, 20000))
            << "the solved board hands over to the map";
    }
    // The board played to its win as a player plays it: each move is the
    // one whose lines turn most squares gold or strip most cover, read off
    // the board's records and made with two clicks. The board must be won,
    // on the first try, before its clock runs out.
    void PlayMatch3()
    {
        CMatch3* screen = _script->match3Screen;
        Match3Board& board = screen->board;
        if (screen->finalFlag) {
            // After the last level: the congratulation counts down to the
            // high-score table, which the dialogs' pass looks at.
            Snapshot("congratulations");
            RunUntil(
                [&] { return OpenDialog() != nullptr || _script->CurrentScreen != TheScript::kMatch3Screen; },
                30000);
            PassDialogs();
            return;
        }
        ASSERT_TRUE(
            RunUntil([&] { return board.squareGrid && board.acceptsMoves && !board.introPending; }, 20000));
        Run(2500);
        Snapshot("match3");
        const int level = _script->gameState->Level;
        const int clockAtStart = screen->GetClockRemainingMs();
        int moves = 0;
        int idle = 0;
        while (!board.isLevelComplete && _script->CurrentScreen == TheScript::kMatch3Screen &&
               moves < kMostMoves) {
            // The player looks once everything on the board has come to rest:
            // no jewel falls, no effect plays and no line waits to be resolved.
            RunUntil(
                [&] {
                    return !board.isCascading && board.effectSprites.empty() && screen->JewelsNotMoving() &&
                           screen->GetState() != kStateResolve;
                },
                5000);
            if (board.isLevelComplete || board.isEndSequence || board.squaresLeft == 0 || OpenDialog())
                break;
            if (moves == _movesBeforeLeaving) {
                // The stretch ends with the board at rest, half played.
                _moves += moves;
                _boardLeft = true;
                return;
            }
            const playplan::Match3Move move = playplan::BestMove(board);
            if (move.score < 0 || !MakeMove(board, move)) {
                // Nothing to play: the board refills itself when no move is left.
                ASSERT_LT(++idle, 30) << "the board offers no move for 30 s";
                Run(1000);
                continue;
            }
            idle = 0;
            ++moves;
            if (moves == 3)
                Snapshot("match3_play");
        }
        _moves += moves;
        if (_stopOnWin) {
            // The stretch ends in the won board's end sequence, the jewels
            // flying off, before its tally comes up.
            ASSERT_TRUE(RunUntil([&] { return board.isEndSequence && board.endSequenceStep >= 4; }, 20000))
                << "level " << level << ": the board is won in " << moves << " moves";
            _winLeft = true;
            return;
        }
        // The won board's last picture: the jewels gone, the gold faded,
        // the level's journal page where the board was.
        if (RunUntil(
                [&] {
                    return (board.isEndSequence && board.endSequenceStep == 6) || OpenDialog() != nullptr;
                },
                20000) &&
            !OpenDialog()) {
            Run(1200);
            Snapshot("match3_won");
            EXPECT_TRUE(screen->journalPageImage && screen->journalPageImage->IsVisible())
                << "level " << level << ": the won board shows the journal's next page";
        }
        ASSERT_TRUE(RunUntil([&] { return OpenDialog() != nullptr; }, 20000))
            << "the board ends with its tally";
        ASSERT_TRUE(board.isLevelComplete) << "level " << level << ": the board is won in " << moves
                                           << " moves, " << board.squaresLeft << " squares left";
        _boardSeconds[level] = (clockAtStart - screen->GetClockRemainingMs()) / 1000;
        _boardMoves[level] = moves;
        std::printf("match-3 board of level %d: won in %d moves, %d s of its clock\n", level, moves,
                    _boardSeconds[level]);
        Snapshot("tally");
        if (_stopOnTally) {
            _tallyLeft = true;
            return;
        }
        ASSERT_GE(PassDialogs(), 1);
    }

    // Two clicks: the jewel, then its neighbour (a jewel, or the empty
    // square's tile). Each is looked up just before its click: the first
    // may change the board.
    bool MakeMove(Match3Board& board, const playplan::Match3Move& move)
    {
        for (const Match3Position& p : {move.from, move.to}) {
            const Match3Square* square = playplan::SquareAt(board, p.row, p.column);
            if (!square)
                return false;
            CastMember* sprite = square->hasZovor && square->zovor
                                     ? static_cast<CastMember*>(square->zovor->sprite)
                                     : square->woodenTile;
            if (!sprite || !sprite->GetRect())
                return false;
            int x = sprite->GetRect()->x + sprite->GetRect()->w / 2;
            int y = sprite->GetRect()->y + sprite->GetRect()->h / 2;
            ToWindow(sprite, x, y);
            Click(x, y);
            Run(100);
        }
        return true;
    }

    // Plays the screens as they come until the story hands back to the menu
    // or stop says so; the screens passed.
    std::vector<int> Play(const std::function<bool()>& stop, int most = 80)
    {
        std::vector<int> shown;
        for (int i = 0; i < most && !::testing::Test::HasFatalFailure(); ++i) {
            Settle();
            // A level's first map, checked before a stretch may end on it.
            if (_script->CurrentScreen == TheScript::kMapScreen && Current() && _script->gameState &&
                _script->gameState->Level != _lastCheckedLevel)
                CheckSaveAtLevelStart();
            if (stop && stop())
                break;
            if (_script->GetState() < TheScript::APPSTATE_GAME_FIRST)
                break;
            const int current = _script->CurrentScreen;
            if (!Current()) {
                Run(200);
                continue;
            }
            shown.push_back(current);
            switch (current) {
            case TheScript::kCutsceneScreen:
                WatchIntro();
                break;
            case TheScript::kJournalScreen:
                CloseJournal();
                break;
            case TheScript::kMapScreen:
                ChooseLocation();
                break;
            case TheScript::kSearchScreen:
                ResumeMidSearchOnce();
                Search();
                break;
            case TheScript::kZovorBoardScreen:
                SolveBoard();
                break;
            case TheScript::kMatch3Screen:
                PlayMatch3();
                break;
            default:
                break;
            }
            if (_boardLeft || _tallyLeft || _winLeft)
                break;
            RunUntil([&] {
                return _script->CurrentScreen != current ||
                       _script->GetState() < TheScript::APPSTATE_GAME_FIRST || OpenDialog() != nullptr;
            });
            if (_script->CurrentScreen == current && OpenDialog())
                PassDialogs();
        }
        return shown;
    }
    void CheckSaveAtLevelStart()
    {
        const int level = _script->gameState->Level;
        _lastCheckedLevel = level;
        if (level < 1)
            return;
        ASSERT_TRUE(testsupport::Exists(SavePath()) || testsupport::Exists(SavePath() + "e"))
            << "level " << level;
        EXPECT_EQ(SavedNumber("Level"), level);
        EXPECT_EQ(SavedText("ToolTipsOn"), "No");
        _levelsChecked.push_back(level);
    }

    // ---- the stretches ----
    // The story is played in stretches, each a case of its own: every
    // stretch but the first starts from the user folder that the game left
    // when its window was closed at the end of the stretch before, kept
    // under tests/game/storyline/<stretch>/ (see KeptUserFolder.h).
    static std::string Kept(const std::string& stretch) { return "game/storyline/" + stretch; }
    // The program started and, at the menu, Play pressed.
    void LaunchAndPlay()
    {
        ASSERT_TRUE(Launch());
        ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS; }, 60000));
        Run(1000);
        PressPlay();
    }
    // The window closed as the player closes it, and the run's log checked.
    void CloseWindow(const std::string& run)
    {
        PushQuit();
        EXPECT_FALSE(Frame()) << "closing the window ends the loop";
        ShutdownWithCleanLog(run);
    }
    // The program started again on what the run left and Play pressed: the
    // skills between the levels are offered first, over the won board of
    // level 1, and their continue goes on at level 2 with the score given,
    // the board not set up again.
    void ExpectPlayGoesOnAtLevel2(int score, const std::string& run)
    {
        LaunchAndPlay();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(
            RunUntil([&] { return _script->match3Screen && _script->match3Screen->upgradeDialog; }, 10000))
            << "the skills dialog is offered again";
        Run(1000);
        Snapshot("resumed_skills");
        Key(SDLK_RETURN, '\r');
        ASSERT_TRUE(RunUntil([&] { return _script->CurrentScreen != TheScript::kMatch3Screen; }, 10000));
        Settle();
        Snapshot("resumed");
        EXPECT_EQ(_script->gameState->Level, 2) << "the story goes on after the won board";
        EXPECT_NE(_script->CurrentScreen, TheScript::kMatch3Screen) << "the won board is not set up again";
        EXPECT_EQ(_script->counters.score, score) << "the level counts once";
        EXPECT_EQ(_script->counters.levelScore, 0);
        ShutdownWithCleanLog(run);
    }
    // The window closed as the player closes it, the run's log checked, and
    // what it left compared with what the next stretch starts from. The quit
    // keeps the level and the score.
    void CloseAndKeep(const std::string& stretch)
    {
        const int level = _script->gameState->Level;
        const int score = _script->counters.score;
        Snapshot("before_quit");
        CloseWindow("the run closed in level " + std::to_string(level));
        EXPECT_EQ(SavedNumber("Level"), level);
        EXPECT_EQ(SavedNumber("Score"), score);
        testsupport::KeepGameFolder(Kept(stretch), _logPath);
        std::printf("storyline stretch %s: %ld frames, %d clicks, %d match-3 moves\n", _stretch.c_str(),
                    Frames(), Clicks(), _moves);
    }
    // The program started on the user folder the stretch before left: Play
    // resumes its save, as the player who played last, at the save's level
    // and score, on the level's journal or map.
    void ResumeFrom(const std::string& stretch,
                    const std::set<int>& screens = {TheScript::kJournalScreen, TheScript::kMapScreen})
    {
        ASSERT_TRUE(testsupport::RestoreGameFolder(Kept(stretch)))
            << "nothing kept in tests/" << Kept(stretch);
        const int level = SavedNumber("Level");
        const int score = SavedNumber("Score");
        ASSERT_GE(level, 1) << "the stretch before left a save";
        _resumedMidSearch = true; // a stretch of its own takes that detour, in the first search
        LaunchAndPlay();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(_game->GetPlayerNameOnly(), kPlayer) << "the last run's player plays";
        ASSERT_EQ(_script->gameState->Level, level) << "the save's level goes on";
        EXPECT_EQ(_script->counters.score, score);
        EXPECT_EQ(screens.count(_script->CurrentScreen), 1u) << _script->CurrentScreen;
        // The level's first map was checked by the stretch that reached it.
        _lastCheckedLevel = level;
        Snapshot("resumed");
    }
    bool AtMap(int level) const
    {
        return _script->gameState && _script->gameState->Level == level &&
               _script->CurrentScreen == TheScript::kMapScreen;
    }
    // The journal after the last level's board, whose close leads to the
    // final board.
    bool AtFinalJournal()
    {
        return _script->CurrentScreen == TheScript::kJournalScreen && _script->journalScreen &&
               _script->journalScreen->finalPage && Current() == _script->journalScreen;
    }
    // The final board, its congratulation counting down to the table.
    bool AtCongratulation()
    {
        return _script->CurrentScreen == TheScript::kMatch3Screen && _script->match3Screen &&
               _script->match3Screen->finalFlag;
    }
    // Play resumes the kept game on the final journal (stretch 13's
    // folder), whose close leads to the congratulation.
    void ReachTheCongratulation()
    {
        ResumeFrom("13", {TheScript::kJournalScreen});
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(AtFinalJournal());
        CloseJournal();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil([&] { return AtCongratulation(); }, 5000));
    }
    int SearchesWon() const
    {
        int won = 0;
        for (const auto& level : _searchesWon)
            won += level.second;
        return won;
    }

    int _moves = 0;
    int _shots = 0;
    std::string _logPath;         // the last run's debug log
    int _movesBeforeLeaving = -1; // the match-3 moves after which the play-through stops; -1: none
    bool _boardLeft = false;      // it stopped there
    bool _stopOnTally = false;    // the play-through stops on a won board's tally
    bool _tallyLeft = false;      // it stopped there
    bool _stopOnWin = false;      // the play-through stops in a won board's end sequence
    bool _winLeft = false;        // it stopped there
    std::string _stretch = "00";  // the frames' prefix: the stretch of the play-through they belong to
    int _lastCheckedLevel = -1;
    std::vector<int> _levelsChecked;
    std::set<std::string> _visited;
    std::map<int, int> _searchesWon; // by level
    int _boardsSolved = 0;
    std::map<int, int> _boardMoves;   // by level: the moves that won the match-3 board
    std::map<int, int> _boardSeconds; // by level: the clock's seconds the board took
    int _highScoreLines = -1;         // the player's lines in the table; -1 while none was shown
    bool _resumedMidSearch = false;   // the first search was left for the menu and resumed
};

int CountOf(const std::vector<int>& shown, int id)
{
    int n = 0;
    for (int s : shown)
        n += s == id ? 1 : 0;
    return n;
}

// The story's stretches, in the order they are played. Their kept folders
// lie under tests/game/storyline/, named after the stretch that left them.

// A new player is made in the menu's profile dialog and starts with the
// intro, then level 1's journal; the window is closed on its first map.
TEST_F(StorylinePlay, Stretch1ANewPlayerStartsWithTheIntro)
{
    _stretch = "01";
    ASSERT_TRUE(Launch());
    MakePlayer();
    ASSERT_FALSE(HasFatalFailure());
    PressPlay();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(_script->CurrentScreen, TheScript::kCutsceneScreen) << "a new player starts with the intro";
    _script->toolTips.SetOn(false);

    const std::vector<int> shown = Play([&] { return AtMap(1); });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMap(1));
    EXPECT_EQ(shown, (std::vector<int>{TheScript::kCutsceneScreen, TheScript::kJournalScreen}));
    EXPECT_EQ(_levelsChecked, (std::vector<int>{1}));
    CloseAndKeep("1");
}

// Level 1's first search: a jewel and a coin are taken and the game is left
// for the main menu and resumed there; the rest of it is found.
TEST_F(StorylinePlay, Stretch2ASearchLeftForTheMenuKeepsItsFinds)
{
    _stretch = "02";
    ResumeFrom("1");
    ASSERT_FALSE(HasFatalFailure());
    _resumedMidSearch = false;
    const std::vector<int> shown = Play([&] { return AtMap(1) && _searchesWon[1] == 1; });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMap(1));
    EXPECT_EQ(CountOf(shown, TheScript::kMatch3Screen), 0);
    EXPECT_TRUE(_resumedMidSearch) << "the first search was left for the menu and resumed";
    EXPECT_EQ(SearchesWon(), 1);
    EXPECT_EQ(_visited, (std::set<std::string>{"BaseCamp"}));
    CloseAndKeep("2");
}

// Level 1's second search, which hands over to the level's match-3 board;
// the window is closed as the board comes up.
TEST_F(StorylinePlay, Stretch3TheFirstLevelsLastSearchLeadsToItsBoard)
{
    _stretch = "03";
    ResumeFrom("2");
    ASSERT_FALSE(HasFatalFailure());
    Play([&] { return _script->CurrentScreen == TheScript::kMatch3Screen; });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(_script->CurrentScreen, TheScript::kMatch3Screen);
    EXPECT_EQ(SearchesWon(), 1);
    EXPECT_EQ(_visited, (std::set<std::string>{"Market"}));
    CloseAndKeep("3");
}

// Play resumes on level 1's match-3 board, won by play, up to level 2's
// first map.
TEST_F(StorylinePlay, Stretch4TheFirstLevelEndsOnItsBoardAndTheSecondStartsOnItsMap)
{
    _stretch = "04";
    ResumeFrom("3", {TheScript::kMatch3Screen});
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int> shown = Play([&] { return AtMap(2); });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMap(2));
    EXPECT_EQ(CountOf(shown, TheScript::kMatch3Screen), 1);
    EXPECT_EQ(_boardMoves.count(1), 1u) << "level 1's match-3 board was won by play";
    EXPECT_EQ(_levelsChecked, (std::vector<int>{2}));
    CloseAndKeep("4");
}

// Level 2's first search; the window is closed on the map after it, which
// saved the game on its arrival.
TEST_F(StorylinePlay, Stretch5TheWindowIsClosedInTheMiddleOfTheSecondLevel)
{
    _stretch = "05";
    ResumeFrom("4");
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int> shown = Play([&] { return AtMap(2) && _searchesWon[2] == 1; });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMap(2));
    EXPECT_EQ(CountOf(shown, TheScript::kMatch3Screen), 0);
    EXPECT_EQ(SavedNumber("Level"), 2) << "the map's arrival saved the game";
    EXPECT_EQ(SearchesWon(), 1);
    EXPECT_EQ(_visited, (std::set<std::string>{"BaseCamp"}));
    CloseAndKeep("5");
}

// The program again: Play resumes the save in level 2, where the temple
// waits for its jewel board, solved by play.
TEST_F(StorylinePlay, Stretch6AResumedGameGoesOnAndTheTemplesBoardIsSolved)
{
    _stretch = "06";
    ResumeFrom("5");
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int> shown = Play([&] { return AtMap(2) && _boardsSolved == 1; });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMap(2));
    EXPECT_GE(CountOf(shown, TheScript::kZovorBoardScreen), 1) << "the temple waits for its board";
    EXPECT_EQ(_boardsSolved, 1) << "the temple's jewel board was solved by play";
    EXPECT_EQ(SearchesWon(), 0);
    EXPECT_EQ(_visited, (std::set<std::string>{"Temple"}));
    CloseAndKeep("6");
}

// The search the temple's board unlocked, which hands over to level 2's
// match-3 board; the window is closed as the board comes up.
TEST_F(StorylinePlay, Stretch7TheUnlockedSearchLeadsToTheSecondLevelsBoard)
{
    _stretch = "07";
    ResumeFrom("6");
    ASSERT_FALSE(HasFatalFailure());
    Play([&] { return _script->CurrentScreen == TheScript::kMatch3Screen; });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(_script->CurrentScreen, TheScript::kMatch3Screen);
    EXPECT_EQ(SearchesWon(), 1);
    EXPECT_EQ(_visited, (std::set<std::string>{"Temple"}));
    CloseAndKeep("7");
}

// Play resumes on level 2's match-3 board, won by play, up to level 3's
// first map.
TEST_F(StorylinePlay, Stretch8TheSecondLevelEndsOnItsBoardAndTheThirdStartsOnItsMap)
{
    _stretch = "08";
    ResumeFrom("7", {TheScript::kMatch3Screen});
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int> shown = Play([&] { return AtMap(3); });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMap(3));
    EXPECT_EQ(CountOf(shown, TheScript::kMatch3Screen), 1) << "level 2 ends on its board";
    EXPECT_EQ(_boardMoves.count(2), 1u) << "level 2's match-3 board was won by play";
    EXPECT_EQ(_levelsChecked, (std::vector<int>{3}));
    CloseAndKeep("8");
}

// Level 3's first search.
TEST_F(StorylinePlay, Stretch9TheThirdLevelsFirstSearch)
{
    _stretch = "09";
    ResumeFrom("8");
    ASSERT_FALSE(HasFatalFailure());
    Play([&] { return AtMap(3) && _searchesWon[3] == 1; });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMap(3));
    EXPECT_EQ(SearchesWon(), 1);
    EXPECT_EQ(_visited, (std::set<std::string>{"Market"}));
    CloseAndKeep("9");
}

// Level 3's last search, which hands over to the level's match-3 board; the
// window is closed as the board comes up.
TEST_F(StorylinePlay, Stretch10TheLastSearchLeadsToTheLastBoard)
{
    _stretch = "10";
    ResumeFrom("9");
    ASSERT_FALSE(HasFatalFailure());
    Play([&] { return _script->CurrentScreen == TheScript::kMatch3Screen; });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(_script->CurrentScreen, TheScript::kMatch3Screen);
    EXPECT_EQ(SearchesWon(), 1);
    EXPECT_EQ(_visited, (std::set<std::string>{"Oasis"}));
    CloseAndKeep("10");
}

// Level 3's match-3 board, half played: the window is closed in the middle
// of it.
TEST_F(StorylinePlay, Stretch11TheLastBoardIsLeftHalfPlayed)
{
    _stretch = "11";
    ResumeFrom("10", {TheScript::kMatch3Screen});
    ASSERT_FALSE(HasFatalFailure());
    _movesBeforeLeaving = 25;
    Play(nullptr);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(_boardLeft) << "the board is still in play after " << _movesBeforeLeaving << " moves";
    CloseAndKeep("11");
}

// Play resumes the half-played board, which is won by play; its tally
// leads to the final journal, where the window is closed.
TEST_F(StorylinePlay, Stretch12TheLastBoardIsWonAndTheWindowIsClosedOnTheFinalJournal)
{
    _stretch = "12";
    ResumeFrom("11", {TheScript::kMatch3Screen});
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<int> shown = Play([&] { return AtFinalJournal(); });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtFinalJournal()) << "the last board's tally leads to the final journal";
    EXPECT_GE(CountOf(shown, TheScript::kMatch3Screen), 1) << "level 3 ends on its board";
    EXPECT_EQ(_boardMoves.count(3), 1u) << "level 3's match-3 board was won by play";
    CloseAndKeep("12");
    EXPECT_EQ(SavedNumber("LevelState"), 3) << "the last level's board was started";
    EXPECT_EQ(SavedNumber("CurrentScreen"), TheScript::kJournalScreen);
}

// Play resumes on the final journal, whose close leads on to the final
// board; the window is closed during the congratulation.
TEST_F(StorylinePlay, Stretch13TheFinalJournalGoesOnToTheCongratulation)
{
    _stretch = "13";
    ResumeFrom("12", {TheScript::kJournalScreen});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtFinalJournal()) << "Play resumes the final journal";
    Play([&] { return AtCongratulation(); });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtCongratulation()) << "the final journal's close leads to the congratulation";
    // Built anew after the resume, the final board shows the last board as
    // its win left it, as it does when the board has just been won.
    CMatch3* screen = _script->match3Screen;
    EXPECT_EQ(screen->board.squaresLeft, 0) << "the last board stands won behind the congratulation";
    EXPECT_TRUE(screen->journalPageImage && screen->journalPageImage->IsVisible())
        << "the final journal page lies where the board was";
    Run(5000);
    ASSERT_TRUE(AtCongratulation()) << "the congratulation is still up";
    Snapshot("congratulations");
    CloseAndKeep("13");
    EXPECT_EQ(SavedNumber("LevelState"), 3);
    EXPECT_EQ(SavedNumber("CurrentScreen"), TheScript::kJournalScreen)
        << "a game left on the final board is kept as on the final journal before it";
}

// Play after a quit during the congratulation: the final journal again,
// then the congratulation and the high-score table; the story ends back in
// the main menu, the game counted, and Play starts it again.
TEST_F(StorylinePlay, Stretch14TheStoryEndsAfterAQuitDuringTheCongratulation)
{
    _stretch = "14";
    ResumeFrom("13", {TheScript::kJournalScreen});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtFinalJournal()) << "Play resumes the final journal";
    const std::vector<int> shown = Play(nullptr);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(shown, (std::vector<int>{TheScript::kJournalScreen, TheScript::kMatch3Screen}));

    // The end of the story: back in the main menu, the game counted, the
    // player's line in the high-score table.
    ASSERT_TRUE(
        RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS && !OpenDialog(); }, 60000));
    Run(1000);
    Snapshot("end");
    EXPECT_FALSE(testsupport::Exists(SavePath()) || testsupport::Exists(SavePath() + "e"))
        << "a finished story leaves no save";
    EXPECT_GE(_highScoreLines, 1) << "the table lists the player who finished";

    // Play again in the same run: the same player, from the story's start.
    PressPlay();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(_game->GetPlayerNameOnly(), kPlayer);
    EXPECT_EQ(_script->gameState->savePath, SavePath());
    EXPECT_EQ(_script->gameState->Level, 1);
    Snapshot("again");
    std::printf("storyline stretch %s: %ld frames, %d clicks, high-score table %s\n", _stretch.c_str(),
                Frames(), Clicks(), _highScoreLines >= 0 ? "shown" : "not shown");
    ShutdownWithCleanLog("the run played to the end");
}

// The congratulation after the last board counts down to the high-score
// table by itself; a player who presses (a click on it, Enter or Space)
// goes on at once, once it has stood a moment. A press in its first moment
// changes nothing.
class CongratulationPress : public StorylinePlay, public ::testing::WithParamInterface<SDLKey> {};

TEST_P(CongratulationPress, APressOnTheCongratulationBringsTheTable)
{
    _stretch = "congratulation_press";
    ReachTheCongratulation();
    ASSERT_FALSE(HasFatalFailure());
    const auto press = [&] {
        if (GetParam() == SDLK_UNKNOWN)
            Click(400, 300);
        else
            Key(GetParam(), GetParam() == SDLK_RETURN ? '\r' : ' ');
    };
    press();
    Run(300);
    ASSERT_TRUE(AtCongratulation()) << "the congratulation stands a moment first";
    Run(1000);
    ASSERT_EQ(OpenDialog(), nullptr);
    press();
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<TheHighScoresDialog*>(OpenDialog()) != nullptr; }, 500))
        << "the press brings the table at once";
    EXPECT_FALSE(testsupport::Exists(SavePath()) || testsupport::Exists(SavePath() + "e"))
        << "the table's arrival removed the save, as after the countdown";
    // The table after a finished game has no Clear: its Close stands alone
    // in the middle of the bottom row.
    CastMemberDialog* table = OpenDialog();
    ASSERT_EQ(table->GetButtons().size(), 1u);
    DialogItem* close = table->GetButtons().front();
    EXPECT_EQ(close->GetID(), TheHighScoresDialog::kCloseId);
    EXPECT_NEAR(close->GetScreenX() + close->GetFrameWidth() / 2, table->GetX() + table->GetW() / 2, 2);
    ShutdownWithCleanLog("the run that pressed on the congratulation");
}

INSTANTIATE_TEST_SUITE_P(Presses, CongratulationPress,
                         ::testing::Values(SDLK_UNKNOWN, SDLK_RETURN, SDLK_SPACE),
                         [](const ::testing::TestParamInfo<SDLKey>& param) {
                             return std::string(param.param == SDLK_UNKNOWN  ? "Click"
                                                : param.param == SDLK_RETURN ? "Enter"
                                                                             : "Space");
                         });

// Level 1's board won by play, and the window closed on its tally, which
// has counted the level's points and bonuses into the score: Play goes on at
// level 2's start with that score, as the tally's continue would have, and
// does not set the won board up again to be won and counted twice.
TEST_F(StorylinePlay, AWindowClosedOnTheTallyGoesOnAtTheNextLevel)
{
    _stretch = "tally";
    ResumeFrom("3", {TheScript::kMatch3Screen});
    ASSERT_FALSE(HasFatalFailure());
    _stopOnTally = true;
    Play([&] { return _script->CurrentScreen != TheScript::kMatch3Screen; });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(_tallyLeft) << "the board was won and its tally came up";
    Run(2000);
    const int score = _script->counters.score;
    ASSERT_EQ(_script->counters.levelScore, 0) << "the tally settled the level";

    CloseWindow("the run closed on level 1's tally");
    EXPECT_EQ(SavedNumber("Score"), score);

    ExpectPlayGoesOnAtLevel2(score, "the run resumed after the tally");
}

// Level 1's board won by play, and the window closed while its end sequence
// plays, before the tally has counted the level's bonuses: the save holds
// them, and Play goes on at level 2's start with that score, as the tally's
// continue would have, instead of ending the won board again.
TEST_F(StorylinePlay, AWindowClosedInAWonBoardsEndSequenceGoesOnAtTheNextLevel)
{
    _stretch = "won";
    ResumeFrom("3", {TheScript::kMatch3Screen});
    ASSERT_FALSE(HasFatalFailure());
    _stopOnWin = true;
    Play([&] { return _script->CurrentScreen != TheScript::kMatch3Screen; });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(_winLeft) << "the board was won";
    ASSERT_EQ(_script->match3Screen->levelCompleteDialog, nullptr) << "the tally is not up yet";
    const int score = _script->counters.score;
    ASSERT_GT(_script->counters.levelScore, 0);

    CloseWindow("the run closed in level 1's won board's end sequence");
    const int settled = SavedNumber("Score");
    EXPECT_GT(settled, score) << "the save holds the tally's bonuses";

    ExpectPlayGoesOnAtLevel2(settled, "the run resumed after the won board");
}

// The save goes when the high-score table comes up: a game whose window is
// closed while the table is up leaves none, and Play starts the story anew.
TEST_F(StorylinePlay, AQuitAtTheHighScoreTableLeavesNoSave)
{
    _stretch = "table";
    ReachTheCongratulation();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<TheHighScoresDialog*>(OpenDialog()) != nullptr; }, 30000))
        << "the congratulation counts down to the high-score table";
    Run(1000);
    Snapshot("highscores");
    EXPECT_FALSE(testsupport::Exists(SavePath()) || testsupport::Exists(SavePath() + "e"))
        << "the table's arrival removed the save";

    CloseWindow("the run closed at the high-score table");
    EXPECT_FALSE(testsupport::Exists(SavePath()) || testsupport::Exists(SavePath() + "e"))
        << "a finished story leaves no save, whenever the window is closed";

    ASSERT_TRUE(Launch());
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS; }, 60000));
    Run(1000);
    PressPlay();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(_game->GetPlayerNameOnly(), kPlayer);
    EXPECT_EQ(_script->gameState->Level, 1) << "the story starts anew";
    Snapshot("again");
    ShutdownWithCleanLog("the run after the finished story");
}

// A first-time player presses Play before there is any player: the
// profile dialog asks for a name, and its OK goes on to the game at once,
// through the play-mode dialog.
TEST_F(StorylinePlay, PlayWithoutAPlayerAsksForOneAndThenOffersTheGame)
{
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS; }, 60000));
    Run(1500);
    ASSERT_TRUE(ClickMember(FindById(_script->GetMenuCast(), AppScript::kCreditsButton)));
    Run(1000);
    Type(kPlayer);
    Key(SDLK_RETURN, '\r');
    Run(800);
    CastMemberDialog* profiles = OpenDialog();
    ASSERT_NE(profiles, nullptr) << "the profile dialog lists the new name";
    ASSERT_TRUE(CloseDialog(profiles, false)) << "the profile dialog's OK";
    Run(1000);
    Snapshot("first_play_mode");
    CastMemberDialog* mode = OpenDialog();
    ASSERT_NE(mode, nullptr) << "the start goes on to the play-mode dialog";
    EXPECT_EQ(mode, _script->GetPlayDialog());
    EXPECT_TRUE(mode->IsVisible());
    ASSERT_TRUE(CloseDialog(mode, true)) << "the play-mode dialog takes Enter";
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() >= TheScript::APPSTATE_GAME_STORY; }, 60000))
        << _script->GetState();
    EXPECT_EQ(_game->GetPlayerNameOnly(), kPlayer);
}

// The left panel's clock under the last screens, for each way in: it holds
// the time the last board was won with, under the congratulation and under
// the high-score table, whether the board was won in this run or the game
// was resumed on the final journal or after a quit during the
// congratulation (the save's clock count then carries it). The level's full
// time there would read as a fresh clock.
struct LastScreensWayIn {
    const char* name;
    const char* kept; // the kept folder the run starts from
    bool resumedOnJournal;
};

void PrintTo(const LastScreensWayIn& way, std::ostream* out)
{
    *out << way.name;
}

class StorylineLastScreensClock : public StorylinePlay,
                                  public ::testing::WithParamInterface<LastScreensWayIn> {
protected:
    int ClockMs() { return _script->leftPanel->gameTimer->GetTimeRemained(); }
};

TEST_P(StorylineLastScreensClock, HoldsTheTimeTheLastBoardWasWonWith)
{
    const LastScreensWayIn& way = GetParam();
    _stretch = std::string("clock_") + way.name;
    if (way.resumedOnJournal) {
        ResumeFrom(way.kept, {TheScript::kJournalScreen});
    } else {
        ResumeFrom(way.kept, {TheScript::kMatch3Screen});
        ASSERT_FALSE(HasFatalFailure());
        Play([&] { return AtFinalJournal(); });
    }
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtFinalJournal());
    const int fullMs = _script->gameState->timePool->GetBaseTime();
    const int held = ClockMs();
    EXPECT_LT(held, fullMs) << "the last board took time off the level's clock";
    if (way.resumedOnJournal) {
        EXPECT_EQ(held, fullMs - SavedNumber("ElapsedTime")) << "the save's clock count goes on";
    }
    const std::string shown = CCommonGameTimer::TimeText(held);

    CloseJournal();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntil([&] { return AtCongratulation(); }, 5000));
    Run(1000);
    Snapshot("congratulations");
    EXPECT_EQ(CCommonGameTimer::TimeText(ClockMs()), shown) << "under the congratulation";
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<TheHighScoresDialog*>(OpenDialog()) != nullptr; }, 30000));
    Run(1000);
    Snapshot("highscores");
    EXPECT_EQ(CCommonGameTimer::TimeText(ClockMs()), shown) << "under the high-score table";
    EXPECT_TRUE(_script->leftPanel->gameTimer->IsVisible());

    CloseWindow(std::string("the run that reached the table ") + way.name);
}

INSTANTIATE_TEST_SUITE_P(WaysIn, StorylineLastScreensClock,
                         ::testing::Values(LastScreensWayIn{"board_won", "11", false},
                                           LastScreensWayIn{"journal_resumed", "12", true},
                                           LastScreensWayIn{"congratulation_resumed", "13", true}),
                         [](const ::testing::TestParamInfo<LastScreensWayIn>& way) {
                             return std::string(way.param.name);
                         });

} // namespace
