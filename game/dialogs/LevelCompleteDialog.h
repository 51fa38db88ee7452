#pragma once
// LevelCompleteDialog: the tally of a won match-3 level. While it is made it
// settles the level's account once: the level's points, the accuracy of the
// player's clicks, the time left on the game clock and the hint coins still
// held; the last three earn bonuses, which join the score at once, and the
// controller's per-level counters start afresh. Then it counts its nine rows
// up on screen, one after the other, to the rolling-score sound (one step
// per 2 ms tick of the framework's clock, so one per frame in practice).
// Its continue button (201, also Enter and Esc) closes it and posts the
// continue message 927547 to the match-3 screen; button 200 only reports.
//
// Ownership: the layout reader and the owner screen are not owned and
// outlive the dialog; the items are the dialog's.
//
// Bodies: LevelCompleteDialog.cpp; when the tally next rolls, for the idle
// frame loop, in DialogDue.cpp.

#include <string>

#include "dialogs/CastMemberDialogImage.h"

class LevelEndHost;
class CUConfigFile;
class DialogItem;

class LevelCompleteDialog : public CastMemberDialogImage {
public:
    // Idle pacing: while the score rolls.
    unsigned int NextDueTime(unsigned int now) override;
    static constexpr int kRows = 9;
    static constexpr int kClearButton = 200;
    static constexpr int kContinueButton = 201;
    static constexpr int kTextId = 202;
    static constexpr int kContinueMessage = 927547;
    static constexpr int kSpecialBonus = 250;

    // Rows, in the order they count up.
    enum Row {
        kPointsEarned,
        kAccuracy,
        kAccuracyBonus,
        kTimeRemaining,
        kTimeBonus,
        kSpecialsRemaining,
        kSpecialsBonus,
        kTotalPoints,
        kNewScore
    };

    // ---- the tally's rules ----
    // Percent of successful clicks, truncated: 100 without clicks, and never
    // outside 0..100 whatever the counters say.
    static int Accuracy(int successfulClicks, int clicks);
    static int AccuracyBonus(int accuracy);
    // 25 a minute for the first ten whole minutes, 50 for 11 to 20, 75 for
    // 21 to 30, 100 beyond.
    static int TimeBonus(int secondsRemaining);
    // "m:ss" with both numbers formatted for the player.
    static std::string TimeText(int secondsRemaining);
    // What a row counts by while `remaining` is still to count.
    static int RollIncrement(int remaining);

    // The figures of the tally's rows.
    struct Figures {
        int pointsEarned = 0;
        int accuracy = 100;
        int accuracyBonus = 0;
        int secondsRemaining = 0;
        int timeBonus = 0;
        int specialsRemaining = 0;
        int specialsBonus = 0;
        int totalPoints = 0;
    };
    // Settles the level's account on the owner's controller, as the tally
    // does once when it is made: the bonuses join the score and the
    // per-level counters start afresh. A game left between the board's win
    // and the tally is saved as settled here.
    static Figures SettleLevel(LevelEndHost& owner);

    // Made in the owner's game scene; settles the score on the owner's
    // controller and starts the count-up.
    LevelCompleteDialog(CUConfigFile* layoutConfig, LevelEndHost* owner, int id, DialogAttributes* attributes,
                        DialogListener* listener, int unused);
    ~LevelCompleteDialog() override = default;

    void Animate(unsigned int now) override;
    void UpdateBackground() override;
    void DialogButtonClicked(int dialogId, int itemId, int how) override;

    // ---- what the screen and the tests read ----
    int GetPointsEarned() const { return figures.pointsEarned; }
    int GetAccuracy() const { return figures.accuracy; }
    int GetAccuracyBonus() const { return figures.accuracyBonus; }
    int GetSecondsRemaining() const { return figures.secondsRemaining; }
    int GetTimeBonus() const { return figures.timeBonus; }
    int GetSpecialsRemaining() const { return figures.specialsRemaining; }
    int GetSpecialsBonus() const { return figures.specialsBonus; }
    int GetTotalPoints() const { return figures.totalPoints; }
    bool IsRolling() const { return isRolling; }
    int GetRollStep() const { return rollStep; }
    DialogItem* GetTitleItem() const { return titleItem; }
    DialogItem* GetLabelItem(int row) const { return labelItems[row]; }
    DialogItem* GetValueItem(int row) const { return valueItems[row]; }
    DialogItem* GetContinueButton() const { return continueButton; }

protected:
    // One count-up step; Animate runs it on every new 2 ms tick.
    void RollStep();
    // The rolling-score sound of a finished row.
    virtual void PlayRollingSound();

private:
    void Settle();
    void Layout();
    // The amount a row counts up to (New Score: the score when it starts).
    int RowAmount(int row) const;
    // True when the row is passed over without drawing.
    bool PassedOver(int row) const;
    void ShowValue(int row, int shown);
    void HandOn(bool sound);

    CUConfigFile* layoutConfig;           // not owned; the screen's layout reader
    LevelEndHost* ownerScreen;            // not owned; the screen that made the dialog
    DialogItem* titleItem = nullptr;      // not owned; one of the dialog's items
    DialogItem* labelItems[kRows] = {};   // not owned; the dialog's items
    DialogItem* valueItems[kRows] = {};   // not owned; the dialog's items
    DialogItem* continueButton = nullptr; // not owned; one of the dialog's items
    Figures figures;                      // what the rows show, from the settlement
    bool isRolling = false;
    int rollStep = 0;
    int rollShown = 0;
    int rollRemaining = 0;
    unsigned int rollTick = 0;
};
