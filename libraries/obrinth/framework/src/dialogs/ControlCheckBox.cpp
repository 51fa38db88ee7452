// ControlCheckBox: the box picture, its keys and the check-box item.

#include "dialogs/ControlCheckBox.h"

#include <algorithm>

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"
#include "media/Font.h"
#include "media/Image.h"

namespace {

// Builds a check box from a box strip and a label. Load reads the strip and the box keys itself
// and leaves text, font and colours to ControlLabel::Load. AddTo passes everything to the dialog,
// and FinishTextItem completes the text. Sizes combine one box frame with the measured label.
constexpr int kBoxColumns = 4;

} // namespace

ControlCheckBox::ControlCheckBox() : ControlCheckBox(CONTROL_CHECKBOX) {}

ControlCheckBox::ControlCheckBox(int kind)
    : ControlLabel(kind), _image(nullptr), _state(false), _indent(8), _immediateAction(false), _yTextOffset(0)
{}

ControlCheckBox::~ControlCheckBox()
{
    delete _image;
}

bool ControlCheckBox::Load(ConfigFile* cfg, const std::string& section)
{
    // The picture is loaded before ControlLabel::Load reaches the base class, so path and section
    // are set here first.
    _path = cfg->GetPath();
    _section = section;
    const std::string name = cfg->Value(section, "imgname", "");
    if (!name.empty()) {
        _image = LoadPicture(cfg, _image, section, "imgname", "img", false);
    } else {
        // The strip is loaded as one frame; the item cuts its four columns.
        _image = NewImage(cfg, _image, section, "img", Switch(cfg, section, "perpixel", false), 1, 1);
        if (!_image)
            Fatal(__FILE__, __LINE__, "_image", "img");
        if (!_image->GetCanvas())
            Fatal(__FILE__, __LINE__, "_image->GetCanvas()", "img");
    }
    _state = Switch(cfg, section, "state", _state);
    _indent = Number(cfg, section, "indent", _indent);
    _immediateAction = Switch(cfg, section, "immediateaction", _immediateAction);
    _yTextOffset = Number(cfg, section, "ytextoffset", _yTextOffset);
    // Called before the picture is tested, so the label keys are read even without one. A section
    // whose text stays one blank makes the result false.
    const bool label = ControlLabel::Load(cfg, section);
    return label && _image != nullptr;
}

void ControlCheckBox::AddTo(CastMemberDialog* dialog)
{
    AddTo(dialog, _id, _state, _immediateAction);
}

void ControlCheckBox::AddTo(CastMemberDialog* dialog, int id, bool on, bool immediateAction)
{
    _id = id;
    _state = on;
    DialogItem* item = dialog->AddCheckBox(_text, _pos.x, _pos.y, _id, on, _indent, _color, _font,
                                           immediateAction, _image, _yTextOffset);
    if (!item) {
        NoItem("check box");
        return;
    }
    FinishTextItem(item);
}

int ControlCheckBox::FrameWidth() const
{
    return _image ? _image->GetW() / kBoxColumns : 0;
}

// Box, gap and text: a 64 pixel strip, indent 8 and a 50 pixel text give 16 + 8 + 50 = 74. Until
// there is an item the text counts as 0, giving 24.
int ControlCheckBox::GetW()
{
    if (!_image)
        return 0;
    const int text = (_item && _font) ? _font->TextDim(_item->GetText()).w : 0;
    return FrameWidth() + _indent + text;
}

int ControlCheckBox::GetH()
{
    const int text = _font ? std::max(_font->TextDim(_text).h, 0) : 0;
    // The taller part wins: text of 18 beside a box of 16 gives 18.
    return std::max(text, _image ? _image->GetH() : 0);
}
