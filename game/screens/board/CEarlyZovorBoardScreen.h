#pragma once
// CEarlyZovorBoardScreen: the Early Zovor Board, the jewel-board puzzle that
// opens a locked search location on the map. The controller builds it on
// first use with the index of the map's location button whose puzzle it is,
// sets a grid up, resets or keeps its saved board and enters state 1 (a new
// board) or 5 (a resumed board). A solved puzzle hands locationIndex to
// TheScript::SwitchToMapScreenAndUnlockLocation.
//
// This body is minimal: a labelled picture whose click solves the puzzle.
// Main thread only.

#include <string>

#include "controller/CMTarsiScreen.h"

class CastMemberImage;

class CEarlyZovorBoardScreen : public CMTarsiScreen {
public:
    static constexpr int kStateNewBoard = 1;
    static constexpr int kStateResumedBoard = 5;

    CEarlyZovorBoardScreen(TheScript* script, int locationIndex);
    ~CEarlyZovorBoardScreen() override;

    void CreateObjects() override;
    void DeleteObjects() override;
    void DoState(int state) override;
    void ButtonClicked(int id, int button) override;
    using CMTarsiScreen::Cue;
    void Cue(CastMember* member, int code, int value) override;
    virtual void DialogButtonClicked(int dialogId, int buttonId, int how);

    void SetUpGrid(const std::string& grid);
    // Forgets the saved board.
    void ResetStateData();
    // Writes the board into the game state.
    void SaveStateData();
    // Removes the tutorial balloons.
    void KillToolTips();
    // True when NONE of the four tutorial balloons is visible: the answer is
    // the opposite of the name, and the controller's tool-tip test relies on
    // it.
    bool IsAToolTipVisible();

    int locationIndex;    // the map location button whose puzzle this is
    std::string gridName; // the grid set up last

private:
    CastMemberImage* _picture = nullptr; // not owned; the hosted scene's
};
