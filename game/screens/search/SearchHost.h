#pragma once
// SearchHost: what the search screen needs of the game controller beyond the
// screens' base: the player's counters (PlayerCounters: clicks, the pending
// score and its roll into the score, coins, hint coins, the coin slot), the
// jewels, coins and pets it finds, the left panel's buttons and clock, the music, the first-time
// balloons' flags (ToolTipFlags), the loading indicator and splash, the story's next step,
// the game state's holders, the skin and settings of the application, and
// the developer's walk over the search locations. The game controller
// implements it; the tests implement it with a recording double, so the
// screen's rules run without the game.
//
// Defaults are neutral: nothing is counted, shown or played, every flag is
// off and there is no game state; only the screens' host, the counters, the
// music and the balloons' flags have none, as the screen cannot stand
// without them. The host outlives every search screen it
// serves (the screen keeps a plain pointer). Main thread only.

#include <string>

class ButtonListener;
class CastMemberCursor;
class CCommonDonationBox;
class CCommonGameTimer;
class CDKGameStateData;
class CLeftPanel;
class ConfigFile;
class CSearchScreen;
class MusicPlayer;
class ScreenHost;
class ToolTipFlags;
struct PlayerCounters;

class SearchHost {
public:
    virtual ~SearchHost() = default;

    // The host of the screens' base: the framework object, the controller's
    // scene (where the clue list, the guide line and some balloons stand)
    // and the clock that follows the shown screen. Never null.
    virtual ScreenHost* GetSearchScreenHost() = 0;

    // ---- where the game stands ----
    // The id of the current screen (GameStateHost's ids; 0 none), and the
    // search screen that is current, if any.
    virtual int GetCurrentScreenId() { return 0; }
    virtual CSearchScreen* GetCurrentSearchScreen() { return nullptr; }
    // The game state: the search and map holders, the pools of donations,
    // hints and time, the story. Null before the game has one.
    virtual CDKGameStateData* GetGameState() { return nullptr; }

    // ---- what the application and the game's settings say ----
    // The skin the result dialogs' layouts are read through, and game.cfg.
    virtual ConfigFile* GetThemeSkin() { return nullptr; }
    virtual ConfigFile* GetSearchGameSettings() { return nullptr; }
    // The software pointer whose picture the Zovor Sense makes glow.
    virtual CastMemberCursor* GetSearchCursor() { return nullptr; }
    // The developer's clickable clue lines.
    virtual bool ClueDebugging() { return false; }
    // The location and set game.cfg forces every search to; false for none.
    virtual bool GetForcedSearch(std::string& location, int& set)
    {
        (void)location;
        (void)set;
        return false;
    }
    // A contest has taken the game over: the props take no clicks.
    virtual bool ContestActive() { return false; }
    // The marketing logo was clicked: the contest takes the game over.
    virtual void CONTEST_HijackGameContentForContest() {}
    // The current player's name, as the player list holds it ("" for none).
    virtual std::string GetPlayerName(int n = 0)
    {
        (void)n;
        return std::string();
    }

    // ---- the player's counters ----
    // The counters the screen counts into: its clicks, the pending score it
    // earns and rolls once a tick of its own clock, the hint coins it
    // spends, the coin place (1 to 3) the last coin reward set off for.
    virtual PlayerCounters& Counters() = 0;
    // A jewel's reward has landed: it counts and the panel shows it.
    virtual void CountFoundZovor() {}
    // A coin's reward has landed: it counts, the coin places and hint slots
    // are redrawn, and a third coin is paid out.
    virtual void CountFoundCoin() {}
    // The hint coins held, stored and the slots redrawn.
    virtual void RefreshHintCoins(int count) { (void)count; }
    virtual void RecordPetFound(const std::string& petId) { (void)petId; }

    // ---- the left panel ----
    // The panel whose hint slots and map button the screen takes while it
    // plays, and who hears them otherwise.
    virtual CLeftPanel* GetLeftPanel() { return nullptr; }
    virtual ButtonListener* GetPanelButtonListener() { return nullptr; }
    // The panel's coin places show the coins held (a screen shown before its
    // objects existed).
    virtual void RefreshCoins() {}
    // The map button, taken by the screen, is passed on.
    virtual void MapButtonClicked(int button) { (void)button; }
    // The level's clock on the panel, or null; and its resumption.
    virtual CCommonGameTimer* GetGameClock() { return nullptr; }
    virtual void ResumeGameTimer() {}
    // A new hidden donation box on the game state's pool, owned by the
    // screen from here on; null without a game state.
    virtual CCommonDonationBox* NewDonationBox() { return nullptr; }

    // The game's music: the screen plays its location set's
    // ("<location>:<set>") once the music table is read.
    virtual MusicPlayer& GetMusicPlayer() = 0;

    // ---- first-time balloons ----
    // The player's switch and the flags of each balloon.
    virtual ToolTipFlags& ToolTips() = 0;

    // ---- loading and the story ----
    // The loading indicator shown or hidden (it goes once the search is
    // ready to play).
    virtual void ShowLoadingIndicator(bool show, bool flag)
    {
        (void)show;
        (void)flag;
    }
    // The loading splash, if still up, is gone within the milliseconds: one
    // that fades out sooner keeps its fade, one put away stays away.
    virtual void FadeOutLoadingSplash(int ms) { (void)ms; }
    // The search was won: its location set leaves the map's pending ones.
    virtual void ForgetWonSearch(const std::string& location, int set)
    {
        (void)location;
        (void)set;
    }
    // Every requirement of the level is met (the last search of the level).
    virtual bool LevelRequirementsMet() { return false; }
    // The result dialog's menu button: the game goes back to the main menu.
    virtual void RequestMainMenu(int delayMs) { (void)delayMs; }

    // ---- the developer's walk over the search locations ----
    // A walked search is in play: its items are recorded and the walk moves
    // on to the next location.
    virtual void WalkSearchStep(CSearchScreen* screen) { (void)screen; }
};
