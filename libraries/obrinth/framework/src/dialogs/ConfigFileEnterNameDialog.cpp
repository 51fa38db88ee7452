// ConfigFileEnterNameDialog: reading cfg/dentername.cfg.

#include "dialogs/ConfigFileEnterNameDialog.h"

#include <algorithm>

#include "foundation/MultiType.h"
#include "media/Image.h"

// Fills the whole layout in one pass, so a holder can use every field once construction ends.
// ReadText and ReadInput each read one section into a group, and their default arguments carry the
// difference between the name groups and the optional location groups. Numbers go through Int, and
// the destructor gives back the images and fonts collected here.
ConfigFileEnterNameDialog::ConfigFileEnterNameDialog(const std::string& path, ConfigFile* parent, bool yield)
    : ConfigFile(path, parent, yield)
{
    SetName("ConfigFileEnterNameDialog");
    ReadText(bodyText, "bodytext", "NoDefault", "NoDefault", Color(0, 0, 0), "NoDefault");
    // Real defaults stand here where the prompt above passes "NoDefault": empty text,
    // justification 1 and no shadow depth, so these keys may be left out.
    ReadText(bodyTextLocation, "bodytextlocation", "", "1", Color(255, 255, 255), "0");
    okImage = SmartNewImage("okbutton", "imgname", "img", false, 1, 1);
    okPos = ValueAsPoint("okbutton", "pos", FrPoint(0, 0));
    cancelImage = SmartNewImage("cancelbutton", "imgname", "img", false, 1, 1);
    cancelPos = ValueAsPoint("cancelbutton", "pos", FrPoint(0, 0));
    ReadInput(textInput, "textinput", "NoDefault", Color(0, 0, 0));
    // Keeps the name limit within 1 to kMaxNameLength: a configured 0 becomes 1, 8 stays 8 and 40
    // becomes 12. The location input keeps the limit it reads.
    textInput.limit = std::min(std::max(textInput.limit, 1), kMaxNameLength);
    ReadInput(textInputLocation, "textinputlocation", "14", Color(255, 255, 255));
    info.pos = ValueAsPoint("info", "pos", FrPoint(0, 0));
    info.width = Int("info", "width", "NoDefault");
    info.font = GetFont("info");
    info.colour = ValueAsColor("info", "col", Color(0, 0, 0));
    info.shadowColour = ValueAsColor("info", "shadowcol", Color(0, 0, 0));
    info.justify = Int("info", "justify", "1");
    enter1 = std::string(Value("text", "enter1", "NoDefault"));
    enter2 = std::string(Value("text", "enter2", "NoDefault"));
    cannotBeEmpty = std::string(Value("text", "cannotbeempty", "NoDefault"));
    alreadyInUse = std::string(Value("text", "alreadyinuse", "NoDefault"));
    playClick = Int("sound", "playclick", "0") != 0;
}

ConfigFileEnterNameDialog::~ConfigFileEnterNameDialog()
{
    // Deleting needs the complete Image type, hence the include of media/Image.h. A null image
    // needs no test.
    delete okImage;
    delete cancelImage;
    // Each group holds its own font pointer, so a font added to the layout must also join this
    // list or it is not released.
    for (Font* font :
         {bodyText.font, bodyTextLocation.font, textInput.font, textInputLocation.font, info.font})
        SafeFontDelete(font);
}

int ConfigFileEnterNameDialog::Int(const std::string& section, const std::string& key, const std::string& def)
{
    // The default is text as well, so a fallback such as "1" takes the same conversion as a value
    // from the file.
    return MultiType::ToInt(Value(section, key, def));
}

void ConfigFileEnterNameDialog::ReadText(TextGroup& group, const std::string& section,
                                         const std::string& strDef, const std::string& justifyDef,
                                         const Color& colourDef, const std::string& shadowDef)
{
    group.text = std::string(Value(section, "str", strDef));
    group.pos = ValueAsPoint(section, "pos", FrPoint(0, 0));
    group.dim = ValueAsDimension(section, "dim", Dimension(0, 0));
    group.justify = Int(section, "justify", justifyDef);
    group.font = GetFont(section);
    group.colour = ValueAsColor(section, "col", colourDef);
    group.shadowDepth = Int(section, "shadowdepth", shadowDef);
    group.shadowColour = ValueAsColor(section, "shadowcol", Color(0, 0, 0));
}

// Only the limit and text colour defaults vary by caller; position and size fall back to zero and
// the back colour to black.
void ConfigFileEnterNameDialog::ReadInput(InputGroup& group, const std::string& section,
                                          const std::string& limitDef, const Color& colourDef)
{
    group.pos = ValueAsPoint(section, "pos", FrPoint(0, 0));
    group.dim = ValueAsDimension(section, "dim", Dimension(0, 0));
    group.limit = Int(section, "limit", limitDef);
    group.font = GetFont(section);
    group.colour = ValueAsColor(section, "col", colourDef);
    group.backColour = ValueAsColor(section, "backcol", Color(0, 0, 0));
}
