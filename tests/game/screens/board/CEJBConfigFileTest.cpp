// The jewel-board screen's clue layout: [ClueList] and [ClueHeader] of
// cfg/earlyjewelboard.cfg, their defaults, and the shipped file.
#include "screens/board/CEJBConfigFile.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <memory>
#include <string>

#include "foundation/Debug.h"
#include "media/Font.h"
#include "TestSupport.h"

namespace {

// Checks how the clue layout is read by writing small config texts to a temporary folder and
// comparing the loaded fields. SDL_ttf is started once for the whole suite, since reading the
// header font needs it. Open writes the text and returns the loaded object, and the tests look at
// its public fields. The last test loads the real file by a relative path, which works because the
// fixture has moved into the resources folder.
class CEJBConfigFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testsupport::UseDummyDrivers();
        ASSERT_EQ(0, TTF_Init()) << TTF_GetError();
    }
    // Runs when the tests' config objects have gone out of scope; SDL_ttf fonts must not be closed
    // after TTF_Quit.
    static void TearDownTestSuite()
    {
        TTF_Quit();
        Debug::CloseDebugFile();
    }

    // The file name is fixed, so a second call within one test would overwrite the first text.
    std::unique_ptr<CEJBConfigFile> Open(const std::string& text)
    {
        testsupport::WriteFile(_dir.File("earlyjewelboard.cfg"), text);
        return std::unique_ptr<CEJBConfigFile>(new CEJBConfigFile(_dir.File("earlyjewelboard.cfg"), false));
    }

    testsupport::TempUserFolder _user;
    // Members are destroyed in reverse order, so _cwd goes before the folder held here.
    testsupport::TempDir _dir;
    // Font paths in the files are relative to the resources folder.
    testsupport::ScopedChdir _cwd{testsupport::ResourcesDir()};
};

TEST_F(CEJBConfigFileTest, ReadsTheClueLayout)
{
    auto file = Open("[ClueList]\nCluesPos1=560,40\nCluesText1=First\nCluesPos2=560,66\nCluesText2=Second\n"
                     "CluesRemainingPos=600,300\nCluesRemainingText=Left\nTextColor=10,20,30\n"
                     "[ClueHeader]\nTextColor=200,100,50\nTextColorHighlighted=1,2,3\n"
                     "font=fonts/LiberationSans-Bold.ttf\nfontsize=18\nfontstyle=0\n");
    EXPECT_EQ(560, file->clueListPos1.x);
    EXPECT_EQ(66, file->clueListPos2.y);
    EXPECT_EQ("First", file->clueListText1);
    EXPECT_EQ("Second", file->clueListText2);
    EXPECT_EQ("Left", file->clueListRemainingText);
    // The screen places the clues-remaining text 35 pixels right of it.
    EXPECT_EQ(635, file->clueListRemainingPos.x + 35);
    EXPECT_EQ(300, file->clueListRemainingPos.y);
    EXPECT_EQ(30, file->clueListTextColor.GetB());
    EXPECT_EQ(200, file->clueHeaderTextColor.GetR());
    EXPECT_EQ(3, file->clueHeaderTextColorHighlighted.GetB());
    EXPECT_NE(nullptr, file->clueHeaderFont);
    EXPECT_EQ(0, file->NumErrors());
}

TEST_F(CEJBConfigFileTest, MissingKeysReadAsTheirDefaults)
{
    // Leaves out the whole [ClueHeader] section as well as the other list keys.
    auto file = Open("[ClueList]\nCluesPos1=1,2\n");
    // Colours default to opaque black, texts read "NoDefault" give "0",
    // points give (0, 0).
    EXPECT_EQ(0, file->clueHeaderTextColor.GetR());
    EXPECT_EQ(255, file->clueHeaderTextColor.GetA());
    EXPECT_EQ(255, file->clueListTextColor.GetA());
    EXPECT_EQ("0", file->clueListText1);
    EXPECT_EQ("0", file->clueListText2);
    EXPECT_EQ(0, file->clueListPos2.x);
}

TEST_F(CEJBConfigFileTest, TheShippedFileHasEveryKey)
{
    CEJBConfigFile file("cfg/earlyjewelboard.cfg", false);
    EXPECT_EQ(0, file.NumErrors());
    // A missing text reads as "0", so any other value shows that the key was found.
    EXPECT_NE("0", file.clueListText1);
    EXPECT_NE(nullptr, file.clueHeaderFont);
    EXPECT_FALSE(file.FlushesAllowed());
}

} // namespace
