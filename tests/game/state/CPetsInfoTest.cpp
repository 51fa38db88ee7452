// The pet catalogue: cfg/Pets.cfg read with its counts and defaults, lookups
// by index and by id, the pictures of each pet loaded on first use and
// purged only by the records that loaded them, and the shipped catalogue
// with its portraits in the image registry.

#include "state/CPetInfoRecord.h"
#include "state/CPetsInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/ConfigFile.h"
#include "framework/media/SheetTestSupport.h"
#include "media/ImageResource.h"
#include "media/ImageResources.h"
#include "TestSupport.h"

namespace {

// Drives a pet catalogue over small config files and tiny pictures written into a temporary
// folder, then over the shipped resources. A test writes a catalogue text, has it parsed, and asks
// through the getters; asking for a record or an image key pulls that pet's picture group into the
// image registry, while text getters leave the registry alone. The catalogue and the registry meet
// only through group names of the form "Pet_" plus the id, so the sections here must match the ids
// used below. Records give back what they loaded when they go, so the catalogue has to be
// destroyed while the registry still exists.
const char* kImagesCfg = "[images]\n"
                         "[Pet_cat]\n"
                         "img_cat_full=images/cat.png\n"
                         "img_cat_thumb=images/cat_thumb.png\n"
                         "[Pet_dog]\n"
                         "img_dog_full=images/dog.png\n";

// Each test gets its own folder, registry and empty catalogue. The catalogue is created with the
// fixture, before SetUp builds the registry, so constructing it must not need one.
class PetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The files written here are plain text, so the reader must not expect encrypted ones.
        ConfigFile::TurnEncryption(false);
        std::filesystem::create_directories(_dir.File("cfg"));
        std::filesystem::create_directories(_dir.File("images"));
        testsupport::WriteFile(_dir.File("cfg/images.cfg"), kImagesCfg);
        for (const char* file : {"images/cat.png", "images/cat_thumb.png", "images/dog.png"})
            sheettest::WriteFixtureSheet(_dir.File(file), 1, 1, 8, 8);
        // Takes paths relative to the working directory, which _cd has already moved into the
        // temporary folder.
        _registry.reset(new ImageResources("cfg/images.cfg", "images", true));
    }
    void TearDown() override
    {
        // The catalogue goes first: its records purge their groups from the registry, which must
        // still be there.
        _pets.reset();
        _registry.reset();
    }
    // Overwrites the same file and initialises the same catalogue again, so a test may call it
    // repeatedly; each call replaces the earlier records.
    void Read(const std::string& text)
    {
        testsupport::WriteFile("cfg/Pets.cfg", text);
        _pets->Initialize("cfg/Pets.cfg");
    }
    // Asks the registry without loading anything, and answers false once the registry is gone.
    bool Loaded(const std::string& key) const { return _registry && _registry->GetAsset(key) != nullptr; }

    testsupport::TempDir _dir;
    // Must stay below _dir, whose path its initialiser reads; members are destroyed in reverse, so
    // the old working directory returns before the folder object goes.
    testsupport::ScopedChdir _cd{_dir.Path()};
    std::unique_ptr<ImageResources> _registry;
    std::unique_ptr<CPetsInfo> _pets{new CPetsInfo()};
};

// The dog has no thumbnail, kind or StoryPet on purpose: the tests read its absent keys as empty
// text.
const char* kTwoPets = "[Pets]\nCount=2\n"
                       "[Pet0]\nId=cat\nName=Pepper\nThumbImage=img_cat_thumb\nFullImage=img_cat_full\n"
                       "Kind=Tabby\nAge=3\nDescription=Ginger\nFoundIn=Ruins\nStoryPet=1\n"
                       "[Pet1]\nId=dog\nName=Biscuit\nFullImage=img_dog_full\n";

} // namespace

TEST_F(PetsTest, TheCountIsReadAsItsLeadingDecimal)
{
    struct Case {
        const char* count;
        int pets;
    };
    // "2.7" stops at the point and gives 2; "two" has no leading digits and gives 0; a negative
    // count gives 0 too. The null entry leaves out the whole [Pets] section.
    const Case cases[] = {{"2.7", 2}, {"3", 3}, {"0", 0}, {"-3", 0}, {"two", 0}, {"", 0}, {nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count ? c.count : "(missing)");
        std::string text = "[Pet0]\nId=a\n[Pet1]\nId=b\n[Pet2]\nId=c\n";
        if (c.count)
            text = std::string("[Pets]\nCount=") + c.count + "\n" + text;
        Read(text);
        EXPECT_TRUE(_pets->IsInitialized());
        EXPECT_EQ(c.pets, _pets->GetNumPets());
        // Three sections are always in the file, so index 2 answers "c" only for a count of 3: the
        // count limits the records, not the sections present.
        EXPECT_EQ(c.pets > 2 ? "c" : "", _pets->GetPetId(2));
    }
    EXPECT_EQ(nullptr, _pets->GetPetInfo(0));
    EXPECT_EQ("", _pets->GetPetName(0));

    // The log is marked first so that only lines written by the next read are searched.
    const std::string before = canvastest::LogText();
    Read("[Pets]\nCount=100000000\n");
    EXPECT_EQ(0, _pets->GetNumPets()) << "a count nobody writes is not believed";
    EXPECT_NE(std::string::npos, canvastest::LogSince(before).find("reads as absent"));
}

TEST_F(PetsTest, AMissingSectionGivesARecordOfDefaults)
{
    Read("[Pets]\nCount=3\n[Pet0]\nId=cat\n[Pet2]\nId=dog\nName=Biscuit\n");
    ASSERT_EQ(3, _pets->GetNumPets());
    EXPECT_EQ("unnamed_pet", _pets->GetPetId(1));
    EXPECT_EQ("Unnamed", _pets->GetPetName(1));
    CPetInfoRecord* record = _pets->GetPetInfo(1);
    ASSERT_NE(nullptr, record);
    // The group name is built from the default id, just as from a real one.
    EXPECT_EQ("Pet_unnamed_pet", record->imageGroup);
    EXPECT_EQ("", record->thumbImage);
    EXPECT_EQ("", record->foundIn);
    EXPECT_FALSE(record->storyPet);
    EXPECT_TRUE(record->ImagesLoaded()) << "a group the registry does not have still counts as loaded";
    EXPECT_EQ("Unnamed", _pets->GetPetName(0)) << "a section without Name";
    EXPECT_EQ("Biscuit", _pets->GetPetName(2));
    EXPECT_EQ(nullptr, _pets->GetPetInfo(3));
    EXPECT_EQ(nullptr, _pets->GetPetInfo(-1));
}

TEST_F(PetsTest, StoryPetIsANonZeroNumber)
{
    Read("[Pets]\nCount=6\n[Pet0]\nStoryPet=1\n[Pet1]\nStoryPet=2\n[Pet2]\nStoryPet=0\n[Pet3]\nStoryPet=\n"
         "[Pet4]\nStoryPet=Yes\n[Pet5]\n");
    const bool expected[] = {true, true, false, false, false, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], _pets->GetPetInfo(i)->storyPet) << "Pet" << i;
}

TEST_F(PetsTest, LookupsByIdTakeTheFirstPetWithThatId)
{
    Read("[Pets]\nCount=3\n[Pet0]\nId=dog\nName=Rex\n[Pet1]\nId=cat\nName=First\nKind=Tabby\n"
         "[Pet2]\nId=cat\nName=Second\nKind=Siamese\n");
    EXPECT_EQ(1, _pets->FindPet("cat"));
    // Ids are compared with case.
    EXPECT_EQ(-1, _pets->FindPet("Cat"));
    EXPECT_EQ(-1, _pets->FindPet(""));
    EXPECT_EQ("First", _pets->GetPetName("cat"));
    EXPECT_EQ("Tabby", _pets->GetPetKind("cat"));
    EXPECT_EQ(_pets->GetPetInfo(1), _pets->GetPetInfo("cat"));
    EXPECT_EQ(nullptr, _pets->GetPetInfo("parrot"));
    EXPECT_EQ("", _pets->GetPetName("parrot"));
    EXPECT_EQ("", _pets->GetPetThumbImage("parrot"));
    EXPECT_EQ("Pet_cat", _pets->GetPetInfo(2)->imageGroup) << "the duplicate shares the group name";
}

TEST_F(PetsTest, TextGettersLoadNoPicturesAndImageGettersDo)
{
    Read(kTwoPets);
    EXPECT_EQ("Pepper", _pets->GetPetName(0));
    EXPECT_EQ("Tabby", _pets->GetPetKind(0));
    EXPECT_EQ("3", _pets->GetPetAge("cat"));
    EXPECT_EQ("Ginger", _pets->GetPetDescription(0));
    EXPECT_EQ("cat", _pets->GetPetId(0));
    EXPECT_FALSE(Loaded("img_cat_full"));
    EXPECT_FALSE(Loaded("img_cat_thumb"));

    // Asking for one key loads the pet's whole group, so the full picture arrives with the
    // thumbnail.
    EXPECT_EQ("img_cat_thumb", _pets->GetPetThumbImage("cat"));
    EXPECT_TRUE(Loaded("img_cat_full")) << "the whole group loads";
    EXPECT_TRUE(Loaded("img_cat_thumb"));
    EXPECT_FALSE(Loaded("img_dog_full"));
    EXPECT_EQ("img_dog_full", _pets->GetPetFullImage(1));
    EXPECT_TRUE(Loaded("img_dog_full"));
    EXPECT_EQ("", _pets->GetPetSmallImage(1));
    EXPECT_EQ("", _pets->GetPetNormalImage(7));
    EXPECT_EQ("Ruins", _pets->GetPetInfo(0)->foundIn);
    EXPECT_TRUE(_pets->GetPetInfo(0)->storyPet);
}

TEST_F(PetsTest, AGroupLoadsOnce)
{
    Read(kTwoPets);
    ASSERT_NE(nullptr, _pets->GetPetInfo(0));
    EXPECT_TRUE(Loaded("img_cat_full"));
    // Purged behind the record's back: the record does not load it again.
    ImageResources::Purge("Pet_cat");
    EXPECT_FALSE(Loaded("img_cat_full"));
    // The record remembers that it has loaded and does not ask the registry again, so neither this
    // call nor the getter below brings the picture back.
    EXPECT_NE(nullptr, _pets->GetPetInfo(0));
    _pets->GetPetFullImage(0);
    EXPECT_FALSE(Loaded("img_cat_full"));
}

TEST_F(PetsTest, OnlyRecordsThatLoadedTheirPicturesPurgeThem)
{
    Read(kTwoPets);
    // Called for its side effect: fetching the record loads the cat's group.
    _pets->GetPetInfo(0);
    ImageResources::Load("Pet_dog"); // loaded by someone else
    _pets.reset();
    EXPECT_FALSE(Loaded("img_cat_full"));
    EXPECT_FALSE(Loaded("img_cat_thumb"));
    EXPECT_TRUE(Loaded("img_dog_full")) << "the dog's record never loaded its group";
}

TEST_F(PetsTest, ASecondInitializeKeepsOnlyTheSecondFile)
{
    Read(kTwoPets);
    _pets->GetPetInfo("cat");
    Read("[Pets]\nCount=1\n[Pet0]\nId=dog\nName=Rex\n");
    EXPECT_FALSE(Loaded("img_cat_full")) << "the first records purged what they loaded";
    ASSERT_EQ(1, _pets->GetNumPets());
    EXPECT_EQ("Rex", _pets->GetPetName(0));
    EXPECT_EQ(-1, _pets->FindPet("cat"));

    _pets->UnInitialize();
    EXPECT_FALSE(_pets->IsInitialized());
    EXPECT_EQ(0, _pets->GetNumPets());
    // The call returns the catalogue itself, so the addresses match.
    EXPECT_EQ(_pets.get(), &_pets->UnInitialize()) << "a second un-initialise does nothing";
}

TEST_F(PetsTest, WithoutARegistryNothingLoadsAndNothingStops)
{
    Read(kTwoPets);
    _registry.reset();
    const std::string before = canvastest::LogText();
    CPetInfoRecord* record = _pets->GetPetInfo(0);
    ASSERT_NE(nullptr, record);
    // Unlike a group the registry does not know, a missing registry leaves the record not loaded.
    EXPECT_FALSE(record->ImagesLoaded());
    EXPECT_NE(std::string::npos, canvastest::LogSince(before).find("no image registry"));
    // Destroying the records must also work with no registry to purge from.
    _pets.reset();
}

TEST_F(PetsTest, AMissingCatalogueFileGivesNoPets)
{
    // A file that cannot be found still leaves the catalogue initialised, only empty.
    _pets->Initialize("cfg/NoSuchPets.cfg");
    EXPECT_TRUE(_pets->IsInitialized());
    EXPECT_EQ(0, _pets->GetNumPets());
}

// The shipped catalogue over the shipped image registry.
TEST(ShippedPetsTest, EveryPetHasItsFourPortraitsInItsGroup)
{
    ConfigFile::TurnEncryption(false);
    testsupport::ScopedChdir resources(testsupport::ResourcesDir());
    std::unique_ptr<ImageResources> registry(new ImageResources("cfg/images.cfg", "images", true));
    std::unique_ptr<CPetsInfo> pets(new CPetsInfo());
    pets->Initialize(CPetsInfo::kPetsPath);
    ASSERT_EQ(2, pets->GetNumPets());
    int storyPets = 0;
    for (int i = 0; i < pets->GetNumPets(); ++i) {
        // Fetching the record loads its group, which the registry checks below depend on.
        CPetInfoRecord* pet = pets->GetPetInfo(i);
        SCOPED_TRACE(pet->id);
        // FindPet returns the first match, so a repeated id would give an earlier index than i.
        EXPECT_EQ(i, pets->FindPet(pet->id)) << "ids are unique";
        EXPECT_EQ("Pet_" + pet->id, pet->imageGroup);
        EXPECT_FALSE(pet->name.empty());
        EXPECT_FALSE(pet->kind.empty());
        EXPECT_FALSE(pet->description.empty());
        storyPets += pet->storyPet ? 1 : 0;
        // Starts at 1048576, wider than any portrait, so the first comparison passes; after that
        // each width must be strictly smaller than the one before.
        int lastWidth = 1 << 20;
        for (const std::string& key : {pet->fullImage, pet->normalImage, pet->smallImage, pet->thumbImage}) {
            ASSERT_NE(nullptr, registry->GetAsset(key)) << key << " is not in the pet's group";
            ImageResource* sheet = ImageResources::Get(key);
            EXPECT_TRUE(sheet->IsPerPixelFormat()) << key;
            EXPECT_LT(sheet->GetMyW(), lastWidth)
                << key << ": full, normal, small, thumbnail from large to small";
            lastWidth = sheet->GetMyW();
        }
    }
    EXPECT_EQ(1, storyPets);
    // Ends the records while the registry lives, so that its count can show what they left behind.
    pets.reset();
    EXPECT_EQ(0u, registry->Count()) << "the catalogue purged every group it loaded";
}
