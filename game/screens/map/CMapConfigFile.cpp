// The map's layout file (see CMapConfigFile.h).
#include "screens/map/CMapConfigFile.h"

#include <tuple>
#include <vector>

#include "foundation/MultiType.h"
#include "foundation/StringUtils.h"

namespace {

// Reads the map's fixed layout values once, at construction, and leaves the values of pages and
// buttons to later lookups by section and key. The base constructor runs first with flags for the
// clue texts and the remaining count, so the body can copy those parts out of clueList. A missing
// entry comes back as 0, an empty string or the point (0, 0), so callers can't tell it from an
// entry that really holds that value.
const Color kOpaqueBlack(0, 0, 0, 255);

} // namespace

CMapConfigFile::CMapConfigFile(const std::string& path, bool yield)
    : ClueListConfigFile(path, yield, "CMapConfigFile",
                         ClueListLayout::kClueTexts | ClueListLayout::kRemainingCount)
{
    mapFont = GetFont("Map");
    fontColor = ValueAsColor("Map", "FontColor", kOpaqueBlack);
    debug = Number("Map", "Debug") != 0;
    // The names must keep the order of the returned tuple: both points and both captions share a
    // type, so a swap would still compile.
    std::tie(cluesPos1, cluesCaption1, cluesPos2, cluesCaption2) = clueList.ClueTexts();
    std::tie(cluesRemainingPos, cluesRemainingCaption, cluesRemainingNumPos) = clueList.Remaining();
    std::tie(clueListColor, clueHeaderColor) = clueList.Colours();
}

CMapConfigFile::~CMapConfigFile()
{
    ConfigFile::SafeFontDelete(mapFont);
    mapFont = nullptr;
}

int CMapConfigFile::Number(const std::string& section, const std::string& key) const
{
    return MultiType::ToInt(static_cast<double>(Value(section, key, 0.0)));
}

std::string CMapConfigFile::Text(const std::string& section, const std::string& key) const
{
    return static_cast<std::string>(Value(section, key, ""));
}

FrPoint CMapConfigFile::Point(const std::string& section, const std::string& key) const
{
    return ValueAsPoint(section, key, FrPoint(0, 0));
}

std::string CMapConfigFile::PageSection(int page)
{
    return "Page" + std::to_string(page);
}

std::string CMapConfigFile::ButtonSection(int page, int button)
{
    return PageSection(page) + "_Loc" + std::to_string(button);
}

std::string CMapConfigFile::TabPosKey(int page)
{
    return "Tab" + std::to_string(page) + "_Pos";
}

std::string CMapConfigFile::PagePosKey(int page)
{
    return "PagePos" + std::to_string(page);
}

std::string CMapConfigFile::LocationIdKey(int location)
{
    return "Loc" + std::to_string(location) + "_Id";
}

std::string CMapConfigFile::LocationSetsKey(int location)
{
    return "Loc" + std::to_string(location) + "_Sets";
}

std::string CMapConfigFile::LocationName(const std::string& value)
{
    // "temple,3" gives "temple"; a value that splits into no pieces gives an empty name.
    std::vector<std::string> pieces;
    StringUtils::SplitString(value, ",", pieces, false);
    return pieces.empty() ? std::string() : pieces[0];
}
