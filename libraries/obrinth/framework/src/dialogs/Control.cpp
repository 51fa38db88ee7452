// Control: the factory, the common keys and the helpers every kind uses.

#include "dialogs/Control.h"

#include "dialogs/ControlAnimation.h"
#include "dialogs/ControlBackground.h"
#include "dialogs/ControlButton.h"
#include "dialogs/ControlInput.h"
#include "dialogs/ControlLine.h"
#include "dialogs/ControlListBox.h"
#include "dialogs/ControlRadioSet.h"
#include "dialogs/ControlSlider.h"
#include "dialogs/ControlTextBox.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "foundation/MultiType.h"
#include "media/Image.h"

namespace {

// The factory table: "type" values in the order they are compared.
struct Maker {
    // Compared as a whole string, so "Button" does not match "button".
    const char* type;
    // A plain function pointer, because C++ gives no way to take a constructor's address.
    Control* (*make)();
};

// T must derive from Control and have a constructor that needs no arguments.
template <class T> Control* Make()
{
    return new T();
}

// A new kind needs a row here, or the factory returns null for its type name.
const Maker kMakers[] = {
    {"button", Make<ControlButton>},       {"label", Make<ControlLabel>},
    {"animation", Make<ControlAnimation>}, {"background", Make<ControlBackground>},
    {"checkbox", Make<ControlCheckBox>},   {"radio", Make<ControlRadio>},
    {"input", Make<ControlInput>},         {"slider", Make<ControlSlider>},
    {"textbox", Make<ControlTextBox>},     {"radioset", Make<ControlRadioSet>},
    {"line", Make<ControlLine>},           {"listbox", Make<ControlListBox>},
};

} // namespace

// These values double as the defaults of the first Load: a section without "pos" leaves (-1, -1),
// and one without "visible" leaves the control visible.
Control::Control(int kind)
    : _enabled(true),
      _id(0),
      _pin(0),
      _noMargins(false),
      _pos(-1, -1),
      _visible(1),
      _kind(kind),
      _combine(false),
      _item(nullptr)
{}

Control::~Control() = default;

Control* Control::CreateControlFromConfig(ConfigFile* cfg, const std::string& section)
{
    const std::string type = cfg->Value(section, "type", "NoDefault");
    // The text "0" is reported as a configuration error, unlike other unknown names, which fall
    // through to the null return.
    if (type == "0")
        ConfigFile::FatalConfigError(__FILE__, __LINE__, "type != W(\"0\")", cfg->GetPath(), section, "type");
    for (const Maker& maker : kMakers)
        if (type == maker.type)
            return maker.make();
    return nullptr;
}

void Control::AddTo(CastMemberDialog* dialog)
{
    (void)dialog;
    // The base makes no item; this log entry is the only sign that a kind did not override AddTo.
    Debug log("Control");
    log.DebugOut(-1, "Control::AddTo virtual function called");
    log.DebugFlush();
}

int Control::GetH()
{
    return 0;
}
int Control::GetW()
{
    return 0;
}

// Call it after Load, since it passes on the values the control holds at that moment. A null item
// returns early and leaves an earlier item in place.
void Control::SetItem(DialogItem* item)
{
    if (!item)
        return;
    _item = item;
    item->SetPin(_pin);
    item->SetNoMargins(_noMargins);
    // Any nonzero number counts as visible, so -1 does too.
    item->SetVisible(_visible != 0);
    item->SetInactive(!_enabled);
    item->SetTooltipCfg(_tooltip);
}

// Each current member is passed as the default for its key, so a missing key changes nothing and a
// second Load keeps earlier values. The path and section are stored first because Fatal and NoItem
// report them.
bool Control::Load(ConfigFile* cfg, const std::string& section)
{
    _path = cfg->GetPath();
    _section = section;
    _source = _path + " [" + section + "]";
    _pos = cfg->ValueAsPoint(section, "pos", _pos);
    _id = Number(cfg, section, "id", _id);
    _pin = Number(cfg, section, "pin", _pin);
    // Only the number 1 turns this on; a 2 gives false here, while Switch would take it as true.
    _noMargins = Number(cfg, section, "nomargins", _noMargins ? 1 : 0) == 1;
    _visible = Number(cfg, section, "visible", _visible);
    _tooltip = std::string(cfg->Value(section, "tooltip", _tooltip));
    return true;
}

// Moves the item only: _pos keeps the configured place, and without an item nothing happens.
void Control::Move(int x, int y)
{
    if (_item)
        _item->Move(x, y);
}

// The old image is deleted only once its replacement exists. The caller must store the result,
// because the pointer it passed in may no longer be valid.
Image* Control::NewImage(ConfigFile* cfg, Image* old, const std::string& section, const std::string& key,
                         bool perPixel, int columns, int rows)
{
    Image* image = cfg->NewImage(section, key, perPixel, columns, rows);
    if (!image)
        return old;
    delete old;
    return image;
}

int Control::Number(ConfigFile* cfg, const std::string& section, const std::string& key, int def)
{
    // The fraction is dropped, so 2.9 reads as 2.
    return MultiType::ToInt(cfg->Value(section, key, static_cast<double>(def)));
}

bool Control::Switch(ConfigFile* cfg, const std::string& section, const std::string& key, bool def)
{
    // Truncation comes before the test, so 0.5 counts as off and -1 as on.
    return Number(cfg, section, key, def ? 1 : 0) != 0;
}

// A set name key decides the source alone: if that picture fails to load, the old one is kept and
// the file key is not tried. perPixel applies only to the file key.
Image* Control::LoadPicture(ConfigFile* cfg, Image* old, const std::string& section,
                            const std::string& nameKey, const std::string& fileKey, bool perPixel)
{
    const std::string name = cfg->Value(section, nameKey, "");
    if (!name.empty()) {
        Image* image = cfg->SmartNewImage(section, nameKey, "", false, 1, 1);
        if (!image)
            return old;
        delete old;
        return image;
    }
    return NewImage(cfg, old, section, fileKey, perPixel, 1, 1);
}

void Control::Fatal(const char* file, int line, const char* condition, const std::string& key) const
{
    // The place comes from what Load stored, so both names are empty before Load has run.
    ConfigFile::FatalConfigError(file, line, condition, _path, _section, key);
}

// Logs and returns, so the program goes on with a null _item, which Move accepts.
void Control::NoItem(const char* what) const
{
    Debug log("Control");
    log.DebugOut(-1, "%s: the dialog made no %s; the control has no item", _source.c_str(), what);
}
