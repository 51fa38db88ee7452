// The journal screen in a game under way: which spread opens for a given
// list of records (a table), the entry page and its one jump per opening,
// page turns, clicks under the loading splash, close to the map and to the
// final match-3 screen, the clue list refreshed at each opening, the reader
// of its layout, and the scarab that waits off the page and then comes in.
// Frames of the journal go to the test-output folder.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Framework.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "game/controller/ControllerTestSupport.h"
#include "screens/journal/CJournalConfigFile.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/scarab/AI_Scarab.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"
#include "sprites/CastMemberTextImage.h"
#include "state/CDKGameStateData.h"
#include "state/Journal_GameStateData.h"
#include "state/StorylineConfigFile.h"
#include "TestSupport.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;

namespace {

class JournalFixture : public ControllerFixture {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // vorn_hack=777 keeps the story's intro from opening first.
        Start("fullscreen=0\nvorn_hack=777\n");
        ASSERT_TRUE(PlayFromMenu());
        // At the level's start, so that the map's arrival leaves the story be.
        ASSERT_NE(_script->gameState, nullptr);
        _script->gameState->LevelState = 0;
        Framework::SetSeed(3);
    }
    // The player's journal holds these records; the journal opens on them.
    CJournalScreen* Open(const std::vector<std::string>& ids, bool final = false)
    {
        Journal_GameStateData* journal = _script->gameState->journalState.get();
        journal->records.clear();
        for (const std::string& id : ids)
            journal->AddRecord(id);
        _script->SwitchToJournalScreen(false);
        EXPECT_TRUE(RunUntilArrived(TheScript::kJournalScreen));
        CJournalScreen* screen = _script->journalScreen;
        if (!screen)
            return nullptr;
        screen->finalPage = final;
        Run(40);
        return screen;
    }
    // Frames until the switch to the screen has arrived and the loading
    // splash is gone again.
    bool RunUntilArrived(int id, Uint32 maxMs = 5000)
    {
        for (Uint32 t = 0; t < maxMs; t += 10) {
            if (_script->CurrentScreen == id &&
                (!_script->loadingSplash || !_script->loadingSplash->IsVisible()))
                return true;
            Run(10);
        }
        return false;
    }
    void Click(int id)
    {
        _script->journalScreen->ButtonClicked(id, 1);
        Run(20);
    }
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen, (testsupport::OutputDir() + "/journal_" + name + ".bmp").c_str());
    }
};

struct SpreadCase {
    std::vector<std::string> ids;
    int opensOn;
    const char* leftNumber;
    const char* rightNumber;
    bool prev;
    bool next;
    const char* picture; // key of the left page's picture, or "" for none
    bool pictureShown;
    int leftTextY;
};

class Spreads : public JournalFixture, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(Spreads, TheJournalOpensOnTheLastSpreadWithItsNumbersArrowsAndPicture)
{
    const SpreadCase& c = GetParam();
    CJournalScreen* screen = Open(c.ids);
    ASSERT_TRUE(screen->IsScreenActive());
    EXPECT_EQ(screen->currentRecord, c.opensOn);
    EXPECT_EQ(screen->prevButton->GetEnabled(), c.prev);
    EXPECT_EQ(screen->nextButton->GetEnabled(), c.next);
    if (c.opensOn < 0) {
        EXPECT_FALSE(screen->leftRecordNumber->IsVisible());
        EXPECT_FALSE(screen->rightRecordNumber->IsVisible());
        EXPECT_TRUE(screen->picture == nullptr || !screen->picture->IsVisible());
        return;
    }
    EXPECT_EQ(screen->leftRecordNumber->GetText(), c.leftNumber);
    EXPECT_EQ(screen->rightRecordNumber->GetText(), c.rightNumber);
    EXPECT_TRUE(screen->rightRecordNumber->IsVisible()) << "shown even over an empty right page";
    ASSERT_NE(screen->picture, nullptr);
    EXPECT_EQ(screen->picture->GetImageResourceKey(), c.picture);
    EXPECT_EQ(screen->picture->IsVisible(), c.pictureShown);
    EXPECT_EQ(screen->leftRecordText->GetX(), 205);
    EXPECT_EQ(screen->leftRecordText->GetY(), c.leftTextY);
    const auto& records = _script->gameState->journalState->records;
    // A text sprite shows an empty text as one blank.
    const std::string& text = records[static_cast<size_t>(c.opensOn)].text;
    EXPECT_EQ(screen->leftRecordText->GetText(), text.empty() ? std::string(" ") : text);
    const bool hasRight = static_cast<size_t>(c.opensOn) + 1 < records.size();
    EXPECT_EQ(screen->rightCaption->GetText(),
              hasRight ? records[static_cast<size_t>(c.opensOn) + 1].caption : std::string(" "));
}

INSTANTIATE_TEST_SUITE_P(
    Records, Spreads,
    ::testing::Values(
        // Five records: record 4 alone on the left, pages 5 and 6, next off.
        SpreadCase{{"1", "1_note", "2", "2_note", "3"}, 4, "5", "6", true, false, "journal_3", true, 375},
        // Four: records 2 and 3; next off as 2 + 2 is not below 4.
        SpreadCase{{"1", "1_note", "2", "2_note"}, 2, "3", "4", true, false, "journal_2", true, 375},
        // One: record 0, pages 1 and 2, both arrows off.
        SpreadCase{{"1"}, 0, "1", "2", false, false, "journal_1", true, 375},
        // A text-only page keeps its level's picture key, hidden, text high.
        SpreadCase{{"3_b"}, 0, "1", "2", false, false, "journal_3", false, 113},
        // An entry page shows its level's picture, text under it.
        SpreadCase{{"entry3"}, 0, "1", "2", false, false, "journal_3", true, 375},
        // No records: no picture, no numbers, no arrows.
        SpreadCase{{}, -1, "", "", false, false, "", false, 0}));

TEST(JournalRecordIds, TheNumberIsTheDigitsBeforeTheFirstUnderscoreOrEquals)
{
    const struct {
        const char* id;
        int number;
        bool textOnly;
    } cases[] = {{"3", 3, false},         {"3_b", 3, true},     {"entry3", 3, false}, {"12=x", 12, false},
                 {"4_epilogue", 4, true}, {"x1y2_3", 12, true}, {"note", 0, false},   {"", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CJournalScreen::RecordNumber(c.id), c.number);
        EXPECT_EQ(CJournalScreen::IsTextOnly(c.id), c.textOnly);
    }
}

TEST_F(JournalFixture, PagesTurnByTwoAndTheArrowsStopAtTheEnds)
{
    CJournalScreen* screen = Open({"1", "1_note", "2", "2_note", "3"});
    Snapshot("1_last_spread");
    Click(CJournalScreen::kNextButtonId);
    EXPECT_EQ(screen->currentRecord, 4) << "next is off on the last spread";
    Click(CJournalScreen::kPrevButtonId);
    EXPECT_EQ(screen->currentRecord, 2);
    EXPECT_EQ(screen->leftRecordNumber->GetText(), "3");
    Snapshot("2_records_2_3");
    Click(CJournalScreen::kPrevButtonId);
    EXPECT_EQ(screen->currentRecord, 0);
    EXPECT_FALSE(screen->prevButton->GetEnabled());
    EXPECT_TRUE(screen->nextButton->GetEnabled());
    Snapshot("3_first_spread");
    Click(CJournalScreen::kNextButtonId);
    Click(CJournalScreen::kNextButtonId);
    EXPECT_EQ(screen->currentRecord, 4);
}

TEST_F(JournalFixture, TheEntryPageOpensTheJournalOncePerOpening)
{
    // The last spread's left record is number 2; "entry2" is where it opens.
    CJournalScreen* screen = Open({"1", "1_note", "entry2", "2", "2_note"});
    EXPECT_EQ(screen->currentRecord, 2);
    EXPECT_EQ(screen->leftCaption->GetText(), _script->gameState->journalState->records[2].caption);
    Snapshot("4_entry_page");
    Click(CJournalScreen::kNextButtonId);
    EXPECT_EQ(screen->currentRecord, 4) << "turning pages does not jump back";
    Click(CJournalScreen::kPrevButtonId);
    Click(CJournalScreen::kNextButtonId);
    EXPECT_EQ(screen->currentRecord, 4);

    // Leaving and opening again jumps again.
    _script->SwitchToMapScreen(false);
    ASSERT_TRUE(RunUntilArrived(TheScript::kMapScreen));
    _script->SwitchToJournalScreen(false);
    ASSERT_TRUE(RunUntilArrived(TheScript::kJournalScreen));
    EXPECT_EQ(screen->currentRecord, 2);

    // An entry page on a right page opens the spread that holds it; the
    // spreads stay paired from the first page, so the arrows reach page 1
    // and each picture stays with its own spread.
    screen = Open({"1", "1_note", "entry2", "2", "2_note", "entry3", "3", "3_note"});
    EXPECT_EQ(screen->currentRecord, 4);
    EXPECT_EQ(screen->rightCaption->GetText(), _script->gameState->journalState->records[5].caption);
    EXPECT_TRUE(screen->prevButton->GetEnabled());
    Click(CJournalScreen::kPrevButtonId);
    EXPECT_EQ(screen->currentRecord, 2);
    EXPECT_EQ(screen->picture->GetImageResourceKey(), "journal_2");
    EXPECT_TRUE(screen->picture->IsVisible());
    Click(CJournalScreen::kPrevButtonId);
    EXPECT_EQ(screen->currentRecord, 0);
    EXPECT_EQ(screen->leftRecordNumber->GetText(), "1");
    EXPECT_EQ(screen->picture->GetImageResourceKey(), "journal_1");
    EXPECT_FALSE(screen->prevButton->GetEnabled());
}

TEST_F(JournalFixture, ClicksUnderTheLoadingSplashAreIgnored)
{
    CJournalScreen* screen = Open({"1", "1_note", "2", "2_note", "3"});
    CastMemberImage* splash = new CastMemberImage(_script->GetCast(), "img_loading_splash", 0, 0, 1, false);
    _script->loadingIndicator = splash;
    splash->Show();
    splash->SetAlpha(128);
    Click(CJournalScreen::kPrevButtonId);
    Click(CJournalScreen::kCloseButtonId);
    Run(300);
    EXPECT_EQ(screen->currentRecord, 4);
    EXPECT_EQ(_script->CurrentScreen, TheScript::kJournalScreen);

    // Faded out (alpha 0) or hidden, it no longer stands in the way.
    splash->SetAlpha(0);
    Click(CJournalScreen::kPrevButtonId);
    EXPECT_EQ(screen->currentRecord, 2);
    splash->SetAlpha(255);
    splash->Hide();
    Click(CJournalScreen::kPrevButtonId);
    EXPECT_EQ(screen->currentRecord, 0);
    splash->DeleteOnRemovedFromCast(true);
    splash->SetCast(nullptr);
    _script->loadingIndicator = nullptr;
}

TEST_F(JournalFixture, CloseLeadsToTheMapOrInFinalModeToTheFinalBoard)
{
    // Even an empty journal can be closed.
    Open({});
    Click(CJournalScreen::kCloseButtonId);
    EXPECT_TRUE(RunUntilArrived(TheScript::kMapScreen));
    EXPECT_FALSE(_script->journalScreen->IsScreenActive());

    CJournalScreen* screen = Open({"1", "1_note", "entry2", "2", "2_note", "4_epilogue", "4_farewell"}, true);
    EXPECT_EQ(screen->currentRecord, 6);
    EXPECT_EQ(screen->picture->GetImageResourceKey(), "journal_4");
    Snapshot("5_final");
    Click(CJournalScreen::kCloseButtonId);
    EXPECT_EQ(_script->CurrentScreen, TheScript::kMatch3Screen);
    ASSERT_NE(_script->match3Screen, nullptr);
    EXPECT_TRUE(_script->match3Screen->finalFlag);
    // The countdown runs from the arrival, on the framework's clock.
    EXPECT_GT(_script->match3Screen->finalCountdown, CMatch3::kFinalCountdownTicks / 2);
    EXPECT_LE(_script->match3Screen->finalCountdown, CMatch3::kFinalCountdownTicks);
    EXPECT_FALSE(screen->IsScreenActive());
}

TEST_F(JournalFixture, TheClueListShowsWhileTheJournalIsOpenWithAFreshCount)
{
    CJournalScreen* screen = Open({"1"});
    const std::string count = std::to_string(_script->gameState->GetCluesCount());
    EXPECT_EQ(screen->cluesRemainingNumber->GetText(), count);
    for (CastMember* text :
         std::vector<CastMember*>{screen->clueHeaderText1, screen->clueHeaderText2,
                                  screen->cluesRemainingLabel, screen->cluesRemainingNumber}) {
        EXPECT_TRUE(text->IsVisible());
        EXPECT_EQ(text->GetCast(), _script->GetCast()) << "on the left panel, in the game's scene";
    }
    EXPECT_EQ(screen->clueHeaderText1->GetText(), "Expedition");
    EXPECT_EQ(screen->cluesRemainingLabel->GetText(), "Clues left");

    screen->cluesRemainingNumber->SetText("stale");
    _script->SwitchToMapScreen(false);
    ASSERT_TRUE(RunUntilArrived(TheScript::kMapScreen));
    EXPECT_FALSE(screen->cluesRemainingNumber->IsVisible());
    EXPECT_FALSE(screen->clueHeaderText1->IsVisible());
    _script->SwitchToJournalScreen(false);
    ASSERT_TRUE(RunUntilArrived(TheScript::kJournalScreen));
    EXPECT_EQ(screen->cluesRemainingNumber->GetText(), count) << "counted again at each opening";
}

TEST_F(JournalFixture, TheScarabWaitsOffThePageThenComesInAndFleesAPageTurn)
{
    CJournalScreen* screen = Open({"1", "1_note", "2", "2_note", "3"});
    AI_Scarab* scarab = screen->scarab;
    ASSERT_NE(scarab, nullptr);
    EXPECT_EQ(scarab->GetX(), 850);
    EXPECT_EQ(scarab->GetY(), 650);
    EXPECT_EQ(scarab->scarabState, SCARAB_WAIT);
    EXPECT_GE(scarab->waitFrames, 290);
    EXPECT_LE(scarab->waitFrames, 600);

    // A page turn while it is off the page leaves it be.
    Click(CJournalScreen::kPrevButtonId);
    EXPECT_EQ(scarab->scarabState, SCARAB_WAIT);

    // It comes in after 20 to 40 s, and then some decisions.
    Uint32 elapsed = 0;
    while (!(scarab->GetX() >= 60 && scarab->GetX() <= 740 && scarab->GetY() >= 0 && scarab->GetY() <= 540 &&
             scarab->scarabState == SCARAB_IDLE) &&
           elapsed < 120000) {
        Run(100, 20);
        elapsed += 100;
    }
    ASSERT_LT(elapsed, 120000u) << "the scarab never settled on the page";
    EXPECT_GE(elapsed, 20000u);
    Snapshot("6_scarab_on_the_page");
    Click(CJournalScreen::kNextButtonId);
    EXPECT_TRUE(scarab->escaping) << "a page turn chases it away";
    EXPECT_EQ(scarab->scarabState, SCARAB_LIFT_OFF);

    // Leaving the journal parks it off the screen.
    _script->SwitchToMapScreen(false);
    ASSERT_TRUE(RunUntilArrived(TheScript::kMapScreen));
    EXPECT_EQ(scarab->scarabState, SCARAB_PARKED);
    EXPECT_EQ(scarab->GetX(), 850);
}

TEST_F(JournalFixture, TheLayoutReaderReadsEveryKeyAndCountsMissingTexts)
{
    testsupport::WriteFile(platform::GetApplicationSupportFolder() + "journal_test.cfg",
                           "[Main]\nLeftCaptionPos=455,68\nTextColor=1,2,3\n[ClueList]\nCluesText1=A\n");
    CJournalConfigFile sparse(platform::GetApplicationSupportFolder() + "journal_test.cfg", false);
    EXPECT_EQ(sparse.recordsWidth, 250);
    EXPECT_EQ(sparse.leftCaptionPos.x, 455);
    EXPECT_EQ(sparse.rightRecordPos.x, 0);
    EXPECT_EQ(sparse.textColor.GetR(), 1);
    EXPECT_EQ(sparse.cluesText1, "A");
    EXPECT_EQ(sparse.cluesText2, "0") << "a required text reads 0 when missing";
    EXPECT_EQ(sparse.cluesRemainingText, "0");
    EXPECT_EQ(sparse.NumErrors(), 2);
    EXPECT_EQ(sparse.textFont, nullptr);

    CJournalConfigFile shipped("cfg/journal.cfg", false);
    EXPECT_EQ(shipped.NumErrors(), 0);
    EXPECT_NE(shipped.textFont, nullptr);
    EXPECT_NE(shipped.captionFont, nullptr);
    EXPECT_NE(shipped.recordNumbersFont, nullptr);
    EXPECT_NE(shipped.clueHeaderFont, nullptr);
    EXPECT_EQ(shipped.recordsWidth, 250);
}

// The story's journal as it grows: after each level's records (and the
// epilogue's, on the final page) the journal opens on a spread whose left
// page is the level's first page, under the level's picture, and every page
// has its caption and text and fits above the page numbers.
TEST_F(JournalFixture, EachLevelOfTheStoryOpensOnASpreadOfItsOwnUnderItsPicture)
{
    const StorylineConfigFile story;
    std::vector<std::string> ids;
    for (int level = 1; level <= story.LevelsCount() + 1; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::vector<std::string> added = story.JournalRecords(level);
        ASSERT_FALSE(added.empty());
        const int first = static_cast<int>(ids.size());
        ids.insert(ids.end(), added.begin(), added.end());
        CJournalScreen* screen = Open(ids, level > story.LevelsCount());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->currentRecord, first) << "the level's first page is a left page";
        ASSERT_NE(screen->picture, nullptr);
        EXPECT_EQ(screen->picture->GetImageResourceKey(), "journal_" + std::to_string(level));
        EXPECT_EQ(screen->picture->IsVisible(), !CJournalScreen::IsTextOnly(ids[size_t(first)]));
    }
    CJournalScreen* screen = _script->journalScreen;
    const auto& records = _script->gameState->journalState->records;
    ASSERT_EQ(records.size(), ids.size());
    for (size_t i = 0; i < ids.size(); i += 2) {
        SCOPED_TRACE(ids[i]);
        screen->SetCurrentRecord(static_cast<int>(i));
        ASSERT_EQ(screen->currentRecord, static_cast<int>(i));
        for (size_t page = i; page < std::min(i + 2, ids.size()); ++page) {
            EXPECT_FALSE(records[page].caption.empty()) << ids[page];
            EXPECT_FALSE(records[page].text.empty()) << ids[page];
        }
        EXPECT_EQ(screen->picture->GetImageResourceKey(),
                  "journal_" + std::to_string(CJournalScreen::RecordNumber(ids[i])));
        EXPECT_LT(screen->leftRecordText->GetY() + screen->leftRecordText->GetH(), 556);
        EXPECT_LT(screen->rightRecordText->GetY() + screen->rightRecordText->GetH(), 556);
    }
}

} // namespace
