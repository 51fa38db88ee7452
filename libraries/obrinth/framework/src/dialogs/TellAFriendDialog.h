#pragma once
// TellAFriendDialog: asks for the player's and a friend's e-mail address
// (inputs 10 and 11). It sends nothing and logs no address: its listener
// checks the friend's address with CheckEMail, which shows the not-valid
// text on the friend's label when it fails, and sends the mail.
//
// Ownership: the reader is not owned and outlives the dialog; the items
// belong to the dialog.

#include <string>

#include "dialogs/CastMemberDialogResizable.h"

class ConfigFileTellAFriendDialog;

class TellAFriendDialog : public CastMemberDialogResizable {
public:
    static constexpr int kFromId = 10;
    static constexpr int kToId = 11;

    TellAFriendDialog(ConfigFileTellAFriendDialog* reader, Cast* scene, int id, DialogListener* listener);
    ~TellAFriendDialog() override = default;

    virtual void SetupDialog(ConfigFileTellAFriendDialog* reader);
    // Not empty, an at sign after the first character and a dot anywhere.
    virtual bool CheckEMail();
    virtual std::string GetFrom();
    virtual std::string GetTo();
    bool ValidateCloseDialog(int itemId) override;

    DialogItem* GetFromInput() const { return _fromInput; }
    DialogItem* GetToInput() const { return _toInput; }
    DialogItem* GetToLabel() const { return _toLabel; }
    DialogItem* GetTitleItem() const { return _titleItem; }

private:
    ConfigFileTellAFriendDialog* _cfg; // not owned; the reader outlives the dialog
    DialogItem* _fromInput;            // not owned; one of the dialog's items
    DialogItem* _toInput;              // not owned; one of the dialog's items
    DialogItem* _titleItem;            // not owned; one of the dialog's items
    DialogItem* _fromLabel;            // not owned; one of the dialog's items
    DialogItem* _toLabel;              // not owned; one of the dialog's items
};
