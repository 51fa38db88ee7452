// TheScript: the player's counters: score, jewels, coins and hints. The
// counting is done here; the left panel, when it exists, counts jewels,
// coins and hints through the same members and draws them (texts, coin
// places, pulses, fades, slots); it only reads the score. Without a panel
// only the counting happens.
#include "controller/TheScript.h"
#include "hud/CLeftPanel.h"
#include "media/Sound.h"
#include "sprites/CastMemberButton.h"
#include "state/PlayerCounters.h"

namespace {
const int kCoinsForAHint = 3;
const int kHintSlots = 10;
const char* const kThreeCoinsSound = "AU_3_COINS_FOUND";
} // namespace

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
    ++counters.levelNumJewels;
    ++counters.numJewels;
}

void TheScript::AddCoin()
{
    if (CLeftPanel* panel = GetLeftPanel()) {
        panel->AddCoin();
        return;
    }
    ++counters.numCoins;
    if (counters.numCoins != kCoinsForAHint)
        return;
    // With every slot full the panel's fades pay the coins out as points.
    if (counters.numSpecials < counters.intuitionLevel) {
        Sound::Play(kThreeCoinsSound);
        ++counters.numSpecials;
    }
}

void TheScript::RefreshCoins()
{
    if (CLeftPanel* panel = GetLeftPanel()) {
        panel->RefreshCoins();
        return;
    }
    if (counters.numCoins == kCoinsForAHint)
        counters.hintAdded = false;
}

void TheScript::ResetCoins()
{
    if (counters.numCoins == kCoinsForAHint)
        counters.numCoins = 0;
}

void TheScript::RefreshHintCoins(int hints)
{
    if (CLeftPanel* panel = GetLeftPanel()) {
        panel->RefreshHintCoins(hints);
        return;
    }
    counters.numSpecials = hints;
}

void TheScript::addSpecial()
{
    counters.hintAdded = true;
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
