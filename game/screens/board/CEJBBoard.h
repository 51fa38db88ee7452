#pragma once
// CEJBBoard: the jewel-board puzzle itself, the model and rules that the
// jewel-board screen shows. It sets a level up from its section of
// cfg/earlyjewelboard.cfg (squares cut from the board picture, in-laid
// border jewels, floating jewels with their tiles, hot spots pushed out of
// place), recounts the parity counters whenever anything changes, presents
// the solved board, and carries out the press, drag and drop of the floating
// jewels with their slides and checks. Everything it needs of the screen
// goes through its host (EJBBoardHost).
//
// Ownership: the board owns every record (BoardRecords.h), the picture
// pieces of the board and, through the scene's deferred removal, every
// sprite it made: set-up and the destructor take them off the screen's
// scene, which deletes them at the end of the animation cycle. The level
// file and the host are not owned; both outlive the board. The board's
// sprites keep a plain pointer to the board, which outlives them in the
// scene (they leave it before the board dies).
//
// How the jewel-board screen drives it: the screen owns one board, made in
// CreateObjects with the screen as host and the screen's level file (a
// plain ConfigFile on cfg/earlyjewelboard.cfg, flushes off) as levelFile;
// SetUpGrid is the screen's SetUpGrid; ButtonClicked passes ids to
// HandleButtonClicked; the screen's Animate calls StepSoundHold with the
// framework's tick count and, after its scene's frame, CheckEndRequest; the
// auto-solve calls ShowBoardSolved(AutoSolve); saving and restoring read
// and write the public records and flags, then call updateZovorGrid. The
// screen deletes the board before its own scene.
//
// Files: CEJBBoard.cpp (set-up and take-down), CEJBBoardRecount.cpp (beams,
// recount, squares, the solved board, per-frame checks),
// CEJBBoardJewels.cpp (floating jewels, hot-spot slides, checks).

#include <string>
#include <vector>

#include "screens/board/BoardRecords.h"
#include "screens/board/BoardRules.h"
#include "screens/board/EJBBoardHost.h"

class Cast;
class CastMemberButton;
class CastMemberImage;
class ConfigFile;
class Image;
class SFXECastMemberImage;
struct EJBLevel;

class CEJBBoard {
public:
    // The sound hold counts down once per tick of this length.
    static constexpr unsigned int kSoundTickMs = 10;
    static constexpr unsigned int kSoundMostTicksPerFrame = 4;
    static constexpr int kSoundHoldAtStart = 50;
    static constexpr int kFirstInLaidId = 17850;

    explicit CEJBBoard(EJBBoardHost* host);
    virtual ~CEJBBoard();
    CEJBBoard(const CEJBBoard&) = delete;
    CEJBBoard& operator=(const CEJBBoard&) = delete;

    EJBBoardHost* GetHost() { return _host; }
    Cast* GetScreenCast();

    // ---- set-up (CEJBBoard.cpp) ----
    // Builds the level of that section of levelFile, after taking the
    // previous board down. Without a level file the board stays empty.
    void SetUpGrid(std::string section);

    // ---- the parity rule (CEJBBoardRecount.cpp) ----
    // The click of in-laid jewel button 17850 + k: true when the id is one.
    bool HandleButtonClicked(int id);
    void MyButtonClick(CastMemberButton* button);
    void updateZovorGrid();
    void RemoveFromGoldEarnedAnims(SFXECastMemberImage* flash);
    void EndGame();
    void ResetZovorGrid();
    void ShowBoardSolved(EJBBoardHost::SolvedBy by);
    // The squares' sounds stay quiet for this many 10 ms ticks from now.
    void HoldSquareSounds(int ticks);
    // The screen's frame: lowers soundHoldTicks by the 10 ms ticks passed.
    void StepSoundHold(unsigned int ticks);
    // The screen's frame, after its scene: a hot-spot puzzle whose hot spots
    // are all correct (endGameASAP) and that was not presented yet
    // (canEndGame clear) is ended once every square is at rest. True when
    // it ended the puzzle now.
    bool CheckEndRequest();

    // ---- floating jewels (CEJBBoardJewels.cpp) ----
    void zovorButtonPicked(CEJBButton* button);
    void zovorButtonMoved(CEJBButton* button, int x, int y);
    // The lock-out in 20 ms ticks: 10, 75 after a correct hot spot, 0 for a
    // sprite of no floating jewel.
    int zovorButtonReleased(CEJBButton* button);
    void CheckSlidingCoin(CEJBButton* button);
    void CheckFloatingJewels();
    // The balloon gate of a press or drag: true when it may go on.
    bool PressGateOpen(CEJBButton* button);
    // Whether the woodenTile of any hot-spot square moves.
    bool AnyHotSpotMoving();
    // Hides every tile sprite of the jewel.
    void HideTilesOf(CEJBButton* button);
    floatingZovor* FindJewel(CEJBButton* button);

    // ---- the board (read and restored by the screen) ----
    ConfigFile* levelFile = nullptr;                   // not owned; the screen's, outlives the board
    gSquareGrid* zovorGrid = nullptr;                  // owned
    std::vector<inLayedZovor*> inLayedJewels;          // owned
    std::vector<floatingZovor*> floatingJewels;        // owned
    std::vector<intZovorArray*> startGoldAmounts;      // owned
    std::vector<Image*> gridTileImages;                // owned, with their canvases
    std::vector<SFXECastMemberImage*> goldEarnedAnims; // not owned; each leaves the scene when its loop ends
    CastMemberImage* hiddenLocationImage = nullptr;    // not owned; deleted through the scene
    std::string levelName;
    bool hotSpotsAllowed = false;
    bool varD = false;
    bool floatingGridShow = true;
    bool hotSpotsSucceededReached = true;
    bool endGameASAP = false;
    bool canEndGame = false;
    bool isPuzzleOpen = true;
    int soundHoldTicks = 50;

    // Takes every sprite of the board off the hosted scene and forgets it
    // (a new set-up and the destructor begin with it).
    void TakeDown();

private:
    // Set-up steps.
    void BuildSquares(const EJBLevel& level);
    void BuildInLaidJewels(const EJBLevel& level);
    void BuildFloatingJewels(const EJBLevel& level);
    void DisplaceHotSpots();
    void CutGridPicture();
    void PlaceScarab(const std::string& section);

    // Board geometry read off the sprites.
    std::vector<int> RowLengths() const;
    std::vector<ejbrules::Pixel> SquarePositions() const;
    ejbrules::Cell CellOf(int flatIndex) const;
    gSquare* SquareAt(int row, int col) const;

    // Floating-jewel helpers.
    std::vector<floatingTile*> CountedTiles(floatingZovor* jewel) const;
    std::vector<floatingTile*> StrayTiles(floatingZovor* jewel) const;
    void RedFlashJewel(floatingZovor* jewel);
    void RedFlashTiles(const std::vector<floatingTile*>& tiles);
    // The slide of hot-spot square (row, col) for the jewel, inward when it
    // is placed, outward when it is lifted.
    void HotSpotSlide(int row, int col, floatingZovor* jewel, bool inward);
    // Moves a square's three sprites by (dx, dy) at once (set-up), or in a
    // timed move over ms (slides; their ends report to the board).
    void ShiftSquare(gSquare* square, int dx, int dy);
    void SlideSquare(gSquare* square, int dx, int dy, unsigned int ms);
    // Takes a snapped hot-spot jewel with stray tiles back from its hot spot.
    void TakeBack(floatingZovor* jewel, const std::vector<floatingTile*>& strays);
    void StartGoldFlash(gSquare* square, int speed);

    EJBBoardHost* _host; // not owned; the screen, outlives the board
    unsigned int _lastSoundTick = 0;
    std::vector<Image*> _retiredTileImages; // owned; pieces of the previous set-up, see CutGridPicture
};
