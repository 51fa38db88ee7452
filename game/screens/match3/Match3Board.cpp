#include "screens/match3/Match3Board.h"

Match3Board::~Match3Board()
{
    DeleteGridRecords(squareGrid);
    delete squareGrid;
    for (EmptySpace* e : emptySpaces)
        delete e;
}
