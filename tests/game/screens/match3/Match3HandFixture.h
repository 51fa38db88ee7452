#pragma once
// The match-3 board played by hand in the running game: every press and key
// is an SDL event pushed into the queue that the real main loop polls
// (Application::RunPass), on the controller fixture's driven clock, with a
// seeded generator. The board is entered as the storyline enters it and
// played past its intro; the player's eye reads the board's records to find
// a swap that makes a line, as a player sees one.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>

#include "TestSupport.h"
#include "app/Application.h"
#include "app/Framework.h"
#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "game/controller/ControllerTestSupport.h"
#include "hud/CLeftPanel.h"
#include "scene/Cast.h"
#include "screens/match3/CMButton.h"
#include "screens/match3/CMatch3.h"
#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Moves.h"
#include "screens/match3/Match3States.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberButton.h"
#include "state/CDKGameStateData.h"
#include "PushedInput.h"

namespace match3hand {

class Match3HandFixture : public controllertest::ControllerFixture {
protected:
    static constexpr unsigned kSeed = 45;
    // The game time a move's cascade takes at most to come to rest: effects,
    // falls and the resolve steps of the lines the falls make.
    static constexpr Uint32 kSettleMs = 10000;

    // Passes of the main loop for that long, step ms of game time each.
    void Play(Uint32 ms, Uint32 step = 10)
    {
        for (Uint32 t = 0; t < ms; t += step) {
            controllertest::Ticks() += step;
            Application::RunPass(_game);
        }
    }
    bool PlayUntil(const std::function<bool()>& done, Uint32 maxMs, Uint32 step = 10)
    {
        for (Uint32 t = 0; t < maxMs; t += step) {
            if (done())
                return true;
            Play(step, step);
        }
        return done();
    }

    // ---- the player's hand ----
    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    static void MoveTo(int x, int y) { testsupport::PushPointerMove(x, y); }
    static void Button(bool down, int x, int y) { testsupport::PushButton(down, x, y); }
    void Click(int x, int y)
    {
        testsupport::PushClick(x, y, [this](Uint32 ms) { Play(ms); });
    }
    void Key(SDLKey key, Uint16 unicode = 0)
    {
        testsupport::PushKeyPress(key, unicode, [this](Uint32 ms) { Play(ms); });
    }
    // A point of the sprite's scene in window coordinates: a hosted scene
    // lies where its host sprite lies.
    static void ToWindow(CastMember* member, int& x, int& y) { testsupport::SceneToWindow(member, x, y); }
    // A click on the middle of the sprite.
    bool ClickSprite(CastMember* member)
    {
        if (!member || !member->GetRect())
            return false;
        int x = member->GetRect()->x + member->GetRect()->w / 2;
        int y = member->GetRect()->y + member->GetRect()->h / 2;
        ToWindow(member, x, y);
        Click(x, y);
        return true;
    }

    // The first hint slot the left panel shows lit (visible and enabled),
    // whose press arms the gold wand; null when none is.
    CastMemberButton* FirstLitSlot()
    {
        for (CastMemberButton* slot : _script->GetLeftPanel()->hintSlots)
            if (slot && slot->IsVisible() && slot->GetEnabled())
                return slot;
        return nullptr;
    }

    // ---- the board ----
    // The storyline's way onto the fresh board of the story's level (its
    // MiniGame), played until its intro is over and the clock runs; null
    // when the board never came.
    CMatch3* EnterBoard(int level, bool toolTips)
    {
        Start("fullscreen=0\nallowloadingthread=1\n");
        if (!PlayFromMenu() || !_script->gameState)
            return nullptr;
        _script->toolTips.SetOn(toolTips);
        Framework::SetSeed(kSeed);
        _script->gameState->Level = level;
        _script->gameState->LevelState = 2;
        ConfigFile story("cfg/storyline.cfg", false, false, false, true);
        const std::string board = story.Value("Level" + std::to_string(level), "MiniGame", "");
        _script->SwitchToZelmoraScreen(board, true, false);
        CMatch3* screen = nullptr;
        PlayUntil(
            [&] {
                screen = _script->CurrentScreen == TheScript::kMatch3Screen ? _script->match3Screen : nullptr;
                return screen && screen->board.allJewelsLanded && !screen->board.introPending &&
                       !screen->board.freshFillPending;
            },
            20000, 50);
        return screen;
    }
    static Match3Square* Square(CMatch3* screen, const Match3Position& p)
    {
        return SquareAt(screen->board.squareGrid, p.row, p.column);
    }
    // Everything on the board at rest: no jewel moves, no effect plays, no
    // cascade or resolve step is under way.
    static bool Settled(CMatch3* screen)
    {
        const Match3Board& b = screen->board;
        return !b.isCascading && b.effectSprites.empty() && screen->JewelsNotMoving() &&
               screen->GetState() != kStateResolve;
    }
    // Every enabled square holds one jewel, whose sprite rests on the
    // square; the first square that does not, as "row,column", else empty.
    static std::string CellOutOfPlace(CMatch3* screen)
    {
        const Match3SquareGrid* grid = screen->board.squareGrid;
        for (size_t r = 0; r < grid->rows.size(); ++r)
            for (size_t c = 0; c < grid->rows[r]->squares.size(); ++c) {
                const Match3Square* s = grid->rows[r]->squares[c];
                if (!s->isEnabled)
                    continue;
                CMButton* sprite = s->hasZovor && s->zovor ? s->zovor->sprite : nullptr;
                if (!sprite || sprite->GetX() != s->x || sprite->GetY() != s->y)
                    return std::to_string(r) + "," + std::to_string(c);
            }
        return "";
    }
    // A swap of the board's own move list, made with two clicks: the one
    // lowest on the board, so that jewels above its line have to fall.
    bool MakeLine(CMatch3* screen)
    {
        const std::vector<Match3Position> moves = FindPossibleMatches(screen->board);
        if (moves.size() < 2)
            return false;
        size_t best = 0;
        for (size_t i = 0; i + 1 < moves.size(); i += 2)
            if (std::min(moves[i].row, moves[i + 1].row) > std::min(moves[best].row, moves[best + 1].row))
                best = i;
        for (size_t i = best; i < best + 2; ++i) {
            Match3Square* s = Square(screen, moves[i]);
            if (!s || !s->zovor || !ClickSprite(s->zovor->sprite))
                return false;
            Play(100);
        }
        return true;
    }
    // An empty square with a jewel somewhere above it in its column: a
    // jewel of the board has still to fall.
    static bool JewelToFall(CMatch3* screen)
    {
        const Match3SquareGrid* grid = screen->board.squareGrid;
        for (size_t r = 1; r < grid->rows.size(); ++r)
            for (size_t c = 0; c < grid->rows[r]->squares.size(); ++c) {
                if (!grid->rows[r]->squares[c]->isEnabled || grid->rows[r]->squares[c]->hasZovor)
                    continue;
                for (size_t above = 0; above < r; ++above)
                    if (c < grid->rows[above]->squares.size() && grid->rows[above]->squares[c]->hasZovor)
                        return true;
            }
        return false;
    }

    // Gives the square a new resting jewel of the type index (9 a coin).
    static void PutJewel(CMatch3* screen, int row, int column, int index)
    {
        Match3Board& b = screen->board;
        Match3Square* s = SquareAt(b.squareGrid, row, column);
        RetireZovor(b, *screen, s);
        s->zovor = GetNewZovor(b, *screen, s, row, column, index);
        s->hasZovor = true;
        s->zovor->isInPlace = s->zovor->isAssigned = s->zovor->isWaiting = true;
    }
    // Every square gets a resting jewel of type (column + 2 x row) mod 4,
    // uncovered: no swap makes a line, no square is empty.
    static void LeaveNoMove(CMatch3* screen)
    {
        Match3Board& b = screen->board;
        for (size_t r = 0; r < b.squareGrid->rows.size(); ++r)
            for (size_t c = 0; c < b.squareGrid->rows[r]->squares.size(); ++c) {
                Match3Square* s = b.squareGrid->rows[r]->squares[c];
                if (!s->isEnabled)
                    continue;
                PutJewel(screen, static_cast<int>(r), static_cast<int>(c), static_cast<int>((c + 2 * r) % 4));
                s->isBuried = s->isTotalBuried = false;
            }
        for (EmptySpace* e : b.emptySpaces)
            delete e;
        b.emptySpaces.clear();
        b.movesStale = true;
    }
    // The two clicks of a swap of two squares.
    bool Swap(CMatch3* screen, const Match3Position& a, const Match3Position& b)
    {
        for (const Match3Position& p : {a, b}) {
            Match3Square* s = Square(screen, p);
            if (!s || !s->zovor || !ClickSprite(s->zovor->sprite))
                return false;
            Play(100);
        }
        return true;
    }

    // Lines of the debug log that hold the text.
    static int LogLines(const std::string& text)
    {
        Debug flusher;
        flusher.DebugFlush();
        const std::string log = testsupport::ReadFile(Debug::GetLogPath());
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
            ++n;
        return n;
    }
};

} // namespace match3hand
