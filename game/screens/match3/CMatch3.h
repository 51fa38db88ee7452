#pragma once
// CMatch3: the match-3 board screen between levels. The controller builds it
// on first use, sets a level up (SetUpGrid with the player's Zovor Board
// skill), resets or keeps its saved board and enters state 1 (a new board)
// or 5 (a board resumed from the save file). While it exists it also gets
// every key press and release, and while its hosted manager runs, every
// button id of the left panel first. The controller's left-panel buttons
// test the busy members below before they act, and the final congratulation
// after the last level runs on the members of that group.
//
// This body is minimal: a labelled picture whose click ends the level and
// moves the storyline on. Main thread only.

#include <SDL.h>

#include <string>

#include "controller/CMTarsiScreen.h"

class CastMemberButton;
class CastMemberImage;

class CMatch3 : public CMTarsiScreen {
public:
    static constexpr int kStateNewBoard = 1;
    static constexpr int kStateResumedBoard = 5;

    explicit CMatch3(TheScript* script);
    ~CMatch3() override;

    void CreateObjects() override;
    void DeleteObjects() override;
    void DoState(int state) override;
    void Animate(unsigned int now) override;
    // The hint button (102), its dialogs' continue and skip ids; other ids
    // do nothing here.
    void ButtonClicked(int id, int button) override;
    using CMTarsiScreen::Cue;
    void Cue(CastMember* member, int code, int value) override;
    virtual void DialogButtonClicked(int dialogId, int buttonId, int how);
    virtual void OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode);
    virtual void OnKeyUp(SDLKey key, SDLMod mod, unsigned short unicode);

    // True when every jewel is at rest.
    bool JewelsNotMoving();
    // Removes the first-time balloons.
    void KillToolTips();
    // True when none of the ten first-time balloons is visible.
    bool noToolTipsActive();
    // Forgets the saved board.
    void ResetStateData();
    // Writes the board into the game state.
    void SaveStateData();
    void SetUpGrid(const std::string& levelName, int zovorBoardLevel, bool flag);

    // ---- the final congratulation after the last level ----
    bool finalFlag = false;
    Uint32 finalTick = 0;                           // current 50 ms tick
    Uint32 finalNextTick = 0;                       // next 50 ms tick
    CastMemberImage* congratulationImage = nullptr; // not owned; the hosted scene's
    int finalCountdown = 0;                         // ticks left while finalFlag is set
    CastMemberButton* skipButton = nullptr;         // not owned; "img_skip_button", the hosted scene's

    // ---- what the controller's busy test reads ----
    bool finishingSequence = false; // jewels cleared after a skip or a win
    bool rebuildAfterRestart = false;
    bool initialFill = false;
    int squaresToGold = 0; // squares still to turn gold
    bool acceptsMove = false;
    bool resolving = false; // resolving matches or refilling
    int waitCountdown = 0;  // above 0 while running

    std::string levelName; // the level section of the board set up last

private:
    CastMemberImage* _picture = nullptr; // not owned; the hosted scene's
};
