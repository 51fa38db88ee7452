#pragma once
// ControlLine: a filled rectangle of a dialog ("line") from "upperleft" to
// "lowerright", both corners included.

#include "dialogs/Control.h"
#include "foundation/Color.h"
#include "foundation/Rectangle.h"

class ControlLine : public Control {
public:
    ControlLine();

    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* cfg, const std::string& section) override;

    const Rectangle& GetRect() const { return _rect; }

private:
    Rectangle _rect;
    Color _color;
};
