#pragma once
// EnterNameDialog: asks for the name of a new player profile, and for the
// name-and-location kind also for a location. OK is refused, with a message
// on the info line for two seconds, while the name is empty, already in use
// (whatever its letter case) or not a valid player name, or, for the
// location kind, while the location is empty. Its layout comes from
// cfg/dentername.cfg (ConfigFileEnterNameDialog); its buttons are the
// controls of the file's "dialog" section.
//
// Ownership: the reader is not owned and must outlive the dialog; the items
// belong to the dialog.
//
// Bodies: EnterNameDialog.cpp; when it next changes by itself, for the idle
// frame loop, in CastMemberDialogDue.cpp.

#include <string>
#include <vector>

#include "dialogs/CastMemberDialogResizable.h"

class ConfigFileEnterNameDialog;

class EnterNameDialog : public CastMemberDialogResizable {
public:
    static constexpr int kNameOnly = 0;
    static constexpr int kNameAndLocation = 2;
    static constexpr int kMessageState = 20;
    static constexpr int kMessageMs = 2000;

    EnterNameDialog(ConfigFileEnterNameDialog* reader, Cast* scene, int id, const std::string& initialName,
                    const std::vector<std::string>& namesInUse, DialogListener* listener);
    EnterNameDialog(ConfigFileEnterNameDialog* reader, Cast* scene, int id, const std::string& initialName,
                    const std::vector<std::string>& namesInUse, const std::string& location,
                    DialogListener* listener);
    ~EnterNameDialog() override = default;
    unsigned int NextDueTime(unsigned int now) override;

    virtual void SetupDialog(ConfigFileEnterNameDialog* reader, const std::string& initialName);
    virtual std::string GetTextInputString();
    virtual void SetTextInputString(const std::string& text);
    virtual std::string GetLocationInputString();
    virtual void ResetName();
    virtual void SetUppercaseOnly(bool on);
    virtual void SetType(int type) { _type = type; }
    virtual int GetType() { return _type; }

    bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) override;
    void DoState(int state) override;
    bool ValidateCloseDialog(int itemId) override;

    DialogItem* GetNameInput() const { return _nameInput; }
    DialogItem* GetInfoText() const { return _infoText; }
    DialogItem* GetLocationInput() const { return _locationInput; }
    const std::string& GetHint() const { return _hint; }

private:
    void ShowMessage(const std::string& message);

    ConfigFileEnterNameDialog* _config; // not owned; the reader outlives its dialogs
    DialogItem* _nameInput;             // not owned; one of the dialog's items
    DialogItem* _bodyText;              // not owned; one of the dialog's items
    std::string _hint;
    std::string _initialName;
    std::vector<std::string> _namesInUse;
    int _type;
    DialogItem* _locationInput; // not owned; one of the dialog's items
    DialogItem* _locationText;  // not owned; one of the dialog's items
    DialogItem* _infoText;      // not owned; one of the dialog's items
};
