#pragma once
// ControlLabel: a text of a dialog ("label"), and the base of every control
// that shows a text (check box, radio button, radio group, input, text box).
// Its look starts from section [controllabel] of the theme configuration
// (cfg/skin.cfg) and the control's own section overrides it.
//
// Ownership: the font is released with ConfigFile::SafeFontDelete (a
// registered font stays in use).

#include <string>

#include "dialogs/Control.h"
#include "foundation/Color.h"
#include "foundation/Dimension.h"

class Font;

class ControlLabel : public Control {
public:
    ControlLabel();
    ~ControlLabel() override;

    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
    // True unless the text is still one blank.
    bool Load(ConfigFile* cfg, const std::string& section) override;

    const std::string& GetText() const { return _text; }
    Font* GetFont() const { return _font; }
    const Color& GetColor() const { return _color; }
    int GetShadowDepth() const { return _shadowDepth; }
    const Color& GetShadowColor() const { return _shadowColor; }
    int GetJustify() const { return _justify; }
    Dimension GetDim() const { return _dim; }

    // The theme configuration that gives every label its defaults: the
    // framework's, or null without a framework (then the label's own file,
    // whose parent chain holds the skin, is asked).
    static ConfigFile* ThemeConfig();

protected:
    explicit ControlLabel(int kind);
    // Hands the rendered text's shadow depth and text to the item.
    void FinishTextItem(DialogItem* item);

    std::string _text;
    Dimension _dim;
    int _justify;
    Font* _font; // released with ConfigFile::SafeFontDelete
    Color _color;
    int _shadowDepth;
    Color _shadowColor;
};
