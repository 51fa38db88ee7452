#include "media/Channel.h"

#include <cstdint>

#include "SDL.h"
#include "media/Mixer.h"

#include "media/CueListener.h"
#include "media/Sound.h"

std::vector<Channel*>* Channel::_channelList = nullptr;
Channel* Channel::_nullChannel = nullptr;

namespace {

// Holds SDL's audio lock for a scope. The mixer runs its callbacks under the
// same lock, and SDL's mutexes are recursive, so mixer calls made while it is
// held are fine.
class AudioLock {
public:
    AudioLock() { SDL_LockAudio(); }
    ~AudioLock() { SDL_UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

unsigned long Identity(const void* object)
{
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(object));
}

} // namespace

Channel::Channel(int number)
    : Debug("Channel"),
      _paused(false),
      _playing(false),
      _channelNum(number),
      _cueListener(nullptr),
      _cueState(-1),
      _cueParam(1)
{}

Channel::~Channel() = default;

// ---- the pool ------------------------------------------------------------------

std::vector<Channel*>& Channel::Pool()
{
    if (_channelList == nullptr) {
        auto* list = new std::vector<Channel*>();
        list->reserve(kMaxChannels);
        AudioLock lock;
        _channelList = list;
    }
    return *_channelList;
}

int Channel::ChannelCount()
{
    // An opening of the device in flight ends first: its follow-up makes the pool.
    mixer::Finish();
    return static_cast<int>(Pool().size());
}

bool Channel::Allocate(int count)
{
    // An opening of the device in flight ends first, with the start's channels.
    mixer::Finish();
    Debug::LogAs("Channel", 2, "Channel::Allocate( channelCount = %d )", count);
    std::vector<Channel*>& pool = Pool();
    // For 0 or less the mixer is not asked and keeps its channels.
    int allocated = count > 0 ? mixer::AllocateChannels(count) : 0;

    // New channel objects are made, and old ones deleted, outside the audio
    // lock; inside it the pool only changes its entries.
    std::vector<Channel*> added;
    for (int n = static_cast<int>(pool.size()); n < allocated; ++n)
        added.push_back(new Channel(n));
    std::vector<Channel*> removed;
    {
        AudioLock lock;
        while (static_cast<int>(pool.size()) > allocated) {
            removed.push_back(pool.back());
            pool.pop_back();
        }
        pool.insert(pool.end(), added.begin(), added.end());
    }
    for (Channel* channel : removed)
        delete channel;
    return count == allocated;
}

Channel* Channel::GetNullChannel()
{
    if (_nullChannel == nullptr)
        _nullChannel = new Channel(-1);
    return _nullChannel;
}

Channel* Channel::GetChannel(int number)
{
    mixer::Finish();
    std::vector<Channel*>& pool = Pool();
    if (number >= 0 && number < static_cast<int>(pool.size()))
        return pool[static_cast<size_t>(number)];
    if (number != -1) {
        Debug::LogAs("Channel", 2, "Channel::GetChannel( channel = %d ) - Invalid channel number", number);
        return GetNullChannel();
    }

    while (true) {
        for (size_t i = 0; i < pool.size(); ++i) {
            Channel* channel = pool[i];
            if (!channel->IsIdle())
                continue;
            if (channel->HasPendingCue()) {
                channel->DeliverCue();
                // The listener may have started a sound on this very channel.
                if (!channel->IsIdle() || channel->HasPendingCue())
                    continue;
            }
            return channel;
        }
        size_t before = pool.size();
        if (before >= static_cast<size_t>(kMaxChannels))
            break;
        Allocate(static_cast<int>(before) + 1);
        if (pool.size() <= before)
            break; // the mixer gave no further channel
    }
    return GetNullChannel();
}

void Channel::CheckSoundEndCues()
{
    if (_channelList == nullptr)
        return;
    // By index: a listener may grow the pool while its cue is delivered.
    for (size_t i = 0; i < _channelList->size(); ++i) {
        Channel* channel = (*_channelList)[i];
        if (channel->IsIdle() && channel->HasPendingCue())
            channel->DeliverCue();
    }
}

bool Channel::AnyCuePending()
{
    if (_channelList == nullptr)
        return false;
    for (Channel* channel : *_channelList)
        if (channel->HasPendingCue())
            return true;
    return false;
}

void Channel::DetachCueListener(CueListener* listener)
{
    if (_channelList == nullptr)
        return;
    Debug log("Channel");
    log.DebugVar2(2, "Channel::DetachCueListener( cue = 0x%08lx )", Identity(listener));
    for (Channel* channel : *_channelList) {
        if (channel->_cueListener != nullptr && (listener == nullptr || channel->_cueListener == listener)) {
            log.DebugVar2(2, "   Detaching cue listener from channel %d", channel->_channelNum);
            channel->ClearCue();
        }
    }
}

bool Channel::AllStopped()
{
    Debug log("Channel");
    log.DebugVar2(2, "Channel::AllStopped()");
    for (Channel* channel : Pool()) {
        if (!channel->IsIdle()) {
            log.DebugVar2(2, "   Channel %d is still playing or is paused", channel->_channelNum);
            return false;
        }
    }
    log.DebugVar2(2, "   All stopped.");
    return true;
}

void Channel::StopAll()
{
    mixer::HaltChannel(-1);
}

void Channel::PauseAll()
{
    mixer::Pause(-1);
}

void Channel::ResumeAll()
{
    mixer::Resume(-1);
}

void Channel::FadeAll(int ms)
{
    Debug log("Channel");
    log.DebugVar2(2, "Channel::FadeAll( ms = %d )", ms);
    for (size_t i = 0; i < Pool().size(); ++i) {
        Channel* channel = Pool()[i];
        if (channel->_paused) {
            log.DebugVar2(2, "   Stopping channel %d instead of fading out because channel was paused",
                          channel->_channelNum);
            channel->Stop();
        } else if (channel->_playing) {
            log.DebugVar2(2, "   Fading out channel %d", channel->_channelNum);
            channel->FadeOut(ms);
        }
    }
}

void Channel::FadeOutChannel(int number, int ms)
{
    Debug log("Channel");
    log.DebugVar2(2, "Channel::FadeOutChannel( channelNum = %d, time = %d )", number, ms);
    if (number < 0 || number >= ChannelCount())
        return;
    Channel* channel = Pool()[static_cast<size_t>(number)];
    if (channel->_paused) {
        log.DebugVar2(2, "   Stopping channel %d instead of fading out because channel was paused", number);
        channel->Stop();
    } else if (channel->_playing) {
        log.DebugVar2(2, "   Fading channel out %d", number);
        channel->FadeOut(ms);
    }
}

void Channel::StopChannel(int number)
{
    Debug log("Channel");
    log.DebugVar2(2, "Channel::StopChannel( channelNum = %d )", number);
    if (number < 0 || number >= ChannelCount())
        return;
    Channel* channel = Pool()[static_cast<size_t>(number)];
    if (!channel->IsIdle()) {
        log.DebugVar2(2, "   Stopping channel %d", number);
        channel->Stop();
    }
}

void Channel::DeleteGlobals()
{
    std::vector<Channel*>* list = nullptr;
    {
        AudioLock lock;
        list = _channelList;
        _channelList = nullptr;
    }
    if (list != nullptr) {
        for (Channel* channel : *list)
            delete channel;
        delete list;
    }
    delete _nullChannel;
    _nullChannel = nullptr;
}

// ---- one channel --------------------------------------------------------------------

bool Channel::Play(Sound* sound, int loops, int ticks, CueListener* listener, const std::string& cueName,
                   int state, int param)
{
    if (_useDebugVar)
        DebugVar2(2, "Channel::Play()");
    return Start(sound, -1, loops, ticks, listener, cueName, state, param);
}

bool Channel::FadeIn(Sound* sound, int ms, int loops, int ticks, CueListener* listener,
                     const std::string& cueName, int state, int param)
{
    if (_useDebugVar)
        DebugVar2(2, "Channel::FadeIn()");
    return Start(sound, ms < 0 ? 0 : ms, loops, ticks, listener, cueName, state, param);
}

bool Channel::Start(Sound* sound, int fadeMs, int loops, int ticks, CueListener* listener,
                    const std::string& cueName, int state, int param)
{
    Mix_Chunk* chunk = sound != nullptr ? sound->GetChunk() : nullptr;
    bool started = false;
    if (_channelNum < 0) {
        // The null channel is not in the pool: nobody would ever see its
        // sound end, so it carries no cue. The mixer picks a free channel.
        if (chunk != nullptr) {
            started = (fadeMs >= 0 ? mixer::FadeInChannelTimed(-1, chunk, loops, fadeMs, ticks)
                                   : mixer::PlayChannelTimed(-1, chunk, loops, ticks)) != -1;
        }
    } else {
        if (_useDebugVar && HasPendingCue())
            DebugVar2(-1, "Channel::_cue is overwritten");
        _cueListener = listener;
        _cueName = cueName;
        _cueState = state;
        _cueParam = param;
        // Under the audio lock the mixer cannot finish this sound before the
        // playing flag is up, which would leave the flag up for ever.
        AudioLock lock;
        _playing = false;
        _paused = false;
        mixer::ChannelFinished(channel_complete_callback);
        if (chunk != nullptr) {
            started = (fadeMs >= 0 ? mixer::FadeInChannelTimed(_channelNum, chunk, loops, fadeMs, ticks)
                                   : mixer::PlayChannelTimed(_channelNum, chunk, loops, ticks)) != -1;
        }
        if (started)
            _playing = true;
    }
    if (_useDebugVar) {
        if (started)
            DebugVar2(2, "   Playing %s on channel %d", sound->GetFileName().c_str(), _channelNum);
        else
            DebugVar2(2, "   Failed.");
    }
    return started;
}

void Channel::Pause()
{
    _paused = true;
    mixer::Pause(_channelNum);
}

void Channel::Resume()
{
    _paused = false;
    mixer::Resume(_channelNum);
}

void Channel::Stop()
{
    mixer::HaltChannel(_channelNum);
    ClearCue();
    _paused = false;
    _playing = false;
}

bool Channel::FadeOut(int ms)
{
    return mixer::FadeOutChannel(_channelNum, ms) > 0;
}

bool Channel::Expire(int ms)
{
    return mixer::ExpireChannel(_channelNum, ms) > 0;
}

bool Channel::Pan(int left, int right)
{
    return mixer::SetPanning(_channelNum, static_cast<Uint8>(left & 0xFF),
                             static_cast<Uint8>(right & 0xFF)) != 0;
}

bool Channel::IsPlaying()
{
    // The mixer's own counters of a looping sound read "not playing" for a
    // moment at the end of each round; under the lock they are whole.
    AudioLock lock;
    return mixer::Playing(_channelNum) != 0;
}

bool Channel::IsPaused()
{
    return mixer::Paused(_channelNum) != 0;
}

bool Channel::IsFading()
{
    return mixer::FadingChannel(_channelNum) != MIX_NO_FADING;
}

bool Channel::IsFadingIn()
{
    return mixer::FadingChannel(_channelNum) == MIX_FADING_IN;
}

bool Channel::IsFadingOut()
{
    return mixer::FadingChannel(_channelNum) == MIX_FADING_OUT;
}

void Channel::ClearCue()
{
    _cueListener = nullptr;
    _cueName.clear();
    _cueState = -1;
    _cueParam = 1;
}

void Channel::DeliverCue()
{
    CueListener* listener = _cueListener;
    std::string name = _cueName;
    int state = _cueState;
    int param = _cueParam;
    ClearCue();
    if (listener == nullptr)
        return;
    if (state < 0) {
        DebugVar2(2, "Channel::CheckSoundEndCues() - Channel %d (0x%08lx) general cue", _channelNum,
                  Identity(this));
        listener->Cue(nullptr, kCueSoundFinished, name);
    } else {
        DebugVar2(2, "Channel::CheckSoundEndCues() - Channel %d (0x%08lx) cuing to state %d", _channelNum,
                  Identity(this), state);
        listener->ChangeStateSound(state, param);
    }
}

void Channel::channel_complete_callback(int number)
{
    // Runs on the mixer's thread (or the halting caller's) with the audio lock
    // held: only two atomics of one channel are written. No allocation, no
    // logging, no mixer call.
    std::vector<Channel*>* pool = _channelList;
    if (pool == nullptr || number < 0 || number >= static_cast<int>(pool->size()))
        return;
    Channel* channel = (*pool)[static_cast<size_t>(number)];
    channel->_paused = false;
    channel->_playing = false;
}
