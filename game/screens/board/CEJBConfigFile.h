#pragma once
// CEJBConfigFile: the fixed sections of cfg/earlyjewelboard.cfg that lay out
// the jewel-board screen's clue texts: [ClueList] (the two clue texts, the
// clues-remaining text and their colour) and [ClueHeader] (the clue texts'
// colour and font). The file's level sections are read by the board
// (EJBLevel); the screen reads these members directly.
//
// Ownership: the screen owns the object (made in CreateObjects, deleted in
// DeleteObjects). The clue font (clueHeaderFont, see ClueListConfigFile) is
// released with the object unless it is a registered font, which stays the
// registry's.

#include <string>

#include "dialogs/ClueListConfigFile.h"
#include "foundation/Color.h"
#include "foundation/FrPoint.h"

class CEJBConfigFile : public ClueListConfigFile {
public:
    CEJBConfigFile(const std::string& path, bool yield);
    ~CEJBConfigFile() override;

    FrPoint clueListPos1;
    std::string clueListText1;
    FrPoint clueListPos2;
    std::string clueListText2;
    // The clues-remaining text stands 35 pixels right of its x.
    FrPoint clueListRemainingPos;
    std::string clueListRemainingText;
    Color clueListTextColor;
    Color clueHeaderTextColor;
    Color clueHeaderTextColorHighlighted;
};
