#pragma once
// CPenalizer: the wrong-click watcher of a search screen. A member of the
// screen's hosted scene without picture; every frame it counts the quiet
// time since the last wrong click. A wrong click plays "AU_WRONG_ITEM" as
// long as the current run of quick wrong clicks (each less than the
// acceptable period after the one before) has not grown past the acceptable
// count; after a quiet spell the run starts afresh. It charges no time.
//
// Ownership: a sprite of the hosted scene, made by the screen's
// CreateObjects and removed by its DeleteObjects; it owns its settings.
//
// Bodies: CPenalizer.cpp; when it next forgets the quick clicks, for the idle
// frame loop, in SearchDue.cpp.

#include "sprites/CastMember.h"

class CPenalizerCfgFile;
class CSearchScreen;

class CPenalizer : public CastMember {
public:
    // Idle pacing: when the quiet time ends.
    unsigned int NextDueTime(unsigned int now) override;
    explicit CPenalizer(CSearchScreen* screen);
    ~CPenalizer() override;

    void Animate(unsigned int now) override;
    void Reset();
    void ReportWrongClick();
    void Activate(bool on);

    bool IsActive() const { return active; }
    int GetQuickClicks() const { return quickClicks; }
    int GetQuietTime() const { return quietTime; }
    const CPenalizerCfgFile* GetSettings() const { return settings; }

private:
    int Period() const;

    CSearchScreen* screen;       // not owned; the screen outlives its watcher
    CPenalizerCfgFile* settings; // owned
    bool active = false;
    int lastFrameTime = 0;
    bool resync = false;
    int quietTime = 0;
    int quickClicks = 0;
};
