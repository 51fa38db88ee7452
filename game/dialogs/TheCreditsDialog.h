#pragma once
// TheCreditsDialog: the credits, one picture with a close button (201) that
// Enter and Esc also press. It shows and vanishes at once, can be dragged,
// and sits over the dialog that is up (the options dialog), which takes
// input again when the credits close.
//
// Ownership: the dialog points at its reader, whose skin must outlive it.

#include "dialogs/CastMemberDialogImage.h"

class TheCreditsConfigFile;

class TheCreditsDialog : public CastMemberDialogImage {
public:
    // Idle pacing: nothing clocked beyond the dialog's own work.
    unsigned int NextDueTime(unsigned int now) override
    {
        return DueTimeIfKind(now, typeid(TheCreditsDialog));
    }
    static constexpr int kCloseId = 201;

    // The caller passes the reader's own skin.
    TheCreditsDialog(TheCreditsConfigFile* layout, Cast* scene, int id, DialogAttributes* skin,
                     DialogListener* listener);
    ~TheCreditsDialog() override = default;

    // Shows the credits at the scene's corner, stacked over the dialog that
    // is attached, or attached alone when there is none.
    bool ShowOverCurrentDialog();
    // Refuses, with one log line naming the layout's file and key, when the
    // layout has no usable back or close picture.
    bool Show(int mode, int timeOut, int x, int y, bool stacked, int extra) override;
    using CastMemberDialogImage::Show;
    // A plain copy of the back picture, without the alpha-blended path.
    void UpdateBackground() override;
    // The close button hides the dialog.
    void DialogButtonClicked(int dialogId, int itemId, int how) override;

private:
    TheCreditsConfigFile* _layout; // not owned; outlives the dialog
};
