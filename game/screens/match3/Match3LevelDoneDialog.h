#pragma once
// Match3LevelDoneDialog: the board's plain "level done" dialog: the layout's
// back picture with one continue button (201). Its button reports the
// continue message (927547) to the owner screen. It stands where the
// level-complete tally will stand, and where the skills purchase stands
// while the game has none to offer.
//
// Ownership: the layout reader and the owner are not owned; they outlive
// the dialog.

#include "dialogs/CastMemberDialogImage.h"

class DialogLayoutConfigFile;
class GameDialogOwner;

class Match3LevelDoneDialog : public CastMemberDialogImage {
public:
    static constexpr int kContinueButton = 201;
    static constexpr int kContinueId = 927547;

    Match3LevelDoneDialog(GameDialogOwner* owner, DialogLayoutConfigFile* layout, Cast* scene, int dialogId,
                          DialogListener* listener);
    ~Match3LevelDoneDialog() override = default;

    void UpdateBackground() override;
    void DialogButtonClicked(int dialogId, int itemId, int how) override;

private:
    GameDialogOwner* _owner; // not owned; may be null
};
