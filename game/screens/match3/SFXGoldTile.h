#pragma once
// SFXGoldTile: the gold tile of a match-3 square, shown once the square has
// turned gold. When it ends a timed move (the end sequence flies the tiles),
// it counts its arrival with the screen.
//
// Ownership: as Match3TileImage.

#include <string>

#include "screens/match3/Match3TileImage.h"

class SFXGoldTile : public Match3TileImage {
public:
    SFXGoldTile(Match3Host* screen, int priority, const std::string& imageKey, int x, int y);
    ~SFXGoldTile() override;

    void MoveEnded() override;
    void OnLooped() override {}
};
