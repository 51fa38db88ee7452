// Reading one jewel-board level section (see EJBLevel.h).
#include "screens/board/EJBLevel.h"

#include <algorithm>

#include "foundation/ConfigFile.h"
#include "foundation/FrPoint.h"
#include "foundation/Debug.h"
#include "foundation/MultiType.h"
#include "foundation/StringUtils.h"
#include "state/DataFileCheck.h"

namespace {

// A number as the level format reads it: the text through atof, truncated.
int Number(const ConfigFile& file, const std::string& section, const std::string& key)
{
    // A missing key yields the text "NoDefault", which atof reads as 0, so absent numbers count as
    // 0. Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
    return MultiType::ToInt(static_cast<double>(file.Value(section, key, "NoDefault")));
}

// Clamps to the nearer limit and logs it: NumRows = 70 with limits 0 and 64 gives 64. Needs low <=
// high.
int Bounded(Debug& log, const std::string& section, const std::string& key, int value, int low, int high)
{
    if (value >= low && value <= high)
        return value;
    const int bounded = std::max(low, std::min(high, value));
    log.DebugOut(-1, "level %s: %s = %d is out of range, %d used", section.c_str(), key.c_str(), value,
                 bounded);
    return bounded;
}

std::vector<std::string> Pieces(const ConfigFile& file, const std::string& section, const std::string& key)
{
    std::vector<std::string> pieces;
    StringUtils::SplitString(static_cast<std::string>(file.Value(section, key, "")), ",", pieces, false);
    return pieces;
}

// Key("Zovor", 2, "Row0") gives "Zovor2Row0".
std::string Key(const std::string& head, int n, const std::string& tail = "")
{
    return head + std::to_string(n) + tail;
}

} // namespace

// Empty cells and in-laid jewels are never squares, and a hot spot is one only in variations C and
// D.
bool EJBLevel::IsSquareCode(int code) const
{
    return code == kCellSquare || code == kCellGold || (HasHotSpots() && code == kCellHotSpot);
}

int EJBLevel::CellCode(const std::string& piece, bool hotSpots)
{
    if (piece == "-")
        return kCellEmpty;
    if (piece == "B")
        return kCellSquare;
    if (piece == "G")
        return kCellGold;
    if (piece == "M")
        return kCellInLaid;
    // Only the first character is tested here, while the other pieces must match whole. In
    // variations A and B such a piece falls through to -1 and is dropped.
    if (hotSpots && !piece.empty() && piece[0] == 'H')
        return kCellHotSpot;
    return -1;
}

int EJBLevel::TileCode(const std::string& piece)
{
    if (piece == "-")
        return kTileNone;
    if (piece == "G")
        return kTileGold;
    if (piece == "J")
        return kTileJewel;
    return -1;
}

// A level without a usable variation also has no rows but passes here, because Read has already
// logged it and its board is meant to stay empty.
void EJBLevel::RequireRows(const ConfigFile& file, const std::string& section, const EJBLevel& level)
{
    if (level.IsValid() && level.rows.empty())
        DataFileCheck::Fail("the board has a row", file, section, "NumRows");
}

EJBLevel EJBLevel::Read(const ConfigFile& file, const std::string& section)
{
    Debug log("EJBLevel");
    EJBLevel level;
    const std::string variation = file.Value(section, "Variation", "NoDefault");
    if (variation == "A" || variation == "B" || variation == "C" || variation == "D") {
        level.variation = variation[0];
    } else {
        log.DebugOut(-1, "level %s: variation \"%s\" is not A, B, C or D; the board stays empty",
                     section.c_str(), variation.c_str());
        return level;
    }

    level.varD = level.variation == 'D';
    // The flag starts true. C clears it at once, D only when a hot spot is actually read below, so
    // a D level without hot spots keeps it true.
    if (level.variation == 'C')
        level.hotSpotsSucceededReached = false;
    // Only the exact text "Hard" turns the grid off; a missing or different difficulty leaves it
    // on.
    if (level.HasTiles())
        level.floatingGridShow = static_cast<std::string>(file.Value(section, "Difficulty", "")) != "Hard";

    level.numRows = Bounded(log, section, "NumRows", Number(file, section, "NumRows"), 0, kMaxLevelRows);
    for (int r = 0; r < level.numRows; ++r) {
        std::vector<int> codes;
        for (const std::string& piece : Pieces(file, section, Key("Row", r))) {
            const int code = CellCode(piece, level.HasHotSpots());
            // A dropped piece leaves no gap, so later cells move one column left: "B,?,G" gives
            // two codes, not three. It does not count toward kMaxCells either.
            if (code < 0)
                continue;
            if (codes.size() >= static_cast<size_t>(kMaxCells)) {
                log.DebugOut(-1, "level %s: row %d has more than %d cells; the rest is dropped",
                             section.c_str(), r, kMaxCells);
                break;
            }
            codes.push_back(code);
            if (code != kCellHotSpot)
                continue;
            // The last character names the hot spot: "H12" reads HotSpot2x.
            const std::string name = "HotSpot" + piece.substr(piece.size() - 1);
            // Since only the last character is used, "H2" and "H12" read the same keys, yet each
            // adds its own entry. Entries follow reading order, row by row and left to right, in
            // step with the hot-spot codes in rows.
            hotSpot spot;
            spot.x =
                Bounded(log, section, name + "x", Number(file, section, name + "x"), -kMaxSlide, kMaxSlide);
            spot.y =
                Bounded(log, section, name + "y", Number(file, section, name + "y"), -kMaxSlide, kMaxSlide);
            spot.xA =
                Bounded(log, section, name + "xA", Number(file, section, name + "xA"), -kMaxSlide, kMaxSlide);
            spot.yA =
                Bounded(log, section, name + "yA", Number(file, section, name + "yA"), -kMaxSlide, kMaxSlide);
            // Decided by x alone, after bounding: x = 2, y = 0 gives true, x = 0, y = 3 gives
            // false, and with both nonzero x wins.
            spot.vertical = spot.x != 0;
            level.hotSpots.push_back(spot);
            if (level.varD)
                level.hotSpotsSucceededReached = false;
        }
        // Stored even when no piece was recognised, so that rows[r] stays the file's row r and
        // rows.size() equals numRows.
        level.rows.push_back(codes);
    }

    // Variation A has no floating jewels, so NumJewels and the Zovor keys are not read, even if
    // present.
    if (level.variation == 'A')
        return level;
    const int numJewels =
        Bounded(log, section, "NumJewels", Number(file, section, "NumJewels"), 0, kMaxJewels);
    for (int i = 0; i < numJewels; ++i) {
        Jewel jewel;
        if (level.HasTiles()) {
            const std::string key = Key("Zovor", i, "NumRows");
            const int tileRows = Bounded(log, section, key, Number(file, section, key), 0, kMaxTileRows);
            for (int k = 0; k < tileRows; ++k) {
                std::vector<int> codes;
                for (const std::string& piece :
                     Pieces(file, section, Key("Zovor", i, "Row" + std::to_string(k)))) {
                    const int code = TileCode(piece);
                    // Unlike an overlong level row, extra tiles beyond kMaxCells are dropped
                    // without a log line.
                    if (code >= 0 && codes.size() < static_cast<size_t>(kMaxCells))
                        codes.push_back(code);
                }
                jewel.tileRows.push_back(codes);
            }
        }
        // B jewels keep -1, while C and D jewels start at 1. The slide check below can still lower
        // a D jewel to 0.
        jewel.type = level.HasHotSpots() ? 1 : -1;
        const FrPoint home = file.ValueAsPoint(section, Key("Zovor", i, "Pos"), FrPoint(0, 0));
        jewel.homeX = home.x;
        jewel.homeY = home.y;
        jewel.image = static_cast<std::string>(file.Value(section, Key("Zovor", i, "Image"), ""));
        if (level.HasHotSpots()) {
            const std::string kx = Key("Zovor", i, "x");
            const std::string ky = Key("Zovor", i, "y");
            jewel.slideX = Bounded(log, section, kx, Number(file, section, kx), -kMaxSlide, kMaxSlide);
            jewel.slideY = Bounded(log, section, ky, Number(file, section, ky), -kMaxSlide, kMaxSlide);
            // Only in D does a jewel with no slide on either axis become type 0; in C it stays 1.
            // The test uses the bounded values.
            if (level.varD && jewel.slideX == 0 && jewel.slideY == 0)
                jewel.type = 0;
        }
        level.jewels.push_back(jewel);
    }
    return level;
}
