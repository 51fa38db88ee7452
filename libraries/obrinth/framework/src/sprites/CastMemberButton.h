#pragma once
// CastMemberButton: a push button drawn from row 0 of a strip of four frames
// (0 normal, 1 pressed, 2 hover, 3 disabled) that reports clicks, hovering
// and releases to a ButtonListener under its id (the sprite id). It blinks
// by pressing and releasing its picture instead of hiding. While disabled it
// shows frame 3, reacts to nothing and reports nothing.
//
// Ownership: the listener is never owned. A sheet passed to the constructor
// is taken over: when the button dies its image may delete the sheet, so the
// creator must hand over a sheet of its own (registry sheets are bound by
// key, through the key constructor, and stay the registry's).

#include <string>

#include "sprites/CastMemberImage.h"

class ButtonListener;
class ImageResource;

class CastMemberButton : public CastMemberImage {
public:
    CastMemberButton(Cast* scene, int id, int x, int y, int priority, ImageResource* sheet);
    CastMemberButton(Cast* scene, const std::string& key, int id, int x, int y, int priority);
    CastMemberButton(Cast* scene, Image* image, int id, int x, int y, int priority);
    CastMemberButton();
    CastMemberButton(const std::string& animConfig, ConfigFile* config, CueListener* listener,
                     RemoveListener* removeListener);
    ~CastMemberButton() override;

    virtual bool GetEnabled();
    // Frame 0 when enabled, 3 when disabled.
    virtual CastMemberButton* SetEnabled(bool enabled);

    int GetClassMemberType() override;
    // The button's blink: pressed for the on time, then normal again.
    void DoBlinkState(int state) override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseExit(int x, int y) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMouseOver(int x, int y, bool over) override;
    bool Clicked(Receiver* receiver, int button) override;
    CastMember* Blink() override;
    CastMember* Blink(int count) override;
    CastMember* Blink(int count, int onTime) override;
    CastMemberImage* SetButtonListener(ButtonListener* listener) override;

    bool IsHovering() const { return _hovering; }

private:
    void InitButton();
    // Shows a frame of row 0 when the picture has it.
    void ShowFrame(int frame);

    bool _enabled;
    bool _hovering;
    ImageResource* _givenSheet; // not owned until the button dies (see above)
};
