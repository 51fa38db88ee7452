#pragma once
// ControlSlider: a slider of a dialog ("slider"): two track pictures split
// at the knob, and the knob. Without "orientation" it is vertical.
//
// Ownership: the three pictures are the control's.

#include "dialogs/Control.h"

class ControlSlider : public Control {
public:
    ControlSlider();
    ~ControlSlider() override;

    void AddTo(CastMemberDialog* dialog) override;
    virtual void AddTo(CastMemberDialog* dialog, int id, int value);
    int GetH() override;
    int GetW() override;
    // True when the first track and the knob exist.
    bool Load(ConfigFile* cfg, const std::string& section) override;

    bool IsHorizontal() const { return _orientation; }

private:
    // One of the three pictures: the registry name, else the file, which
    // must exist; a file picture gets colour-key transparency unless per-pixel.
    Image* Picture(ConfigFile* cfg, const std::string& section, const char* nameKey, const char* fileKey,
                   bool perPixel, bool keyed, const char* condition, const char* canvasCondition);

    Image* _left;  // owned
    Image* _right; // owned
    Image* _knob;  // owned
    int _knobOffset;
    int _knobLeftRightOffset;
    bool _orientation;
};
