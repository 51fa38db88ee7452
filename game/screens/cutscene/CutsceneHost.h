#pragma once
// CutsceneHost: what the cut-scene screen needs of the game controller
// beyond the screens' base: the left panel, which waits behind the stage,
// the loading indicator, which goes once the stage is up, and the story,
// which moves on when the show has ended. The game controller implements it.
//
// The host outlives the screen. Main thread only.

class CutsceneHost {
public:
    virtual ~CutsceneHost() = default;
    virtual void ShowLeftPanel(bool show) = 0;
    virtual void ShowLoadingIndicator(bool show, bool flag) = 0;
    // The show has ended: the story takes its next step.
    virtual void CutsceneEnded() = 0;
};
