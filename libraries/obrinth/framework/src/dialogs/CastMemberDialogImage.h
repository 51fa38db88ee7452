#pragma once
// CastMemberDialogImage: the dialog drawn over one background image. The
// image gives the dialog its size (cut to 800 by 600; the canvas keeps the
// whole picture), the owner places items on it, and the standard buttons
// registered with InitButton carry exit codes: 0 reports a click and leaves
// the dialog open, 1 validates and commits (and is the Enter item), 2
// reverts check boxes and radio buttons (and is the Esc item), any other
// code closes without either.
//
// Ownership as CastMemberDialog. A dialog without a back image refuses to be
// shown.

#include "dialogs/CastMemberDialog.h"

class CastMemberDialogImage : public CastMemberDialog {
public:
    CastMemberDialogImage(Cast* scene, int id, DialogAttributes* attributes = nullptr,
                          DialogListener* listener = nullptr);
    ~CastMemberDialogImage() override = default;

    int GetClassMemberType() override;
    // Nothing to reset beyond the base class.
    void Init() {}
    using CastMemberDialog::Show;
    // mode and extra are not used: the standard buttons come from the
    // ButtonInfo records. x = y = -1 centres, except for a resizable dialog.
    virtual bool Show(int mode, int timeOut, int x, int y, bool stacked, int extra);
    bool MouseUp(int x, int y, int button) override;
    bool ProcessDialogClosing(DialogItem* item, int button) override;
    void InitCanvas() override;
    void UpdateBackground() override;

protected:
    // The back picture copied as it is, without the alpha-blended path, for
    // dialogs whose picture needs no blending.
    void CopyBackgroundPlain();
    // The back picture onto the fresh canvas, at (0, 0).
    void DrawBackImage();
};
