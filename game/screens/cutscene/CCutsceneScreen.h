#pragma once
// CCutsceneScreen: the intro slide show before the first level. The
// controller builds it once, activates it and enters its state 1; at its end
// it moves the storyline on. FinalDeleteObjects deletes its own sprites
// before the screen is destroyed.
//
// This body is minimal: a labelled picture whose click ends the slide show.
// Main thread only.

#include "controller/CMTarsiScreen.h"

class CastMemberImage;

class CCutsceneScreen : public CMTarsiScreen {
public:
    explicit CCutsceneScreen(TheScript* script);
    ~CCutsceneScreen() override;

    void CreateObjects() override;
    void DeleteObjects() override;
    void DoState(int state) override;
    void ButtonClicked(int id, int button) override;
    virtual void FinalDeleteObjects();
    void KillToolTips() {}

private:
    CastMemberImage* _picture = nullptr; // not owned; the hosted scene's
};
