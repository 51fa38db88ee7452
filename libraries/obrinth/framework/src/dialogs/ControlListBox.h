#pragma once
// ControlListBox: a list box of a dialog ("listbox"), empty when added; the
// dialog fills its lines. A font is required.
//
// Ownership: the font is released with ConfigFile::SafeFontDelete.

#include "dialogs/Control.h"
#include "foundation/Color.h"
#include "foundation/Dimension.h"

class Font;

class ControlListBox : public Control {
public:
    ControlListBox();
    ~ControlListBox() override;

    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
    // False without a font.
    bool Load(ConfigFile* cfg, const std::string& section) override;

private:
    Dimension _dim;
    Font* _font; // released with ConfigFile::SafeFontDelete
    Color _textColor;
    Color _hilightColor;
    Color _backColor;
    int _buttonWidth;
};
