#pragma once
// CJournalConfigFile: the layout of the journal screen, read once from
// cfg/journal.cfg when constructed: where the captions, texts and page
// numbers of the two pages stand, their colour and fonts, the three buttons,
// and the clue list the journal shows on the left panel. Points are "x,y",
// colours "r,g,b"; a missing point is (0, 0), a missing colour black. The
// three clue-list texts are required: a missing one reads "0" and counts an
// error on the file. The section [Records] of the same file belongs to the
// game state's journal, not to this reader.
//
// Ownership: the journal screen owns its reader. The reader owns the text,
// caption and page-number fonts it opened (registered fonts stay the
// registry's) and releases them when it dies, so the sprites that use them
// must go first. Shipped data: never written back.

#include <string>

#include "dialogs/ClueListConfigFile.h"
#include "foundation/Color.h"
#include "foundation/FrPoint.h"

class Font;

class CJournalConfigFile : public ClueListConfigFile {
public:
    static constexpr int kDefaultRecordsWidth = 250;

    // flag is the reader's yield switch: true lets a loading thread breathe.
    CJournalConfigFile(const std::string& path, bool flag);
    ~CJournalConfigFile() override;
    CJournalConfigFile(const CJournalConfigFile&) = delete;
    CJournalConfigFile& operator=(const CJournalConfigFile&) = delete;

    // [Main]
    int recordsWidth = kDefaultRecordsWidth;
    FrPoint leftCaptionPos;  // the right end of the left caption
    FrPoint rightCaptionPos; // where the right caption starts
    FrPoint leftRecordPos;
    FrPoint rightRecordPos;
    FrPoint leftRecordNumberPos; // centre x and top y of the page number
    FrPoint rightRecordNumberPos;
    Color textColor;
    FrPoint levelTimePos;     // read; the journal shows no times
    FrPoint totalGameTimePos; // read; the journal shows no times
    // The fonts of the sections of the same names (owned, or registered).
    Font* textFont = nullptr;
    Font* captionFont = nullptr;
    Font* recordNumbersFont = nullptr;
    Font* timerNumbersFont = nullptr; // registered or owned; read and not used
    // [ClueList]
    FrPoint cluesPos1;
    FrPoint cluesPos2;
    std::string cluesText1;
    std::string cluesText2;
    FrPoint cluesRemainingPos;
    std::string cluesRemainingText;
    FrPoint cluesRemainingNumPos;
    Color clueListTextColor;
    // [ClueHeader]; its font is clueHeaderFont (see ClueListConfigFile)
    Color clueHeaderTextColor;

private:
    Color ReadColor(const std::string& section, const std::string& key) const;
    FrPoint ReadPoint(const std::string& section, const std::string& key) const;
};
