#pragma once
// CLeftPanel: the game's heads-up display down the left edge of the 800 by
// 600 game scene: background, frame and paper, four turning gears, the clock
// face with the countdown clock, the journal, map and menu buttons, three
// coin places with their flashes and fades, ten hint slots, the evidence
// case, the jewel count and the score. Every sprite lives in the
// controller's scene at priorities 1 to 41, in front of the game screens.
//
// It draws the player's counters (score, jewels, coins, hints), which the
// controller owns and hands to the panel. Points go through the counters'
// one sum, whose watch the controller points at the score text. Three coins
// make a hint while a slot is free; with every slot full, the coin fades
// pay the coins out as points.
//
// Ownership: the controller owns the panel, its layout reader and the
// counters, and outlives the panel. The panel's sprites belong to the
// controller's scene; DestroyElements lets them go while that scene lives
// (a scene that is destroyed deletes them itself). Rewards in flight are
// listed, not owned: each deletes itself through the scene when it lands.
// Main thread only.

#include <list>
#include <string>

class CastMemberButton;
class CastMemberImage;
class CastMemberText;
class Cast;
class CCommonGameTimer;
class CLeftPanelConfigFile;
class COINPARTICLECastMemberImage;
class HudHost;
class SFXSCastMemberImage;
class SFXSDCCastMemberImage;
struct PlayerCounters;

class CLeftPanel {
public:
    static constexpr int kGears = 4;
    static constexpr int kCoins = 3;
    static constexpr int kHintSlots = 10;
    // Button ids that reach the controller.
    static constexpr int kMenuButtonId = 100;
    static constexpr int kJournalButtonId = 101;
    static constexpr int kHintSlotId = 102;
    static constexpr int kMapButtonId = 104;
    static constexpr int kGearFrameMs = 75;
    static constexpr int kScoreY = 475;
    static constexpr int kZovorY = 427;

    // layout is the controller's cfg/leftpanel.cfg reader.
    CLeftPanel(HudHost* host, CLeftPanelConfigFile* layout, PlayerCounters& counters);
    virtual ~CLeftPanel();
    CLeftPanel(const CLeftPanel&) = delete;
    CLeftPanel& operator=(const CLeftPanel&) = delete;

    HudHost* GetHost() { return host; }
    Cast* GetScene();
    PlayerCounters& Counters() { return counters; }

    // Builds every element still missing; restarts the gears and hides the
    // coin fades whether they are new or not.
    void InitCastMembers();
    // What the journal switches build when panel elements are missing: the
    // fixed elements (not the clock, texts, splash or flashes), with the
    // frame and menu button at 41 and the gears further out at 40; new
    // buttons are enabled or disabled as asked, new hint slots redrawn.
    void CreateJournalElements(bool enable);
    // Shows or hides the panel's fixed elements (not the clock, the texts,
    // the jewel splash, the flashes, the fades or the loading indicator).
    void ShowLeftPanel(bool show);
    void ShowLoadingIndicator(bool show);
    // Removes every element from the scene (deleted at the end of its cycle)
    // and forgets it; rewards in flight too.
    void DestroyElements();

    // ---- the counters on the panel ----
    // The score text, placed by its number of digits.
    void UpdateScoreText();
    void UpdateZovorTextPos();
    void AddZovor();
    void AddCoin();
    void RefreshCoins();
    void ResetCoins();
    // Lays the slots out, stores hints in numSpecials, shows the player's
    // slots and enables those that hold a hint (only for 0 to 10 hints).
    void RefreshHintCoins(int hints);
    void addSpecial();
    // x of the score text and of the jewel text for a value.
    static int ScoreTextX(int score);
    static int ZovorTextX(int jewels);
    // Where hint slot i stands.
    static int HintSlotX(int i) { return 19 + 24 * (i % 5); }
    static int HintSlotY(int i) { return i < 5 ? 85 : 105; }

    // ---- rewards in flight ----
    void AddRewardEffect(SFXSDCCastMemberImage* reward);
    void RemoveRewardEffect(SFXSDCCastMemberImage* reward);
    const std::list<SFXSDCCastMemberImage*>& RewardEffects() const { return rewardEffects; }
    // The list itself: the controller shows it to the screens that launch rewards.
    std::list<SFXSDCCastMemberImage*>& RewardList() { return rewardEffects; }

    // ---- the elements (null until built; the scene's sprites) ----
    CastMemberImage* loadingIndicator = nullptr;
    CastMemberImage* panelBackground = nullptr;
    CastMemberImage* panelFrame = nullptr;
    CastMemberImage* panelPaper = nullptr;
    CastMemberImage* gears[kGears] = {};
    CastMemberImage* clockBack = nullptr;
    CastMemberImage* clockFront = nullptr;
    CastMemberButton* mapButton = nullptr;
    CastMemberButton* shelterButton = nullptr;
    CastMemberButton* menuButton = nullptr;
    CastMemberButton* hintSlots[kHintSlots] = {};
    CastMemberImage* evidenceCase = nullptr;
    CastMemberImage* panelCoins[kCoins] = {};
    SFXSCastMemberImage* coinFades[kCoins] = {};
    COINPARTICLECastMemberImage* coinPulses[kCoins] = {};
    CastMemberImage* zovorSplash = nullptr;
    CastMemberText* zovorText = nullptr;
    CastMemberText* scoreText = nullptr;
    CCommonGameTimer* gameTimer = nullptr;

private:
    // The background to the menu button, whichever are missing.
    void BuildFixedElements(bool journal, bool enable);
    CastMemberButton* MakeButton(const std::string& key, int id, int x, int y, int priority, bool perPixel,
                                 bool enable);
    CastMemberText* MakeText(int value, int x, int y);

    HudHost* host;                                   // not owned; the controller outlives its panel
    CLeftPanelConfigFile* layout;                    // not owned; the controller's reader
    PlayerCounters& counters;                        // not owned; the controller's
    std::list<SFXSDCCastMemberImage*> rewardEffects; // not owned; each deletes itself when it lands
};
