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

class CDKGameStateData;
class CLeftPanel;
class ConfigFile;
class DialogListener;
class MusicPlayer;
class ToolTipFlags;
struct PlayerCounters;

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
    // The counters: the score with its one sum and its roll of the pending
    // points, coins, hints, the panel's coin place the next coin flies to.
    virtual PlayerCounters& Counters() = 0;
    // The panel's score and jewel texts redrawn.
    virtual void UpdateScoreText() = 0;
    virtual void UpdateZovorTextPos() = 0;
    // A coin arrives on the panel; the panel's coins are redrawn.
    virtual void AddCoin() = 0;
    virtual void RefreshCoins() = 0;
    // Stores the hint coins and redraws the panel's slots.
    virtual void RefreshHintCoins(int count) = 0;
    // The left panel, or null.
    virtual CLeftPanel* GetLeftPanel() = 0;
    // The play mode the player chose (2: no clock bonus).
    virtual int GetPlayVariant() = 0;
    // The level was skipped: its tally gives no time bonus.
    virtual void MarkMiniGameSkipped() = 0;

    // The game's music.
    virtual MusicPlayer& GetMusicPlayer() = 0;

    // The first-time tool-tips: the player's switch and the balloons' flags.
    virtual ToolTipFlags& ToolTips() = 0;

    // ---- the end of a game ----
    virtual std::string GetPlayerName(int n = 0) = 0;
    // The story was won: the save files go and stay gone.
    virtual bool IsGameCompleted() = 0;
    virtual void MarkGameCompleted() = 0;
    virtual void DeleteGameSaves() = 0;
    virtual void ClearNewLevelLoaded() = 0;
    virtual void DestroyLoadedSearchScreens() = 0;

    // ---- the ways out ----
    // The controller's hand-back to the main menu, after the delay.
    virtual void RequestMainMenu(int delayMs) = 0;
    // The journal's last page, before the final board.
    virtual void SwitchToJournalScreenFinal() = 0;
};
