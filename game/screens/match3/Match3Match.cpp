/*
 * Finds lines of equal jewels, turns them into gold squares, points, sounds and effects, and
 * decides what follows each landing. A fallen or swapped jewel enters through
 * CheckForUserMatchesPartTwo, a slide through MoveEndedEmptySpace. CheckForMatches gathers the
 * lines in board.matchedSquares and ResolveMatches uses that list up. As the effects end,
 * RemoveFromGoldEarnedAnims refills the grid or starts the win. All state lives in Match3Board:
 * isCascading holds back a new search, and isBoardLocked keeps the win from starting twice.
 */
#include "screens/match3/Match3Match.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/Framework.h"
#include "screens/match3/Match3Effect.h"
#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Host.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3States.h"

namespace {

const int kCoinSlotY = 133;
const int kDustDrawsPerSquare = 20;

// Accepts null, so a walk can simply step off the board. The buried flags are not asked: a buried
// jewel counts in a line, and ResolveMatches then takes off one of its layers.
bool SameType(const Match3Square* s, int type)
{
    return s && s->isEnabled && s->hasZovor && s->zovor && s->zovor->type == type;
}

// Squares of one direction from (row, column), walking outward.
int Run(const Match3SquareGrid* grid, int row, int column, int dr, int dc, int type,
        std::vector<Match3Square*>* out)
{
    // The starting square is not counted, so a result of 2 means a line of three. A hole, an empty
    // square or the board's edge ends the walk.
    int n = 0;
    for (int r = row + dr, c = column + dc;; r += dr, c += dc) {
        Match3Square* s = SquareAt(grid, r, c);
        if (!SameType(s, type))
            break;
        if (out)
            out->push_back(s);
        ++n;
    }
    return n;
}

// The random part spreads the puffs: each lies 7 to 25 pixels left of the jewel's position and 2
// to 20 above it. A null effect is not stored.
void AddDust(Match3Board& board, Match3Host& host, const Match3Zovor* zovor)
{
    const int dx = Framework::RandInt(0, 18);
    const int dy = Framework::RandInt(0, 18);
    if (Match3Effect* dust = host.MakeDust(host.JewelX(zovor) - dx - 7, host.JewelY(zovor) - dy - 2))
        board.dustSprites.push_back(dust);
}

// An enabled square without a jewel also gives false, so the answer is true only for a completely
// filled board.
bool EveryJewelWaiting(const Match3Board& board)
{
    for (const Match3SquareRow* row : board.squareGrid->rows)
        for (const Match3Square* s : row->squares)
            if (s->isEnabled && (!s->hasZovor || !s->zovor || !s->zovor->isWaiting))
                return false;
    return true;
}

// The extra puffs when the first fill has landed: n drawn squares that have a
// filled square below. The draw is bounded by 20 tries per square: the
// puffs are decoration and a board may have no such square.
void AddLandingPuffs(Match3Board& board, Match3Host& host)
{
    const Match3SquareGrid* grid = board.squareGrid;
    const int rows = RowCount(grid);
    const int columns = rows > 0 ? static_cast<int>(grid->rows.front()->squares.size()) : 0;
    if (rows == 0 || columns == 0)
        return;
    // One square can be drawn again and then gets another puff. On a board of 64 squares the
    // search ends after 1280 draws, even if fewer than n puffs were placed.
    const int n = Framework::RandInt(6, 10);
    const int maxDraws = kDustDrawsPerSquare * SquareCount(grid);
    int placed = 0;
    for (int draws = 0; placed < n && draws < maxDraws; ++draws) {
        // The column is drawn by the length of the first row. In a shorter row SquareAt may find
        // no square, which the test below passes over.
        const int r = Framework::RandInt(0, rows - 1);
        const int c = Framework::RandInt(0, columns - 1);
        const Match3Square* s = SquareAt(grid, r, c);
        const Match3Square* below = SquareAt(grid, r + 1, c);
        if (!s || !s->isEnabled || !s->zovor || !below || !below->isEnabled || !below->hasZovor)
            continue;
        AddDust(board, host, s->zovor);
        ++placed;
    }
}

// The same end as in updateZovorGrid, without showing the tiles and jewels again first. The lock
// is set before StartBoardWon here too.
void WinIfComplete(Match3Board& board, Match3Host& host)
{
    if (board.isBoardLocked)
        return;
    if (!BoardComplete(board)) {
        UpdateNumGoldSquaresLeft(board, host);
        return;
    }
    ShowBoardAllGold(board, host);
    board.isBoardLocked = true;
    host.StartBoardWon();
}

} // namespace

// The count leaves out the jewel itself, and CheckForMatches asks once for each jewel of a line. A
// line of three therefore adds 3 * 5 = 15, a line of four 4 * 10 = 40, a line of five 5 * 15 = 75
// and a line of six 6 * 5 = 30.
int LineBonus(int count)
{
    switch (count) {
    case 2:
        return 5;
    case 3:
        return 10;
    case 4:
        return 15;
    default:
        return count >= 5 ? 5 : 0;
    }
}

// Level 0 plays "AU_MATCH", level 1 "AU_MATCH2", and level 6 or more "AU_MATCH7".
std::string MatchSoundFor(int chainLevel)
{
    if (chainLevel <= 0)
        return "AU_MATCH";
    return "AU_MATCH" + std::to_string(std::min(chainLevel, 6) + 1);
}

namespace {
const ScoreRollStep kMatch3ScoreSteps[] = {{10000, 4021}, {1000, 421}, {200, 143}, {20, 13}, {10, 7}, {5, 3}};
} // namespace

const ScoreRollTable kMatch3ScoreRoll = MakeScoreRollTable(kMatch3ScoreSteps);

// The first value is the time per frame, the second the delay before the start. coinFadeIndex
// belongs to the caller and grows with each fading coin, so the coins start 0, 75, 150 ms later
// and so on, one after the other. Other jewels get a small random delay instead.
Match3EffectTiming EffectTimingFor(const std::string& imageKey, bool isZovorFade, int& coinFadeIndex,
                                   const Match3Animation& animation)
{
    if (imageKey == "img_specialBlastAnim")
        return {45, 0};
    if (imageKey == "img_totalBuriedFade" || imageKey == "img_buriedFade")
        return {animation.buriedExplodeTime, 0};
    if (isZovorFade && imageKey == "img_goldCoinFade")
        return {35, 75 * coinFadeIndex++};
    if (isZovorFade)
        return {animation.ZovorDisappearTime, Framework::RandInt(1, 50)};
    return {animation.TurnToGoldTileTime, 0};
}

// Goes round 1, 2, 3 and back to 1; a value outside that range also starts again at 1.
int NextCoinSlot(int slot)
{
    return slot >= 1 && slot < 3 ? slot + 1 : 1;
}

// The coin aims at a point 84 pixels from the slot, on the line between the slot and the start.
// From (329, 433) to slot 1 the distances are 400 and 300: the flight takes 700 / 1400 s = 500 ms,
// the shift is (67, 50) and the target (-4, 183).
Match3CoinFlight ComputeCoinFlight(int x, int y, int slot)
{
    static const int kSlotX[3] = {-71, -31, 10};
    Match3CoinFlight f;
    f.slotX = kSlotX[(slot >= 1 && slot <= 3 ? slot : 1) - 1];
    f.slotY = kCoinSlotY;
    const int dx = x - f.slotX;
    const int dy = y - kCoinSlotY;
    f.ms = static_cast<int>((dx + std::abs(dy)) / 1400.0 * 1000.0);
    const double heading = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    f.angle = heading * 57.2957795;
    const double a = 84.0 * std::cos(heading);
    // Rounding can leave a * a slightly above 84 * 84 when the line is almost level; the lower
    // bound of 0 keeps the root defined.
    double b = std::sqrt(std::max(0.0, 84.0 * 84.0 - a * a));
    // The root has lost the sign, so a coin that starts above the slot gets its upward shift back
    // here.
    if (y <= kCoinSlotY - 1)
        b = -b;
    f.shiftX = static_cast<int>(a);
    f.shiftY = static_cast<int>(b);
    f.targetX = f.slotX + f.shiftX;
    f.targetY = kCoinSlotY + f.shiftY;
    return f;
}

// Searches the whole board whatever square is given. A find sets isCascading, so further calls
// return false until a landing or other code clears it; the search already running goes on to
// gather the other lines.
bool CheckForMatches(Match3Board& board, Match3Host& host, int row, int column)
{
    (void)row;
    (void)column;
    if (board.isCascading || !board.squareGrid)
        return false;
    const Match3SquareGrid* grid = board.squareGrid;
    bool found = false;
    for (int r = 0; r < RowCount(grid); ++r) {
        const Match3SquareRow* squares = grid->rows[static_cast<size_t>(r)];
        for (size_t cc = 0; cc < squares->squares.size(); ++cc) {
            const int c = static_cast<int>(cc);
            Match3Square* s = squares->squares[cc];
            // A jewel that has not landed, or is still moving, does not begin a line of its own.
            if (!s->hasZovor || !s->zovor || !s->zovor->isAssigned || host.IsJewelMoving(s->zovor))
                continue;
            const int t = s->zovor->type;
            std::vector<Match3Square*> horizontal;
            std::vector<Match3Square*> vertical;
            const int h = Run(grid, r, c, 0, -1, t, &horizontal) + Run(grid, r, c, 0, 1, t, &horizontal);
            const int v = Run(grid, r, c, -1, 0, t, &vertical) + Run(grid, r, c, 1, 0, t, &vertical);
            if (h >= 2)
                board.pendingLineBonus += LineBonus(h);
            if (v >= 2)
                board.pendingLineBonus += LineBonus(v);
            // Both directions are tested apart: two equal jewels to the left and one above take
            // the row only, while a corner of two and two takes both lines.
            if (h < 2 && v < 2)
                continue;
            board.matchedSquares.push_back(s);
            if (h >= 2)
                board.matchedSquares.insert(board.matchedSquares.end(), horizontal.begin(), horizontal.end());
            if (v >= 2)
                board.matchedSquares.insert(board.matchedSquares.end(), vertical.begin(), vertical.end());
            board.awaitingSettle = true;
            board.hintTimerOn = true;
            board.movesStale = true;
            board.isCascading = true;
            // The hint's waiting time counts from this match, in whole seconds.
            board.hintBaseSecond = static_cast<int>(Match3Ticks() / 1000);
            found = true;
        }
    }
    // Each jewel of a line adds the whole line, so a line of three arrives as nine entries. Each
    // square must stay once, or ResolveMatches would take two layers off an extra-buried square in
    // a single match.
    std::vector<Match3Square*> unique;
    for (Match3Square* s : board.matchedSquares)
        if (std::find(unique.begin(), unique.end(), s) == unique.end())
            unique.push_back(s);
    board.matchedSquares.swap(unique);
    return found;
}

// Starts the listed effects together once they have all been made; the coin count begins at 0 for
// each call, so the first coin starts without delay.
void StartEffects(Match3Board& board)
{
    int coinFades = 0;
    for (Match3Effect* e : board.effectSprites) {
        const Match3EffectTiming t =
            EffectTimingFor(e->EffectImageKey(), e->IsZovorFade(), coinFades, board.animation);
        e->PlayOnce(t.frameMs, t.delayMs);
    }
}

// Uses up matchedSquares: counts coins and plays sounds, then takes a layer off each buried square
// or clears the jewel and turns the square gold. The resolver tells what led here and decides the
// swap step, the balloons and when the count is refreshed.
void ResolveMatches(Match3Board& board, Match3Host& host, Match3Resolver resolver)
{
    host.ClearSelection();

    int coins = 0;
    bool others = false;
    // Counted in a pass of its own, because the loop below deletes the jewels.
    for (const Match3Square* s : board.matchedSquares) {
        if (!s->zovor)
            continue;
        if (s->zovor->type == kGoldCoinType)
            ++coins;
        else
            others = true;
    }
    // Five or more coins in one resolve pay two, one to four pay one. RemoveFromGoldEarnedAnims
    // takes these off again as the coin fades end.
    board.coinsMatched += coins > 4 ? 2 : (coins > 0 ? 1 : 0);
    if (coins > 0)
        host.PlaySound("AU_GOLD_MATCHED");
    if (others) {
        // The sound uses the level before it is raised, so the first match of a chain plays the
        // plain one.
        host.PlaySound(MatchSoundFor(board.chainLevel));
        board.chainLevel = std::min(board.chainLevel + 1, 6);
    }

    // The swapped jewels may be among those deleted below, so their cells are exchanged while both
    // still exist.
    if (resolver == Match3Resolver::kSwapEnd && board.firstSwapSquare && board.secondSwapSquare &&
        board.firstSwapSquare->zovor && board.secondSwapSquare->zovor)
        host.SwapJewelCells(board.firstSwapSquare->zovor, board.secondSwapSquare->zovor);

    const int goldPriority = resolver == Match3Resolver::kSwapEnd ? 995 : 999;
    for (Match3Square* s : board.matchedSquares) {
        // One match removes one layer: extra-buried becomes buried, buried becomes plain, and the
        // jewel stays in place each time. Such a square needs three matches before it turns gold.
        if (s->isTotalBuried) {
            host.PlaySound("AU_BURIED_EXPLODE");
            s->isTotalBuried = false;
            s->isBuried = true;
            if (Match3Effect* e = host.MakeEffect("img_totalBuriedFade", s->x - 20, s->y - 20, 889, false))
                board.effectSprites.push_back(e);
            continue;
        }
        if (s->isBuried) {
            host.PlaySound("AU_BURIED_EXPLODE");
            s->isBuried = false;
            if (Match3Effect* e = host.MakeEffect("img_buriedFade", s->x - 40, s->y - 40, 889, false))
                board.effectSprites.push_back(e);
            continue;
        }
        int points = 0;
        // The whole bonus goes to the first unburied square of the list. For a line of three on
        // plain squares that is 15 + 10 = 25 points there and 10 on each of the other two; if all
        // three are gold already, 15 and nothing.
        if (board.pendingLineBonus > 0) {
            points = board.pendingLineBonus;
            board.pendingLineBonus = 0;
        }
        if (!s->isGold) {
            UpdateNumGoldSquaresLeft(board, host);
            points += 10;
            if (resolver == Match3Resolver::kEmptySpaceMove)
                host.OfferSlideGoldBalloon(s->x, s->y);
            else if (resolver != Match3Resolver::kResolveStep || board.squaresLeft > 0)
                host.OfferBalloon(13, s->x, s->y);
            if (Match3Effect* e =
                    host.MakeEffect("img_goldTileEarned", s->x - 20, s->y - 20, goldPriority, false))
                board.effectSprites.push_back(e);
        }
        board.boardPoints += points;
        host.AddPendingScore(points);
        // The roll's clock runs in steps of 50 ms; RollPendingScore asks with the same unit, and
        // both must stay alike.
        board.scoreRoll.Restart(Match3Ticks() / 50);
        if (points > 0)
            host.ShowScoreText(points, s->x, s->y);
        s->isGold = true;
        if (resolver == Match3Resolver::kSwapEnd)
            UpdateNumGoldSquaresLeft(board, host);
        s->hasZovor = false;
        Match3Zovor* z = s->zovor;
        if (!z)
            continue;
        if (z->type == kGoldCoinType) {
            if (Match3Effect* e =
                    host.MakeEffect("img_goldCoinFade", host.JewelX(z) - 40, host.JewelY(z) - 40, 890, true))
                board.effectSprites.push_back(e);
            --board.coinsOnBoard;
        } else {
            const ZovorTypeInfo& info = ZovorTypeOf(z->type - kZovorTypeBase);
            if (Match3Effect* e =
                    host.MakeEffect(info.fadeImage, host.JewelX(z) - 10, host.JewelY(z) - 10, 890, true))
                board.effectSprites.push_back(e);
        }
        // The host still needs the record to read the position and retire the sprites, so it is
        // deleted last. The square's pointer is cleared with it, since other code tests zovor
        // before use.
        host.RetireJewelSprites(z);
        delete z;
        s->zovor = nullptr;
    }
    board.matchedSquares.clear();
    StartEffects(board);
}

// Called when a jewel's move to (row, column) has ended. A jewel not yet assigned has just fallen
// into the grid; an assigned one has finished a swap or is on its way back from one.
void CheckForUserMatchesPartTwo(Match3Board& board, Match3Host& host, int row, int column)
{
    // Jewels flying off the board (the level's end, the no-more-moves
    // refill) land nowhere.
    if (board.isEndSequence || board.isNoMoreMoves)
        return;
    Match3Square* s = SquareAt(board.squareGrid, row, column);
    if (!s || !s->zovor)
        return;
    Match3Zovor* z = s->zovor;
    if (!z->isAssigned) {
        z->isAssigned = true;
        if (!z->isWaiting) {
            z->isWaiting = true;
            z->isInPlace = true;
            // Counted anew with each landing: the flag stays set while another jewel falls, so
            // only the last one to land goes on to the resolve state.
            board.isCascading = AnyJewelFalling(board);
            // Dust rises only where the jewel has no other jewel beneath it: at the board's
            // bottom, over a hole or over an empty square.
            const Match3Square* below = SquareAt(board.squareGrid, row + 1, column);
            if (!below || !below->isEnabled || !below->hasZovor)
                AddDust(board, host, z);
            // Happens once for each board, at the first moment every enabled square holds a landed
            // jewel.
            if (!board.allJewelsLanded && EveryJewelWaiting(board)) {
                AddLandingPuffs(board, host);
                board.allJewelsLanded = true;
                board.pendingFallSounds = 0;
            }
            if (board.isCascading)
                return;
        }
        host.ChangeBoardState(kStateResolve, 160);
        board.resolvedFlag = false;
        board.landingRow = row;
        board.landingColumn = column;
        return;
    }

    // The jewels have returned from a swap without a line. The player may move again and no second
    // search is made.
    if (board.swapBackPending) {
        board.acceptsMoves = true;
        return;
    }
    // Both jewels of a swap end their move here. The first to arrive settles the pair and the
    // second has nothing left to do.
    if (board.swapLandingHandled)
        return;
    board.swapLandingHandled = true;
    if (CheckForMatches(board, host, row, column)) {
        ResolveMatches(board, host, Match3Resolver::kSwapEnd);
        board.acceptsMoves = true;
    } else if (board.firstSwapSquare && board.secondSwapSquare && board.firstSwapSquare->hasZovor &&
               board.secondSwapSquare->hasZovor && board.firstSwapSquare->zovor &&
               board.secondSwapSquare->zovor) {
        host.PlaySound("AU_MISMATCH");
        Match3Zovor* a = board.firstSwapSquare->zovor;
        Match3Zovor* b = board.secondSwapSquare->zovor;
        // The squares exchange their jewels at once, while the sprites still have to travel back.
        board.firstSwapSquare->zovor = b;
        board.secondSwapSquare->zovor = a;
        // Both positions are read before either jewel is sent off, so the first move cannot change
        // the target of the second.
        const int ax = host.JewelX(a), ay = host.JewelY(a);
        const int bx = host.JewelX(b), by = host.JewelY(b);
        host.MoveJewel(a, bx, by, board.animation.ZovorSwapSpeed, Match3Move::kSwap);
        host.MoveJewel(b, ax, ay, board.animation.ZovorSwapSpeed, Match3Move::kSwap);
        board.swapBackPending = true;
    }
    updateZovorGrid(board, host);
}

// The player may move again even while other jewels fall, but the search and the fill wait until
// nothing does.
void MoveEndedEmptySpace(Match3Board& board, Match3Host& host)
{
    if (board.isEndSequence || board.isNoMoreMoves)
        return;
    board.acceptsMoves = true;
    if (board.isCascading)
        return;
    if (CheckForMatches(board, host, 0, 0))
        ResolveMatches(board, host, Match3Resolver::kEmptySpaceMove);
    // Without a match the fill starts at once, so jewels can drop into the square left behind. If
    // effects are running, RemoveFromGoldEarnedAnims fills the grid when the last one ends.
    if (board.effectSprites.empty())
        FillGrid(board, host);
    updateZovorGrid(board, host);
}

// Called when an effect has ended but is still in its list. It pays a coin if one is due, refills
// the grid after the last effect, takes the effect off the list and then looks for the win.
void RemoveFromGoldEarnedAnims(Match3Board& board, Match3Host& host, Match3Effect* effect)
{
    if (!effect)
        return;
    // A coin reaches the purse when the fade of a matched coin ends, and when
    // a coin that dropped off the board has fallen, unless the scarab caught
    // it on the way (it flies off with it). Each falling coin counts once,
    // while it is still among the board's effects.
    const std::string key = effect->EffectImageKey();
    const bool matchedCoin = key == "img_goldCoinFade" && board.coinsMatched > 0;
    const bool fallenCoin = key == "img_goldCoinFall" && !effect->Caught() &&
                            std::find(board.effectSprites.begin(), board.effectSprites.end(), effect) !=
                                board.effectSprites.end();
    if (matchedCoin || fallenCoin) {
        // The slot is advanced and stored before the launch, so coins that follow each other fly
        // to different slots.
        const int slot = NextCoinSlot(host.GetCoinFlyerSlot());
        host.SetCoinFlyerSlot(slot);
        const int x = effect->EffectX();
        const int y = effect->EffectY();
        const Match3CoinFlight f = ComputeCoinFlight(x, y, slot);
        // Read before the coin lands: the panel may count it at once.
        const bool completesThree = host.GetNumCoins() == 2;
        const bool slotFree = host.GetNumSpecials() < host.GetIntuitionLevel();
        host.LaunchCoinParticle(x, y, f);
        if (matchedCoin)
            --board.coinsMatched;
        if (completesThree)
            host.OfferBalloon(slotFree ? 18 : 22, x, y);
    }
    // The ended effect still counts in the list, so a size of 1 means that no other is running.
    if (board.effectSprites.size() <= 1 && host.noToolTipsActive()) {
        UpdateNumGoldSquaresLeft(board, host);
        if (board.continuePresses <= 0 && host.GetBoardState() != kStateWon && !board.isBoardLocked &&
            !board.isLevelComplete) {
            FillGrid(board, host);
            updateZovorGrid(board, host);
        }
    }
    // Looked up only after FillGrid, since a change to the list in there would make an earlier
    // iterator invalid. Dust is just taken off its own list and never leads to the win test.
    auto found = std::find(board.effectSprites.begin(), board.effectSprites.end(), effect);
    if (found == board.effectSprites.end()) {
        auto dust = std::find(board.dustSprites.begin(), board.dustSprites.end(), effect);
        if (dust != board.dustSprites.end())
            board.dustSprites.erase(dust);
        return;
    }
    // Has to come before WinIfComplete, because BoardComplete refuses a board that still lists an
    // effect. The pointer is dropped here, not the effect deleted.
    board.effectSprites.erase(found);
    if (board.squaresLeft != 0)
        return;
    WinIfComplete(board, host);
}

void RollPendingScore(Match3Board& board, Match3Host& host)
{
    if (host.GetPendingScore() <= 0 || !board.scoreRoll.Due(Match3Ticks() / 50))
        return;
    host.RollPendingScore(kMatch3ScoreRoll);
}

// True when each jewel has landed and rests, and each empty square is closed off from above. An
// empty square that is still open means that a jewel can yet arrive.
bool JewelsNotMoving(const Match3Board& board, Match3Host& host)
{
    const Match3SquareGrid* grid = board.squareGrid;
    for (int r = 0; r < RowCount(grid); ++r) {
        const Match3SquareRow* row = grid->rows[static_cast<size_t>(r)];
        for (size_t c = 0; c < row->squares.size(); ++c) {
            const Match3Square* s = row->squares[c];
            if (!s->isEnabled)
                continue;
            if (s->hasZovor && s->zovor) {
                if (!s->zovor->isAssigned || host.IsJewelMoving(s->zovor))
                    return false;
                continue;
            }
            // Two things close the column: a buried square, or an enabled square above a hole. An
            // empty square in row 2 is closed by a buried one in row 1, or by a hole in row 1 with
            // an enabled square in row 0; with nothing but holes above it stays open.
            bool closed = false;
            bool gap = false;
            for (int up = r - 1; up >= 0 && !closed; --up) {
                const Match3Square* t = SquareAt(grid, up, static_cast<int>(c));
                const bool enabled = t && t->isEnabled;
                if (enabled && (t->isBuried || t->isTotalBuried))
                    closed = true;
                else if (!enabled)
                    gap = true;
                else if (gap)
                    closed = true;
            }
            if (!closed)
                return false;
        }
    }
    return true;
}

// Counts one arrival per call: with 40 enabled squares, the 40th call starts the end sequence.
void EndGame(Match3Board& board, Match3Host& host)
{
    ++board.goldTileArrivals;
    if (board.goldTileArrivals >= EnabledSquareCount(board.squareGrid))
        host.StartEndGameSequence();
}

// Recounts from the flags instead of keeping a running number, so it is right after any change of
// isGold. Without a grid the count is 0. The total is stored before the host is told, so code that
// reads squaresLeft from there sees the new value.
void UpdateNumGoldSquaresLeft(Match3Board& board, Match3Host& host)
{
    int left = 0;
    if (board.squareGrid)
        for (const Match3SquareRow* row : board.squareGrid->rows)
            for (const Match3Square* s : row->squares)
                left += s->isEnabled && !s->isGold ? 1 : 0;
    board.squaresLeft = left;
    host.ShowSquaresLeft(left);
    host.OfferSquaresLeftBalloons();
}
