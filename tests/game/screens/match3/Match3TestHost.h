/*
 * Lets the board rules run with plain records in place of sprites, and gives tests a board builder
 * and a fixture. BuildBoard sets up host.board and passes the same host to GetNewZovor for each
 * jewel; the test then calls a rule with that board and host and reads the host's fields. Nothing
 * moves on by itself: a requested state is only logged, an effect does not play, and a moved jewel
 * counts as moving until StopAll. A test therefore makes each later step happen by its own call.
 * The fixture sets the clock and the random seed before each test so that results repeat.
 */
#pragma once
// A recording Match3Host for the board-rule tests: no sprites, no scene. It
// keeps each jewel's position and moving flag, owns the effect records it
// makes, and logs sounds, moves, state changes and controller calls so the
// tests can look at what the rules asked for. Boards are drawn from short
// pictures: one string per row, one letter per square.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "app/Framework.h"
#include "screens/match3/Match3Board.h"
#include "screens/match3/Match3Effect.h"
#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Host.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Match.h"
#include "sprites/CastMember.h"

namespace match3test {

// Returned by reference, so a test can move game time on by assigning to it.
inline Uint32& Ticks()
{
    return testsupport::GameTicks();
}

// PlayOnce and FallTo only write down what they were given. The effect never advances or ends, and
// x and y stay where it was made, so a test can still read the start of a fall afterwards.
class FakeEffect : public Match3Effect {
public:
    FakeEffect(std::string imageKey, int atX, int atY, int depth, bool isFade)
        : key(std::move(imageKey)), x(atX), y(atY), priority(depth), fade(isFade)
    {}
    std::string EffectImageKey() override { return key; }
    bool IsZovorFade() override { return fade; }
    int EffectX() override { return x; }
    int EffectY() override { return y; }
    void PlayOnce(int ms, int delay) override
    {
        frameMs = ms;
        delayMs = delay;
        ++plays;
    }
    void FallTo(int toY, int ms) override
    {
        fallY = toY;
        fallMs = ms;
    }
    bool Caught() override { return caught; }

    std::string key;
    int x, y, priority;
    bool fade;
    // -1 tells an effect that was never started from one started with a delay of 0.
    int frameMs = -1;
    int delayMs = -1;
    int plays = 0;
    int fallY = 0;
    int fallMs = 0;
    // Set by a test to make Caught answer true.
    bool caught = false;
};

struct JewelSprite {
    int x = 0;
    int y = 0;
    int row = 0;
    int column = 0;
    bool moving = false;
    bool landingSound = false;
    Match3JewelLayer layer = Match3JewelLayer::kJewel;
    int overlayPlays = 0;
};

struct MoveRecord {
    // Log entries stay after a jewel is retired, so use this pointer for comparing and do not
    // follow it.
    const Match3Zovor* zovor;
    int x, y, ms;
    Match3Move how;
};

class TestHost : public Match3Host {
public:
    Match3Board& Board() override { return board; }

    // Without a square the jewel starts at (0, 0). The whole record is replaced, so nothing is
    // left over from an earlier jewel at the same address.
    void CreateJewelSprites(Match3Zovor* zovor, const Match3Square* square, int row, int column, int) override
    {
        JewelSprite s;
        s.x = square ? square->x : 0;
        s.y = square ? square->y : 0;
        s.row = row;
        s.column = column;
        jewels[zovor] = s;
        ++created;
    }
    void RetireJewelSprites(Match3Zovor* zovor) override
    {
        jewels.erase(zovor);
        ++retired;
    }
    void ShowJewelLayer(Match3Zovor* zovor, Match3JewelLayer layer) override { jewels[zovor].layer = layer; }
    // The [] of std::map adds a missing entry, so asking about an unknown jewel answers 0 and
    // leaves a default record behind. Use created and retired, not the size of jewels, to count
    // jewels.
    int JewelX(const Match3Zovor* zovor) override { return jewels[zovor].x; }
    int JewelY(const Match3Zovor* zovor) override { return jewels[zovor].y; }
    bool IsJewelMoving(const Match3Zovor* zovor) override { return jewels[zovor].moving; }
    void PlaceJewel(Match3Zovor* zovor, int x, int y) override
    {
        jewels[zovor].x = x;
        jewels[zovor].y = y;
        // The 0 ms and kFall only fill the record; a placement has neither a duration nor a kind
        // of move.
        places.push_back({zovor, x, y, 0, Match3Move::kFall});
    }
    // The position jumps to the target at once while the moving flag goes up. The rules see a
    // jewel in flight, and a test can already read where it will land.
    void MoveJewel(Match3Zovor* zovor, int x, int y, int ms, Match3Move how) override
    {
        moves.push_back({zovor, x, y, ms, how});
        JewelSprite& s = jewels[zovor];
        s.x = x;
        s.y = y;
        s.moving = true;
    }
    void SetJewelCell(Match3Zovor* zovor, int row, int column) override
    {
        jewels[zovor].row = row;
        jewels[zovor].column = column;
    }
    // Swaps the cells only; the positions of both jewels stay until a move or a placement changes
    // them.
    void SwapJewelCells(Match3Zovor* a, Match3Zovor* b) override
    {
        std::swap(jewels[a].row, jewels[b].row);
        std::swap(jewels[a].column, jewels[b].column);
    }
    void MarkLandingSound(Match3Zovor* zovor) override { jewels[zovor].landingSound = true; }
    void PlayBuriedOverlay(Match3Zovor* zovor, bool) override { ++jewels[zovor].overlayPlays; }

    void CreateTiles(Match3Square*) override { ++tilesCreated; }
    void RetireTiles(Match3Square*) override { ++tilesRetired; }
    void ShowTiles(Match3Square* square, bool gold) override { goldShown[square] = gold; }
    void CutTilePieces(Match3SquareGrid*) override { ++tileCuts; }
    void PlaceJournalPage(const std::string& key, int x, int y) override
    {
        journalKey = key;
        journalX = x;
        journalY = y;
    }
    void PlaceBoardBacking(const std::string& key, int x, int y) override
    {
        backingKey = key;
        backingX = x;
        backingY = y;
    }

    // The host owns the effect and hands out a plain pointer. Each one is allocated on its own, so
    // the pointer stays good when the vector grows, and it lasts as long as the host, even after
    // the board drops the effect from its list.
    Match3Effect* MakeEffect(const std::string& key, int x, int y, int priority, bool fade) override
    {
        effects.emplace_back(new FakeEffect(key, x, y, priority, fade));
        return effects.back().get();
    }
    // Dust goes into the same list as the other effects, so EffectsOf finds it under its image
    // key, and dusts counts it as well.
    Match3Effect* MakeDust(int x, int y) override
    {
        effects.emplace_back(new FakeEffect("img_dustAnim", x, y, 890, false));
        ++dusts;
        return effects.back().get();
    }
    void ShowScoreText(int points, int, int) override { scoreTexts.push_back(points); }
    void PlaySound(const std::string& name) override { sounds.push_back(name); }

    int GetPendingScore() override { return pendingScore; }
    void AddPendingScore(int points) override { pendingScore += points; }
    // No total score is kept. Rolled slices and the points from AddScore go into one list in the
    // order they came: a slice of 30 followed by AddScore(50) reads 30, 50.
    int RollPendingScore(const ScoreRollTable& steps) override
    {
        const int slice = ScoreRollSlice(pendingScore, steps);
        pendingScore -= slice;
        scoreSteps.push_back(slice);
        return slice;
    }
    void AddScore(int points) override { scoreSteps.push_back(points); }
    int GetCoinFlyerSlot() override { return coinFlyerSlot; }
    void SetCoinFlyerSlot(int slot) override { coinFlyerSlot = slot; }
    int GetNumCoins() override { return numCoins; }
    int GetNumSpecials() override { return numSpecials; }
    int GetIntuitionLevel() override { return intuitionLevel; }
    void LaunchCoinParticle(int x, int y, const Match3CoinFlight& f) override
    {
        particles.push_back({x, y, f.targetX, f.targetY, f.ms});
    }
    int GetClockRemainingMs() override { return clockMs; }
    // Adds to the same number that GetClockRemainingMs returns: 600000 raised by 5000 reads
    // 605000.
    void RaiseClockBaseMs(int ms) override { clockMs += ms; }
    int GetLevelsCount() override { return levelsCount; }
    bool GetLastJournalRecordId(std::string& id) override
    {
        // The id is filled in even when hasRecord is false, so the return value alone says whether
        // there is a record.
        id = lastRecord;
        return hasRecord;
    }
    bool IsScarabInCoinFlight() override { return scarabFlying; }
    void CarryCoinAway(int x) override { scarabFlights.push_back(x); }

    // Only logs the request. GetBoardState keeps returning state, which a test has to set itself
    // if a rule is to see the new one.
    void ChangeBoardState(int next, int delay) override { states.emplace_back(next, delay); }
    int GetBoardState() override { return state; }
    // Clears the board's selection as well as counting the call, because rules that look at the
    // selection afterwards must find none.
    void ClearSelection() override
    {
        ++selectionClears;
        board.selectedSquare = nullptr;
        board.hasSelection = false;
    }
    void ResetScreenForLevel(bool) override { ++screenResets; }
    void StartBoardWon() override { ++boardWon; }
    void StartEndGameSequence() override { ++endGames; }
    void ShowSquaresLeft(int n) override { shownSquaresLeft = n; }
    Cast* BoardCast() override { return nullptr; }
    Cast* GameCast() override { return nullptr; }
    void OfferBalloon(int number, int, int) override { balloons.push_back(number); }

    // ---- the play's side ----
    void ShowSelectionMarker(int x, int y) override { marker = {x, y}; }
    // (-1, -1) stands for a hidden marker and is also the value before the first show.
    void HideSelectionMarker() override { marker = {-1, -1}; }
    void FadeSelectionMarker(bool in) override { markerFades.push_back(in); }
    void FadeJewel(Match3Zovor*, bool in, int ms) override { jewelFades.emplace_back(in, ms); }
    void EndJewelDrag(Match3Zovor*) override { ++dragsEnded; }
    void SetCursor(int number) override { cursor = number; }
    int PlayLoopedSound(const std::string& name, int) override
    {
        sounds.push_back(name);
        // A fixed channel number, so that a test can look for 7 in stoppedChannels. The loop's
        // name goes into the common sound log and is counted by Count.
        return 7;
    }
    void StopChannel(int channel) override { stoppedChannels.push_back(channel); }
    int CountLitHintSlots() override { return litSlots; }
    // Writes the number that CountLitHintSlots reads back, so a rule sees the result of its own
    // refresh.
    void RefreshHintCoins(int count) override { litSlots = count; }
    void ShimmerJewel(Match3Zovor* zovor) override { shimmers.push_back(zovor); }
    // Fades and hiding share one list, which lets a test check their order as well as their
    // number.
    void ShowNoMoreMoves(bool in) override { noMoreMoves.push_back(in ? "in" : "out"); }
    void HideNoMoreMoves() override { noMoreMoves.push_back("hide"); }
    void FadeOverlay(Match3Zovor*, bool, int) override { ++overlayFades; }
    void EmitSparkle() override { ++sparkles; }
    void PlayIntroCue(Match3IntroCue cue) override { introCues.push_back(cue); }
    void PlayEndSequenceStep(int step) override { endSteps.push_back(step); }
    void ReleaseClock() override { ++clockReleases; }
    // Counts the call and leaves the board as it is.
    void RebuildBoard(bool) override { ++rebuilds; }
    void OpenSkipQuestion() override { dialogs.push_back("skip"); }
    void OpenSkillsDialog() override { dialogs.push_back("skills"); }
    void OpenFinalJournal() override { dialogs.push_back("final journal"); }
    void CloseLevelEndDialog() override { dialogs.push_back("close"); }
    void ClearSavedBoard() override { ++savedClears; }
    int GetCurrentLevel() override { return currentLevel; }
    bool IsClockPaused() override { return clockPaused; }
    bool IsRebuilding() override { return board.isRebuilding; }
    bool IsNoMoreMoves() override { return board.isNoMoreMoves; }

    // Lands every moving jewel, as their sprites' move ends would.
    void StopAll()
    {
        // Only the host's flags change. The jewels' own isInPlace is not touched and no rule is
        // told of a landing.
        for (auto& j : jewels)
            j.second.moving = false;
    }
    int Count(const std::string& sound) const
    {
        int n = 0;
        for (const std::string& s : sounds)
            n += s == sound ? 1 : 0;
        return n;
    }
    std::vector<FakeEffect*> EffectsOf(const std::string& key)
    {
        // The matches come in the order they were made, so index 0 is the oldest. Effects that the
        // board has dropped are still among them.
        std::vector<FakeEffect*> out;
        for (auto& e : effects)
            if (e->key == key)
                out.push_back(e.get());
        return out;
    }

    struct Particle {
        int x, y, tx, ty, ms;
    };

    Match3Board board;
    std::map<const Match3Zovor*, JewelSprite> jewels;
    std::vector<std::unique_ptr<FakeEffect>> effects;
    std::vector<MoveRecord> moves;
    std::vector<MoveRecord> places;
    std::vector<std::string> sounds;
    std::vector<std::pair<int, int>> states;
    std::vector<int> scoreTexts;
    std::vector<int> scoreSteps;
    std::vector<int> balloons;
    std::vector<Particle> particles;
    std::vector<int> scarabFlights;
    std::map<const Match3Square*, bool> goldShown;
    std::string journalKey, backingKey, lastRecord = "1_intro";
    int journalX = 0, journalY = 0, backingX = 0, backingY = 0;
    int created = 0, retired = 0, tilesCreated = 0, tilesRetired = 0, tileCuts = 0, dusts = 0;
    int pendingScore = 0, coinFlyerSlot = 0, numCoins = 0, numSpecials = 0, intuitionLevel = 3;
    int clockMs = 600000, levelsCount = 20;
    bool hasRecord = true, scarabFlying = false;
    std::pair<int, int> marker{-1, -1};
    std::vector<bool> markerFades;
    std::vector<std::pair<bool, int>> jewelFades;
    std::vector<int> stoppedChannels;
    std::vector<Match3Zovor*> shimmers;
    std::vector<std::string> noMoreMoves;
    std::vector<Match3IntroCue> introCues;
    std::vector<int> endSteps;
    std::vector<std::string> dialogs;
    int dragsEnded = 0, cursor = 1, litSlots = 0, overlayFades = 0, sparkles = 0, clockReleases = 0;
    int rebuilds = 0, savedClears = 0, currentLevel = 1;
    bool clockPaused = false;
    int state = 3, selectionClears = 0, screenResets = 0, boardWon = 0, endGames = 0, shownSquaresLeft = -1;
};

// A board from a picture, at the usual geometry. Square letters: '-' hole,
// 'W' plain, 'B' buried, 'E' extra-buried, lower case = already gold.
// Jewels, one letter per square, same shape: '.' none, '0'..'8' a jewel type,
// 'c' a gold coin. Jewels start landed (assigned, waiting, in place).
inline void BuildBoard(TestHost& host, const std::vector<std::string>& squares,
                       const std::vector<std::string>& jewels = {})
{
    Match3Board& board = host.board;
    std::vector<Match3ZovorArray> rows;
    for (const std::string& line : squares) {
        Match3ZovorArray row;
        for (char c : line) {
            switch (c) {
            case '-':
                row.cells.push_back(kCellDisabled);
                break;
            case 'B':
            case 'b':
                row.cells.push_back(kCellBuried);
                break;
            case 'E':
            case 'e':
                row.cells.push_back(kCellExtraBuried);
                break;
            default:
                row.cells.push_back(kCellPlain);
                break;
            }
        }
        rows.push_back(row);
    }
    // Rows may differ in length, so the origin is worked out from the longest one.
    size_t longest = 0;
    for (const auto& r : rows)
        longest = std::max(longest, r.cells.size());
    // Frees the grid of an earlier call, which lets a test build a second board on the same host.
    // The records go first, as they are reached through the grid.
    DeleteGridRecords(board.squareGrid);
    delete board.squareGrid;
    board.squareGrid =
        BuildSquareGrid(rows, BoardOrigin(static_cast<int>(longest), static_cast<int>(rows.size())));
    for (size_t i = 0; i < squares.size(); ++i)
        for (size_t j = 0; j < squares[i].size(); ++j) {
            Match3Square* s = SquareAt(board.squareGrid, static_cast<int>(i), static_cast<int>(j));
            // Only the case of the letter is looked at: 'b' is a buried square that is already
            // gold, and 'w' a plain gold one. '-' lies outside a to z and is not gold.
            s->isGold = squares[i][j] >= 'a' && squares[i][j] <= 'z';
            // The jewel picture may be shorter than the square picture or left out; what it does
            // not cover stays empty. Squares "WW" with jewels "1" leave (0, 1) without a jewel.
            if (i >= jewels.size() || j >= jewels[i].size() || jewels[i][j] == '.')
                continue;
            const char t = jewels[i][j];
            // A digit becomes its number, so '4' gives type 4. Other letters are not checked,
            // which is why a picture must keep to the ones listed above.
            const int index = t == 'c' ? kGoldCoinIndex : t - '0';
            s->zovor = GetNewZovor(board, host, s, static_cast<int>(i), static_cast<int>(j), index);
            s->hasZovor = true;
            s->zovor->isAssigned = true;
            s->zovor->isWaiting = true;
            s->zovor->isInPlace = true;
        }
}

// Ticks and draws under the test's control.
class Match3RulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host is a member and exists before this clock does, so its construction must not
        // depend on the fake time.
        _clock.reset(new testsupport::ScopedFakeClock(100000));
        Framework::SetSeed(1234);
    }
    void TearDown() override { _clock.reset(); }

    Match3Square* At(int row, int column) { return SquareAt(host.board.squareGrid, row, column); }

    TestHost host;
    std::unique_ptr<testsupport::ScopedFakeClock> _clock;
};

} // namespace match3test
