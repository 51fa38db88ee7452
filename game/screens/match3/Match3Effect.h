#pragma once
// Match3Effect: what the board rules need of a short-lived effect sprite (a
// gold-tile flash, a jewel or coin fade, a buried burst, a wand blast, a
// falling coin, a dust puff). SFXCastMemberImage implements it; the tests use
// plain records. The rules keep effects in the board's lists only while they
// run; the scene owns and deletes them once they leave it.

#include <string>

class Match3Effect {
public:
    virtual ~Match3Effect() = default;

    // The image key the effect was made with ("img_goldCoinFade", ...).
    virtual std::string EffectImageKey() = 0;
    // The fade-out of a matched jewel or coin (or a falling coin).
    virtual bool IsZovorFade() = 0;
    virtual int EffectX() = 0;
    virtual int EffectY() = 0;
    // One pass of its frames at frameMs per frame after delayMs; deleted when
    // it leaves the scene, which it does when the pass is done.
    virtual void PlayOnce(int frameMs, int delayMs) = 0;
    // A falling coin: one pass at 35 ms per frame while it falls to y in ms
    // (logarithmic to 60 %, then linear).
    virtual void FallTo(int y, int ms) = 0;
    // A falling coin that the scarab caught on its way down: it carries the
    // coin off instead of the purse getting it.
    virtual bool Caught() { return false; }
};
