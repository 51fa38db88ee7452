#pragma once
// ControlButton: a push button of a dialog ("button"): a four-column picture
// (normal, pressed, hover, disabled), an exit code (on release:
// 0 reports, 1 commits, 2 reverts) and the Enter and Esc roles.
//
// Ownership: the picture is the control's.

#include <string>

#include "dialogs/Control.h"

class ControlButton : public Control {
public:
    ControlButton();
    ~ControlButton() override;

    void AddTo(CastMemberDialog* dialog) override;
    virtual void AddTo(CastMemberDialog* dialog, int id, int exitCode);
    int GetH() override;
    int GetW() override;
    // True when there is a picture.
    bool Load(ConfigFile* cfg, const std::string& section) override;

    bool IsEnter() const { return _enter; }
    bool IsEsc() const { return _esc; }
    int GetExitCode() const { return _exitCode; }
    Image* GetImage() const { return _image; }
    const std::string& GetSound() const { return _sound; }

private:
    bool _enter;
    bool _esc;
    int _exitCode;
    Image* _image; // owned
    bool _immediateAction;
    std::string _sound;
};
