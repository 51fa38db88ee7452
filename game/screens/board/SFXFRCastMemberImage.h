#pragma once
// SFXFRCastMemberImage: one tile of a floating jewel. It shows the tile's
// outline ("img_goldTileT") while the jewel is carried, and blinks red
// ("img_redTile") when the tile does not lie on a square; when the blink
// ends it hides, parks at (-40, -40) and has the board recount.
//
// Ownership: made and deleted by the board, through the scene's deferred
// removal; the board outlives it.

#include <string>

#include "sprites/CastMemberImage.h"

class CEJBBoard;

class SFXFRCastMemberImage : public CastMemberImage {
public:
    static constexpr int kParkedX = -40;
    static constexpr int kParkedY = -40;

    SFXFRCastMemberImage(CEJBBoard* board, int priority, const std::string& key, int x, int y);
    ~SFXFRCastMemberImage() override = default;

    // Blinks 'times' times between its picture and 'image', 'interval' ms
    // apart, shown.
    virtual void FlashRed(int times, int interval, const std::string& image);
    // The end of a blink (or a blink cut short while its jewel is carried,
    // with restoreImage): the outline back when it was red, hidden, parked,
    // and a recount.
    virtual void OnFlashed(bool restoreImage);

    void Animate(unsigned int now) override;
    // Its picture's own due time and the next step of a blink.
    unsigned int NextDueTime(unsigned int now) override;

    bool IsFlashing() const { return flashing; }
    void StopRedFlash() { flashing = false; }

protected:
    CEJBBoard* _board; // not owned; outlives the sprite
    bool flashing = false;
    int flashesLeft = 0;
    unsigned int lastFlashTime = 0;
    int flashInterval = 0;
    std::string flashImage;
};
