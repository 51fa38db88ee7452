#pragma once
// DialogSound: the one way the dialogs play their sounds (typing clicks,
// key clicks, select sounds, animation sounds): by name through the sound
// service, with no listener. A test may also hear every name played, since
// whether a sound really sounds depends on the audio device and on the
// sound service's anti-repeat rule in real time.

#include <functional>
#include <string>

class DialogSound {
public:
    DialogSound() = delete;

    static void Play(const std::string& name);
    // Called with every name before it is played; an empty function stops it.
    static void SetObserver(std::function<void(const std::string&)> observer);
};
