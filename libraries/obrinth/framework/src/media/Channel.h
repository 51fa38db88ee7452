#pragma once
// Channel: one numbered channel of SDL_mixer, with the end cue of the sound
// it plays (listener, cue name, state, parameter). A static pool holds one
// Channel per allocated mixer channel, its index being the mixer's channel
// number; it grows on demand, one channel at a time, up to 50.
//
// When a sound ends, the mixer's finished callback only marks the channel
// idle (two atomic flags). The cue is delivered on the main thread: once a
// frame by CheckSoundEndCues (called while the primary animation manager
// renders), or when the idle channel is taken for a new sound. Listeners are
// never called from the mixer's thread.
//
// The pool owns its channels and the null channel (number -1, handed out
// when no channel is free). The listener of a cue is not owned; a listener
// that dies with a cue pending must first call DetachCueListener(this).
// The pool changes only on the main thread and only inside SDL_LockAudio, so
// that the finished callback never sees it half-resized.

#include <atomic>
#include <string>
#include <vector>

#include "foundation/Debug.h"

class CueListener;
class Sound;

class Channel : public Debug {
public:
    static constexpr int kMaxChannels = 50;

    explicit Channel(int number);
    ~Channel() override;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // --- the pool -------------------------------------------------------------
    static int ChannelCount();
    // Sets the number of mixer channels and pool entries; 0 or less empties the
    // pool without asking the mixer. True when count channels were allocated.
    static bool Allocate(int count);
    // 0..size-1: that channel; -1: a free channel (growing the pool when all
    // are busy), or the null channel; anything else: the null channel.
    static Channel* GetChannel(int number);
    static Channel* GetNullChannel();
    // Delivers the cues of channels whose sound has ended. Main thread only.
    static void CheckSoundEndCues();
    // Whether a channel waits to deliver a cue when its sound ends: the frame
    // loop then looks every frame. Main thread only.
    static bool AnyCuePending();
    // Drops the pending cues of that listener, or of every channel for null.
    static void DetachCueListener(CueListener* listener);
    static bool AllStopped();
    static void StopAll();
    static void PauseAll();
    static void ResumeAll();
    static void FadeAll(int ms);
    static void FadeOutChannel(int number, int ms);
    static void StopChannel(int number);
    static void DeleteGlobals();

    // --- one channel ----------------------------------------------------------
    int GetChannelNum() const { return _channelNum; }
    // Arms the cue and starts the sound; true when the mixer started it. A
    // refused start leaves the cue pending on an idle channel, delivered at
    // the next check. The null channel never arms a cue. Ticks -1: no limit.
    bool Play(Sound* sound, int loops, int ticks, CueListener* listener, const std::string& cueName,
              int state, int param);
    bool FadeIn(Sound* sound, int ms, int loops, int ticks, CueListener* listener, const std::string& cueName,
                int state, int param);
    void Pause();
    void Resume();
    // Halts the channel and drops its cue: no cue is delivered.
    void Stop();
    bool FadeOut(int ms);
    bool Expire(int ms);
    bool Pan(int left, int right);
    bool IsPlaying();
    bool IsPaused();
    bool IsFading();
    bool IsFadingIn();
    bool IsFadingOut();

    bool IsIdle() const { return !_playing.load() && !_paused.load(); }
    bool HasPendingCue() const { return _cueListener != nullptr; }

private:
    bool Start(Sound* sound, int fadeMs, int loops, int ticks, CueListener* listener,
               const std::string& cueName, int state, int param);
    // Hands the pending cue to its listener; the cue is cleared first, so a
    // listener may start a new sound on this very channel.
    void DeliverCue();
    void ClearCue();
    static std::vector<Channel*>& Pool();
    // The mixer's channel-finished callback: stores two atomics, nothing else.
    static void channel_complete_callback(int number);

    std::atomic<bool> _paused;
    std::atomic<bool> _playing;
    int _channelNum;
    CueListener* _cueListener; // not owned; a listener detaches itself before it dies
    std::string _cueName;
    int _cueState;
    int _cueParam;

    static std::vector<Channel*>* _channelList; // owned, with its channels
    static Channel* _nullChannel;               // owned
};
