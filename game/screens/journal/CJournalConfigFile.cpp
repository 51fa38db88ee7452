// The journal's layout reader (see CJournalConfigFile.h).
#include "screens/journal/CJournalConfigFile.h"

#include <tuple>

#include "foundation/MultiType.h"

// Copies the journal's layout into plain members once, during construction. The base class is told
// by flags which clue-list parts to gather; the body then reads the [Main] values, fetches four
// fonts and unpacks the clue list. Absent points and colours quietly take defaults, while absent
// clue texts raise the error count. The destructor gives back the fonts fetched here.
CJournalConfigFile::CJournalConfigFile(const std::string& path, bool flag)
    : ClueListConfigFile(path, flag, "CJournalConfigFile",
                         ClueListLayout::kClueTexts | ClueListLayout::kRemainingCount)
{
    recordsWidth = MultiType::ToInt(Value("Main", "RecordsWidth", static_cast<double>(kDefaultRecordsWidth)));
    leftCaptionPos = ReadPoint("Main", "LeftCaptionPos");
    rightCaptionPos = ReadPoint("Main", "RightCaptionPos");
    leftRecordPos = ReadPoint("Main", "LeftRecordPos");
    rightRecordPos = ReadPoint("Main", "RightRecordPos");
    leftRecordNumberPos = ReadPoint("Main", "LeftRecordNumberPos");
    rightRecordNumberPos = ReadPoint("Main", "RightRecordNumberPos");
    textColor = ReadColor("Main", "TextColor");
    levelTimePos = ReadPoint("Main", "LevelTimePos");
    totalGameTimePos = ReadPoint("Main", "TotalGameTimePos");
    textFont = GetFont("TextFont");
    captionFont = GetFont("CaptionFont");
    recordNumbersFont = GetFont("RecordNumbersFont");
    timerNumbersFont = GetFont("TimerNumbersFont");
    // The targets must keep the order of the returned tuple, position then text for each header:
    // two swapped positions would still compile.
    std::tie(cluesPos1, cluesText1, cluesPos2, cluesText2) = clueList.ClueTexts();
    std::tie(cluesRemainingPos, cluesRemainingText, cluesRemainingNumPos) = clueList.Remaining();
    std::tie(clueListTextColor, clueHeaderTextColor) = clueList.Colours();
    // The journal's clue texts are required: each missing one counts an
    // error on the file, and the log says which it was.
    for (const std::string& missing : clueList.missingTexts) {
        ++_errors;
        DebugOut(-1, "%s: %s is missing", GetPath().c_str(), missing.c_str());
    }
}

CJournalConfigFile::~CJournalConfigFile()
{
    // Lists just the fonts this constructor fetched; clueHeaderFont comes from the base class and
    // must not be released here.
    Font* fonts[] = {textFont, captionFont, recordNumbersFont, timerNumbersFont};
    for (Font* font : fonts)
        if (font)
            SafeFontDelete(font);
}

Color CJournalConfigFile::ReadColor(const std::string& section, const std::string& key) const
{
    return ValueAsColor(section, key, Color(0, 0, 0));
}

FrPoint CJournalConfigFile::ReadPoint(const std::string& section, const std::string& key) const
{
    return ValueAsPoint(section, key, FrPoint(0, 0));
}
