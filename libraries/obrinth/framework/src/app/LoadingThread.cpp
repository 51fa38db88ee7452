#include "app/LoadingThread.h"

#include <exception>

#include "media/Asset.h"
#include "foundation/ConfigFile.h"
#include "app/Framework.h"
#include "media/ImageResources.h"
#include "scene/FrameWake.h"
#include "scene/GameTime.h"

LoadingThread::LoadingThread(Framework* framework, int mode, bool startNow, const std::string& group,
                             const std::string& group2)
    : Thread(framework),
      _mode(mode),
      _group(group),
      _group2(mode == 3 ? group2 : std::string()),
      _yieldBetweenImages(!GameTime::SleeperReplaced())
{
    SetName("LoadingThread");
    _started.store(startNow);
    if (startNow)
        CountWork();
    Start();
}

LoadingThread::~LoadingThread()
{
    // The body reads this object's members: it must end before they go.
    // Clearing the running flag ends a wait for the start signal.
    _endWait.store(true);
    ClearRunning();
    WakeWaiter();
    WaitForThread();
    EndWork();
}

void LoadingThread::StartLoading()
{
    CountWork();
    _started.store(true);
    WakeWaiter();
}

void LoadingThread::Stop()
{
    _endWait.store(true);
    Thread::Stop();
    WakeWaiter();
}

void LoadingThread::Kill()
{
    _endWait.store(true);
    WakeWaiter();
    Thread::Kill();
}

void LoadingThread::OnStart()
{
    _endWait.store(false);
}

void LoadingThread::CountWork()
{
    if (!_counted.exchange(true))
        FrameWake::WorkQueued();
}

void LoadingThread::EndWork()
{
    if (_counted.exchange(false))
        FrameWake::WorkDone();
}

void LoadingThread::WakeWaiter()
{
    // Taking the lock orders the flag change before the waiter's next look.
    std::lock_guard<std::mutex> hold(_waitLock);
    _wakeUp.notify_all();
}

bool LoadingThread::WasStarted()
{
    return _started.load();
}

int LoadingThread::OnExecute()
{
    // The start flag is tested before the first wait, so a loader made with
    // startNow begins at once. An idle loader sleeps until it is woken, and
    // no wake-up can be lost: every change that ends the wait (StartLoading,
    // Stop, Kill, the destructor) sets its flag first and then signals under
    // this lock, which the loop holds from its look at the flags until the
    // wait releases it. A signal given before the body ever got here is
    // seen by that first look.
    {
        std::unique_lock<std::mutex> hold(_waitLock);
        while (!_started.load()) {
            if (_endWait.load() || CancelRequested() || !IsRunning()) {
                _waiting.store(false);
                hold.unlock();
                ClearRunning();
                EndWork();
                return GetReturnValue();
            }
            _waiting.store(true);
            _wakeUp.wait(hold);
        }
        _waiting.store(false);
    }
    SetReturnValue(LoadForMode());
    // Owners poll IsRunning() to learn that the load is done; OnStop is not
    // called for a loader that ends by itself.
    ClearRunning();
    EndWork();
    return GetReturnValue();
}

int LoadingThread::LoadForMode()
{
    Framework* framework = dynamic_cast<Framework*>(GetParent());
    if (_mode == 3) {
        try {
            if (!LoadImageGroup(_group))
                return 0;
            if (!_group2.empty() && !CancelRequested() && !LoadImageGroup(_group2))
                return 0;
            return 1;
        } catch (const std::exception& e) {
            DebugOut(-1, "loading image group %s failed: %s", _group.c_str(), e.what());
            return 0;
        }
    }
    if (_mode != 1 && _mode != 2 && _mode < 100)
        return 0;
    if (!framework) {
        DebugOut(-1, "no framework to load resource set %d", _mode);
        return 0;
    }
    if (_mode == 1)
        return framework->LoadMenuResources(true) ? 1 : 0;
    if (_mode == 2)
        return framework->LoadGameResources(true) ? 1 : 0;
    return framework->LoadOtherResources(_mode, true) ? 1 : 0;
}

bool LoadingThread::LoadImageGroup(const std::string& group)
{
    ImageResources* registry = ImageResources::Instance();
    if (!registry) {
        DebugOut(-1, "no image registry to load group %s", group.c_str());
        return false;
    }
    // The registry's own group load, one image at a time, so that Kill can
    // stop it between two images; an entry that yields no image is fatal
    // there as in ImageResources::Load.
    ConfigFile* config = registry->GetConfig();
    for (const std::string& key : config->GetKeysInSection(group)) {
        if (CancelRequested())
            return true;
        if (registry->GetAsset(key))
            continue;
        registry->LoadAsset(config, group, key);
        if (_yieldBetweenImages)
            SDL_Delay(1);
    }
    return true;
}
