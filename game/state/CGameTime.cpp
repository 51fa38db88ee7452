#include "state/CGameTime.h"

#include <algorithm>

#include "foundation/MultiType.h"
#include "state/CGamePoolAgent.h"

CGameTime::~CGameTime()
{
    // Each clock forgets the pool before the list goes, so that none of them
    // calls back into a pool being destroyed.
    const std::vector<CGamePoolAgent*> detached = timers;
    timers.clear();
    for (CGamePoolAgent* timer : detached)
        timer->ClearPoolPointer();
    baseTime = 0;
}

int CGameTime::DecreaseBaseTime(int ms)
{
    baseTime = MultiType::ToInt(double(baseTime) - double(ms));
    return baseTime;
}

int CGameTime::AddTimer(CGamePoolAgent* timer)
{
    if (!timer || FindTimer(timer) >= 0)
        return 0;
    timers.push_back(timer);
    return 1;
}

int CGameTime::FindTimer(const CGamePoolAgent* timer) const
{
    const auto it = std::find(timers.begin(), timers.end(), timer);
    return it == timers.end() ? -1 : int(it - timers.begin());
}

int CGameTime::RemoveTimer(CGamePoolAgent* timer)
{
    const int index = FindTimer(timer);
    if (index < 0)
        return 0;
    timers.erase(timers.begin() + index);
    timer->ClearPoolPointer();
    return 1;
}

CGamePoolAgent* CGameTime::GetTimer(int index) const
{
    return index >= 0 && index < int(timers.size()) ? timers[size_t(index)] : nullptr;
}

int CGameTime::GetTime() const
{
    // Summed in double: no int overflow, whatever the clocks report.
    double left = baseTime;
    for (const CGamePoolAgent* timer : timers)
        left -= timer->GetElapsedMs();
    return left <= 0 ? 0 : MultiType::ToInt(left);
}

int CGameTime::GetTotalGameTime() const
{
    double total = 0;
    for (const CGamePoolAgent* timer : timers)
        total += timer->GetSecondsTicked();
    return MultiType::ToInt(total);
}
