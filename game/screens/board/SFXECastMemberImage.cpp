// The gold-earned flash of a square (see SFXECastMemberImage.h).
#include "screens/board/SFXECastMemberImage.h"

#include "screens/board/CEJBBoard.h"

SFXECastMemberImage::SFXECastMemberImage(CEJBBoard* board, int priority, const std::string& key, int x, int y)
    : CastMemberImage(board->GetScreenCast(), key, x, y, priority, false), _board(board)
{
    SetName("SFXECastMemberImage");
}

void SFXECastMemberImage::OnLooped()
{
    // Must come before SetCast: leaving the scene gets this sprite deleted, and the board's list
    // would then hold a dangling pointer.
    _board->RemoveFromGoldEarnedAnims(this);
    SetCast(nullptr);
}
