#include "screens/search/CSearchConfigFile.h"

#include "foundation/MultiType.h"
#include "media/Font.h"
#include "dialogs/ClueListLayout.h"

CSearchConfigFile::CSearchConfigFile(const std::string& path, bool yield) : ConfigFile(path, yield)
{
    SetName("CSearchConfigFile");
    AllowFlushes(false);
    const FrPoint origin(0, 0);
    searchOffset = ValueAsPoint("SearchScreen", "searchoffset", origin);
    sparklesCount = Number("Hints", "SparklesCount");
    sparkleRadius = Number("Hints", "Radius");
    sparkleLifetime = Number("Hints", "Lifetime");
    clueFont = GetFont("ClueList");
    basePos = ValueAsPoint("ClueList", "BasePos", origin);
    lineSpacing = Number("ClueList", "LineSpacing");
    clueLines = Number("ClueList", "ClueLines");
    const ClueListLayout clues =
        ClueListLayout::Read(*this, ClueListLayout::kClickClues | ClueListLayout::kRemainingCount);
    clickCluesPos = clues.clickCluesPos;
    clickCluesText = clues.clickCluesText;
    cluesRemainingPos = clues.cluesRemainingPos;
    cluesRemainingText = clues.cluesRemainingText;
    cluesRemainingNumPos = clues.cluesRemainingNumPos;
    clueListColor = clues.textColor;
    clueHeaderColor = clues.headerColor;
    clueHeaderFont = clues.headerFont;
    moveUpInitialDelay = Number("ClueList", "MoveUpInitialDelay", "1000");
    moveUpDeltaDelay = Number("ClueList", "MoveUpDeltaDelay", "50");
    moveUpTime = Number("ClueList", "MoveUpTime", "300");
    resumeDelay = Number("SearchScreen", "DelayBeforeCollectionCanResume", "500");
    if (resumeDelay <= 0)
        resumeDelay = 1;
    else if (resumeDelay > kMaxResumeDelay)
        resumeDelay = kMaxResumeDelay;
}

CSearchConfigFile::~CSearchConfigFile()
{
    ConfigFile::SafeFontDelete(clueFont);
    if (clueHeaderFont != clueFont)
        ConfigFile::SafeFontDelete(clueHeaderFont);
    clueFont = nullptr;
    clueHeaderFont = nullptr;
}

int CSearchConfigFile::Number(const std::string& section, const std::string& key,
                              const std::string& def) const
{
    return MultiType::ToInt(double(Value(section, key, def)));
}
