// When the match-3 screen and its own sprite kinds next change anything by
// themselves, for the idle frame loop.
#include "screens/match3/CMButton.h"
#include "screens/match3/CMatch3.h"
#include "screens/match3/Match3Board.h"
#include "screens/match3/SFXCastMemberImage.h"
#include "sprites/DueTime.h"

unsigned int CMatch3::NextDueTime(unsigned int now)
{
    const unsigned int due = HostedDueTime(now);
    if (due == now || !board.squareGrid)
        return due;
    // The board's sequences count the ticks that frames see (a swap's
    // cool-down, fall sounds, the wand's sparkles, the score roll, the end,
    // a rebuild, the no-more-moves notice, the fill and the intro): every
    // frame has work while one of them runs.
    if (finalFlag || board.clickCooldown > 0 || board.pendingFallSounds > 0 || board.isGoldWandArmed ||
        GetPendingScore() > 0 || board.isEndSequence || board.isRebuilding || board.isNoMoreMoves ||
        board.freshFillPending || (board.introPending && board.allJewelsLanded))
        return now;
    // At rest only the hint clock runs: it looks once a second.
    if (board.hintTimerOn)
        return duetime::Earlier(now, due, duetime::NextPeriod(now, Match3Ticks(), 1000));
    return due;
}

unsigned int CMButton::NextDueTime(unsigned int now)
{
    // A freeze or a thaw is taken in the first frame after the condition
    // changed; while frozen the jewel's clock stands.
    const bool freeze = !screen->noToolTipsActive() || !screen->Board().effectSprites.empty();
    if (freeze != _frozen)
        return now;
    if (_frozen)
        return kNeverDue;
    unsigned int due = ImageDueTime(now);
    if (due == now || !isHoverRewinding)
        return due;
    return duetime::Earlier(now, due,
                            _lastFrameTime + static_cast<unsigned int>(_loopSpeed * 3 / 2) +
                                static_cast<unsigned int>(_pendingDelay));
}

unsigned int SFXCastMemberImage::NextDueTime(unsigned int now)
{
    unsigned int due = ImageDueTime(now);
    if (due == now || _finished)
        return due;
    if (_singleFrameEnd != 0)
        due = duetime::Earlier(now, due, _singleFrameEnd);
    // A falling coin looks for its catcher in every frame.
    if (_key == "img_goldCoinFall")
        return now;
    return due;
}
