#pragma once
// ControlRadioSet: a group of radio buttons ("radioset") from the texts
// text1, text2, ... of its section, stacked downwards one font height apart,
// with the values sub id, sub id + 1, ...; the button of value "setsubid" is
// selected at start.
//
// Ownership: the radio items belong to the dialog.

#include <string>
#include <vector>

#include "dialogs/ControlRadio.h"

class ControlRadioSet : public ControlRadio {
public:
    ControlRadioSet();

    void AddTo(CastMemberDialog* dialog) override;
    using ControlRadio::AddTo;
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* cfg, const std::string& section) override;
    // Restacks the buttons from (x, y) downwards.
    void Move(int x, int y) override;

    const std::vector<std::string>& GetTexts() const { return _texts; }
    const std::vector<DialogItem*>& GetRadioItems() const { return _radioItems; }

private:
    std::vector<std::string> _texts;
    std::vector<DialogItem*> _radioItems; // not owned; the dialog's items
    int _spacing;
    int _setSubId;
};
