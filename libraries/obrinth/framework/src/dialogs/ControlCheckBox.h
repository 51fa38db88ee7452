#pragma once
// ControlCheckBox: a check box of a dialog ("checkbox"): a four-column box
// picture (off, on, off inactive, on inactive) with a label. The base of the
// radio button.
//
// Ownership: the picture is the control's.

#include "dialogs/ControlLabel.h"

class Image;

class ControlCheckBox : public ControlLabel {
public:
    ControlCheckBox();
    ~ControlCheckBox() override;

    void AddTo(CastMemberDialog* dialog) override;
    virtual void AddTo(CastMemberDialog* dialog, int id, bool on, bool immediateAction);
    int GetH() override;
    int GetW() override;
    // True when the label part loaded and there is a picture.
    bool Load(ConfigFile* cfg, const std::string& section) override;

    Image* GetImage() const { return _image; }
    bool GetStateAtStart() const { return _state; }

protected:
    explicit ControlCheckBox(int kind);
    // The box picture's frame width (a quarter of the strip).
    int FrameWidth() const;

    Image* _image; // owned
    bool _state;
    int _indent;
    bool _immediateAction;
    int _yTextOffset;
};
