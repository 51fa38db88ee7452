// The jewel-board screen's clue layout (see CEJBConfigFile.h).
#include "screens/board/CEJBConfigFile.h"

#include "media/Font.h"

namespace {

const Color kOpaqueBlack(0, 0, 0, 255);

} // namespace

CEJBConfigFile::CEJBConfigFile(const std::string& path, bool yield) : ConfigFile(path, yield)
{
    SetName("CEJBConfigFile");
    // Shipped data: never written back.
    AllowFlushes(false);
    clueListPos1 = ValueAsPoint("ClueList", "CluesPos1", FrPoint(0, 0));
    clueListText1 = static_cast<std::string>(Value("ClueList", "CluesText1", "NoDefault"));
    clueListPos2 = ValueAsPoint("ClueList", "CluesPos2", FrPoint(0, 0));
    clueListText2 = static_cast<std::string>(Value("ClueList", "CluesText2", "NoDefault"));
    clueListRemainingPos = ValueAsPoint("ClueList", "CluesRemainingPos", FrPoint(0, 0));
    clueListRemainingText = static_cast<std::string>(Value("ClueList", "CluesRemainingText", "NoDefault"));
    clueListTextColor = ValueAsColor("ClueList", "TextColor", kOpaqueBlack);
    clueHeaderTextColor = ValueAsColor("ClueHeader", "TextColor", kOpaqueBlack);
    clueHeaderTextColorHighlighted = ValueAsColor("ClueHeader", "TextColorHighlighted", kOpaqueBlack);
    clueHeaderFont = GetFont("ClueHeader");
}

CEJBConfigFile::~CEJBConfigFile()
{
    ConfigFile::SafeFontDelete(clueHeaderFont);
    clueHeaderFont = nullptr;
}
