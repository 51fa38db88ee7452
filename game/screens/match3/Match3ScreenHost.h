#pragma once
// Match3ScreenHost: what the match-3 screen needs of the game controller
// beyond the screens' base: the game state (the level, the saved board, the
// journal, the clock's time pool), the player's counters and the left panel
// that draws them, the music, the first-time tool-tip flags, the dialogs'
// skin and listener, the end of a game, and the switches that leave the
// board. The game controller implements it; the screen turns these into the
// controller block of Match3Host, which the board rules call.
//
// The host outlives the screen. Main thread only.

#include <string>

#include "state/GameStateHost.h"

class CDKGameStateData;
class CLeftPanel;
class ConfigFile;
class DialogListener;
class ToolTipFlags;
struct ScoreRollTable;

class Match3ScreenHost {
public:
    virtual ~Match3ScreenHost() = default;
    // The game state, or null before it exists.
    virtual CDKGameStateData* GetGameState() = 0;
    // The id of the current screen (the controller's CurrentScreen).
    virtual int GetCurrentScreenId() = 0;
    // The skin of the application's theme, which the result layouts take
    // their fonts from; null without one.
    virtual ConfigFile* GetThemeSkin() = 0;
    // Who hears the board's dialogs close.
    virtual DialogListener* GetControllerDialogListener() = 0;
    virtual void ShowLoadingIndicator(bool show, bool flag) = 0;

    // ---- the player's counters and the left panel ----
    virtual PlayerCounters GetPlayerCounters() const = 0;
    virtual void SetPlayerCounters(const PlayerCounters& counters) = 0;
    // Points earned but not yet rolled into the score; the controller owns
    // them with the score. RollPendingScore moves the slice of the board's
    // step table into the score and answers it (0 when nothing waits).
    virtual int GetPendingScore() = 0;
    virtual void AddPendingScore(int points) = 0;
    virtual int RollPendingScore(const ScoreRollTable& steps) = 0;
    // Adds to the score and redraws the panel's text.
    virtual void AddToScore(int points) = 0;
    virtual void RedrawScoreText() = 0;
    virtual void RedrawJewelText() = 0;
    // The panel's place the next coin flies to.
    virtual int GetCoinSlot() = 0;
    virtual void SetCoinSlot(int slot) = 0;
    // A coin arrives on the panel; the panel's coins are redrawn; the count
    // of coins held changes.
    virtual void AddPanelCoin() = 0;
    virtual void RedrawPanelCoins() = 0;
    virtual void SetCoinCount(int coins) = 0;
    // Stores the hint coins and redraws the panel's slots.
    virtual void SetHintCoinCount(int count) = 0;
    // The left panel, or null.
    virtual CLeftPanel* GetPanel() = 0;
    // The play mode the player chose (2: no clock bonus).
    virtual int GetPlayVariant() = 0;
    // The level was skipped: its tally gives no time bonus.
    virtual void MarkMiniGameSkipped() = 0;

    // ---- music ----
    virtual void PlayGameMusic(const std::string& file, int loops) = 0;
    virtual void PlayGameMusicSymbol(const std::string& symbol) = 0;
    virtual void StopCurrentMusic() = 0;
    virtual void StopGameMusic() = 0;

    // The first-time tool-tips: the player's switch and the balloons' flags.
    virtual ToolTipFlags& ToolTips() = 0;

    // ---- the end of a game ----
    virtual std::string StatePlayerName() = 0;
    // The story was won: the save files go and stay gone.
    virtual bool IsGameCompleted() = 0;
    virtual void MarkGameCompleted() = 0;
    virtual void DeleteGameSaves() = 0;
    virtual void ClearNewLevelLoaded() = 0;
    virtual void DestroyLoadedSearches() = 0;

    // ---- the ways out ----
    // The controller's hand-back to the main menu, after the delay.
    virtual void RequestMainMenu(int delayMs) = 0;
    // The journal's last page, before the final board.
    virtual void OpenFinalJournalScreen() = 0;
};
