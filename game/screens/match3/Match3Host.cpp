/*
 * Default bodies for calls from the board sprites: each passes Board() and this host to the board
 * rule of the same name, with :: reaching past the member that hides it.
 */
#include "screens/match3/Match3Host.h"

#include "scene/Cast.h"
#include "screens/match3/Match3Match.h"

void Match3Host::CheckForUserMatchesPartTwo(int row, int column)
{
    ::CheckForUserMatchesPartTwo(Board(), *this, row, column);
}

void Match3Host::MoveEndedEmptySpace()
{
    ::MoveEndedEmptySpace(Board(), *this);
}

void Match3Host::RemoveFromGoldEarnedAnims(Match3Effect* effect)
{
    ::RemoveFromGoldEarnedAnims(Board(), *this, effect);
}

bool Match3Host::JewelsNotMoving()
{
    return ::JewelsNotMoving(Board(), *this);
}

void Match3Host::EndGame()
{
    ::EndGame(Board(), *this);
}

unsigned int Match3Host::BoardTime()
{
    Cast* scene = BoardCast();
    // Without a scene the time is 0.
    return scene ? scene->GetFrameTime() : 0;
}
