#pragma once
// SFXCastMemberImage: a one-pass effect of the match-3 board (gold-tile
// flash, jewel or coin fade, buried burst, wand blast, falling coin, dust
// puff). While it runs it sits in one of the screen's effect lists; when
// its pass ends it tells the screen and leaves the scene, which deletes it.
// A falling coin can be caught by the scarab on its way down.
//
// Ownership: made by the screen in its own scene; deleted by the scene once
// it has left it. The screen outlives its effects.
//
// Bodies: SFXCastMemberImage.cpp; when the effect next steps, for the idle
// frame loop, in Match3Due.cpp.

#include <string>

#include "screens/match3/Match3Effect.h"
#include "sprites/CastMemberImage.h"

class Match3Host;

class SFXCastMemberImage : public CastMemberImage, public Match3Effect {
public:
    // Idle pacing: its end and its falling coin.
    unsigned int NextDueTime(unsigned int now) override;
    SFXCastMemberImage(Match3Host* screen, int priority, const std::string& imageKey, int x, int y,
                       bool isZovorFade);
    ~SFXCastMemberImage() override;

    // ---- Match3Effect ----
    std::string EffectImageKey() override { return _key; }
    bool IsZovorFade() override { return isZovorFade; }
    int EffectX() override { return GetX(); }
    int EffectY() override { return GetY(); }
    void PlayOnce(int frameMs, int delayMs) override;
    void FallTo(int y, int ms) override;
    bool Caught() override { return _caught; }

    void OnLooped() override;
    void Animate(unsigned int now) override;

    bool tingPlayed = false;
    bool isZovorFade;
    Match3Host* screen; // not owned; the screen outlives its effects

private:
    // Leaves the scene once, after telling the screen.
    void Finish();

    std::string _key;
    bool _finished = false;
    bool _caught = false; // a falling coin the scarab took
    // A single-frame picture cannot loop: its pass ends by the clock.
    unsigned int _singleFrameEnd = 0;
};
