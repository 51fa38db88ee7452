// The journal's layout reader (see CJournalConfigFile.h).
#include "screens/journal/CJournalConfigFile.h"

#include "foundation/MultiType.h"
#include "dialogs/ClueListLayout.h"

CJournalConfigFile::CJournalConfigFile(const std::string& path, bool flag) : ConfigFile(path, flag)
{
    SetName("CJournalConfigFile");
    AllowFlushes(false);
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

    const ClueListLayout clues =
        ClueListLayout::Read(*this, ClueListLayout::kClueTexts | ClueListLayout::kRemainingCount);
    cluesPos1 = clues.cluesPos1;
    cluesPos2 = clues.cluesPos2;
    cluesText1 = clues.cluesText1;
    cluesText2 = clues.cluesText2;
    cluesRemainingPos = clues.cluesRemainingPos;
    cluesRemainingText = clues.cluesRemainingText;
    cluesRemainingNumPos = clues.cluesRemainingNumPos;
    clueListTextColor = clues.textColor;
    clueHeaderTextColor = clues.headerColor;
    clueHeaderFont = clues.headerFont;
    // The journal's clue texts are required: each missing one counts an
    // error on the file, and the log says which it was.
    for (const std::string& missing : clues.missingTexts) {
        ++_errors;
        DebugOut(-1, "%s: %s is missing", GetPath().c_str(), missing.c_str());
    }
}

CJournalConfigFile::~CJournalConfigFile()
{
    Font* fonts[] = {textFont, captionFont, recordNumbersFont, timerNumbersFont, clueHeaderFont};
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
