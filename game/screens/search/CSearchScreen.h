#pragma once
// CSearchScreen: one search of one location set, the hidden-object screen.
// The controller builds it through its search-screen cache
// (PreLoadSearchScreenElements, LoadImageResources, LoadSearchScreenElements
// with fresh true for a new search and false for one the save file restores),
// enters its start state and activates it. From then on the screen runs
// itself (the State enum below): the start builds its own sprites, loading
// waits for the props' pictures, ready readies play, playing is play; a
// click that counts goes to collecting and a hint to the hint state, both
// back to playing after the resume delay; the last clue item wins (won), the
// clock's time-out loses (lost); the result dialog sends it to the next story
// step (continue, then next step), a restart (restart) or the menu (menu).
// It reaches the controller only through the screens' host (the counters,
// the panel, the music, the balloon flags, the game state, the settings), and
// the jewels and coins it finds come back through PickedUpZovor and
// PickedUpCoin when their rewards land.
//
// The bodies: CSearchScreen.cpp (construction, life cycle, states, input),
// CSearchScreenCompose.cpp (the location files and the building of a search),
// CSearchScreenFinds.cpp (collections, rewards, score roll, item states,
// wrong clicks), CSearchScreenClues.cpp (the clue list),
// CSearchScreenObjects.cpp (depth requests, behaviour broadcasts, prop
// loading), CSearchScreenHints.cpp (hints and the first-time balloons),
// CSearchScreenAmbient.cpp (ambient animations) and CSearchScreenSense.cpp
// (effect-sprite lists and the Zovor Sense cursor glow); SearchDue.cpp says
// when the screen next changes by itself, for the idle frame loop.
//
// Ownership: the controller owns the screen (deleted through its scene) and
// outlives it; the screen keeps its host as a plain pointer. The
// screen owns its settings readers, its result-dialog layouts and its item
// states; every sprite it makes belongs to a scene and is removed through
// it; the lists below do not own their sprites. Main thread only; the prop
// loaders hand their pictures over through the arrival queue.

#include <SDL.h>

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screens/CMTarsiScreen.h"
#include "dialogs/GameDialogOwner.h"
#include "foundation/Color.h"
#include "scene/AnimationManager.h"
#include "state/ScoreRoll.h"
#include "state/Search_GameStateData.h"

class ANIMPROPCastMemberImage;
class CastMemberButton;
class CastMemberCursor;
class CastMemberImage;
class CDKGameStateData;
class CastMemberText;
class CastMemberTextImage;
class CCommonDonationBox;
class CGameHintsAgent;
class ConfigFile;
class CMClueText;
class CPenalizer;
class CSearchCastMemberBase;
class CSearchConfigFile;
class CSearchRewardSprite;
class CSearchScreenAnimation;
class CSearchScreenItem;
class CSearchScreenProp;
class EndMatchDialog;
class MessageHandler;
class PropImageQueue;
class SCheckBoxClass;
class ScreenHost;
class SFXPCastMemberImage;
class SSFXPCastMemberImage;
class ToolTipFlags;

class CSearchScreen : public CMTarsiScreen, public GameDialogOwner {
public:
    // Idle pacing: the hosted scene and the screen's counted steps.
    unsigned int NextDueTime(unsigned int now) override;
    enum State {
        kStateStart = 1,
        kStatePlaying = 6,
        kStateCollecting = 7,
        kStateHint = 8,
        kStateLost = 9,
        kStateWon = 10,
        kStateRestart = 11,
        kStateContinue = 12,
        kStateNextStep = 13,
        kStateMenu = 15,
        kStateLoading = 16,
        kStateReady = 17
    };
    static constexpr int kFirstPriority = 10000;
    static constexpr int kPriorityStep = -10;
    static constexpr int kWrongClickAllowance = 3;
    static constexpr int kTimePenaltySeconds = 30;
    static constexpr int kClueItemPoints = 500;
    static constexpr int kRewardPoints = 100;
    static constexpr int kLossDonations = 50;
    static constexpr int kSplashTicks = 10;
    static constexpr int kSplashFadeMs = 1000; // the loading splash fades out after the hand-over
    // After the window regains input focus, frames animate nothing and
    // presses reach nothing for this many 10 ms ticks of the clock.
    static constexpr int kFocusSkipTicks = 10;
    // The most ticks one frame counts off: a frame long after the last one
    // (an idle wait) does not end the guard on its own.
    static constexpr Uint32 kFocusMostTicksPerFrame = 4;
    static constexpr int kDeveloperWalk = 947;
    static constexpr int kDiagnosticsWalk = 666; // the walk that also writes the item reports
    static constexpr int kGuideLineX = 17;
    static constexpr int kGuideLineY = 247;
    static constexpr const char* kUnloadedVisual = "unloaded_visual";
    // The marketing logo: shown only at this location, to a player who has
    // not entered the contest, while cfg/contest.cfg enables it.
    static constexpr int kMarketingLogoId = 6661337;
    static constexpr const char* kMarketingLocation = "bc";
    static constexpr int kMarketingLogoX = 622;
    static constexpr int kMarketingLogoY = 45;
    static constexpr int kMarketingLogoAlpha = 40;

    // The controller, as every screen's host.
    explicit CSearchScreen(ScreenHost* host);
    // The developer switch walks over every search location instead of play.
    bool WalkSwitchOn();
    ~CSearchScreen() override;

    // ---- life cycle (CSearchScreen.cpp) ----
    void CreateObjects() override;
    void DeleteObjects() override;
    void OnActivateScreen(bool active) override;
    // The window has regained input focus: the focus guard starts.
    void HoldInputAfterFocus();
    void DoState(int state) override;
    void Animate(unsigned int now) override;
    void ButtonClicked(int id, int button) override;
    using CMTarsiScreen::Cue;
    void Cue(CastMember* member, int code, int value) override;
    bool PreventInput() override { return false; }
    bool MouseDown(int x, int y, int button) override;
    void OnMouseDown(int x, int y, int button) override;
    using ButtonListener::OnMouseUp;
    void OnMouseUp(int x, int y, int button) override;
    bool Clicked(Receiver* receiver, int button) override;
    void UnloadSearchScreenElements();

    // ---- GameDialogOwner ----
    int DialogOwnerCurrentScreen() override;
    int DialogOwnerState() override { return GetState(); }
    void DialogOwnerChangeState(int state, int delayMs) override { ChangeState(state, delayMs); }
    void DialogOwnerButtonClicked(int id, int value) override { ButtonClicked(id, value); }
    void DialogOwnerSetHints(int count) override;

    // ---- composition (CSearchScreenCompose.cpp) ----
    using PickList = std::vector<std::pair<std::string, int>>;
    void PreLoadSearchScreenElements(const std::string& location, int set, bool replay);
    void LoadImageResources();
    void LoadSearchScreenElements(const std::string& location, int set, bool replay, bool fresh);
    // "name.png" of a location becomes "j2k://images/<folder>/<location>/name.jp2";
    // configuration names become "cfg/animations/<folder>/<location>/name".
    std::string ResolveToUsableFilename(const std::string& name, bool isConfiguration);
    void ProcessSearchSet(PickList& picks, ConfigFile& searches, bool replayFlag);
    void ProcessSearchSetSAVELOAD(PickList& picks, ConfigFile& searches, bool replayFlag);
    // The set's root (its replay root when asked and present) and its
    // exclusions; fresh picks at random, a resumed build takes the saved ones.
    void ProcessSearchSetPicks(PickList& picks, ConfigFile& searches, bool replayFlag, bool fresh);
    // [elements] elements of layout.cfg, no more than the file's entries.
    static int ElementCount(const ConfigFile& layout);
    // The location's files as a build of the set reads them: stops with the
    // fatal configuration message when searches.cfg has no root for the set,
    // or an entry that is neither a section reference nor an id the layout
    // or items.cfg can build; logs each findable item of the layout that
    // searches.cfg names nowhere (the mark of a file cut short).
    static void CheckSearchFiles(ConfigFile& layout, ConfigFile& items, ConfigFile& searches, int set);
    void ProcessRequiredSection(PickList& picks, const std::string& reference, ConfigFile& searches,
                                int depth, bool fresh);
    void ProcessExclusionsSection(PickList& picks, const std::string& reference, ConfigFile& searches,
                                  int depth, bool fresh);
    void ExtractSectionKeysWithPicking(std::vector<std::string>& keys, const std::string& reference,
                                       ConfigFile& searches);
    void ExtractSectionKeysWithPickingSAVELOADVERSION(std::vector<std::string>& keys,
                                                      const std::string& reference, ConfigFile& searches);
    void LoadElement(int index, ConfigFile& names, ConfigFile& layout, ConfigFile& items);
    void LoadItem(const std::string& section, ConfigFile& names, ConfigFile& layout, ConfigFile& items,
                  bool jewel, bool coin);
    void LoadProp(const std::string& section, ConfigFile& names, ConfigFile& layout);
    void AddSearchItem(CSearchScreenItem* item, ConfigFile& names);
    bool IsIDInRequiredItems(const std::string& id) const;
    CSearchScreenItem* MyLookupItemForId(const std::string& id);
    CSearchScreenItem* LookupItemForId(const std::string& id);
    // [Defines] searchscreen of cfg/searchscreen.cfg (and its lookup chain).
    static std::string SearchFolder();

    // ---- finds (CSearchScreenFinds.cpp) ----
    void CollectSearchItem(CSearchScreenItem* item);
    // Restored: a find that the saved item states bring back when the search
    // is built again (a resumed game); its clue line goes at once and
    // without a sound.
    void CollectSearchItemNoBenefits(CSearchScreenItem* item, bool restored = false);
    // The item's found flag in the item states (a jewel or coin without one
    // gets one), passed on to the game state while the screen is active.
    void MarkFound(CSearchScreenItem* item);
    bool CheckScreenCompleteCondition();
    // The items that still carry a clue.
    int GetCluesCount();
    // Collects, without reward, every item the item-state list marks found.
    void CullLoadedItems();
    void PickedUpCoin();
    void PickedUpZovor();
    void ReadItemStates();
    void WriteItemStates();
    // The score roll: once a tick of kScoreRollMs, while points are
    // pending, the host moves the slice of kScoreRoll into the score; new
    // points restart the wait for the next tick.
    static constexpr int kScoreRollMs = 50;
    static const ScoreRollTable kScoreRoll;
    void RollScore();
    void RestartScoreRoll();
    // A jewel's or coin's reward flies from (cx, cy) to the left panel.
    void LaunchReward(bool jewel, int cx, int cy);
    void RewardLanded(CSearchRewardSprite* reward);
    // A click on the scenery: refused during a collection, else a wrong click.
    void JudgeWrongClick();
    void ResetPenalizer();
    // Plays a registered sound; tests listen here.
    virtual void PlaySound(const std::string& name);
    // Takes seconds off the level's time through the panel's clock.
    virtual void TakeTimePenalty(int seconds);
    // True while some clue item with a clue is neither scaling nor taken.
    bool AnyClueItemOpen();
    // True while some clue item has not started its collection.
    bool AnyClueItemOutsideCollection();

    // ---- clue list (CSearchScreenClues.cpp) ----
    void AddClueForItem(CSearchScreenItem* item);
    // A restored find's line goes at once, the lines below it move up at
    // once, and no sound plays: the player found it before.
    void RemoveClueForItem(CSearchScreenItem* item, bool restored = false);
    void LimitClueVisibility();
    std::string TextForClueGroup(const std::string& name);
    std::vector<std::pair<std::string, CMClueText*>>::iterator
    FindClueGroupIteratorFor(const std::string& name);
    void DestroyAnyClueGroupings();
    bool IsClueForItemVisible(CSearchScreenItem* item);
    void UpdateCluesRemaining();

    // ---- objects (CSearchScreenObjects.cpp) ----
    void BroadcastFormat(CastMember* sender, const char* format, ...);
    void AddAboveRequest(CSearchCastMemberBase* object, const std::string& id);
    void AddBelowRequest(CSearchCastMemberBase* object, const std::string& id);
    void ProcessPriorityChangeRequests();
    int GetAssociatedPriority(const std::string& id) const;
    void SetAssociatedPriority(const std::string& id, int priority);
    int GetNextHighestPriority();
    void LoadProps();
    void UnloadProps();
    void PropLoadStart(CSearchScreenProp* prop);
    // The prop's picture is installed; the last one requests play (kStateReady).
    virtual void PropLoadFinish(CSearchScreenProp* prop);
    // Installs the pictures the loaders finished; run once per frame.
    void DrainPropQueue();
    void RegisterProp(CSearchScreenProp* prop);
    void ForgetProp(CSearchScreenProp* prop);
    std::shared_ptr<PropImageQueue> GetPropQueue() { return propQueue; }
    MessageHandler* GetLoaderParent();

    // ---- hints and first-time balloons (CSearchScreenHints.cpp) ----
    static constexpr int kHintSlotId = 102;
    static constexpr int kMapButtonId = 104;
    static constexpr int kBalloonDoneId = 13372423;
    static constexpr int kBalloonCount = 7;
    static constexpr int kBalloonNumbers[kBalloonCount] = {3, 4, 5, 6, 22, 23, 24};
    static constexpr int kBalloonFirstCountdown = 500; // ticks
    static constexpr int kBalloonTickMs = 50;
    // The most ticks one frame of the countdown counts: those of the idle
    // loop's longest wait, and the one it ends in.
    static constexpr Uint32 kBalloonCatchUpTicks =
        AnimationManager::kMaxQuietWaitMs / Uint32(kBalloonTickMs) + 1;
    static constexpr int kBalloonPriority = 20;
    static constexpr int kBalloonPartPriority = 19;
    static constexpr int kHintSparklePriority = 30;
    // One first-time balloon with its parts (sprites not owned: their
    // scene's, removed through it).
    struct Balloon {
        CastMemberImage* image = nullptr;
        SCheckBoxClass* box = nullptr;
        CastMemberButton* done = nullptr;
        bool shownHere = false;
        std::string target; // the item it points at (03, 05, 06)
    };
    // Points the sparkles of a hint at one clue item still to be found;
    // false when none was shown (nothing is then spent).
    bool ShowHint();
    // The items a hint may point at, in load order: clue items still
    // findable and not hinted yet, of which only as many as the clue list
    // shows lines (no limit when it shows none).
    static std::vector<CSearchScreenItem*> HintCandidates(const std::vector<CSearchScreenItem*>& items,
                                                          int lines);
    void HideHint();
    void RemoveHintCoins();
    // True while no balloon image exists and is visible.
    bool NoToolTipsActive();
    bool OnToolTip(int x, int y);
    // Balloon 04: the wrong-click allowance ran out.
    void TimeToolTip();
    void ResetToolTips();
    void KillToolTips();
    // The tick box of a balloon: the player's switch flips.
    void ToggleToolTips();
    // Once per frame: the first-time balloons' countdown and steps.
    void RunBalloonSequence();
    // Balloon step 0 and the first countdown.
    void RestartBalloonSequence();
    // The done button of the first visible balloon.
    void BalloonDone();
    // A click on a jewel or coin whose balloon was never shown opens it
    // there; true when it did (the click then ends).
    bool OfferItemBalloon(CSearchScreenItem* item);
    // An accepted click closes the balloons that point at the item.
    void CloseItemBalloons(CSearchScreenItem* item);
    // A coin is about to be counted: the third coin's balloon 22 or 23.
    void OfferCoinBalloon();
    // Whether balloon 03, 05 or 06 may point at the item.
    static bool BalloonFits(int number, CSearchScreenItem* item);
    // The controller's per-player balloon flags: shown, and completed.
    ToolTipFlags& ToolTips() const;
    Balloon& BalloonOf(int number);
    // Opens balloon n with its top-left corner at (x, y), pointing at the
    // item when there is one; an existing balloon n goes first.
    void OpenBalloon(int number, int x, int y, CSearchScreenItem* target);
    // Balloon 03, 05 or 06 above the item.
    void OpenItemBalloon(int number, CSearchScreenItem* item);
    // The clock is stopped or paused (the balloons wait).
    bool ClockHeld();
    // When the running sequence's next step is due (SDL ticks read at now).
    unsigned int BalloonDueTime(unsigned int now, Uint32 ticks) const;

    std::vector<CastMemberImage*> hintSparkles; // not owned; the hosted scene's
    std::vector<CastMemberButton*> hintCoins;   // not owned; nothing here fills it
    Balloon balloons[kBalloonCount];
    int balloonStep = 0;
    int balloonCountdown = kBalloonFirstCountdown;
    Uint32 balloonTick = 0;

    // ---- ambient animations (CSearchScreenAmbient.cpp) ----
    // The location's anims.cfg: the previous animations go, the new ones start.
    void BuildAmbientAnimations();
    void RemoveAmbientAnimations();
    // Every ambient animation stops on the frame and alpha it shows.
    void StillAmbientAnimations();
    std::string AmbientFile();
    ConfigFile* ambientReader = nullptr;                     // owned
    std::vector<ANIMPROPCastMemberImage*> ambientAnimations; // not owned; the hosted scene's

    // ---- effect sprites and Zovor Sense (CSearchScreenSense.cpp) ----
    static constexpr int kSenseReach = 59;
    void RemoveFromParticles(SFXPCastMemberImage* particle);
    void RemoveFromParticles(SSFXPCastMemberImage* particle);
    // The glow and sparkles near hidden jewels, once per frame while it runs.
    void ZovorSenseStep();
    // The saved pixels go back into the cursor image they came from.
    void RestoreCursor();
    // The factor of a glow at these distances; 0 or less: no glow.
    static double GlowFactor(int dx, int dy);
    // A pixel under a glow of factor f.
    static Color GlowPixel(const Color& colour, double f);
    // The software pointer whose picture glows.
    virtual CastMemberCursor* SenseCursor();

    bool senseActive = true;
    Uint32 senseTick = 0;
    int sensePeriod = 50; // ms
    int spreadLow = -30;
    int spreadHigh = 30;
    int senseDx = 800;
    int senseDy = 800;
    bool nearJewel = true;
    std::vector<SFXPCastMemberImage*> senseSparkles;    // not owned; the hosted scene's
    std::vector<SSFXPCastMemberImage*> secondParticles; // not owned; the hosted scene's
    std::vector<Color> savedCursorPixels;               // x outer, y inner
    SDL_Surface* savedCursorSurface = nullptr;          // not owned; only compared
    int savedCursorW = 0;
    int savedCursorH = 0;
    // The factor whose glow the pointer's picture holds now; set only while
    // the picture holds it, so an unchanged glow is not written again.
    bool cursorGlowWritten = false;
    double cursorGlowFactor = 0.0;

    CSearchConfigFile* GetSettings() { return settings; }
    // The [game] value of a developer switch of the settings file, 0 without one.
    int GameSwitch(const char* key);

    // ---- state ----
    std::string locationName; // the search location the screen was built for
    int setNumber = 0;        // counted from 1
    bool replay = false;
    bool switchMarker = false; // set by the search switch; nothing reads it
    int clickSuppression = 0;  // focus-skip ticks left: while positive, presses are ignored
    bool lastCollection = false;
    bool searchRunning = true;
    bool winInProgress = false;
    bool objectsCreated = false;
    bool propsLoaded = false;
    // The last picture came before the start state ran: the start goes on
    // to the ready state itself rather than wait in loading.
    bool readyAfterStart = false;
    int wrongClickAllowance = kWrongClickAllowance;
    int collectionCounter = 0;
    int clueItemsFound = 0;
    int priorityCounter = kFirstPriority;
    int priorityStep = kPriorityStep;

    std::vector<CSearchScreenProp*> props;           // not owned; the hosted scene's
    std::vector<CSearchScreenItem*> clueItems;       // not owned; neither jewels nor coins
    std::vector<CSearchScreenItem*> jewels;          // not owned
    std::vector<CSearchScreenItem*> coins;           // not owned
    std::vector<CSearchScreenAnimation*> animations; // not owned
    std::vector<std::string> petsPresent;
    std::vector<std::string> requiredIds;
    std::map<std::string, int> associatedPriorities;
    std::vector<std::pair<CSearchCastMemberBase*, std::string>> aboveRequests; // objects not owned
    std::vector<std::pair<CSearchCastMemberBase*, std::string>> belowRequests; // objects not owned
    std::vector<std::pair<std::string, CMClueText*>> clueLines;        // lines owned (through their scene)
    std::map<std::string, std::vector<CSearchScreenItem*>> clueGroups; // items not owned
    std::list<CSearchScreenProp*> propsLoading;                        // not owned
    std::vector<CSearchRewardSprite*> rewardsInFlight;                 // not owned; their scene's
    // Items between the start and the end of their collection (not owned).
    std::set<CSearchScreenItem*> collecting;
    // The found flags of the search's items; copied from and back to the
    // game state's search holder.
    std::vector<SearchItemData> itemStates;

    CastMemberTextImage* clueHeading = nullptr;      // not owned; the game scene's
    CastMemberText* cluesRemainingCaption = nullptr; // not owned; the game scene's
    CastMemberText* cluesRemainingCount = nullptr;   // not owned; the game scene's
    CastMemberImage* guideLine = nullptr;            // not owned; the game scene's
    CastMemberImage* marketingLogo = nullptr;        // not owned; the hosted scene's
    CPenalizer* penalizer = nullptr;                 // not owned; the hosted scene's
    // What this search gains and uses of donations and hints; committed to
    // the game state's pools when the search is won or lost.
    CCommonDonationBox* donationBox = nullptr; // owned; a hidden sprite of the game scene
    CGameHintsAgent* hintsAgent = nullptr;     // owned
    EndMatchDialog* resultDialog = nullptr;    // owned; deleted by DropResultDialog (or first by its scene)
    ConfigFile* winLayout = nullptr;           // owned; cfg/dsscomp.cfg
    ConfigFile* allWinLayout = nullptr;        // owned; cfg/dallsscomp.cfg
    ConfigFile* lossLayout = nullptr;          // owned; cfg/dmini2fail.cfg

    bool splashActive = false;
    // The ready state ran since the activation: the search can be played
    // once the hand-over uncovers it.
    bool readyForPlay = false;
    int splashCountdown = 0;
    Uint32 splashTick = 0;
    Uint32 focusTick = 0;
    ScoreRollGate scoreRoll;

private:
    // Opens a section reference of searches.cfg; false (logged) for one that
    // leads back into the references being processed.
    bool EnterSection(const std::string& reference);
    // The previous readers stay alive while clue lines drawn with their
    // fonts may still be on screen.
    void ReplaceSettings();
    void RemoveSprite(CastMember* sprite);
    void CreateClueHeaders();
    // Runs a game-state step (restart, next story step) on the next frame,
    // outside this screen's call stack: the step may destroy this screen.
    void RunGameStep(void (*step)(CDKGameStateData*));
    void WinEnding();
    void LossEnding();
    // The tenth tick after activation: the clock shows and counts, and the
    // loading splash is on its way out.
    void HandOver();
    // The clock counts once the search is ready and the hand-over has taken
    // the loading cover away, whichever comes last: never under the cover.
    void StartClockWhenUncovered();
    // The panel's map and journal buttons take clicks, the hint slots show
    // the hints held.
    void ReadyPanel();
    // The marketing logo, made when missing, shown only while it is wanted.
    void ShowMarketingLogo();
    bool MarketingLogoWanted();
    void CreatePoolAgents();
    void DeletePoolAgents();
    // Commits what this search did to the donation and hint pools.
    void FlushPoolAgents();
    void DropResultDialog();
    void ShowResultDialog(int type, ConfigFile* layout, int centrePieceY);
    static Uint32 Tick(int period);
    // The controller's scene (through the screens' host).
    Cast* ControllerCast();
    // The game state's search holder, or null.
    Search_GameStateData* SearchHolder();

    CSearchConfigFile* settings = nullptr;           // owned
    std::vector<CSearchConfigFile*> retiredSettings; // owned
    std::shared_ptr<PropImageQueue> propQueue;
    std::vector<std::string> sectionPath;   // the searches.cfg sections being processed
    std::set<CSearchScreenProp*> liveProps; // not owned; every prop of this screen not yet deleted
    bool panelButtonsTaken = false;         // the hint slots and the map button report here
    // The panel's hint slots and map button report to this screen (true) or
    // back to the controller (false).
    void TakePanelButtons(bool take);
    // The cursor image's surface and frame rectangle, or null.
    SDL_Surface* CursorSurface(CastMemberCursor* cursor, SDL_Rect& frame);
};
