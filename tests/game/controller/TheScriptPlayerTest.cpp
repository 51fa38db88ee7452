// Where each player's files lie: the save file's path from the settings and
// the player's name (a name that cannot name a file gives no path), the
// removal of a player's save file and its scrambled twin, and the count of
// games played.

#include <gtest/gtest.h>

#include <string>

#include "foundation/ConfigFileGame.h"
#include "foundation/ConfigFilePlayers.h"
#include "game/controller/ControllerTestSupport.h"
#include "platform/Platform.h"
#include "TestSupport.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;

namespace {

struct SavePath {
    const char* settings;
    const char* player;
    const char* path; // "@" stands for the user folder (with its "/")
};

class SavePathTest : public ControllerFixture, public ::testing::WithParamInterface<SavePath> {};

TEST_P(SavePathTest, TheSaveFileComesFromTheSettingsAndTheName)
{
    ScriptDouble* script = Start(std::string("fullscreen=0\n") + GetParam().settings);
    _game->SetPlayerName(GetParam().player);
    std::string expected = GetParam().path;
    if (!expected.empty() && expected[0] == '@')
        expected = platform::GetApplicationSupportFolder() + expected.substr(1);
    EXPECT_EQ(script->GetPlayerSaveFile(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SavePathTest,
    ::testing::Values(SavePath{"use_local_save_folder=1\n", "Guest", "save/Guest.cfg"},
                      SavePath{"use_local_save_folder=1\n", " Guest", "save/Guest.cfg"},
                      SavePath{"use_local_save_folder=1\n", "  Guest ", "save/Guest.cfg"},
                      SavePath{"use_local_save_folder=1\nlocal_save_folder=games\n", "Ann", "games/Ann.cfg"},
                      SavePath{"use_local_save_folder=0\n", "Guest", "@Guest.cfg"},
                      SavePath{"", "Ann_2", "@Ann_2.cfg"},
                      // Names that cannot name a file inside the folder give no path.
                      SavePath{"use_local_save_folder=1\n", "/", ""},
                      SavePath{"use_local_save_folder=1\n", "..", ""}, SavePath{"", "../Ann", ""},
                      SavePath{"", "", ""}),
    [](const auto& entry) { return std::to_string(entry.index); });

TEST_F(ControllerFixture, TheSavedGamesFolderIsTheLocalOneOnlyUnderTheDeveloperSwitch)
{
    ScriptDouble* script = Start("fullscreen=0\nuse_local_save_folder=1\n");
    std::string folder;
    EXPECT_EQ(script->GetSavedGamesPath(folder, "ZelmoraCases"), 4);
    EXPECT_EQ(folder, "save");
    _game->GetGameConfig()->Write("game", "use_local_save_folder", 0);
    EXPECT_EQ(script->GetSavedGamesPath(folder, "ZelmoraCases"), 0);
    EXPECT_EQ(folder + "/", platform::GetApplicationSupportFolder());
}

TEST_F(ControllerFixture, DeletingTheSavedFilesRemovesTheCurrentPlayersFileAndTwinOnly)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    ConfigFilePlayers* players = script->GetPlayers();
    ASSERT_NE(players, nullptr);
    ASSERT_TRUE(players->AddPlayer("Ann"));
    ASSERT_TRUE(players->SetCurrentPlayer("Ann"));
    const std::string folder = platform::GetApplicationSupportFolder();
    for (const char* file : {"Ann.cfg", "Ann.cfge", "Bob.cfg", "Bob.cfge"})
        testsupport::WriteFile(folder + file, "[Main]\nLevel=1\n");
    script->DeleteSavedFiles();
    EXPECT_FALSE(testsupport::Exists(folder + "Ann.cfg"));
    EXPECT_FALSE(testsupport::Exists(folder + "Ann.cfge"));
    EXPECT_TRUE(testsupport::Exists(folder + "Bob.cfg"));
    EXPECT_TRUE(testsupport::Exists(folder + "Bob.cfge"));
    // Nothing there any more: nothing happens.
    script->DeleteSavedFiles();
    EXPECT_TRUE(testsupport::Exists(folder + "Bob.cfg"));
    // A name that comes with blanks at its ends (as a greeting gives it back)
    // is the same player: its save is the one file deletion finds.
    _game->SetPlayerName(" Bob");
    EXPECT_EQ(script->GetPlayerSaveFile(), folder + "Ann.cfg") << "the player list's name comes first";
    script->DeletePlayerSaves(" Bob ");
    EXPECT_FALSE(testsupport::Exists(folder + "Bob.cfg"));
    EXPECT_FALSE(testsupport::Exists(folder + "Bob.cfge"));
}

TEST_F(ControllerFixture, AGameIsCountedOnceAndOnlyWhenItWasStarted)
{
    ScriptDouble* script = Start("fullscreen=0\ngamesplayed=4\n");
    script->gamesPlayed = 4;
    script->BumpGamesPlayed();
    EXPECT_EQ(script->gamesPlayed, 4) << "nothing starts a game's count";
    script->gameStarted = true;
    script->BumpGamesPlayed();
    script->BumpGamesPlayed();
    EXPECT_EQ(script->gamesPlayed, 5);
    const std::string settings = testsupport::ReadFile(platform::GetApplicationSupportFolder() + "game.cfg");
    EXPECT_NE(settings.find("gamesplayed=5"), std::string::npos) << settings;
    script->InitGame();
    EXPECT_FALSE(script->gameStarted);
    EXPECT_FALSE(script->gameCounted);
}

} // namespace
