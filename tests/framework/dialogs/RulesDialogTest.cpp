// The rules dialog from the shipped cfg/drules.cfg: paging with the state
// of its buttons, the select sound, and readers without pages, picture or
// text.

#include "framework/dialogs/DialogTestSupport.h"

#include "dialogs/ConfigFileRulesDialog.h"
#include "dialogs/RulesDialog.h"
#include "foundation/ConfigFile.h"
#include "framework/media/CanvasTestSupport.h"

using namespace dialogtest;

namespace {

// Pages through the rules dialog and checks the title, picture column and button states after each
// step. Make reads a rules file into a new reader and shows a dialog built from it; Variant
// supplies changed copies of the shipped file for books of other lengths or without a picture.
// Most paging is done by calling the dialog's click handler directly with a button id, not by the
// mouse. Each reader stays until TearDown, which deletes the dialogs first.
class Rules : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        _skin.reset(new ConfigFile("cfg/skin.cfg"));
    }
    void TearDown() override
    {
        DeleteDialogs();
        _readers.clear();
        _skin.reset();
        DialogTest::TearDown();
    }
    RulesDialog* Make(const std::string& path)
    {
        _readers.emplace_back(new ConfigFileRulesDialog(path, _skin.get(), false));
        RulesDialog* dialog = Keep(new RulesDialog(_readers.back().get(), Scene(), 8, nullptr, nullptr));
        dialog->Init(_readers.back().get(), "dialog");
        EXPECT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
        return dialog;
    }
    // A copy of the shipped file with one line replaced.
    std::string Variant(const std::string& from, const std::string& to)
    {
        std::string text = testsupport::ReadFile("cfg/drules.cfg");
        // A line that is not in the file makes replace throw, so a variant cannot quietly be the
        // shipped book.
        text.replace(text.find(from), from.size(), to);
        // The counter gives each copy within a test its own name, so a later variant does not
        // overwrite an earlier one.
        const std::string path = _dir.File("dr" + std::to_string(++_files) + ".cfg");
        testsupport::WriteFile(path, text);
        return path;
    }
    std::unique_ptr<ConfigFile> _skin;
    // Held by pointer, so that a growing vector does not move a reader that an earlier dialog was
    // built from.
    std::vector<std::unique_ptr<ConfigFileRulesDialog>> _readers;
    int _files = 0;
};

TEST_F(Rules, PagingKeepsTheButtonsToThePagesThatExist)
{
    // The shipped book cut to its first three pages.
    RulesDialog* dialog = Make(Variant("pages=8", "pages=3"));
    DialogItem* next = dialog->GetItemByID(RulesDialog::kNextId);
    DialogItem* prev = dialog->GetItemByID(RulesDialog::kPrevId);
    ASSERT_TRUE(next && prev);
    ASSERT_NE(dialog->GetTitleItem(), nullptr);
    struct Step {
        int button; // 0: the opening state
        int page;
        bool prevInactive;
        bool nextInactive;
        const char* title;
    };
    const Step steps[] = {
        {0, 1, true, false, "Find the Clues"},
        {RulesDialog::kNextId, 2, false, false, "Mind the Clock"},
        {RulesDialog::kNextId, 3, false, true, "Coins and Hints"},
        {RulesDialog::kNextId, 3, false, true, "Coins and Hints"},
        {RulesDialog::kPrevId, 2, false, false, "Mind the Clock"},
        {RulesDialog::kPrevId, 1, true, false, "Find the Clues"},
    };
    for (const Step& s : steps) {
        if (s.button) {
            const size_t before = _played.size();
            // The call does not pass through the button, so its inactive state cannot stop it. The
            // third Next, made on page 3, therefore shows that the handler itself keeps the page
            // within the book, though the sound still plays.
            dialog->DialogButtonClicked(8, s.button, 1);
            EXPECT_EQ(_played.size(), before + 1) << "a select sound per click";
        }
        EXPECT_EQ(dialog->GetPage(), s.page);
        EXPECT_EQ(prev->GetInactive(), s.prevInactive) << s.page;
        EXPECT_EQ(next->GetInactive(), s.nextInactive) << s.page;
        EXPECT_EQ(dialog->GetTitleItem()->GetText(), s.title);
        // Pages count from 1 and picture columns from 0: page 3 shows column 2.
        EXPECT_EQ(dialog->GetImageItem()->GetColumn(), s.page - 1);
    }
    // The steps above left five select sounds; without this the comparison with a single one would
    // fail.
    _played.clear();
    dialog->DialogButtonClicked(8, RulesDialog::kDoneId, 1);
    EXPECT_EQ(_played, Log{"AU_DIALOG_SELECT"}) << "done plays it too";
}

TEST_F(Rules, TheShippedBookIsDrawnOverTheScene)
{
    RulesDialog* dialog = Make("cfg/drules.cfg");
    Image backdrop(std::string("images/background.png"));
    Scene()->SetBackground(&backdrop);
    RunFor(700, 10); // past the fade-in, which counts time, not frames
    dialog->DialogButtonClicked(8, RulesDialog::kNextId, 1);
    // Gives the scene time to draw the new page before the picture is saved.
    RunFor(50);
    canvastest::SavePng(_manager->GetSurface(), testsupport::OutputDir() + "/dialog_rules.png");
    Scene()->SetBackground(nullptr);
    EXPECT_EQ(dialog->GetPage(), 2);
}

TEST_F(Rules, OnePageHasOnlyDoneAndNoPagesOrPictureMakeNoSuchItems)
{
    RulesDialog* one = Make(Variant("pages=8", "pages=1"));
    EXPECT_EQ(one->GetButtons().size(), 1u);
    EXPECT_EQ(one->GetItemByID(RulesDialog::kDoneId)->GetExit(), 1);
    // There is no Next button in a book of one page, but the handler must still take its id and
    // stay on page 1.
    one->DialogButtonClicked(8, RulesDialog::kNextId, 1);
    EXPECT_EQ(one->GetPage(), 1);
    DeleteDialogs();

    RulesDialog* none = Make(Variant("pages=8", "pages=0"));
    EXPECT_EQ(none->GetTitleItem(), nullptr);
    EXPECT_EQ(none->GetRuleTextItem(), nullptr);
    // Nothing is compared afterwards: the point is that the click returns although there is no
    // title or text to change.
    none->DialogButtonClicked(8, RulesDialog::kNextId, 1);
    DeleteDialogs();

    RulesDialog* nopicture = Make(Variant("rulesimgs=images/dialog/rules.png", "rulesimgs="));
    EXPECT_EQ(nopicture->GetImageItem(), nullptr);
    // Without a picture the page must still turn, which the title of page 2 shows.
    nopicture->DialogButtonClicked(8, RulesDialog::kNextId, 1);
    EXPECT_EQ(nopicture->GetTitleItem()->GetText(), "Mind the Clock");
}

} // namespace
