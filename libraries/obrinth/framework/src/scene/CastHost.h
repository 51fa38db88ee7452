#pragma once
// CastHost: the animation manager as its scenes see it. A scene (Cast) reads
// a few facts of the manager that runs it (the frame time, the surface, the
// screen fade and transition, the framework's detail and focus) and asks it
// for full repaints; it does so only through this interface, so the scene
// does not depend on the manager's class.
//
// The animation manager derives from CastHost next to Canvas and passes
// itself to the constructor:
//     AnimationManager::AnimationManager(...) : Canvas(surface), CastHost(this) {...}
// A scene constructed with that manager (Cast(manager, fadeCanvas)) then
// finds its host by the manager's pointer. A primary manager also registers
// itself with SetPrimaryHost(this), which is where CastMember::GetDefaultCast
// and GetDefaultAnimationManager look.
//
// Every hook has a neutral default (a manager that is not running yet, with
// nothing faded, high detail and input focus), so a host overrides only what
// it has. The host never owns its scenes through this interface, and it must
// outlive every scene it runs; its destructor unregisters it.

class AnimationManager;
class Canvas;
class Cast;
class CastMember;
class Rectangle;

class CastHost {
public:
    // self is the manager whose scenes this host serves (null for a host that
    // is not an animation manager, as in tests).
    explicit CastHost(AnimationManager* self);
    virtual ~CastHost();
    CastHost(const CastHost&) = delete;
    CastHost& operator=(const CastHost&) = delete;

    AnimationManager* GetHostedManager() const { return _self; }

    // The host registered for a manager; null for null or an unknown one.
    static CastHost* Find(AnimationManager* manager);
    // The framework's primary manager (null clears it).
    static void SetPrimaryHost(CastHost* host);
    static CastHost* GetPrimaryHost();

    // ---- facts of the frame ----
    // The game-clock reading taken at the start of the current frame.
    virtual unsigned int CastFrameTime() { return 0; }
    // The manager's own surface (its size, its off-screen dirty switch).
    virtual Canvas* CastCanvas() { return nullptr; }
    // The surface the frame is painted on (the manager or its screen buffer).
    virtual Canvas* CastPaintCanvas() { return CastCanvas(); }
    // The sprite that shows a secondary manager's picture; null for the primary.
    virtual CastMember* CastHostMember() { return nullptr; }
    // The scene being run (for the primary host: the default scene of sprites).
    virtual Cast* CastCurrentScene() { return nullptr; }
    // Requests that the whole surface be repainted in this frame.
    virtual void CastRepaintAll() {}

    // ---- screen fade and transition ----
    virtual int CastMasterAlpha() { return 255; }
    // Whether a screen transition is scheduled or running.
    virtual bool CastTransitionActive() { return false; }
    // Lets the running transition draw the fade layer into rect.
    virtual void CastDrawTransition(Canvas* canvas, Rectangle* rect)
    {
        (void)canvas;
        (void)rect;
    }
    // Whether the current screen fade goes all the way: 0 to 255 or 255 to 0.
    virtual bool CastFullFade() { return false; }

    // ---- framework settings and state, forwarded by the manager ----
    virtual bool CastHighDetail() { return true; }
    virtual bool CastHasInputFocus() { return true; }
    // game.cfg scrollbackground: milliseconds per pixel of a scrolling
    // background; 0 = still.
    virtual int CastScrollBackground() { return 0; }
    // game.cfg usecastanimatetrycatch: guard each sprite's Animate.
    virtual bool CastGuardAnimate() { return true; }
    // Whether new dialogs may be dragged (read by the dialog constructor).
    virtual bool CastDefaultDialogDragging() { return true; }

private:
    AnimationManager* _self; // not owned; the manager is this very object (or null)
};
