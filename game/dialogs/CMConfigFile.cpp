// CMConfigFile: the one read of the match-3 presentation settings.

#include "dialogs/CMConfigFile.h"

#include <tuple>

#include "foundation/MultiType.h"
#include "media/Font.h"
#include "dialogs/ClueListLayout.h"
#include "state/DataFileCheck.h"

// The two flags tell the base class which clue entries to read; the body then copies them out of
// clueList, so the base must be built first.
CMConfigFile::CMConfigFile(const std::string& path, bool yield)
    : ClueListConfigFile(path, yield, "CMConfigFile",
                         ClueListLayout::kClueTexts | ClueListLayout::kRemainingCount)
{
    timeRestriction = MultiType::ToInt(double(Value("Main", "TimeRestriction")));
    scoreFont = GetFont("ScoreText");
    // The tie assigns by position, and both places and both texts share a type: swapping cluesPos1
    // with cluesPos2 would still compile and exchange the places.
    std::tie(cluesPos1, cluesText1, cluesPos2, cluesText2) = clueList.ClueTexts();
    std::tie(cluesRemainingPos, cluesRemainingText, cluesRemainingNumPos) = clueList.Remaining();
    std::tie(clueListColor, clueHeaderColor) = clueList.Colours();
}

CMConfigFile::~CMConfigFile()
{
    // Only the font loaded by this class is released here; clueHeaderFont comes from the base
    // class.
    ConfigFile::SafeFontDelete(scoreFont);
}

void CMConfigFile::CheckForTheBoard() const
{
    struct Required {
        const char* section;
        const Font* font;
    };
    for (const Required& r : {Required{"ScoreText", scoreFont}, Required{"ClueHeader", clueHeaderFont}}) {
        if (r.font && r.font->IsValid())
            continue;
        // Picks the key named in the message: a section with RegisteredFont whose font is loaded
        // but not valid reports "font opens" and RegisteredFont, while one with neither key
        // reports "font" twice.
        const bool registered = DataFileCheck::Has(*this, r.section, "RegisteredFont");
        DataFileCheck::Fail(r.font ? "font opens" : "font", *this, r.section,
                            registered ? "RegisteredFont" : "font");
    }
    struct Optional {
        const char* section;
        const char* key;
        const char* instead;
    };
    // The last column is only log text: the defaults were already taken in the constructor, so a
    // changed default must be changed here too.
    const Optional optional[] = {
        {"Main", "TimeRestriction", "0 is used"},
        {"ClueList", "CluesPos1", "0,0 is used"},
        {"ClueList", "CluesText1", "the text \"0\" is shown"},
        {"ClueList", "CluesPos2", "0,0 is used"},
        {"ClueList", "CluesText2", "the text \"0\" is shown"},
        {"ClueList", "CluesRemainingPos", "0,0 is used"},
        {"ClueList", "CluesRemainingText", "the text \"0\" is shown"},
        {"ClueList", "CluesRemainingNumPos", "0,0 is used"},
        {"ClueList", "TextColor", "black is used"},
        {"ClueHeader", "TextColor", "black is used"},
    };
    for (const Optional& o : optional)
        if (!DataFileCheck::Has(*this, o.section, o.key))
            DataFileCheck::LogFallback(*this, o.section, o.key, o.instead);
}
