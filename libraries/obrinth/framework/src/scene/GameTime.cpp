#include "scene/GameTime.h"

#include <SDL.h>

#include <utility>

std::atomic<int> GameTime::_testSlow{0};
std::atomic<uint32_t> GameTime::_slowTime{0};

namespace {

GameTime::TickSource& TickSourceHook()
{
    static GameTime::TickSource source;
    return source;
}

GameTime::Sleeper& SleeperHook()
{
    static GameTime::Sleeper sleeper;
    return sleeper;
}

uint32_t SdlTicks()
{
    const GameTime::TickSource& source = TickSourceHook();
    return source ? source() : SDL_GetTicks();
}

void SdlSleep(uint32_t ms)
{
    const GameTime::Sleeper& sleeper = SleeperHook();
    if (sleeper)
        sleeper(ms);
    else
        SDL_Delay(ms);
}

} // namespace

GameTime::GameTime(int testSlow)
{
    _testSlow = testSlow;
}

void GameTime::SetTestSlow(int factor)
{
    _testSlow = factor;
    if (factor != 0)
        _slowTime = SdlTicks();
}

void GameTime::SetTickSource(TickSource source)
{
    TickSourceHook() = std::move(source);
}

void GameTime::SetSleeper(Sleeper sleeper)
{
    SleeperHook() = std::move(sleeper);
}

void GameTime::Sleep(uint32_t ms)
{
    SdlSleep(ms);
}

bool GameTime::SleeperReplaced()
{
    return static_cast<bool>(SleeperHook());
}

uint32_t GameTime::CurrentTicks()
{
    // Pausing must measure against the same ticks that Time() reads; mixing
    // SDL ticks into a simulated reading would make a resumed clock jump.
    return _testSlow != 0 ? _slowTime.load() : SdlTicks();
}

void GameTime::Start()
{
    if (_running)
        return;
    _startTicks = CurrentTicks();
    _running = true;
}

void GameTime::Stop()
{
    if (!_running)
        return;
    _accumulated += CurrentTicks() - _startTicks;
    _running = false;
}

bool GameTime::Stopped() const
{
    return !_running;
}

uint32_t GameTime::Time()
{
    uint32_t ticks;
    const int slow = _testSlow;
    if (slow != 0) {
        // A negative factor is clamped by the settings file; guard anyway so
        // the sleep can never turn into a huge unsigned wait.
        const int sleepMs = 10 * slow - 9;
        if (sleepMs > 0)
            SdlSleep(static_cast<uint32_t>(sleepMs));
        ticks = ++_slowTime;
    } else {
        ticks = SdlTicks();
    }
    if (!_running)
        return _accumulated;
    return ticks + _accumulated - _startTicks;
}
