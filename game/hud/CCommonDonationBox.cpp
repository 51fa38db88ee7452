// The donation box widget (see CCommonDonationBox.h).
#include "hud/CCommonDonationBox.h"

#include "foundation/ConfigFile.h"
#include "foundation/StringUtils.h"
#include "hud/CDonationBoxConfigFile.h"
#include "hud/HudHost.h"
#include "hud/HudSprite.h"
#include "scene/Cast.h"
#include "sprites/CastMemberImage.h"
#include "state/CGameDonations.h"

namespace {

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
    : CastMember(hudHost->GetHudCast(), 0, 0, kPriority),
      host(hudHost),
      donationPool(pool),
      scene(hudHost->GetHudCast())
{
    lastTime = GetCurTime();
    config = new CDonationBoxConfigFile(kConfigPath);
    sfxConfig = new ConfigFile(kEffectScript);
    sfxConfig->AllowFlushes(false);
    SetName("DonationBox");
    Move(config->pos.GetX(), config->pos.GetY(), true);
    if (donationPool)
        donationPool->AddDonationBox(this);
}

CCommonDonationBox::~CCommonDonationBox()
{
    if (donationPool)
        donationPool->RemoveDonationBox(this);
    // A scene that is being destroyed has forgotten the box and deletes the
    // digits itself.
    if (GetCast()) {
        for (CastMemberImage* image : digits)
            ReleaseImage(image);
        for (CastMemberImage* image : zovorDigits)
            ReleaseImage(image);
        ReleaseImage(sfxImage);
    }
    delete config;
    delete sfxConfig;
}

int CCommonDonationBox::GetDonations() const
{
    return donationPool ? donationPool->GetDonations() : 0;
}

void CCommonDonationBox::Flush()
{
    if (donationPool)
        donationPool->IncreaseBaseDonations(pending);
    pending = 0;
}

void CCommonDonationBox::ReleaseImage(CastMemberImage* image)
{
    if (!image)
        return;
    RemoveFromGroup(image);
    hud::ReleaseSprite(image);
}

void CCommonDonationBox::PlayEffect(int x, int y)
{
    ReleaseImage(sfxImage);
    sfxImage = new CastMemberImage(scene, kEffectSheet, 0, 0, kEffectPriority, false);
    sfxImage->CenterAt(x, y, false);
    sfxImage->ContinueAnimation(sfxConfig, nullptr, 0, 1);
}

void CCommonDonationBox::IncreaseDonations(int n)
{
    PlayEffect(GetX(), GetY());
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
    PlayEffect(GetX() + kZovorEffectDx, GetY() + kZovorEffectDy);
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
    for (CastMemberImage* image : digits)
        ReleaseImage(image);
    digits.clear();
    for (CastMemberImage* image : zovorDigits)
        ReleaseImage(image);
    zovorDigits.clear();
    ReleaseImage(sfxImage);
    sfxImage = nullptr;
}

void CCommonDonationBox::OnResume()
{
    firstFrame = true;
}

CastMember* CCommonDonationBox::Show()
{
    CastMember::Show();
    // The base refuses an empty rectangle; the box has no picture.
    if (_cast)
        _visible = true;
    UpdateText();
    return this;
}

CastMember* CCommonDonationBox::Hide()
{
    CastMember::Hide();
    UpdateText();
    UpdateZovorText();
    return this;
}

void CCommonDonationBox::OnMove(int x, int y, bool moving)
{
    (void)x;
    (void)y;
    (void)moving;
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
    int r = animRemaining - static_cast<int>(now - lastTime);
    if (r < 0)
        r = 0;
    const int target = zovorAnimation ? numJewels : GetDonations();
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
