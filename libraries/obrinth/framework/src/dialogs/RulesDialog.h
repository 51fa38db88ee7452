#pragma once
// RulesDialog: the game's rules as a book of pages (a title, a text and one
// column of the picture strip each), leafed through with next (button 3)
// and previous (button 4) and left with done (button 1). Every button plays
// the select sound.
//
// Ownership: the reader is not owned and outlives the dialog; the items
// belong to the dialog.
//
// Bodies: RulesDialog.cpp; when it next changes by itself, for the idle frame
// loop, in CastMemberDialogDue.cpp.

#include "dialogs/CastMemberDialogResizable.h"

class ConfigFileRulesDialog;

class RulesDialog : public CastMemberDialogResizable {
public:
    static constexpr int kDoneId = 1;
    static constexpr int kNextId = 3;
    static constexpr int kPrevId = 4;

    RulesDialog(ConfigFileRulesDialog* reader, Cast* scene, int id, DialogAttributes* attributes,
                DialogListener* listener);
    ~RulesDialog() override = default;
    unsigned int NextDueTime(unsigned int now) override;

    virtual void AddItems();
    void DialogButtonClicked(int dialogId, int buttonId, int how) override;

    int GetPage() const { return _page; }
    DialogItem* GetTitleItem() const { return _titleItem; }
    DialogItem* GetRuleTextItem() const { return _textItem; }
    DialogItem* GetImageItem() const { return _imageItem; }

private:
    // Shows page _page in the items that exist.
    void ShowPage();

    int _page;
    ConfigFileRulesDialog* _cfg; // not owned; the reader outlives the dialog
    DialogItem* _titleItem;      // not owned; one of the dialog's items
    DialogItem* _textItem;       // not owned; one of the dialog's items
    DialogItem* _imageItem;      // not owned; one of the dialog's items
};
