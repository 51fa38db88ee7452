#pragma once
// CCutsceneScreen: the intro slide show that opens the story the first time
// a player starts a game. A curtain opens on a small stage, a projector
// starts and seven slides are shown one after another, each with its
// voice-over, before the storyline moves on to the first level. A click
// anywhere skips it.
//
// The show is a fixed script of 21 phases counted in ticks of 10 ms of the
// framework's tick source, about a minute in all; each Animate gives the
// phases the ticks that passed since the one before, at most four: frames
// paced at 60 a second keep the show's time (one tick a frame would stretch
// it by two thirds), and a machine slower than 25 frames a second stretches
// it rather than running through phases at once. No phase's end is skipped. The end and the skip both go through state 3
// (after 250 ms) and state 4 (500 ms later), which moves the storyline on
// once.
//
// The controller builds the screen once (CreateObjects, GroupShow),
// activates it and enters its state 1; the stage pictures live in the
// controller's scene in front of the screen and are deleted as soon as the
// show ends or is skipped (FinalDeleteObjects). While the screen is active
// the left panel is hidden. Deactivating it stops a running show and takes
// its stage away; activating it again after that builds a new stage and
// starts the show from the beginning.
//
// Ownership: the controller owns the screen and outlives it; the scene owns
// the pictures. Main thread only.

#include "screens/CMTarsiScreen.h"

class IntroCastMemberImage;
class ScreenHost;

class CCutsceneScreen : public CMTarsiScreen {
public:
    static constexpr int kPhases = 21;
    static constexpr int kSlides = 8;
    static constexpr unsigned kTickMs = 10;
    static constexpr unsigned kMostTicksPerFrame = 4;
    // Where the slides and the projector stand before the show moves them
    // into the picture.
    static constexpr int kSlideX = 291;
    static constexpr int kSlideY = 162;
    static constexpr int kProjectorX = 320;
    static constexpr int kProjectorY = 281;
    static constexpr int kCurtainX = 360;
    static constexpr int kCurtainY = 73;
    static constexpr int kArmX = 295;
    static constexpr int kArmY = 345;
    // The curtain's frame when the projector starts (fully open).
    static constexpr int kCurtainOpenFrame = 35;
    static constexpr int kFrameMs = 67;

    // The number of ticks of each phase.
    static int PhaseTicks(int phase);
    // The whole show in ticks (5791).
    static int TotalTicks();

    // The controller passes itself twice, as the screens' host and as the
    // cut-scene's; the cut-scene reads nothing else of it.
    explicit CCutsceneScreen(ScreenHost* host);
    ~CCutsceneScreen() override;

    void CreateObjects() override;
    void DeleteObjects() override;
    // DeleteObjects, then the stage pictures leave their scene.
    virtual void FinalDeleteObjects();
    void OnActivateScreen(bool on) override;
    void DoState(int state) override;
    void ButtonClicked(int id, int button) override;
    void Animate(unsigned int now) override;
    // The skip: any press on the screen while the show runs.
    bool MouseDown(int x, int y, int button) override;
    void KillToolTips() {}

    // ---- the show (read by the tests) ----
    int phaseTicks = 0;    // ticks left in the current phase
    unsigned lastTick = 0; // the last tick count seen
    int phase = 0;         // the current phase, 0 to 20
    bool playing = false;  // the show runs
    bool finished = false; // the end or the skip has been taken; a second one does nothing
    int projectorLoopChannel = -1;
    bool objectsCreated = false;
    int endDelay = 250; // ms before state 3

    // ---- the stage (null when gone; the controller's scene owns them) ----
    IntroCastMemberImage* bgSprite = nullptr;
    IntroCastMemberImage* curtainSprite = nullptr;
    IntroCastMemberImage* middleSprite = nullptr;
    IntroCastMemberImage* projectorSprite = nullptr;
    IntroCastMemberImage* slideSprites[kSlides] = {};
    IntroCastMemberImage* topSprite = nullptr;
    IntroCastMemberImage* armSprite = nullptr;

private:
    // One tick of the current phase; its end actions when it runs out.
    void Tick();
    void EndPhase(int ending);
    // Shows slide n and starts its loop.
    void ShowSlide(int n);
    // Hides slide n and stops its loop at frame 0.
    void HideSlide(int n);
    // The end of the show or the skip: once only.
    void Finish();
    // Deactivation: the stage leaves and the voices stop; nothing follows.
    void StopShow();
};
