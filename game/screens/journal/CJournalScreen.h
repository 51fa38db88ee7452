#pragma once
// CJournalScreen: the journal of the player's game, one page per level with
// the records earned so far, and the final page after the last level. The
// controller builds it once, sets or clears finalPage, activates it and
// enters its state 1, which shows the screen.
//
// This body is minimal: a labelled picture whose click returns to the map.
// Main thread only.

#include "controller/CMTarsiScreen.h"

class CastMemberImage;

class CJournalScreen : public CMTarsiScreen {
public:
    explicit CJournalScreen(TheScript* script);
    ~CJournalScreen() override;

    void CreateObjects() override;
    void DeleteObjects() override;
    void DoState(int state) override;
    void ButtonClicked(int id, int button) override;
    void KillToolTips() {}

    bool finalPage = false; // the journal shows the final page after the last level

private:
    CastMemberImage* _picture = nullptr; // not owned; the hosted scene's
};
