#pragma once
// CMapScreen: the hub of every level. It shows one of its pages, each picked
// by a tab, with the location buttons of the storyline's search locations.
// Which location sets are open follows the game state's list of the level's
// location sets; a location whose search is finished closes again (a sand
// marker lies over it); a location that first needs its jewel-board puzzle
// shows a locked look and opens the puzzle instead of the search. Beside
// the map it shows the clue-list headings and the clues left in the level.
// On arrival (state 1) it reveals the locations of the storyline so far and,
// when the level's searches are all done, moves the story on. After a
// solved puzzle the unlock animation reveals the location; an ambient scarab
// rests off screen and flies in to a pointer left idle.
//
// The layout comes from cfg/map.cfg (CMapConfigFile); CreateObjects builds
// it once, DeleteObjects releases it. The bodies: CMapScreen.cpp (layout,
// activation, clicks, the frame's work), CMapScreenRefresh.cpp (refresh,
// pages, arrival, saving, the location operations) and MapDue.cpp (when the
// map next changes by itself, for the idle frame loop). What the map needs of
// the controller (the game state, the panel, the tool-tip flags, the cached
// searches' clues, the switches) it asks the screens' host.
//
// Ownership: the controller owns the map. The map owns its configuration
// readers, its donation box and every sprite it makes: those in its own
// scene (buttons, pages, tabs, sand markers, scarab, unlock sprite) and
// those in the controller's scene (lock images, compass, clue texts); all
// go through their scene's deferred deletion. The sand markers, the scarab
// and the unlock sprite outlive DeleteObjects and go with the map. Main
// thread only.

#include <SDL.h>

#include <string>
#include <vector>

#include "screens/CMTarsiScreen.h"
#include "screens/scarab/ScarabOwner.h"

class AI_ScarabMS;
class CastMember;
class CastMemberImage;
class CastMemberText;
class CastMemberTextImage;
class CCommonDonationBox;
class CMapConfigFile;
class CMapLocationButton;
class ConfigFile;
class ScreenHost;

class CMapScreen : public CMTarsiScreen, public ScarabOwner {
public:
    // Idle pacing: the hosted scene, the tip and unlock steps, the idle second.
    unsigned int NextDueTime(unsigned int now) override;
    static constexpr int kFirstButtonId = 600;
    static constexpr int kFirstTabId = 500;
    static constexpr int kSandMarkers = 5;
    // Tab frames: open, current, unavailable.
    static constexpr int kTabOpen = 0;
    static constexpr int kTabCurrent = 1;
    static constexpr int kTabUnavailable = 2;
    // The idle scarab: counted seconds only right of this x; the fly-in after
    // more than kIdleSeconds of them.
    static constexpr int kIdleLeftEdge = 155;
    static constexpr int kIdleSeconds = 30;
    static constexpr int kScarabRestX = 850;
    static constexpr int kScarabRestY = 650;
    // The unlock animation: one step per 50 ms tick; phases of 8, 3, 12, 15.
    static constexpr Uint32 kUnlockStepMs = 50;
    static constexpr int kUnlockFadeAt = 7;
    static const char* const kMapFile;
    static const char* const kTabsAnimationFile;
    static const char* const kStorylineFile;

    explicit CMapScreen(ScreenHost* host);
    ~CMapScreen() override;

    // ---- the screen ----
    // Builds the layout once; a second call without DeleteObjects builds nothing.
    void CreateObjects() override;
    void DeleteObjects() override;
    void OnActivateScreen(bool active) override;
    // State 1: arriving; state 3: the developer walk to the next search.
    void DoState(int state) override;
    void ButtonClicked(int id, int button) override;
    // Per frame: the hosted scene, the marketing and tip flags, the unlock
    // animation, the idle scarab.
    void Animate(unsigned int now) override;
    bool MouseDown(int x, int y, int button) override;
    // Resets the idle count and sends a scarab on screen away.
    bool MouseMove(int x, int y, bool entering) override;
    using CMTarsiScreen::Cue;
    void Cue(CastMember* member, int code, int value) override;
    // One scene for the screen and its scarab.
    Cast* GetScreenCast() override { return CMTarsiScreen::GetScreenCast(); }

    // ---- the refresh and the pages ----
    // Brings the buttons, tabs, page, sand markers and arrows up to date from
    // the game state's location sets; drops records no button can take.
    void UpdateStateData();
    void ResetStateData();
    void BringPageForward(int page);
    bool IsPageAvailable(int page) const;
    int PageCount() const { return static_cast<int>(tabImages.size()); }
    // The page the last refresh showed (0 without a selected button).
    int CurrentPage() const;
    // Rebuilds the game state's list from the buttons' unlocked sets.
    void SaveStateData();

    // ---- the location operations (sets counted from 1) ----
    // The first button that waits for its puzzle stops waiting and becomes
    // revealed; then the map stores its state (the index is not used).
    void EJBUnlockSearchLocation(int index);
    // Starts the unlock animation over the button: makes the "img_xanim"
    // sprite once, shows it over the button's centre and hides the button.
    void StartUnlockAnimation(int buttonIndex);
    bool UnlockSearchLocation(const std::string& location, int set, bool waiting);
    bool LockSearchLocation(const std::string& location, int set);
    void LockAllSearchLocations();
    // True when the first button listing the location has that set, locked.
    bool IsLocked(const std::string& location, int set);
    // The index of the first button listing the location, or -1.
    int FindLocationButtonIndex(const std::string& location);
    void SetEarlyZovorBoardLevel(const std::string& name) { zovorBoardLevel = name; }
    // An empty hook.
    void SetLockedLevel(int x, int y, int w, int h, int page)
    {
        (void)x;
        (void)y;
        (void)w;
        (void)h;
        (void)page;
    }

    // ---- the first-time tips (the map shows no balloon of its own) ----
    // Tips 1 and 2 shown but not completed count as not shown again.
    void ResetToolTips();
    bool ToolTipVisible() const { return false; }
    void KillToolTips() {}

    bool ObjectsCreated() const { return objectsCreated; }
    // The pointer position the idle scarab goes by.
    void PointerPosition(int& x, int& y);

    // Where the layout and the storyline come from (tests point them at
    // fixtures before CreateObjects and state 1).
    std::string configPath;
    std::string tabsAnimationPath;
    std::string storylinePath;

    CastMemberImage* compass = nullptr;       // owned; "img_compass", in the controller's scene
    std::vector<CMapLocationButton*> buttons; // owned; all pages' buttons, button i has id 600 + i
    std::vector<CastMemberImage*> sandImages; // owned; the five markers, in the map's scene
    int selectedButton = -1;                  // the button whose page the map shows
    CastMemberImage* unlockSprite = nullptr;  // owned; "img_xanim", in the map's scene
    // The unlock animation, run by Animate.
    int unlockButtonIndex = -1;
    int unlockCountdown = 0;
    Uint32 unlockTick = 0;     // the last 50 ms tick number seen
    Uint32 unlockNextTick = 0; // not used: one step per changed tick number
    int unlockPhase = 0;
    bool unlockRunning = false;
    bool resumePending = false;  // the saved game resumes at its jewel board
    std::string zovorBoardLevel; // the last jewel-board level named to the map; every saved record gets it

    AI_ScarabMS* scarab = nullptr; // owned; in the map's scene
    int idleSeconds = 0;
    Uint32 lastSecond = 0;
    int tipPhase = 0;
    int tipCountdown = 10;
    Uint32 tipTick = 0;
    CMapConfigFile* config = nullptr;          // owned
    ConfigFile* tabsAnimation = nullptr;       // owned
    CCommonDonationBox* donationBox = nullptr; // owned; made when the controller serves the panel's widgets
    CastMemberTextImage* debugText = nullptr;  // owned; only with [Map] Debug
    CastMemberTextImage* cluesText1 = nullptr; // owned; in the controller's scene
    CastMemberTextImage* cluesText2 = nullptr; // owned; in the controller's scene
    CastMemberText* cluesRemainingText = nullptr; // owned; in the controller's scene
    CastMemberText* cluesRemainingNum = nullptr;  // owned; in the controller's scene
    CastMemberImage* zovorGameBack = nullptr;     // owned
    CastMemberImage* mapTop = nullptr;            // owned
    std::vector<CastMemberImage*> tabImages;      // owned; per page
    std::vector<CastMemberImage*> tabMasks;       // owned; per page, the tabs' click areas
    std::vector<CastMemberImage*> pageImages;     // owned; per page
    // The controller's loading splash between screens; clicks wait while it
    // shows. Not owned; null until the controller hands its splash over.
    CastMember* loadingSplash = nullptr;

private:
    // Steps 10 and 11 of the refresh: the buttons of the page, their sand
    // markers and arrows.
    void ShowPageButtons(int page);
    void SetTabFrame(int page, int frame);
    int TabFrame(int page);
    void RevealStoryLocations();
    void UnlockStep();
    void IdleStep();
    void TipStep();
    bool ClicksBlocked();
    // Lets a sprite of either scene go, through its scene's deferred deletion.
    static void Release(CastMember* member);
    template <class T> static void ReleaseMember(T*& member)
    {
        Release(member);
        member = nullptr;
    }
    // Lets a sprite of the map's own scene go when the scene still lists it.
    void ReleaseHosted(CastMember* member);

    bool objectsCreated = false;
    int lastPointerX = 0;
    int lastPointerY = 0;
};
