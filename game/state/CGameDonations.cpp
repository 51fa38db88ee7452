/*
 * Keeps a stored base apart from the boxes' uncommitted amounts and adds the two afresh on each
 * query.
 */
#include "state/CGameDonations.h"

#include <algorithm>

#include "foundation/MultiType.h"
#include "state/CGamePoolAgent.h"

CGameDonations::~CGameDonations()
{
    // The list is emptied before the boxes are told, so a box calling back finds itself
    // unregistered and cannot disturb the loop.
    const std::vector<CGamePoolAgent*> detached = boxes;
    boxes.clear();
    for (CGamePoolAgent* box : detached)
        box->ClearPoolPointer();
    baseDonations = 0;
}

int CGameDonations::IncreaseBaseDonations(int d)
{
    // Adding as double keeps two large ints from overflowing before the conversion.
    SetBaseDonations(MultiType::ToInt(double(baseDonations) + double(d)));
    return baseDonations;
}

int CGameDonations::AddDonationBox(CGamePoolAgent* box)
{
    if (!box || FindDonationBox(box) >= 0)
        return 0;
    boxes.push_back(box);
    return 1;
}

int CGameDonations::FindDonationBox(const CGamePoolAgent* box) const
{
    const auto it = std::find(boxes.begin(), boxes.end(), box);
    return it == boxes.end() ? -1 : int(it - boxes.begin());
}

int CGameDonations::RemoveDonationBox(CGamePoolAgent* box)
{
    const int index = FindDonationBox(box);
    if (index < 0)
        return 0;
    boxes.erase(boxes.begin() + index);
    box->ClearPoolPointer();
    return 1;
}

int CGameDonations::GetDonations() const
{
    // Pending losses can outweigh the base: base 10 with -15 pending reports 0, while the base
    // stays 10.
    double total = baseDonations;
    for (const CGamePoolAgent* box : boxes)
        total += box->GetPendingAmount();
    return total <= 0 ? 0 : MultiType::ToInt(total);
}
