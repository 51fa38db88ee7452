/*
 * Carries out two board states, each of which does its work once per entry and then asks the host
 * for the following state. The drop-in re-enters itself, one row per entry, until dropInRow falls
 * below 0. The resolve step handles matches first, then takes out the gold coins that have nothing
 * under them, and only then updates the grid, so the update sees the squares they left empty. Both
 * end in kStatePlay.
 */
#include "screens/match3/Match3States.h"

#include <cmath>
#include <cstdlib>

#include "app/Framework.h"
#include "screens/match3/Match3Effect.h"
#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Host.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Match.h"

void DoDropInState(Match3Board& board, Match3Host& host)
{
    const int rows = RowCount(board.squareGrid);
    if (board.dropInRow >= 0 && board.dropInRow < rows)
        for (Match3Square* s : board.squareGrid->rows[static_cast<size_t>(board.dropInRow)]->squares) {
            if (!s->isEnabled || !s->zovor)
                continue;
            // Lower rows take longer: with 8 rows, row 7 gets 400 - 30 = 370 ms and row 0 gets 400
            // - 240 = 160 ms, each plus the random part.
            const int ms = 400 + Framework::RandInt(0, 100) - (rows - board.dropInRow) * 30;
            host.MoveJewel(s->zovor, s->x, s->y, ms, Match3Move::kDropIn);
        }
    --board.dropInRow;
    if (board.dropInRow >= 0)
        host.ChangeBoardState(kStateDropIn, 75);
    else
        host.ChangeBoardState(kStatePlay, 0);
}

int ScarabFlightMs(int x, int y, int tx, int ty)
{
    const double dx = tx - x;
    const double dy = ty - y;
    // The squares keep their signs, so opposite directions cancel: (30, 40) gives 2.5 * sqrt(2500)
    // = 125 ms, but (30, -40) gives 2.5 * sqrt(700), cut to 66 ms. The outer fabs keeps the root's
    // argument from going negative.
    return static_cast<int>(2.5 * std::sqrt(std::fabs(dx * std::fabs(dx) + dy * std::fabs(dy))));
}

void DoResolveState(Match3Board& board, Match3Host& host)
{
    if (CheckForMatches(board, host, board.landingRow, board.landingColumn))
        ResolveMatches(board, host, Match3Resolver::kResolveStep);
    else
        board.coinJustFell = false;

    const int coinsBefore = board.coinsOnBoard;
    const int rows = RowCount(board.squareGrid);
    for (int r = 0; r < rows; ++r) {
        Match3SquareRow* row = board.squareGrid->rows[static_cast<size_t>(r)];
        for (size_t c = 0; c < row->squares.size(); ++c) {
            Match3Square* s = row->squares[c];
            if (!s->isEnabled || !s->hasZovor || !s->zovor || !s->zovor->isInPlace ||
                s->zovor->type != kGoldCoinType)
                continue;
            const Match3Square* below = SquareAt(board.squareGrid, r + 1, static_cast<int>(c));
            // A coin stays while an enabled square lies below it. It drops from the last row, and
            // also from higher up when the square below is disabled or absent.
            if (r != rows - 1 && below && below->isEnabled)
                continue;
            Match3Zovor* z = s->zovor;
            // The position is read while the jewel still has its sprites; they are retired before
            // the record that points to them is deleted.
            const int x = host.JewelX(z);
            const int y = host.JewelY(z);
            --board.coinsOnBoard;
            s->hasZovor = false;
            host.OfferBalloon(17, x, y);
            if (Match3Effect* e = host.MakeEffect("img_goldCoinFall", x - 5, y, 890, true))
                board.effectSprites.push_back(e);
            host.RetireJewelSprites(z);
            delete z;
            s->zovor = nullptr;
            board.coinJustFell = true;
        }
    }
    if (board.coinsOnBoard != coinsBefore) {
        host.PlaySound("AU_GOLD_FALL");
        if (Framework::RandInt(0, 4) == 0 && !host.IsScarabInCoinFlight() && !board.effectSprites.empty())
            host.CarryCoinAway(board.effectSprites.back()->EffectX() - 45);
    }
    // Goes through the whole list, so falling coins from an earlier entry are sent down again
    // along with the new ones.
    for (Match3Effect* e : board.effectSprites)
        if (e->IsZovorFade() && e->EffectImageKey() == "img_goldCoinFall") {
            host.OfferBalloon(17, e->EffectX(), e->EffectY());
            e->FallTo(610, 500);
        }
    updateZovorGrid(board, host);
    UpdateNumGoldSquaresLeft(board, host);
    host.ChangeBoardState(kStatePlay, 0);
    board.resolvedFlag = true;
}
