#include "screens/CMTarsiScreen.h"

#include "dialogs/CastMemberDialog.h"
#include "foundation/Dimension.h"
#include "hud/CLeftPanel.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "screens/ScreenHost.h"

CMTarsiScreen::CMTarsiScreen(ScreenHost* host)
    : CastMemberAnimationManager(host->GetFramework(), host->GetCast(), Dimension(kWidth, kHeight), 0, 0,
                                 kPriority, false),
      screenHost(host)
{
    UseTransparency(false);
    // The hosted scene shows the host's empty picture as its background; a
    // screen draws its own. The host keeps and deletes the picture.
    if (Cast* hosted = GetScreenCast())
        if (hosted->GetBackground())
            hosted->SetBackground(static_cast<Image*>(nullptr));
}

CMTarsiScreen::~CMTarsiScreen() = default;

int CMTarsiScreen::PrepareForDestroy()
{
    Cast* hosted = GetScreenCast();
    if (!hosted)
        return 0;
    std::list<CastMember*>& members = hosted->GetCastMembers();
    while (!members.empty()) {
        // Leaving for no scene queues the sprite on the scene's removed list,
        // which deletes it at the end of the cycle.
        CastMember* member = members.back();
        member->DeleteOnRemovedFromCast(true);
        if (member->GetCast() == hosted)
            member->SetCast(nullptr);
        else
            hosted->Remove(member, false);
    }
    return 1;
}

Cast* CMTarsiScreen::GetScreenCast()
{
    AnimationManager* hosted = GetSecondaryAnim();
    return hosted ? hosted->GetCast() : nullptr;
}

void CMTarsiScreen::ActivateScreen(bool on)
{
    if (on == screenActive)
        return;
    screenActive = on;
    OnActivateScreen(on);
}

void CMTarsiScreen::OnActivateScreen(bool on)
{
    if (on) {
        StartAnimationManager();
        SetCast(screenHost->GetCast());
    } else {
        StopAnimationManager();
        SetCast(nullptr);
    }
    screenHost->DriveGameTimer(this, on);
}

bool CMTarsiScreen::GroupSafeDelete()
{
    return CastMember::GroupSafeDelete();
}

CCommonGameTimer* CMTarsiScreen::GameClock()
{
    CLeftPanel* panel = screenHost->GetLeftPanel();
    return panel ? panel->gameTimer : nullptr;
}

void CMTarsiScreen::DetachAtOnce(CastMemberDialog* dialog)
{
    if (!dialog)
        return;
    if (!dialog->IsDetaching())
        dialog->DetachDialog();
    Cast* scene = dialog->GetCast();
    if (scene && scene->GetDialog() == dialog)
        scene->AttachDialog(nullptr, false, false);
}
