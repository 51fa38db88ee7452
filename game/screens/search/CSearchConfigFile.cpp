/*
 * Loads the search screen's settings into members once, during construction, so users read fields
 * instead of looking up keys. The base is built first, with flags choosing the clue list parts
 * this screen uses; the constructor then copies those parts out of clueList and reads the
 * remaining keys itself.
 */
#include "screens/search/CSearchConfigFile.h"

#include <tuple>

#include "foundation/MultiType.h"
#include "media/Font.h"

CSearchConfigFile::CSearchConfigFile(const std::string& path, bool yield)
    : ClueListConfigFile(path, yield, "CSearchConfigFile",
                         ClueListLayout::kClickClues | ClueListLayout::kRemainingCount)
{
    const FrPoint origin(0, 0);
    searchOffset = ValueAsPoint("SearchScreen", "searchoffset", origin);
    sparklesCount = Number("Hints", "SparklesCount");
    sparkleRadius = Number("Hints", "Radius");
    sparkleLifetime = Number("Hints", "Lifetime");
    clueFont = GetFont("ClueList");
    basePos = ValueAsPoint("ClueList", "BasePos", origin);
    lineSpacing = Number("ClueList", "LineSpacing");
    clueLines = Number("ClueList", "ClueLines");
    std::tie(clickCluesPos, clickCluesText) = clueList.ClickClues();
    std::tie(cluesRemainingPos, cluesRemainingText, cluesRemainingNumPos) = clueList.Remaining();
    std::tie(clueListColor, clueHeaderColor) = clueList.Colours();
    moveUpInitialDelay = Number("ClueList", "MoveUpInitialDelay", "1000");
    moveUpDeltaDelay = Number("ClueList", "MoveUpDeltaDelay", "50");
    moveUpTime = Number("ClueList", "MoveUpTime", "300");
    resumeDelay = Number("SearchScreen", "DelayBeforeCollectionCanResume", "500");
    // Keeps the delay between 1 and kMaxResumeDelay, so 0 or a negative setting becomes 1.
    if (resumeDelay <= 0)
        resumeDelay = 1;
    else if (resumeDelay > kMaxResumeDelay)
        resumeDelay = kMaxResumeDelay;
}

// This runs before the base destructor, so clueHeaderFont can still be compared here.
CSearchConfigFile::~CSearchConfigFile()
{
    // The base releases the headings' font: the same font is released once.
    if (clueFont != clueHeaderFont)
        ConfigFile::SafeFontDelete(clueFont);
    clueFont = nullptr;
}

// The default is text and takes the same conversion as a value from the file, so "300" comes back
// as 300.
int CSearchConfigFile::Number(const std::string& section, const std::string& key,
                              const std::string& def) const
{
    return MultiType::ToInt(double(Value(section, key, def)));
}
