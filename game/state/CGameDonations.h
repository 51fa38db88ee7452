#pragma once
// The donation pool: the donations collected in the game. The base is what
// the save file keeps; each live donation box adds what it has pending until
// it commits. Neither the base nor the total the pool reports falls below 0.
//
// The game state owns the pool. The pool does not own its boxes: see
// CGamePoolAgent for who detaches whom.

#include <vector>

class CGamePoolAgent;

class CGameDonations {
public:
    CGameDonations() = default;
    // Detaches every registered box.
    virtual ~CGameDonations();
    CGameDonations(const CGameDonations&) = delete;
    CGameDonations& operator=(const CGameDonations&) = delete;

    void Reset() { baseDonations = 0; }
    // Negative amounts store 0.
    void SetBaseDonations(int n) { baseDonations = n < 0 ? 0 : n; }
    int GetBaseDonations() const { return baseDonations; }
    // Adds to the base, never below 0; returns the new base. A box commits
    // its pending amount through this.
    int IncreaseBaseDonations(int d);

    // 1 when registered; 0 for null or a box already registered.
    int AddDonationBox(CGamePoolAgent* box);
    // The box's index, or -1.
    int FindDonationBox(const CGamePoolAgent* box) const;
    // 1 when it was registered: it is detached and forgotten; else 0.
    int RemoveDonationBox(CGamePoolAgent* box);
    int NumDonationBoxes() const { return int(boxes.size()); }

    // The base plus every box's pending amount; 0 when that is 0 or less.
    int GetDonations() const;

private:
    int baseDonations = 0;
    std::vector<CGamePoolAgent*> boxes; // not owned; each box removes itself before it dies
};
