// The music: one stream at a time, the looped symbols of [music], the
// sequences that the sequencer plays file after file, the [Defines] alias of
// a search symbol, and the end of a stream reported from the mixer's thread,
// which is acted on in the next frame. The test's own music tables stand in
// for the shipped ones; the files are the build's.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "screens/CMusicContoller.h"
#include "controller/TheConfigFile.h"
#include "game/controller/GameFlowTestSupport.h"
#include "media/Music.h"
#include "media/MusicStore.h"
#include "LogWatch.h"

using gameflowtest::GameFlowFixture;
using gameflowtest::PanelScript;

namespace {

const char* const kMusicTable = "[music]\nmap=music/map.ogg\njournal=music/journal.ogg\n"
                                "[seq:1]\nmusic1=music/search1.ogg\nmusic2=music/search2.ogg\n"
                                "music3=music/search3.ogg\n"
                                "[seq:2]\nmusic1=music/zelmora.ogg\n"
                                "[other:1]\nmusic1=music/ejb.ogg\n";
const char* const kGameTable = "[Defines]\nTemple=seq\n";

class MusicControlTest : public GameFlowFixture {
protected:
    PanelScript* Enter()
    {
        PanelScript* script = EnterGame("vorn_hack=777\n");
        if (!script)
            return nullptr;
        testsupport::WriteFile(UserFile("music_test.cfg"), kMusicTable);
        testsupport::WriteFile(UserFile("thegame_test.cfg"), kGameTable);
        delete script->music.musicConfig;
        script->music.musicConfig = new ConfigFile(UserFile("music_test.cfg"));
        delete script->gameConfig;
        script->gameConfig = new TheConfigFile(UserFile("thegame_test.cfg"), false);
        script->music.defines = script->gameConfig;
        return script;
    }
    // The game entered as above, or null where the machine plays silent.
    PanelScript* EnterWithMusic()
    {
        PanelScript* script = Enter();
        EXPECT_NE(script, nullptr);
        return script && Music::IsMusicOn() ? script : nullptr;
    }
    // The files that start in the next frames, one stop after another.
    std::vector<std::string> PlayedInTurn(PanelScript* script, int files)
    {
        std::vector<std::string> played;
        for (int i = 0; i < files; ++i) {
            Run(30);
            played.push_back(script->music.currentMusicName);
            script->music.StopMusic();
        }
        return played;
    }
};

TEST_F(MusicControlTest, TheFileThatPlaysIsNotRestartedAndASymbolWithoutEntryStopsTheMusic)
{
    PanelScript* script = EnterWithMusic();
    if (!script)
        GTEST_SKIP() << "no audio device";
    script->music.PlayMusicSymbol("map");
    Music* stream = script->music.currentMusic;
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(Music::IsPlaying());
    script->music.PlayMusicSymbol("map");
    EXPECT_EQ(script->music.currentMusic, stream) << "the same music goes on";
    script->music.PlayMusicSymbol("journal");
    EXPECT_EQ(script->music.currentMusicName, "music/journal.ogg");
    script->music.PlayMusicSymbol("nothing");
    EXPECT_EQ(script->music.currentMusic, nullptr);
    EXPECT_FALSE(Music::IsPlaying());
}

TEST_F(MusicControlTest, ASequencePlaysItsFilesInTurnAndStartsAgainAtTheFirst)
{
    PanelScript* script = EnterWithMusic();
    if (!script)
        GTEST_SKIP() << "no audio device";
    script->music.PlayMusicSymbol("seq:1");
    ASSERT_NE(script->music.musicController, nullptr);
    EXPECT_EQ(script->music.musicQueueIndex, 0);
    EXPECT_EQ(PlayedInTurn(script, 4), (std::vector<std::string>{"music/search1.ogg", "music/search2.ogg",
                                                                 "music/search3.ogg", "music/search1.ogg"}));
    script->music.StopAllMusic();
    Run(30);
    EXPECT_EQ(script->music.currentMusic, nullptr) << "an emptied queue ends the sequence";
}

TEST_F(MusicControlTest, ASearchSymbolPlaysItsAliasWithItsOwnSetNumber)
{
    PanelScript* script = EnterWithMusic();
    if (!script)
        GTEST_SKIP() << "no audio device";
    script->music.PlayMusicSymbol("Temple:2");
    Run(20);
    EXPECT_EQ(script->music.currentMusicName, "music/zelmora.ogg");
}

// The first symbol played hands every file of the table to the store's
// thread; from the next frame on each piece plays from its samples, and a
// sequence moving on decodes nothing, however many times it goes round.
TEST_F(MusicControlTest, TheTablesPiecesAreDecodedOnceOffTheMainThreadAndPlayFromMemory)
{
    PanelScript* script = EnterWithMusic();
    if (!script)
        GTEST_SKIP() << "no audio device";
    script->music.PlayMusicSymbol("seq:1");
    Run(20);
    for (const char* file : {"music/map.ogg", "music/journal.ogg", "music/search1.ogg", "music/search2.ogg",
                             "music/search3.ogg", "music/zelmora.ogg", "music/ejb.ogg"})
        EXPECT_NE(MusicStore::Shared().Find(file), nullptr) << file << " is decoded and kept";
    const int decodes = MusicStore::Shared().Decodes();
    script->music.StopMusic();
    for (int i = 0; i < 6; ++i) {
        Run(30);
        ASSERT_NE(script->music.currentMusic, nullptr);
        EXPECT_TRUE(script->music.currentMusic->IsDecoded()) << script->music.currentMusicName;
        script->music.StopMusic();
    }
    script->music.StopAllMusic();
    script->music.PlayMusicSymbol("map");
    ASSERT_NE(script->music.currentMusic, nullptr);
    EXPECT_TRUE(script->music.currentMusic->IsDecoded()) << "a loop too";
    EXPECT_EQ(MusicStore::Shared().Decodes(), decodes) << "nothing decoded twice";
}

TEST_F(MusicControlTest, ASecondSequenceIsAppendedAndTheCombinedListStartsFromItsFirstFile)
{
    PanelScript* script = EnterWithMusic();
    if (!script)
        GTEST_SKIP() << "no audio device";
    script->music.PlayMusicSymbol("seq:1");
    Run(20);
    script->music.PlayMusicSymbol("other:1");
    EXPECT_EQ(script->music.musicQueue.size(), 4u);
    EXPECT_EQ(script->music.musicQueueIndex, 0);
    script->music.StopMusic();
    EXPECT_EQ(PlayedInTurn(script, 5),
              (std::vector<std::string>{"music/search1.ogg", "music/search2.ogg", "music/search3.ogg",
                                        "music/ejb.ogg", "music/search1.ogg"}));
}

TEST_F(MusicControlTest, AnEndReportedFromTheMixersThreadIsActedOnInTheNextFrame)
{
    PanelScript* script = EnterWithMusic();
    if (!script)
        GTEST_SKIP() << "no audio device";
    script->music.PlayMusicSymbol("seq:1");
    Run(20);
    ASSERT_EQ(script->music.currentMusicName, "music/search1.ogg");
    Music* stream = script->music.currentMusic;
    std::thread mixer([] { Music::NotifyFinished(); });
    mixer.join();
    EXPECT_EQ(script->music.currentMusic, stream) << "nothing happens off the main thread";
    EXPECT_EQ(script->music.currentMusicName, "music/search1.ogg");
    Run(30);
    EXPECT_EQ(script->music.currentMusicName, "music/search2.ogg");
}

TEST_F(MusicControlTest, ASequenceWhoseFilesAllFailStopsAfterOneCycle)
{
    PanelScript* script = EnterWithMusic();
    if (!script)
        GTEST_SKIP() << "no audio device";
    testsupport::WriteFile(UserFile("music_test.cfg"),
                           "[bad:1]\nmusic1=music/none1.ogg\nmusic2=music/none2.ogg\n");
    delete script->music.musicConfig;
    script->music.musicConfig = new ConfigFile(UserFile("music_test.cfg"));
    script->music.PlayMusicSymbol("bad:1");
    Run(100);
    EXPECT_TRUE(script->music.musicQueue.empty());
    EXPECT_FALSE(Music::IsPlaying());
}

} // namespace

// A machine without a sound card: the start says so once, and the music it
// would play fails nowhere. The device stays closed for the rest of the
// process: tried in a child.
class SilentMachine : public MusicControlTest {
public:
    void TestBody() override {}
    // 0 when the game played silent with its one line, else what went wrong.
    int PlaySequences()
    {
        SetUp();
        setenv("SDL_AUDIODRIVER", "nosuchdevice", 1);
        PanelScript* script = Enter();
        int failed = script ? 0 : 1;
        // A sequence of three files and one of a single file, each a whole
        // cycle that plays nothing.
        for (int i = 0; script && i < 3; ++i) {
            script->music.PlayMusicSymbol(i % 2 ? "seq:1" : "seq:2");
            Run(100);
            script->music.StopMusic();
            Run(100);
        }
        const std::string log = testsupport::LogText();
        const std::string line = "No audio device: the game plays silent";
        if (Music::IsMusicOn())
            failed |= 2;
        if (log.find(line) == std::string::npos || log.find(line) != log.rfind(line))
            failed |= 4;
        if (log.find("no file of the sequence plays") != std::string::npos ||
            log.find("cannot be played") != std::string::npos)
            failed |= 8;
        TearDown();
        return failed;
    }
};

TEST(MusicWithoutDeviceDeathTest, TheGamePlaysSilentWithOneLineAtTheStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(SilentMachine().PlaySequences()), ::testing::ExitedWithCode(0), "");
}
