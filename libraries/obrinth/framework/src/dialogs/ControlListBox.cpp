// ControlListBox: the box keys, the font and the list-box item.

#include "dialogs/ControlListBox.h"

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"

// Sets up a list box that starts without lines. Load reads colours, size and the required font,
// and AddTo makes the item and empties the dialog's entry list. Lines therefore have to be filled
// in after AddTo.
ControlListBox::ControlListBox()
    : Control(CONTROL_LISTBOX),
      _dim(0, 0),
      _font(nullptr),
      _textColor(0, 0, 0, 255),
      _hilightColor(0, 0, 0, 255),
      _backColor(0, 0, 0, 255),
      _buttonWidth(16)
{}

ControlListBox::~ControlListBox()
{
    ConfigFile::SafeFontDelete(_font);
}

bool ControlListBox::Load(ConfigFile* cfg, const std::string& section)
{
    Control::Load(cfg, section);
    _backColor = cfg->ValueAsColor(section, "backcol", _backColor);
    _hilightColor = cfg->ValueAsColor(section, "hilightcol", _hilightColor);
    _dim = cfg->ValueAsDimension(section, "dim", _dim);
    Font* font = cfg->GetFont(section);
    // Without a font, Load stops here: the previous font stays, and "textcol" and "buttonwidth"
    // are not read, though the keys above have already been applied.
    if (!font)
        return false;
    // A repeated Load may get the same font back, which must not be released while it is still in
    // use.
    if (font != _font)
        ConfigFile::SafeFontDelete(_font);
    _font = font;
    _textColor = cfg->ValueAsColor(section, "textcol", _textColor);
    _buttonWidth = Number(cfg, section, "buttonwidth", _buttonWidth);
    return true;
}

void ControlListBox::AddTo(CastMemberDialog* dialog)
{
    if (!_font)
        Fatal(__FILE__, __LINE__, "_font", "font");
    // Entries put in the dialog's list earlier are lost here, which keeps it in step with the
    // empty item made below.
    dialog->GetListBoxEntries().clear();
    const std::vector<std::string> none;
    DialogItem* item = dialog->AddListBox(none, 0, _pos.x, _pos.y, _dim.w, _dim.h, _id, _font, _textColor,
                                          _backColor, _hilightColor, _buttonWidth);
    if (!item) {
        NoItem("list box");
        return;
    }
    SetItem(item);
}

int ControlListBox::GetW()
{
    return _dim.w;
}
int ControlListBox::GetH()
{
    return _dim.h;
}
