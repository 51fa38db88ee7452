#pragma once
// CastMemberAnimationManager: an image sprite that hosts a scene of its own.
// It owns a secondary AnimationManager drawn on a surface that the sprite
// shows as its picture, so whatever the hosted scene paints appears inside
// the sprite, wherever the sprite stands in the enclosing scene, moved,
// scaled, rotated or faded like any sprite. Every screen of the game derives
// from it.
//
// The framework runs the hosted manager's frame while the sprite's
// outermost scene (GetTopmostCast) is the current scene, renders it while
// the sprite is besides Active (in a scene and visible), and queues pointer
// input to it; the hosted manager translates the points into the hosted
// scene's coordinates through this sprite. The sprite hands the hosted
// manager's dirty rectangles, scaled, to the enclosing manager after each
// render (SceneRendered), so only what changed is repainted around it.
//
// Like any image sprite built without a picture, one constructed from a size
// or a registry key starts hidden: its owner shows it when it is wanted.
//
// Ownership: the sprite owns its secondary manager (and through it the
// shared surface and the hosted default scene), the background picture when
// it made it (from a key or a size), and the picture that shows the shared
// surface. A background picture given to the constructor stays its
// supplier's and must outlive the sprite. The framework only lists the
// manager; the sprite unregisters it before deleting it. Main thread only.
//
// A missing or empty background, or a surface that cannot be made, stops the
// program: there is no hosted scene without a picture.
//
// Bodies: CastMemberAnimationManager.cpp; when the sprite or its hosted scene
// next changes, for the idle frame loop, in CastMemberDue.cpp.

#include <SDL.h>

#include <string>

#include "sprites/CastMemberImage.h"
#include "foundation/Color.h"
#include "foundation/Dimension.h"
#include "sprites/HostedSceneSprite.h"

class AnimationManager;
class Canvas;
class Cast;
class Event;
class Framework;
class Image;
class Rectangle;

class CastMemberAnimationManager : public CastMemberImage, public HostedSceneSprite {
public:
    // An empty hosted scene of the given size, filled with GetBackgroundColor
    // and keyed on it, so the hosted sprites stand over transparent areas.
    CastMemberAnimationManager(Framework* framework, Cast* scene, Dimension size, int x, int y, int priority,
                               bool start);
    // A hosted scene over the given picture, which stays the caller's.
    CastMemberAnimationManager(Framework* framework, Cast* scene, Image* background, int x, int y,
                               int priority, bool start);
    // A hosted scene over a new picture of the registered image.
    CastMemberAnimationManager(Framework* framework, Cast* scene, const std::string& backgroundKey, int x,
                               int y, int priority, bool start);
    ~CastMemberAnimationManager() override;

    using CastMemberImage::Init;

    // Register and unregister the secondary manager with the framework; an
    // unregistered manager neither animates nor renders.
    virtual void StartAnimationManager();
    virtual void StopAnimationManager();
    // (1, 2, 3): the fill of an empty hosted scene and its transparent key.
    virtual Color GetBackgroundColor();
    // A software surface of w by h in the sprite's pixel format; w or h of 0
    // or less stops the program.
    virtual SDL_Surface* CreateSurface(int w, int h);
    virtual AnimationManager* GetSecondaryAnim();
    AnimationManager* HostedManager() override { return GetSecondaryAnim(); }
    // The scene holding the outermost host sprite of a chain of nested
    // hosted scenes (this sprite's own scene when it is not nested).
    virtual Cast* GetTopmostCast();
    // In a scene and visible: only then is the hosted scene drawn and given
    // input.
    virtual bool Active();
    // Builds the background, the shared surface, the secondary manager and
    // the picture that shows it; run once by each constructor.
    virtual void Init();

    // ---- what the hosted manager asks of its host (HostedSceneSprite) ----
    // Carries the hosted manager's dirty rectangles into the enclosing scene.
    void SceneRendered() override;
    // These change nothing and let every event through; screens may narrow.
    void TransmogrifyCoordinates(int& x, int& y) override;
    bool MouseEventFilter(Event* event) override;
    bool JoystickEventFilter(Event* event) override;

    // ---- CastMember / CastMemberImage ----
    int GetClassMemberType() override;
    void OnPause() override;
    void OnResume() override;
    // While the hosted scene has taken the same kind of event in this
    // dispatch, the sprite reports it taken and does nothing of its own.
    bool MouseDown(int x, int y, int button) override;
    bool MouseUp(int x, int y, int button) override;
    bool MouseDrag(int x, int y) override;
    bool MouseMove(int x, int y, bool entering) override;
    void Paint(Canvas* canvas, Rectangle* rect) override;
    CastMember* Move(int x, int y, bool notify) override;
    void Animate(unsigned int now) override;
    // The earlier of the picture's own due time and the hosted scene's.
    // Kinds derived from it answer for their own work (HostedDueTime).
    unsigned int NextDueTime(unsigned int now) override;
    bool ForceOnScreen(bool force) override;
    // Only the first call sets the picture, so the sprite always shows the
    // hosted scene.
    CastMemberImage* SetImage(Image* image) override;

    bool OwnsBackground() const { return _ownsBackground; }
    Image* GetBackgroundImage() { return _backImg; }

protected:
    unsigned int HostedDueTime(unsigned int now);

private:
    // The hosted scene being run; null without a manager.
    Cast* HostedScene();

    Framework* _framework; // not owned; the application object outlives its sprites
    bool _imageSet = false;
    AnimationManager* _secondaryAnim = nullptr; // owned
    bool _managerStarted = false;               // registered with the framework, so its frames run
    std::string _backgroundKey;
    bool _ownsBackground = false;
    Dimension _size;
    bool _start;
    Image* _backImg = nullptr; // owned when _ownsBackground, else the supplier's
};
