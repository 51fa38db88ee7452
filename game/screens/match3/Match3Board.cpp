/*
 * Frees the board's records, the grid's contents before the grid itself, and reads ticks.
 */
#include "screens/match3/Match3Board.h"

#include "sprites/CastMember.h"

unsigned int Match3Ticks()
{
    return CastMember::GetTicks();
}

Match3Board::~Match3Board()
{
    DeleteGridRecords(squareGrid);
    delete squareGrid;
    for (EmptySpace* e : emptySpaces)
        delete e;
}
