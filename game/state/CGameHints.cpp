/*
 * Works out the hints left from a stored base and the agents' running counts, leaving the base
 * untouched by a query.
 */
#include "state/CGameHints.h"

#include <algorithm>

#include "foundation/MultiType.h"
#include "state/CGameHintsAgent.h"

CGameHints::~CGameHints()
{
    // Walking a copy keeps the loop valid if an agent calls RemoveHintsAgent, which then finds
    // nothing and returns 0.
    const std::vector<CGameHintsAgent*> detached = agents;
    agents.clear();
    for (CGameHintsAgent* agent : detached)
        agent->ClearPoolPointer();
    baseHintsCount = 0;
}

int CGameHints::AddHintsAgent(CGameHintsAgent* agent)
{
    if (!agent || FindHintsAgent(agent) >= 0)
        return 0;
    agents.push_back(agent);
    return 1;
}

int CGameHints::FindHintsAgent(const CGameHintsAgent* agent) const
{
    const auto it = std::find(agents.begin(), agents.end(), agent);
    return it == agents.end() ? -1 : int(it - agents.begin());
}

int CGameHints::RemoveHintsAgent(CGameHintsAgent* agent)
{
    const int index = FindHintsAgent(agent);
    if (index < 0)
        return 0;
    agents.erase(agents.begin() + index);
    agent->ClearPoolPointer();
    return 1;
}

int CGameHints::GetHintsCount() const
{
    double left = baseHintsCount;
    // Subtracting a negative count adds hints: base 3 with agents at 2 and -1 gives 2.
    for (const CGameHintsAgent* agent : agents)
        left -= agent->GetUsedHints();
    return left <= 0 ? 0 : MultiType::ToInt(left);
}
