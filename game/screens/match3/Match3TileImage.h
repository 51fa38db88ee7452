#pragma once
// Match3TileImage: what the two tiles under a match-3 square share. A press
// captures the pointer without moving the tile, so that a drag that starts
// on an empty square can slide a jewel into it; the drag reports the first
// empty space under the pointer to the screen.
//
// Ownership: made by the screen in its own scene and deleted through it; a
// tile lives as long as its square.

#include <string>

#include "sprites/CastMemberImage.h"

class Match3Host;

class Match3TileImage : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    Match3TileImage(Match3Host* screen, int priority, const std::string& imageKey, int x, int y);
    ~Match3TileImage() override;

    bool MouseDown(int x, int y, int button) override;
    bool MouseDrag(int x, int y) override;

    Match3Host* screen; // not owned; the screen outlives its tiles
};
