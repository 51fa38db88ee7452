// CastHost: the registry that lets a scene find the host of the manager it
// was constructed with. Main thread only, like every scene.

#include "scene/CastHost.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<CastHost*>& Hosts()
{
    static std::vector<CastHost*> hosts;
    return hosts;
}

CastHost* g_primaryHost = nullptr; // not owned; cleared by its destructor

} // namespace

CastHost::CastHost(AnimationManager* self) : _self(self)
{
    if (self)
        Hosts().push_back(this);
}

CastHost::~CastHost()
{
    auto& hosts = Hosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
    if (g_primaryHost == this)
        g_primaryHost = nullptr;
}

CastHost* CastHost::Find(AnimationManager* manager)
{
    if (!manager)
        return nullptr;
    for (CastHost* host : Hosts())
        if (host->_self == manager)
            return host;
    return nullptr;
}

void CastHost::SetPrimaryHost(CastHost* host)
{
    g_primaryHost = host;
}
CastHost* CastHost::GetPrimaryHost()
{
    return g_primaryHost;
}
