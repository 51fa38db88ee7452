// The high-score table in scores.cfg: entering scores with the names and
// personal bests they carry, what is read from the file and what is
// written back, clearing, and the layout read for the dialog.

#include "framework/dialogs/DialogTestSupport.h"

#include <map>

#include "dialogs/DialogAttributes.h"
#include "dialogs/HighScoresLayout.h"
#include "dialogs/TheHighScoresConfigFile.h"
#include "foundation/ConfigFile.h"
#include "platform/Platform.h"

using namespace dialogtest;

namespace {

using Rows = std::vector<std::pair<int, std::string>>;

class HighScores : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A setting of the whole class, not of one file. It has to be on before a table or a
        // helper opens scores.cfg, because the tests work on the scrambled twin.
        ConfigFile::TurnEncryption(true);
        _user.reset();
        _user.reset(new testsupport::TempUserFolder());
    }
    void TearDown() override
    {
        _user.reset();
        DialogTest::TearDown();
    }

    // Asked for again on each call, since a test may change to a new user folder between cases.
    static std::string ScoresPath() { return platform::GetApplicationSupportFolder() + "scores.cfg"; }

    // Writes the entries of section games to the scrambled twin, as the game
    // does.
    static void WriteScores(const std::map<std::string, std::string>& entries)
    {
        // Opened with the same flags as in OnDisk, so what is written here can be read back there.
        ConfigFile file(ScoresPath(), false, false, true, true, false, true);
        for (const auto& e : entries)
            file.Write("games", e.first, e.second);
        ASSERT_TRUE(file.Flush());
    }
    // Row keys count from 1, so the first score becomes sc1 with the player P1. No personal bests
    // are written, which leaves the sc_ keys to the table under test.
    static void WriteRows(const std::vector<int>& scores)
    {
        std::map<std::string, std::string> entries;
        for (size_t i = 0; i < scores.size(); ++i) {
            entries["sc" + std::to_string(i + 1)] = std::to_string(scores[i]);
            entries["pl" + std::to_string(i + 1)] = "P" + std::to_string(i + 1);
        }
        WriteScores(entries);
    }
    // The games section as the disk holds it now.
    static std::map<std::string, std::string> OnDisk()
    {
        // Opens the file anew on each call, so a check sees what was really saved and not what a
        // table holds in memory.
        ConfigFile file(ScoresPath(), false, false, true, true, false, true);
        std::map<std::string, std::string> out;
        for (const std::string& key : file.GetKeysInSection("games"))
            out[key] = file.Value("games", key, "").Text();
        return out;
    }
    static Rows RowsOf(const TheHighScoresConfigFile& table)
    {
        Rows rows;
        for (const HighGameScore* row : *table.GetHighGameScores())
            rows.emplace_back(row->score, row->name);
        return rows;
    }

    std::unique_ptr<testsupport::TempUserFolder> _user;
};

TEST_F(HighScores, AMissingTwinIsTenEmptyRowsAndAPlainFileIsNeverRead)
{
    // Written under the plain name, without the "e" that ends the twin's name. Its 900 points must
    // not turn up in the table.
    testsupport::WriteFile(ScoresPath(), "[games]\nsc1=900\npl1=Plain\n");
    TheHighScoresConfigFile table(nullptr);
    EXPECT_EQ(table.NumErrors(), 1);
    // A table has ten rows even when there is nothing to read; unused ones hold 0 and an empty
    // name.
    EXPECT_EQ(RowsOf(table), Rows(10, {0, ""}));
    EXPECT_FALSE(testsupport::Exists(ScoresPath() + "e")) << "the plain file is not converted";
}

TEST_F(HighScores, EntryRanksAndTheRowThatDropsOut)
{
    struct Case {
        const char* what;
        std::vector<int> before;
        int score;
        int rank;
        std::vector<int> after;
    };
    // Rank 11 means the score did not enter. A score goes in above its equals: 800 against rows 3
    // to 5 takes rank 3 and pushes the 300 out, and 500 against a last row of 500 takes rank 10.
    // In a fresh table 0 equals all ten empty rows and so comes first, while -1 stays out.
    const Case cases[] = {
        {"fresh table, 0 enters first", {}, 0, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"fresh table, below 0", {}, -1, 11, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"equal to row 10",
         {900, 800, 700, 650, 600, 590, 580, 570, 560, 500},
         500,
         10,
         {900, 800, 700, 650, 600, 590, 580, 570, 560, 500}},
        {"below row 10",
         {900, 800, 700, 650, 600, 590, 580, 570, 560, 500},
         499,
         11,
         {900, 800, 700, 650, 600, 590, 580, 570, 560, 500}},
        {"above three equal rows",
         {1000, 900, 800, 800, 800, 700, 600, 500, 400, 300},
         800,
         3,
         {1000, 900, 800, 800, 800, 800, 700, 600, 500, 400}},
    };
    for (const Case& c : cases) {
        // The old folder is released before the new one is made. With a single reset the new
        // folder would be created while the old one still existed.
        _user.reset();
        _user.reset(new testsupport::TempUserFolder());
        // A case without rows leaves the file missing altogether, which is how a fresh table
        // starts.
        if (!c.before.empty())
            WriteRows(c.before);
        TheHighScoresConfigFile table(nullptr);
        // The call enters the score and saves it as well as giving the rank, so the disk is
        // checked below without any further step.
        EXPECT_EQ(table.CheckGameScore(c.score, "Ann"), c.rank) << c.what;
        std::vector<int> scores;
        for (const HighGameScore* row : *table.GetHighGameScores())
            scores.push_back(row->score);
        EXPECT_EQ(scores, c.after) << c.what;
        if (c.rank <= 10) {
            // Ranks count from 1 and the rows in memory from 0, while the pl keys on disk count
            // from 1 like the ranks.
            EXPECT_EQ((*table.GetHighGameScores())[c.rank - 1]->name, "Ann") << c.what;
            EXPECT_EQ(OnDisk()["sc_Ann"], std::to_string(c.score)) << c.what;
            EXPECT_EQ(OnDisk()["pl" + std::to_string(c.rank)], "Ann") << c.what;
        } else {
            EXPECT_EQ(OnDisk().count("sc_Ann"), 0u) << c.what << ": nothing is written";
        }
    }
}

TEST_F(HighScores, TheNewestOfEqualScoresSitsAboveAndTheOldestDropsOut)
{
    // WriteRows names the players by their row, so the names show who moved although three of the
    // scores are equal. P3 to P5 each slip down one place, and P9 ends up last in place of P10.
    WriteRows({1000, 900, 800, 800, 800, 700, 600, 500, 400, 300});
    TheHighScoresConfigFile table(nullptr);
    ASSERT_EQ(table.CheckGameScore(800, "New"), 3);
    const auto& rows = *table.GetHighGameScores();
    EXPECT_EQ(rows[2]->name, "New");
    EXPECT_EQ(rows[3]->name, "P3");
    EXPECT_EQ(rows[5]->name, "P5");
    EXPECT_EQ(rows[9]->name, "P9") << "the old row 10 dropped out";
}

TEST_F(HighScores, BlanksAtTheEndsAreDroppedAndBadNamesNeverEnter)
{
    struct Case {
        const char* given;
        int rank;
        const char* stored; // null: not entered
    };
    // Spaces at both ends are cut before the name is stored and used as a key. An equals sign or
    // square brackets would clash with the key and section marks of the file. The empty name and
    // the one of thirteen characters are refused too, with rank 11 although 50 points would lead
    // an empty table.
    const Case cases[] = {
        {" Bob", 1, "Bob"},       {"  Bob ", 1, "Bob"}, {"Bob=1", 11, nullptr},
        {"[games]", 11, nullptr}, {"", 11, nullptr},    {"Thirteen_long", 11, nullptr},
    };
    for (const Case& c : cases) {
        _user.reset();
        _user.reset(new testsupport::TempUserFolder());
        TheHighScoresConfigFile table(nullptr);
        EXPECT_EQ(table.CheckGameScore(50, c.given), c.rank) << c.given;
        const auto disk = OnDisk();
        if (c.stored) {
            EXPECT_EQ((*table.GetHighGameScores())[0]->name, c.stored) << c.given;
            EXPECT_EQ(disk.at("pl1"), c.stored) << c.given;
            EXPECT_EQ(disk.at(std::string("sc_") + c.stored), "50") << c.given;
            EXPECT_EQ(table.GetYourHighGameScore(c.stored), 50) << c.given;
        } else {
            // A refused name must leave no trace at all, neither a row nor a personal best.
            EXPECT_TRUE(disk.empty()) << c.given;
            EXPECT_EQ(RowsOf(table), Rows(10, {0, ""})) << c.given;
        }
    }
}

TEST_F(HighScores, AStoredNameThatIsNotAValidPlayerNameReadsEmpty)
{
    // The name is checked on reading as well as on entry. Only the name is blanked: the row keeps
    // its 700 points and its place, and the next row is not affected.
    WriteScores({{"sc1", "700"}, {"pl1", "Bad=Name"}, {"sc2", "600"}, {"pl2", "Cleo"}});
    TheHighScoresConfigFile table(nullptr);
    EXPECT_EQ((*table.GetHighGameScores())[0]->name, "");
    EXPECT_EQ((*table.GetHighGameScores())[0]->score, 700);
    EXPECT_EQ((*table.GetHighGameScores())[1]->name, "Cleo");
}

TEST_F(HighScores, APersonalBestOnlyRisesThroughAnEntry)
{
    struct Case {
        const char* what;
        std::vector<int> rows;
        int best;
        int score;
        int bestAfter;
    };
    // The best becomes the higher of the old best and the new score, but only if the score enters
    // the table. In the last case 800 is far above the best of 10, yet ten rows of 900 keep it
    // out, so the 10 stays.
    const Case cases[] = {
        {"enters below the best", {}, 900, 100, 900},
        {"enters equal to the best", {}, 100, 100, 100},
        {"enters above the best", {}, 50, 100, 100},
        {"does not enter, higher than the best",
         {900, 900, 900, 900, 900, 900, 900, 900, 900, 900},
         10,
         800,
         10},
    };
    for (const Case& c : cases) {
        _user.reset();
        _user.reset(new testsupport::TempUserFolder());
        // Personal bests lie in the same section as the rows, under sc_ and the player's name, so
        // they can exist without a row in the table.
        std::map<std::string, std::string> entries{{"sc_Dara", std::to_string(c.best)}};
        for (size_t i = 0; i < c.rows.size(); ++i)
            entries["sc" + std::to_string(i + 1)] = std::to_string(c.rows[i]);
        WriteScores(entries);
        TheHighScoresConfigFile table(nullptr);
        table.CheckGameScore(c.score, "Dara");
        EXPECT_EQ(table.GetYourHighGameScore("Dara"), c.bestAfter) << c.what;
        EXPECT_EQ(OnDisk()["sc_Dara"], std::to_string(c.bestAfter)) << c.what;
    }
}

TEST_F(HighScores, NumbersAreTruncatedAndJunkReadsZero)
{
    // Fractions are cut towards zero, so 812.9 reads 812 and -4.5 reads -4, not -5. Text after a
    // number is ignored, and text without a leading number reads 0, as does a player who has no
    // entry.
    WriteScores({{"sc1", "812.9"}, {"sc2", "77abc"}, {"sc3", "abc"}, {"sc_Emil", "-4.5"}});
    TheHighScoresConfigFile table(nullptr);
    const auto& rows = *table.GetHighGameScores();
    EXPECT_EQ(rows[0]->score, 812);
    EXPECT_EQ(rows[1]->score, 77);
    EXPECT_EQ(rows[2]->score, 0);
    EXPECT_EQ(table.GetYourHighGameScore("Emil"), -4);
    EXPECT_EQ(table.GetYourHighGameScore("Nobody"), 0);
}

TEST_F(HighScores, ClearingZeroesTheRowsAndTheBestsOfTheirPlayersOnly)
{
    // Anna holds two rows, Bram one, and Away has a best but no row. Clearing finds the players
    // through the rows, so Away is not reached.
    WriteScores({{"sc1", "900"},
                 {"pl1", "Anna"},
                 {"sc2", "800"},
                 {"pl2", "Anna"},
                 {"sc3", "700"},
                 {"pl3", "Bram"},
                 {"sc_Anna", "900"},
                 {"sc_Bram", "700"},
                 {"sc_Away", "650"}});
    TheHighScoresConfigFile table(nullptr);
    table.ClearHighGameScores();
    EXPECT_EQ(RowsOf(table), Rows(10, {0, ""}));
    const auto disk = OnDisk();
    EXPECT_EQ(disk.at("sc_Anna"), "0");
    EXPECT_EQ(disk.at("sc_Bram"), "0");
    EXPECT_EQ(disk.at("sc_"), "0") << "an empty row writes the bare key";
    EXPECT_EQ(disk.at("sc_Away"), "650") << "a player outside the table keeps the best";
    // All ten rows are written out, including the seven that were not in the file before.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(disk.at("sc" + std::to_string(i)), "0");
        EXPECT_EQ(disk.at("pl" + std::to_string(i)), "");
    }
}

TEST_F(HighScores, AnotherTableSeesAnEntryOnlyWhenMadeAgain)
{
    // Both tables are made before the entry. A table reads the file when it is built and is not
    // told of later changes, so the first one goes on showing 0 until a new one is made.
    TheHighScoresConfigFile first(nullptr);
    TheHighScoresConfigFile second(nullptr);
    ASSERT_EQ(second.CheckGameScore(300, "Fenna"), 1);
    EXPECT_EQ((*first.GetHighGameScores())[0]->score, 0);
    TheHighScoresConfigFile again(nullptr);
    EXPECT_EQ((*again.GetHighGameScores())[0]->score, 300);
    EXPECT_EQ((*again.GetHighGameScores())[0]->name, "Fenna");
}

TEST_F(HighScores, TheLayoutGivesTheSkinItsFontsAndPictures)
{
    TheHighScoresConfigFile table(nullptr);
    HighScoresLayout& layout = table.GetLayout();
    DialogAttributes* skin = table.GetSkin();
    ASSERT_NE(skin, nullptr);
    // The dialog draws from the skin, so the skin must hand out the same fonts and pictures the
    // layout loaded; the comparison is by pointer.
    EXPECT_EQ(skin->GetTextFont(), layout.GetRowFont());
    EXPECT_EQ(skin->GetTitleFont(), layout.GetTitleFont());
    ASSERT_NE(layout.GetBackImage(), nullptr);
    EXPECT_EQ(skin->GetImage(0), layout.GetBackImage());
    EXPECT_EQ(skin->GetImage(1), layout.GetClearImage());
    EXPECT_EQ(skin->GetImage(2), layout.GetCloseImage());
    // The three pictures fill slots 0 to 2, and the slot after them stays empty.
    EXPECT_EQ(skin->GetImage(3), nullptr);
    EXPECT_TRUE(layout.IsUsable());
    EXPECT_EQ(layout.GetRankOffset(), 0);
    EXPECT_GT(layout.GetScoreWidth(), 0);
}

} // namespace
