#pragma once
// ControlTextBox: a multi-line text of a dialog ("textbox"), wrapped inside
// the box "dim"; an at sign breaks the line.

#include "dialogs/ControlLabel.h"

class ControlTextBox : public ControlLabel {
public:
    ControlTextBox();

    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* cfg, const std::string& section) override;
};
