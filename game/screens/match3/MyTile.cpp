/*
 * Adds no behaviour of its own; construction goes straight to Match3TileImage.
 */
#include "screens/match3/MyTile.h"

MyTile::MyTile(Match3Host* owner, int priority, const std::string& imageKey, int x, int y)
    : Match3TileImage(owner, priority, imageKey, x, y)
{}

MyTile::~MyTile() = default;
