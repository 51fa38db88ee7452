// What the left panel's counters share (see HudCounter.h).
#include "hud/HudCounter.h"

#include "foundation/ConfigFile.h"
#include "hud/HudHost.h"
#include "hud/HudSprite.h"
#include "scene/Cast.h"
#include "sprites/CastMemberImage.h"

HudCounter::HudCounter(HudHost* hudHost, const char* name, const char* effectScript)
    : CastMember(hudHost->GetHudCast(), 0, 0, kPriority),
      host(hudHost),
      scene(hudHost->GetHudCast()),
      sfxConfig(new ConfigFile(effectScript))
{
    SetName(name);
    lastTime = GetCurTime();
    sfxConfig->AllowFlushes(false);
}

HudCounter::~HudCounter()
{
    // A scene that is being destroyed has forgotten the counter and deletes
    // the digits itself.
    if (GetCast()) {
        ReleaseRow(digits);
        ReleaseImage(sfxImage);
        sfxImage = nullptr;
    }
    delete sfxConfig;
}

void HudCounter::ReleaseImage(CastMemberImage* image)
{
    if (!image)
        return;
    RemoveFromGroup(image);
    hud::ReleaseSprite(image);
}

void HudCounter::ReleaseRow(std::vector<CastMemberImage*>& row)
{
    for (CastMemberImage* image : row)
        ReleaseImage(image);
    row.clear();
}

void HudCounter::PlayEffect(const char* sheet, int x, int y)
{
    ReleaseImage(sfxImage);
    sfxImage = new CastMemberImage(scene, sheet, 0, 0, kEffectPriority, false);
    sfxImage->CenterAt(x, y, false);
    // The pause menu dims the scene under it; an effect of the panel would
    // stand bright over the dimmed picture. It waits out the pause hidden
    // and plays on where it stood.
    sfxImage->HideOnPause(true);
    sfxImage->ContinueAnimation(sfxConfig, nullptr, 0, 1);
}

CastMember* HudCounter::Show()
{
    CastMember::Show();
    // The base refuses an empty rectangle; the counter has no picture.
    if (_cast)
        _visible = true;
    UpdateText();
    return this;
}

CastMember* HudCounter::Hide()
{
    CastMember::Hide();
    UpdateAllTexts();
    return this;
}

void HudCounter::OnMove(int x, int y, bool moving)
{
    (void)x;
    (void)y;
    (void)moving;
    UpdateAllTexts();
}
