#pragma once
// YesNoDialog: the question whether to skip the current board at the price
// of every hint held. A picture dialog (the question is in the picture): the
// skin's back picture, No (200, the skin's close picture, Esc) and Yes (201,
// the skin's clear picture, Enter), placed from the layout's close position.
// Yes empties the hint stock and reports the confirmed skip to the owner:
// 666666 to a match-3 board, 927547 to a jewel board. No only closes.
//
// Ownership: the layout reader and the owner are not owned; they outlive
// the dialog. The Yes item is one of the dialog's items.

#include "dialogs/CastMemberDialogImage.h"

class DialogLayoutConfigFile;
class GameDialogOwner;

class YesNoDialog : public CastMemberDialogImage {
public:
    // Idle pacing: nothing clocked beyond the dialog's own work.
    unsigned int NextDueTime(unsigned int now) override { return DueTimeIfKind(now, typeid(YesNoDialog)); }
    enum Button { kNoButton = 200, kYesButton = 201 };
    static const int kMatch3SkipId = 666666;
    static constexpr int kBoardSkipId = 927547;

    // postContinue true: the owner is a jewel board (927547); false: a
    // match-3 board (666666). The last int is not used.
    YesNoDialog(GameDialogOwner* owner, DialogLayoutConfigFile* layout, Cast* scene, int dialogId,
                DialogAttributes* attributes, DialogListener* listener, int unused, bool postContinue);
    ~YesNoDialog() override = default;

    // Always a plain blit of the back picture, never an overlay.
    void UpdateBackground() override;
    void DialogButtonClicked(int dialogId, int itemId, int how) override;

    DialogItem* GetYesItem() const { return _yesItem; }
    bool PostsContinue() const { return _postContinue; }

private:
    DialogLayoutConfigFile* _layout; // not owned; the board keeps its readers
    DialogItem* _yesItem;            // not owned; one of the dialog's items
    GameDialogOwner* _owner;         // not owned; may be null
    bool _postContinue;
};
