#pragma once
// ClueListConfigFile: what the layout readers of the screens that show the
// clue panel share (CMConfigFile of the match-3 screen, CEJBConfigFile of
// the jewel board, CJournalConfigFile, CMapConfigFile and
// CSearchConfigFile). Each is a reader of shipped data, read once when it is
// made and never written back, that holds the clue panel's keys
// (ClueListLayout) besides its own; the base opens the file that way, reads
// the panel's parts the reader names and owns the header font.
//
// The readers keep the panel's values under their screens' own names (the
// jewel board's clueListPos1 is the map's cluesPos1, its caption the map's
// cluesCaption1), which those screens read: each takes the parts it shows
// out of clueList by part (std::tie(...) = clueList.ClueTexts()).
//
// Ownership: the header font is the reader's, released with
// ConfigFile::SafeFontDelete (a registered font stays the registry's), so
// the texts drawn with it must go before the reader.

#include <string>

#include "dialogs/ClueListLayout.h"
#include "foundation/ConfigFile.h"

class Font;

class ClueListConfigFile : public ConfigFile {
public:
    ~ClueListConfigFile() override;

    Font* clueHeaderFont = nullptr; // owned unless registered; see above

protected:
    // Opens path with its yield flag under the diagnostic name, and reads
    // the clue panel's common keys and the given parts (ClueListLayout::Parts).
    ClueListConfigFile(const std::string& path, bool yield, const char* name, int parts);

    ClueListLayout clueList; // as read; its header font is clueHeaderFont
};
