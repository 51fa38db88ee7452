#pragma once
// CMapConfigFile: cfg/map.cfg, the layout of the map screen. The constructor
// reads the fixed keys into the fields below ([Map] font, colour and debug
// switch; [ClueList] and [ClueHeader], the clue texts beside the map); the
// map reads its pages, tabs and location buttons through the lookups at the
// end, by the section and key names the helpers print.
//
// Ownership: the map owns the object. Both fonts are released with it
// unless they are registered fonts, which stay the registry's. Shipped
// data: the file is never written back.

#include <string>

#include "dialogs/ClueListConfigFile.h"
#include "foundation/Color.h"
#include "foundation/FrPoint.h"

class Font;

class CMapConfigFile : public ClueListConfigFile {
public:
    CMapConfigFile(const std::string& path, bool yield);
    ~CMapConfigFile() override;

    Font* mapFont = nullptr; // owned unless registered; the buttons' clue numbers and the debug line
    Color fontColor;
    bool debug = false;
    FrPoint cluesPos1;
    std::string cluesCaption1;
    FrPoint cluesPos2;
    std::string cluesCaption2;
    FrPoint cluesRemainingPos;
    std::string cluesRemainingCaption;
    FrPoint cluesRemainingNumPos;
    Color clueListColor;
    // The headings, the label and the count are drawn with clueHeaderFont
    // (see ClueListConfigFile).
    Color clueHeaderColor;

    // ---- lookups with defaults (numbers truncate to integers) ----
    int Number(const std::string& section, const std::string& key) const;
    std::string Text(const std::string& section, const std::string& key) const;
    FrPoint Point(const std::string& section, const std::string& key) const;

    // ---- names of sections and keys (all numbers count from 0) ----
    static std::string PageSection(int page);               // "Page%d"
    static std::string ButtonSection(int page, int button); // "Page%d_Loc%d"
    static std::string TabPosKey(int page);                 // "Tab%d_Pos"
    static std::string PagePosKey(int page);                // "PagePos%d"
    static std::string LocationIdKey(int location);         // "Loc%d_Id"
    static std::string LocationSetsKey(int location);       // "Loc%d_Sets"
    // The location name of a Loc%d_Id value: its first comma-separated piece.
    static std::string LocationName(const std::string& value);
};
