// ConfigFileTwoInputDialog: the sections every two-input dialog reads.

#include "dialogs/ConfigFileTwoInputDialog.h"

#include "media/Image.h"

// Reads the sections shared by the derived readers before their own constructors add more. The
// groups read through *this, which works here because the ConfigFile base is already built.
ConfigFileTwoInputDialog::ConfigFileTwoInputDialog(const std::string& path, ConfigFile* parent, bool yield)
    : ConfigFile(path, parent, yield)
{
    bodyText.Read(*this, "bodytext");
    okImage = SmartNewImage("okbutton", "imgname", "img", false, 1, 1);
    okPos = ValueAsPoint("okbutton", "pos", FrPoint(0, 0));
    cancelImage = SmartNewImage("cancelbutton", "imgname", "img", false, 1, 1);
    cancelPos = ValueAsPoint("cancelbutton", "pos", FrPoint(0, 0));
    textInput.Read(*this, "textinput");
    textInput2.Read(*this, "textinput2");
    info.Read(*this, "info");
    info2.Read(*this, "info2");
    title = std::string(Value("text", "title", "NoDefault"));
    notValid = std::string(Value("text", "notvalid", "NoDefault"));
}

// Runs after the derived destructor and covers only the fonts listed here; a derived reader must
// release the font of any group it adds.
ConfigFileTwoInputDialog::~ConfigFileTwoInputDialog()
{
    delete okImage;
    delete cancelImage;
    for (Font* font : {bodyText.font, textInput.font, textInput2.font, info.font, info2.font})
        SafeFontDelete(font);
}
