// ControlLabel: the skin defaults, the label keys and the text item.

#include "dialogs/ControlLabel.h"

#include "app/Framework.h"
#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"
#include "media/Font.h"

namespace {

// Supplies text, font, colours and shadow for a dialog text, layering the control's own section
// over the skin's. Load runs the skin pass first and uses its results as the defaults of the
// second pass. AddTo creates the item and then gives it the real text; derived controls that make
// their own items can use FinishTextItem for that last step.
const char* const kSkinSection = "controllabel";

} // namespace

ControlLabel::ControlLabel() : ControlLabel(CONTROL_LABEL) {}

ControlLabel::ControlLabel(int kind)
    : Control(kind),
      _text(" "),
      _dim(40, 15),
      _justify(2),
      _font(nullptr),
      _color(0, 0, 0, 255),
      _shadowDepth(2),
      _shadowColor(0, 0, 0, 255)
{}

ControlLabel::~ControlLabel()
{
    ConfigFile::SafeFontDelete(_font);
}

ConfigFile* ControlLabel::ThemeConfig()
{
    Framework* app = Framework::GetApp();
    return app ? app->GetThemeConfig() : nullptr;
}

bool ControlLabel::Load(ConfigFile* cfg, const std::string& section)
{
    ConfigFile* theme = ThemeConfig();
    if (!theme)
        theme = cfg;
    // Skin pass. With _justify at 2 and a skin value of 1, a section without "justify" ends at 1,
    // because the second pass takes the current value as its default.
    _justify = Number(theme, kSkinSection, "justify", _justify);
    Font* skinFont = theme->GetFont(kSkinSection);
    ConfigFile::SafeFontDelete(_font);
    _font = skinFont;
    _color = theme->ValueAsColor(kSkinSection, "col", _color);
    _shadowDepth = Number(theme, kSkinSection, "shadowdepth", _shadowDepth);
    _shadowColor = theme->ValueAsColor(kSkinSection, "shadowcol", _shadowColor);

    Control::Load(cfg, section);
    _text = std::string(cfg->Value(section, "str", _text));
    _dim = cfg->ValueAsDimension(section, "dim", _dim);
    _justify = Number(cfg, section, "justify", _justify);
    if (Font* own = cfg->GetFont(section)) {
        // Both lookups may return the same font; releasing it then would drop the one about to be
        // kept.
        if (own != _font)
            ConfigFile::SafeFontDelete(_font);
        _font = own;
    }
    _color = cfg->ValueAsColor(section, "col", _color);
    _shadowDepth = Number(cfg, section, "shadowdepth", _shadowDepth);
    _shadowColor = cfg->ValueAsColor(section, "shadowcol", _shadowColor);
    _combine = Switch(cfg, section, "combine", false);
    return _text != " ";
}

// Keeps the font and colour the item already has and adds only text and shadow depth. The shadow
// colour is not passed here, unlike in AddTo.
void ControlLabel::FinishTextItem(DialogItem* item)
{
    SetItem(item);
    item->SetTextProperties(_text, item->GetFont(), item->GetTextColor(), _shadowDepth);
}

void ControlLabel::AddTo(CastMemberDialog* dialog)
{
    DialogItem* item = dialog->AddText(" ", _pos.x, _pos.y, _id, _color, _font, _justify, _dim.w);
    if (!item) {
        NoItem("text");
        return;
    }
    SetItem(item);
    item->SetShadowColor(_shadowColor);
    item->SetTextProperties(_text, item->GetFont(), item->GetTextColor(), _shadowDepth);
}

// Measures the item's current text, so it is 0 before adding, while GetH measures the loaded _text
// and needs only a font.
int ControlLabel::GetW()
{
    if (!_item || !_font)
        return 0;
    return _font->TextDim(_item->GetText()).w;
}

int ControlLabel::GetH()
{
    return _font ? _font->TextDim(_text).h : 0;
}
