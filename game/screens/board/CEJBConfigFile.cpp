// The jewel-board screen's clue layout (see CEJBConfigFile.h).
#include "screens/board/CEJBConfigFile.h"

#include "media/Font.h"
#include "dialogs/ClueListLayout.h"

CEJBConfigFile::CEJBConfigFile(const std::string& path, bool yield) : ConfigFile(path, yield)
{
    SetName("CEJBConfigFile");
    // Shipped data: never written back.
    AllowFlushes(false);
    const ClueListLayout clues =
        ClueListLayout::Read(*this, ClueListLayout::kClueTexts | ClueListLayout::kHighlight);
    clueListPos1 = clues.cluesPos1;
    clueListText1 = clues.cluesText1;
    clueListPos2 = clues.cluesPos2;
    clueListText2 = clues.cluesText2;
    clueListRemainingPos = clues.cluesRemainingPos;
    clueListRemainingText = clues.cluesRemainingText;
    clueListTextColor = clues.textColor;
    clueHeaderTextColor = clues.headerColor;
    clueHeaderTextColorHighlighted = clues.headerColorHighlighted;
    clueHeaderFont = clues.headerFont;
}

CEJBConfigFile::~CEJBConfigFile()
{
    ConfigFile::SafeFontDelete(clueHeaderFont);
    clueHeaderFont = nullptr;
}
