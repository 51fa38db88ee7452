// ControlSlider: the three pictures, the slider keys and the slider item.

#include "dialogs/ControlSlider.h"

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"
#include "foundation/MultiType.h"
#include "media/Image.h"

namespace {

// Sentinel default for "perpixelknob": reading it back means the key is absent, so the knob takes
// the track's per-pixel setting, while 0 or any other number is an explicit choice.
constexpr int kKnobFollowsTrack = -999;
constexpr int kStartValue = 50;

} // namespace

ControlSlider::ControlSlider()
    : Control(CONTROL_SLIDER),
      _left(nullptr),
      _right(nullptr),
      _knob(nullptr),
      _knobOffset(0),
      _knobLeftRightOffset(0),
      _orientation(false)
{}

ControlSlider::~ControlSlider()
{
    delete _left;
    delete _right;
    delete _knob;
}

// A non-empty registry name under nameKey wins and returns at once, so the file checks and the
// keyed step below apply to file pictures alone. condition and canvasCondition are the texts that
// Fatal reports when the image or its canvas is absent.
Image* ControlSlider::Picture(ConfigFile* cfg, const std::string& section, const char* nameKey,
                              const char* fileKey, bool perPixel, bool keyed, const char* condition,
                              const char* canvasCondition)
{
    if (!std::string(cfg->Value(section, nameKey, "")).empty())
        return LoadPicture(cfg, nullptr, section, nameKey, fileKey, perPixel);
    Image* image = NewImage(cfg, nullptr, section, fileKey, perPixel, 1, 1);
    if (!image)
        Fatal(__FILE__, __LINE__, condition, fileKey);
    if (!image->GetCanvas())
        Fatal(__FILE__, __LINE__, canvasCondition, fileKey);
    if (keyed)
        image->UseTransparency(true, false);
    return image;
}

// Can be called again: the pictures of an earlier load are deleted before new ones are made. The
// right track picture does not count towards the result.
bool ControlSlider::Load(ConfigFile* cfg, const std::string& section)
{
    Control::Load(cfg, section);
    const bool perPixel = Switch(cfg, section, "perpixel", false);
    delete _left;
    delete _right;
    delete _knob;
    _left = Picture(cfg, section, "leftimagename", "leftimage", perPixel, !perPixel, "_left",
                    "_left->GetCanvas()");
    _right = Picture(cfg, section, "rightimagename", "rightimage", perPixel, !perPixel, "_right",
                     "_right->GetCanvas()");
    const int knobPerPixel = Number(cfg, section, "perpixelknob", kKnobFollowsTrack);
    // With "perpixel" on and no "perpixelknob" the knob is per-pixel too; with "perpixelknob" 0 it
    // is not, whatever the track uses.
    const bool knobAlpha = knobPerPixel == kKnobFollowsTrack ? perPixel : knobPerPixel != 0;
    _knob = Picture(cfg, section, "knobimagename", "knobimage", knobAlpha, !perPixel, "_knob",
                    "_knob->GetCanvas()");
    // The current value is the default, so a section without the key leaves the offset as it was,
    // which is 0 after construction.
    _knobOffset = Number(cfg, section, "knoboffset", _knobOffset);
    _knobLeftRightOffset = Number(cfg, section, "knobleftrightoffset", _knobLeftRightOffset);
    // Read as required: a missing key is a vertical slider, and is logged
    // while configuration diagnostics are on.
    _orientation = MultiType::ToInt(cfg->Value(section, "orientation", "NoDefault")) != 0;
    return _left != nullptr && _knob != nullptr;
}

void ControlSlider::AddTo(CastMemberDialog* dialog)
{
    AddTo(dialog, _id, kStartValue);
}

// The id is stored first because the item is created with _id. The pictures are passed as plain
// pointers and stay owned by this control, so Load has to run before this and the control must not
// be destroyed while the item still uses them.
void ControlSlider::AddTo(CastMemberDialog* dialog, int id, int value)
{
    _id = id;
    DialogItem* item = dialog->AddSlider(_left, _right, _knob, value, _orientation, _knobLeftRightOffset,
                                         _pos.x, _pos.y, _id);
    if (!item) {
        NoItem("slider");
        return;
    }
    SetItem(item);
    // The knob offset travels in the item's indent field, which otherwise holds the gap before a
    // check box or radio label.
    item->SetIndent(_knobOffset);
}

// The size is that of the left track picture, and 0 while no picture is loaded.
int ControlSlider::GetW()
{
    return _left ? _left->GetW() : 0;
}
int ControlSlider::GetH()
{
    return _left ? _left->GetH() : 0;
}
