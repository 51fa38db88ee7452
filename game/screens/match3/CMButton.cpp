#include "screens/match3/CMButton.h"

#include "app/Framework.h"
#include "foundation/Rectangle.h"
#include "scene/Cast.h"
#include "screens/match3/Match3Board.h"
#include "screens/match3/Match3Host.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3States.h"
#include "sprites/DraggingListener.h"

CMButton::CMButton(Match3Host* owner, int priority, const std::string& name, const std::string& imageKey,
                   int x, int y, int cellRow, int cellColumn, int type, bool isBuried)
    : CastMemberImage(owner->BoardCast(), imageKey, x, y, priority, false),
      row(cellRow),
      column(cellColumn),
      zovorType(type),
      buried(isBuried),
      screen(owner)
{
    SetName(name);
    _curTime = screen->BoardTime();
    AllowInput(true);
    AllowClicks(true);
}

CMButton::~CMButton() = default;

CastMember* CMButton::MoveTo(int x, int y, unsigned int ms, bool useSpeed, float speed, bool toEmptySpace)
{
    movesToEmptySpace = toEmptySpace;
    return CastMember::MoveTo(x, y, ms, useSpeed, speed);
}

CastMember* CMButton::MoveTo(int x, int y, unsigned int ms, TimeTransform kind, float multiplier)
{
    MoveTo(x, y, ms, false, 10.0f, false);
    return CastMember::MoveTo(x, y, ms, kind, multiplier);
}

CastMember* CMButton::MoveTo(int x, int y, unsigned int ms, double* table, float multiplier, int points)
{
    MoveTo(x, y, ms, false, 10.0f, false);
    return CastMember::MoveTo(x, y, ms, table, multiplier, points);
}

bool CMButton::MouseDown(int x, int y, int button)
{
    (void)button;
    if (screen->OnToolTip(x, y))
        return false;
    screen->zovorButtonPicked(row, column, buried);
    if (buried)
        return true;
    // The jewel stays where it is; a release must find nothing to go back to.
    RecordPress(x, y);
    BeginDragOrTrack();
    return true;
}

bool CMButton::MouseUp(int x, int y, int button)
{
    // The screen may have started a swap since the press: never glide or
    // snap the jewel back to where it was pressed.
    SetPrevPosition(GetX(), GetY());
    return CastMemberImage::MouseUp(x, y, button);
}

bool CMButton::MouseDrag(int x, int y)
{
    screen->zovorButtonDragged(row, column, x, y);
    if (!_dragging && _cast && !_cast->ModalDialogUp() && _trackPosition != 0)
        _trackPosition = OnPixel(x, y) ? 1 : 2;
    return true;
}

bool CMButton::MouseMove(int x, int y, bool over)
{
    (void)x;
    (void)y;
    Match3Board& board = screen->Board();
    if (screen->IsRebuilding() || screen->IsClockPaused() || !board.acceptsMoves || board.awaitingSettle ||
        screen->GetBoardState() == kStateResolve) {
        SetFrame(0, 0);
        if (board.awaitingSettle && screen->JewelsNotMoving())
            board.awaitingSettle = false;
        return true;
    }
    if (buried)
        return true;
    if (!over || screen->IsNoMoreMoves()) {
        isHoverRewinding = true;
        StopLoopingHere();
        isHoverPlaying = false;
        Repaint();
        return true;
    }
    if (GetNumFrames() > 1) {
        screen->PlaySound("AU_ZOVOR_MOUSEOVER");
        if (zovorType == 1000)
            hoverTargetFrame = 2;
        else if (zovorType >= 1001 && zovorType <= 1009)
            hoverTargetFrame = 3;
        isHoverPlaying = true;
        isHoverRewinding = false;
        Loop(50, 1, 0, 0);
    }
    Repaint();
    return true;
}

void CMButton::MoveEnded()
{
    if (movesToEmptySpace)
        screen->MoveEndedEmptySpace();
    else
        screen->CheckForUserMatchesPartTwo(row, column);
    Match3Board& board = screen->Board();
    if (board.landingSoundPending && playsLandingSound) {
        board.landingSoundPending = false;
        const int n = Framework::RandInt(1, 6);
        screen->PlaySound("AU_GEMLAND" + std::to_string(n >= 1 && n <= 6 ? n : 1));
    }
    playsLandingSound = false;
    CastMember::MoveEnded();
}

void CMButton::StepLoop(unsigned int now)
{
    if (!isHoverPlaying || GetSequenceLength() > 0) {
        StepFrameLoop(now, FrameStep());
        return;
    }
    // The hover plays up to its target frame and rests there; it holds its
    // frame while the board is rebuilt or its clock stands.
    FrameStep hover;
    hover.by = screen->IsRebuilding() || screen->IsClockPaused() ? 0 : 1;
    hover.end = hoverTargetFrame;
    hover.restFrame = hoverTargetFrame;
    if (StepFrameLoop(now, hover) && !GetLooping())
        isHoverPlaying = false;
}

void CMButton::Animate(unsigned int now)
{
    StepLoop(now);
    if (isHoverRewinding && now >= _lastFrameTime + static_cast<unsigned int>(_loopSpeed * 3 / 2) +
                                       static_cast<unsigned int>(_pendingDelay)) {
        RestartLoopClock(now);
        if (GetFrame() > 0) {
            SetFrame(GetFrame() - 1, 0);
        } else {
            isHoverRewinding = false;
            SetFrame(0, 0);
        }
    }
    if (!screen->noToolTipsActive() || !screen->Board().effectSprites.empty()) {
        // The jewel's own clock stands while it is frozen, as a paused
        // sprite's does: a move or fade started meanwhile (the refill that
        // the last effect's end starts, say) begins when the jewel thaws.
        if (!_frozen) {
            _frozen = true;
            _frozenSince = now;
            _curTime = now;
        }
        return;
    }
    if (_frozen) {
        Thaw(now);
    }
    CastMember::Animate(now);
}

void CMButton::Thaw(unsigned int now)
{
    _frozen = false;
    _curTime = now;
    // Moves, fades and cues go on from where they stood. The frame loop is
    // left alone: it kept running through the freeze.
    CastMember::AdjustPauseTimes(now - _frozenSince);
    if (_cycling)
        _cycleStartTime += now - _frozenSince;
}

void CMButton::Paint(Canvas* canvas, Rectangle* clip)
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    if (buried || flyingOff || !BoardArea(screen->Board().squareGrid, x, y, w, h)) {
        CastMemberImage::Paint(canvas, clip);
        return;
    }
    Rectangle shown(static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Sint16>(w),
                    static_cast<Sint16>(h));
    if (clip)
        shown.Intersect(*clip);
    if (shown.IsEmpty())
        return;
    CastMemberImage::Paint(canvas, &shown);
}

void CMButton::AdjustPauseTimes(unsigned int ms)
{
    CastMemberImage::AdjustPauseTimes(ms);
    // A scene pause inside a freeze is shifted here already; the thaw must
    // not shift it a second time.
    if (_frozen && Pauseable())
        _frozenSince += ms;
}

CastMemberImage* CMButton::Loop(int speed, int times, int firstDelay, int loopDelay)
{
    CastMemberImage::Loop(speed, times, firstDelay, loopDelay);
    // The frame loop runs on the scene's time even while the jewel is
    // frozen, so it counts from the frame under way, not from the freeze.
    if (_frozen)
        RestartLoopClock(screen->BoardTime());
    return this;
}
