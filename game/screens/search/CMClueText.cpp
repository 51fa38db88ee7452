/*
 * Moves the lines of the clue list and runs their going-away script. MoveUp only adds to
 * pendingOffset and schedules the slide state; DoState later turns the sum into a target and
 * starts the movement. MoveUp, JumpUp and GoAway first finish a running slide, so they start from
 * a settled position.
 */
#include "screens/search/CMClueText.h"

#include <memory>

#include "foundation/ConfigFile.h"
#include "screens/search/CSearchConfigFile.h"
#include "screens/search/CSearchScreen.h"

namespace {

std::unique_ptr<ConfigFile>& SharedAnimation()
{
    static std::unique_ptr<ConfigFile> shared;
    return shared;
}

} // namespace

CMClueText::CMClueText(CSearchScreen* owner, Cast* scene, const std::string& text, Font* font,
                       const Color& colour, int x, int y, int priority, int width, int spacing)
    : CastMemberTextImage(scene, text, font, colour, x, y, priority, width, spacing),
      screen(owner),
      targetY(y)
{
    SetName("CMClueText");
}

// The folder is read only when the file is made, so a changed search folder takes effect after
// ReleaseSharedAnimationCfg.
ConfigFile* CMClueText::GetSharedAnimationCfg()
{
    std::unique_ptr<ConfigFile>& shared = SharedAnimation();
    if (!shared) {
        shared.reset(
            new ConfigFile("cfg/animations/" + CSearchScreen::SearchFolder() + "/ClueTextAnimations.cfg"));
        shared->AllowFlushes(false);
    }
    return shared.get();
}

// Pointers handed out earlier dangle after this call.
void CMClueText::ReleaseSharedAnimationCfg()
{
    SharedAnimation().reset();
}

// A slide from 100 to 80 caught at 90 jumps to 80; otherwise the next offset would count from 90.
void CMClueText::FinishMove()
{
    if (IsMoving())
        Move(GetX(), targetY, true);
}

void CMClueText::MoveUp(int delay)
{
    FinishMove();
    pendingOffset -= screen->GetSettings()->lineSpacing;
    ChangeState(kSlideState, delay);
}

void CMClueText::JumpUp()
{
    FinishMove();
    // Takes over any offset still waiting. A slide state scheduled earlier then finds an offset of
    // 0 and keeps the line where it is.
    targetY = GetY() + pendingOffset - screen->GetSettings()->lineSpacing;
    pendingOffset = 0;
    Move(GetX(), targetY, true);
}

void CMClueText::GoAway(int delay)
{
    FinishMove();
    // The script's done state takes the line out of its scene, which
    // deletes it then.
    DeleteOnRemovedFromCast(true);
    ContinueAnimation(GetSharedAnimationCfg(), this, kGoAwayState, delay);
}

void CMClueText::DoState(int state)
{
    CastMemberTextImage::DoState(state);
    if (state != kSlideState)
        return;
    // With a spacing of 20, two MoveUp calls before this state leave -40, so a line at 100 slides
    // once to 60.
    targetY = GetY() + pendingOffset;
    MoveTo(GetX(), targetY, unsigned(screen->GetSettings()->moveUpTime), false, 10.0f);
    pendingOffset = 0;
}

void CMClueText::Cue(CastMember* member, int code, int value)
{
    CastMemberTextImage::Cue(member, code, value);
}
