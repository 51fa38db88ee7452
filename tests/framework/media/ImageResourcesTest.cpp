// The image registry: groups loaded once, locks that keep sheets across a
// purge, purges by group, the rule that a purge never frees a sheet an image
// still shows, loading from several threads, and the shipped cfg/images.cfg.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "media/Asset.h"
#include "media/Canvas.h"
#include "foundation/ConfigFile.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "media/ImageResources.h"
#include "framework/media/SheetTestSupport.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Fields after the path are frames per row, rows and a format word. img_g1 gives only a path,
// which covers the defaults: one frame, one row, colour key on.
const char* kImagesCfg = "[images]\n"
                         "img_a=images/a.png,4,2\n"
                         "img_b=images/b.png,1,1,perpixel\n"
                         "\n"
                         "[group]\n"
                         "img_g1=images/g1.png\n"
                         "img_g2=images/g2.png,2,1,rle\n"
                         "img_g3=images/g3.png,1,1,opaque\n";

// Each test gets its own folder with generated sheets and a registry reading from it. The registry
// is a single instance reached through static calls, so it must be gone before the next test
// builds another.
class RegistryTest : public ::testing::Test {
protected:
    // The order matters: folders first, then the files in them, then the change of directory, and
    // the registry last because it opens its config by a relative path.
    void SetUp() override
    {
        fs::create_directories(_dir.File("cfg"));
        fs::create_directories(_dir.File("images"));
        testsupport::WriteFile(_dir.File("cfg/images.cfg"), kImagesCfg);
        // The sizes are per frame, not per sheet: img_g2 is written with 2, 1, 12, 10 and a test
        // later reads a frame width of 12.
        sheettest::WriteFixtureSheet(_dir.File("images/a.png"), 4, 2, 16, 8);
        sheettest::WriteFixtureSheet(_dir.File("images/b.png"), 1, 1, 16, 16, true);
        sheettest::WriteFixtureSheet(_dir.File("images/g1.png"), 1, 1, 8, 8);
        sheettest::WriteFixtureSheet(_dir.File("images/g2.png"), 2, 1, 12, 10);
        sheettest::WriteFixtureSheet(_dir.File("images/g3.png"), 1, 1, 8, 8);
        _cwd.reset(new testsupport::ScopedChdir(_dir.Path()));
        _registry.reset(new ImageResources("cfg/images.cfg", "images", true));
    }
    // The registry goes while the temporary folder is still current. The old directory is then
    // restored before _dir is destroyed, which happens only after TearDown.
    void TearDown() override
    {
        _registry.reset();
        _cwd.reset();
        // The switch is static, so a test that turned it on would otherwise change how later tests
        // cut their frames.
        ImageResource::SetUseNewSetFrame(false);
    }

    // Asks GetAsset and not Get, since Get would load a missing key of the default section and so
    // change the very state being checked.
    bool Loaded(const std::string& key) { return _registry->GetAsset(key) != nullptr; }
    // A deleted object leaves an empty slot in the tracking table.
    static bool Alive(int trackingId) { return !Debug::GetTrackedName(trackingId).empty(); }

    // Declared first so that it is destroyed last, after the members that depend on the folder.
    testsupport::TempDir _dir;
    std::unique_ptr<testsupport::ScopedChdir> _cwd;
    std::unique_ptr<ImageResources> _registry;
};

} // namespace

TEST_F(RegistryTest, AGroupLoadsEachEntryOnceAsDeclared)
{
    // Building the registry reads the config but loads no sheet.
    EXPECT_EQ(0u, _registry->Count());
    ImageResources::Load("group");
    ASSERT_EQ(3u, _registry->Count());
    ImageResource* g1 = ImageResources::Get("img_g1");
    ImageResource* g2 = ImageResources::Get("img_g2");
    ImageResource* g3 = ImageResources::Get("img_g3");
    // The pointers were taken before this second Load, so equal pointers afterwards show that the
    // sheets were kept and not replaced.
    ImageResources::Load("group");
    EXPECT_EQ(3u, _registry->Count());
    EXPECT_EQ(g1, ImageResources::Get("img_g1"));
    EXPECT_EQ(g2, ImageResources::Get("img_g2"));

    EXPECT_EQ(1, g1->GetNumFrames());
    EXPECT_TRUE(g1->HasTransparency());
    EXPECT_EQ(2, g2->GetNumFrames());
    EXPECT_EQ(12, g2->GetMyW());
    EXPECT_TRUE(g2->GetRLEWish());
    EXPECT_FALSE(g3->HasTransparency()) << "opaque entries have no colour key";
    EXPECT_FALSE(g3->IsPerPixelFormat());
    // Loading takes no lock, so a freshly loaded group can be purged at once.
    for (const char* key : {"img_g1", "img_g2", "img_g3"})
        EXPECT_EQ(0, ImageResources::ReferenceCount(key));
}

TEST_F(RegistryTest, KeysOfTheDefaultSectionLoadOnFirstUse)
{
    EXPECT_FALSE(Loaded("img_a"));
    ImageResource* a = ImageResources::Get("img_a");
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(Loaded("img_a"));
    EXPECT_EQ(a, ImageResources::Get("img_a"));
    // GetNumFrames counts the frames in one row: the 4 by 2 sheet gives 4, not 8.
    EXPECT_EQ(4, a->GetNumFrames());
    EXPECT_EQ(2, a->GetNumRows());
    ImageResource* b = ImageResources::Get("img_b");
    EXPECT_TRUE(b->IsPerPixelFormat());
    EXPECT_FALSE(b->HasTransparency());
    // Each Get loaded just its own key. The three sheets of the other section are not pulled in.
    EXPECT_EQ(2u, _registry->Count());
}

TEST_F(RegistryTest, LocksCountAndAKeyNeverLoadedIsOnlyLogged)
{
    // The log is remembered first so that the search covers only what the Lock below adds.
    const std::string before = canvastest::LogText();
    ImageResources::Lock("img_never");
    EXPECT_EQ(0, ImageResources::ReferenceCount("img_never"));
    EXPECT_NE(std::string::npos, canvastest::LogSince(before).find(
                                     "Attempt to lock asset that has not been loaded,  img_never"));
    // Unlocking a key that was never loaded does nothing, whereas unlocking a loaded key whose
    // count is already 0 ends the program. Empty keys are accepted by both calls.
    ImageResources::Unlock("img_never"); // ignored
    ImageResources::Lock("");
    ImageResources::Unlock("");

    ImageResources::Get("img_a");
    ImageResources::Lock("img_a");
    ImageResources::Lock("img_a");
    EXPECT_EQ(2, ImageResources::ReferenceCount("img_a"));
    ImageResources::Unlock("img_a");
    EXPECT_EQ(1, ImageResources::ReferenceCount("img_a"));
}

TEST_F(RegistryTest, APurgeDeletesTheUnlockedSheetsOfItsGroupOnly)
{
    ImageResources::Load("group");
    ImageResources::Get("img_a");
    // The tracking id is kept instead of the pointer, because the purge will delete the sheet and
    // the pointer could not be used afterwards.
    const int g2 = ImageResources::Get("img_g2")->GetTrackingId();
    for (const char* key : {"img_g1", "img_g2", "img_g3"})
        ImageResources::Lock(key);
    EXPECT_EQ(0, ImageResources::Purge("group")) << "every sheet is locked";
    // Three sheets of the group plus img_a.
    EXPECT_EQ(4u, _registry->Count());

    ImageResources::Unlock("img_g2");
    ImageResources::Unlock("img_g3");
    // Purge returns how many sheets it dropped: g2 and g3 are back at 0 locks, while g1 still has
    // one.
    EXPECT_EQ(2, ImageResources::Purge("group"));
    EXPECT_TRUE(Loaded("img_g1"));
    EXPECT_FALSE(Loaded("img_g2"));
    EXPECT_FALSE(Loaded("img_g3"));
    EXPECT_TRUE(Loaded("img_a")) << "other groups stay";
    EXPECT_FALSE(Alive(g2));

    ImageResources::Unlock("img_g1");
    EXPECT_EQ(1, ImageResources::Purge("group"));
    EXPECT_EQ(1u, _registry->Count());
    ImageResources::Load("group");
    EXPECT_EQ(4u, _registry->Count()) << "a purged group loads again";
}

TEST_F(RegistryTest, LoadOneKeepsOnlyItsKeyAndTheSheetsInUse)
{
    ImageResources::Load("group");
    ImageResources::Lock("img_g3");
    // LoadOne holds its key with a lock while it purges the rest of the group. Of the other two,
    // g2 has no lock and goes, g3 is locked and stays.
    ImageResource* g1 = ImageResources::LoadOne("group", "img_g1");
    ASSERT_NE(nullptr, g1);
    EXPECT_EQ(g1, ImageResources::Get("img_g1"));
    EXPECT_EQ(0, ImageResources::ReferenceCount("img_g1")) << "its temporary lock is released";
    EXPECT_TRUE(Loaded("img_g1"));
    EXPECT_FALSE(Loaded("img_g2"));
    EXPECT_TRUE(Loaded("img_g3"));
}

TEST_F(RegistryTest, APurgeNeverFreesASheetThatAnImageStillShows)
{
    // Both ways of setting a frame are tried, as each must keep working after the registry has
    // dropped the sheet. The purge at the end of a pass leaves the group empty for the next one.
    for (bool precut : {false, true}) {
        SCOPED_TRACE(precut ? "precut" : "classic");
        ImageResource::SetUseNewSetFrame(precut);
        ImageResources::Load("group");
        ImageResource* sheet = ImageResources::Get("img_g2");
        const int id = sheet->GetTrackingId();
        // Showing a sheet adds no lock, so the purge below does not skip it as it would a locked
        // one.
        Image* shown = new Image(sheet, 1, 0); // not locked

        // Taken anew in each pass, otherwise the second pass would find the message logged by the
        // first.
        const std::string before = canvastest::LogText();
        // The count is of sheets the registry let go, so it includes the one that stays alive for
        // the image.
        EXPECT_EQ(3, ImageResources::Purge("group"));
        EXPECT_FALSE(Loaded("img_g2")) << "the registry lets go of it";
        EXPECT_TRUE(Alive(id)) << "but the sheet stays while the image shows it";
        EXPECT_NE(std::string::npos, canvastest::LogSince(before).find("still shown by 1 image"));
        EXPECT_EQ("", sheettest::CompareWithFixture(shown->GetCanvas(), 1, 0, false, false, false));
        // Changing the frame after the purge must work too, not merely keeping the picture already
        // shown.
        EXPECT_TRUE(shown->SetFrame(0, 0));
        EXPECT_EQ("", sheettest::CompareWithFixture(shown->GetCanvas(), 0, 0, false, false, false));

        ImageResources::Load("group");
        // For a while two sheets exist for one key: the old one held by the image alone, the new
        // one owned by the registry.
        EXPECT_NE(id, ImageResources::Get("img_g2")->GetTrackingId()) << "a new load makes a new sheet";

        delete shown;
        EXPECT_FALSE(Alive(id)) << "the last image frees the purged sheet";
        // These are the three sheets of the second Load. The old one was freed with the image and
        // is not counted again.
        EXPECT_EQ(3, ImageResources::Purge("group"));
    }
}

TEST_F(RegistryTest, ImagesByKeyShowTheRegistrySheetAndNeverDeleteIt)
{
    ImageResource* a = ImageResources::Get("img_a");
    // The inner block ends the image's life. In contrast to a purged sheet, one still in the
    // registry must outlive its last image.
    const int id = a->GetTrackingId();
    {
        Image byKey("img_a", false);
        EXPECT_EQ(a, byKey.GetImageResource());
        EXPECT_EQ("", sheettest::CompareWithFixture(byKey.GetCanvas(), 0, 0, false, false, false));
    }
    EXPECT_TRUE(Alive(id));
    EXPECT_EQ(a, ImageResources::Get("img_a"));
}

TEST_F(RegistryTest, LoadingThreadsAndTheMainThreadShareTheTable)
{
    // Two loaders race for the same group while the main thread fetches,
    // locks and purges the other one; each key must end up loaded once.
    for (int round = 0; round < 5; ++round) {
        std::thread first([] { ImageResources::Load("group"); });
        std::thread second([] { ImageResources::Load("group"); });
        for (int i = 0; i < 20; ++i) {
            ImageResources::Get("img_a");
            ImageResources::Lock("img_a");
            ImageResources::Unlock("img_a");
            // Drops img_a again, so each turn of the loop makes the next Get load it afresh while
            // the two threads are filling the table.
            ImageResources::Purge("images");
        }
        // Both threads must be done before the checks, since Get on a key of this group does not
        // load it but ends the program.
        first.join();
        second.join();
        ImageResource* g2 = ImageResources::Get("img_g2");
        EXPECT_EQ(g2, ImageResources::Get("img_g2"));
        EXPECT_TRUE(Loaded("img_g1"));
        EXPECT_TRUE(Loaded("img_g3"));
        // Three and not six: the second loader added nothing. The purge also empties the group for
        // the next round.
        EXPECT_EQ(3, ImageResources::Purge("group"));
    }
}

// ---- fatal misuse ------------------------------------------------------------------

using RegistryDeathTest = RegistryTest;

TEST_F(RegistryDeathTest, BrokenPairingsAndMissingEntriesStopTheProgram)
{
    // In this style the child process runs the test again from its start up to the fatal
    // statement, rather than carrying on from a bare fork. The deaths leave the parent's registry
    // as it was.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ImageResources::Get("img_a");
    ImageResources::Lock("img_a");
    ImageResources::Unlock("img_a");
    // The lock and unlock above brought the count back to 0, so one more unlock would make it -1.
    EXPECT_DEATH(ImageResources::Unlock("img_a"), "_referenceCount >= 0");
    // A key of another group is never fetched on demand.
    EXPECT_DEATH(ImageResources::Get("img_g1"), "p->GetData\\(\\).*img_g1");
    // The fixture's registry is still alive, and only one may exist at a time.
    EXPECT_DEATH({ ImageResources second("cfg/images.cfg"); }, "_self == NULL");
    EXPECT_DEATH(Image("", false), "imgKey.length\\(\\) > 0");
}

// A plain TEST without the fixture, so that no registry exists. Reading a count and unlocking
// tolerate that, while Get and Purge insist on an instance.
TEST(RegistryWithoutInstanceDeathTest, StaticOperationsNeedTheRegistry)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EQ(nullptr, ImageResources::Instance());
    EXPECT_EQ(0, ImageResources::ReferenceCount("img_a"));
    ImageResources::Unlock("img_a"); // sprites may let go after the registry ended
    EXPECT_DEATH(ImageResources::Get("img_a"), "_self");
    EXPECT_DEATH(ImageResources::Purge("images"), "_self");
}

// ---- the shipped registry ---------------------------------------------------------------

TEST(ShippedImages, EverySheetOfImagesCfgLoadsAsDeclared)
{
    // A copy, so that the twins image loading writes stay out of the build's
    // resources folder while other tests read it.
    testsupport::TempDir dir;
    const fs::path resources = testsupport::ResourcesDir();
    ASSERT_TRUE(fs::exists(resources / "cfg" / "images.cfg")) << "the build assembles the resources folder";
    fs::create_directories(dir.File("cfg"));
    fs::copy_file(resources / "cfg" / "images.cfg", dir.File("cfg/images.cfg"));
    fs::copy(resources / "images", dir.File("images"), fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(dir.File("images")))
        if (entry.path().extension() == ".pnge")
            fs::remove(entry.path());
    // Declared after dir, so the old working directory is back before the temporary folder is
    // removed.
    testsupport::ScopedChdir cwd(dir.Path());

    for (bool precut : {false, true}) {
        SCOPED_TRACE(precut ? "precut" : "classic");
        ImageResource::SetUseNewSetFrame(precut);
        // Local to the pass: it is destroyed before the next pass builds its own, and the sheets
        // are loaded anew under the other frame mode.
        ImageResources registry("cfg/images.cfg");
        std::set<std::string> groups;
        // An empty prefix matches every section, so groups added to the config later are covered
        // without touching the test.
        for (const std::string& s : registry.GetConfig()->GetSectionsThatStartWith(""))
            groups.insert(s);
        EXPECT_TRUE(groups.count("images"));
        EXPECT_GE(groups.size(), 2u) << "an extra group to load and purge";
        size_t keys = 0;
        for (const std::string& group : groups) {
            // The whole group is loaded before Get is called, because keys outside the default
            // section are not fetched on demand.
            ImageResources::Load(group);
            for (const std::string& key : registry.GetConfig()->GetKeysInSection(group)) {
                ImageResource* sheet = ImageResources::Get(key);
                ASSERT_NE(nullptr, registry.GetAsset(key)) << key;
                EXPECT_TRUE(sheet->IsValid()) << key;
                // A sheet 100 wide with 8 frames would leave a remainder of 4 and fail here.
                EXPECT_EQ(0, sheet->GetW() % sheet->GetNumFrames())
                    << key << ": frames divide the sheet evenly";
                EXPECT_EQ(0, sheet->GetH() % sheet->GetNumRows()) << key;
                ++keys;
            }
        }
        // The tally matches only if each key has exactly one sheet. A key listed in two sections
        // would be counted twice but stored once.
        EXPECT_EQ(keys, registry.Count());

        ImageResource* background = ImageResources::Get("img_background");
        EXPECT_EQ(800, background->GetW());
        EXPECT_EQ(600, background->GetH());
        ImageResource* gems = ImageResources::Get("img_gem_spin");
        EXPECT_EQ(8, gems->GetFrameCount());
        EXPECT_TRUE(ImageResources::Get("img_glow_orb")->IsPerPixelFormat());
        EXPECT_TRUE(ImageResources::Get("img_red_star")->HasTransparency());

        // A picture for people: the background, the gem's eight frames plain and
        // mirrored, the keyed star, the glow orb at full and half alpha.
        Canvas scene(800, 600);
        Image back("img_background", false);
        back.Blit(&scene, 0, 0);
        Image gem(gems, 0, 0);
        // The image is told to honour the colour key only if its sheet has one.
        gem.UseTransparency(gems->HasTransparency());
        Image mirrored(gems, 0, 0);
        mirrored.UseTransparency(gems->HasTransparency());
        mirrored.MirrorHorizontal(true);
        for (int i = 0; i < 8; ++i) {
            // Steps of 95 put the eight frames at x 10 to 675, inside the 800 wide scene.
            gem.Blit(&scene, 10 + i * 95, 340);
            mirrored.Blit(&scene, 10 + i * 95, 430);
            gem.NextFrame();
            mirrored.NextFrame();
        }
        // This point lies 2 pixels in from the corner (10, 430) of the first mirrored gem, where
        // the background must show through.
        EXPECT_EQ(background->GetPixel(12, 432), scene.GetPixel(12, 432)) << "mirrored frames keep the key";
        // This one is 40 right and 40 down from the first plain gem's corner at (10, 340), and
        // above the mirrored row.
        EXPECT_NE(background->GetPixel(50, 380), scene.GetPixel(50, 380)) << "the first gem is drawn";
        ImageResource* starSheet = ImageResources::Get("img_red_star");
        Image star(starSheet, 0, 0);
        star.UseTransparency(starSheet->HasTransparency());
        star.Blit(&scene, 40, 40);
        EXPECT_EQ(background->GetPixel(40, 40), scene.GetPixel(40, 40))
            << "the star's key colour is not drawn";
        Image orb("img_glow_orb", false);
        orb.Blit(&scene, 600, 40);
        orb.SetAlpha(128);
        orb.Blit(&scene, 690, 40);
        // The mode is part of the name so that the second pass does not overwrite the first
        // picture.
        sheettest::SaveForPeople(&scene, std::string("registry_demo_scene_") +
                                             (precut ? "precut" : "classic") + ".png");

        // The images above are still in scope and keep their sheets alive through this purge. They
        // are destroyed before the registry, which was declared earlier.
        for (const std::string& group : groups)
            ImageResources::Purge(group);
    }
    // No fixture resets the static switch here, so the test does it itself.
    ImageResource::SetUseNewSetFrame(false);
}
