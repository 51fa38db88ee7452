#pragma once
// RelaxedModeDialog: the small picture dialog over the options dialog that
// tells about relaxed mode while a level is under way. It shows the layout's
// back picture (skin image 0) with two picture buttons, both of which close
// it: 201 (skin image 1 at [highscores] clearpos) and 206 (skin image 2 at
// [highscores] closepos, also Enter and Esc). It changes no setting itself;
// its listener (the options dialog) hears the press.
//
// Ownership: the layout reader and the skin are not owned; the game's
// script keeps them for the whole run. The button items are the dialog's.

#include "dialogs/CastMemberDialogImage.h"

class ConfigFile;
class DialogItem;

class RelaxedModeDialog : public CastMemberDialogImage {
public:
    static constexpr int kClearButton = 201;
    static constexpr int kCloseButton = 206;

    RelaxedModeDialog(ConfigFile* layout, Cast* scene, int dialogId, DialogAttributes* skin,
                      DialogListener* listener, int unused);
    ~RelaxedModeDialog() override = default;

    void UpdateBackground() override;
    void DialogButtonClicked(int dialogId, int itemId, int how) override;

    DialogItem* GetCloseButton() const { return _closeButton; }
    DialogItem* GetClearButton() const { return _clearButton; }

private:
    ConfigFile* _cfg;         // not owned; the script's relaxed-mode reader
    DialogItem* _closeButton; // not owned; one of the dialog's items
    DialogItem* _clearButton; // not owned; one of the dialog's items
};
