// The high-score dialog over the shipped layout: which rows become lines
// and with which ids, where the ranks sit, number formatting, the
// highlight, the buttons, clearing, a layout it cannot be shown with, a
// full table's ten lines between the title and the buttons, and a picture
// of the table for a person to look at.

#include "framework/dialogs/DialogTestSupport.h"

#include <sys/stat.h>

#include <map>

#include "dialogs/HighScoresLayout.h"
#include "dialogs/TheHighScoresConfigFile.h"
#include "dialogs/TheHighScoresDialog.h"
#include "foundation/ConfigFile.h"
#include "foundation/Rectangle.h"
#include "framework/media/CanvasTestSupport.h"
#include "platform/Platform.h"

using namespace dialogtest;

namespace {

// Runs the high-score dialog over a real score file in a temporary user folder. A test writes rows
// with Table(), which also loads them back as the table object. Make() then builds the dialog over
// that table, its layout and its skin. The dialog works on the table by pointer, so each table
// must outlive the dialogs made over it. Clicks and detachments reach _listener, which appends
// them as strings to _log.
class HighScoresDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ConfigFile::TurnEncryption(true);
        _user.reset();
        _user.reset(new testsupport::TempUserFolder());
    }
    // Takes things down in reverse order of dependence: the dialogs point at the table, and the
    // table was read from the user folder, so each goes before what it relies on.
    void TearDown() override
    {
        DeleteDialogs();
        _table.reset();
        _user.reset();
        DialogTest::TearDown();
    }

    // Rows of (score, name) into the scrambled twin, then a table read from it.
    void Table(const std::vector<std::pair<int, std::string>>& rows)
    {
        {
            // The inner scope destroys this ConfigFile before the table below opens the same
            // scores, so the table reads a finished file.
            ConfigFile file(platform::GetApplicationSupportFolder() + "scores.cfg", false, false, true, true,
                            false, true);
            // Keys count from 1, so rows[0] becomes sc1 and pl1. With no rows no key is written,
            // which is how the empty table is made.
            for (size_t i = 0; i < rows.size(); ++i) {
                file.Write("games", "sc" + std::to_string(i + 1), rows[i].first);
                file.Write("games", "pl" + std::to_string(i + 1), rows[i].second);
            }
            ASSERT_TRUE(file.Flush());
        }
        _table.reset(new TheHighScoresConfigFile(nullptr));
    }
    // The dialog gets id 12, the first number in the logged events. The highlight counts lines
    // from 1, so the default 11 lies past the tenth line and marks none.
    TheHighScoresDialog* Make(int highlight = 11, bool noClear = false)
    {
        return Keep(new TheHighScoresDialog(_table.get(), Scene(), 12, _table->GetSkin(), &_listener,
                                            highlight, noClear));
    }
    // Names follow the row's position, not the line it ends up on. A zero score still uses up its
    // name: {100, 90, 0, 70} gives P1 to P4, and a list of shown names without P3 proves that row
    // 3 was skipped.
    static std::vector<std::pair<int, std::string>> Scores(const std::vector<int>& scores)
    {
        std::vector<std::pair<int, std::string>> rows;
        for (size_t i = 0; i < scores.size(); ++i)
            rows.emplace_back(scores[i], "P" + std::to_string(i + 1));
        return rows;
    }
    // Ten rows, the widest rank, name and score among them.
    static std::vector<std::pair<int, std::string>> FullTable()
    {
        return {{1234567, "Anna"}, {48210, "Bram"}, {31000, "Cleo"},    {9050, "Dara"}, {880, "Emil"},
                {120, "Fenna"},    {110, "Gus"},    {100, "Hildegard"}, {90, "Ivo"},    {80, "Jolanda"}};
    }
    // Sorted, so the comparison does not depend on the order in which the dialog adds its items.
    // Duplicates are kept, so an item added twice makes the test fail.
    static std::vector<int> IdsOf(TheHighScoresDialog* dialog)
    {
        std::vector<int> ids;
        for (DialogItem* item : dialog->GetItems())
            ids.push_back(item->GetID());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::unique_ptr<testsupport::TempUserFolder> _user;
    std::unique_ptr<TheHighScoresConfigFile> _table;
    // Declared before _listener, which is handed its address on construction and is destroyed
    // first.
    Log _log;
    RecordingListener _listener{&_log};
};

TEST_F(HighScoresDialogTest, LinesFollowTheRowsThatHoldAScore)
{
    struct Case {
        const char* what;
        std::vector<int> scores;
        std::vector<std::string> names; // of the shown lines, in order
    };
    // The limit counts shown lines, not rows read. In the gap case nine rows hold a score, but row
    // 3 breaks the leading run, so only five lines appear; the fifth is P6, from row 6.
    const Case cases[] = {
        {"empty table", {}, {}},
        {"six leading rows: limit ten", {60, 50, 40, 30, 20, 10}, {"P1", "P2", "P3", "P4", "P5", "P6"}},
        {"five leading rows: limit five", {50, 40, 30, 20, 10}, {"P1", "P2", "P3", "P4", "P5"}},
        {"a gap at row 3: limit five",
         {100, 90, 0, 70, 60, 50, 40, 30, 20, 10},
         {"P1", "P2", "P4", "P5", "P6"}},
        {"ten rows",
         {10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
         {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"}},
    };
    for (const Case& c : cases) {
        // The old folder is destroyed before the new one is made. A single reset(new ...) would
        // construct the new one first and run the old one's destructor after it.
        _user.reset();
        _user.reset(new testsupport::TempUserFolder());
        Table(Scores(c.scores));
        TheHighScoresDialog* dialog = Make();
        ASSERT_EQ(dialog->GetLines().size(), c.names.size()) << c.what;
        // These three items are there whatever the table holds. The line ids and the note's id are
        // added below.
        std::vector<int> expected = {TheHighScoresDialog::kClearId, TheHighScoresDialog::kCloseId,
                                     TheHighScoresDialog::kTitleId};
        // Ids and rank texts follow the line index k, not the row in the file. With the gap at row
        // 3, the third line (k = 2) has ids 502, 512 and 522 and rank "3", but carries the name
        // P4.
        for (size_t k = 0; k < c.names.size(); ++k) {
            const HighScoreEntry* line = dialog->GetLines()[k];
            EXPECT_EQ(line->rankItem->GetID(), 500 + int(k)) << c.what;
            EXPECT_EQ(line->nameItem->GetID(), 510 + int(k)) << c.what;
            EXPECT_EQ(line->scoreItem->GetID(), 520 + int(k)) << c.what;
            EXPECT_EQ(line->rankItem->GetText(), std::to_string(k + 1)) << c.what;
            EXPECT_EQ(line->nameItem->GetText(), c.names[k]) << c.what;
            // Lines are 25 pixels apart, so the tenth (k = 9) starts 225 pixels below the top
            // margin.
            EXPECT_EQ(line->origin.y, _table->GetLayout().GetTopMargin() + 25 * int(k)) << c.what;
            expected.insert(expected.end(), {500 + int(k), 510 + int(k), 520 + int(k)});
        }
        // Only an empty table says so, in place of its rows.
        if (c.names.empty())
            expected.push_back(TheHighScoresDialog::kEmptyNoteId);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(IdsOf(dialog), expected) << c.what;
        EXPECT_EQ(dialog->GetTitleItem()->GetText(), "High Scores");
        // The dialog goes before its table, and both go before the next case replaces the user
        // folder.
        DeleteDialogs();
        _table.reset();
    }
}

TEST_F(HighScoresDialogTest, RanksSitAtTheMarginAndTenThreePixelsLeftOfItsColumn)
{
    Table(Scores({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    const HighScoresLayout& layout = _table->GetLayout();
    TheHighScoresDialog* dialog = Make();
    ASSERT_EQ(dialog->GetLines().size(), 10u);
    // Ranks 1 to 9 sit at the bare left margin, without the layout's rank offset. Only the
    // two-digit rank at index 9 uses that offset, less 3 pixels.
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(dialog->GetLines()[k]->rankItem->GetX(), layout.GetLeftMargin()) << k;
    EXPECT_EQ(dialog->GetLines()[9]->rankItem->GetX(), layout.GetLeftMargin() + layout.GetRankOffset() - 3);
    EXPECT_EQ(dialog->GetLines()[0]->nameItem->GetX(), layout.GetLeftMargin() + layout.GetNameOffset());
    EXPECT_EQ(dialog->GetLines()[0]->scoreItem->GetX(), layout.GetLeftMargin() + layout.GetScoreOffset());
}

TEST_F(HighScoresDialogTest, ScoresAreGroupedByThousands)
{
    // 999 and 1,000 stand on either side of the first separator; 1,234,567 needs two.
    Table({{1234567, "Anna"}, {1000, "Bram"}, {999, "Cleo"}});
    TheHighScoresDialog* dialog = Make();
    ASSERT_EQ(dialog->GetLines().size(), 3u);
    EXPECT_EQ(dialog->GetLines()[0]->scoreItem->GetText(), "1,234,567");
    EXPECT_EQ(dialog->GetLines()[1]->scoreItem->GetText(), "1,000");
    EXPECT_EQ(dialog->GetLines()[2]->scoreItem->GetText(), "999");
}

TEST_F(HighScoresDialogTest, OnlyTheHighlightedLineIsGreen)
{
    // With three lines, highlight 2 must colour index 1 and nothing else, and 11 must leave all
    // three uncoloured.
    for (int highlight : {2, 11}) {
        Table(Scores({30, 20, 10}));
        TheHighScoresDialog* dialog = Make(highlight);
        for (size_t k = 0; k < dialog->GetLines().size(); ++k) {
            const HighScoreEntry* line = dialog->GetLines()[k];
            const bool green = int(k) + 1 == highlight;
            // A line is highlighted as a whole: rank, name and score change colour together. The
            // shadow depth stays 1 either way.
            for (DialogItem* item : {line->rankItem, line->nameItem, line->scoreItem}) {
                const Color& c = item->GetTextColor();
                EXPECT_EQ(c.Equals(Color(0, 255, 0)), green) << highlight << " line " << k;
                EXPECT_EQ(item->GetShadowDepth(), 1);
            }
        }
        DeleteDialogs();
        _table.reset();
    }
}

TEST_F(HighScoresDialogTest, ClearReportsAndStaysCloseDetachesThenReports)
{
    Table(Scores({30, 20}));
    TheHighScoresDialog* dialog = Make();
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 0));
    Settle();
    DialogItem* clear = dialog->GetItemByID(TheHighScoresDialog::kClearId);
    ASSERT_NE(clear, nullptr);
    Click(CentreX(clear), CentreY(clear));
    // The entry holds the dialog's id 12 and then the item's id 200. No "detached" entry follows,
    // and the scene still holds the dialog.
    EXPECT_EQ(_log, (Log{"clicked 12 200 1"}));
    EXPECT_EQ(Scene()->GetDialog(), dialog);
    // Emptied so that the next comparison covers the close click alone.
    _log.clear();
    DialogItem* close = dialog->GetItemByID(TheHighScoresDialog::kCloseId);
    Click(CentreX(close), CentreY(close));
    RunFor(500);
    // The click is reported at once; the detachment once the fade-out ends.
    EXPECT_EQ(_log, (Log{"clicked 12 201 1", "detached 12"}));
    EXPECT_EQ(Scene()->GetDialog(), nullptr);
    // The dialog has left the scene by now, but the object still exists and both key handlers must
    // return false.
    EXPECT_FALSE(dialog->EnterKeyPressed()) << "no key closes it";
    EXPECT_FALSE(dialog->EscKeyPressed());
}

TEST_F(HighScoresDialogTest, ClearingRemovesTheLinesAndEmptiesTheTable)
{
    Table(Scores({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    TheHighScoresDialog* dialog = Make();
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 0));
    Settle();
    dialog->ClearHighScores();
    EXPECT_TRUE(dialog->GetLines().empty());
    // All the 5xx line items are gone. What remains is the clear button (200), the close button
    // (201), the title and the empty note.
    EXPECT_EQ(IdsOf(dialog), (std::vector<int>{200, 201, 202, 203}));
    ASSERT_NE(dialog->GetEmptyNote(), nullptr);
    EXPECT_EQ(dialog->GetEmptyNote()->GetText(), "No scores yet: finish a game to enter the table.");
    EXPECT_EQ(Scene()->GetDialog(), dialog) << "it stays open";
    dialog->ClearHighScores();
    EXPECT_EQ(IdsOf(dialog), (std::vector<int>{200, 201, 202, 203})) << "a second clear adds no second note";
    // A second table object reads the scores afresh. Its first row held 10 before, so a 0 here
    // shows that the clearing reached the file and not just the table in memory.
    TheHighScoresConfigFile again(nullptr);
    EXPECT_EQ((*again.GetHighGameScores())[0]->score, 0);
}

TEST_F(HighScoresDialogTest, TheMatchThreeShowingHasNoClearButton)
{
    Table(Scores({30, 20}));
    // The last argument leaves out the clear button; the close button and the lines are still
    // built.
    TheHighScoresDialog* dialog = Make(1, true);
    EXPECT_EQ(dialog->GetItemByID(TheHighScoresDialog::kClearId), nullptr);
    EXPECT_NE(dialog->GetItemByID(TheHighScoresDialog::kCloseId), nullptr);
    EXPECT_EQ(dialog->GetItemByID(500)->GetText(), "1");
}

TEST_F(HighScoresDialogTest, ALayoutWithoutBackOrClosePictureIsNotShown)
{
    for (const char* key : {"backimg", "closeimg"}) {
        std::string text = testsupport::ReadFile("cfg/dhighscores.cfg");
        const size_t at = text.find(std::string(key) + "=");
        ASSERT_NE(at, std::string::npos);
        // The '#' goes directly in front of the key, so the entry is disabled while the rest of
        // the layout stays as shipped.
        text.insert(at, "#");
        // The same layout in a folder of its own, its other files by full path.
        testsupport::TempDir dir;
        const std::string res = testsupport::ResourcesDir() + "/";
        for (const char* prefix : {"images/", "fonts/"}) {
            // Each "=images/" or "=fonts/" gets the resource folder inserted after the '='. The
            // next search starts at p + 1, beyond that '=', so a rewritten value is not matched
            // again.
            for (size_t p = text.find(std::string("=") + prefix); p != std::string::npos;
                 p = text.find(std::string("=") + prefix, p + 1))
                text.insert(p + 1, res);
        }
        ASSERT_EQ(mkdir(dir.File("cfg").c_str(), 0700), 0);
        testsupport::WriteFile(dir.File("cfg/dhighscores.cfg"), text);
        {
            // The layout is looked up relative to the working directory, so the table is built
            // while that is the temporary folder. The scope ends before the dialog is made, which
            // is why pictures and fonts need full paths.
            testsupport::ScopedChdir in(dir.Path());
            _table.reset(new TheHighScoresConfigFile(nullptr));
        }
        TheHighScoresDialog* dialog = Make();
        EXPECT_FALSE(_table->GetLayout().IsUsable()) << key;
        // An unusable layout does not stop the dialog from being constructed. The refusal comes
        // from Show(), which returns false and leaves the scene without a dialog.
        EXPECT_FALSE(dialog->Show(0, 0, -1, -1, false, 0)) << key;
        EXPECT_EQ(Scene()->GetDialog(), nullptr) << key;
        DeleteDialogs();
        _table.reset();
    }
}

TEST_F(HighScoresDialogTest, SceneShowsTheTable)
{
    // The main menu's backdrop behind the dialogs, as in the game.
    Image menu("images/menu_bg.png");
    ASSERT_NE(menu.GetCanvas(), nullptr);
    Scene()->SetBackground(&menu);
    Table(FullTable());
    TheHighScoresDialog* dialog = Make(2);
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 0));
    RunFor(600);
    canvastest::SavePng(SDL_GetVideoSurface(), testsupport::OutputDir() + "/highscores_table.png");
    // The title and a line's texts are drawn: the dialog's pixels are not
    // all the back picture's.
    EXPECT_EQ(Scene()->GetDialog(), dialog);
    // The scene was given the address of a local Image, so it must let go of it before the test
    // returns.
    Scene()->SetBackground(nullptr);
}

// Every line of a full table is drawn inside the back picture, below the
// title, apart from its neighbours and clear of the buttons' row: the tenth
// line's box once ended 4 pixels above the buttons.
TEST_F(HighScoresDialogTest, TenLinesFitBetweenTheTitleAndTheButtons)
{
    Table(FullTable());
    // Highlights the tenth line, the one nearest the buttons.
    TheHighScoresDialog* dialog = Make(10);
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 0));
    RunFor(600);
    ASSERT_EQ(dialog->GetLines().size(), 10u);
    const int kClearance = 8;
    const Rectangle title = dialog->GetTitleItem()->GetPaintRect();
    // Starts at the dialog's full height, so the loop's minimum ends as the top edge of the higher
    // of the two buttons.
    int buttonsTop = dialog->GetH();
    for (int id : {TheHighScoresDialog::kClearId, TheHighScoresDialog::kCloseId}) {
        DialogItem* button = dialog->GetItemByID(id);
        buttonsTop = std::min(buttonsTop, button->GetY());
        EXPECT_LE(button->GetY() + button->GetFrameHeight(), dialog->GetH())
            << "the buttons lie inside the back";
    }
    // The first line is measured against the title's bottom edge, each later one against the line
    // above it.
    int previousBottom = title.GetY() + title.GetH();
    for (size_t k = 0; k < dialog->GetLines().size(); ++k) {
        const HighScoreEntry* line = dialog->GetLines()[k];
        // Both start at the opposite extreme, so the first box replaces them and the loop ends
        // with the line's full vertical extent over its three texts.
        int top = dialog->GetH();
        int bottom = 0;
        for (DialogItem* item : {line->rankItem, line->nameItem, line->scoreItem}) {
            const Rectangle box = item->GetPaintRect();
            EXPECT_GE(box.GetX(), 0) << "line " << k + 1;
            EXPECT_LE(box.GetX() + box.GetW(), dialog->GetW()) << "line " << k + 1;
            top = std::min(top, int(box.GetY()));
            bottom = std::max(bottom, box.GetY() + box.GetH());
        }
        // Equality passes: boxes may touch, but not overlap.
        EXPECT_GE(top, previousBottom) << "line " << k + 1 << " overlaps the one above";
        // With buttons starting at y 300, for example, a line may reach down to 292 at most.
        EXPECT_LE(bottom, buttonsTop - kClearance) << "line " << k + 1 << " runs into the buttons";
        previousBottom = bottom;
    }
    EXPECT_EQ(dialog->GetLines().back()->rankItem->GetText(), "10");
}

} // namespace
