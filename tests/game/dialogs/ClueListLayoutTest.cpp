// The shared reader of the clue panel's settings: the parts a screen asks
// for are read, the others are left alone (not even reported missing), and
// missing texts are named for the readers that require them.
#include "dialogs/ClueListLayout.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "TestSupport.h"

namespace {

// The numbers run from 1 to 19 without a repeat, so a key read into the wrong field shows up as a
// wrong value. TextColor stands in both sections on purpose: 11,12,13 belongs to the list and
// 14,15,16 to the header.
const char* const kFull = "[ClueList]\nCluesPos1=1,2\nCluesText1=One\nCluesPos2=3,4\nCluesText2=Two\n"
                          "ClickCluesPos=5,6\nClickCluesText=Click\nCluesRemainingPos=7,8\n"
                          "CluesRemainingText=Left\nCluesRemainingNumPos=9,10\nTextColor=11,12,13\n"
                          "[ClueHeader]\nTextColor=14,15,16\nTextColorHighlighted=17,18,19\n";

class ClueListLayoutTest : public ::testing::Test {
protected:
    // The font library has to be running before a layout is read, because a layout may open a
    // header font.
    static void SetUpTestSuite()
    {
        testsupport::UseDummyDrivers();
        ASSERT_EQ(0, TTF_Init()) << TTF_GetError();
    }
    static void TearDownTestSuite()
    {
        TTF_Quit();
        Debug::CloseDebugFile();
    }
    // The returned copy outlives the config file, so its header font is deleted here and the
    // pointer cleared. Tests can look at texts, points and colours, but not at the font.
    ClueListLayout Read(const std::string& text, int parts)
    {
        // A file of its own each time: the files keep what they read by path.
        const std::string path = _dir.File("clues" + std::to_string(++_files) + ".cfg");
        testsupport::WriteFile(path, text);
        ConfigFile file(path, false);
        file.AllowFlushes(false);
        ClueListLayout layout = ClueListLayout::Read(file, parts);
        ConfigFile::SafeFontDelete(layout.headerFont);
        layout.headerFont = nullptr;
        return layout;
    }

    int _files = 0;
    testsupport::TempUserFolder _user;
    testsupport::TempDir _dir;
    // Declared last and so destroyed first: the change of directory ends before the two temporary
    // folders go.
    testsupport::ScopedChdir _cwd{testsupport::ResourcesDir()};
};

TEST_F(ClueListLayoutTest, EachPartReadsOnlyItsOwnKeys)
{
    // With no part asked for, the optional fields keep "" and 0 although the file holds their
    // keys. A key that was asked for and not found would read "0" instead, so "" shows that it was
    // never looked up.
    const ClueListLayout none = Read(kFull, 0);
    EXPECT_EQ(none.cluesRemainingText, "Left") << "the common keys are always read";
    EXPECT_EQ(none.cluesRemainingPos.y, 8);
    EXPECT_EQ(none.textColor.GetB(), 13);
    EXPECT_EQ(none.headerColor.GetR(), 14);
    EXPECT_EQ(none.cluesText1, "");
    EXPECT_EQ(none.clickCluesText, "");
    EXPECT_EQ(none.cluesRemainingNumPos.x, 0);
    EXPECT_EQ(none.headerColorHighlighted.GetR(), 0);

    // The parts are bits joined with |, so one call can ask for several.
    const ClueListLayout all = Read(kFull, ClueListLayout::kClueTexts | ClueListLayout::kRemainingCount |
                                               ClueListLayout::kHighlight | ClueListLayout::kClickClues);
    EXPECT_EQ(all.cluesText1, "One");
    EXPECT_EQ(all.cluesPos2.y, 4);
    EXPECT_EQ(all.cluesText2, "Two");
    EXPECT_EQ(all.clickCluesText, "Click");
    EXPECT_EQ(all.clickCluesPos.x, 5);
    EXPECT_EQ(all.cluesRemainingNumPos.y, 10);
    EXPECT_EQ(all.headerColorHighlighted.GetB(), 19);
    EXPECT_TRUE(all.missingTexts.empty());
}

TEST_F(ClueListLayoutTest, MissingTextsReadZeroAndAreNamedOnlyForThePartsRead)
{
    // CluesRemainingText is a common key, so it is named as missing whatever the parts are.
    const ClueListLayout search = Read("[ClueList]\nClickCluesText=Find\n", ClueListLayout::kClickClues);
    EXPECT_EQ(search.missingTexts, (std::vector<std::string>{"[ClueList] CluesRemainingText"}))
        << "a file without the two clue texts is not asked for them";
    EXPECT_EQ(search.cluesRemainingText, "0");

    // The vectors are compared in order as well as content: CluesText2 has to be named before
    // CluesRemainingText. CluesText1 is in the file and is not named.
    const ClueListLayout journal = Read("[ClueList]\nCluesText1=A\n", ClueListLayout::kClueTexts);
    EXPECT_EQ(journal.missingTexts,
              (std::vector<std::string>{"[ClueList] CluesText2", "[ClueList] CluesRemainingText"}));
    EXPECT_EQ(journal.cluesText2, "0");
    EXPECT_EQ(journal.textColor, Color(0, 0, 0, 255)) << "a missing colour is opaque black";
}

} // namespace
