// ControlRadioSet: the texts of the group, its buttons and their stacking.

#include "dialogs/ControlRadioSet.h"

#include <algorithm>

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"
#include "media/Font.h"

// Makes a column of radio buttons that share one id and picture. Load gathers the texts, AddTo
// makes one button per text and selects one, and _radioItems keeps the items so that Move can
// restack them.
ControlRadioSet::ControlRadioSet() : ControlRadio(CONTROL_RADIOSET), _spacing(10), _setSubId(0) {}

bool ControlRadioSet::Load(ConfigFile* cfg, const std::string& section)
{
    _texts.clear();
    for (int i = 1;; ++i) {
        const std::string text = cfg->Value(section, "text" + std::to_string(i), "_end_");
        // Numbering must have no gaps: with text1, text2 and text4, only the first two are taken.
        if (text == "_end_")
            break;
        _texts.push_back(text);
    }
    _setSubId = Number(cfg, section, "setsubid", _setSubId);
    return ControlRadio::Load(cfg, section);
}

void ControlRadioSet::AddTo(CastMemberDialog* dialog)
{
    const int h = _font ? _font->GetH() : 0;
    DialogItem* last = nullptr;
    _radioItems.clear();
    for (size_t i = 0; i < _texts.size(); ++i) {
        // Sub ids run on from _subId: 5 with three texts gives 5, 6 and 7.
        DialogItem* item = dialog->AddRadioButton(_texts[i], _pos.x, _pos.y, _id, _subId + int(i), i == 0,
                                                  _color, _font, true, _image);
        if (!item) {
            NoItem("radio button");
            continue;
        }
        SetItem(item);
        // _pos itself advances: from y 40 with a font height of 16, three buttons sit at 40, 56
        // and 72, and _pos.y ends at 88. A y of -1 is passed unchanged for each button.
        if (_pos.y != -1)
            _pos.y += h;
        item->SetTextProperties(_texts[i], item->GetFont(), item->GetTextColor(), _shadowDepth);
        _radioItems.push_back(item);
        last = item;
    }
    if (!last)
        return;
    SetItem(last);
    // Runs once the buttons exist, and replaces the first button's initial selection with
    // "setsubid".
    dialog->UpdateRadioButton(_id, _setSubId, true);
}

void ControlRadioSet::Move(int x, int y)
{
    for (DialogItem* item : _radioItems) {
        item->Move(x, y);
        // Unlike AddTo, this steps by item height plus spacing: height 16 and spacing 10 from y
        // 100 give 100, 126, 152.
        y += item->GetFrameHeight() + _spacing;
    }
}

int ControlRadioSet::GetW()
{
    int widest = 0;
    if (_font)
        for (const std::string& text : _texts)
            widest = std::max(widest, _font->TextDim(text).w);
    return widest + _indent + FrameWidth();
}

int ControlRadioSet::GetH()
{
    const int n = int(_texts.size());
    if (n == 0)
        return 0;
    // Gaps lie only between buttons: three of height 16 with spacing 10 take 48 + 20 = 68.
    return ControlCheckBox::GetH() * n + _spacing * (n - 1);
}
