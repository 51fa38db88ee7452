// CMConfigFile: the one read of the match-3 presentation settings.

#include "dialogs/CMConfigFile.h"

#include "foundation/MultiType.h"

namespace {

const char* const kClueList = "ClueList";
const char* const kClueHeader = "ClueHeader";

} // namespace

CMConfigFile::CMConfigFile(const std::string& path, bool yield) : ConfigFile(path, yield)
{
    SetName("CMConfigFile");
    AllowFlushes(false);
    const FrPoint origin(0, 0);
    const Color black(0, 0, 0, 255);
    timeRestriction = MultiType::ToInt(double(Value("Main", "TimeRestriction")));
    scoreFont = GetFont("ScoreText");
    cluesPos1 = ValueAsPoint(kClueList, "CluesPos1", origin);
    cluesText1 = std::string(Value(kClueList, "CluesText1"));
    cluesPos2 = ValueAsPoint(kClueList, "CluesPos2", origin);
    cluesText2 = std::string(Value(kClueList, "CluesText2"));
    cluesRemainingPos = ValueAsPoint(kClueList, "CluesRemainingPos", origin);
    cluesRemainingText = std::string(Value(kClueList, "CluesRemainingText"));
    cluesRemainingNumPos = ValueAsPoint(kClueList, "CluesRemainingNumPos", origin);
    clueListColor = ValueAsColor(kClueList, "TextColor", black);
    clueHeaderColor = ValueAsColor(kClueHeader, "TextColor", black);
    clueHeaderFont = GetFont(kClueHeader);
}

CMConfigFile::~CMConfigFile()
{
    ConfigFile::SafeFontDelete(scoreFont);
    ConfigFile::SafeFontDelete(clueHeaderFont);
}
