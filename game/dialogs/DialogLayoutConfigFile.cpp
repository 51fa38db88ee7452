// DialogLayoutConfigFile: reading the template once and making the skin.

#include "dialogs/DialogLayoutConfigFile.h"

#include <climits>
#include <memory>

#include "foundation/StringUtils.h"
#include "media/Font.h"
#include "media/Image.h"

namespace {

const char* const kHigh = "highscores";
const char* const kText = "Text";
// The base object: the scores file in the working folder, never written.
const char* const kScoresFile = "scores.cfg";

// The default is given as text because it stands in for the file's value and takes the same way
// through double to int.
int Number(const ConfigFile& cfg, const char* key, const char* def)
{
    return MultiType::ToInt(double(cfg.Value(kHigh, key, def)));
}

int NumberNoDefault(const ConfigFile& cfg, const char* key)
{
    return MultiType::ToInt(double(cfg.Value(kHigh, key)));
}

} // namespace

DialogLayoutConfigFile::DialogLayoutConfigFile(const std::string& path, Kind kind, const char* className)
    : ConfigFile(kind == kRelaxed ? path : std::string(kScoresFile), Switches().RequireScrambled().Quiet()),
      _kind(kind)
{
    SetName(className);
    AllowFlushes(false);
    ReadLayout(path);
    // The skin is built from the font and picture members, so it must come after ReadLayout; any
    // earlier it would be handed null pointers.
    MakeSkin();
}

DialogLayoutConfigFile::~DialogLayoutConfigFile()
{
    // The skin goes first, while the fonts and pictures it was given still exist. Pictures the
    // layout kind never read are null, which delete ignores.
    delete skin;
    for (Image* image : {backImage, clearImage, closeImage, doneImage, greenDoneImage})
        delete image;
    for (Image* icon : icons)
        delete icon;
    for (Font* font : {titleFont, dialogFont, titleTextFont, descFont, descFont2, bodyFont, zovorNumFont})
        ConfigFile::SafeFontDelete(font);
}

// Splits at commas and keeps one number for each piece, so positions in the list hold even when a
// piece is bad: "10,x,300" gives 10, 0, 300 and adds one to badPieces. The count is added to,
// never reset, and the pointer may be null.
std::vector<int> DialogLayoutConfigFile::ParsePrices(const std::string& text, int* badPieces)
{
    std::vector<std::string> pieces;
    StringUtils::SplitString(text, ",", pieces);
    std::vector<int> prices;
    for (const std::string& piece : pieces) {
        long long value = 0;
        bool good = true;
        // Only digits pass, so a sign, a space or a decimal point makes the whole piece bad. An
        // empty piece skips the loop and stays a good 0.
        for (char c : piece) {
            if (c < '0' || c > '9') {
                good = false;
                break;
            }
            value = value * 10 + (c - '0');
            // Testing after each digit keeps value at or below INT_MAX before the next
            // multiplication, so the long long cannot overflow however long the piece is, and the
            // cast to int below loses nothing.
            if (value > INT_MAX) {
                good = false;
                break;
            }
        }
        if (!good) {
            value = 0;
            if (badPieces)
                ++*badPieces;
        }
        prices.push_back(int(value));
    }
    return prices;
}

void DialogLayoutConfigFile::ReadLayout(const std::string& path)
{
    // Every lookup goes to a reader of the layout file itself.
    std::unique_ptr<ConfigFile> layout(new ConfigFile(path));
    // This reader lives only until the method returns; the fonts and pictures it makes stay behind
    // in the members, and its error count has to be fetched before then.
    layout->AllowFlushes(false);
    const ConfigFile& cfg = *layout;
    const FrPoint origin(0, 0);
    const Color black(0, 0, 0, 255);

    titlePos = cfg.ValueAsPoint(kHigh, "titlepos", origin);
    titleFont = layout->GetFont("highscorestitle");
    dialogFont = layout->GetFont(kHigh);
    backImage = layout->NewImage(kHigh, "backimg");
    clearImage = layout->NewImage(kHigh, "clearimg");
    closeImage = layout->NewImage(kHigh, "closeimg");
    doneImage = layout->NewImage(kHigh, "doneimg");
    if (_kind == kUpgrade)
        greenDoneImage = layout->NewImage(kHigh, "greendoneimg");
    clearPos = cfg.ValueAsPoint(kHigh, "clearpos", origin);
    closePos = cfg.ValueAsPoint(kHigh, "closepos", origin);
    rankOffset = NumberNoDefault(cfg, "rankoffset");
    nameOffset = NumberNoDefault(cfg, "nameoffset");
    scoreOffset = Number(cfg, "scoreoffset", "250");
    scoreColor = cfg.ValueAsColor(kHigh, "scorecolor", black);
    rankWidth = Number(cfg, "rankwidth", "20");
    nameWidth = Number(cfg, "namewidth", "20");
    scoreWidth = Number(cfg, "scorewidth", "20");
    leftMargin = Number(cfg, "leftmargin", "20");
    topMargin = Number(cfg, "topmargin", "20");
    // Keys count from 1 and the array from 0: icon1img goes to icons[0], icon5img to icons[4].
    for (int i = 0; i < kIconCount; ++i)
        icons[i] = layout->NewImage(kHigh, "icon" + std::to_string(i + 1) + "img", true);

    textPos = cfg.ValueAsPoint(kText, "TextPos", origin);
    const int lines = _kind == kUpgrade ? 26 : 16;
    // Each number takes a slot whatever the lookup gives, so Line1Text is textLines[0] and
    // Line16Text is textLines[15].
    for (int i = 1; i <= lines; ++i)
        textLines.push_back(cfg.Value(kText, "Line" + std::to_string(i) + "Text"));
    for (int i = 0; i < kPriceCount; ++i) {
        const std::string n = std::to_string(i + 1);
        // Cost offsets take the even slots and level offsets the odd ones: for i = 2,
        // CostNum3Offset goes to slot 4 and LevelNum3Offset to slot 5.
        numberOffsets[2 * i] = cfg.ValueAsPoint(kText, "CostNum" + n + "Offset", origin);
        numberOffsets[2 * i + 1] = cfg.ValueAsPoint(kText, "LevelNum" + n + "Offset", origin);
    }
    // One count runs over all five lists, so a file gives at most one log line about its prices.
    int badPieces = 0;
    for (int i = 0; i < kPriceCount; ++i) {
        PriceEntry& entry = priceEntries[i];
        entry.text = std::string(cfg.Value(kText, "Cost" + std::to_string(i + 1)));
        entry.prices = ParsePrices(entry.text, &badPieces);
    }
    if (badPieces > 0)
        DebugOut(-1, "%s [Text]: %d price pieces are not whole numbers; they count as 0", path.c_str(),
                 badPieces);

    titleTextFont = layout->GetFont("TitleFont");
    descFont = layout->GetFont("DescFont");
    if (_kind == kUpgrade)
        descFont2 = layout->GetFont("DescFont2");
    bodyFont = layout->GetFont("BodyFont");
    zovorNumFont = layout->GetFont("ZovorNumFont");

    // Bad price pieces enter both counts: the layout's total here and this object's own _errors
    // below. The layout reader's other errors enter only the first.
    _layoutErrors = layout->NumErrors() + badPieces;
    _errors += badPieces;
}

void DialogLayoutConfigFile::MakeSkin()
{
    skin = new DialogAttributes(dialogFont, titleFont, nullptr);
    // The slots not named here start as null, which is what leaves slot 5 empty for the yes/no
    // layout.
    Image* images[DialogAttributes::kImageCount] = {backImage, clearImage, closeImage, doneImage};
    // Slot 5 (index 4): empty for yes/no, the green done picture for the
    // upgrade layout, the first icon for the OK and relaxed-mode layouts.
    int next = 4;
    if (_kind == kUpgrade)
        images[4] = greenDoneImage;
    if (_kind == kYesNo || _kind == kUpgrade)
        next = 5;
    // The icons fill indexes 5 to 9 for yes/no and upgrade layouts, and 4 to 8 for the other two
    // kinds.
    for (int i = 0; i < kIconCount; ++i)
        images[next + i] = icons[i];
    skin->InitImages(images);
}
