// When the scene's sprites next change by themselves, for the idle frame loop.
#include "scene/Cast.h"

#include "media/Canvas.h"
#include "scene/AnimationManager.h"
#include "scene/CastWalk.h"
#include "scene/SceneWork.h"
#include "sprites/CastMember.h"

Rectangle Cast::Stage()
{
    const Canvas* canvas = _host ? _host->CastCanvas() : nullptr;
    if (!canvas || canvas->GetW() <= 0 || canvas->GetH() <= 0)
        return Rectangle(0, 0, 0, 0);
    return Rectangle(0, 0, Sint16(canvas->GetW()), Sint16(canvas->GetH()));
}

unsigned int Cast::NextDueTime(unsigned int now, bool paused, bool shown)
{
    // The frame-rate line changes with every measurement.
    if (_showFps)
        return now;
    unsigned int due = CastMember::kNeverDue;
    unsigned int dueIn = CastMember::kNeverDue; // milliseconds from now
    // Nothing of a hidden sprite is seen, nor of one whose own steps change
    // nothing, only what an opaque modal dialog covers or only what lies off
    // the scene's picture (a beetle turning off the page before it comes
    // in): only its work beyond its own picture wakes the loop.
    const bool dialogUp = ModalDialogUp();
    const unsigned int stamp = scenework::Stamp();
    const Rectangle stage = Stage();
    auto offStage = [&](const Rectangle& r) { return stage.w > 0 && !r.Intersects(stage); };
    auto unseen = [&](CastMember* member) {
        if (!shown || !member->VisibleFlag())
            return true;
        const Rectangle change = member->OwnChangeArea();
        return change.w <= 0 || change.h <= 0 || offStage(change) ||
               (dialogUp && HiddenByModalDialog(member, change));
    };
    auto consider = [&](CastMember* member) {
        unsigned int when = member->KeptDueTime(now, stamp);
        if (when == CastMember::kNeverDue || when - now >= dueIn)
            return;
        if (unseen(member)) {
            when = member->UnseenDueTime(now);
            if (when == CastMember::kNeverDue || when - now >= dueIn)
                return;
        }
        dueIn = when - now;
        due = when;
    };
    castwalk::WalkAhead(Order(), [&](CastMember* member) {
        // A paused scene steps only the sprites that never pause; a hosted
        // scene runs on (in its own pause) whether its sprite steps or not.
        if (paused && member->Pauseable()) {
            AnimationManager* hosted = member->HostedManager();
            const uint32_t hostedIn =
                hosted ? hosted->DueIn(shown && member->VisibleFlag()) : AnimationManager::kNothingDue;
            if (hostedIn != AnimationManager::kNothingDue && hostedIn < dueIn) {
                dueIn = hostedIn;
                due = now + hostedIn;
            }
            return dueIn != 0;
        }
        consider(member);
        return dueIn != 0;
    });
    if (dueIn == 0)
        return now;
    if (!_pixelated && _cursor && shown)
        consider(_cursor);
    return dueIn == 0 ? now : due;
}
