// The left panel (see CLeftPanel.h).
#include "hud/CLeftPanel.h"

#include "foundation/Color.h"
#include "foundation/StringUtils.h"
#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanelConfigFile.h"
#include "hud/COINPARTICLECastMemberImage.h"
#include "hud/HudHost.h"
#include "hud/HudSprite.h"
#include "hud/SFXSCastMemberImage.h"
#include "hud/SFXSDCCastMemberImage.h"
#include "scene/Cast.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"
#include "state/PlayerCounters.h"

namespace {

// Builds, shows and tears down the sprites of the left panel and turns the player counters into
// texts, coins and hint slots. InitCastMembers and CreateJournalElements both go through
// BuildFixedElements, which makes only what is still null, so the first of them to run settles
// position, priority and enabled state until DestroyElements clears the pointers. AddCoin raises
// the coin count and may earn a hint, RefreshCoins draws the count or starts the fades of a full
// row, and ResetCoins empties that row.
const char* const kGearKeys[CLeftPanel::kGears] = {"uiGear", "uiGearAlt", "uiGear", "uiGearAlt"};
const int kGearX[CLeftPanel::kGears] = {0, 115, 13, 103};
const int kGearY[CLeftPanel::kGears] = {13, 13, 572, 572};
// The journal switches place missing gears a little further out.
const int kJournalGearX[CLeftPanel::kGears] = {-6, 130, -6, 130};
const int kJournalGearY[CLeftPanel::kGears] = {14, 14, 567, 567};
const int kFadeX[CLeftPanel::kCoins] = {-25, 20, 65};
const int kFadeY = 110;
const int kFadePriority = 20;
const int kCoinX[CLeftPanel::kCoins] = {20, 60, 100};
const int kCoinY = 155;
const int kPulseX[CLeftPanel::kCoins] = {2, 42, 84};
const int kPulseY[CLeftPanel::kCoins] = {138, 138, 136};
const int kPulsePriority = 16;
const int kPulseFrameMs = 15;
const int kFadeFrameMs = 40;
const int kFadeDelayMs[CLeftPanel::kCoins] = {0, 75, 150};
const int kTopPriority = 41;
const int kTextPriority = 15;
const int kTextWidth = 115;
const Color kTextColour(224, 206, 130, 255);
const Color kShadowColour(0, 0, 0, 255);

} // namespace

// No sprite is made here; InitCastMembers or CreateJournalElements does that later, in the host's
// scene.
CLeftPanel::CLeftPanel(HudHost* hudHost, CLeftPanelConfigFile* layoutReader, PlayerCounters& shown)
    : host(hudHost), layout(layoutReader), counters(shown)
{}

CLeftPanel::~CLeftPanel()
{
    // A reward that lands later must not reach a dead panel.
    for (SFXSDCCastMemberImage* reward : rewardEffects)
        hud::ReleaseSprite(reward);
}

Cast* CLeftPanel::GetScene()
{
    return host->GetHudCast();
}

// All the panel's buttons report to the same listener, so the id tells them apart; the hint slots
// share kHintSlotId.
CastMemberButton* CLeftPanel::MakeButton(const std::string& key, int id, int x, int y, int priority,
                                         bool perPixel, bool enable)
{
    CastMemberButton* button = new CastMemberButton(GetScene(), key, id, x, y, priority);
    button->UsePerPixelAccuracy(perPixel);
    button->SetEnabled(enable);
    button->SetButtonListener(host->GetPanelButtonListener());
    return button;
}

// Needs the host's stats font; both callers test for it first.
CastMemberText* CLeftPanel::MakeText(int value, int x, int y)
{
    return new CastMemberText(GetScene(), StringUtils::FormatNum(value), host->GetStatsFont(), kTextColour,
                              kTextColour, kShadowColour, kTextWidth, x, y, kTextPriority);
}

void CLeftPanel::InitCastMembers()
{
    Cast* scene = GetScene();
    // Here and below, an element is made only while its pointer is null, so calling this again
    // keeps what already stands.
    if (!loadingIndicator) {
        loadingIndicator = new CastMemberImage(scene, "img_loading_splash", 0, 0, 1, false);
        loadingIndicator->Hide();
    }
    host->InitTarsiScreens();
    BuildFixedElements(false, true);
    if (!gameTimer) {
        gameTimer = new CCommonGameTimer(host, host->GetTimePool());
        // Start resets the elapsed time and draws the digits; Pause then stops the counting while
        // time is left, so the clock waits, hidden, until a screen runs it.
        gameTimer->Start();
        gameTimer->Pause();
        gameTimer->Hide();
    }
    // Without a stats font the pointer stays null, so a later call can still make the text.
    if (!zovorText && host->GetStatsFont()) {
        zovorText = MakeText(counters.numJewels, 110, 426);
        UpdateZovorTextPos();
    }
    if (!zovorSplash)
        zovorSplash = new CastMemberImage(scene, "zovorSplash", 93, 411, 16, false);
    for (int i = 0; i < kCoins; ++i) {
        if (!coinPulses[i]) {
            coinPulses[i] =
                new COINPARTICLECastMemberImage(this, kPulsePriority, "coin_pulse", kPulseX[i], kPulseY[i]);
            coinPulses[i]->Hide();
        }
    }
    if (!scoreText && host->GetStatsFont()) {
        scoreText = MakeText(counters.score, 75, kScoreY);
        // The x given to MakeText fits one digit; this moves the text to suit the real score.
        scoreText->Move(ScoreTextX(counters.score), kScoreY, false);
    }
}

void CLeftPanel::CreateJournalElements(bool enable)
{
    BuildFixedElements(true, enable);
}

// journal picks the variant for elements made in this call: gears further out and at priority 40,
// the frame at kTopPriority instead of 30, the menu button at kTopPriority instead of 40. enable
// applies to new buttons only.
void CLeftPanel::BuildFixedElements(bool journal, bool enable)
{
    Cast* scene = GetScene();
    const int bx = layout->backgroundPos.GetX();
    const int by = layout->backgroundPos.GetY();
    if (!panelBackground)
        panelBackground = new CastMemberImage(scene, "searchui_bg", bx, by, kTopPriority, false);
    if (!panelFrame)
        panelFrame = new CastMemberImage(scene, "searchui_frame", layout->framePos.GetX(),
                                         layout->framePos.GetY(), journal ? kTopPriority : 30, false);
    // The paper and both clock pieces are placed from the background's corner, so a new
    // backgroundPos carries them along; gears and coins have fixed coordinates and stay.
    if (!panelPaper)
        panelPaper = new CastMemberImage(scene, "searchui_bgPaper", bx + 1, by + 153, kTopPriority, false);
    for (int i = 0; i < kGears; ++i) {
        if (gears[i])
            continue;
        if (journal)
            gears[i] =
                new CastMemberImage(scene, kGearKeys[i], kJournalGearX[i], kJournalGearY[i], 40, false);
        else
            gears[i] = new CastMemberImage(scene, kGearKeys[i], kGearX[i], kGearY[i], kTopPriority, false);
    }
    // No null test is needed: the loop above has filled every entry.
    for (CastMemberImage* gear : gears)
        gear->Loop(kGearFrameMs, -1, 0, 0);
    if (!clockBack)
        clockBack = new CastMemberImage(scene, "uiClockBack", bx + 9, by + 7, 40, false);
    if (!clockFront)
        clockFront = new CastMemberImage(scene, "uiClockFront", bx + 11, by + 11, 20, false);
    if (!mapButton)
        mapButton = MakeButton("searchui_mapbtn", kMapButtonId, layout->mapPos.GetX(), layout->mapPos.GetY(),
                               kTopPriority, false, enable);
    for (int i = 0; i < kCoins; ++i) {
        if (!coinFades[i])
            coinFades[i] = new SFXSCastMemberImage(this, kFadePriority, SFXSCastMemberImage::kFadeKey,
                                                   kFadeX[i], kFadeY);
        if (!panelCoins[i]) {
            panelCoins[i] =
                new CastMemberImage(scene, "img_uiGoldCoin", kCoinX[i], kCoinY, kTopPriority, false);
            panelCoins[i]->Hide();
        }
    }
    // Covers old and new fades alike, so building again also hides a fade that was showing.
    for (SFXSCastMemberImage* fade : coinFades)
        fade->Hide();
    bool slotsMade = false;
    for (int i = 0; i < kHintSlots; ++i) {
        if (hintSlots[i])
            continue;
        hintSlots[i] = MakeButton("searchui_spcl", kHintSlotId, layout->hintPos.GetX(),
                                  layout->hintPos.GetY(), kTopPriority, true, enable);
        slotsMade = true;
    }
    // New slots all stand on hintPos until RefreshHintCoins spreads them out. The journal path
    // does so at once, with the count already held; otherwise they stay stacked until that method
    // is called.
    if (journal && slotsMade)
        RefreshHintCoins(counters.numSpecials);
    if (!evidenceCase)
        evidenceCase = new CastMemberImage(scene, "searchui_evidencecase", layout->evidencePos.GetX(),
                                           layout->evidencePos.GetY(), kTopPriority, false);
    if (!shelterButton)
        shelterButton = MakeButton("searchui_shelterbtn", kJournalButtonId, layout->journalPos.GetX(),
                                   layout->journalPos.GetY(), kTopPriority, true, enable);
    if (!menuButton)
        menuButton = MakeButton("searchui_menubtn", kMenuButtonId, layout->menuPos.GetX(),
                                layout->menuPos.GetY(), journal ? kTopPriority : 40, true, enable);
}

// Switches what BuildFixedElements makes, except the coin fades; the clock, the texts and the
// pulses keep their state. Null elements are skipped, so it can run before the build or after
// DestroyElements.
void CLeftPanel::ShowLeftPanel(bool show)
{
    CastMemberImage* const before[] = {panelBackground, panelFrame, panelPaper, clockFront, clockBack};
    for (CastMemberImage* element : before)
        if (element)
            element->Show(show);
    for (CastMemberImage* gear : gears) {
        if (!gear)
            continue;
        gear->Show(show);
        gear->Loop(kGearFrameMs, -1, 0, 0);
    }
    CastMemberImage* const buttons[] = {shelterButton, menuButton, mapButton};
    for (CastMemberImage* element : buttons)
        if (element)
            element->Show(show);
    // Slots and coins are switched whatever the counters say; RefreshHintCoins and RefreshCoins
    // bring them back to the real counts.
    for (CastMemberButton* slot : hintSlots)
        if (slot)
            slot->Show(show);
    for (CastMemberImage* coin : panelCoins)
        if (coin)
            coin->Show(show);
    if (evidenceCase)
        evidenceCase->Show(show);
}

void CLeftPanel::ShowLoadingIndicator(bool show)
{
    if (!loadingIndicator)
        return;
    // Full alpha first, so a splash that was faded earlier comes back opaque.
    loadingIndicator->SetAlpha(255);
    loadingIndicator->Show(show);
}

void CLeftPanel::DestroyElements()
{
    for (SFXSDCCastMemberImage* reward : rewardEffects)
        hud::ReleaseSprite(reward);
    // Emptied at once, because the destructor walks the same list and would release the rewards a
    // second time.
    rewardEffects.clear();
    // The clock lets its digits go while it still belongs to the scene.
    if (gameTimer)
        gameTimer->UnInitialize();
    CastMember* const singles[] = {loadingIndicator, panelBackground, panelFrame,    panelPaper, clockBack,
                                   clockFront,       mapButton,       shelterButton, menuButton, evidenceCase,
                                   zovorSplash,      zovorText,       scoreText,     gameTimer};
    for (CastMember* element : singles)
        hud::ReleaseSprite(element);
    // The builders make only what is null, so clearing each pointer is what lets the panel be
    // built again.
    loadingIndicator = panelBackground = panelFrame = panelPaper = clockBack = clockFront = evidenceCase =
        nullptr;
    zovorSplash = nullptr;
    mapButton = shelterButton = menuButton = nullptr;
    zovorText = scoreText = nullptr;
    gameTimer = nullptr;
    for (CastMemberImage*& gear : gears) {
        hud::ReleaseSprite(gear);
        gear = nullptr;
    }
    for (CastMemberButton*& slot : hintSlots) {
        hud::ReleaseSprite(slot);
        slot = nullptr;
    }
    for (int i = 0; i < kCoins; ++i) {
        hud::ReleaseSprite(panelCoins[i]);
        hud::ReleaseSprite(coinFades[i]);
        hud::ReleaseSprite(coinPulses[i]);
        panelCoins[i] = nullptr;
        coinFades[i] = nullptr;
        coinPulses[i] = nullptr;
    }
}

// Moves the text 9 pixels left for each further digit, so it stays roughly centred: 5 stands at
// 75, 42 at 66 and 1234 at 48. From 1000000 on it stays at 21.
int CLeftPanel::ScoreTextX(int score)
{
    if (score < 10)
        return 75;
    if (score < 100)
        return 66;
    if (score < 1000)
        return 57;
    if (score < 10000)
        return 48;
    if (score < 100000)
        return 39;
    if (score < 1000000)
        return 30;
    return 21;
}

// Same idea as ScoreTextX, in steps of 6 and 7; three digits or more share 98.
int CLeftPanel::ZovorTextX(int jewels)
{
    if (jewels < 10)
        return 111;
    if (jewels < 100)
        return 105;
    return 98;
}

void CLeftPanel::UpdateScoreText()
{
    if (!scoreText)
        return;
    scoreText->SetText(StringUtils::FormatNum(counters.score));
    scoreText->Move(ScoreTextX(counters.score), kScoreY, false);
}

// Rewrites the text as well as its position, so one call is enough after numJewels changes.
void CLeftPanel::UpdateZovorTextPos()
{
    if (!zovorText)
        return;
    zovorText->SetText(StringUtils::FormatNum(counters.numJewels));
    zovorText->Move(ZovorTextX(counters.numJewels), kZovorY, false);
}

void CLeftPanel::AddZovor()
{
    ++counters.levelNumJewels;
    ++counters.numJewels;
    if (zovorSplash) {
        // Stopped first, so a splash still playing for the previous jewel starts over.
        zovorSplash->StopLooping(0);
        zovorSplash->Loop(kPulseFrameMs, 1, 0, 0);
    }
    UpdateZovorTextPos();
}

void CLeftPanel::AddCoin()
{
    ++counters.numCoins;
    const int n = counters.numCoins;
    // n - 1 indexes coinPulses below, so a count outside 1 to kCoins must leave here.
    if (n < 1 || n > kCoins)
        return;
    if (COINPARTICLECastMemberImage* pulse = coinPulses[n - 1]) {
        pulse->Show();
        pulse->StopLooping(0);
        pulse->Loop(kPulseFrameMs, 1, 0, 0);
    }
    if (n != kCoins)
        return;
    // The last coin of a row earns a hint while fewer are held than intuitionLevel: with level 3
    // and 2 held, the stock becomes 3. At the limit the fades are marked for a pay-out instead,
    // and RefreshCoins starts them.
    if (counters.numSpecials < counters.intuitionLevel) {
        host->PlaySound("AU_3_COINS_FOUND");
        ++counters.numSpecials;
    } else {
        for (SFXSCastMemberImage* fade : coinFades)
            if (fade)
                fade->SetPayOut(true);
    }
}

void CLeftPanel::RefreshCoins()
{
    const int n = counters.numCoins;
    if (n < 0 || n > kCoins)
        return;
    // A row that is not full shows its first n coins: n = 2 shows coins 0 and 1 and hides the
    // last.
    if (n < kCoins) {
        for (int i = 0; i < kCoins; ++i)
            if (panelCoins[i])
                panelCoins[i]->Show(i < n);
        return;
    }
    // Lowered before the fades start, so a flag left from an earlier row is not taken for this
    // one.
    counters.hintAdded = false;
    for (COINPARTICLECastMemberImage* pulse : coinPulses)
        if (pulse)
            pulse->Hide();
    for (int i = 0; i < kCoins; ++i) {
        SFXSCastMemberImage* fade = coinFades[i];
        if (!fade)
            continue;
        fade->Show();
        fade->Arm();
        // The fades replace the still coins, which are hidden below, and get growing delays of 0,
        // 75 and 150 ms from left to right.
        fade->Loop(kFadeFrameMs, 2, kFadeDelayMs[i], 0);
    }
    for (CastMemberImage* coin : panelCoins)
        if (coin)
            coin->Hide();
}

void CLeftPanel::ResetCoins()
{
    // Only a full row is emptied; one or two coins stay and count towards the next hint.
    if (counters.numCoins == kCoins)
        counters.numCoins = 0;
}

// Stores hints as the held count, shows as many slots as intuitionLevel and enables as many as
// there are hints: level 2 with 1 hint shows two slots, the first of them enabled.
void CLeftPanel::RefreshHintCoins(int hints)
{
    for (int i = 0; i < kHintSlots; ++i)
        if (hintSlots[i])
            hintSlots[i]->Move(HintSlotX(i), HintSlotY(i), false);
    counters.numSpecials = hints;
    // Everything is hidden first, so slots beyond a lowered level disappear.
    for (CastMemberButton* slot : hintSlots)
        if (slot)
            slot->Hide();
    const int owned = counters.intuitionLevel;
    if (owned >= 1 && owned <= kHintSlots)
        for (int i = 0; i < owned; ++i)
            if (hintSlots[i])
                hintSlots[i]->Show();
    // Outside this range the slots keep the enabled state they had.
    if (hints < 0 || hints > kHintSlots)
        return;
    for (int i = 0; i < kHintSlots; ++i)
        if (hintSlots[i])
            hintSlots[i]->SetEnabled(i < hints);
}

void CLeftPanel::addSpecial()
{
    // Raises only the flag that RefreshCoins lowers; the hint count itself goes up in AddCoin.
    counters.hintAdded = true;
}

// Listed rewards are released by DestroyElements or the destructor. One that is deleted in another
// way must first leave through RemoveRewardEffect, or the list would keep a dangling pointer.
void CLeftPanel::AddRewardEffect(SFXSDCCastMemberImage* reward)
{
    if (reward)
        rewardEffects.push_back(reward);
}

void CLeftPanel::RemoveRewardEffect(SFXSDCCastMemberImage* reward)
{
    // Takes the reward off the list without releasing it; one that is not listed changes nothing.
    rewardEffects.remove(reward);
}
