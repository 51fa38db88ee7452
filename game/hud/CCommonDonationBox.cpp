// The donation box widget (see CCommonDonationBox.h).
#include "hud/CCommonDonationBox.h"

#include "foundation/StringUtils.h"
#include "hud/CDonationBoxConfigFile.h"
#include "hud/HudHost.h"
#include "scene/Cast.h"
#include "sprites/CastMemberImage.h"
#include "state/CGameDonations.h"

namespace {

// Shows two numbers as rows of digit sprites, the donation total and a jewel count, and rolls
// either one towards its new value. Both rows share animRemaining, animValue and firstFrame, and
// zovorAnimation tells which is rolling, so one roll runs at a time. A change first starts the
// roll, which captures the old value, and then alters the amount; Animate closes the gap frame by
// frame. Donation changes gather in pending until Flush hands them to the pool.
const char* const kConfigPath = "cfg/commonobjects.cfg";
const char* const kEffectScript = "cfg/animations/Common/donationbox_sfx.cfg";
const char* const kDigitSheet = "img_donation_font";
const char* const kEffectSheet = "img_donations_sfx_inc";
const char* const kScoreSound = "AU_PLAYER_SCORE";
const int kScoreSoundRepeats = 10;
// Where the jewel effect stands from the box's position.
const int kZovorEffectDx = 30;
const int kZovorEffectDy = -41;

} // namespace

CCommonDonationBox::CCommonDonationBox(HudHost* hudHost, CGameDonations* pool)
    : HudCounter(hudHost, "DonationBox", kEffectScript),
      donationPool(pool),
      config(new CDonationBoxConfigFile(kConfigPath))
{
    Move(config->pos.GetX(), config->pos.GetY(), true);
    if (donationPool)
        donationPool->AddDonationBox(this);
}

CCommonDonationBox::~CCommonDonationBox()
{
    if (donationPool)
        donationPool->RemoveDonationBox(this);
    // The rest of the sprites go with the counter (HudCounter).
    if (GetCast())
        ReleaseRow(zovorDigits);
    delete config;
}

int CCommonDonationBox::GetDonations() const
{
    return donationPool ? donationPool->GetDonations() : 0;
}

void CCommonDonationBox::Flush()
{
    if (donationPool)
        donationPool->IncreaseBaseDonations(pending);
    // Cleared with or without a pool. Left standing after a commit, the amount would count twice,
    // in the base and as pending.
    pending = 0;
}

void CCommonDonationBox::IncreaseDonations(int n)
{
    PlayEffect(kEffectSheet, GetX(), GetY());
    // Must come before pending changes, because StartAnimation takes the current total as the
    // starting value: with a total of 40 and n = 5 the digits run from 40 to 45.
    StartAnimation();
    host->PlaySound(kScoreSound, kScoreSoundRepeats);
    pending += n;
    UpdateText();
}

void CCommonDonationBox::DecreaseDonations(int n)
{
    StartAnimation();
    pending -= n;
    UpdateText();
}

void CCommonDonationBox::StartAnimation()
{
    animRemaining = 0;
    firstFrame = true;
    zovorAnimation = false;
    UpdateText();
    animRemaining = config->animationTime;
    animValue = GetDonations();
}

void CCommonDonationBox::AddZovor()
{
    PlayEffect(kEffectSheet, GetX() + kZovorEffectDx, GetY() + kZovorEffectDy);
    StartZovorAnimation();
    host->PlaySound(kScoreSound, kScoreSoundRepeats);
    ++numJewels;
    UpdateZovorText();
}

void CCommonDonationBox::RemoveJewels(int n)
{
    StartZovorAnimation();
    numJewels -= n;
    UpdateZovorText();
}

void CCommonDonationBox::StartZovorAnimation()
{
    animRemaining = 0;
    firstFrame = true;
    // animRemaining is 0 here, so this draws the exact total. A total roll cut short would
    // otherwise stay half way, since Animate now redraws just the jewel row.
    UpdateText();
    zovorAnimation = true;
    animRemaining = config->animationTime;
    animValue = numJewels;
}

void CCommonDonationBox::SetNumJewels(int n)
{
    numJewels = n;
    UpdateText();
    UpdateZovorText();
}

void CCommonDonationBox::DrawText(std::vector<CastMemberImage*>& list, const std::string& text, char blank,
                                  int x, int y)
{
    // Sprites are added and dropped at the end only, so the rest of the row is reused.
    while (list.size() > text.size()) {
        ReleaseImage(list.back());
        list.pop_back();
    }
    while (list.size() < text.size()) {
        CastMemberImage* image = new CastMemberImage(scene, kDigitSheet, 0, 0, kDigitPriority, false);
        AddToGroup(image);
        list.push_back(image);
    }
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < n; ++i) {
        CastMemberImage* image = list[i];
        const char c = text[i];
        int frame = kOtherFrame;
        if (c >= '0' && c <= '9')
            frame = c - '0';
        else if (c == blank)
            frame = kDollarFrame;
        image->SetFrame(frame, 0);
        const int w = image->GetW();
        // Centres the row on x: three digits 20 wide around 105 stand at 75, 95 and 115.
        image->Move(x + w * i - (w * n) / 2, y - image->GetH() / 2, false);
        image->Show(IsVisible());
    }
}

void CCommonDonationBox::UpdateText()
{
    const int value = animRemaining > 0 && !zovorAnimation ? animValue : GetDonations();
    DrawText(digits, StringUtils::FormatNum(value), '$', GetX(), GetY());
}

void CCommonDonationBox::UpdateZovorText()
{
    const int value = animRemaining > 0 && zovorAnimation ? animValue : numJewels;
    DrawText(zovorDigits, StringUtils::FormatNum(value), ' ', kJewelCentreX, kJewelCentreY);
}

void CCommonDonationBox::UnInitialize()
{
    if (donationPool)
        donationPool->RemoveDonationBox(this);
    pending = 0;
    // No count animation may draw the digits again.
    animRemaining = 0;
    ReleaseRow(digits);
    ReleaseRow(zovorDigits);
    ReleaseImage(sfxImage);
    sfxImage = nullptr;
}

void CCommonDonationBox::OnResume()
{
    // Makes the next Animate restart its time base, so the time spent suspended does not use up
    // the roll.
    firstFrame = true;
}

void CCommonDonationBox::UpdateAllTexts()
{
    UpdateText();
    UpdateZovorText();
}

void CCommonDonationBox::Animate(unsigned int now)
{
    CastMember::Animate(now);
    if (animRemaining <= 0)
        return;
    if (firstFrame) {
        firstFrame = false;
        lastTime = now;
    }
    // Held at 0 so that a long frame cannot push share above 1 and the value past its target.
    int r = animRemaining - static_cast<int>(now - lastTime);
    if (r < 0)
        r = 0;
    const int target = zovorAnimation ? numJewels : GetDonations();
    // The part of the remaining time this frame used, applied to the remaining gap: with 1000 ms
    // left, 100 ms gone, value 40 and target 60, share is 0.1 and the value becomes 42. The last
    // frame has share 1 and lands on the target, which is read afresh each frame.
    const float share = static_cast<float>(animRemaining - r) / static_cast<float>(animRemaining);
    animValue =
        static_cast<int>(static_cast<float>(animValue) + static_cast<float>(target - animValue) * share);
    animRemaining = r;
    if (r < 1) {
        animRemaining = 0;
        firstFrame = true;
    }
    if (zovorAnimation)
        UpdateZovorText();
    else
        UpdateText();
    lastTime = now;
}
