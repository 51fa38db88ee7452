#pragma once
// UpgradeDialog: the skills purchase between two match-3 levels. Five rows
// (Intuition, Journal Study, Zovor Sense, Preparation, Zovor Board), each
// with an animated icon, the price of its next level, the level reached and
// a buy button (201 to 205); the player's jewel count above them, rolled
// down 50 ms tick by 50 ms tick after a purchase; continue (206, also Enter
// and Esc) closes the dialog and posts 927547 to the match-3 screen. A
// refused purchase shows one of three tip balloons (at maximum, short of
// jewels, Journal Study capped by Intuition), each closed by its done
// button (208) or by any press in the dialog.
//
// The skill levels, maxima and the jewel count are the player's counters,
// reached through the owner (LevelEndHost), and are read afresh at every
// refresh. Row k is priced by the layout's k-th price
// list, at the entry of the skill's current level.
//
// Ownership: the items and the controls (icons and balloons, with their
// pictures) are the dialog's; the layout reader and the owner are not owned
// and outlive it.

#include "dialogs/CastMemberDialogImage.h"
#include "dialogs/ControlAnimation.h"

class LevelEndHost;
class CUConfigFile;
class DialogItem;
class Image;

class UpgradeDialog : public CastMemberDialogImage {
public:
    static constexpr int kRowCount = 5;
    static constexpr int kClearButton = 200;
    static constexpr int kFirstBuyButton = 201;
    static constexpr int kContinueButton = 206;
    static constexpr int kJewelText = 207;
    static constexpr int kDoneButton = 208;
    static constexpr int kRowText = 217;
    static constexpr int kContinueMessage = 927547;
    static constexpr int kTickMs = 50;
    enum Balloon { kMaxBalloon = 0, kJewelBalloon = 1, kCapBalloon = 2, kNoBalloon = -1 };

    UpgradeDialog(CUConfigFile* layout, LevelEndHost* owner, int dialogId, DialogAttributes* attributes,
                  DialogListener* listener, int unused);
    ~UpgradeDialog() override;

    bool MouseDown(int x, int y, int button) override;
    void Animate(unsigned int now) override;
    void UpdateBackground() override;
    void DialogButtonClicked(int dialogId, int buttonId, int extra) override;
    using CastMemberDialogImage::DialogItemSet;
    void DialogItemSet(int dialogId, int itemId, int value, bool on) override;

    // Redraws the jewel count and the rows from the controller's values.
    void UpdateUpgradeDialogText();

    // ---- what tests and the match-3 screen read ----
    int GetShownJewels() const { return _shownJewels; }
    int GetPendingRollDown() const { return _pendingRollDown; }
    DialogItem* GetJewelText() const { return _jewelText; }
    DialogItem* GetPriceText(int row) const { return _rowTexts[2 * (row - 1)]; }
    DialogItem* GetLevelText(int row) const { return _rowTexts[2 * (row - 1) + 1]; }
    DialogItem* GetBuyButton(int row) const { return _buyButtons[row - 1]; }
    DialogItem* GetContinueButton() const { return _continueButton; }
    DialogItem* GetBalloonItem(int balloon) const { return _balloons[balloon].GetItem(); }
    DialogItem* GetBalloonDoneButton(int balloon) const { return _doneButtons[balloon]; }
    // The shown balloon, first in the order at-maximum, short of jewels, cap.
    int ShownBalloon() const;
    // The at-maximum balloon's pictures: below rows 1 and 2, above rows 3 to 5.
    Image* GetMaxBalloonBelowPicture() const { return _maxBelowPicture; }
    Image* GetMaxBalloonAbovePicture() const { return _balloons[kMaxBalloon].GetImage(); }
    ControlAnimation& GetIcon(int row) { return _icons[row - 1]; }

private:
    // The controller's level and maximum of a row's skill (1..5); 0
    // without an owner.
    int Level(int row) const;
    int Maximum(int row) const;
    // Entry `level` of the row's price list; 0 past its end.
    int Price(int row, int level) const;
    void SetRowTexts(int row);
    void ShowBalloon(int balloon, int row);
    void HideBalloon(int balloon);
    // Moves an item to the end of the drawing order.
    void BringToFront(DialogItem* item);

    int _pendingRollDown = 0;
    int _shownJewels = 0;
    CUConfigFile* _layout; // not owned; the match-3 screen's reader of cfg/upgradeDialog.cfg
    DialogItem* _jewelText = nullptr;
    DialogItem* _rowTexts[2 * kRowCount] = {}; // not owned; the dialog's items
    DialogItem* _continueButton = nullptr;     // not owned; the dialog's item
    DialogItem* _buyButtons[kRowCount] = {};   // not owned; the dialog's items
    LevelEndHost* _owner;                      // not owned; the screen outlives its dialog
    DialogItem* _doneButtons[3] = {};          // not owned; the dialog's items
    ControlAnimation _balloons[3];
    ControlAnimation _icons[kRowCount];
    Image* _maxBelowPicture = nullptr; // owned; balloon11b
    Image* _donePicture = nullptr;     // owned; the done buttons' picture
    unsigned int _currentTick = 0;
    unsigned int _lastTick = 0;
};
