#pragma once
// JournalHost: what the journal screen needs of the game controller beyond
// the screens' base: the game state, whose journal holder it shows and whose
// clues it counts; the left panel, whose shelter button follows the screen;
// the loading splash and indicator, under which its buttons are dead; and
// the switches that leave it. The game controller implements it.
//
// The host outlives the screen. Main thread only.

class CDKGameStateData;
class CLeftPanel;

class JournalHost {
public:
    virtual ~JournalHost() = default;
    // The game state, or null before it exists.
    virtual CDKGameStateData* GetGameState() = 0;
    // The left panel, or null.
    virtual CLeftPanel* GetLeftPanel() = 0;
    // True while the loading splash or the loading indicator is up and not
    // fully transparent.
    virtual bool IsCoveredByLoadingSplash() = 0;
    virtual void ShowLoadingIndicator(bool show, bool flag) = 0;
    // The close button: back to the map, or after the last level's journal
    // on to the final match-3 board.
    virtual void ShowMapScreen() = 0;
    virtual void SwitchToZelmoraScreenFinal() = 0;
};
