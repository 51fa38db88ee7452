#pragma once
// HudCounter: what the left panel's two counters share, the countdown clock
// (CCommonGameTimer) and the donation box (CCommonDonationBox). A counter is
// a sprite without a picture in the controller's scene, at the place its
// reader gives; it draws its value with digit images of that scene, around
// its own position, and plays its effect animation there. It is shown and
// hidden like any sprite: its digits follow it, and so they do when it moves.
//
// Ownership: the counter owns its effect script and the sprites it made (the
// digits and the effect); it lets them go only while it still belongs to its
// scene, since a scene that is destroyed deletes them itself. Each counter
// is also its pool's agent, and removes itself from the pool in its own
// destructor (see CGamePoolAgent.h). Main thread only.

#include <vector>

#include "sprites/CastMember.h"

class CastMemberImage;
class ConfigFile;
class HudHost;

class HudCounter : public CastMember {
public:
    static constexpr int kPriority = 5;
    static constexpr int kDigitPriority = 25;
    static constexpr int kEffectPriority = 2;

    ~HudCounter() override;

    // Draws the counter's value with its digit images.
    virtual void UpdateText() = 0;

    const std::vector<CastMemberImage*>& Digits() const { return digits; }
    CastMemberImage* EffectImage() const { return sfxImage; }

    // ---- CastMember ----
    CastMember* Show() override;
    using CastMember::Show;
    CastMember* Hide() override;
    void OnMove(int x, int y, bool moving) override;

protected:
    // A counter in the host's scene, named name, whose effect plays the
    // animation script at effectScript.
    HudCounter(HudHost* host, const char* name, const char* effectScript);

    // Draws every row of digits the counter has; the value's row unless the
    // counter has more.
    virtual void UpdateAllTexts() { UpdateText(); }
    // The effect of the sheet, centred on (x, y), in place of the previous one.
    void PlayEffect(const char* sheet, int x, int y);
    // Lets go of a sprite the counter made; null is ignored.
    void ReleaseImage(CastMemberImage* image);
    // Lets go of every image of the row and empties it.
    void ReleaseRow(std::vector<CastMemberImage*>& row);

    HudHost* host;                        // not owned; the controller outlives every counter
    Cast* scene;                          // not owned; the controller's scene, where the digits live
    ConfigFile* sfxConfig;                // owned; the effect's animation script
    CastMemberImage* sfxImage = nullptr;  // owned; the scene deletes it after we let it go
    std::vector<CastMemberImage*> digits; // owned, as sfxImage; the value's row
    unsigned int lastTime = 0;
    // The count animation: what is left of its time, and the value shown.
    int animRemaining = 0;
    int animValue = 0;
};
