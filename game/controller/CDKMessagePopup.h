#pragma once
// CDKMessagePopup: the controller's yes/no question (quit, new game, main
// menu, clear the high scores), laid out from one section of cfg/popup.cfg.
// Button 1 is the affirmative answer; the listener (the controller) decides
// what an answer does once the popup has closed. The popup itself only plays
// the select sound.
//
// Ownership: the controller keeps the last popup it built and deletes it
// when it builds the next one or dies; the layout file outlives the popup.

#include "dialogs/CastMemberDialogResizable.h"

class CDKMessagePopup : public CastMemberDialogResizable {
public:
    // Idle pacing: nothing clocked beyond the dialog's own work.
    unsigned int NextDueTime(unsigned int now) override
    {
        return DueTimeIfKind(now, typeid(CDKMessagePopup));
    }
    CDKMessagePopup(ConfigFile* cfg, Cast* scene, int id, DialogAttributes* attributes,
                    DialogListener* listener);
    ~CDKMessagePopup() override = default;

    void DialogButtonClicked(int dialogId, int itemId, int how) override;
};
