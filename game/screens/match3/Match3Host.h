#pragma once
// Match3Host: the screen side of the match-3 board rules. The rules (free
// functions on a Match3Board) decide; the host draws, plays and reaches the
// controller: jewel and tile sprites, effects, sounds, the score and coin
// counters, the clock, the scarab, balloons and the screen's state machine.
// The match-3 screen implements it; the tests implement it with a recording
// double, so every rule runs without sprites.
//
// The board sprites (CMButton, the tiles, the effects) hold a Match3Host* as
// their screen and call the operations of the last block; their default
// bodies run the board rules, so a screen overrides only what it adds.
//
// Ownership: a host never owns the board it returns; it owns the sprites it
// makes (through their scene's deferred removal).
//
// How a screen wires the rules: it keeps a Match3Board and derives from
// Match3BoardSprites (the sprite half of this interface); its entry calls
// SetUpGrid, its fresh fill FillBuriedJewels and InitialFillGrid, its
// DoState(14) DoDropInState and DoState(16) DoResolveState, its Animate
// RollPendingScore once a frame, and every change of square flags
// updateZovorGrid. ChangeBoardState and GetBoardState are its own
// ChangeState and GetState.

#include <string>

#include "state/ScoreRoll.h"

class Cast;
class SFXCastMemberText;
class SFXSPARKLECastMemberImage;
class Match3Effect;
struct Match3Board;
struct Match3CoinFlight;
struct Match3Square;
struct Match3SquareGrid;
struct Match3Zovor;

// Which of a jewel's three images is on screen.
enum class Match3JewelLayer { kJewel, kBuried, kExtraBuried };

// How a jewel sprite moves to its target.
enum class Match3Move {
    kFall,   // a fall or a drop of the refill: logarithmic to 60 %, then linear
    kDropIn, // the first fill's drop-in: linear, timed
    kSwap,   // a swap or swap-back: linear, timed
    kSlide,  // into an empty square: linear, timed, ends as a move into an empty space
    kFlyOff  // off the bottom of the screen: logarithmic to 60 %, then linear
};

// The visual steps of the screen's timed sequences that the rules count.
enum class Match3IntroCue { kReadyIn, kReadyOut, kGoIn, kGoOut };

class Match3Host {
public:
    virtual ~Match3Host() = default;

    virtual Match3Board& Board() = 0;

    // ---- jewel sprites ----
    // Makes the four sprites of a jewel of that index (0..9) on the square's
    // tile position and stores them in the record: the jewel shown and
    // draggable, the fade image and the two overlays hidden.
    virtual void CreateJewelSprites(Match3Zovor* zovor, const Match3Square* square, int row, int column,
                                    int index) = 0;
    // Each of the four sprites leaves its scene and is deleted with it; the
    // record's sprite pointers become null.
    virtual void RetireJewelSprites(Match3Zovor* zovor) = 0;
    virtual void ShowJewelLayer(Match3Zovor* zovor, Match3JewelLayer layer) = 0;
    virtual int JewelX(const Match3Zovor* zovor) = 0;
    virtual int JewelY(const Match3Zovor* zovor) = 0;
    virtual bool IsJewelMoving(const Match3Zovor* zovor) = 0;
    // Places the jewel sprite at once (with its move notification).
    virtual void PlaceJewel(Match3Zovor* zovor, int x, int y) = 0;
    virtual void MoveJewel(Match3Zovor* zovor, int x, int y, int ms, Match3Move how) = 0;
    // The square the jewel sprite names (its row and column).
    virtual void SetJewelCell(Match3Zovor* zovor, int row, int column) = 0;
    virtual void SwapJewelCells(Match3Zovor* a, Match3Zovor* b) = 0;
    // Marks the jewel as one of a fill whose first landing is heard.
    virtual void MarkLandingSound(Match3Zovor* zovor) = 0;
    // The buried (or extra-buried) overlay plays its frames once, 150 ms each.
    virtual void PlayBuriedOverlay(Match3Zovor* zovor, bool extra) = 0;

    // ---- tiles, backing and journal page ----
    // The square's wooden and gold tiles at its position, the gold one
    // hidden, the wooden one shown unless the square is disabled.
    virtual void CreateTiles(Match3Square* square) = 0;
    virtual void RetireTiles(Match3Square* square) = 0;
    virtual void ShowTiles(Match3Square* square, bool gold) = 0;
    // Cuts the 38 by 38 pieces of the big grid picture and gives each square
    // of the first 13 rows and columns its piece 13 x column + row.
    virtual void CutTilePieces(Match3SquareGrid* grid) = 0;
    // Replaces the journal page (hidden) and the board backing.
    virtual void PlaceJournalPage(const std::string& imageKey, int x, int y) = 0;
    virtual void PlaceBoardBacking(const std::string& imageKey, int x, int y) = 0;

    // ---- effects and texts ----
    virtual Match3Effect* MakeEffect(const std::string& imageKey, int x, int y, int priority,
                                     bool isZovorFade) = 0;
    // A dust puff at (x, y), playing once at the dust frame time.
    virtual Match3Effect* MakeDust(int x, int y) = 0;
    // The floating "+points" text above a square's tile at (tileX, tileY).
    virtual void ShowScoreText(int points, int tileX, int tileY) = 0;

    // ---- sound ----
    virtual void PlaySound(const std::string& name) = 0;

    // ---- the controller ----
    // Points wait in the controller's pending score; RollPendingScore moves
    // the slice the step table gives for them into the score and answers it
    // (0 when nothing waits). AddScore adds to the score at once (negative
    // to take a board's points back).
    virtual int GetPendingScore() = 0;
    virtual void AddPendingScore(int points) = 0;
    virtual int RollPendingScore(const ScoreRollTable& steps) = 0;
    virtual void AddScore(int points) = 0;
    virtual int GetCoinFlyerSlot() = 0;
    virtual void SetCoinFlyerSlot(int slot) = 0;
    virtual int GetNumCoins() = 0;
    virtual int GetNumSpecials() = 0;
    virtual int GetIntuitionLevel() = 0;
    // A coin particle made at (x, y) and centred on (x + 35, y + 35), aimed
    // by the rules: turned to the flight's angle, shifted by its shift, then
    // sent to its target in its time; it joins the controller's coinFlyers.
    virtual void LaunchCoinParticle(int x, int y, const Match3CoinFlight& flight) = 0;
    // Remaining milliseconds of the level's clock, and raising its base time.
    virtual int GetClockRemainingMs() = 0;
    virtual void RaiseClockBaseMs(int ms) = 0;
    // [Main] LevelsCount of the storyline, and the id of the game state's last
    // journal record (false without one).
    virtual int GetLevelsCount() = 0;
    virtual bool GetLastJournalRecordId(std::string& id) = 0;

    // ---- the scarab ----
    virtual void ResetScarabForBoard() {}
    virtual bool IsScarabInCoinFlight() { return false; }
    // Sends the scarab up from below the board at x to catch a falling coin.
    virtual void CarryCoinAway(int x) { (void)x; }
    // True when the scarab, not yet holding a coin, covers (x, y) with an
    // opaque pixel; it then holds the coin.
    virtual bool CatchCoinAt(int x, int y)
    {
        (void)x;
        (void)y;
        return false;
    }

    // ---- the screen ----
    virtual void ChangeBoardState(int state, int delay) = 0;
    virtual int GetBoardState() = 0;
    virtual void ClearSelection() = 0;
    // Per-level screen state of a new board (clicks allowed, sequences
    // stopped); `fresh` also ends a restart sequence.
    virtual void ResetScreenForLevel(bool fresh) = 0;
    // The board is complete (or won): pause the clock, hide the journal page
    // and marker, remove balloons, hide the skip dialog, lock the board,
    // refuse input, fade the music and start the end sequence at step 1.
    virtual void StartBoardWon() = 0;
    // Every gold tile arrived: the end sequence at step 0 with 25 ticks, the
    // clock paused, the journal page faded in, the complete text faded out.
    virtual void StartEndGameSequence() = 0;
    virtual void ShowSquaresLeft(int squaresLeft) = 0;
    virtual Cast* BoardCast() = 0; // the screen's own scene
    virtual Cast* GameCast() = 0;  // the controller's scene
    // The board scene's time of this frame: a sprite made in the middle of a
    // frame starts its moves and loops from here, not from zero.
    virtual unsigned int BoardTime();
    virtual bool IsRebuilding() { return false; }
    virtual bool IsClockPaused() { return false; }
    virtual bool IsNoMoreMoves() { return false; }

    // ---- the player's hand (part of the screen; neutral by default) ----
    // The selection marker over a tile position, looping; or hidden.
    virtual void ShowSelectionMarker(int x, int y)
    {
        (void)x;
        (void)y;
    }
    virtual void HideSelectionMarker() {}
    // The peek of the left Ctrl key: marker and jewels fade out (false) or
    // back in (true) over 250 ms.
    virtual void FadeSelectionMarker(bool in) { (void)in; }
    virtual void FadeJewel(Match3Zovor* zovor, bool in, int ms)
    {
        (void)zovor;
        (void)in;
        (void)ms;
    }
    // Ends the jewel sprite's drag as a release 10 pixels inside its corner.
    virtual void EndJewelDrag(Match3Zovor* zovor) { (void)zovor; }
    // The software cursor: 1 the arrow, 2 the hand of the gold wand.
    virtual void SetCursor(int number) { (void)number; }
    // Plays a sound with extra repetitions; the mixer channel or -1.
    virtual int PlayLoopedSound(const std::string& name, int loops)
    {
        (void)name;
        (void)loops;
        return -1;
    }
    virtual void StopChannel(int channel) { (void)channel; }
    // Lit hint slots of the left panel (visible and enabled), and a redraw
    // of the slots for a number of hint coins.
    virtual int CountLitHintSlots() { return 0; }
    virtual void RefreshHintCoins(int count) { (void)count; }
    // The hint: the jewel shimmers its frames a few times.
    virtual void ShimmerJewel(Match3Zovor* zovor) { (void)zovor; }
    // The no-more-moves picture grows in (true) or shrinks away (false);
    // hidden outright by Hide.
    virtual void ShowNoMoreMoves(bool in) { (void)in; }
    virtual void HideNoMoreMoves() {}
    // A buried overlay fades away over the milliseconds.
    virtual void FadeOverlay(Match3Zovor* zovor, bool extra, int ms)
    {
        (void)zovor;
        (void)extra;
        (void)ms;
    }
    // The gold wand's sparkle near the cursor.
    virtual void EmitSparkle() {}
    // The Ready and Go texts of the intro, the steps of the end sequence
    // that only draw (1 complete text, 2 its fade, 4 the gold shimmer, 5 the
    // tiles fade and the journal page comes), and the clock let go.
    virtual void PlayIntroCue(Match3IntroCue cue) { (void)cue; }
    virtual void PlayEndSequenceStep(int step) { (void)step; }
    virtual void ReleaseClock() {}
    // SetUpGrid on the level section again (the restart's rebuild).
    virtual void RebuildBoard(bool fresh) { (void)fresh; }

    // ---- the screen's dialogs and the storyline ----
    virtual void OpenSkipQuestion() {}
    virtual void OpenSkillsDialog() {}
    virtual void OpenFinalJournal() {}
    // Takes the level-complete dialog (or its stand-in) and the balloons away.
    virtual void CloseLevelEndDialog() {}
    // Forgets the board stored in the game state.
    virtual void ClearSavedBoard() {}
    // The storyline's current level.
    virtual int GetCurrentLevel() { return 0; }
    // Closes the first visible balloon (its done button was pressed).
    virtual void CloseFirstBalloon() {}

    // ---- first-time balloons (neutral by default) ----
    virtual bool noToolTipsActive() { return true; }
    virtual bool OnToolTip(int x, int y)
    {
        (void)x;
        (void)y;
        return false;
    }
    // Balloon N over its anchor, whose top-left corner is (x, y): a square's
    // tile for 13, 14, 16 and 19, a coin for 17; 18 and 22 stand at their
    // own place over the panel.
    virtual void OfferBalloon(int number, int x, int y)
    {
        (void)number;
        (void)x;
        (void)y;
    }
    // Balloon 13 after a slide into an empty square (its own sound, check
    // box and OK button places).
    virtual void OfferSlideGoldBalloon(int x, int y) { OfferBalloon(13, x, y); }
    // True when a press at (x, y) dismisses a balloon: one is visible, it
    // did not come up with this press, and the press is not on a check box.
    virtual bool BalloonToDismiss(int x, int y)
    {
        (void)x;
        (void)y;
        return false;
    }
    // Balloons 14, 16 and 19 after a recount.
    virtual void OfferSquaresLeftBalloons() {}
    virtual void ToggleToolTips() {}

    // ---- called by the board sprites; the defaults run the board rules ----
    virtual void zovorButtonPicked(int row, int column, bool buried)
    {
        (void)row;
        (void)column;
        (void)buried;
    }
    virtual void zovorButtonDragged(int row, int column, int x, int y)
    {
        (void)row;
        (void)column;
        (void)x;
        (void)y;
    }
    virtual void CheckForUserMatchesPartTwo(int row, int column);
    virtual void MoveEndedEmptySpace();
    virtual void RemoveFromGoldEarnedAnims(Match3Effect* effect);
    virtual void RemoveFromTextAnims(SFXCastMemberText* text) { (void)text; }
    // Takes the sparkle off the screen's list; false when it was not there.
    virtual bool RemoveSparkle(SFXSPARKLECastMemberImage* sparkle)
    {
        (void)sparkle;
        return false;
    }
    virtual bool JewelsNotMoving();
    virtual void EndGame();
};
