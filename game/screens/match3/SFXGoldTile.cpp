/*
 * Reports each finished move of a gold tile through the screen's EndGame, then runs CastMember's
 * own handling.
 */
#include "screens/match3/SFXGoldTile.h"

#include "screens/match3/Match3Host.h"

SFXGoldTile::SFXGoldTile(Match3Host* owner, int priority, const std::string& imageKey, int x, int y)
    : Match3TileImage(owner, priority, imageKey, x, y)
{}

SFXGoldTile::~SFXGoldTile() = default;

void SFXGoldTile::MoveEnded()
{
    screen->EndGame();
    CastMember::MoveEnded();
}
