// A picture of a board square (see SFXGCastMemberImage.h).
#include "screens/board/SFXGCastMemberImage.h"

#include "screens/board/CEJBBoard.h"

// Passes the end of a timed move on to the board, before and after the base class's own handling,
// through the board pointer kept at construction.
SFXGCastMemberImage::SFXGCastMemberImage(CEJBBoard* board, int priority, const std::string& key, int x, int y)
    : CastMemberImage(board->GetScreenCast(), key, x, y, priority, false), _board(board)
{
    SetName("SFXGCastMemberImage");
}

void SFXGCastMemberImage::MoveEnded()
{
    _board->EndGame();
    CastMemberImage::MoveEnded();
    _board->CheckFloatingJewels();
}
