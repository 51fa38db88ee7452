#pragma once
// CMusicContoller: the music sequencer. A sprite without a picture in the
// controller's scene, so that it runs every frame: while the music player
// has a sequence queued, each frame in which no music plays (a file that ended,
// one that failed to open) it enters its state 2, which starts the next file
// of the sequence; state 1 starts the first one.
//
// The mixer's music-finished hook runs on the audio thread and only raises
// a flag (Music::TakeFinished); the sequencer's frame step acts on it here,
// on the main thread.
//
// Made by the first sequence of a run; the scene owns it, the music player
// keeps a plain pointer and outlives it. Main thread only.
//
// The bodies: CMusicContoller.cpp, and MusicDue.cpp (when it next has
// work, for the idle frame loop).

#include "media/CueListener.h"
#include "sprites/CastMember.h"

class Cast;
class MusicPlayer;

class CMusicContoller : public CastMember, public CueListener {
public:
    // Idle pacing: while music waits to be queued or released.
    unsigned int NextDueTime(unsigned int now) override;
    static constexpr int kStateStart = 1;
    static constexpr int kStateNext = 2;

    CMusicContoller(MusicPlayer* player, Cast* scene);
    ~CMusicContoller() override;

    void Animate(unsigned int now) override;
    void DoState(int state) override;

private:
    MusicPlayer* music; // not owned; the player outlives its sequencer
};
