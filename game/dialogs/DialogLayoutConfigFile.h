#pragma once
// DialogLayoutConfigFile: the reader of one dialog-layout file of the shared
// template: [highscores] (positions, pictures, layout numbers, a colour),
// [Text] (a text position, numbered lines, five price lists and the offsets
// of their numbers) and the font sections. The constructor reads every key
// once into the public members and builds the dialog skin from the fonts and
// pictures it read; nothing is ever written back. The six named readers
// (CYNConfigFile, CYNM3ConfigFile, COKConfigFile, COKM3ConfigFile,
// CUConfigFile, CRMConfigFile) are this class with one layout kind each.
//
// Skin images by kind (1-based): yes/no: back, clear, close, done, none,
// icons 1-5; upgrade: back, clear, close, done, green done, icons 1-5;
// OK and relaxed-mode: back, clear, close, done, icons 1-5. 11-13 empty.
//
// Ownership: the reader owns the skin, every picture and every font it made
// (a registered font is left alive through ConfigFile::SafeFontDelete), so
// dialogs laid out from a reader must go before it.

#include <string>
#include <vector>

#include "dialogs/DialogAttributes.h"
#include "foundation/Color.h"
#include "foundation/ConfigFile.h"
#include "foundation/FrPoint.h"

class Font;
class Image;

class DialogLayoutConfigFile : public ConfigFile {
public:
    enum Kind { kYesNo, kOk, kUpgrade, kRelaxed };

    static constexpr int kPriceCount = 5;
    static constexpr int kIconCount = 5;

    DialogLayoutConfigFile(const std::string& path, Kind kind, const char* className);
    ~DialogLayoutConfigFile() override;

    // One entry of Cost1..Cost5: the text and its comma-separated numbers.
    struct PriceEntry {
        std::string text;
        std::vector<int> prices;
    };

    // A price list from its text: one number per comma-separated piece, an
    // empty piece 0, an empty text no entry. A piece that is not all digits
    // (or too long for a price) gives 0 and counts in badPieces.
    static std::vector<int> ParsePrices(const std::string& text, int* badPieces);

    Kind GetKind() const { return _kind; }
    // Errors of the layout file itself (malformed points and colours, bad
    // price pieces); the base object's own errors are NumErrors().
    int NumLayoutErrors() const { return _layoutErrors; }

    DialogAttributes* skin = nullptr; // owned
    FrPoint titlePos;
    Font* titleFont = nullptr;       // owned unless registered
    Font* dialogFont = nullptr;      // owned unless registered
    Image* backImage = nullptr;      // owned
    Image* clearImage = nullptr;     // owned
    Image* closeImage = nullptr;     // owned
    Image* doneImage = nullptr;      // owned
    Image* greenDoneImage = nullptr; // owned; upgrade layouts only
    FrPoint clearPos;
    FrPoint closePos;
    int rankOffset = 0;
    int nameOffset = 0;
    int scoreOffset = 0;
    Color scoreColor;
    int rankWidth = 0;
    int nameWidth = 0;
    int scoreWidth = 0;
    int leftMargin = 0;
    int topMargin = 0;
    Image* icons[kIconCount] = {}; // owned
    FrPoint textPos;
    std::vector<std::string> textLines; // 16 lines, 26 for upgrade layouts
    PriceEntry priceEntries[kPriceCount];
    // CostNum1Offset, LevelNum1Offset, CostNum2Offset, ... LevelNum5Offset.
    FrPoint numberOffsets[2 * kPriceCount];
    Font* titleTextFont = nullptr; // [TitleFont]; owned unless registered
    Font* descFont = nullptr;      // [DescFont]; owned unless registered
    Font* descFont2 = nullptr;     // [DescFont2], upgrade layouts only; owned unless registered
    Font* bodyFont = nullptr;      // [BodyFont]; owned unless registered
    Font* zovorNumFont = nullptr;  // [ZovorNumFont]; owned unless registered

private:
    void ReadLayout(const std::string& path);
    void MakeSkin();

    Kind _kind;
    int _layoutErrors = 0;
};
