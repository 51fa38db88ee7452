// An in-laid border jewel (see LaidZovor.h).
#include "screens/board/LaidZovor.h"

#include "screens/board/CEJBBoard.h"

LaidZovor::LaidZovor(CEJBBoard* board, const std::string& key, int id, int x, int y, int priority)
    : CastMemberButton(board->GetScreenCast(), key, id, x, y, priority), _board(board)
{
    SetName("LaidZovor");
    AllowClicks(true);
    AllowInput(true);
}

// IsAToolTipVisible answers true when no balloon is up, so the two tests complement each other:
// with only balloon 3 showing both are false and the gate is shut.
bool LaidZovor::InputGateOpen()
{
    EJBBoardHost* host = _board->GetHost();
    return host->IsBalloonVisible(8) || host->IsAToolTipVisible();
}

bool LaidZovor::MouseDown(int x, int y, int button)
{
    // Returns true without calling the base, so the button never learns of the press; MouseUp does
    // the same.
    if (!InputGateOpen())
        return true;
    return CastMemberButton::MouseDown(x, y, button);
}

bool LaidZovor::MouseUp(int x, int y, int button)
{
    if (!InputGateOpen())
        return true;
    return CastMemberButton::MouseUp(x, y, button);
}

void LaidZovor::OnMouseEnter(int x, int y)
{
    // The base handler would change the frame and wipe out the lit one. MouseDown and MouseUp have
    // no such guard, so a lit jewel still passes clicks on.
    if (!FramesFrozen())
        CastMemberButton::OnMouseEnter(x, y);
}

void LaidZovor::OnMouseExit(int x, int y)
{
    if (!FramesFrozen())
        CastMemberButton::OnMouseExit(x, y);
}

void LaidZovor::OnMouseDown(int x, int y, int button)
{
    if (!FramesFrozen())
        CastMemberButton::OnMouseDown(x, y, button);
}

void LaidZovor::OnMouseUp(int x, int y, int button)
{
    if (!FramesFrozen())
        CastMemberButton::OnMouseUp(x, y, button);
}

void LaidZovor::OnMouseOver(int x, int y, bool over)
{
    if (!FramesFrozen())
        CastMemberButton::OnMouseOver(x, y, over);
}
