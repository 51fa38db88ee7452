#pragma once
// ControlInput: a one-line text input of a dialog ("input"): a filled box of
// "dim", at most "limit" characters, letters and digits only unless
// "alphanumeric" is 0. Its id is 6 unless the section gives one.

#include "dialogs/ControlLabel.h"

class ControlInput : public ControlLabel {
public:
    ControlInput();

    void AddTo(CastMemberDialog* dialog) override;
    virtual void AddTo(CastMemberDialog* dialog, int id);
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* cfg, const std::string& section) override;

    int GetLimit() const { return _limit; }

private:
    Color _backColor;
    int _limit;
    bool _alphaNumeric;
};
