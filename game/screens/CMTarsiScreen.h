#pragma once
// CMTarsiScreen: the base of every game screen (search, match-3, jewel board,
// map, journal, cut-scene). A screen is a sprite of the controller's scene
// that hosts an 800 by 600 scene of its own; its buttons report to it. The
// controller builds a screen once (CreateObjects), shows it by activating
// it and hides it by deactivating it, and before deleting it empties it
// (DeleteObjects, PrepareForDestroy).
//
// A subclass puts every sprite it makes into GetScreenCast() and calls
// PrepareForDestroy at the start of its own CreateObjects, so a rebuilt
// screen starts empty. A screen has no scene background: subclasses draw
// their backgrounds as sprites.
//
// Ownership: the controller outlives its screens; the hosted scene owns the
// screen's sprites. An active screen's hosted manager runs every frame and
// the sprite stands in the controller's current scene at priority 1000; an
// inactive one is stopped and belongs to no scene (except right after
// construction, when it stands in the controller's scene, stopped). Main
// thread only.

#include "sprites/ButtonListener.h"
#include "sprites/CastMemberAnimationManager.h"

class CastMemberDialog;
class CCommonGameTimer;
class ScreenHost;

class CMTarsiScreen : public CastMemberAnimationManager, public ButtonListener {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr int kPriority = 1000;

    // The controller passes itself as the screens' host, through which every
    // screen reaches it.
    explicit CMTarsiScreen(ScreenHost* host);
    ~CMTarsiScreen() override;
    CMTarsiScreen(const CMTarsiScreen&) = delete;
    CMTarsiScreen& operator=(const CMTarsiScreen&) = delete;

    // Removes every sprite of the hosted scene (the scene deletes them at the
    // end of its cycle); 0 when there is no hosted scene, else 1.
    virtual int PrepareForDestroy();
    // The hosted scene: where the subclass puts its sprites.
    virtual Cast* GetScreenCast();
    // Hooks of the subclasses; empty here.
    virtual void CreateObjects() {}
    virtual void DeleteObjects() {}
    virtual bool IsScreenActive() { return screenActive; }
    // Only a change of the flag starts or stops anything.
    virtual void ActivateScreen(bool on);
    // On: starts the hosted manager and moves the sprite into the controller's
    // current scene; off: stops it and takes the sprite out of every scene.
    virtual void OnActivateScreen(bool on);

    // The group operations act on the screen sprite alone.
    CastMember* AddToGroup(CastMember* member) override
    {
        (void)member;
        return this;
    }
    CastMember* RemoveFromGroup(CastMember* member) override
    {
        (void)member;
        return this;
    }
    bool GroupSafeDelete() override;
    // Hiding goes through GroupShow(false) or ActivateScreen(false).
    void GroupHide() override {}
    void GroupShow(bool on) override { Show(on); }

    ScreenHost* GetScreenHost() { return screenHost; }

protected:
    // A dialog still up lets go of its scene at once, without waiting for
    // its fade-out, so that the next dialog comes up there; the caller then
    // deletes it.
    static void DetachAtOnce(CastMemberDialog* dialog);
    // The left panel's clock (made with the panel's elements), or null.
    virtual CCommonGameTimer* GameClock();

    ScreenHost* screenHost; // not owned; the controller owns the screen
    bool screenActive = false;
};
