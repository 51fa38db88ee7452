// The map's layout from its configuration file, and its location buttons:
// ids and priorities, location names, the base camp's revealed start, a
// second build that builds nothing, the debug line; the buttons' sets, the
// set a click opens, the locked look and its hit box, the clue number.
#include "MapTestSupport.h"

#include "screens/map/CMapConfigFile.h"
#include "screens/scarab/AI_ScarabMS.h"
#include "sprites/CastMemberTextImage.h"

using maptest::MapFixture;
using maptest::Record;

namespace {

// An empty text image holds a blank.
bool Blank(const std::string& text)
{
    // npos also comes back for an empty string, so "" and "  " both pass as blank.
    return text.find_first_not_of(' ') == std::string::npos;
}

TEST_F(MapFixture, LayoutGivesButtonIdsInPageOrderAndTabsTheirIdsAndPriorities)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    // The loop below reads five entries of pages[], so another count has to stop the test here.
    ASSERT_EQ(m->buttons.size(), 5u);
    const int pages[] = {0, 0, 0, 1, 1};
    for (size_t i = 0; i < m->buttons.size(); ++i) {
        // Ids run on across the pages instead of starting again: page 1's first button is index 3
        // and gets 603.
        EXPECT_EQ(m->buttons[i]->GetID(), 600 + int(i));
        EXPECT_EQ(m->buttons[i]->page, pages[i]);
        EXPECT_EQ(m->buttons[i]->GetPriority(), 40);
        EXPECT_FALSE(m->buttons[i]->GetEnabled()) << "every button starts disabled";
        ASSERT_NE(m->buttons[i]->lockImage, nullptr);
        EXPECT_EQ(m->buttons[i]->lockImage->GetCast(), script->GetCast())
            << "lock images stand in the game scene";
    }
    ASSERT_EQ(m->PageCount(), 2);
    ASSERT_EQ(m->tabMasks.size(), 2u);
    EXPECT_EQ(m->tabMasks[0]->GetID(), 500);
    EXPECT_EQ(m->tabMasks[1]->GetID(), 501);
    // The layout text puts this tab at 350,20; its mask lies 10 to the right and 15 below that.
    EXPECT_EQ(m->tabMasks[1]->GetX(), 360);
    EXPECT_EQ(m->tabMasks[1]->GetY(), 35);
    EXPECT_EQ(m->tabImages[0]->GetPriority(), 110);
    EXPECT_EQ(m->tabImages[1]->GetPriority(), 111);
    EXPECT_EQ(m->pageImages[1]->GetPriority(), 100);
    EXPECT_FALSE(m->pageImages[0]->IsVisible());
    // The number of sand markers is fixed at five and does not follow the layout. It matches the
    // five buttons here only by chance.
    ASSERT_EQ(m->sandImages.size(), 5u);
    for (CastMemberImage* sand : m->sandImages)
        EXPECT_FALSE(sand->IsVisible());
    ASSERT_NE(m->compass, nullptr);
    EXPECT_EQ(m->compass->GetPriority(), 34);
    ASSERT_NE(m->scarab, nullptr);
    EXPECT_EQ(m->scarab->GetX(), 850);
}

// On the shipped map a place's clue number sits on its picture's badge in
// both looks: on the button's own picture and on the lock that stands in
// for it while the place waits for its board.
TEST_F(MapFixture, TheClueNumberLiesOnThePictureInTheLockedLookToo)
{
    // This runs on the game's own map. Without the check an empty button list would skip the loop
    // and pass.
    ASSERT_FALSE(map->buttons.empty());
    for (CMapLocationButton* b : map->buttons) {
        SCOPED_TRACE(b->GetImageResourceKey());
        ASSERT_NE(b->cluesText, nullptr);
        // The centre of the number is taken once, before the looks are swapped, and both checks
        // below use that same point.
        const int tx = b->cluesText->GetX() + b->cluesText->GetW() / 2;
        const int ty = b->cluesText->GetY() + b->cluesText->GetH() / 2;
        // The button's rectangle is read afresh on each call, because Show can change its picture,
        // size and corner between the two checks.
        auto inside = [&] {
            return b->GetX() < tx && tx < b->GetX() + b->GetW() && b->GetY() < ty &&
                   ty < b->GetY() + b->GetH();
        };
        EXPECT_TRUE(inside()) << "on the button's own picture";
        b->isRevealed = true;
        // The last argument is the waiting value. A revealed button with an open set that waits
        // for its board is what Show turns into the locked look.
        b->UnlockLocationSet(b->GetLocationId(0), 0, true);
        b->Show();
        ASSERT_TRUE(b->ShowsLockedLook());
        EXPECT_TRUE(inside()) << "on the lock at " << b->GetX() << "," << b->GetY() << " for " << tx << ","
                              << ty;
        // With the wait over, Show puts the button's own picture back, so the shared map is left
        // in its normal look.
        b->waitingForBoard = false;
        b->Show();
    }
}

TEST_F(MapFixture, LocationNamesAreTheFirstPieceAndOnlyTheBaseCampStartsRevealed)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    CMapLocationButton* hall = m->buttons[2];
    // The layout gives this button the ids "Hall,1" and an empty one. The empty id still takes a
    // place in the list, so the size is 2.
    ASSERT_EQ(hall->locations.size(), 2u);
    EXPECT_EQ(hall->GetLocationId(0), "Hall");
    // An index past the end gives "" as well, so only the size check above proves that this entry
    // exists.
    EXPECT_EQ(hall->GetLocationId(1), "");
    EXPECT_EQ(hall->GetLocationSetsCount(0), 1);
    EXPECT_EQ(m->buttons[1]->GetLocationSetsCount(1), 3);
    EXPECT_TRUE(m->buttons[0]->isRevealed) << "map_base_camp";
    for (size_t i = 1; i < m->buttons.size(); ++i)
        EXPECT_FALSE(m->buttons[i]->isRevealed) << i;
    // The lock image lies centred on the button's picture.
    CMapLocationButton* b = m->buttons[1];
    // The two widths are halved separately, and the check must round the same way: widths of 100
    // and 61 give 50 - 30 = 20, while half of their difference would give 19.
    EXPECT_EQ(b->lockImage->GetX(), b->GetX() + b->GetW() / 2 - b->lockImage->GetW() / 2);
    EXPECT_EQ(b->lockImage->GetY(), b->GetY() + b->GetH() / 2 - b->lockImage->GetH() / 2);
}

TEST_F(MapFixture, ASecondBuildBuildsNothingAndWithoutDebugThereIsNoDebugLine)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap(0));
    // The pointers are copied, so buttons that were deleted and built anew would differ even if
    // they looked the same.
    const std::vector<CMapLocationButton*> before = m->buttons;
    CastMemberImage* compass = m->compass;
    // The cast's size also catches sprites added by a second build that none of the map's compared
    // fields would show.
    const size_t sprites = m->GetScreenCast()->GetCastMembers().size();
    // FixtureMap has already called this once, so this is the second build.
    m->CreateObjects();
    EXPECT_EQ(m->buttons, before);
    EXPECT_EQ(m->compass, compass);
    EXPECT_EQ(m->GetScreenCast()->GetCastMembers().size(), sprites);
    EXPECT_EQ(m->debugText, nullptr);
    m->UpdateStateData(); // the refresh skips the missing line
}

TEST_F(MapFixture, TheDebugLineCountsTheLevelsSearchesAndClues)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap(1));
    ASSERT_NE(m->debugText, nullptr);
    // Both sets are open, which gives two searches. Neither search is built, since SetUp emptied
    // the cache, so no clue can be counted.
    SetRecords({Record("Camp", 1), Record("Well", 1)});
    m->UpdateStateData();
    EXPECT_EQ(m->debugText->GetText(),
              "Level " + std::to_string(state->Level) + ". Searches remained: 2. Clues remained: 0.");
}

TEST_F(MapFixture, DeletingTheLayoutLetsItsSpritesGoAndKeepsTheMarkersAndScarab)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    // The scarab and the sand are remembered by pointer, to tell below whether the next build
    // reuses them or makes new ones.
    AI_ScarabMS* scarab = m->scarab;
    const std::vector<CastMemberImage*> sand = m->sandImages;
    m->DeleteObjects();
    EXPECT_TRUE(m->buttons.empty());
    EXPECT_TRUE(m->tabImages.empty());
    EXPECT_EQ(m->compass, nullptr);
    EXPECT_EQ(m->config, nullptr);
    // CreateObjects leaves a standing layout alone, so the map must count as not built before the
    // call below can lay it out again.
    EXPECT_FALSE(m->ObjectsCreated());
    m->CreateObjects();
    EXPECT_EQ(m->scarab, scarab);
    EXPECT_EQ(m->sandImages, sand);
    EXPECT_EQ(m->buttons.size(), 5u);
}

// ---- the buttons ----

struct SetCase {
    const char* what;
    const char* location;
    // An index from 0, as the button's methods take it. The level's records number the same sets
    // from 1.
    int set;
    bool lockedBefore; // IsLocked before anything is unlocked
    bool unlocks;      // the first UnlockLocationSet succeeds
};

TEST_F(MapFixture, UnlockingTakesOnlyLockedSetsOfListedLocations)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    // A has two sets and B three, so index 2 is B's last and 3 is the first one past it.
    const SetCase cases[] = {
        {"first set of A", "A", 0, true, true},
        {"last set of B", "B", 2, true, true},
        {"a set past the last", "B", 3, false, false},
        {"a negative set", "A", -1, false, false},
        {"an unknown location", "Nowhere", 0, false, false},
        {"a name differing in case", "a", 0, false, false},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        CMapLocationButton* b = m->buttons[1];
        // The rows share one button, and a row that succeeds leaves its set open. Locking
        // everything gives each row the same start.
        b->LockAllLocations();
        // IsLocked is false for a set the button does not have, so false alone does not mean that
        // the set is open.
        EXPECT_EQ(b->IsLocked(c.location, c.set), c.lockedBefore);
        EXPECT_EQ(b->UnlockLocationSet(c.location, c.set, true), c.unlocks);
        EXPECT_TRUE(b->waitingForBoard) << "the waiting value is recorded even when the call fails";
        EXPECT_EQ(b->GetEnabled(), c.unlocks);
        EXPECT_EQ(b->IsAvailable(), c.unlocks);
        // Unlocking again fails, yet records the new waiting value.
        EXPECT_FALSE(b->UnlockLocationSet(c.location, c.set, false));
        EXPECT_FALSE(b->waitingForBoard);
        EXPECT_FALSE(b->IsLocked(c.location, c.set));
    }
}

TEST_F(MapFixture, LockingTheLastOpenSetDisablesAndUnlockingAllEndsTheWait)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    CMapLocationButton* b = m->buttons[1];
    ASSERT_TRUE(b->UnlockLocationSet("A", 1, false));
    ASSERT_TRUE(b->UnlockLocationSet("B", 0, false));
    EXPECT_TRUE(b->LockLocationSet("A", 1));
    // The button stays enabled as long as one set in any of its locations is open; locking B's set
    // below takes away the last one.
    EXPECT_TRUE(b->GetEnabled()) << "B's set is still open";
    EXPECT_FALSE(b->LockLocationSet("A", 1)) << "already locked";
    EXPECT_TRUE(b->LockLocationSet("B", 0));
    EXPECT_FALSE(b->GetEnabled());
    // Set by hand, because the unlocks above passed false and there would be no wait to end.
    b->waitingForBoard = true;
    b->UnlockAllLocations();
    EXPECT_FALSE(b->waitingForBoard);
    for (int i = 0; i < 2; ++i)
        for (int set = 0; set < b->GetLocationSetsCount(i); ++set)
            EXPECT_TRUE(b->GetLocationSetState(i, set));
    // Indexes outside the lists give false, 0 or an empty name, so callers may ask without
    // checking the range first.
    EXPECT_FALSE(b->GetLocationSetState(5, 0));
    EXPECT_EQ(b->GetLocationSetsCount(-1), 0);
    EXPECT_EQ(b->GetLocationId(2), "");
}

TEST_F(MapFixture, AClickOpensTheFirstLocationWithAnOpenSetAndItsLowestSet)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    CMapLocationButton* b = m->buttons[1];
    // With nothing open the answer is an empty name and set -1, which callers must not take for a
    // set.
    EXPECT_EQ(b->GetRandomLocationSet().location, "");
    EXPECT_EQ(b->GetRandomLocationSet().set, -1);
    // Index 2 is opened before index 1, so the answer 1 below shows that the lowest index wins and
    // not the first one opened.
    b->UnlockLocationSet("B", 2, false);
    b->UnlockLocationSet("B", 1, false);
    EXPECT_EQ(b->GetRandomLocationSet().location, "B");
    EXPECT_EQ(b->GetRandomLocationSet().set, 1);
    // 601 is 600 plus button index 1. The click leaves the chosen location and set on the script
    // as a pending search.
    m->ButtonClicked(601, 1);
    EXPECT_EQ(script->pendingSearchLocation, "B");
    EXPECT_EQ(script->pendingSearchSet, 2) << "the map opens set number index + 1";
    EXPECT_EQ(m->selectedButton, 1);
    b->UnlockLocationSet("A", 1, false);
    EXPECT_EQ(b->GetRandomLocationSet().location, "A") << "A comes first in the list";
    EXPECT_EQ(b->GetRandomLocationSet().set, 1);
}

TEST_F(MapFixture, TheLockedLookSwapsOnceKeepsTheCentreAndHasItsOwnHitBox)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    CMapLocationButton* b = m->buttons[1];
    const int cx = b->GetX() + b->GetW() / 2;
    const int cy = b->GetY() + b->GetH() / 2;
    const std::string own = b->GetImageResourceKey();
    b->isRevealed = true;
    b->UnlockLocationSet("A", 0, true);
    b->Show();
    // The second call is the point here: swapping again without looking at the present look would
    // bring the own picture back.
    b->Show();
    EXPECT_EQ(b->GetImageResourceKey(), "map_locked") << "two calls swap once";
    // The two sprites trade pictures: the button wears the lock, and the hidden lock image keeps
    // the button's own picture for the way back.
    EXPECT_EQ(b->lockImage->GetImageResourceKey(), own);
    EXPECT_TRUE(b->ShowsLockedLook());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_FALSE(b->lockImage->IsVisible());
    EXPECT_EQ(b->GetX() + b->GetW() / 2, cx);
    EXPECT_EQ(b->GetY() + b->GetH() / 2, cy);

    // The corner is read again because the swap keeps the centre, so a picture of another size
    // moves x and y.
    const int x = b->GetX();
    const int y = b->GetY();
    // In the locked look the box ends before x + 60, and its left edge lies inside the picture, so
    // the corner column does not hit.
    EXPECT_TRUE(b->OnPixel(x + 59, y + 30));
    EXPECT_FALSE(b->OnPixel(x + 60, y + 30));
    EXPECT_FALSE(b->OnPixel(x, y + 30));

    b->waitingForBoard = false;
    b->Show();
    EXPECT_EQ(b->GetImageResourceKey(), own);
    EXPECT_EQ(b->lockImage->GetImageResourceKey(), "map_locked");
    EXPECT_EQ(b->GetX() + b->GetW() / 2, cx);
    EXPECT_EQ(b->GetY() + b->GetH() / 2, cy);
    EXPECT_EQ(b->GetFrame(), 0) << "an enabled button shows its normal frame";
}

TEST_F(MapFixture, ANeitherWaitingNorRevealedButtonHidesAndOnlyRevealedOnesShowTheirNumber)
{
    CMapScreen* m = FixtureMap(maptest::TwoPageMap());
    CMapLocationButton* hidden = m->buttons[1];
    // The set is open and nothing waits, but the button was never revealed, and that alone keeps
    // it hidden.
    hidden->UnlockLocationSet("A", 0, false);
    hidden->Show();
    EXPECT_FALSE(hidden->IsVisible());
    ASSERT_NE(hidden->cluesText, nullptr);
    EXPECT_FALSE(hidden->cluesText->IsVisible());
    // The base camp starts revealed. None of its sets is open here, so being revealed is enough to
    // show it and its number.
    CMapLocationButton* camp = m->buttons[0];
    camp->Show();
    EXPECT_TRUE(camp->IsVisible());
    EXPECT_TRUE(camp->cluesText->IsVisible());
    camp->Hide();
    EXPECT_FALSE(camp->cluesText->IsVisible());
}

TEST_F(MapFixture, TheClueNumberCountsOnlyOpenSetsWhoseSearchesAreBuilt)
{
    SetRecords({Record("BaseCamp", 1), Record("Market", 1)});
    map->UpdateStateData();
    CMapLocationButton* camp = map->buttons[size_t(map->FindLocationButtonIndex("BaseCamp"))];
    ASSERT_NE(camp->cluesText, nullptr);
    EXPECT_TRUE(Blank(camp->cluesText->GetText())) << "no search is built yet";
    // The set is numbered from 1 here, as in the records, so this builds the search of the one
    // open set.
    CSearchScreen* search = script->PreloadSearchLevel("BaseCamp", 1, state->restartFlag);
    ASSERT_NE(search, nullptr);
    // The refresh above ran before the search existed, so the text has to be written again to take
    // in its clues.
    camp->UpdateRemainedCluesText();
    const int clues = search->GetCluesCount();
    EXPECT_EQ(camp->CountRemainedClues(), clues);
    // A count of zero is shown as a blank and not as "0".
    if (clues > 0)
        EXPECT_EQ(camp->cluesText->GetText(), std::to_string(clues));
    else
        EXPECT_TRUE(Blank(camp->cluesText->GetText()));
    // A built search of a locked set adds nothing.
    script->PreloadSearchLevel("BaseCamp", 2, state->restartFlag);
    // The record opens only set 1, so the search of set 2 is in the cache but its set is locked.
    EXPECT_EQ(camp->CountRemainedClues(), clues);
}

} // namespace
