#pragma once
// ControlRadio: one radio button of a dialog ("radio"): a check box whose
// value in its group is its sub id. A radio button made by a control always
// reports its clicks at once.

#include "dialogs/ControlCheckBox.h"

class ControlRadio : public ControlCheckBox {
public:
    ControlRadio();

    void AddTo(CastMemberDialog* dialog) override;
    using ControlCheckBox::AddTo;
    virtual void AddTo(CastMemberDialog* dialog, int id, int subId, bool on, bool immediateAction);
    bool Load(ConfigFile* cfg, const std::string& section) override;

    int GetSubID() const { return _subId; }

protected:
    explicit ControlRadio(int kind);

    bool _reportAtOnce;
    int _subId;
};
