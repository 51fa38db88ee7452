// TheScript: the player's counters: score, jewels, coins and hints. The
// counting is done here; the left panel, when it exists, counts jewels,
// coins and hints through the same members and draws them (texts, coin
// places, pulses, fades, slots); it only reads the score. Without a panel
// only the counting happens.
#include "controller/TheScript.h"
#include "hud/CLeftPanel.h"
#include "media/Sound.h"
#include "sprites/CastMemberButton.h"
#include "state/ScoreRoll.h"

namespace {
const int kCoinsForAHint = 3;
const int kHintSlots = 10;
const char* const kThreeCoinsSound = "AU_3_COINS_FOUND";
} // namespace

void TheScript::AddScore(int points)
{
    score += points;
    levelScore += points;
    // Without a shown panel the controller's own panel still redraws (it
    // draws nothing before its texts exist).
    CLeftPanel* panel = GetLeftPanel();
    (panel ? panel : leftPanel)->UpdateScoreText();
}

int TheScript::RollPendingScore(const ScoreRollTable& steps)
{
    const int slice = ScoreRollSlice(pendingScore, steps);
    if (slice == 0)
        return 0;
    pendingScore -= slice;
    AddScore(slice);
    return slice;
}

void TheScript::UpdateScoreText()
{
    if (CLeftPanel* panel = GetLeftPanel())
        panel->UpdateScoreText();
}

void TheScript::UpdateZovorTextPos()
{
    if (CLeftPanel* panel = GetLeftPanel())
        panel->UpdateZovorTextPos();
}

void TheScript::AddZovor()
{
    if (CLeftPanel* panel = GetLeftPanel()) {
        panel->AddZovor();
        return;
    }
    ++levelNumJewels;
    ++numJewels;
}

void TheScript::AddCoin()
{
    if (CLeftPanel* panel = GetLeftPanel()) {
        panel->AddCoin();
        return;
    }
    ++numCoins;
    if (numCoins != kCoinsForAHint)
        return;
    // With every slot full the panel's fades pay the coins out as points.
    if (numSpecials < intuitionLevel) {
        Sound::Play(kThreeCoinsSound);
        ++numSpecials;
    }
}

void TheScript::RefreshCoins()
{
    if (CLeftPanel* panel = GetLeftPanel()) {
        panel->RefreshCoins();
        return;
    }
    if (numCoins == kCoinsForAHint)
        hintAdded = false;
}

void TheScript::ResetCoins()
{
    if (numCoins == kCoinsForAHint)
        numCoins = 0;
}

void TheScript::RefreshHintCoins(int hints)
{
    if (CLeftPanel* panel = GetLeftPanel()) {
        panel->RefreshHintCoins(hints);
        return;
    }
    numSpecials = hints;
}

void TheScript::addSpecial()
{
    hintAdded = true;
}

void TheScript::PlaceHintSlots()
{
    CLeftPanel* panel = GetLeftPanel();
    if (!panel)
        return;
    for (int i = 0; i < kHintSlots; ++i)
        if (panel->hintSlots[i])
            panel->hintSlots[i]->Move(CLeftPanel::HintSlotX(i), CLeftPanel::HintSlotY(i), true);
}
