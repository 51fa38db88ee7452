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
// and the sprites it made (its sprite, effect and digits are a HudCounter's,
// as the clock's). It removes itself from its pool when it dies or is
// un-initialised; a pool that dies first detaches it. Main thread only.
//
// Bodies: CCommonDonationBox.cpp; when the count next changes what it shows,
// for the idle frame loop, in HudDue.cpp.

#include <string>
#include <vector>

#include "hud/HudCounter.h"
#include "state/CGamePoolAgent.h"

class CastMemberImage;
class CDonationBoxConfigFile;
class CGameDonations;
class HudHost;

class CCommonDonationBox : public HudCounter, public CGamePoolAgent {
public:
    // Idle pacing: while the count rolls.
    unsigned int NextDueTime(unsigned int now) override;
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
    void UpdateText() override;
    void UpdateZovorText();
    // Leaves the pool (the pending amount is lost) and lets every sprite go.
    void UnInitialize();

    const std::vector<CastMemberImage*>& ZovorDigits() const { return zovorDigits; }

    // ---- CastMember ----
    void OnResume() override;
    void Animate(unsigned int now) override;

    // ---- CGamePoolAgent ----
    int GetPendingAmount() const override { return pending; }
    void ClearPoolPointer() override { donationPool = nullptr; }

protected:
    // Both rows: the total's and the jewels'.
    void UpdateAllTexts() override;

private:
    // Brings a digit list to n images and lays text out on it, centred on
    // (x, y).
    void DrawText(std::vector<CastMemberImage*>& list, const std::string& text, char blank, int x, int y);

    CGameDonations* donationPool; // not owned; null once the pool detached the box
    int numJewels = 1;
    int pending = 0;
    CDonationBoxConfigFile* config;            // owned
    std::vector<CastMemberImage*> zovorDigits; // owned, as the digits
    bool firstFrame = false;
    // The animation moves towards the jewel count instead of the total.
    bool zovorAnimation = false;
};
