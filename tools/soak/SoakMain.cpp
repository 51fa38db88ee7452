// zelmora_soak: one run of the random-input soak. It is the game's own
// program entry with a player's hands added: the real application object,
// the real main loop pass by pass on real time, and between two passes the
// events of a seeded SoakPlayer pushed into SDL's queue. The run ends when the
// game quits (the player closed the window or chose Quit) or when its time is
// up; it then shuts the game down the way the program entry does, so that the
// sanitizers see the whole of a normal end.
//
//   zelmora_soak [--seed N] [--start NAME] [--seconds S] [--heartbeat FILE]
//                [--actions FILE] [--player NAME] [--list-starts]
//
// The supervisor (tools/soak/soak.py) runs it again and again, each time with
// the next seed and a start of its choosing, in a user folder of its own
// (XDG_DATA_HOME), and reads the heartbeat to tell a hang from a slow frame.

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "SoakHeartbeat.h"
#include "SoakPlayer.h"
#include "SoakStart.h"
#include "SoakView.h"
#include "app/Application.h"
#include "app/Framework.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "platform/Platform.h"
#include "shell/AppScript.h"

namespace {

struct Options {
    unsigned seed = 1;
    std::string start = "menu";
    long seconds = 60; // 0: until the game quits
    std::string heartbeat;
    std::string actions;
    std::string player = "Soak";
    bool listStarts = false;
};

const char* const kUsage = "usage: zelmora_soak [--seed N] [--start NAME] [--seconds S] [--heartbeat FILE]\n"
                           "                    [--actions FILE] [--player NAME] [--list-starts]\n";

bool ParseNumber(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (!end || end == text || *end != '\0' || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool Parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--list-starts") {
            options.listStarts = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        long number = 0;
        if (name == "--seed" && ParseNumber(value, 0, 4294967295L, number))
            options.seed = static_cast<unsigned>(number);
        else if (name == "--seconds" && ParseNumber(value, 0, 86400L * 7, number))
            options.seconds = number;
        else if (name == "--start")
            options.start = value;
        else if (name == "--heartbeat")
            options.heartbeat = value;
        else if (name == "--actions")
            options.actions = value;
        else if (name == "--player")
            options.player = value;
        else
            return false;
    }
    return true;
}

// The program works in the resources folder: a path given relative to where
// it was started is made absolute first.
std::string Absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char* here = getcwd(nullptr, 0);
    const std::string absolute = here ? std::string(here) + "/" + path : path;
    std::free(here);
    return absolute;
}

void WindowSize(int& width, int& height)
{
    const SDL_Surface* screen = SDL_GetVideoSurface();
    width = screen ? screen->w : TheGame::kWidth;
    height = screen ? screen->h : TheGame::kHeight;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    options.heartbeat = Absolute(options.heartbeat);
    options.actions = Absolute(options.actions);
    if (!platform::ChangeToResourcesFolder()) {
        std::fprintf(stderr, "zelmora_soak: cannot find the resources folder next to the program\n");
        return 2;
    }
    if (options.listStarts) {
        for (const std::string& start : SoakStarts())
            std::printf("%s\n", start.c_str());
        Framework::ExitChecks();
        return 0;
    }

    // As the program entry: scrambled user files, the debug log on.
    ConfigFile::TurnEncryption(true);
    Debug::_AllowDebugDotText = true;

    std::mt19937 startRandom(options.seed * 2654435761u + 1u);
    std::string error;
    if (!PrepareStart(options.start, options.player, startRandom, error)) {
        std::fprintf(stderr, "zelmora_soak: %s\n", error.c_str());
        return 2;
    }

    std::FILE* actions = options.actions.empty() ? nullptr : std::fopen(options.actions.c_str(), "w");
    SoakHeartbeat heartbeat(options.heartbeat);
    TheGame* game = new TheGame();
    if (!game->OnInit(1, argv)) {
        game->OnExit();
        delete game;
        Framework::ExitChecks();
        std::fprintf(stderr, "zelmora_soak: the game did not start\n");
        return 3;
    }
    int width = 0;
    int height = 0;
    WindowSize(width, height);
    SoakPlayer player(options.seed, width, height, actions);

    const Uint32 began = SDL_GetTicks();
    long frames = 0;
    bool seeded = false;
    const char* ending = "its time was up";
    SoakView glance;
    while (!Application::IsQuitting()) {
        Application* app = Application::GetApplication();
        if (!app) {
            ending = "the application object was gone";
            break;
        }
        TheScript* script = game->GetTheScript();
        // The menu seeds the game's generator from the wall clock; the run's
        // own seed replaces it, so that the game's draws follow the seed too.
        if (!seeded && script && script->GetState() == AppScript::SHELL_MENU_NEWS) {
            Framework::SetSeed(options.seed);
            std::srand(options.seed);
            seeded = true;
        }
        const Uint32 now = SDL_GetTicks();
        player.Push(now);
        if (player.Ready(now)) {
            WindowSize(width, height);
            player.Plan(now, frames, LookAt(script, width, height, true));
        }
        const Uint32 before = SDL_GetTicks();
        if (!Application::RunPass(app)) {
            ending = "the game quit";
            break;
        }
        ++frames;
        const Uint32 after = SDL_GetTicks();
        glance = LookAt(game->GetTheScript(), width, height, false);
        heartbeat.Pass(after - before, glance.screen);
        heartbeat.Beat(after, frames, glance, "running");
        if (options.seconds > 0 && after - began >= static_cast<Uint32>(options.seconds * 1000)) {
            ending = "its time was up";
            break;
        }
    }
    if (Application::IsQuitting())
        ending = "the game quit";
    heartbeat.Beat(SDL_GetTicks(), frames, glance, "exiting", true);

    // What the program entry does once the loop has ended.
    const int code = Application::GetQuitCode();
    if (Application* app = Application::GetApplication())
        app->OnExit();
    delete game;
    Framework::ExitChecks();
    heartbeat.Beat(0, frames, glance, "ended", true);

    std::string reached;
    for (const std::string& screen : heartbeat.Reached())
        reached += (reached.empty() ? "" : " ") + screen;
    std::printf(
        "zelmora_soak: seed %u, start %s: %ld passes, %ld actions; ended as %s (code %d); reached %s\n",
        options.seed, options.start.c_str(), frames, player.Actions(), ending, code, reached.c_str());
    if (actions)
        std::fclose(actions);
    return code == 0 ? 0 : 4;
}
