// The game's sound effects as a player hears them, through a stand-in for
// the mixer that records every sound started (RecordingMixer.h): every name
// the game's code and data can play is registered once the game's resources
// are in and loads a real sound, and a search played by hand is heard
// refusing wrong clicks, taking its time penalty and running out of time.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "RecordingMixer.h"
#include "game/screens/search/SearchByHandSupport.h"
#include "media/Sound.h"

using namespace searchbyhand;

namespace {

namespace fs = std::filesystem;

// The sound names spelled out in the sources under the folder.
std::set<std::string> NamesInSources(const fs::path& folder)
{
    static const std::regex kName("\"(AU_[A-Z0-9_]+)\"");
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const std::string text = testsupport::ReadFile(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), kName), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

// Names the code makes of a stem and a number, with the numbers it uses.
struct ComposedName {
    const char* stem;
    int first;
    int last;
    bool stemPlays; // the stem alone is a name played too
};
const ComposedName kComposed[] = {
    {"AU_MATCH", 2, 7, true},               // a cascade's step (Match3Match.cpp)
    {"AU_GEMLAND", 1, 6, false},            // a jewel landing, by its colour (CMButton.cpp)
    {"AU_INTRO_CUTSCENE_VO_", 1, 7, false}, // each slide's voice-over (CCutsceneScreen.cpp)
};

// Every name the game's code can play.
std::vector<std::string> NamesTheCodePlays()
{
    const fs::path root = fs::path(testsupport::TestsSourceDir()).parent_path();
    std::set<std::string> names = NamesInSources(root / "game");
    for (const std::string& name : NamesInSources(root / "libraries"))
        names.insert(name);
    for (const ComposedName& composed : kComposed) {
        if (!composed.stemPlays)
            names.erase(composed.stem);
        for (int n = composed.first; n <= composed.last; ++n)
            names.insert(composed.stem + std::to_string(n));
    }
    return std::vector<std::string>(names.begin(), names.end());
}

// The animation scripts' sound commands: a name and the file that names it.
std::vector<std::pair<std::string, std::string>> NamesTheDataPlays()
{
    static const std::regex kCommand("^Sound[A-Za-z]*=(AU_[A-Z0-9_]+)");
    std::vector<std::pair<std::string, std::string>> names;
    const fs::path cfg = fs::path(testsupport::ResourcesDir()) / "cfg";
    for (const fs::directory_entry& entry : testsupport::ShippedEntries(cfg)) {
        if (entry.path().extension() != ".cfg")
            continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            if (std::regex_search(line, match, kCommand))
                names.emplace_back(match[1].str(), fs::relative(entry.path(), testsupport::ResourcesDir()));
        }
    }
    return names;
}

class GameSounds : public SearchByHand {
protected:
    void SetUp() override
    {
        SearchByHand::SetUp();
        ASSERT_TRUE(testsupport::RecordingMixer::Install());
    }
    // What was heard since the last Clear, by the game's registered names.
    std::vector<std::string> Heard()
    {
        return testsupport::RecordingMixer::Heard(
            testsupport::RecordingMixer::RegisteredNames({"cfg/menu.cfg", "cfg/sounds.cfg"}));
    }
    static int Count(const std::vector<std::string>& heard, const std::string& name)
    {
        return static_cast<int>(std::count(heard.begin(), heard.end(), name));
    }
};

TEST_F(GameSounds, EveryNameTheCodeAndDataPlayIsRegisteredOnceTheGamesResourcesAreInAndLoads)
{
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS; }, 60000));
    ASSERT_TRUE(RunUntil([&] { return _script->gameResourcesLoaded.load(); }, 60000));
    const std::vector<std::string> code = NamesTheCodePlays();
    ASSERT_GT(code.size(), 50u) << "the sources were found";
    for (const std::string& name : code) {
        EXPECT_NE(Sound::GetSound(name), nullptr) << name << " is not registered";
        EXPECT_TRUE(Sound::Init(name)) << name << " does not load";
    }
    // A script's own [sounds] serve it while it runs; any other name must be
    // the game's.
    const std::vector<std::pair<std::string, std::string>> data = NamesTheDataPlays();
    for (const auto& use : data) {
        // A group's name stands for its numbered members.
        bool scripts = false;
        for (const std::string& name : testsupport::RecordingMixer::RegisteredNames({use.second}))
            scripts = scripts || name == use.first ||
                      (name.compare(0, use.first.size(), use.first) == 0 &&
                       name.find_first_not_of("0123456789", use.first.size()) == std::string::npos);
        EXPECT_TRUE(scripts || Sound::Init(use.first)) << use.first << " of " << use.second;
    }
}

// A sound decoded when it first plays is decoded on the main thread, in the
// middle of play: the hint on a resting board, a cascade's landings.
TEST_F(GameSounds, EverySoundTheCodePlaysIsDecodedWithTheGamesResources)
{
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(RunUntil([&] { return _script->gameResourcesLoaded.load(); }, 60000));
    for (const std::string& name : NamesTheCodePlays()) {
        Sound* sound = Sound::GetSound(name);
        EXPECT_TRUE(sound && sound->IsValid()) << name << " waits for its first play";
    }
}

TEST_F(GameSounds, ASearchIsHeardRefusingWrongClicksTakingItsPenaltyAndRunningOutOfTime)
{
    EnterCamp();
    ASSERT_FALSE(HasFatalFailure());
    testsupport::RecordingMixer::Clear();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ClickScenery());
        Wait(500);
    }
    std::vector<std::string> heard = Heard();
    EXPECT_EQ(Count(heard, "AU_WRONG_ITEM"), 3) << "each wrong click";
    EXPECT_EQ(Count(heard, "AU_TIME_LOST"), 1) << "the third one costs time";
    EXPECT_EQ(Count(heard, "AU_TIME_DEDUCTION"), 1) << "and the clock takes it";
    EXPECT_EQ(Count(heard, "?"), 0) << "only registered sounds play";

    testsupport::RecordingMixer::Clear();
    LeaveOnTheClock(4500);
    ASSERT_TRUE(RunUntil([&] { return Search()->resultDialog != nullptr; }, 10000)) << "the time runs out";
    Run(500);
    heard = Heard();
    EXPECT_GE(Count(heard, "AU_CLOCK_TICK"), 3) << "the last seconds tick";
    EXPECT_EQ(Count(heard, "AU_LOSE"), 1);
    EXPECT_EQ(Count(heard, "AU_LOSE_STING"), 1);
}

TEST_F(GameSounds, AResumedSearchIsHeardFindingNothingItFoundBefore)
{
    EnterCamp();
    ASSERT_FALSE(HasFatalFailure());
    const std::string jewel = Search()->jewels.empty() ? "" : Search()->jewels.front()->GetITEMID();
    ASSERT_TRUE(Take("compass"));
    ASSERT_TRUE(Take(jewel)) << jewel;
    LeaveForMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    testsupport::RecordingMixer::Clear();
    PressPlay();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(_script->CurrentScreen, TheScript::kSearchScreen) << "the save resumes in the search";
    ASSERT_TRUE(WaitForPlay());
    const std::vector<std::string> heard = Heard();
    EXPECT_EQ(Count(heard, "AU_ITEM_FOUND"), 0);
    EXPECT_EQ(Count(heard, "AU_ZOVOR_FOUND"), 0);
}

} // namespace
