// The journal and the map as a player meets them in the story, through the
// real main loop: the journal opened from the left panel in the third level
// pages back to its first page, in a save of the story as it plays now and
// in one made before each level's pages filled whole spreads. The saves are
// the storyline's kept user folders.

#include "game/screens/search/SearchByHandSupport.h"

#include <string>
#include <vector>

#include "KeptUserFolder.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "foundation/ConfigFile.h"
#include "sprites/CastMemberTextImage.h"
#include "state/Journal_GameStateData.h"

using namespace searchbyhand;

namespace {

class StoryScreens : public SearchByHand {
protected:
    // The storyline's kept player, whose save lies in the folder.
    std::string KeptSave() { return platform::GetApplicationSupportFolder() + "Tess.cfg"; }
    // The program started on what a stretch of the storyline left, and Play
    // pressed.
    void ResumeKept(const std::string& stretch, const std::function<void()>& editSave = {})
    {
        ASSERT_TRUE(testsupport::RestoreGameFolder("game/storyline/" + stretch)) << stretch;
        if (editSave)
            editSave();
        ASSERT_TRUE(Launch());
        PressPlay();
        ASSERT_FALSE(HasFatalFailure());
        _script->toolTips.SetOn(false);
    }
    // The save's journal holds these records instead.
    void SaveJournal(const std::vector<std::string>& ids)
    {
        ConfigFile save(KeptSave(), ConfigFile::UserFile());
        save.Write("Journal", "Count", static_cast<int>(ids.size()));
        for (size_t i = 0; i < ids.size(); ++i)
            save.Write("Journal", "Record" + std::to_string(i), ids[i]);
        ASSERT_TRUE(save.Flush());
    }
    // The panel's journal button, until the journal is shown.
    CJournalScreen* OpenJournal()
    {
        EXPECT_TRUE(ClickMember(Panel()->shelterButton));
        EXPECT_TRUE(RunUntil([&] { return _script->CurrentScreen == TheScript::kJournalScreen; }, 10000));
        Settle();
        return _script->journalScreen;
    }
    std::string Caption(CastMemberTextImage* caption) { return caption ? caption->GetText() : ""; }
    std::string RecordCaption(int index)
    {
        return _script->gameState->journalState->records[static_cast<size_t>(index)].caption;
    }
    // The back arrow clicked until it greys: the spreads' left records on
    // the way, the first one the spread it opened on.
    std::vector<int> PageBackToTheStart(CJournalScreen* journal)
    {
        std::vector<int> lefts{journal->currentRecord};
        for (int turn = 0; turn < 8 && journal->prevButton->GetEnabled(); ++turn) {
            EXPECT_TRUE(ClickMember(journal->prevButton));
            Run(300);
            lefts.push_back(journal->currentRecord);
            SCOPED_TRACE(journal->currentRecord);
            EXPECT_EQ(journal->picture->GetImageResourceKey(),
                      "journal_" + std::to_string(CJournalScreen::RecordNumber(
                                       _script->gameState->journalState->records[size_t(lefts.back())].id)))
                << "each spread shows the picture of its own left page";
        }
        return lefts;
    }
};

TEST_F(StoryScreens, TheThirdLevelsJournalOpensOnItsFirstPageAndPagesBackToTheLetter)
{
    ResumeKept("8");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(_script->gameState->Level, 3);
    CJournalScreen* journal = OpenJournal();
    ASSERT_NE(journal, nullptr);
    Snapshot("journal_level3_opened");
    const int entry = journal->currentRecord;
    EXPECT_EQ(_script->gameState->journalState->records[size_t(entry)].id, "entry3");
    EXPECT_EQ(journal->picture->GetImageResourceKey(), "journal_3");
    EXPECT_TRUE(journal->picture->IsVisible());

    const std::vector<int> lefts = PageBackToTheStart(journal);
    EXPECT_EQ(lefts, (std::vector<int>{6, 4, 2, 0}));
    EXPECT_EQ(Caption(journal->leftCaption), RecordCaption(0));
    EXPECT_EQ(journal->leftRecordNumber->GetText(), "1");
    EXPECT_FALSE(journal->prevButton->GetEnabled());
    Snapshot("journal_level3_first_page");
}

// A save of the third level made while the second level added three pages:
// the third level's entry page lies on a right page. The journal opens on
// the spread that holds it, and the spreads stay those of the book.
TEST_F(StoryScreens, AnOlderSavesJournalKeepsItsSpreadsAndReachesTheLetter)
{
    ResumeKept("8", [&] { SaveJournal({"1", "1_note", "entry2", "2", "2_note", "entry3", "3", "3_note"}); });
    ASSERT_FALSE(HasFatalFailure());
    CJournalScreen* journal = OpenJournal();
    ASSERT_NE(journal, nullptr);
    ASSERT_EQ(_script->gameState->journalState->records.size(), 8u);
    EXPECT_EQ(journal->currentRecord, 4);
    EXPECT_EQ(Caption(journal->rightCaption), RecordCaption(5)) << "the entry page, on the right";
    EXPECT_EQ(journal->leftRecordNumber->GetText(), "5");

    const std::vector<int> lefts = PageBackToTheStart(journal);
    EXPECT_EQ(lefts, (std::vector<int>{4, 2, 0}));
    EXPECT_EQ(Caption(journal->leftCaption), RecordCaption(0));
    EXPECT_FALSE(journal->prevButton->GetEnabled());
}

// Level 2's first map: the camp has ten clues left, and its number lies
// inside the round teal badge on the medallion's rim, clear of the rim on
// both sides (two digits ran over it into the map).
TEST_F(StoryScreens, AMapPlacesTwoDigitClueNumberLiesInsideItsBadge)
{
    ResumeKept("4");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(_script->CurrentScreen, TheScript::kMapScreen);
    CMapScreen* map = _script->mapScreen;
    CMapLocationButton* camp = map->buttons[size_t(map->FindLocationButtonIndex("BaseCamp"))];
    ASSERT_NE(camp->cluesText, nullptr);
    ASSERT_EQ(camp->cluesText->GetText().size(), 2u) << camp->cluesText->GetText();
    Snapshot("map_badge");
    int x = camp->cluesText->GetX() + camp->cluesText->GetW() / 2;
    int y = camp->cluesText->GetY() + camp->cluesText->GetH() / 2;
    ToWindow(camp->cluesText, x, y);
    const int half = camp->cluesText->GetTextW() / 2;
    SDL_Surface* window = SDL_GetVideoSurface();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->format->BytesPerPixel, 4);
    // The badge's teal along the number's middle row, out from the middle.
    const auto teal = [&](int px) {
        const Uint32 pixel = static_cast<const Uint32*>(window->pixels)[y * (window->pitch / 4) + px];
        Uint8 r, g, b;
        SDL_GetRGB(pixel, window->format, &r, &g, &b);
        return g > r + 40 && b > r + 30;
    };
    SDL_LockSurface(window);
    int left = x - half - 1;
    while (left > 0 && teal(left - 1))
        --left;
    int right = x + half + 1;
    while (right < window->w - 1 && teal(right + 1))
        ++right;
    const bool tealLeft = teal(x - half - 1);
    const bool tealRight = teal(x + half + 1);
    SDL_UnlockSurface(window);
    EXPECT_TRUE(tealLeft && tealRight) << "the number spans " << x - half << " to " << x + half
                                       << "; the badge's teal reaches " << left << " to " << right;
}

} // namespace
