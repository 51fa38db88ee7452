// CMatch3 as the host of its board rules (Match3Host, through
// Match3BoardSprites) and of the dialogs that close a level (LevelEndHost):
// the controller's counters, the clock, the scarab, the state machine and
// the drawing the rules ask for. The screen itself, its set-up, its states,
// input and dialogs are in CMatch3.cpp, its balloons in CMatch3Balloons.cpp.
#include "screens/match3/CMatch3.h"

#include "app/Framework.h"
#include "dialogs/CMConfigFile.h"
#include "dialogs/CastMemberDialog.h"
#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanel.h"
#include "media/Channel.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "scene/Cast.h"
#include "screens/match3/CMButton.h"
#include "screens/match3/Match3Input.h"
#include "screens/match3/Match3Sequences.h"
#include "screens/match3/SFXGoldTile.h"
#include "screens/match3/SFXSPARKLECastMemberImage.h"
#include "screens/scarab/AI_ScarabZL.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberCursor.h"
#include "sprites/CastMemberText.h"
#include "state/CDKGameStateData.h"
#include "state/CGameTime.h"
#include "state/Journal_GameStateData.h"
#include "state/PlayerCounters.h"
#include "state/StorylineConfigFile.h"
#include "state/ToolTipFlags.h"
#include "screens/ScreenHost.h"

// ---- the controller's counters ----

int CMatch3::GetPendingScore()
{
    return screenHost->Counters().pendingScore;
}

void CMatch3::AddPendingScore(int points)
{
    screenHost->Counters().pendingScore += points;
}

int CMatch3::RollPendingScore(const ScoreRollTable& steps)
{
    return screenHost->Counters().RollPendingScore(steps);
}

void CMatch3::AddScore(int points)
{
    screenHost->Counters().AddScore(points);
}

// Returned by value, so the caller holds a snapshot that later scoring on the live counters does
// not touch.
PlayerCounters CMatch3::GetLevelEndCounters()
{
    return screenHost->Counters();
}

// Replaces the whole set at once: coins, specials, coin slot and pending score change along with
// the score. Begin from a GetLevelEndCounters copy, or the fields left alone are overwritten too.
void CMatch3::SetLevelEndCounters(const PlayerCounters& counters)
{
    screenHost->Counters() = counters;
}

void CMatch3::RedrawScoreText()
{
    if (CLeftPanel* panel = screenHost->GetLeftPanel())
        panel->UpdateScoreText();
}

void CMatch3::RedrawJewelText()
{
    if (CLeftPanel* panel = screenHost->GetLeftPanel())
        panel->UpdateZovorTextPos();
}

// ShowBalloon refuses a number whose Done flag is set, so marking it here keeps that balloon from
// being offered although it was not shown.
void CMatch3::MarkToolTipDone(int number)
{
    screenHost->ToolTips().SetDone(number, true);
}

int CMatch3::GetPlayVariant()
{
    return screenHost->GetGameVariant();
}

int CMatch3::GetCoinFlyerSlot()
{
    return screenHost->Counters().coinSlot;
}

void CMatch3::SetCoinFlyerSlot(int slot)
{
    screenHost->Counters().coinSlot = slot;
}

int CMatch3::GetNumCoins()
{
    return screenHost->Counters().numCoins;
}

int CMatch3::GetNumSpecials()
{
    return screenHost->Counters().numSpecials;
}

int CMatch3::GetIntuitionLevel()
{
    return screenHost->Counters().intuitionLevel;
}

void CMatch3::LaunchCoinParticle(int /*x*/, int /*y*/, const Match3CoinFlight& /*flight*/)
{
    // The coin reaches the panel at once, and arrives as a flown coin does
    // on this board: the panel shows it, and the third lights a hint slot
    // while one is free.
    screenHost->AddCoin();
    // Passes the special count as it stands after AddCoin, not a value read before it.
    screenHost->RefreshHintCoins(screenHost->Counters().numSpecials);
    screenHost->RefreshCoins();
    // Cleared only after RefreshCoins, so that the refresh still finds a count of 3; the next coin
    // then starts a new set from 0.
    if (screenHost->Counters().numCoins == 3)
        screenHost->Counters().numCoins = 0;
}

// Counts what the panel shows, not what the counter says: a slot must exist, be visible and be
// enabled. Two enabled slots and one hidden one give 2. The counter is used only when there is no
// panel.
int CMatch3::CountLitHintSlots()
{
    CLeftPanel* panel = screenHost->GetLeftPanel();
    if (!panel)
        return screenHost->Counters().numSpecials;
    int lit = 0;
    for (CastMemberButton* slot : panel->hintSlots)
        if (slot && slot->IsVisible() && slot->GetEnabled())
            ++lit;
    return lit;
}

void CMatch3::RefreshHintCoins(int count)
{
    // Through the controller, so that the panel's slots show the new count.
    screenHost->RefreshHintCoins(count < 0 ? 0 : count);
}

// Builds a new StorylineConfigFile on every call, so a caller that needs the number repeatedly
// should keep it.
int CMatch3::GetLevelsCount()
{
    return StorylineConfigFile().LevelsCount();
}

// Without a game state the result is 0, which a caller cannot tell from a stored level of 0.
int CMatch3::GetCurrentLevel()
{
    CDKGameStateData* state = screenHost->GetGameState();
    return state ? state->Level : 0;
}

// Gives the id of the record at the end of the journal's list. On false, for a missing state or
// journal or an empty list, id keeps whatever the caller had in it.
bool CMatch3::GetLastJournalRecordId(std::string& id)
{
    CDKGameStateData* state = screenHost->GetGameState();
    const Journal_GameStateData* journal = state && state->journalState ? state->journalState.get() : nullptr;
    if (!journal || journal->records.empty())
        return false;
    id = journal->records.back().id;
    return true;
}

int CMatch3::DialogOwnerCurrentScreen()
{
    return screenHost->GetCurrentScreenId();
}

// ---- the clock ----

CCommonGameTimer* CMatch3::GameTimer()
{
    CDKGameStateData* state = screenHost->GetGameState();
    if (!state || !state->timePool)
        return nullptr;
    CGameTime* pool = state->timePool.get();
    // The pool can hold timers of other kinds; the cast skips them and the first CCommonGameTimer
    // wins. The clock methods below rely on null meaning that there is no such timer, and then do
    // nothing or report not paused.
    for (int i = 0; i < pool->NumTimers(); ++i)
        if (CCommonGameTimer* clock = dynamic_cast<CCommonGameTimer*>(pool->GetTimer(i)))
            return clock;
    return nullptr;
}

int CMatch3::GetClockRemainingMs()
{
    CDKGameStateData* state = screenHost->GetGameState();
    if (!state || !state->timePool)
        return 0;
    // A missing pool also yields 0, so callers cannot take 0 alone as proof that a clock has run
    // out.
    return state->timePool->GetTime();
}

// Adds to the base time instead of setting it: a base of 60000 and an argument of 5000 give 65000.
// Calling it twice adds twice.
void CMatch3::RaiseClockBaseMs(int ms)
{
    CDKGameStateData* state = screenHost->GetGameState();
    if (!state || !state->timePool)
        return;
    CGameTime* pool = state->timePool.get();
    pool->SetBaseTime(pool->GetBaseTime() + ms);
}

bool CMatch3::IsClockPaused()
{
    CCommonGameTimer* clock = GameTimer();
    return clock && clock->stopped;
}

void CMatch3::PauseClock()
{
    if (CCommonGameTimer* clock = GameTimer())
        clock->Pause();
}

// Touches only a stopped clock, so a second release changes nothing on a running one. The two
// flags belong together: resync is raised exactly when stopped is cleared.
void CMatch3::ReleaseClock()
{
    CCommonGameTimer* clock = GameTimer();
    if (clock && clock->stopped) {
        clock->stopped = false;
        clock->resync = true;
    }
}

// ---- the scarab ----

void CMatch3::ResetScarabForBoard()
{
    if (scarab)
        scarab->ResetForBoard(AI_Scarab::kFlyingWithCoinSheet, SCARAB_PARKED);
}

// A screen without a scarab answers false here and in CatchCoinAt, so callers need no check of
// their own.
bool CMatch3::IsScarabInCoinFlight()
{
    return scarab && scarab->IsFlying();
}

void CMatch3::CarryCoinAway(int x)
{
    if (scarab)
        scarab->CarryCoinAway(x);
}

bool CMatch3::CatchCoinAt(int x, int y)
{
    return scarab && scarab->CatchCoinAt(x, y);
}

// ---- the state machine and the scenes ----

void CMatch3::ChangeBoardState(int state, int delay)
{
    ChangeState(state, delay);
}

int CMatch3::GetBoardState()
{
    return GetState();
}

void CMatch3::ClearSelection()
{
    ClearBoardSelection(board, *this);
}

// Clears the screen of what could still react to the player, then locks the board and its input,
// and starts the end sequence last, when nothing can disturb it. The journal page hidden here
// fades back in at step 5 of PlayEndSequenceStep.
void CMatch3::StartBoardWon()
{
    PauseClock();
    if (journalPageImage)
        journalPageImage->Hide();
    if (selectionMarker)
        selectionMarker->Hide();
    KillToolTips();
    // The skip question leaves its scene (a hidden dialog that stays
    // attached would keep the level-done dialog out).
    if (skipDialog && !skipDialog->IsDetaching())
        skipDialog->DetachDialog();
    board.isBoardLocked = true;
    AllowInput(false);
    AllowClicks(false);
    Music::FadeOut(300);
    StartEndSequence(board, false);
}

// Passes true where StartBoardWon passes false, and shows the journal page at once. It leaves the
// board lock, input, balloons and music as they are, so a caller that needs those changed must see
// to it.
void CMatch3::StartEndGameSequence()
{
    PauseClock();
    StartEndSequence(board, true);
    if (journalPageImage) {
        journalPageImage->SetAlpha(0);
        journalPageImage->Show();
        journalPageImage->FadeShow(255, 1000, nullptr);
    }
    if (completeText)
        completeText->FadeHide(300, nullptr);
}

void CMatch3::ShowSquaresLeft(int squaresLeft)
{
    if (cluesRemainingNum)
        cluesRemainingNum->SetTextNumber(squaresLeft, true);
}

Cast* CMatch3::BoardCast()
{
    return GetScreenCast();
}

Cast* CMatch3::GameCast()
{
    return GetCast();
}

Font* CMatch3::ScoreTextFont()
{
    return mainConfig ? mainConfig->scoreFont : nullptr;
}

// ---- drawing for the rules ----

void CMatch3::ShowSelectionMarker(int x, int y)
{
    if (!selectionMarker)
        return;
    selectionMarker->Move(x, y, false);
    // An earlier FadeSelectionMarker may have left the marker transparent, so full opacity is
    // restored before it is shown.
    selectionMarker->SetAlpha(255);
    selectionMarker->Show();
    selectionMarker->Loop(board.animation.selectionMarkerLoopTime, -1, 0, 0);
}

void CMatch3::HideSelectionMarker()
{
    if (selectionMarker)
        selectionMarker->Hide();
}

void CMatch3::FadeSelectionMarker(bool in)
{
    if (!selectionMarker)
        return;
    if (in)
        selectionMarker->FadeShow(255, 250, nullptr);
    else
        selectionMarker->FadeHide(250, nullptr);
}

// Only the sprite may be missing; the jewel record itself must not be null.
void CMatch3::FadeJewel(Match3Zovor* zovor, bool in, int ms)
{
    if (!zovor->sprite)
        return;
    if (in)
        zovor->sprite->FadeShow(255, static_cast<unsigned int>(ms), nullptr);
    else
        zovor->sprite->FadeHide(static_cast<unsigned int>(ms), nullptr);
}

void CMatch3::EndJewelDrag(Match3Zovor* zovor)
{
    CMButton* b = zovor->sprite;
    if (!b)
        return;
    // Dragging and tracking end before the release is sent, so the button gets it as one that is
    // no longer being dragged. The made-up release of button 1 lies 10 pixels in from the sprite's
    // top left corner.
    b->CancelDragging();
    b->CancelTracking();
    b->MouseUp(b->GetX() + 10, b->GetY() + 10, 1);
}

void CMatch3::SetCursor(int number)
{
    Framework* app = Framework::GetApp();
    if (app && app->GetCursor())
        app->GetCursor()->SetCursor(number);
}

int CMatch3::PlayLoopedSound(const std::string& name, int loops)
{
    return Sound::Play(name, loops, nullptr, -1, 1);
}

void CMatch3::StopChannel(int channel)
{
    Channel::StopChannel(channel);
}

void CMatch3::ShimmerJewel(Match3Zovor* zovor)
{
    if (zovor->sprite)
        zovor->sprite->Loop(board.animation.shimmerAnimTime, board.animation.shimmerAnimCount, 0,
                            board.animation.shimmerAnimEndLoopDelay);
}

// The image is made on the first showing and kept: going out only shrinks and fades it, so the
// next showing reuses it.
void CMatch3::ShowNoMoreMoves(bool in)
{
    if (!in) {
        if (noMoreMovesImage) {
            noMoreMovesImage->ScaleTo(0.2f, 600, nullptr);
            noMoreMovesImage->FadeHide(600, nullptr);
        }
        return;
    }
    if (!noMoreMovesImage) {
        noMoreMovesImage = new CastMemberImage(GetCast(), "img_nomoremoves", 0, 0, 6, false);
        noMoreMovesImage->SetScaleOriginCentered(true);
    }
    // Scale, place and zero opacity are set before Show, so the image does not flash at its old
    // size or place. It is fully opaque after 400 ms but goes on growing until 700 ms.
    noMoreMovesImage->SetScale(0.3f, 0.3f);
    CenterOnBoard(noMoreMovesImage);
    noMoreMovesImage->SetAlpha(0);
    noMoreMovesImage->Show();
    noMoreMovesImage->ScaleTo(1.0f, 700, nullptr);
    noMoreMovesImage->FadeShow(255, 400, nullptr);
}

// Hides the image at once, unlike ShowNoMoreMoves(false), which takes 600 ms.
void CMatch3::HideNoMoreMoves()
{
    if (noMoreMovesImage)
        noMoreMovesImage->Hide();
}

void CMatch3::FadeOverlay(Match3Zovor* zovor, bool extra, int ms)
{
    CMButton* overlay = extra ? zovor->extraBuriedSprite : zovor->buriedSprite;
    if (overlay)
        overlay->FadeHide(static_cast<unsigned int>(ms), nullptr);
}

void CMatch3::EmitSparkle()
{
    Cast* scene = GetCast();
    CastMember* cursor = scene ? scene->GetCursor() : nullptr;
    if (!cursor)
        return;
    // Each axis gets its own offset of up to 30 pixels, so a cursor at x 400 puts the sparkle
    // between 370 and 430.
    const int x = cursor->GetX() + Framework::RandInt(-30, 30);
    const int y = cursor->GetY() + Framework::RandInt(-30, 30);
    SFXSPARKLECastMemberImage* sparkle = new SFXSPARKLECastMemberImage(this, 20, "img_specialParticle", x, y);
    sparkle->Loop(100, 1, 0, 0);
    // The sprite deletes itself on leaving its scene, so the list entry added next does not own it
    // and must not be used after that.
    sparkle->DeleteOnRemovedFromCast(true);
    sparkles.push_back(sparkle);
}

void CMatch3::PlayIntroCue(Match3IntroCue cue)
{
    CastMemberImage* text =
        cue == Match3IntroCue::kReadyIn || cue == Match3IntroCue::kReadyOut ? readyText : goText;
    if (!text)
        return;
    switch (cue) {
    case Match3IntroCue::kReadyIn:
    case Match3IntroCue::kGoIn: {
        const bool ready = cue == Match3IntroCue::kReadyIn;
        // Full scale is restored before centring, so a scale left from an earlier cue has no part
        // in the placing. The small starting scale is set afterwards: 0.4 growing for 800 ms for
        // the ready text, 0.7 for 600 ms for the other.
        text->SetScale(1.0f, 1.0f);
        CenterOnBoard(text);
        text->SetAlpha(0);
        text->Show();
        text->FadeShow(255, 400, nullptr);
        text->SetScale(ready ? 0.4f : 0.7f, ready ? 0.4f : 0.7f);
        text->ScaleTo(1.0f, ready ? 800 : 600, nullptr, kTimeTransformRattleEnd3, 1.0f);
        break;
    }
    case Match3IntroCue::kReadyOut:
        text->FadeHide(400, nullptr);
        break;
    case Match3IntroCue::kGoOut:
        // Slides out at its present height to x 810, beyond the right screen edge of 799 that the
        // balloons use.
        text->MoveTo(810, text->GetY(), 400, kTimeTransformLogThenLinear, 1.0f);
        break;
    }
}

// Step 3 has no case and draws nothing. Steps 4 and 5 read the grid without a check, so it must
// exist by then.
void CMatch3::PlayEndSequenceStep(int step)
{
    switch (step) {
    case 1:
        // If step 1 comes again while the text is still growing, neither the sound nor the
        // animation starts over.
        if (completeText && !completeText->IsScaling()) {
            PlaySound("AU_EJB_SOLVE");
            completeText->SetScale(1.0f, 1.0f);
            CenterOnBoard(completeText);
            completeText->SetAlpha(0);
            completeText->Show();
            completeText->FadeShow(255, 600, nullptr);
            completeText->SetScale(0.5f, 0.5f);
            completeText->ScaleTo(1.0f, 1500, nullptr, kTimeTransformRattleEnd3, 1.0f);
        }
        break;
    case 2:
        if (completeText)
            completeText->FadeHide(300, nullptr);
        break;
    case 4:
        for (Match3SquareRow* row : board.squareGrid->rows)
            for (size_t c = 0; c < row->squares.size(); ++c) {
                Match3Square* s = row->squares[c];
                if (!s->goldTile)
                    continue;
                int r = 0;
                // Looks up the row's index, which the outer loop does not carry.
                for (size_t i = 0; i < board.squareGrid->rows.size(); ++i)
                    if (board.squareGrid->rows[i] == row)
                        r = static_cast<int>(i);
                // The third argument grows by 60 for each diagonal away from the first square: row
                // 2, column 3 gives 60 * 5 = 300, the same as row 3, column 2.
                s->goldTile->Loop(60, 1, 60 * (r + static_cast<int>(c)), 0);
            }
        break;
    case 5:
        // A random share on top of 650 ms gives the tiles different fade times, so they do not all
        // vanish together.
        for (Match3SquareRow* row : board.squareGrid->rows)
            for (Match3Square* s : row->squares)
                if (s->goldTile)
                    s->goldTile->FadeHide(static_cast<unsigned int>(650 + Framework::RandInt(1, 200)),
                                          nullptr);
        if (journalPageImage) {
            journalPageImage->SetAlpha(0);
            journalPageImage->Show();
            journalPageImage->FadeShow(255, 1000, nullptr);
        }
        break;
    default:
        break;
    }
}
