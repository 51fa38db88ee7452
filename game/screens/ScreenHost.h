#pragma once
// ScreenHost: what the screens need of the game controller, every screen
// through the same host: the framework object and the controller's scene,
// where an active screen stands; the game state; the player's counters, the
// first-time tool-tip flags and the music, which the host hands out whole;
// the left panel and the loading splash around the screen; the cached
// search screens; and the switches and story steps that leave a screen. It
// is the panel's host too (HudHost): a screen hands it to the widgets it
// makes, such as the donation boxes. The game controller implements it; the
// search screen's tests implement it with a recording double.
//
// Defaults are neutral: nothing is counted, shown, switched or played,
// every flag is off and there is no game state; only the framework object,
// the scene, the clock's drive, the counters, the flags and the music have
// none, as a screen cannot stand without them. The host outlives every
// screen it serves (a screen keeps a plain pointer). Main thread only.

#include <string>

#include "hud/HudHost.h"

class CastMemberCursor;
class CastMemberImage;
class CCommonDonationBox;
class CDKGameStateData;
class CLeftPanel;
class CMTarsiScreen;
class ConfigFile;
class DialogListener;
class Framework;
class MusicPlayer;
class ToolTipFlags;
struct PlayerCounters;

class ScreenHost : public HudHost {
public:
    // ---- the screens' base ----
    virtual Framework* GetFramework() = 0;
    // The controller's current scene, where an active screen stands (and
    // the clue list, the guide line and some balloons).
    virtual Cast* GetCast() = 0;
    // What a screen does with the clock when it is activated or deactivated.
    virtual void DriveGameTimer(CMTarsiScreen* screen, bool on) = 0;

    // ---- where the game stands (GetCurrentScreenId: the hud's) ----
    // The search screen that is current, if any.
    virtual CMTarsiScreen* GetCurrentSearchScreen() { return nullptr; }
    // The game state: the level, the screens' holders, the pools of
    // donations, hints and time, the story. Null before the game has one.
    virtual CDKGameStateData* GetGameState() { return nullptr; }

    // ---- what the application and the game's settings say ----
    // The skin of the application's theme, which the result dialogs'
    // layouts take their fonts from, and game.cfg; null without them.
    virtual ConfigFile* GetThemeSkin() { return nullptr; }
    virtual ConfigFile* GetSearchGameSettings() { return nullptr; }
    // The software pointer whose picture the Zovor Sense makes glow.
    virtual CastMemberCursor* GetSearchCursor() { return nullptr; }
    // The developer's clickable clue lines, and the map walk (every
    // location open, nothing locked, nothing saved).
    virtual bool ClueDebugging() { return false; }
    virtual bool MapDebugging() const { return false; }
    // The location and set game.cfg forces every search to; false for none.
    virtual bool GetForcedSearch(std::string& location, int& set)
    {
        (void)location;
        (void)set;
        return false;
    }
    // The current player's name, as the player list holds it ("" for none).
    virtual std::string GetPlayerName(int n = 0)
    {
        (void)n;
        return std::string();
    }
    // The play mode the player chose (2: relaxed, no clock bonus).
    virtual int GetGameVariant() { return 0; }
    // A contest has taken the game over: the props take no clicks.
    virtual bool ContestActive() { return false; }
    // The marketing logo was clicked: the contest takes the game over.
    virtual void CONTEST_HijackGameContentForContest() {}

    // ---- the player's counters, the flags and the music ----
    // The counters: the score with its one sum and its roll of the pending
    // points, clicks, coins, hints, the panel's coin place the next coin
    // reward flies to.
    virtual PlayerCounters& Counters() = 0;
    // The first-time tool-tips: the player's switch and the balloons' flags.
    virtual ToolTipFlags& ToolTips() = 0;
    // The game's music.
    virtual MusicPlayer& GetMusicPlayer() = 0;
    // A search's jewel or coin reward has landed: it counts and the panel
    // shows it (a coin also redraws the coin places and hint slots, and a
    // third coin is paid out).
    virtual void AddZovor() {}
    virtual void CountFoundCoin() {}
    // A pet was found on a search of the location set.
    virtual void FoundPet(const std::string& petId, const std::string& location, int set)
    {
        (void)petId;
        (void)location;
        (void)set;
    }

    // ---- the left panel ----
    // The panel whose hint slots and map button a screen takes while it
    // plays, or null.
    virtual CLeftPanel* GetLeftPanel() { return nullptr; }
    // A coin arrives; the coin places drawn from the coins held; the hint
    // coins stored and the slots redrawn.
    virtual void AddCoin() {}
    virtual void RefreshCoins() {}
    virtual void RefreshHintCoins(int count) { (void)count; }
    // A new hidden donation box on the game state's pool, owned by the
    // screen from here on; null without a game state.
    virtual CCommonDonationBox* NewDonationBox() { return nullptr; }

    // ---- around the screen ----
    // The loading indicator shown or hidden.
    virtual void ShowLoadingIndicator(bool show, bool flag)
    {
        (void)show;
        (void)flag;
    }
    // True while the loading splash or the loading indicator is up and not
    // fully transparent (a journal's buttons are dead then).
    virtual bool IsCoveredByLoadingSplash() { return false; }
    // The loading splash, if still up, is gone within the milliseconds: one
    // that fades out sooner keeps its fade, one put away stays away.
    virtual void FadeOutLoadingSplash(int ms) { (void)ms; }
    // The good-work picture of the controller's scene, made hidden on first
    // use (null without a scene); and hidden when it exists.
    virtual CastMemberImage* GetGoodWorkImage() { return nullptr; }
    virtual void HideGoodWorkImage() {}
    // Who hears the boards' dialogs close (the skip question's answer).
    virtual DialogListener* GetControllerDialogListener() { return nullptr; }

    // ---- the cached search screens ----
    // The clues left on the cached screen of the location set, 0 when it is
    // not built; and whether it is built for that location with none left.
    virtual int SearchCluesLeft(const std::string& location, int set, bool replay)
    {
        (void)location;
        (void)set;
        (void)replay;
        return 0;
    }
    virtual bool IsCachedSearchFinished(const std::string& location, int set, bool replay)
    {
        (void)location;
        (void)set;
        (void)replay;
        return false;
    }
    // The search was won: its location set leaves the map's pending ones.
    virtual void ForgetWonSearch(const std::string& location, int set)
    {
        (void)location;
        (void)set;
    }
    // Every requirement of the level is met (the last search of the level).
    virtual bool LevelRequirementsMet() { return false; }
    // A walked search is in play: its items are recorded and the
    // developer's walk moves on to the next location.
    virtual void WalkSearchStep(CMTarsiScreen* screen) { (void)screen; }
    virtual void DestroyLoadedSearchScreens() {}

    // ---- the ways on ----
    // The cut-scene's show has ended: the story takes its next step.
    virtual void CutsceneEnded() {}
    virtual void SwitchToMapScreen(bool flag) { (void)flag; }
    // The map, with the location of that map button unlocked.
    virtual void SwitchToMapScreenAndUnlockLocation(int buttonIndex) { (void)buttonIndex; }
    // The jewel board of the map button's locked location.
    virtual void SwitchToEarlyZovorBoardScreen(const std::string& level, int buttonIndex, bool fresh,
                                               bool resume)
    {
        (void)level;
        (void)buttonIndex;
        (void)fresh;
        (void)resume;
    }
    virtual void SwitchToSearchScreen(const std::string& location, int set, bool replay, bool flag)
    {
        (void)location;
        (void)set;
        (void)replay;
        (void)flag;
    }
    // One step of the developer's walk over the search locations.
    virtual void SwitchToNextSearchScreen() {}
    // The journal's last page before the final board, and the final board.
    virtual void SwitchToJournalScreenFinal() {}
    virtual void SwitchToZelmoraScreenFinal() {}
    // The controller's hand-back to the main menu, after the delay.
    virtual void RequestMainMenu(int delayMs) { (void)delayMs; }

    // ---- the end of a game ----
    // The story was won: the save files go and stay gone.
    virtual bool GameCompleted() const { return false; }
    virtual void SetGameCompleted(bool on) { (void)on; }
    virtual void DeleteSavedFiles() {}
    // Whether a level is under way (a won game ends it).
    virtual void SetLevelUnderWay(bool underWay) { (void)underWay; }
};
