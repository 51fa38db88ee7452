#pragma once
// How the play-through plays the two boards: the match-3 player's eye (the
// move whose lines turn most squares gold or strip most cover) and the
// jewel board's parity solver (the beams to light and the squares to drop
// the tile jewels on so that every square ends odd). Both only read the
// boards; the fixture makes the clicks.

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "screens/board/BoardRecords.h"
#include "screens/board/BoardRules.h"
#include "screens/board/CEJBBoard.h"
#include "screens/board/CEJBButton.h"
#include "screens/board/SFXGCastMemberImage.h"
#include "screens/board/LaidZovor.h"
#include "screens/match3/Match3Play.h"
#include "screens/match3/Match3Records.h"

namespace playplan {

struct Match3Move {
    Match3Position from; // the jewel clicked first
    Match3Position to;   // the neighbour: a jewel to swap with, or an empty square to slide into
    int score = -1;      // -1: no move
};
inline const Match3Square* SquareAt(const Match3Board& board, int row, int column)
{
    if (row < 0 || row >= static_cast<int>(board.squareGrid->rows.size()))
        return nullptr;
    const std::vector<Match3Square*>& squares = board.squareGrid->rows[static_cast<size_t>(row)]->squares;
    if (column < 0 || column >= static_cast<int>(squares.size()))
        return nullptr;
    const Match3Square* square = squares[static_cast<size_t>(column)];
    return square && square->isEnabled ? square : nullptr;
}
inline int JewelType(const Match3Square* square)
{
    return square && square->hasZovor && square->zovor ? square->zovor->type : -1;
}
// A jewel the player can take: buried ones stay where they are.
inline bool Movable(const Match3Square* square)
{
    return JewelType(square) >= 0 && !square->isBuried && !square->isTotalBuried;
}
inline bool IsEmptySpace(const Match3Board& board, int row, int column)
{
    for (const EmptySpace* space : board.emptySpaces)
        if (space->row == row && space->column == column)
            return JewelType(SquareAt(board, row, column)) < 0;
    return false;
}
// The worth of the lines the move makes: a square turned gold counts
// most, a layer of cover taken off next; a line of squares already gold
// is worth more the nearer it lies to a square still to turn, whose
// neighbourhood it stirs.
inline int MoveScore(const Match3Board& board, const Match3Move& move, bool swap)
{
    std::vector<std::pair<int, int>> open;
    for (size_t r = 0; r < board.squareGrid->rows.size(); ++r)
        for (size_t c = 0; c < board.squareGrid->rows[r]->squares.size(); ++c) {
            const Match3Square* square = SquareAt(board, static_cast<int>(r), static_cast<int>(c));
            if (square && (!square->isGold || square->isBuried || square->isTotalBuried))
                open.push_back({static_cast<int>(r), static_cast<int>(c)});
        }
    auto nearness = [&](int row, int column) {
        int best = 0;
        for (const auto& cell : open)
            best = std::max(best, 20 - std::abs(cell.first - row) - std::abs(cell.second - column));
        return best;
    };
    auto typeAt = [&](int row, int column) {
        if (row == move.from.row && column == move.from.column)
            return swap ? JewelType(SquareAt(board, move.to.row, move.to.column)) : -1;
        if (row == move.to.row && column == move.to.column)
            return JewelType(SquareAt(board, move.from.row, move.from.column));
        return JewelType(SquareAt(board, row, column));
    };
    std::set<std::pair<int, int>> lined;
    for (const Match3Position& p : {move.from, move.to}) {
        const int type = typeAt(p.row, p.column);
        if (type < 0)
            continue;
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            const int dr = horizontal ? 0 : 1;
            const int dc = horizontal ? 1 : 0;
            int first = 0;
            while (typeAt(p.row - (first + 1) * dr, p.column - (first + 1) * dc) == type)
                ++first;
            int last = 0;
            while (typeAt(p.row + (last + 1) * dr, p.column + (last + 1) * dc) == type)
                ++last;
            if (first + last + 1 >= 3)
                for (int k = -first; k <= last; ++k)
                    lined.insert({p.row + k * dr, p.column + k * dc});
        }
    }
    if (lined.empty())
        return -1; // a swap without a line is taken back; a slide without one only moves the hole
    int score = 0;
    for (const auto& cell : lined) {
        const Match3Square* square = SquareAt(board, cell.first, cell.second);
        score += square->isTotalBuried || square->isBuried ? 300 : !square->isGold ? 500 : 0;
        score += nearness(cell.first, cell.second);
    }
    return score;
}
inline Match3Move BestMove(const Match3Board& board)
{
    Match3Move best;
    const int rows = static_cast<int>(board.squareGrid->rows.size());
    for (int row = 0; row < rows; ++row)
        for (int column = 0;
             column < static_cast<int>(board.squareGrid->rows[static_cast<size_t>(row)]->squares.size());
             ++column) {
            const Match3Square* square = SquareAt(board, row, column);
            if (!Movable(square))
                continue;
            for (const auto& step :
                 {std::make_pair(0, 1), std::make_pair(1, 0), std::make_pair(0, -1), std::make_pair(-1, 0)}) {
                Match3Move move;
                move.from = {row, column};
                move.to = {row + step.first, column + step.second};
                const Match3Square* other = SquareAt(board, move.to.row, move.to.column);
                const bool swap = Movable(other) && JewelType(other) != JewelType(square);
                if (!swap && !IsEmptySpace(board, move.to.row, move.to.column))
                    continue;
                move.score = MoveScore(board, move, swap);
                if (move.score > best.score)
                    best = move;
            }
        }
    return best;
}

// The border jewels to light and the square each tile jewel is dropped
// on (null: it stays home) so that every square ends odd, tried out with
// the board's rules; false when no such choice exists.
inline bool PlanParity(const CEJBBoard& board, std::vector<bool>& beams, std::vector<gSquare*>& drops)
{
    std::vector<int> rowLengths;
    std::vector<ejbrules::Pixel> squares;
    std::vector<gSquare*> flat;
    std::vector<std::vector<int>> start;
    for (size_t i = 0; i < board.zovorGrid->rows.size(); ++i) {
        const std::vector<gSquare*>& row = board.zovorGrid->rows[i]->squares;
        rowLengths.push_back(static_cast<int>(row.size()));
        std::vector<int> values(row.size(), 0);
        for (size_t j = 0; j < row.size(); ++j) {
            if (i < board.startGoldAmounts.size() && j < board.startGoldAmounts[i]->values.size())
                values[j] = board.startGoldAmounts[i]->values[j];
            squares.push_back({row[j]->woodenTile->GetX(), row[j]->woodenTile->GetY()});
            flat.push_back(row[j]);
        }
        start.push_back(values);
    }
    auto cellOf = [&](int index) {
        ejbrules::Cell cell;
        while (index >= rowLengths[static_cast<size_t>(cell.row)])
            index -= rowLengths[static_cast<size_t>(cell.row++)];
        cell.col = index;
        return cell;
    };
    // The squares a jewel's counted tiles cover with the jewel at (x, y);
    // false when a tile strays off the board.
    auto cover = [&](const floatingZovor* jewel, int x, int y, std::vector<ejbrules::Cell>& cells) {
        std::vector<ejbrules::Pixel> tiles;
        for (const floatingTileArray* row : jewel->tileRows)
            for (const floatingTile* tile : row->tiles)
                if (tile->code == kTileGold || tile->code == kTileJewel)
                    tiles.push_back({x + tile->offsetX, y + tile->offsetY});
        for (int index : ejbrules::PlaceTiles(squares, tiles)) {
            if (index < 0)
                return false;
            cells.push_back(cellOf(index));
        }
        return true;
    };
    std::vector<ejbrules::Cell> fixed;
    std::vector<std::vector<std::pair<gSquare*, std::vector<ejbrules::Cell>>>> choices;
    for (const floatingZovor* jewel : board.floatingJewels) {
        choices.emplace_back();
        choices.back().push_back({nullptr, {}});
        if (jewel->isSnapped) {
            cover(jewel, jewel->zovorButton->GetX(), jewel->zovorButton->GetY(), fixed);
            continue;
        }
        if (jewel->type == 1)
            continue;
        for (size_t k = 0; k < flat.size(); ++k) {
            std::vector<ejbrules::Cell> cells;
            if (!flat[k]->isHotSpot && cover(jewel, squares[k].x, squares[k].y, cells))
                choices.back().push_back({flat[k], cells});
        }
    }
    const size_t laid = board.inLayedJewels.size();
    std::vector<size_t> pick(choices.size(), 0);
    for (;;) {
        std::vector<ejbrules::Cell> tiles = fixed;
        for (size_t k = 0; k < choices.size(); ++k) {
            const std::vector<ejbrules::Cell>& cells = choices[k][pick[k]].second;
            tiles.insert(tiles.end(), cells.begin(), cells.end());
        }
        for (unsigned mask = 0; mask < (1u << laid); ++mask) {
            std::vector<ejbrules::Beam> lit;
            for (size_t k = 0; k < laid; ++k)
                if (mask & (1u << k)) {
                    const inLayedZovor* jewel = board.inLayedJewels[k];
                    lit.push_back({jewel->row, jewel->col, jewel->lastCol});
                }
            if (!ejbrules::IsSolved(ejbrules::CountGold(start, lit, tiles)))
                continue;
            beams.assign(laid, false);
            for (size_t k = 0; k < laid; ++k)
                beams[k] = (mask & (1u << k)) != 0;
            drops.clear();
            for (size_t k = 0; k < choices.size(); ++k)
                drops.push_back(choices[k][pick[k]].first);
            return true;
        }
        size_t k = 0;
        while (k < pick.size() && ++pick[k] == choices[k].size())
            pick[k++] = 0;
        if (k == pick.size())
            return false;
    }
}

} // namespace playplan
