// Building a search from its location files: the paths of pictures and
// files, the picks of the required, replay and exclusion sections, the
// records of fresh and resumed builds, the factories' choices and the depth
// of the built objects and their requests.

#include "game/screens/search/SearchTestSupport.h"

#include "app/Framework.h"
#include "foundation/ConfigFile.h"
#include "screens/search/CSearchScreenAnimation.h"
#include "screens/search/CSearchScreenProp.h"
#include "screens/search/ConfigFileWithKeyOnlySections.h"

using namespace searchtest;

namespace {

// Most tests here write a small location to disk, open a screen on it without a full build, and
// run one build step by hand, so a failure points at that step. The helpers share the fixture's
// script, and what one step records there is visible to later screens of the same test.
class Composition : public SearchFixture {
protected:
    // searches.cfg of a location of the test's own, opened as the build does.
    ConfigFileWithKeyOnlySections* Searches(const std::string& location, CSearchScreen* screen)
    {
        // The fixture holds one config at a time: each call destroys the one handed out before, so
        // a reference from an earlier call must not be used after the next. The path is resolved
        // through the screen, which therefore has to be preloaded with its location first.
        _searches.reset(new ConfigFileWithKeyOnlySections(
            screen->ResolveToUsableFilename("searches.cfg", true), false, false, false, false, true));
        (void)location;
        return _searches.get();
    }
    RecordingScreen* Bare(const std::string& location, int set)
    {
        RecordingScreen* screen = new RecordingScreen(_script);
        _screens.push_back(screen);
        // Preloading gives the screen its location and set but leaves the picks to the test, which
        // is why requiredIds holds just what the later call added.
        screen->PreLoadSearchScreenElements(location, set, false);
        return screen;
    }
    SearchScreenData* Record(const std::string& location, int set)
    {
        // The lookup takes both location and set, and the result can be null, so tests check it
        // before reading items.
        return _script->gameState->searchState->FindScreen(location, set);
    }
    std::unique_ptr<ConfigFileWithKeyOnlySections> _searches;
};

TEST_F(Composition, PicturesBecomeTheirJpeg2000TwinsAndFilesLiveInTheLocationFolder)
{
    Begin();
    CSearchScreen* screen = Bare("BaseCamp", 1);
    EXPECT_EQ(screen->ResolveToUsableFilename("hall.png", false), "j2k://images/Search/BaseCamp/hall.jp2");
    EXPECT_EQ(screen->ResolveToUsableFilename("sofa.gif", false), "images/Search/BaseCamp/sofa.gif");
    // With the second argument true the same location resolves under cfg/animations instead of
    // images.
    EXPECT_EQ(screen->ResolveToUsableFilename("layout.cfg", true),
              "cfg/animations/Search/BaseCamp/layout.cfg");
}

TEST_F(Composition, ARootOfPlainIdsAppendsThemInReverseOrder)
{
    Begin();
    const std::string location = WriteLocation({{"searches.cfg", "[search_1_required]\nx\ny\nz\n"}});
    CSearchScreen* screen = Bare(location, 1);
    CSearchScreen::PickList picks;
    screen->ProcessSearchSet(picks, *Searches(location, screen), false);
    ASSERT_EQ(picks.size(), 3u);
    // An id written directly in the root carries -1 as its second value. The file lists x, y, z
    // and the picks come out z, y, x.
    EXPECT_EQ(picks[0], std::make_pair(std::string("z"), -1));
    EXPECT_EQ(picks[1], std::make_pair(std::string("y"), -1));
    EXPECT_EQ(picks[2], std::make_pair(std::string("x"), -1));
    EXPECT_EQ(screen->requiredIds, (std::vector<std::string>{"z", "y", "x"}));
}

TEST_F(Composition, ACountedReferenceKeepsThatManyEntriesInByteOrder)
{
    Begin();
    const std::string group = "[g]\na\nb\nc\nd\ne\n";
    // The group has five entries, so g:2 keeps two, g:7 is capped at five, g:0 keeps none and a
    // bare g keeps all five. A count that is not a number, as in g:x, keeps none.
    struct Case {
        const char* reference;
        size_t kept;
    } cases[] = {{"g:2", 2}, {"g:7", 5}, {"g:0", 0}, {"g", 5}, {"g:x", 0}};
    for (const Case& c : cases) {
        const std::string location = WriteLocation({{"searches.cfg", group}});
        CSearchScreen* screen = Bare(location, 1);
        // Seeding before each case makes the draw repeatable; the checks hold whichever entries
        // are drawn.
        Framework::SetSeed(1234);
        std::vector<std::string> keys;
        screen->ExtractSectionKeysWithPicking(keys, c.reference, *Searches(location, screen));
        EXPECT_EQ(keys.size(), c.kept) << c.reference;
        // Starting at 1 skips lists of zero or one key. The strict comparison also rules out the
        // same key being kept twice.
        for (size_t i = 1; i < keys.size(); ++i)
            EXPECT_LT(keys[i - 1], keys[i]) << c.reference << ": the kept keys stay in byte order";
    }
}

TEST_F(Composition, TheReplayRootServesOnlyWhenItHasEntries)
{
    Begin();
    for (bool filled : {true, false}) {
        // The replay header is written in both rounds and only its entry comes and goes, so an
        // empty section must fall back to the required one.
        const std::string location =
            WriteLocation({{"searches.cfg", std::string("[search_2_required]\nplain\n[search_2_replay]\n") +
                                                (filled ? "again\n" : "")}});
        CSearchScreen* screen = Bare(location, 2);
        CSearchScreen::PickList picks;
        screen->ProcessSearchSet(picks, *Searches(location, screen), true);
        // One pick in both rounds shows that the replay root replaces the required root rather
        // than adding to it.
        ASSERT_EQ(picks.size(), 1u);
        EXPECT_EQ(picks[0].first, filled ? "again" : "plain");
    }
}

TEST_F(Composition, ExclusionsNeverDropARequiredIdAndNoneApplyOnTheDeveloperWalk)
{
    const std::string searches = "[search_1_required]\nkeep\n[search_1_exclusions]\nkeep\ndrop\n";
    for (int hack : {0, 947}) {
        SCOPED_TRACE(hack);
        Begin("fullscreen=0\nvorn_hack=" + std::to_string(hack) + "\n");
        const std::string location = WriteLocation({{"searches.cfg", searches}});
        CSearchScreen* screen = Bare(location, 1);
        // The list starts with picks already in it. "keep" is both present and required, yet the
        // results hold it once and in its old place, and only "drop" can be removed.
        CSearchScreen::PickList picks = {{"drop", 0}, {"keep", 1}, {"other", 2}};
        screen->ProcessSearchSet(picks, *Searches(location, screen), false);
        std::vector<std::string> ids;
        for (const auto& pick : picks)
            ids.push_back(pick.first);
        if (hack == 947)
            EXPECT_EQ(ids, (std::vector<std::string>{"drop", "keep", "other"}));
        else
            EXPECT_EQ(ids, (std::vector<std::string>{"keep", "other"}));
        // The fixture is taken down and set up again by hand so that the next Begin starts afresh
        // with the other config. Ending on SetUp leaves a live fixture for the framework's own
        // TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(Composition, AFreshBuildRecordsItsPicksAndAResumedOneRequiresExactlyTheUnfound)
{
    Begin();
    const std::string location = WriteLocation(
        {{"searches.cfg",
          "[search_1_required]\nitem_7_2\nbox\npool:2\n[pool]\nm\nn\no\n[search_2_required]\nq\n"}});
    CSearchScreen* fresh = Bare(location, 1);
    CSearchScreen::PickList picks;
    Framework::SetSeed(77);
    fresh->ProcessSearchSet(picks, *Searches(location, fresh), false);
    EXPECT_TRUE(fresh->IsIDInRequiredItems("item_007"));
    EXPECT_FALSE(fresh->IsIDInRequiredItems("item_7_2"));
    SearchScreenData* record = Record(location, 1);
    ASSERT_NE(record, nullptr);
    std::vector<std::string> names;
    for (const SearchItemData& entry : record->items)
        names.push_back(entry.name);
    // Five entries are the three of the root, with the reference itself among them, plus the two
    // members drawn from the pool. The root's entries come first, in byte order and not file
    // order.
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "box");
    EXPECT_EQ(names[1], "item_007") << "a renamed id is recorded as it is required";
    EXPECT_EQ(names[2], "pool:2");

    // Set 2 of the same location keeps a record of its own.
    CSearchScreen* second = Bare(location, 2);
    CSearchScreen::PickList picks2;
    second->ProcessSearchSet(picks2, *Searches(location, second), false);
    ASSERT_NE(Record(location, 2), nullptr);
    EXPECT_EQ(Record(location, 2)->items.size(), 1u);
    EXPECT_EQ(Record(location, 1)->items.size(), 5u);

    // The player found the first drawn pool entry; the save drops references.
    record = Record(location, 1);
    // Entries 3 and 4 are the drawn members. Their names are copied before the references are
    // dropped, because removing "pool:2" at index 2 shifts everything behind it.
    const std::string found = record->items[3].name;
    const std::string open = record->items[4].name;
    record->items[3].found = true;
    Search_GameStateData::DropGroupReferences(record->items);
    CSearchScreen* resumed = Bare(location, 1);
    CSearchScreen::PickList picks3;
    // The resumed screen takes its ids from the record instead of drawing again, so the unfound
    // pool member must be the very one drawn earlier and the found one must stay out.
    resumed->ProcessSearchSetSAVELOAD(picks3, *Searches(location, resumed), false);
    EXPECT_TRUE(resumed->IsIDInRequiredItems(open));
    EXPECT_FALSE(resumed->IsIDInRequiredItems(found));
    EXPECT_TRUE(resumed->IsIDInRequiredItems("box"));
}

TEST_F(Composition, AReferenceBackIntoItsOwnPathEnds)
{
    Begin();
    // The root leads to "loop", which names the root again. Following that without a check would
    // never end.
    const std::string location =
        WriteLocation({{"searches.cfg", "[search_1_required]\na\nloop\n[loop]\nb\nsearch_1_required\n"}});
    CSearchScreen* screen = Bare(location, 1);
    CSearchScreen::PickList picks;
    screen->ProcessSearchSet(picks, *Searches(location, screen), false);
    EXPECT_TRUE(screen->IsIDInRequiredItems("a"));
    EXPECT_TRUE(screen->IsIDInRequiredItems("b"));
    // Just "a" and "b" count: each is required once despite the cycle, and the section names
    // themselves never become required ids.
    EXPECT_EQ(screen->requiredIds.size(), 2u);
}

// One element for each outcome: a backdrop without id or type, an item that is required, one that
// is not, one marked zovor, and one that is excluded.
const char* const kLayout = "[elements]\nelements=5\n"
                            "[element_0]\nimg=back.png\npos=0,0\n"
                            "[element_1]\nid=lamp\ntype=item\nimg=lamp.png\npos=300,200\n"
                            "[element_2]\nid=vase\ntype=item\nimg=vase.png\npos=400,200\n"
                            "[element_3]\nid=gem\nzovor=zovor\nimg=gem.png\npos=500,100\n"
                            "[element_4]\nid=gone\ntype=item\nimg=gone.png\npos=10,10\n";

TEST_F(Composition, ElementsBecomeItemsPropsJewelsOrNothing)
{
    Begin();
    // "lamp" is both required and excluded and must survive. "extra" has no layout element, so its
    // object has to come from items.cfg.
    const std::string location = WriteLocation(
        {{"layout.cfg", kLayout},
         {"searches.cfg", "[search_3_required]\nlamp\nextra\n[search_3_exclusions]\ngone\nlamp\n"},
         {"names.cfg", "[names]\nlamp_3=Oil lamp\nlamp=Lamp\n"},
         {"items.cfg", "[extra]\nid=extra\nimg=x.png\npos=5,6\n"}});
    CSearchScreen* screen = Build(location, 3);
    ASSERT_EQ(screen->clueItems.size(), 2u);
    EXPECT_EQ(screen->clueItems[0]->GetITEMID(), "lamp");
    EXPECT_EQ(screen->clueItems[0]->GetClueName(), "Oil lamp") << "the clue of the set comes first";
    EXPECT_EQ(screen->clueItems[0]->GetX(), 300);
    EXPECT_EQ(screen->clueItems[1]->GetITEMID(), "extra");
    EXPECT_EQ(screen->clueItems[1]->GetClueName(), "extra") << "without a name the id is the clue";
    ASSERT_EQ(screen->jewels.size(), 1u);
    EXPECT_TRUE(screen->jewels[0]->IsZovor());
    ASSERT_EQ(screen->props.size(), 2u) << "the backdrop and the vase that was not drawn; gone is excluded";
    EXPECT_EQ(screen->props[0]->GetElementName(), "element_0");
    EXPECT_EQ(screen->props[1]->id, "vase");
    EXPECT_EQ(screen->props[1]->GetImagePath(), "j2k://images/Search/" + location + "/vase.jp2");
    // Depth in build order: backdrop, lamp, vase, gem, then the appended id.
    EXPECT_EQ(screen->props[0]->GetPriority(), 10000);
    // Each built object lies 10 below the one before, from 10000 down. The excluded element uses
    // up no step: the gem has 9970 and the appended id follows at 9960.
    EXPECT_EQ(screen->clueItems[0]->GetPriority(), 9990);
    EXPECT_EQ(screen->props[1]->GetPriority(), 9980);
    EXPECT_EQ(screen->jewels[0]->GetPriority(), 9970);
    EXPECT_EQ(screen->clueItems[1]->GetPriority(), 9960);
    // The jewel is not counted, only the two clue items.
    EXPECT_EQ(screen->GetCluesCount(), 2);
}

TEST_F(Composition, DepthRequestsSettleInFourPasses)
{
    Begin();
    const std::string location = WriteLocation({{"items.cfg", "[A]\nid=A\n[B]\nid=B\n[T]\nid=table\n"}});
    CSearchScreen* screen = Bare(location, 1);
    ConfigFile items("cfg/animations/Search/" + location + "/items.cfg");
    CSearchScreenAnimation* table =
        new CSearchScreenAnimation(screen, "unloaded_visual", 0, 0, 500, "T", items);
    CSearchScreenAnimation* a = new CSearchScreenAnimation(screen, "unloaded_visual", 0, 0, 100, "A", items);
    CSearchScreenAnimation* b = new CSearchScreenAnimation(screen, "unloaded_visual", 0, 0, 90, "B", items);
    // The priority is looked up by the id "table", not by the section name "T".
    EXPECT_EQ(screen->GetAssociatedPriority("table"), 500);

    a->OnBroadcast(a, "priority:above:table");
    // A smaller number lies further in front, so "above" means one less than the target: 500 gives
    // 499.
    EXPECT_EQ(a->GetPriority(), 499);
    EXPECT_EQ(screen->GetAssociatedPriority("A"), 499);
    table->SetPriority(1, false);
    screen->SetAssociatedPriority("table", 1);
    a->OnBroadcast(a, "priority:above:table");
    EXPECT_EQ(a->GetPriority(), 1) << "a priority below 1 is given 1";

    a->SetPriority(100, false);
    screen->SetAssociatedPriority("A", 100);
    // The two requests contradict each other, so they never settle by themselves and the pass
    // limit decides. From 100 and 90, each pass puts a one under b, then b one under a: 89 and 88,
    // 87 and 86, 85 and 84, 83 and 82.
    screen->AddAboveRequest(a, "B");
    screen->AddAboveRequest(b, "A");
    // No object has this id, so the request moves nothing, yet it must still be cleared with the
    // others.
    screen->AddBelowRequest(b, "nobody");
    screen->ProcessPriorityChangeRequests();
    EXPECT_EQ(a->GetPriority(), 83);
    EXPECT_EQ(b->GetPriority(), 82);
    EXPECT_TRUE(screen->aboveRequests.empty());
    EXPECT_TRUE(screen->belowRequests.empty());
}

} // namespace
