/*
 * Builds the menu's title sprites from one table and lets them go again, with a null pointer
 * meaning that the image has yet to be made. Create may therefore be called repeatedly, as it
 * fills only the gaps, and Release clears the pointers so that a later Create starts afresh.
 */
#include "controller/MenuTitles.h"

#include "sprites/CastMemberImage.h"

namespace {

const int kTitleLoopMs = 80;

} // namespace

void MenuTitles::Create(Cast* scene, FrPoint logo)
{
    struct Title {
        CastMemberImage** sprite;
        const char* image;
        FrPoint pos;
        int priority;
        bool loop;
        float scale;
    };
    // Each row carries the address of the member it fills, so the loop below can both test and set
    // that member.
    const Title titles[] = {
        {&titleImage, "title", logo, 10, false, 1.0f},
        {&titleFrame, "title_frame", FrPoint(0, 0), 5, false, 1.0f},
        {&titlePlayGlow, "title_play_glow", FrPoint(324, 532), 11, false, 1.0f},
        {&titleSmallAnim, "title_small_anim", FrPoint(241, 121), 11, true, 1.0f},
        {&titleLargeAnim, "title_large_anim", FrPoint(260, 181), 12, true, 2.0f},
    };
    if (!scene)
        return;
    for (const Title& title : titles) {
        if (*title.sprite)
            continue;
        CastMemberImage* sprite =
            new CastMemberImage(scene, title.image, title.pos.x, title.pos.y, title.priority, false);
        sprite->SetName(title.image);
        if (title.scale != 1.0f)
            sprite->SetScale(title.scale, title.scale);
        sprite->Show();
        if (title.loop)
            sprite->Loop(kTitleLoopMs, -1, 0, 0);
        *title.sprite = sprite;
    }
}

void MenuTitles::Release()
{
    CastMemberImage** titles[] = {&titlePlayGlow, &titleFrame, &titleImage, &titleSmallAnim, &titleLargeAnim};
    for (CastMemberImage** title : titles) {
        if (!*title)
            continue;
        (*title)->DeleteOnRemovedFromCast(true);
        (*title)->SetCast(nullptr);
        *title = nullptr;
    }
}
