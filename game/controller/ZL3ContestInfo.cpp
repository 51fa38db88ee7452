// ZL3ContestInfo: releasing the contest's objects.

#include "controller/ZL3ContestInfo.h"

#include "dialogs/CastMemberDialog.h"
#include "foundation/ConfigFile.h"
#include "scene/Cast.h"
#include "sprites/CastMemberButton.h"

// The dialogs and the button go through the helpers, which null each member before its sprite is
// released; the configuration is no sprite, so it is deleted directly.
ZL3ContestInfo::~ZL3ContestInfo()
{
    TDestroyDialog(questionDialog);
    TDestroyDialog(rulesDialog);
    TDestroyDialog(informationDialog);
    TDestroyDialog(confirmationDialog);
    TDestroyCastMember(contestButton);
    delete config;
    config = nullptr;
}

// Returns the member itself by reference, so a caller can fill or clear it; known tells an unknown
// id from a dialog that is merely null.
CastMemberDialog*& ZL3ContestInfo::DialogOf(int dialogId, bool& known)
{
    known = true;
    switch (dialogId) {
    case kQuestionDialog:
        return questionDialog;
    case kRulesDialog:
        return rulesDialog;
    case kInformationDialog:
        return informationDialog;
    case kConfirmationDialog:
        return confirmationDialog;
    default:
        known = false;
        // Cleared on each unknown id, so a pointer stored through an earlier loan does not come
        // back.
        _noDialog = nullptr;
        return _noDialog;
    }
}

void ZL3ContestInfo::DestroySprite(CastMember* sprite)
{
    if (!sprite)
        return;
    sprite->Hide();
    if (Cast* scene = sprite->GetCast())
        scene->SafeDelete(sprite);
    else
        delete sprite;
}

void ZL3ContestInfo::DestroyDialog(CastMemberDialog* dialog)
{
    if (!dialog)
        return;
    // Done before hiding, so the listener is already detached while the dialog hides and waits for
    // its scene to delete it.
    dialog->SetListener(nullptr);
    DestroySprite(dialog);
}
