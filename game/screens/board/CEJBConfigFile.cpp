// The jewel-board screen's clue layout (see CEJBConfigFile.h).
#include "screens/board/CEJBConfigFile.h"

#include <tuple>

// Passes the path to the base class, asking for the clue texts and the highlight, then copies
// clueList's values into plain members; the third value of Remaining() is dropped.
CEJBConfigFile::CEJBConfigFile(const std::string& path, bool yield)
    : ClueListConfigFile(path, yield, "CEJBConfigFile",
                         ClueListLayout::kClueTexts | ClueListLayout::kHighlight)
{
    std::tie(clueListPos1, clueListText1, clueListPos2, clueListText2) = clueList.ClueTexts();
    std::tie(clueListRemainingPos, clueListRemainingText, std::ignore) = clueList.Remaining();
    std::tie(clueListTextColor, clueHeaderTextColor) = clueList.Colours();
    clueHeaderTextColorHighlighted = clueList.headerColorHighlighted;
}

CEJBConfigFile::~CEJBConfigFile() = default;
