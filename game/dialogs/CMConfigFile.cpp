// CMConfigFile: the one read of the match-3 presentation settings.

#include "dialogs/CMConfigFile.h"

#include "foundation/MultiType.h"
#include "screens/ClueListLayout.h"

CMConfigFile::CMConfigFile(const std::string& path, bool yield) : ConfigFile(path, yield)
{
    SetName("CMConfigFile");
    AllowFlushes(false);
    timeRestriction = MultiType::ToInt(double(Value("Main", "TimeRestriction")));
    scoreFont = GetFont("ScoreText");
    const ClueListLayout clues =
        ClueListLayout::Read(*this, ClueListLayout::kClueTexts | ClueListLayout::kRemainingCount);
    cluesPos1 = clues.cluesPos1;
    cluesText1 = clues.cluesText1;
    cluesPos2 = clues.cluesPos2;
    cluesText2 = clues.cluesText2;
    cluesRemainingPos = clues.cluesRemainingPos;
    cluesRemainingText = clues.cluesRemainingText;
    cluesRemainingNumPos = clues.cluesRemainingNumPos;
    clueListColor = clues.textColor;
    clueHeaderColor = clues.headerColor;
    clueHeaderFont = clues.headerFont;
}

CMConfigFile::~CMConfigFile()
{
    ConfigFile::SafeFontDelete(scoreFont);
    ConfigFile::SafeFontDelete(clueHeaderFont);
}
