#pragma once
// GHKDialogFramework: a preset resizable dialog with fixed texts. Kind 8 is
// the delete-player confirmation: "Delete Player <name>?", a two-line
// warning, Yes (item 1, exit code 1) and No (item 2, exit code 2); any other
// kind is a plain dialog with one OK button (item 1, exit code 1). Its
// layout file gives the frame (the "dialog" section's controls), the text
// font ([background]) and the button sections. Every answer first silences
// all sound and plays the select sound; the listener decides what it means.
//
// Ownership: the layout file is not owned and outlives the dialog; the
// button controls are members; the text fonts are the dialog's.

#include <string>
#include <vector>

#include "dialogs/CastMemberDialogResizable.h"
#include "dialogs/ControlButton.h"

class GHKDialogFramework : public CastMemberDialogResizable {
public:
    static constexpr int kDeletePlayer = 8;

    GHKDialogFramework(int kind, ConfigFile* layout, Cast* scene, int id, DialogAttributes* attributes,
                       const std::string& playerName, DialogListener* listener, int value);
    ~GHKDialogFramework() override;

    using CastMemberDialogImage::Show;
    // Shows as an image dialog, then centres on 475, 300.
    bool Show(int mode, int timeOut, int x, int y, bool stacked) override;
    void Center() override;
    void DialogButtonClicked(int dialogId, int itemId, int how) override;

    DialogItem* GetQuestion() const { return _questionText; }
    DialogItem* GetWarningLine1() const { return _warningLine1; }
    DialogItem* GetWarningLine2() const { return _warningLine2; }
    int GetKind() const { return _kind; }

private:
    DialogItem* AddFixedText(const std::string& text, int x, int y, int justify);

    ConfigFile* _config; // not owned; the layout file outlives the dialog
    ControlButton _okButton;
    ControlButton _yesButton;
    ControlButton _noButton;
    DialogItem* _questionText; // not owned; one of the dialog's items
    DialogItem* _warningLine1; // not owned; one of the dialog's items
    DialogItem* _warningLine2; // not owned; one of the dialog's items
    int _kind;
    std::string _playerName;
    std::vector<Font*> _fonts; // released with ConfigFile::SafeFontDelete
};
