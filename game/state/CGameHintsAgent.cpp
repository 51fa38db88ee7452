/*
 * Keeps a screen's hint use as a local count that the pool subtracts when queried, until Flush
 * moves it into the base.
 */
#include "state/CGameHintsAgent.h"

#include "foundation/MultiType.h"
#include "state/CGameHints.h"

CGameHintsAgent::CGameHintsAgent(CMTarsiScreen* owner, CGameHints* pool) : screen(owner), hints(pool)
{
    if (hints)
        hints->AddHintsAgent(this);
}

CGameHintsAgent::~CGameHintsAgent()
{
    // The pool calls ClearPoolPointer back during this, so the agent must still be whole.
    if (hints)
        hints->RemoveHintsAgent(this);
}

void CGameHintsAgent::UseHint()
{
    usedHints = MultiType::ToInt(double(usedHints) + 1);
}

void CGameHintsAgent::AddHint()
{
    if (hints && hints->GetHintsCount() >= kMostHints)
        return;
    usedHints = MultiType::ToInt(double(usedHints) - 1);
}

void CGameHintsAgent::AddCoin()
{
    if (coins < kCoinsPerHint)
        ++coins;
    // The coins stay at 3 even when AddHint refuses at the cap.
    if (coins == kCoinsPerHint)
        AddHint();
}

void CGameHintsAgent::ResetCoin()
{
    if (coins == kCoinsPerHint)
        coins = 0;
}

int CGameHintsAgent::GetHintsCount() const
{
    return hints ? hints->GetHintsCount() : 0;
}

void CGameHintsAgent::Flush()
{
    if (hints)
        hints->SetBaseHintsCount(MultiType::ToInt(double(hints->GetBaseHintsCount()) - usedHints));
    // Without this the pool would subtract the same hints twice.
    usedHints = 0;
}
