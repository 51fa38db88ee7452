#pragma once
// What a counter pool asks of the live agents registered with it: the HUD
// clock tells the time pool its elapsed milliseconds and seconds ticked, the
// donation box tells the donation pool its pending amount. An agent answers
// only what its pool asks; the others stay 0.
//
// A pool never owns its agents and an agent never owns its pool. Each holds
// a plain pointer to the other, and whichever dies first detaches the other:
// an agent removes itself from its pool in its destructor (or when it is
// un-initialised), and a pool that dies first calls ClearPoolPointer on every
// agent still registered, after which the agent must not reach the pool. A
// pool that lets an agent go (RemoveTimer, RemoveDonationBox) calls it too.
// An agent belongs to one pool; it removes itself in its own destructor, not
// in a base class's, since the pool calls back into it while it does.

class CGamePoolAgent {
public:
    virtual ~CGamePoolAgent() = default;

    // Milliseconds counted since the clock last committed (time pool).
    virtual int GetElapsedMs() const { return 0; }
    // Whole seconds the clock has ticked while running (time pool).
    virtual int GetSecondsTicked() const { return 0; }
    // The save file restores what the clock had counted (time pool).
    virtual void RestoreCount(int secondsTicked, int elapsedMs)
    {
        (void)secondsTicked;
        (void)elapsedMs;
    }
    // A level starts: nothing counted, no digits shown yet (time pool).
    virtual void StartLevelCount() {}
    // Donations not yet committed; negative for a loss (donation pool).
    virtual int GetPendingAmount() const { return 0; }
    // The pool is going away, or has let the agent go: forget it.
    virtual void ClearPoolPointer() = 0;
};
