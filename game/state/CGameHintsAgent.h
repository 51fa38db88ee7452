#pragma once
// One search screen's user of the hint pool: it counts the hints the screen
// used (or added, as a negative count) and the coins it collected, three
// coins making a hint, and commits its count into the pool's base on Flush.
// A pool holds at most 8 hints through AddHint.
//
// The screen that makes the agent owns it. The agent does not own the pool
// and the pool does not own the agent: the agent registers itself when it is
// made with a pool and removes itself when it dies; a pool that dies first
// clears the agent's pool pointer, and the agent then counts on its own and
// reports 0 hints.

class CGameHints;
class CMTarsiScreen;

class CGameHintsAgent {
public:
    static constexpr int kCoinsPerHint = 3;
    static constexpr int kMostHints = 8;

    // Registers with the pool when there is one.
    CGameHintsAgent(CMTarsiScreen* screen, CGameHints* hints);
    // Removes itself from its pool when it still has one.
    virtual ~CGameHintsAgent();
    CGameHintsAgent(const CGameHintsAgent&) = delete;
    CGameHintsAgent& operator=(const CGameHintsAgent&) = delete;

    void UseHint();
    // One more hint, unless the pool already shows more than 7.
    void AddHint();
    // Counts a coin up to 3; at 3 coins adds a hint (again on every further
    // call until ResetCoin).
    void AddCoin();
    // Back to 0 coins when there are 3; otherwise nothing.
    void ResetCoin();
    int GetNumCoins() const { return coins; }
    // The pool's count, or 0 without a pool.
    int GetHintsCount() const;
    // Moves the used hints into the pool's base (never below 0) and zeroes
    // them; without a pool they are just zeroed.
    void Flush();

    int GetUsedHints() const { return usedHints; }
    CGameHints* GetPool() const { return hints; }
    CMTarsiScreen* GetScreen() const { return screen; }
    // Called by the pool that lets the agent go or dies.
    void ClearPoolPointer() { hints = nullptr; }

private:
    CMTarsiScreen* screen; // not owned; the screen that made the agent owns it
    CGameHints* hints;     // not owned; null once the pool let the agent go or died
    int coins = 0;         // 0 to 3
    int usedHints = 0;     // since the last flush; negative when hints were added
};
