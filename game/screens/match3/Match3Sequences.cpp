/*
 * Drives the board's timed sequences from two calls per frame, one before and one after the
 * screen's sprites run. Each sequence keeps a step, a countdown and the stamp of the last tick
 * seen in Match3Board; its Start or Arm function sets them and the frame calls use them up. The
 * end sequence comes before the rebuild, and while either runs the first call returns false.
 * Otherwise the second call lets the first fill, the intro and the hint timer run in that order,
 * each holding back the next.
 */
#include "screens/match3/Match3Sequences.h"

#include <algorithm>

#include "app/Framework.h"
#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Host.h"
#include "screens/match3/Match3Input.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Match.h"
#include "screens/match3/Match3Moves.h"
#include "screens/match3/Match3States.h"

namespace {

// True once per new tick of the period.
bool NewTick(unsigned int& stamp, unsigned int period)
{
    // With a period of 100, times 1200 to 1299 all give tick 12, so only the first call among them
    // returns true. A jump from 1234 to 1560 goes from tick 12 to 15 and still counts once.
    const unsigned int tick = Match3Ticks() / period;
    if (tick == stamp)
        return false;
    stamp = tick;
    return true;
}

void EndSequenceStep(Match3Board& board, Match3Host& host)
{
    // Kept in a local because the cases move board.endSequenceStep on, while the host must be told
    // the step that was just reached. The tick values set below are waits before the next step, 22
    // being 2.2 seconds.
    const int step = board.endSequenceStep;
    switch (step) {
    case 1:
        board.endSequenceStep = 2;
        board.endSequenceTicks = 22;
        break;
    case 2:
        board.endSequenceStep = 3;
        board.endSequenceTicks = 7;
        break;
    case 3: {
        board.endSequenceStep = 4;
        board.endSequenceTicks = 20;
        const int rows = RowCount(board.squareGrid);
        for (int r = 0; r < rows; ++r)
            for (Match3Square* s : board.squareGrid->rows[static_cast<size_t>(r)]->squares) {
                if (!s->isEnabled || !s->zovor)
                    continue;
                const int x = host.JewelX(s->zovor) + Framework::RandInt(-170, 170);
                // Upper rows get farther targets: with 8 rows the top one starts from 8 * 50 +
                // 1050 = 1450 and the bottom one from 1100, before the random part is added.
                const int y = (rows - r) * 50 + Framework::RandInt(0, 600) + 1050;
                const int ms = Framework::RandInt(0, 1400) + 600;
                host.MoveJewel(s->zovor, x, y, ms, Match3Move::kFlyOff);
            }
        break;
    }
    case 4:
        board.endSequenceStep = 5;
        board.endSequenceTicks = 15;
        break;
    case 5:
        board.endSequenceStep = 6;
        board.endSequenceTicks = 40;
        break;
    // Reached by step 6 of the long sequence and by step 0 of the short one, which therefore has
    // one wait and no host cue. The flag is cleared before the state change, so the next frame no
    // longer enters the sequence.
    default:
        board.isEndSequence = false;
        board.endSequenceTicks = 0;
        host.ChangeBoardState(kStateWon, 1);
        return;
    }
    host.PlayEndSequenceStep(step);
}

void RebuildStep(Match3Board& board, Match3Host& host)
{
    switch (board.rebuildStep) {
    case 0:
        board.rebuildStep = 1;
        board.rebuildTicks = 7;
        host.RebuildBoard(false);
        break;
    case 1:
        board.rebuildStep = 2;
        board.rebuildTicks = 15;
        // Runs 7 ticks after RebuildBoard, on the new squares. Buried jewels are placed before the
        // general fill, the same order as for a fresh level, and the gold count follows once the
        // grid is filled.
        FillBuriedJewels(board, host);
        InitialFillGrid(board, host);
        UpdateNumGoldSquaresLeft(board, host);
        break;
    // The 15 ticks before this step keep isRebuilding set, so AnimateBoardBefore goes on returning
    // false for 1.5 seconds after the fill.
    default:
        board.rebuildStep = 3;
        board.rebuildTicks = 0;
        board.isRebuilding = false;
        break;
    }
}

void IntroStep(Match3Board& board, Match3Host& host)
{
    // Counts 50 ms ticks: Ready leaves at 38 (1.9 s), Go enters at 56 (2.8 s) and leaves at 86
    // (4.3 s), and the clock is released at 95 (4.75 s). Each cue is tested by equality, which
    // works because the counter rises by exactly one per call.
    const int t = board.introTicks;
    if (t == 0) {
        host.PlaySound("AU_READY");
        host.PlayIntroCue(Match3IntroCue::kReadyIn);
    } else if (t == 38) {
        host.PlayIntroCue(Match3IntroCue::kReadyOut);
    } else if (t == 56) {
        host.PlaySound("AU_GO");
        host.PlayIntroCue(Match3IntroCue::kGoIn);
    } else if (t == 86) {
        host.PlayIntroCue(Match3IntroCue::kGoOut);
    } else if (t >= 95) {
        board.introTicks = 0;
        board.introPending = false;
        host.ReleaseClock();
        for (Match3SquareRow* row : board.squareGrid->rows)
            for (Match3Square* s : row->squares)
                if (s->isEnabled && (s->isBuried || s->isTotalBuried)) {
                    // The first buried square whose balloon fits the window.
                    host.OfferBalloon(19, s->x, s->y);
                    if (!host.noToolTipsActive())
                        return;
                }
        // Leaves before the increment below, so introTicks stays 0 for the next intro.
        return;
    }
    ++board.introTicks;
}

} // namespace

void StartEndSequence(Match3Board& board, bool shortOne)
{
    board.isEndSequence = true;
    board.endSequenceStep = shortOne ? 0 : 1;
    board.endSequenceTicks = shortOne ? kEndGameTicks : kEndSequenceFirstTicks;
    // Stamping the current tick makes the countdown start at the next 100 ms boundary, so a first
    // wait of 3 ticks lasts between 200 and 300 ms.
    board.endSequenceTick = Match3Ticks() / 100;
}

void StartRebuild(Match3Board& board)
{
    board.isRebuilding = true;
    board.rebuildStep = 0;
    board.rebuildTicks = 10;
    board.rebuildTick = Match3Ticks() / 100;
}

void ArmFreshFill(Match3Board& board)
{
    board.freshFillPending = true;
    board.freshFillTicks = 0;
    board.freshFillTick = Match3Ticks() / 50;
}

bool AnimateBoardBefore(Match3Board& board, Match3Host& host)
{
    if (board.clickCooldown > 0) {
        // The cooldown counts the clock's ticks, however many a frame spans;
        // its start set the stamp.
        const unsigned int tick = Match3Ticks() / kCooldownTickMs;
        // The cap limits what one long frame can take off, and the second min stops the cooldown
        // at 0: with 2 left and 3 counted it subtracts 2.
        const unsigned int passed = std::min(tick - board.cooldownTick, kCooldownMostTicksPerFrame);
        board.cooldownTick = tick;
        board.clickCooldown -= std::min(int(passed), board.clickCooldown);
    }
    if (board.pendingFallSounds > 0 && NewTick(board.fallSoundTick, 70)) {
        --board.pendingFallSounds;
        host.PlaySound("AU_FALL");
    }
    if (board.isGoldWandArmed && NewTick(board.sparkleTick, 50))
        host.EmitSparkle();
    RollPendingScore(board, host);

    if (board.isEndSequence) {
        // The countdown is only touched on a new tick, and the step reached at 0 loads the next
        // wait. Even the frame that finishes the sequence returns false.
        if (NewTick(board.endSequenceTick, 100) && --board.endSequenceTicks <= 0)
            EndSequenceStep(board, host);
        return false;
    }
    if (board.isRebuilding) {
        if (NewTick(board.rebuildTick, 100) && --board.rebuildTicks <= 0)
            RebuildStep(board, host);
        return false;
    }
    return true;
}

void AnimateBoardAfter(Match3Board& board, Match3Host& host)
{
    // Placed ahead of the check below, so this refill advances even while a balloon is up or
    // effects are alive.
    if (board.isNoMoreMoves)
        StepNoMoreMoves(board, host);
    if (!host.noToolTipsActive() || !board.effectSprites.empty())
        return;
    if (board.freshFillPending) {
        if (NewTick(board.freshFillTick, 50)) {
            // The counter is tested before it is raised, so ticks 1 to 15 only count and the 16th
            // fills the board, about 0.8 seconds after ArmFreshFill.
            if (board.freshFillTicks > 14) {
                board.freshFillPending = false;
                board.freshFillTicks = 0;
                FillBuriedJewels(board, host);
                InitialFillGrid(board, host);
            }
            ++board.freshFillTicks;
        }
        return;
    }
    // Until the jewels have landed the intro does not start, and the hint timer may run instead if
    // it is on.
    if (board.introPending && board.allJewelsLanded) {
        if (NewTick(board.introTick, 50))
            IntroStep(board, host);
        return;
    }
    if (board.hintTimerOn)
        RunHintTimer(board, host);
}
