#pragma once
// EJBScreenHost: what the jewel-board screen needs of the game controller
// beyond the screens' base: the game state (the level, its restart and the
// stored board), the left panel's clock and hint coins, the music, the
// first-time tool-tip flags, the good-work picture of the controller's
// scene, the listener of the skip question, and the ways out (the main menu,
// the map with the puzzle's location unlocked). The game controller
// implements it; the screen wraps each call in a protected operation of its
// own that tests replace.
//
// The host outlives the screen. Main thread only.

class CastMemberImage;
class CCommonGameTimer;
class CDKGameStateData;
class DialogListener;
class MusicPlayer;
class ToolTipFlags;

class EJBScreenHost {
public:
    virtual ~EJBScreenHost() = default;
    // The game state, or null before it exists.
    virtual CDKGameStateData* GetGameState() = 0;
    // The id of the current screen (the controller's CurrentScreen).
    virtual int GetCurrentScreenId() = 0;
    // The left panel's clock, or null before the panel is built.
    virtual CCommonGameTimer* GetGameClock() = 0;
    // Stores the hint coins and redraws the panel's slots.
    virtual void RefreshHintCoins(int count) = 0;
    // The game's music.
    virtual MusicPlayer& GetMusicPlayer() = 0;
    virtual void ShowLoadingIndicator(bool show, bool flag) = 0;
    // The level was skipped: its tally gives no time bonus.
    virtual void MarkMiniGameSkipped() = 0;

    // The first-time tool-tips: the player's switch and the balloons' flags.
    virtual ToolTipFlags& ToolTips() = 0;

    // The good-work picture of the controller's scene, made hidden on first
    // use; null without a scene.
    virtual CastMemberImage* GetGoodWorkImage() = 0;
    // Who hears the skip question's answer.
    virtual DialogListener* GetControllerDialogListener() = 0;

    // ---- the ways out ----
    // The controller's hand-back to the main menu, after the delay.
    virtual void RequestMainMenu(int delayMs) = 0;
    // The map, with the location of that map button unlocked.
    virtual void SwitchToMapScreenAndUnlockLocation(int buttonIndex) = 0;
};
