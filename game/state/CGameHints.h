#pragma once
// The hint pool: the hints the player holds. The base is what the save file
// keeps; each live search screen's agent counts the hints it used (or, when
// negative, added) since it last committed. Neither the base nor the count
// the pool reports falls below 0.
//
// The game state owns the pool. The pool does not own its agents; whichever
// of the two goes first detaches the other (the pool nulls each agent's pool
// pointer when it dies, an agent removes itself when it dies).

#include <vector>

class CGameHintsAgent;

class CGameHints {
public:
    CGameHints() = default;
    // Detaches every registered agent.
    virtual ~CGameHints();
    CGameHints(const CGameHints&) = delete;
    CGameHints& operator=(const CGameHints&) = delete;

    void Reset() { baseHintsCount = 0; }
    // Negative counts store 0.
    void SetBaseHintsCount(int n) { baseHintsCount = n < 0 ? 0 : n; }
    int GetBaseHintsCount() const { return baseHintsCount; }
    // One less, never below 0.
    void DecreaseBaseHintsCount() { SetBaseHintsCount(baseHintsCount - 1); }

    // 1 when registered; 0 for null or an agent already registered.
    int AddHintsAgent(CGameHintsAgent* agent);
    // The agent's index, or -1.
    int FindHintsAgent(const CGameHintsAgent* agent) const;
    // 1 when it was registered: it is detached and forgotten; else 0.
    int RemoveHintsAgent(CGameHintsAgent* agent);
    int NumHintsAgents() const { return int(agents.size()); }

    // The base less every agent's used hints; 0 when that is 0 or less.
    int GetHintsCount() const;

private:
    int baseHintsCount = 0;
    std::vector<CGameHintsAgent*> agents; // not owned; each agent removes itself before it dies
};
