#include "shell/AppScript.h"

#include "foundation/ConfigFileGame.h"
#include "app/Framework.h"
#include "app/Thread.h"
#include "shell/Tracker.h"

AppScript::AppScript(GameTime* clock) : Script(clock)
{
    SetName("AppScript");
}

AppScript::~AppScript()
{
    // Deleting a thread object waits for its body.
    delete _menuLoader;
    delete _gameLoader;
    delete _tracker;
}

void AppScript::LevelPaused(bool paused)
{
    if (Tracker* tracker = GetTracker())
        tracker->TrackerLevelPaused(paused);
}

Tracker* AppScript::GetTracker()
{
    if (_tracker)
        return _tracker;
    Framework* app = Framework::GetApp();
    ConfigFileGame* settings = app ? app->GetGameConfig() : nullptr;
    if (settings && settings->GetBetaTracker())
        _tracker = new Tracker();
    return _tracker;
}

CastMember* AppScript::OptionsRulesCheck(CastMember* member)
{
    return member;
}

namespace {

void WaitAndDelete(Thread*& loader)
{
    if (!loader)
        return;
    while (loader->IsRunning())
        SDL_Delay(20);
    delete loader;
    loader = nullptr;
}

} // namespace

void AppScript::WaitOnThreads()
{
    WaitAndDelete(_menuLoader);
    WaitAndDelete(_gameLoader);
}

void AppScript::SetPlayAsNames()
{
}
