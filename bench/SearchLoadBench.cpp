// A search's whole load, as a click on the map starts it, next to one plain
// decode of every picture that load reads, one after another on one thread.
//
// The load: a game is entered from the menu and shown the map; each round
// drops the searches built so far (with their pictures), then does what the
// map's location button does (SwitchToSearchScreen for BaseCamp set 1) and
// runs the game's own frames until the screen asks for its play state. The
// clock runs from the start of the frame in which the switch arrives behind
// the opaque loading splash (the screen's items, its picture set, its
// layout, its props' pictures on the workers, their installation) to the
// end of the frame in which the screen asks for play. Left out are the
// design's fixed waits: the splash's 500 ms fade-in before the arrival and
// the 100 ms the screen waits before play (both printed as counters, as is
// the time from the click).
//
// The decode: every picture file that a load opened (recorded by this
// program's own fopen while an untimed load ran), read into memory first,
// then decoded with the decoders the game uses, on this thread alone.
//
// The load's work runs on several threads and waits on them, so the ratio
// compares wall-clock time: medians of repeated rounds.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "BenchGameStart.h"
#include "BenchRatio.h"
#include "app/Application.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "foundation/File.h"
#include "platform/Platform.h"
#include "screens/search/CSearchScreen.h"
#include "shell/AppScript.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---- the pictures a load opens ----

std::mutex g_openedMutex;
bool g_recording = false;
std::set<std::string> g_opened; // plain paths of the pictures opened while recording

bool IsPicture(std::string path)
{
    if (path.size() > 1 && path.back() == 'e')
        path.pop_back(); // a scrambled twin stands for its plain file
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == "png" || extension == "jp2" || extension == "j2k" || extension == "jpg" ||
           extension == "bmp" || extension == "gif" || extension == "tga";
}

void NoteOpened(const char* path)
{
    if (!path)
        return;
    std::lock_guard<std::mutex> lock(g_openedMutex);
    if (!g_recording || !IsPicture(path))
        return;
    std::string plain = path;
    if (plain.back() == 'e')
        plain.pop_back();
    g_opened.insert(plain);
}

} // namespace

// Every file the game reads goes through fopen (the loaders on the worker
// threads too): this program's own fopen notes the pictures among them and
// hands the call on to the C library's.
extern "C" FILE* fopen(const char* path, const char* mode)
{
    using Open = FILE* (*)(const char*, const char*);
    static Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fopen"));
    NoteOpened(path);
    return real(path, mode);
}

extern "C" FILE* fopen64(const char* path, const char* mode)
{
    using Open = FILE* (*)(const char*, const char*);
    static Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fopen64"));
    NoteOpened(path);
    return real(path, mode);
}

namespace {

const char* const kLocation = "BaseCamp";
const int kSet = 1;

struct Round {
    bool ok = false;
    double loadSeconds = 0;  // arrival frame to the frame that asks for play
    double clickSeconds = 0; // the click to the play request
    double fadeSeconds = 0;  // the click to the arrival
};

struct SearchWorld {
    TheGame* game = nullptr;
    TheScript* script = nullptr;
    bool ready = false;
    std::vector<std::vector<unsigned char>> pictures; // what a load reads, in memory
    std::vector<std::string> pictureNames;

    bool RunUntil(const std::function<bool()>& done, Uint32 ms)
    {
        const Uint32 start = SDL_GetTicks();
        while (!done()) {
            if (SDL_GetTicks() - start > ms)
                return false;
            Application::RunPass(game);
        }
        return true;
    }

    // On the map with the splash gone and no search kept, as before a click.
    bool BackToTheMap()
    {
        if (script->CurrentScreen != TheScript::kMapScreen)
            script->SwitchToMapScreen();
        const bool arrived = RunUntil(
            [&] {
                return script->CurrentScreen == TheScript::kMapScreen && script->GetNextState() == -1 &&
                       !(script->loadingSplash && script->loadingSplash->IsVisible());
            },
            20000);
        script->DestroyLoadedSearchScreens();
        // The scene deletes the dropped screens at the end of its frames.
        for (int frame = 0; frame < 3; ++frame)
            Application::RunPass(game);
        return arrived;
    }

    // One load from the click; the screen's play request ends it.
    Round Load()
    {
        Round round;
        const Clock::time_point click = Clock::now();
        script->SwitchToSearchScreen(kLocation, kSet, false, false);
        Clock::time_point arrival{};
        bool arrived = false;
        CSearchScreen* screen = nullptr;
        while (Clock::now() - click < std::chrono::seconds(30)) {
            const Clock::time_point frameStart = Clock::now();
            Application::RunPass(game);
            if (!arrived && script->CurrentScreen == TheScript::kSearchScreen && script->searchScreen) {
                arrived = true;
                arrival = frameStart;
                screen = script->searchScreen;
            }
            if (arrived && screen == script->searchScreen && screen->propsLoading.empty() &&
                (screen->GetState() == CSearchScreen::kStateReady ||
                 screen->GetNextState() == CSearchScreen::kStateReady)) {
                const Clock::time_point end = Clock::now();
                round.ok = true;
                round.loadSeconds = std::chrono::duration<double>(end - arrival).count();
                round.clickSeconds = std::chrono::duration<double>(end - click).count();
                round.fadeSeconds = std::chrono::duration<double>(arrival - click).count();
                break;
            }
        }
        return round;
    }
};

SearchWorld& World()
{
    static SearchWorld world = [] {
        SearchWorld made;
        made.game = benchgame::StartHeadlessGame("/tmp/searchbench");
        if (!made.game)
            return made;
        made.script = dynamic_cast<TheScript*>(made.game->GetScript());
        if (!made.script)
            return made;
        const benchgame::RunUntil runUntil = [&](const std::function<bool()>& done, Uint32 ms) {
            return made.RunUntil(done, ms);
        };
        if (!benchgame::PlayFromMenu(made.script, runUntil) || !made.BackToTheMap())
            return made;
        // One untimed load, recording what it opens.
        {
            std::lock_guard<std::mutex> lock(g_openedMutex);
            g_recording = true;
        }
        const Round first = made.Load();
        {
            std::lock_guard<std::mutex> lock(g_openedMutex);
            g_recording = false;
        }
        if (!first.ok)
            return made;
        for (const std::string& path : g_opened) {
            unsigned char* bytes = nullptr;
            size_t length = 0;
            if (File::LoadEncryptedFile(path, &bytes, &length)) {
                made.pictures.emplace_back(bytes, bytes + length);
                made.pictureNames.push_back(path);
                delete[] bytes;
            }
        }
        made.ready = !made.pictures.empty();
        return made;
    }();
    return world;
}

void BM_SearchLoadFromTheMap(benchmark::State& state)
{
    SearchWorld& world = World();
    if (!world.ready) {
        state.SkipWithError("no game, or its search did not load");
        return;
    }
    Round round;
    for (auto _ : state) {
        state.PauseTiming();
        const bool onTheMap = world.BackToTheMap();
        state.ResumeTiming();
        if (!onTheMap) {
            state.SkipWithError("the map did not come back");
            return;
        }
        round = world.Load();
        if (!round.ok) {
            state.SkipWithError("the search did not reach its play state");
            return;
        }
        state.SetIterationTime(round.loadSeconds);
    }
    state.counters["from_click_ms"] = round.clickSeconds * 1000.0;
    state.counters["splash_fade_in_ms"] = round.fadeSeconds * 1000.0;
}
BENCHMARK(BM_SearchLoadFromTheMap)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_DecodeItsPicturesOnOneThread(benchmark::State& state)
{
    SearchWorld& world = World();
    if (!world.ready) {
        state.SkipWithError("no pictures");
        return;
    }
    static const unsigned char jp2[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static const unsigned char j2k[4] = {0xFF, 0x4F, 0xFF, 0x51};
    for (auto _ : state) {
        for (std::vector<unsigned char>& picture : world.pictures) {
            SDL_Surface* surface = nullptr;
            const bool jpeg2000 = (picture.size() >= 12 && std::memcmp(picture.data(), jp2, 12) == 0) ||
                                  (picture.size() >= 4 && std::memcmp(picture.data(), j2k, 4) == 0);
            if (jpeg2000) {
                std::string error;
                surface = platform::DecodeJpeg2000(picture.data(), picture.size(), error, 1);
            } else {
                surface = IMG_Load_RW(SDL_RWFromMem(picture.data(), int(picture.size())), 1);
            }
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
    }
    state.counters["pictures"] = double(world.pictures.size());
}
BENCHMARK(BM_DecodeItsPicturesOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // A load is one sample and a shared machine scatters them: fifteen of
    // each, medians compared.
    return benchratio::MainRepeated(
        argc, argv, 15,
        {{"search load from the map / one-thread decode of the pictures it reads", "BM_SearchLoadFromTheMap",
          "BM_DecodeItsPicturesOnOneThread", benchratio::kRealTime, "at most 1.0x"}});
}
