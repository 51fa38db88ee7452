#pragma once
// GameDialogOwner: what the game's dialogs ask of the screen that built
// them. The game screens (search, match-3, jewel board) implement it on top
// of their controller: the controller's current screen id, the screen's own
// state machine, its button handler and the controller's hint stock.

class GameDialogOwner {
public:
    virtual ~GameDialogOwner() = default;

    // The controller's current screen id (1 journal, 2 map, 3 search,
    // 7 jewel board, 8 match-3).
    virtual int DialogOwnerCurrentScreen() = 0;
    // The screen's own current state.
    virtual int DialogOwnerState() = 0;
    // Asks the screen for a state after the delay in ms.
    virtual void DialogOwnerChangeState(int state, int delayMs) = 0;
    // The screen's own button handler.
    virtual void DialogOwnerButtonClicked(int id, int value) = 0;
    // Sets the controller's hint count and refreshes the left panel's hint
    // slots for that count.
    virtual void DialogOwnerSetHints(int count) = 0;
};
