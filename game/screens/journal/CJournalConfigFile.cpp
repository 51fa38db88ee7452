// The journal's layout reader (see CJournalConfigFile.h).
#include "screens/journal/CJournalConfigFile.h"

#include "foundation/MultiType.h"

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

    cluesPos1 = ReadPoint("ClueList", "CluesPos1");
    cluesPos2 = ReadPoint("ClueList", "CluesPos2");
    cluesText1 = ReadRequired("ClueList", "CluesText1");
    cluesText2 = ReadRequired("ClueList", "CluesText2");
    cluesRemainingPos = ReadPoint("ClueList", "CluesRemainingPos");
    cluesRemainingText = ReadRequired("ClueList", "CluesRemainingText");
    cluesRemainingNumPos = ReadPoint("ClueList", "CluesRemainingNumPos");
    clueListTextColor = ReadColor("ClueList", "TextColor");
    clueHeaderTextColor = ReadColor("ClueHeader", "TextColor");
    clueHeaderFont = GetFont("ClueHeader");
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

std::string CJournalConfigFile::ReadRequired(const std::string& section, const std::string& key)
{
    // The no-default lookup answers "0" for a missing text; the file counts
    // the miss as an error, and the log says which key it was.
    if (static_cast<std::string>(Find(section, key)) == "DoesNotExist") {
        ++_errors;
        DebugOut(-1, "%s: [%s] %s is missing", GetPath().c_str(), section.c_str(), key.c_str());
    }
    return Value(section, key);
}

FrPoint CJournalConfigFile::ReadPoint(const std::string& section, const std::string& key) const
{
    return ValueAsPoint(section, key, FrPoint(0, 0));
}
