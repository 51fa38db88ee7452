#pragma once
// ScreenHost: what the screens' base needs of the game controller: the
// framework object and the controller's current scene, where an active
// screen stands, and the panel's clock, which follows the screen that is
// shown. The game controller implements it.
//
// The host outlives every screen. Main thread only.

class Cast;
class CMTarsiScreen;
class Framework;

class ScreenHost {
public:
    virtual ~ScreenHost() = default;
    virtual Framework* GetScreenFramework() = 0;
    virtual Cast* GetScreenHostCast() = 0;
    // What a screen does with the clock when it is activated or deactivated.
    virtual void DriveGameTimer(CMTarsiScreen* screen, bool on) = 0;
};
