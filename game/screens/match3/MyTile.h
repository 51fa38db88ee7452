#pragma once
// MyTile: the wooden tile of a match-3 square, shown while the square is not
// gold. It shows its own 38 by 38 piece of the board picture once the board
// has cut the pieces.
//
// Ownership: as Match3TileImage; the piece it is given becomes its own.

#include <string>

#include "screens/match3/Match3TileImage.h"

class MyTile : public Match3TileImage {
public:
    MyTile(Match3Host* screen, int priority, const std::string& imageKey, int x, int y);
    ~MyTile() override;
};
