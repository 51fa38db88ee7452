// The dialog-layout readers and the match-3 settings reader: price lists,
// numbers, malformed points, the skin slots of each kind, registered fonts
// left alive, the shipped files.

#include "framework/dialogs/DialogTestSupport.h"

#include "TestSupport.h"
#include "dialogs/CMConfigFile.h"
#include "dialogs/COKConfigFile.h"
#include "dialogs/CRMConfigFile.h"
#include "dialogs/CUConfigFile.h"
#include "dialogs/CYNConfigFile.h"
#include "dialogs/CYNM3ConfigFile.h"
#include "media/Font.h"
#include "media/Image.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Prices = std::vector<int>;

class LayoutReaders : public dialogtest::DialogTest {
protected:
    // A layout file of its own, written into a temporary folder.
    std::string Write(const std::string& body)
    {
        // The counter gives each call a new name, so two layouts written by one test never share a
        // path. Config files keep what they read by path, and a reused name could give back the
        // earlier text.
        const std::string path = _dir.File("layout" + std::to_string(++_files) + ".cfg");
        testsupport::WriteFile(path, body);
        return path;
    }
    testsupport::TempDir _dir;
    int _files = 0;
};

TEST(PriceLists, EachCommaSeparatedPieceIsOneWholeNumber)
{
    // A rejected piece becomes 0, keeps its place in the list and adds one to bad. An empty piece
    // is also 0 but is no error, so "100,,300" gives 100, 0, 300 with bad at 0, while a wholly
    // empty text gives an empty list. A space spoils its piece: "12 ,5" gives 0, 5 with bad at 1.
    // The largest int, 2147483647, is still taken; 99999999999 does not fit and is rejected.
    struct Case {
        const char* text;
        Prices prices;
        int bad;
    } cases[] = {
        {"100,200,300", {100, 200, 300}, 0},
        {"100", {100}, 0},
        {"100,,300", {100, 0, 300}, 0},
        {"100,", {100, 0}, 0},
        {"", {}, 0},
        {"007", {7}, 0},
        {"0", {0}, 0},
        {"12 ,5", {0, 5}, 1},
        {"-3,4.5", {0, 0}, 2},
        {"99999999999", {0}, 1},
        {"2147483647", {2147483647}, 0},
    };
    for (const Case& c : cases) {
        // Set to zero for each case, so a count cannot carry over from the one before.
        int bad = 0;
        EXPECT_EQ(DialogLayoutConfigFile::ParsePrices(c.text, &bad), c.prices) << c.text;
        EXPECT_EQ(bad, c.bad) << c.text;
    }
}

TEST_F(LayoutReaders, ReadsTheTemplateWithItsDefaults)
{
    // Many keys are left out on purpose, so that one layout shows both the values read and the
    // defaults.
    CYNConfigFile reader(Write("[highscores]\nrankwidth=-3.7\nnamewidth=12.9\nclosepos=170,140\n"
                               "scorecolor=10,20,30\n[Text]\nCost1=100,,300\nCost2=100,\nCost3=\n"
                               "Cost5=007\nLine2Text=Hello\nLevelNum3Offset=4,5\n"));
    // Fractions are cut towards zero: -3.7 gives -3, where rounding or flooring would give -4, and
    // 12.9 gives 12.
    EXPECT_EQ(reader.rankWidth, -3);
    EXPECT_EQ(reader.nameWidth, 12);
    // None of the next four keys is in the text. Score width, score offset and left margin come
    // from the reader's own defaults, while rankoffset has no default and reads as "0".
    EXPECT_EQ(reader.scoreWidth, 20);
    EXPECT_EQ(reader.scoreOffset, 250);
    EXPECT_EQ(reader.rankOffset, 0);
    EXPECT_EQ(reader.leftMargin, 20);
    EXPECT_EQ(reader.closePos.x, 170);
    EXPECT_EQ(reader.closePos.y, 140);
    EXPECT_EQ(reader.scoreColor.GetG(), 20);
    // Entry n holds Cost(n+1). Cost3 is present but empty and gives an empty list, whereas Cost4
    // is absent and gives a list holding one 0; code that takes an empty list to mean no prices
    // must tell the two apart.
    EXPECT_EQ(reader.priceEntries[0].prices, (Prices{100, 0, 300}));
    EXPECT_EQ(reader.priceEntries[1].prices, (Prices{100, 0}));
    EXPECT_EQ(reader.priceEntries[2].prices, Prices{});
    EXPECT_EQ(reader.priceEntries[3].prices, Prices{0}) << "a missing key reads as \"0\"";
    EXPECT_EQ(reader.priceEntries[4].prices, Prices{7});
    ASSERT_EQ(reader.textLines.size(), 16u);
    EXPECT_EQ(reader.textLines[0], "0");
    EXPECT_EQ(reader.textLines[1], "Hello");
    EXPECT_EQ(reader.numberOffsets[5].x, 4) << "LevelNum3Offset";
    // Missing keys and empty price pieces do not count as layout errors; only malformed values do.
    EXPECT_EQ(reader.NumLayoutErrors(), 0);
    // The extended layout has 26 text lines against the 16 above, and they are there even when the
    // file is empty.
    EXPECT_EQ(CUConfigFile(Write("")).textLines.size(), 26u);
}

TEST_F(LayoutReaders, MalformedValuesCountErrorsAndGiveTheirDefaults)
{
    // A point needs both numbers. "10" has no comma, so the whole point falls back to 0,0 and the
    // 10 is not kept as x.
    CYNConfigFile point(Write("[highscores]\ntitlepos=10\n"));
    EXPECT_EQ(point.NumLayoutErrors(), 1);
    EXPECT_EQ(point.titlePos.x, 0);
    EXPECT_EQ(point.titlePos.y, 0);

    // The space inside "1 0" spoils that piece alone: it becomes 0 and counts one error, and the
    // 20 after it is still read.
    COKConfigFile price(Write("[Text]\nCost1=1 0,20\n"));
    EXPECT_EQ(price.priceEntries[0].prices, (Prices{0, 20}));
    EXPECT_EQ(price.NumLayoutErrors(), 1);
}

TEST_F(LayoutReaders, EachKindFillsItsOwnSkinSlots)
{
    // The green picture is named for every reader, so a null greenDoneImage later means that the
    // reader did not take the key, not that the file lacked it.
    const std::string body = "[highscores]\nbackimg=images/dialog/back.png\nclearimg=images/dialog/ok.png\n"
                             "closeimg=images/dialog/cancel.png\ndoneimg=images/dialog/done.png\n"
                             "greendoneimg=images/dialog/yes.png\nicon1img=images/dialog/icons.png\n"
                             "icon2img=images/dialog/icons.png\nicon3img=images/dialog/icons.png\n"
                             "icon4img=images/dialog/icons.png\nicon5img=images/dialog/icons.png\n";
    // All five readers open the same file, so any difference between their skins comes from the
    // reader's class.
    const std::string path = Write(body);
    CYNConfigFile yesNo(path);
    CYNM3ConfigFile yesNoM3(path);
    COKConfigFile ok(path);
    CRMConfigFile relaxed(path);
    CUConfigFile upgrade(path);
    // Where the icons start depends on the kind. With firstIcon 5 they fill slots 5 to 9 and slot
    // 4 is kept for the green picture; with firstIcon 4 they fill slots 4 to 8 and there is no
    // such slot.
    struct Case {
        DialogLayoutConfigFile* reader;
        int firstIcon; // 0-based slot
        bool greenDone;
    } cases[] = {
        {&yesNo, 5, false}, {&yesNoM3, 5, false}, {&ok, 4, false}, {&relaxed, 4, false}, {&upgrade, 5, true}};
    for (const Case& c : cases) {
        DialogAttributes* skin = c.reader->skin;
        // An assertion, not an expectation, because the lines below dereference the skin.
        ASSERT_NE(skin, nullptr);
        SCOPED_TRACE(c.reader->GetName());
        EXPECT_EQ(skin->GetImage(0), c.reader->backImage);
        EXPECT_NE(skin->GetImage(0), nullptr);
        EXPECT_EQ(skin->GetImage(1), c.reader->clearImage);
        EXPECT_EQ(skin->GetImage(2), c.reader->closeImage);
        EXPECT_EQ(skin->GetImage(3), c.reader->doneImage);
        // When the icons start at 4, slot 4 is an icon and is checked by the loop below instead.
        if (c.firstIcon == 5) {
            EXPECT_EQ(skin->GetImage(4), c.greenDone ? c.reader->greenDoneImage : nullptr);
        }
        EXPECT_EQ(c.greenDone, c.reader->greenDoneImage != nullptr) << "only the extended layout reads it";
        // The null check matters beside the comparison: two null pointers would be equal, and a
        // picture that failed to load would pass.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(skin->GetImage(c.firstIcon + i), c.reader->icons[i]);
            EXPECT_NE(c.reader->icons[i], nullptr);
        }
        // Starts just behind the fifth icon, at slot 9 or 10, and expects the rest of the skin to
        // be empty.
        for (int slot = c.firstIcon + 5; slot < DialogAttributes::kImageCount; ++slot)
            EXPECT_EQ(skin->GetImage(slot), nullptr) << slot;
    }
}

TEST_F(LayoutReaders, AMissingFileGivesAnEmptySkinAndTheMissingKeyValues)
{
    // The path is only named and nothing is written there. The reader must still build a skin,
    // since callers use it without a file check of their own in these tests.
    CYNConfigFile reader(_dir.File("absent.cfg"));
    ASSERT_NE(reader.skin, nullptr);
    for (int slot = 0; slot < DialogAttributes::kImageCount; ++slot)
        EXPECT_EQ(reader.skin->GetImage(slot), nullptr);
    EXPECT_EQ(reader.priceEntries[0].prices, Prices{0});
    // Index 15 is the last of the 16 lines, so the list has its full length even without a file.
    EXPECT_EQ(reader.textLines[15], "0");
}

TEST_F(LayoutReaders, RegisteredFontsOutliveTheReaderAndOwnFontsAreTheReaders)
{
    // The test owns this font. Registering it only makes it known by name, and the test deletes it
    // at the end.
    Font* shared = new Font("fonts/DejaVuSans.ttf", 14);
    ConfigFile::RegisterFont(shared, "gamedialogs_shared");
    {
        // The inner block ends the reader's life before the checks that follow it. The text font
        // is found by its registered name, while the title font is opened from a file and belongs
        // to the reader.
        CYNConfigFile reader(Write("[highscores]\nRegisteredFont=gamedialogs_shared\n"
                                   "[highscorestitle]\nfont=fonts/DejaVuSans-Bold.ttf\nfontsize=20\n"));
        EXPECT_EQ(reader.dialogFont, shared);
        ASSERT_NE(reader.titleFont, nullptr);
        // The skin holds the same font pointers as the reader, not copies, so it must not be used
        // for drawing once the reader has gone.
        EXPECT_EQ(reader.skin->GetTextFont(), shared);
        EXPECT_EQ(reader.skin->GetTitleFont(), reader.titleFont);
    }
    EXPECT_EQ(ConfigFile::GetRegisteredFont("gamedialogs_shared"), shared);
    // Had the reader deleted the shared font, this call would touch freed memory.
    EXPECT_TRUE(shared->IsValid());
    // Unregister before deleting, or the registry would keep a pointer to a freed font.
    ConfigFile::RemoveRegisteredFont("gamedialogs_shared");
    delete shared;
}

TEST_F(LayoutReaders, TheShippedLayoutsGiveTheDialogsTheirPictures)
{
    CYNConfigFile yesNo("cfg/yesNoDialog.cfg");
    EXPECT_NE(yesNo.backImage, nullptr);
    EXPECT_NE(yesNo.clearImage, nullptr);
    EXPECT_NE(yesNo.closeImage, nullptr);
    EXPECT_GT(yesNo.closePos.x, 85);
    // Without a path the reader opens its own shipped layout.
    CRMConfigFile relaxed;
    EXPECT_NE(relaxed.backImage, nullptr);
    EXPECT_NE(relaxed.clearImage, nullptr);
    EXPECT_NE(relaxed.closeImage, nullptr);
    // The two buttons need different x positions, or they could lie on top of each other.
    EXPECT_NE(relaxed.clearPos.x, relaxed.closePos.x);
    COKConfigFile ok;
    EXPECT_NE(ok.backImage, nullptr);
    CUConfigFile levelComplete("cfg/levelCompleteDialog.cfg");
    EXPECT_NE(levelComplete.backImage, nullptr);
    // The casts give the list one element type; pointers to four different classes could not be
    // deduced as one.
    for (const DialogLayoutConfigFile* reader :
         {static_cast<DialogLayoutConfigFile*>(&yesNo), static_cast<DialogLayoutConfigFile*>(&relaxed),
          static_cast<DialogLayoutConfigFile*>(&ok), static_cast<DialogLayoutConfigFile*>(&levelComplete)})
        EXPECT_EQ(reader->NumLayoutErrors(), 0) << reader->GetName();
}

// A key that a reader takes without a default reads as "0" and, once the
// globals are loaded, writes an error entry each time the layout is read:
// the shipped layouts hold every such key, whether a dialog shows it or not.
TEST_F(LayoutReaders, TheShippedLayoutsHoldEveryKeyTheirReaderTakesWithoutADefault)
{
    // The number of text lines has to match the reader that opens the file: 16 for the plain
    // layouts, 26 for the extended ones.
    struct Case {
        const char* path;
        int lines;
    } cases[] = {
        {"cfg/yesNoDialog.cfg", 16},   {"cfg/ok3BDialog.cfg", 16},          {"cfg/relaxedDialog.cfg", 16},
        {"cfg/upgradeDialog.cfg", 26}, {"cfg/levelCompleteDialog.cfg", 26},
    };
    // A marker given as the default value, so it comes back only when the key is missing. Reading
    // without a default would give "0" and could not be told from a key that really holds "0".
    const std::string absent = "(absent)";
    for (const Case& c : cases) {
        ConfigFile layout(c.path);
        layout.AllowFlushes(false);
        std::vector<std::pair<std::string, std::string>> keys = {{"highscores", "rankoffset"},
                                                                 {"highscores", "nameoffset"}};
        // The line and cost keys count from 1, so both loops include their upper bound.
        for (int i = 1; i <= c.lines; ++i)
            keys.push_back({"Text", "Line" + std::to_string(i) + "Text"});
        for (int i = 1; i <= DialogLayoutConfigFile::kPriceCount; ++i)
            keys.push_back({"Text", "Cost" + std::to_string(i)});
        for (const auto& key : keys)
            EXPECT_NE(std::string(layout.Value(key.first, key.second, absent)), absent)
                << c.path << " [" << key.first << "]" << key.second;
    }
}

// ---- the match-3 settings reader ----

TEST_F(LayoutReaders, TheMatch3SettingsTruncateTheTimeAndReadMissingTextsAsZero)
{
    struct Case {
        const char* value;
        int expected;
    } cases[] = {{"90.7", 90}, {"-2.5", -2}, {"480", 480}};
    // The cut is towards zero here as well, so -2.5 gives -2 and not -3.
    for (const Case& c : cases) {
        CMConfigFile reader(Write(std::string("[Main]\nTimeRestriction=") + c.value + "\n"));
        EXPECT_EQ(reader.timeRestriction, c.expected) << c.value;
    }
    // CluesPos1 lacks its comma and falls back to 0, which is the one error counted. The absent
    // CluesText2 reads "0" and the absent time reads 0, and neither adds to the count.
    CMConfigFile empty(Write("[ClueList]\nCluesPos1=10\nCluesText1=Find\n"));
    EXPECT_EQ(empty.timeRestriction, 0);
    EXPECT_EQ(empty.cluesText1, "Find");
    EXPECT_EQ(empty.cluesText2, "0");
    EXPECT_EQ(empty.cluesPos1.x, 0);
    EXPECT_EQ(empty.NumErrors(), 1) << "the point without a comma";
    EXPECT_EQ(empty.scoreFont, nullptr);
    EXPECT_EQ(empty.clueHeaderColor.GetR(), 0);
    EXPECT_EQ(empty.clueHeaderColor.GetA(), 255);
}

TEST_F(LayoutReaders, TheMatch3SettingsLeaveARegisteredScoreFontAlive)
{
    Font* shared = new Font("fonts/DejaVuSans.ttf", 14);
    ConfigFile::RegisterFont(shared, "gamedialogs_score");
    {
        // The reader is destroyed at the end of this block, so the checks after it see what its
        // destructor left behind.
        CMConfigFile reader(Write("[ScoreText]\nRegisteredFont=gamedialogs_score\n"));
        EXPECT_EQ(reader.scoreFont, shared);
    }
    EXPECT_EQ(ConfigFile::GetRegisteredFont("gamedialogs_score"), shared);
    EXPECT_TRUE(shared->IsValid());
    // The name goes first, so that the registry never points at a deleted font.
    ConfigFile::RemoveRegisteredFont("gamedialogs_score");
    delete shared;
}

TEST_F(LayoutReaders, TheShippedMatch3SettingsGiveEveryText)
{
    CMConfigFile reader;
    EXPECT_GT(reader.timeRestriction, 0);
    EXPECT_NE(reader.scoreFont, nullptr);
    EXPECT_NE(reader.clueHeaderFont, nullptr);
    // A missing text reads as "0", so that value is refused just like an empty one.
    for (const std::string* text : {&reader.cluesText1, &reader.cluesText2, &reader.cluesRemainingText})
        EXPECT_FALSE(text->empty() || *text == "0") << *text;
    // Zero is what an absent point or colour gives, so a value other than zero shows that the key
    // was read.
    EXPECT_NE(reader.cluesRemainingNumPos.x, 0);
    EXPECT_NE(reader.clueListColor.GetR(), 0);
    EXPECT_EQ(reader.NumErrors(), 0);
}

} // namespace
