#pragma once
// CCommonDonationBox: a counter widget and the donation pool's agent. It
// shows the donation total (the pool's base plus every box's pending amount)
// with digit images centred on its position, counts a change up or down over
// [DonationBox] "AnimationTime", plays an effect and a sound when donations
// or jewels are added, and commits its pending amount to the pool on Flush.
// A second counter, a jewel count, is drawn with the same digits centred on
// the fixed point 105,465.
//
// The sprite itself has no picture: an empty rectangle at [DonationBox]
// "Pos" of cfg/commonobjects.cfg, priority 5, in the controller's scene (not
// the screen's). The map and search screens each make one, hidden, and
// un-initialise it before deleting it.
//
// Ownership: the screen that made it owns the box; the box owns its readers
// and the sprites it made. It removes itself from its pool when it dies or
// is un-initialised; a pool that dies first detaches it. Digit images are
// let go only while the box still belongs to its scene (a scene that is
// destroyed deletes them itself). Main thread only.
//
// Bodies: CCommonDonationBox.cpp; when the count next changes what it shows,
// for the idle frame loop, in HudDue.cpp.

#include <string>
#include <vector>

#include "sprites/CastMember.h"
#include "state/CGamePoolAgent.h"

class CastMemberImage;
class CDonationBoxConfigFile;
class CGameDonations;
class ConfigFile;
class HudHost;

class CCommonDonationBox : public CastMember, public CGamePoolAgent {
public:
    // Idle pacing: while the count rolls.
    unsigned int NextDueTime(unsigned int now) override;
    static constexpr int kPriority = 5;
    static constexpr int kDigitPriority = 25;
    static constexpr int kEffectPriority = 2;
    // Frames of the digit sheet that are not digits.
    static constexpr int kDollarFrame = 10;
    static constexpr int kOtherFrame = 11;
    static constexpr int kJewelCentreX = 105;
    static constexpr int kJewelCentreY = 465;

    CCommonDonationBox(HudHost* host, CGameDonations* pool);
    ~CCommonDonationBox() override;

    // The pool's total, or 0 without a pool.
    int GetDonations() const;
    int GetNumJewels() const { return numJewels; }
    int GetPending() const { return pending; }
    // Commits the pending amount to the pool's base (never below 0).
    void Flush();
    void IncreaseDonations(int n);
    // Counts down; no effect, no sound.
    void DecreaseDonations(int n);
    void StartAnimation();
    void AddZovor();
    void RemoveJewels(int n);
    // Like StartAnimation; the shown value then runs towards the jewel count.
    void StartZovorAnimation();
    void SetNumJewels(int n);
    void UpdateText();
    void UpdateZovorText();
    // Leaves the pool (the pending amount is lost) and lets every sprite go.
    void UnInitialize();

    const std::vector<CastMemberImage*>& Digits() const { return digits; }
    const std::vector<CastMemberImage*>& ZovorDigits() const { return zovorDigits; }
    CastMemberImage* EffectImage() const { return sfxImage; }

    // ---- CastMember ----
    void OnResume() override;
    CastMember* Show() override;
    using CastMember::Show;
    CastMember* Hide() override;
    void OnMove(int x, int y, bool moving) override;
    void Animate(unsigned int now) override;

    // ---- CGamePoolAgent ----
    int GetPendingAmount() const override { return pending; }
    void ClearPoolPointer() override { donationPool = nullptr; }

private:
    // The effect centred on (x, y), replacing the previous one.
    void PlayEffect(int x, int y);
    // Brings a digit list to n images and lays text out on it, centred on
    // (x, y).
    void DrawText(std::vector<CastMemberImage*>& list, const std::string& text, char blank, int x, int y);
    void ReleaseImage(CastMemberImage* image);

    HudHost* host;                // not owned; the controller outlives every box
    CGameDonations* donationPool; // not owned; null once the pool detached the box
    Cast* scene;                  // not owned; the controller's scene, where the digits live
    int numJewels = 1;
    int pending = 0;
    CDonationBoxConfigFile* config;            // owned
    ConfigFile* sfxConfig;                     // owned
    CastMemberImage* sfxImage = nullptr;       // owned; the scene deletes it after we let it go
    std::vector<CastMemberImage*> digits;      // owned, as sfxImage
    std::vector<CastMemberImage*> zovorDigits; // owned, as sfxImage
    unsigned int lastTime = 0;
    bool firstFrame = false;
    int animRemaining = 0;
    int animValue = 0;
    // The animation moves towards the jewel count instead of the total.
    bool zovorAnimation = false;
};
