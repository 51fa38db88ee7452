// The scrambled twins that the build writes (tools/make_twins.cpp): the tool
// on a folder of its own (made, kept, made again when the plain file is
// newer, a lost plain file's twin removed), every twin of the assembled
// resources folder byte for byte what the game itself would write, and the
// game started from that folder, through the menu into its first search,
// writing nothing there.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "TestSupport.h"
#include "controller/TheScript.h"
#include "dialogs/CastMemberDialog.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigFilePlayers.h"
#include "foundation/File.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/search/CSearchScreen.h"
#include "shell/AppScript.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path)
{
    return testsupport::ReadFile(path.string());
}

// The tool makes a picture's twin with this same DecryptData call, so a second pass over the
// twin's bytes gives the plain ones back. Configuration twins come from ConfigFile::Encrypt
// instead and are not read this way.
std::string Unscrambled(const fs::path& twin)
{
    std::string bytes = Bytes(twin);
    File::DecryptData(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size());
    return bytes;
}

// Gives 0 only when the tool made every twin it had to. The folder goes to the shell in single
// quotes, so its path may hold blanks but no single quote. The tool's complaints on stderr stay
// visible.
int RunTool(const std::string& folder)
{
    const std::string command = std::string(ZELMORA_MAKE_TWINS) + " '" + folder + "' >/dev/null";
    return std::system(command.c_str());
}

// Every file of the folders the game reads through twins, with its size and
// time of last change.
struct Entry {
    uintmax_t size;
    fs::file_time_type changed;
    // The time counts as well as the size, so a file rewritten with the same bytes still shows as
    // changed.
    bool operator==(const Entry& other) const { return size == other.size && changed == other.changed; }
};
// Keyed by full path, so two listings compare only when taken of the same folder. The error_code
// calls keep a file that goes away during the walk from throwing.
std::map<std::string, Entry> Listing(const fs::path& resources)
{
    std::map<std::string, Entry> files;
    for (const char* folder : {"cfg", "images"}) {
        for (const fs::directory_entry& entry : testsupport::ShippedEntries(resources / folder)) {
            std::error_code gone;
            if (entry.is_regular_file(gone))
                files[entry.path().string()] = {entry.file_size(gone), entry.last_write_time(gone)};
        }
    }
    return files;
}

// Extensions are given with their dot and must match exactly: ".cfg" does not take in the twins,
// which end in ".cfge".
std::vector<fs::path> ShippedFiles(const fs::path& folder, const std::vector<std::string>& extensions)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : testsupport::ShippedEntries(folder)) {
        std::error_code gone;
        for (const std::string& ext : extensions)
            if (entry.is_regular_file(gone) && entry.path().extension() == ext)
                files.push_back(entry.path());
    }
    return files;
}

} // namespace

TEST(MakeTwins, MakesKeepsRenewsAndRemovesTwinsOfAFolderOfItsOwn)
{
    testsupport::TempDir dir;
    const fs::path root = dir.Path();
    fs::create_directories(root / "cfg/animations");
    fs::create_directories(root / "images/sub");
    testsupport::WriteFile((root / "cfg/a.cfg").string(), "[s]\nkey=value with blanks\n");
    testsupport::WriteFile((root / "cfg/animations/b.cfg").string(), "[Init]\nShow=1\n");
    // The length is given because the bytes hold a null, where a plain C string would end: 1 + 3 +
    // 4 + 1 + 1 = 10 bytes.
    testsupport::WriteFile((root / "images/p.png").string(), std::string("\x89PNG\r\n\x1a\n\0\xa7", 10));
    testsupport::WriteFile((root / "images/sub/g.gif").string(), "GIF89a");
    testsupport::WriteFile((root / "images/notes.txt").string(), "not a picture");
    // There is no gone.png beside it, so the tool must take this for a stale twin and remove it.
    testsupport::WriteFile((root / "images/gone.pnge").string(), "twin of a removed picture");

    ASSERT_EQ(RunTool(dir.Path()), 0);
    struct Case {
        const char* plain;
        bool twin;
    };
    for (const Case& c : std::vector<Case>{{"cfg/a.cfg", true},
                                           {"cfg/animations/b.cfg", true},
                                           {"images/p.png", true},
                                           {"images/sub/g.gif", true},
                                           {"images/notes.txt", false}})
        EXPECT_EQ(fs::exists(root / (std::string(c.plain) + "e")), c.twin) << c.plain;
    EXPECT_FALSE(fs::exists(root / "images/gone.pnge")) << "the twin of a picture that is gone";
    EXPECT_EQ(Unscrambled(root / "images/p.pnge"), Bytes(root / "images/p.png"));

    // Read as the game reads it, in scrambled mode.
    const bool scrambled = ConfigFile::EncryptionOn();
    // The mode is shared by the whole process, so the earlier value is put back once the inner
    // block has destroyed its ConfigFile.
    ConfigFile::TurnEncryption(true);
    {
        std::remove((root / "cfg/a.cfg").c_str()); // only the twin answers now
        ConfigFile read((root / "cfg/a.cfg").string());
        read.AllowFlushes(false);
        EXPECT_EQ(std::string(read.Value("s", "key", "")), "value with blanks");
    }
    ConfigFile::TurnEncryption(scrambled);

    // A twin as new as its file is kept; a newer file gets its twin again.
    const auto kept = fs::last_write_time(root / "images/sub/g.gife");
    testsupport::WriteFile((root / "images/p.png").string(), "changed picture");
    // The tool keeps a twin whose time is equal to or later than its file's. Written just after
    // the first run, the picture might carry the same time as its twin, so it is set two seconds
    // ahead.
    fs::last_write_time(root / "images/p.png",
                        fs::last_write_time(root / "images/p.pnge") + std::chrono::seconds(2));
    ASSERT_EQ(RunTool(dir.Path()), 0);
    EXPECT_EQ(Unscrambled(root / "images/p.pnge"), "changed picture");
    // An unchanged time shows that the second run skipped this twin and did not merely write the
    // same bytes again.
    EXPECT_EQ(fs::last_write_time(root / "images/sub/g.gife"), kept);
}

TEST(MakeTwins, EveryShippedFileHasTheTwinTheGameWouldMake)
{
    const fs::path resources = testsupport::ResourcesDir();
    testsupport::TempDir scratch;
    const std::vector<fs::path> configs = ShippedFiles(resources / "cfg", {".cfg"});
    // A floor on the count: with a wrong or empty folder the loop below would check nothing and
    // still pass.
    ASSERT_GT(configs.size(), 50u);
    for (const fs::path& plain : configs) {
        const fs::path twin = plain.string() + "e";
        ASSERT_TRUE(fs::exists(twin)) << twin;
        const std::string made = scratch.File("made.cfge");
        // The scrambled forms are compared here, so this relies on Encrypt giving the same bytes
        // each time for the same file. Pictures are compared the other way round, with the twin
        // unscrambled and held against the plain file.
        ASSERT_TRUE(ConfigFile::Encrypt(plain.string(), made));
        EXPECT_EQ(Bytes(twin), Bytes(made)) << twin;
    }
    const std::vector<fs::path> pictures = ShippedFiles(resources / "images", {".png", ".gif", ".jp2"});
    ASSERT_GT(pictures.size(), 300u);
    for (const fs::path& plain : pictures) {
        const fs::path twin = plain.string() + "e";
        ASSERT_TRUE(fs::exists(twin)) << twin;
        EXPECT_EQ(Unscrambled(twin), Bytes(plain)) << twin;
    }
}

TEST(FreshStart, ThroughTheMenuIntoTheFirstSearchWritesNothingIntoTheResourcesFolder)
{
    const fs::path resources = testsupport::ResourcesDir();
    // Taken before the launch, so that anything written while the game starts up counts too.
    const std::map<std::string, Entry> before = Listing(resources);

    testsupport::GameDriver game;
    // Each step is an ASSERT because the later ones use pointers and screens that exist only if it
    // succeeded.
    ASSERT_TRUE(game.Launch());
    TheScript* script = game.Script();
    ASSERT_TRUE(game.RunUntil([&] { return script->GetState() == AppScript::SHELL_MENU_NEWS; }));
    ConfigFilePlayers* players = script->GetPlayers();
    ASSERT_NE(players, nullptr);
    ASSERT_TRUE(players->AddPlayer("Ann"));
    script->PlayAsDialogClosed(true, "Ann");
    // What the test expects from this call is the play dialog, which must be there after the short
    // run; Enter in it then starts the game.
    script->ShowCredits(1);
    game.Run(600);
    ASSERT_NE(script->GetPlayDialog(), nullptr);
    ASSERT_TRUE(script->GetPlayDialog()->EnterKeyPressed());

    ASSERT_TRUE(game.RunUntil([&] { return script->CurrentScreen == TheScript::kCutsceneScreen; }));
    game.Run(2000);
    // The click ends the cutscene early; the journal must follow.
    script->cutsceneScreen->MouseDown(400, 300, 1);
    ASSERT_TRUE(game.RunUntil([&] { return script->CurrentScreen == TheScript::kJournalScreen; }));
    game.Run(1500);
    script->journalScreen->ButtonClicked(CJournalScreen::kCloseButtonId, 1);
    ASSERT_TRUE(game.RunUntil([&] { return script->CurrentScreen == TheScript::kMapScreen; }));
    game.Run(1500);
    CMapLocationButton* open = nullptr;
    // Takes the first location that is open and still has clues, so the test depends on no
    // particular place or ID.
    for (CMapLocationButton* button : script->mapScreen->buttons)
        if (button->GetEnabled() && button->CountRemainedClues() > 0) {
            open = button;
            break;
        }
    ASSERT_NE(open, nullptr);
    script->mapScreen->ButtonClicked(open->GetID(), 1);
    // The search screen may not exist yet while the game leaves the map, so the pointer is tested
    // before its state.
    ASSERT_TRUE(game.RunUntil([&] {
        return script->searchScreen && script->searchScreen->GetState() == CSearchScreen::kStatePlaying;
    }));
    // Play goes on for a while, so that files written only after the search has begun are caught
    // as well.
    game.Run(1000);

    const std::map<std::string, Entry> after = Listing(resources);
    for (const auto& file : after) {
        auto was = before.find(file.first);
        if (was == before.end())
            ADD_FAILURE() << "written by the game: " << file.first;
        else if (!(was->second == file.second))
            ADD_FAILURE() << "changed by the game: " << file.first;
    }
    // The loop sees only files that are there afterwards. One that was removed shows here alone:
    // with three files before and two of them left unchanged, the loop finds nothing, but 2
    // differs from 3.
    EXPECT_EQ(after.size(), before.size());
}
